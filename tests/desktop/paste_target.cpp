// A small application to paste into in desktop tests: one text area whose whole text is written to
// the file given with --out after every change, so a test can read back what arrived.
//   orvane_paste_target --out FILE [--read-only | --terminal]
// With --read-only the area takes the focus but ignores Ctrl+V, like a window that does not paste; with
// --terminal it pastes on Ctrl+Shift+V and not on Ctrl+V, as terminal emulators do.
#include <QApplication>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace {

// Qt 6.4 crashes on Ctrl+V into a text area when nobody owns the clipboard; empty data is ignored.
class TargetEdit final : public QPlainTextEdit
{
public:
    bool terminal = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool ctrlV = event->key() == Qt::Key_V && (event->modifiers() & Qt::ControlModifier);
        if (!terminal || !ctrlV) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        if (event->modifiers() & Qt::ShiftModifier)
            paste();
    }

    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        return source && !source->formats().isEmpty() && QPlainTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        if (source && !source->formats().isEmpty())
            QPlainTextEdit::insertFromMimeData(source);
    }
};

void writeText(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PasteTarget"));
    QCommandLineParser parser;
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("file"), QStringLiteral("file"));
    const QCommandLineOption readOnly(QStringLiteral("read-only"), QStringLiteral("ignore input"));
    const QCommandLineOption terminal(QStringLiteral("terminal"), QStringLiteral("paste like a terminal"));
    parser.addOptions({out, readOnly, terminal});
    parser.process(application);

    TargetEdit edit;
    edit.setReadOnly(parser.isSet(readOnly));
    edit.terminal = parser.isSet(terminal);
    const QString path = parser.value(out);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] { writeText(path, edit.toPlainText()); });
    edit.setWindowTitle(QStringLiteral("Paste target"));
    edit.resize(420, 160);
    edit.show();
    edit.activateWindow();
    return QApplication::exec();
}
