#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace orvane::test {

// Finds controls the way a person would: by what they read or what a screen reader calls them. Only
// widgets that are shown count, like on the screen.
template<typename T = QWidget>
T *findShown(const QWidget *root, const QString &textOrName)
{
    const auto candidates = root->findChildren<T *>();
    for (T *widget : candidates) {
        if (!widget->isVisibleTo(root))
            continue;
        if (widget->accessibleName() == textOrName)
            return widget;
        if constexpr (std::is_base_of_v<QAbstractButton, T>) {
            if (widget->text() == textOrName)
                return widget;
        } else if constexpr (std::is_base_of_v<QLabel, T>) {
            if (widget->text() == textOrName)
                return widget;
        }
    }
    return nullptr;
}

inline QAbstractButton *findButton(const QWidget *root, const QString &textOrName)
{
    return findShown<QAbstractButton>(root, textOrName);
}

inline QLabel *findLabel(const QWidget *root, const QString &text)
{
    return findShown<QLabel>(root, text);
}

} // namespace orvane::test
