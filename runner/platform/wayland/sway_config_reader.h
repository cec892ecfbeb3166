#pragma once

#include "core/platform/compositor_config.h"

#include <QByteArray>

#include <chrono>
#include <memory>

namespace orvane {

class AppLogger;

// The configuration sway loaded, asked for over its IPC socket ($SWAYSOCK) with GET_CONFIG. Each call
// opens a connection of its own and waits at most the bound for the whole answer. No connection, no
// answer in time, an answer cut short or not of GET_CONFIG's form all read as no answer, logged once
// each with the reason. The text is sway's main configuration file only: files it includes are not in it.
class SwayConfigReader final : public CompositorConfig
{
public:
    static constexpr std::chrono::milliseconds kAnswerBound{1000};
    // A configuration is a few kilobytes; a length far past any is a garbled header.
    static constexpr quint32 kMaxPayload = 16 * 1024 * 1024;

    SwayConfigReader(QString socketPath, std::shared_ptr<AppLogger> logger,
                     std::chrono::milliseconds bound = kAnswerBound);

    QCoro::Task<std::optional<QString>> loadedConfig() override;

private:
    // The payload of GET_CONFIG's answer, or nothing (logged) when it did not come whole in time.
    QCoro::Task<std::optional<QByteArray>> exchange();
    void logFailure(const QString &reason) const;

    QString socketPath_;
    std::shared_ptr<AppLogger> logger_;
    std::chrono::milliseconds bound_;
};

} // namespace orvane
