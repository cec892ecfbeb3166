#pragma once

#include <QFrame>

class QPushButton;

namespace orvane {

// One preset in the presets panel: its name, drawn as selected while it is the active one, and for the
// user's own presets a small close icon that asks to delete it.
class PresetChip final : public QFrame
{
    Q_OBJECT

public:
    PresetChip(const QString &name, bool selected, bool deletable, QWidget *parent = nullptr);

signals:
    void applyRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool selected_;
};

} // namespace orvane
