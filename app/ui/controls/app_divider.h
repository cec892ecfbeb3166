#pragma once

#include <QFrame>

namespace orvane {

// A thin horizontal line in the theme's divider colour, between rows of one card.
class AppDivider final : public QFrame
{
    Q_OBJECT

public:
    explicit AppDivider(QWidget *parent = nullptr);
};

} // namespace orvane
