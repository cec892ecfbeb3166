#include "ui/l10n/app_localizations.h"

#include "ui/l10n/app_localizations_en.h"

#include <stdexcept>

namespace orvane {

const AppLocalizations &AppLocalizations::of()
{
    static const AppLocalizationsEn english;
    return english;
}

const AppLocalizations &AppLocalizations::forLanguage(const QString &code)
{
    // QLocale maps deprecated and regional forms ("en_US", "en-GB") to their language.
    if (QLocale(code).language() != QLocale::English)
        throw std::invalid_argument("AppLocalizations: unsupported language \"" + code.toStdString() + "\"");
    return of();
}

QList<QLocale> AppLocalizations::supportedLocales()
{
    return {QLocale(QLocale::English)};
}

} // namespace orvane
