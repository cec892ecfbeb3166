#include "services/stt/server/speech_server_error.h"

namespace orvane {

SpeechServerError::SpeechServerError(QString message, ConnectionCheck check)
    : AppError(message, QStringLiteral("The speech server could not transcribe the recording."))
    , check_(check)
{
}

} // namespace orvane
