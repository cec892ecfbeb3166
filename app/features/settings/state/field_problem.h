#pragma once

#include "ui/l10n/app_text.h"

namespace orvane {

// A value refused at one of a settings section's fields, with the words shown under that field.
template<typename Field>
struct FieldProblem
{
    Field field{};
    AppText text{};

    bool operator==(const FieldProblem &) const = default;
};

} // namespace orvane
