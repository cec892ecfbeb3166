/*
 * Builds a fixed set of facts about the system and the build; "debug" is settled when this file is
 * compiled, by whether NDEBUG is defined.
 */
#include "core/errors/device_info.h"

#include <QSysInfo>

namespace orvane {

QVariantMap deviceInformation()
{
#ifdef NDEBUG
    constexpr bool kDevelopmentBuild = false;
#else
    constexpr bool kDevelopmentBuild = true;
#endif
    return {
        {QStringLiteral("platform"), QStringLiteral("linux")},
        {QStringLiteral("osVersion"), QSysInfo::prettyProductName()},
        {QStringLiteral("qtVersion"), QString::fromLatin1(qVersion())},
        {QStringLiteral("debug"), kDevelopmentBuild},
    };
}

} // namespace orvane
