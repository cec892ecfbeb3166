#pragma once

#include <QString>

namespace orvane {

// The names of the three method channels between the app and the runner. Both halves take them from
// here, so a renamed channel can never leave one side talking to nobody.
namespace channel_names {

// Paste simulation, accessibility and the dictation overlay.
inline const QString kPaste = QStringLiteral("org.brellix.orvane/paste");
// The Fn key: monitoring, its edges, and the system's own Fn setting.
inline const QString kFnKey = QStringLiteral("org.brellix.orvane/fnkey");
// Runner-to-app navigation requests, such as opening the settings.
inline const QString kNavigation = QStringLiteral("org.brellix.orvane/navigation");

} // namespace channel_names

} // namespace orvane
