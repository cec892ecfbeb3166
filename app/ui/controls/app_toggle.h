#pragma once

#include <QWidget>

namespace orvane {

class AppSwitch;

// A setting row: a title, a line describing it, and a switch at the end. A disabled toggle shows its
// value and cannot be changed.
class AppToggle final : public QWidget
{
    Q_OBJECT

public:
    AppToggle(const QString &title, const QString &description, QWidget *parent = nullptr);

    bool value() const;
    // Shows `value` without reporting it as a change.
    void setValue(bool value);
    void setToggleEnabled(bool enabled);

signals:
    // The user turned the switch.
    void changed(bool value);

private:
    AppSwitch *switch_;
};

} // namespace orvane
