#pragma once

#include <QString>

namespace orvane {

class MethodChannel;

// Calls `method` (no argument) on the app's side of `channel` without waiting: the runner never reads
// the app's replies, and a call the app does not handle is simply dropped.
void notifyApp(const MethodChannel &channel, const QString &method);

} // namespace orvane
