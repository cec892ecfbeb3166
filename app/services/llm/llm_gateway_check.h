#pragma once

#include "core/network/connection_check.h"
#include "services/llm/llm_gateway_config.h"

#include <QCoroTask>

namespace orvane {

// Tries a gateway the way a cleanup uses it: one tiny chat completion (a word asked for, a few tokens
// allowed) to the configured address, model and key.
class LlmGatewayCheck
{
public:
    // `config.address` and `config.model` must be filled in (the defaults resolved).
    static QCoro::Task<ConnectionCheck> run(LlmGatewayConfig config);
};

} // namespace orvane
