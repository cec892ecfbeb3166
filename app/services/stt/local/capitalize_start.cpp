#include "services/stt/local/capitalize_start.h"

namespace orvane {

QString capitalizeStart(const QString &text)
{
    const QString firstWord = text.section(QLatin1Char(' '), 0, 0);
    if (firstWord.isEmpty() || !firstWord.at(0).isLetter() || firstWord != firstWord.toLower())
        return text;
    QString result = text;
    result[0] = result.at(0).toUpper();
    return result;
}

} // namespace orvane
