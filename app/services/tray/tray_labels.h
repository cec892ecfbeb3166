/*
 * Holds the tray's texts, with English defaults, and picks the one that names a given status.
 */
#pragma once

#include "core/models/app_status.h"

#include <QString>

namespace orvane {

// The tray's texts, fixed when the tray is made.
struct TrayLabels
{
    QString startRecording = QStringLiteral("Start Recording");
    QString stopRecording = QStringLiteral("Stop Recording");
    QString quickNote = QStringLiteral("Quick Note");
    QString showWindow = QStringLiteral("Show Orvane");
    QString settings = QStringLiteral("Settings");
    QString quit = QStringLiteral("Quit");
    QString idle = QStringLiteral("Idle");
    QString recording = QStringLiteral("Recording...");
    QString processing = QStringLiteral("Processing...");
    QString done = QStringLiteral("Done");
    QString error = QStringLiteral("Error");

    // The reference points into this object and lasts no longer than it does.
    const QString &forStatus(AppStatus status) const
    {
        // There is no default case, so a compiler with switch warnings on can point out a status
        // added later without a text here.
        switch (status) {
        case AppStatus::idle: return idle;
        case AppStatus::recording: return recording;
        case AppStatus::processing: return processing;
        case AppStatus::done: return done;
        case AppStatus::error: return error;
        }
        Q_UNREACHABLE();
        return idle;
    }
};

} // namespace orvane
