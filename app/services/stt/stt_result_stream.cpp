#include "services/stt/stt_result_stream.h"

namespace orvane {

void SttResultStream::add(const SttResult &value)
{
    if (!closed_)
        emit result(value);
}

void SttResultStream::addError(const QString &message, SttFailureKind kind)
{
    if (closed_)
        return;
    if (!failure_)
        failure_ = SttFailure{.kind = kind, .message = message};
    emit error(message);
}

void SttResultStream::close()
{
    if (closed_)
        return;
    closed_ = true;
    emit done();
}

} // namespace orvane
