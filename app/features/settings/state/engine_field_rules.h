#pragma once

#include "ui/l10n/app_text.h"

#include <QString>

#include <optional>

namespace orvane {

// What the engines' fields accept, checked before anything is stored, so a bad value never reaches the
// preferences or the secret store. Each check gives the words to show at the field, or nothing when the
// value is fine.
class EngineFieldRules
{
public:
    static constexpr qsizetype kMaxAddressLength = 2000;
    static constexpr qsizetype kMaxKeyLength = 1000;
    static constexpr qsizetype kMaxModelLength = 200;

    // An http(s) address without user information, query or fragment; `required` refuses an empty one.
    static std::optional<AppText> checkAddress(const QString &address, bool required);
    // A key as services hand them out: one run of visible characters.
    static std::optional<AppText> checkKey(const QString &key);
    static std::optional<AppText> checkModel(const QString &model, bool required);

    // `address` trimmed and without trailing slashes, ready to have paths joined to it.
    static QString normalisedAddress(const QString &address);
};

} // namespace orvane
