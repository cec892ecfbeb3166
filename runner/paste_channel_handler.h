#pragma once

#include "core/channels/method_channel.h"

#include <memory>

namespace orvane {

class ButtonHandler;
class DictationOverlay;
class PasteSimulator;

// The runner's side of the paste channel: paste simulation, the accessibility questions and the
// dictation overlay. Installed once at start and kept for the whole run. Arguments are checked
// strictly; a call with a missing or mistyped argument changes nothing and gets "INVALID_ARGS".
class PasteChannelHandler
{
public:
    PasteChannelHandler(std::shared_ptr<BinaryMessenger> messenger, PasteSimulator &paste,
                        DictationOverlay &overlay, ButtonHandler &buttons);

    PasteChannelHandler(const PasteChannelHandler &) = delete;
    PasteChannelHandler &operator=(const PasteChannelHandler &) = delete;

private:
    QCoro::Task<MethodResult> handle(MethodCall call);
    QCoro::Task<MethodResult> restoreAndType(QVariant arguments);
    MethodResult showOverlay();
    MethodResult updateOverlayText(const QVariant &arguments);
    MethodResult updateOverlayStatus(const QVariant &arguments);
    MethodResult showOverlayDiff(const QVariant &arguments);

    MethodChannel channel_;
    PasteSimulator &paste_;
    DictationOverlay &overlay_;
    ButtonHandler &buttons_;
};

} // namespace orvane
