#pragma once

#include <QString>

namespace orvane {

// What a language-model call gives back: the polished or rewritten text, or the input when the model
// could not be used.
struct PolishResult
{
    QString text;

    friend bool operator==(const PolishResult &, const PolishResult &) = default;
};

} // namespace orvane
