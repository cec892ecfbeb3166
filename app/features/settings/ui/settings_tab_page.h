#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace orvane {

// One tab of the settings page: a vertically scrolling list of titled sections.
class SettingsTabPage : public QScrollArea
{
    Q_OBJECT

public:
    explicit SettingsTabPage(QWidget *parent = nullptr);

    // Appends a small heading over `content`, which the page takes.
    void addSection(const QString &title, QWidget *content);
    // Appends `content` with no heading (a section widget that brings its own).
    void addContent(QWidget *content);

private:
    QVBoxLayout *list_;
};

} // namespace orvane
