#pragma once

#include <QWidget>

namespace orvane {

class TextLabel;

// A failure in the user's words with a way to try again, centred in the space it has and scrolling
// when that space is short.
class AppErrorWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit AppErrorWidget(const QString &message, QWidget *parent = nullptr);

    void setMessage(const QString &message);

signals:
    void retryRequested();

private:
    TextLabel *message_;
};

} // namespace orvane
