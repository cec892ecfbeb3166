#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace orvane {

// Error reports leave the machine, so before one is stored every text in it (the error, the stack trace
// and each text of the context) loses what identifies a person or opens an account: bearer tokens,
// "token=" and key query values, API keys, JSON Web Tokens, e-mail addresses and the configured service
// keys are replaced by kMarker. Texts are also cut to a length a report has use for.
class ReportScrubber
{
public:
    static inline const QString kMarker = QStringLiteral("[redacted]");

    // `knownSecrets`: texts replaced wherever they appear (the configured service keys); empty ones are
    // ignored.
    explicit ReportScrubber(QStringList knownSecrets = {});

    QString scrub(const QString &text, qsizetype maxLength) const;
    // Every text inside the value, through lists and maps; other values unchanged.
    QVariant scrub(const QVariant &value) const;

    static constexpr qsizetype kMaxErrorLength = 2000;
    static constexpr qsizetype kMaxStackTraceLength = 16000;
    static constexpr qsizetype kMaxContextTextLength = 500;

private:
    struct Rule
    {
        QRegularExpression pattern;
        QString replacement;
    };

    std::vector<Rule> rules_;
    QStringList knownSecrets_;
};

} // namespace orvane
