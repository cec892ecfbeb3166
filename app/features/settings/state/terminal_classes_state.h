#pragma once

#include <QStringList>

#include <optional>

namespace orvane {

// The window classes the user added to the terminals Orvane recognises, in the order they were added.
struct TerminalClassesState
{
    static constexpr qsizetype kMaxClasses = 50;
    // X11 keeps no limit, but no real window class comes near it; a longer text is a paste gone wrong.
    static constexpr qsizetype kMaxClassLength = 100;

    QStringList classes{};
    // The latest failure to save; once set it stays.
    std::optional<QString> error{};

    bool isAtLimit() const { return classes.size() >= kMaxClasses; }

    struct Changes
    {
        std::optional<QStringList> classes{};
        std::optional<QString> error{};
    };

    TerminalClassesState copyWith(const Changes &changes) const
    {
        return {changes.classes.value_or(classes), changes.error ? changes.error : error};
    }

    friend bool operator==(const TerminalClassesState &, const TerminalClassesState &) = default;
};

} // namespace orvane
