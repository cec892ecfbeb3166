/*
 * Answers transcription uploads with a scripted response and takes recorded multipart bodies apart
 * for the test. The constructor starts the server and installs a default text answer, which later
 * calls to answerWith() or answerText() replace. formParts() works on a recorded request
 * afterwards: it reads the boundary from the Content-Type, walks from delimiter to delimiter and
 * passes each stretch between them to parsePart().
 */
#include "fakes/fake_speech_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace orvane::fakes {

namespace {

// The value of `parameter` in a header such as `form-data; name="file"; filename="a.wav"`.
QByteArray headerParameter(const QByteArray &header, const QByteArray &parameter)
{
    // The start-or-semicolon prefix keeps "name" from matching inside "filename". Group 1 is the
    // whole value, group 2 the text between quotes.
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=(\"([^\"]*)\"|[^;\\s]*)")
                                         .arg(QRegularExpression::escape(QString::fromLatin1(parameter))));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(header));
    if (!match.hasMatch())
        return {};
    // Group 2 is null when the value had no quotes, as in boundary=abc. Testing for null rather
    // than empty makes name="" give an empty value instead of two quote characters.
    return (match.captured(2).isNull() ? match.captured(1) : match.captured(2)).toLatin1();
}

std::optional<FormPart> parsePart(const QByteArray &raw)
{
    const qsizetype headerEnd = raw.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    FormPart part;
    for (const QByteArray &line : raw.left(headerEnd).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const qsizetype colon = trimmed.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = trimmed.left(colon).trimmed().toLower();
        const QByteArray value = trimmed.mid(colon + 1).trimmed();
        if (name == "content-disposition") {
            part.name = headerParameter(value, "name");
            part.filename = headerParameter(value, "filename");
        } else if (name == "content-type") {
            part.contentType = value;
        }
    }
    part.body = raw.mid(headerEnd + 4);
    return part;
}

} // namespace

FakeSpeechServer::FakeSpeechServer()
{
    // Requests are handled by the event loop, so the answer set right after this is in place
    // before the first one.
    server_.start();
    answerText(QStringLiteral("hello from the server"));
}

void FakeSpeechServer::answerWith(ScriptedResponse response)
{
    server_.respondWith(kPath, std::move(response));
}

void FakeSpeechServer::answerText(const QString &text)
{
    answerWith(ScriptedResponse::json(QJsonDocument(QJsonObject{{QStringLiteral("text"), text}}).toJson()));
}

QList<FormPart> FakeSpeechServer::formParts(const RecordedRequest &request)
{
    const QByteArray boundary = headerParameter(request.header("content-type"), "boundary");
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    const QByteArray &body = request.body;
    QList<FormPart> parts;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--")
            return parts; // the closing delimiter
        if (body.mid(at, 2) != "\r\n")
            return {};
        at += 2;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // part, while a line break that ends the content itself is kept.
        const qsizetype next = body.indexOf("\r\n" + delimiter, at);
        if (next < 0)
            return {};
        const std::optional<FormPart> part = parsePart(body.mid(at, next - at));
        if (!part)
            return {};
        parts.append(*part);
        // Steps over that line break to the dashes of the next delimiter. With boundary "b" and a
        // first part of 20 bytes, the part starts at 5, next is 25 and the following round begins
        // at 27.
        at = next + 2;
    }
    // Reached when the body holds no delimiter at all.
    return {};
}

} // namespace orvane::fakes
