/*
 * Keeps the Language model section's state in step with the gateway configuration held in
 * llmGatewayConfigProvider. Loading, saving and removing a key all end in apply, which sets that
 * cell if the value differs and rebuilds the shown state. A refused value or a failed preference
 * write ends the save before apply, so the configuration in force stays as it was.
 */
#include "features/settings/state/language_model_settings_notifier.h"

#include "core/providers/core_providers.h"
#include "features/settings/state/engine_field_rules.h"
#include "services/llm/claude_haiku_llm_service.h"
#include "services/llm/llm_gateway_check.h"
#include "services/llm/llm_providers.h"

#include <QPointer>

namespace orvane {

LanguageModelSettingsNotifier::LanguageModelSettingsNotifier(ProviderContainer &container,
                                                             std::shared_ptr<EngineSettingsStore> store)
    : EngineSectionNotifier(container, std::move(store))
{
}

LlmGatewayConfig LanguageModelSettingsNotifier::config() const
{
    return container_.read(llmGatewayConfigProvider);
}

QCoro::Task<> LanguageModelSettingsNotifier::load()
{
    // Both locals are taken before the wait: the store pointer keeps the store alive during the
    // read even if this notifier goes away, and the guard then keeps apply from running on a
    // destroyed object.
    QPointer<LanguageModelSettingsNotifier> self(this);
    const std::shared_ptr<EngineSettingsStore> store = store_;
    const LlmGatewayConfig loaded = co_await store->loadLanguageModel();
    if (self)
        apply(loaded);
}

void LanguageModelSettingsNotifier::apply(const LlmGatewayConfig &next)
{
    LanguageModelSettingsState shown = state();
    // Setting the cell rebuilds the service, so only a real change does; a test of the old settings no
    // longer says anything about the new ones.
    if (config() != next) {
        container_.set(llmGatewayConfigProvider, next);
        shown.testResult.reset();
    }
    shown.loaded = true;
    shown.address = next.address;
    shown.model = next.model;
    shown.keyStored = !next.key.isEmpty();
    // The order of these tests is the order of precedence. With an own gateway set and a worker
    // URL present the result is ownGateway; an environment key on top of that makes it
    // environment.
    if (!container_.read(llmApiKeyProvider)->isEmpty())
        shown.use = LanguageModelUse::environment;
    else if (next.isSet())
        shown.use = LanguageModelUse::ownGateway;
    else if (!container_.read(workerUrlProvider)->isEmpty())
        shown.use = LanguageModelUse::account;
    else
        shown.use = LanguageModelUse::none;
    shown.keysStorable = store_->remembersKeys();
    shown.problem.reset();
    shown.saveFailed = false;
    setState(shown);
}

QCoro::Task<bool> LanguageModelSettingsNotifier::save(QString address, QString model, QString key)
{
    // Only the first problem in this order is shown: with a bad address and a bad key, the address
    // alone is marked.
    if (!accept({{LanguageModelField::address, EngineFieldRules::checkAddress(address, false)},
                 {LanguageModelField::model, EngineFieldRules::checkModel(model, false)},
                 {LanguageModelField::key, EngineFieldRules::checkKey(key)}}))
        co_return false;
    // Starting from the configuration in force carries the present key along when `key` is empty.
    LlmGatewayConfig next = config();
    next.address = EngineFieldRules::normalisedAddress(address);
    next.model = model.trimmed();
    if (!storePreferences([&next](EngineSettingsStore &store) { store.saveLanguageModelAddress(next); }))
        co_return false;
    if (!key.isEmpty()) {
        const bool alive = co_await storeKey(EngineSettingsStore::kGatewayKeyItem, key);
        if (!alive)
            co_return false;
        next.key = key;
    }
    apply(next);
    co_return true;
}

QCoro::Task<> LanguageModelSettingsNotifier::removeKey()
{
    const bool alive = co_await storeKey(EngineSettingsStore::kGatewayKeyItem, QString());
    if (!alive)
        co_return;
    // Read after the wait, so a change made while the key was being removed is kept and only the
    // key is cleared.
    LlmGatewayConfig next = config();
    next.key.clear();
    apply(next);
}

QCoro::Task<> LanguageModelSettingsNotifier::test()
{
    if (state().testing)
        co_return;
    // The defaults fill gaps in this copy only; they are tested but neither stored nor put in
    // force.
    LlmGatewayConfig target = config();
    if (target.address.isEmpty())
        target.address = container_.read(appConfigProvider)->llmGatewayUrl;
    if (target.model.isEmpty())
        target.model = QLatin1String(ClaudeHaikuLlmService::kModel);
    co_await runTest(LlmGatewayCheck::run(std::move(target)));
}

} // namespace orvane
