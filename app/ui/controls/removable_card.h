#pragma once

#include <QWidget>

namespace orvane {

class AppCard;

// A list entry on a card with a close icon at its right that asks to take the entry away. The icon's
// accessible name and tooltip say what it removes; a tappable card also reports clicks on the rest.
class RemovableCard : public QWidget
{
    Q_OBJECT

public:
    RemovableCard(QWidget *content, const QString &removeName, QWidget *parent = nullptr);

    void setPadding(int padding);
    // Makes the card clickable, read by screen readers as `name`.
    void setTappable(const QString &name);

signals:
    void tapped();
    void removeRequested();

private:
    AppCard *card_;
};

} // namespace orvane
