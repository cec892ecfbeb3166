#pragma once

#include "main/command_line_request.h"

namespace orvane {

class ProviderContainer;

// Carries out a command line in the running instance, its own or one a later start handed over:
// shows and raises the window, or drives the dictation the way a hotkey tap does.
class CommandLineActions
{
public:
    explicit CommandLineActions(ProviderContainer &container);

    void perform(const CommandLineRequest &request);
    // A command line a later start handed over; one that does not parse is logged and dropped.
    void performHandedOver(const QStringList &arguments);

private:
    ProviderContainer &container_;
};

} // namespace orvane
