#pragma once

#include "core/channels/method_channel.h"

#include <QList>
#include <QMetaObject>

#include <memory>

namespace orvane {

class ButtonHandler;
class DictationOverlay;
class PasteSimulator;

// The runner's side of the paste channel: paste simulation, the accessibility questions and the
// dictation overlay. Installed once at start and kept for the whole run. Arguments are checked
// strictly; a call with a missing or mistyped argument changes nothing and gets "INVALID_ARGS".
// "restoreAndPaste" takes no arguments, or a map whose "terminalClasses" lists the window classes the
// user wants treated as terminals. The
// overlay's button presses go to the app as "onOverlayStop" and "onOverlayCopy".
class PasteChannelHandler
{
public:
    PasteChannelHandler(std::shared_ptr<BinaryMessenger> messenger, PasteSimulator &paste,
                        DictationOverlay &overlay, ButtonHandler &buttons);

    ~PasteChannelHandler();
    PasteChannelHandler(const PasteChannelHandler &) = delete;
    PasteChannelHandler &operator=(const PasteChannelHandler &) = delete;

private:
    QCoro::Task<MethodResult> handle(MethodCall call);
    QCoro::Task<MethodResult> restoreAndPaste(QVariant arguments);
    QCoro::Task<MethodResult> restoreAndType(QVariant arguments);
    MethodResult showOverlay();
    MethodResult updateOverlayText(const QVariant &arguments);
    MethodResult updateOverlayStatus(const QVariant &arguments);
    MethodResult showOverlayDiff(const QVariant &arguments);

    MethodChannel channel_;
    PasteSimulator &paste_;
    DictationOverlay &overlay_;
    ButtonHandler &buttons_;
    // The buttons' presses, passed on to the app for as long as this handler lives.
    QList<QMetaObject::Connection> buttonConnections_;
};

} // namespace orvane
