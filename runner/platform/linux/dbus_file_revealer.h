#pragma once

#include "core/logging/app_logger.h"
#include "core/platform/file_revealer.h"

#include <chrono>
#include <memory>

namespace orvane {

// Shows a file selected in its folder through the desktop's file manager service
// (org.freedesktop.FileManager1.ShowItems on the session bus). When no file manager answers within
// 3 s, or the call fails, the folder itself is opened with the desktop's default handler instead.
class DbusFileRevealer final : public FileRevealer
{
public:
    static constexpr std::chrono::milliseconds kCallTimeout{3000};

    explicit DbusFileRevealer(std::shared_ptr<AppLogger> logger);

    QCoro::Task<bool> reveal(QString path) override;

private:
    std::shared_ptr<AppLogger> logger_;
};

} // namespace orvane
