#pragma once

#include "core/providers/provider.h"
#include "services/llm/llm_gateway_config.h"
#include "services/llm/llm_service.h"

namespace orvane {

// The gateway the user set up in the settings; filled from storage at start-up and replaced by the
// settings page.
extern const StateProvider<LlmGatewayConfig> llmGatewayConfigProvider;

// The language-model service: a ClaudeHaikuLlmService on the gateway key of the environment (via the
// worker whenever its address is set), else on the user's own gateway, else via the worker; a
// NoOpLlmService when none of these is configured. Rebuilt when any of them changes; the dictation
// session reaches it through an LlmServiceSwitch.
extern const Provider<LlmService> llmServiceProvider;

} // namespace orvane
