#pragma once

#include "core/channels/channel_names.h"
#include "core/channels/method_channel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::fakes {

// The runner's end of the paste channel as a test sees it: records every call the app makes, answers
// like the runner would (a remembered application, a paste that works or not), and presses the
// overlay's buttons on request.
class RecordingPasteRunner
{
public:
    struct Call
    {
        QString method;
        QVariant arguments;
    };

    explicit RecordingPasteRunner(std::shared_ptr<BinaryMessenger> runnerEnd)
        : channel_(channel_names::kPaste, std::move(runnerEnd))
    {
        channel_.setMethodCallHandler([this](MethodCall call) { return handle(std::move(call)); });
    }

    // What "captureFrontmostApp" answers.
    std::optional<QString> frontmostApp = QStringLiteral("Mail");
    // What "restoreAndPaste" answers; absent: null.
    std::optional<bool> pasteResult = true;
    // Answer "restoreAndPaste" with this error code instead.
    std::optional<QString> pasteError;
    // What "hasAccessibilityPermission" answers (absent: null), and whether
    // "requestAccessibilityPermission" grants it.
    std::optional<bool> accessibilityTrusted;
    bool grantAccessibilityOnRequest = false;
    // Runs as each call arrives, before it is answered.
    std::function<void(const Call &)> onCall;

    QList<Call> calls;
    // The clipboard's text at each "restoreAndPaste", as the target application would fetch it.
    QStringList pastedTexts;

    QStringList methods() const
    {
        QStringList names;
        for (const Call &call : calls)
            names << call.method;
        return names;
    }
    // The "status" (or "text") argument of every call of `method`, in order.
    QStringList arguments(const QString &method, const QString &key) const
    {
        QStringList values;
        for (const Call &call : calls) {
            if (call.method == method)
                values << call.arguments.toMap().value(key).toString();
        }
        return values;
    }
    QStringList statuses() const
    {
        return arguments(QStringLiteral("updateOverlayStatus"), QStringLiteral("status"));
    }

    // The overlay's buttons, as the runner reports them.
    QCoro::Task<> pressStop() { return notify(QStringLiteral("onOverlayStop")); }
    QCoro::Task<> pressCopy() { return notify(QStringLiteral("onOverlayCopy")); }

private:
    QCoro::Task<MethodResult> handle(MethodCall call)
    {
        const Call recorded{call.method, call.arguments};
        calls.append(recorded);
        if (onCall)
            onCall(recorded);
        if (call.method == QLatin1String("captureFrontmostApp"))
            co_return MethodResult::success(frontmostApp ? QVariant(*frontmostApp) : QVariant());
        if (call.method == QLatin1String("restoreAndPaste")) {
            pastedTexts << QGuiApplication::clipboard()->text();
            if (pasteError)
                co_return MethodResult::error(*pasteError, QStringLiteral("paste refused"));
            co_return MethodResult::success(pasteResult ? QVariant(*pasteResult) : QVariant());
        }
        if (call.method == QLatin1String("requestAccessibilityPermission") && grantAccessibilityOnRequest)
            accessibilityTrusted = true;
        if (call.method == QLatin1String("hasAccessibilityPermission"))
            co_return MethodResult::success(accessibilityTrusted ? QVariant(*accessibilityTrusted)
                                                                 : QVariant());
        if (call.method.startsWith(QLatin1String("updateOverlay")))
            co_return MethodResult::success(true);
        co_return MethodResult::success();
    }

    QCoro::Task<> notify(QString method) { co_await channel_.invokeMethod(std::move(method)); }

    MethodChannel channel_;
};

} // namespace orvane::fakes
