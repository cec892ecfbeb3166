#pragma once

#include "core/providers/provider.h"
#include "services/hotkey/fn_key_service.h"
#include "services/hotkey/hotkey_notifier.h"
#include "services/hotkey/hotkey_service.h"

namespace orvane {

// The live system hotkeys, over the runner's global-hotkey component.
extern const Provider<HotkeyService> hotkeyServiceProvider;
// The Fn key's edges from the runner; its handler on the Fn-key channel lives as long as it does.
extern const Provider<FnKeyService> fnKeyServiceProvider;
// Which combination drives which dictation mode.
extern const NotifierProvider<HotkeyNotifier> hotkeyProvider;

} // namespace orvane
