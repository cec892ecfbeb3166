#pragma once

#include "services/stt/stt_result.h"

#include <QString>

#include <optional>

namespace orvane {

// One text message from the recognition service, as the client acts on it.
struct DeepgramMessage
{
    enum class Kind { results, metadata, error, other };

    Kind kind = Kind::other;
    // The message's "type"; absent when it had none.
    std::optional<QString> type{};
    // results: the transcript, absent when the message carries no usable text.
    std::optional<SttResult> result{};
    // error: what went wrong, as the service put it.
    QString description{};
    // metadata: the service's id of the request.
    QString requestId{};
};

} // namespace orvane
