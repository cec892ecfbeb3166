#pragma once

#include "core/utils/entry_text_rule.h"

#include <QString>

namespace orvane {

// What is wrong with `text` under `rule`, in the user's words; empty when the text may be kept.
QString entryProblemText(const EntryTextRule &rule, const QString &text);

} // namespace orvane
