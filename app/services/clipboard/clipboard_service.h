#pragma once

#include "core/channels/method_channel.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class TextClipboard;

// The app's half of pasting: puts the text on the system clipboard and asks the runner, over the paste
// channel, to bring back the application that was in front and send it the paste keystroke. Holds no
// state. Its lines go to the console only, each beginning "[ClipboardService] ", while debug output is on.
class ClipboardService final
{
public:
    using ConsoleLine = std::function<void(const QString &line)>;
    // The window classes the user wants pasted into as terminals, read at each paste.
    using TerminalClasses = std::function<QStringList()>;

    // `console` receives the service's lines; by default the console, while debug output is on.
    // `clipboard` is the runner's system clipboard; null means the toolkit's.
    explicit ClipboardService(std::shared_ptr<BinaryMessenger> messenger, ConsoleLine console = {},
                              TerminalClasses terminalClasses = {}, TextClipboard *clipboard = nullptr);

    // Replaces the clipboard's content with `text` as plain text.
    QCoro::Task<> copyToClipboard(QString text);
    // True when the runner delivered the paste keystroke. Every failure of the runner, or of reaching it,
    // reads as false (and is logged), so the session can keep the text another way.
    QCoro::Task<bool> copyAndPaste(QString text);
    // The name of the application the runner now remembers as the paste target; absent when none or when
    // the runner answers with an error. Not reaching the runner at all is passed on.
    QCoro::Task<std::optional<QString>> captureFrontmostApp();
    QCoro::Task<bool> hasAccessibilityPermission();
    QCoro::Task<> requestAccessibilityPermission();

private:
    void log(const QString &message) const;

    // The arguments of "restoreAndPaste": the user's terminal classes, when there are any.
    QVariant pasteArguments() const;

    MethodChannel channel_;
    ConsoleLine console_;
    TerminalClasses terminalClasses_;
    TextClipboard &clipboard_;
};

} // namespace orvane
