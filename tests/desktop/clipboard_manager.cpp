// A stand-in for the clipboard managers of Linux desktops, for desktop tests: each time another program
// puts a new text on the CLIPBOARD, it reads that text and takes the clipboard over with the same text,
// so that later pastes fetch it from here. Every take-over is appended to the file given with --log, one
// line each, after a first line "ready".
// With --keep TEXT it is a program that will not let go of the clipboard instead: it holds TEXT and takes
// the clipboard back with it each time another program takes it, without reading what that program put.
//   orvane_clipboard_manager --log FILE [--keep TEXT]
#include <QClipboard>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>

namespace {

void appendLine(const QString &path, const QString &line)
{
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("file"), QStringLiteral("file"));
    const QCommandLineOption keep(QStringLiteral("keep"), QStringLiteral("text"), QStringLiteral("text"));
    parser.addOption(log);
    parser.addOption(keep);
    parser.process(application);
    const QString logPath = parser.value(log);
    const QString kept = parser.value(keep);

    QClipboard *clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, &application,
                     [clipboard, logPath, kept](QClipboard::Mode mode) {
                         if (mode != QClipboard::Clipboard || clipboard->ownsClipboard())
                             return;
                         if (!kept.isEmpty()) {
                             clipboard->setText(kept);
                             appendLine(logPath, QStringLiteral("took back"));
                             return;
                         }
                         const QString text = clipboard->text();
                         if (text.isEmpty())
                             return;
                         clipboard->setText(text);
                         appendLine(logPath, QStringLiteral("took over: ") + text);
                     });
    if (!kept.isEmpty())
        clipboard->setText(kept);
    appendLine(logPath, QStringLiteral("ready"));
    return application.exec();
}
