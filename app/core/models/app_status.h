#pragma once

#include <QString>

#include <array>

namespace orvane {

// Status of the dictation session. The order is part of the contract: views switch on it.
enum class AppStatus { idle, recording, processing, done, error };

inline constexpr std::array kAllAppStatuses{AppStatus::idle, AppStatus::recording, AppStatus::processing,
                                            AppStatus::done, AppStatus::error};

// The bare value name, as log lines show it ("recording").
QString name(AppStatus status);
// "AppStatus.recording".
QString toString(AppStatus status);
// The text of the status badge and the tray tooltip ("Recording...").
QString label(AppStatus status);

} // namespace orvane
