#include "main/command_line_actions.h"

#include "core/platform/platform_components_provider.h"
#include "core/platform/window_manager.h"
#include "core/providers/core_providers.h"
#include "core/services/session_controls.h"
#include "core/utils/detach.h"
#include "main/command_line.h"

namespace orvane {

namespace {

using Action = CommandLineRequest::Action;

// The hotkey's tap: stop the dictation that is recording, otherwise start one (the session ignores a
// start while an earlier dictation is still being processed).
QCoro::Task<> toggle(std::shared_ptr<SessionControls> controls, DictationMode mode)
{
    if (controls->status() == AppStatus::recording)
        co_await controls->stopRecording();
    else
        co_await controls->startRecording(mode);
}

} // namespace

CommandLineActions::CommandLineActions(ProviderContainer &container)
    : container_(container)
{
}

void CommandLineActions::perform(const CommandLineRequest &request)
{
    const auto logger = container_.read(loggerProvider);
    switch (request.action) {
    case Action::show:
        if (!request.hidden) {
            WindowManager *window = container_.read(platformComponentsProvider).windowManager;
            window->show();
            window->focus();
        }
        return;
    case Action::toggle:
        detach(toggle(container_.read(sessionControlsProvider), request.mode), logger,
               QStringLiteral("toggle dictation from the command line"));
        return;
    case Action::start:
        detach(container_.read(sessionControlsProvider)->startRecording(request.mode), logger,
               QStringLiteral("start dictation from the command line"));
        return;
    case Action::stop:
        detach(container_.read(sessionControlsProvider)->stopRecording(), logger,
               QStringLiteral("stop dictation from the command line"));
        return;
    case Action::transcribe:
        // A later start transcribes on its own; a file named by another process is never read here.
        logger->warning(QStringLiteral("Instance: a handed-over 'transcribe' was ignored"));
        return;
    }
}

void CommandLineActions::performHandedOver(const QStringList &arguments)
{
    const CommandLine::Parsed parsed = CommandLine::parse(arguments);
    if (parsed.outcome != CommandLine::Parsed::Outcome::run) {
        container_.read(loggerProvider)
            ->warning(QStringLiteral("Instance: a handed-over command line was not understood"));
        return;
    }
    perform(parsed.request);
}

} // namespace orvane
