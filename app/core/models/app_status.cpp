/*
 * Turns a status into its log and display texts. The switches have no default case, so a compiler
 * that warns about unhandled enumerators points here when a status is added.
 */
#include "core/models/app_status.h"

namespace orvane {

QString name(AppStatus status)
{
    switch (status) {
    case AppStatus::idle: return QStringLiteral("idle");
    case AppStatus::recording: return QStringLiteral("recording");
    case AppStatus::processing: return QStringLiteral("processing");
    case AppStatus::done: return QStringLiteral("done");
    case AppStatus::error: return QStringLiteral("error");
    }
    // Reached only with a value outside the enumerators; release builds treat that as undefined
    // behaviour, so the return is no fallback.
    Q_UNREACHABLE();
    return {};
}

QString toString(AppStatus status)
{
    return QStringLiteral("AppStatus.") + name(status);
}

QString label(AppStatus status)
{
    switch (status) {
    case AppStatus::idle: return QStringLiteral("Idle");
    case AppStatus::recording: return QStringLiteral("Recording...");
    case AppStatus::processing: return QStringLiteral("Processing...");
    case AppStatus::done: return QStringLiteral("Done");
    case AppStatus::error: return QStringLiteral("Error");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace orvane
