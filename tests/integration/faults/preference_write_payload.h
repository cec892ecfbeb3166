#pragma once

#include <QString>

namespace orvane::test {

// What the preference writer stores at its n-th write: large enough (many database pages) that a kill
// lands in the middle of a write, and checkable, so a reader can tell a whole value from a torn one.
inline const QString kPreferenceWriterKey = QStringLiteral("fault_table_writer");

inline QString preferenceWriterPayload(quint64 n)
{
    const QString line = QStringLiteral("write %1;").arg(n);
    return line.repeated(int(64 * 1024 / line.size()));
}

// The write number a stored payload was made from, when it is one whole payload.
inline std::optional<quint64> wholePayloadNumber(const QString &stored)
{
    bool ok = false;
    const quint64 n = stored.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(' '), 1).toULongLong(&ok);
    if (!ok || stored != preferenceWriterPayload(n))
        return std::nullopt;
    return n;
}

} // namespace orvane::test
