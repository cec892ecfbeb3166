#pragma once

#include "core/network/connection_check.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_notifier.h"
#include "features/settings/data/engine_settings_store.h"
#include "features/settings/state/field_problem.h"
#include "ui/l10n/app_text.h"

#include <QCoroTask>
#include <QPointer>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

// What the two engine sections' models share: refusing a value at its field, storing preferences and
// keys with the failure shown, and running a Test with its progress and outcome in the state. `S` has
// `problem` (an optional FieldProblem), `saveFailed`, `testing` and `testResult`.
template<typename S>
class EngineSectionNotifier : public StateNotifier<S>
{
protected:
    using Field = decltype(std::declval<S>().problem->field);

    EngineSectionNotifier(ProviderContainer &container, std::shared_ptr<EngineSettingsStore> store)
        : StateNotifier<S>(S{})
        , container_(container)
        , store_(std::move(store))
    {
    }

    void refuse(Field field, AppText text)
    {
        S shown = this->state();
        shown.problem = FieldProblem<Field>{field, text};
        this->setState(shown);
    }

    // Refuses the first of `checks` that found a problem; true when none did.
    bool accept(std::initializer_list<std::pair<Field, std::optional<AppText>>> checks)
    {
        for (const auto &[field, problem] : checks) {
            if (problem) {
                refuse(field, *problem);
                return false;
            }
        }
        return true;
    }

    // Runs `write` on the preference store; false, with the failure shown, when it could not write.
    template<typename Write>
    bool storePreferences(Write write)
    {
        try {
            write(*store_);
            return true;
        } catch (const std::exception &) {
            S shown = this->state();
            shown.saveFailed = true;
            this->setState(shown);
            return false;
        }
    }

    // Stores `key` (empty: removes it) in the secret store; false when the notifier went away meanwhile.
    QCoro::Task<bool> storeKey(const char *item, QString key)
    {
        QPointer<StateNotifierBase> self(this);
        const std::shared_ptr<EngineSettingsStore> store = store_;
        co_await store->saveKey(QLatin1String(item), std::move(key));
        co_return !self.isNull();
    }

    // Shows the test as running until `check` ends, then its outcome.
    QCoro::Task<> runTest(QCoro::Task<ConnectionCheck> check)
    {
        QPointer<StateNotifierBase> self(this);
        S shown = this->state();
        shown.testing = true;
        shown.testResult.reset();
        shown.problem.reset();
        this->setState(shown);
        const ConnectionCheck result = co_await std::move(check);
        if (!self)
            co_return;
        shown = this->state();
        shown.testing = false;
        shown.testResult = result;
        this->setState(shown);
    }

    ProviderContainer &container_;
    std::shared_ptr<EngineSettingsStore> store_;
};

} // namespace orvane
