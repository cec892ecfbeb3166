// orvane-fake-services: the loopback stand-ins of the tests as one program, so the cloud path (temporary
// recognition token, streaming recognition, cleanup, release feed) can be tried without any account.
// Prints the variables to export, then serves until it is stopped (Ctrl+C or any signal that ends it;
// it keeps nothing that needs saving).
#include "fakes/services/fake_services.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

namespace {

QString exportLines(const QList<QPair<QString, QString>> &environment)
{
    QString lines;
    for (const auto &[name, value] : environment)
        lines += QStringLiteral("export %1=%2\n").arg(name, value);
    return lines;
}

bool writeFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-fake-services"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves the recognition service, backend worker and release feed on 127.0.0.1 and "
                       "prints the environment that points Orvane at them."));
    parser.addHelpOption();
    const QCommandLineOption transcript(
        QStringLiteral("transcript"),
        QStringLiteral("What the recognition service hears in every dictation."), QStringLiteral("text"),
        orvane::fakes::FakeServices::kDefaultTranscript);
    const QCommandLineOption envFile(QStringLiteral("env-file"),
                                     QStringLiteral("Also write the export lines to this file."),
                                     QStringLiteral("file"));
    parser.addOptions({transcript, envFile});
    parser.process(application);

    orvane::fakes::FakeServices services(parser.value(transcript));
    const QString lines = exportLines(services.environment());
    if (parser.isSet(envFile) && !writeFile(parser.value(envFile), lines)) {
        QTextStream(stderr) << "Cannot write " << parser.value(envFile) << "\n";
        return 1;
    }
    QTextStream out(stdout);
    out << lines;
    out.flush();
    QTextStream(stderr) << "Serving on 127.0.0.1; export the lines above where Orvane runs. Ctrl+C stops.\n";
    return QCoreApplication::exec();
}
