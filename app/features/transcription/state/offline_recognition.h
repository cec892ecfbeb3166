#pragma once

#include "core/logging/app_logger.h"
#include "services/stt/stt_service.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane {

// Recognises a finished dictation's recorded audio with the recognizer on this machine, for when the
// recognition service failed. English only: the offline model knows no other language.
class OfflineRecognition
{
public:
    OfflineRecognition(std::shared_ptr<SttService> engine, std::shared_ptr<AppLogger> logger);

    // Whether a dictation in `language` can be recognised offline at all.
    bool canRecognise(const QString &language) const;
    // The recognised text (empty when nothing was heard), or absent when the recognizer failed.
    QCoro::Task<std::optional<QString>> recognise(QByteArray audio, std::optional<QStringList> vocabulary);

private:
    std::shared_ptr<SttService> engine_;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace orvane
