#pragma once

#include "core/providers/provider.h"
#include "services/llm/llm_service.h"

namespace orvane {

// The language-model service: a NoOpLlmService when neither the backend address nor a gateway key is
// configured; otherwise a ClaudeHaikuLlmService, via the worker whenever its address is set. Rebuilt
// when the address, the key, the token getter or the logger changes.
extern const Provider<LlmService> llmServiceProvider;

} // namespace orvane
