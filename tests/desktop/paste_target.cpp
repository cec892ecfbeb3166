// A small application to paste into in desktop tests: one text area whose whole text is written to
// the file given with --out after every change, so a test can read back what arrived.
//   orvane_paste_target --out FILE [--read-only]
// With --read-only the area takes the focus but ignores Ctrl+V, like a window that does not paste.
#include <QApplication>
#include <QCommandLineParser>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace {

// Qt 6.4 crashes on Ctrl+V into a text area when nobody owns the clipboard; empty data is ignored.
class TargetEdit final : public QPlainTextEdit
{
protected:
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
    parser.addOptions({out, readOnly});
    parser.process(application);

    TargetEdit edit;
    edit.setReadOnly(parser.isSet(readOnly));
    const QString path = parser.value(out);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] { writeText(path, edit.toPlainText()); });
    edit.setWindowTitle(QStringLiteral("Paste target"));
    edit.resize(420, 160);
    edit.show();
    edit.activateWindow();
    return QApplication::exec();
}
