#pragma once

#include "ui/theme/app_icons.h"

#include <QWidget>

#include <functional>

namespace orvane {

// What a list or page shows when it has nothing yet: a large faint icon, a title, a line of explanation
// and, when the caller gives both a label and an action, a button that starts filling it.
class AppEmptyState final : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        AppIcon icon = AppIcon::infoOutline;
        QString title{};
        QString message{};
        QString actionLabel{};
        std::function<void()> action{};
    };

    explicit AppEmptyState(Options options, QWidget *parent = nullptr);
};

} // namespace orvane
