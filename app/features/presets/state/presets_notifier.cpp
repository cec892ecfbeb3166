#include "features/presets/state/presets_notifier.h"

#include "core/errors/caught_error.h"

#include <algorithm>
#include <chrono>

namespace orvane {

namespace {

// 32-bit FNV-1a over the UTF-16 units: the same text gives the same number in every run and version,
// which a hash seeded per process would not.
quint32 stableHash(const QString &text)
{
    constexpr quint32 kOffsetBasis = 2166136261U;
    constexpr quint32 kPrime = 16777619U;
    quint32 hash = kOffsetBasis;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= kPrime;
    }
    return hash;
}

} // namespace

PresetsNotifier::PresetsNotifier(std::shared_ptr<const PresetsRepository> repository,
                                 std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock,
                                 ApplyCallback onApply)
    : StateNotifier(PresetsState{})
    , repository_(std::move(repository))
    , logger_(std::move(logger))
    , clock_(std::move(clock))
    , onApply_(std::move(onApply))
{
    _loadPresets();
}

void PresetsNotifier::applyPreset(const QString &id)
{
    const auto &presets = state().presets;
    const auto found = std::find_if(presets.cbegin(), presets.cend(),
                                    [&](const Preset &preset) { return preset.id == id; });
    if (found == presets.cend())
        return;
    const Preset preset = *found;
    setState(state().copyWith({.activePresetId = id}));
    onApply_(preset.toggles);
    logger_->info(QStringLiteral("Applied preset: ") + preset.name);
}

void PresetsNotifier::saveAsPreset(const QString &name, const AiToggles &toggles)
{
    const auto millis
        = std::chrono::duration_cast<std::chrono::milliseconds>(clock_->wallNow().time_since_epoch()).count();
    const QString id = QString::number(millis) + QLatin1Char('_') + QString::number(stableHash(name));
    QList<Preset> presets = state().presets;
    presets.append({id, name.trimmed(), toggles, false});
    setState(state().copyWith({.presets = std::move(presets), .activePresetId = id}));
    _persist();
    logger_->info(QStringLiteral("Saved new preset: ") + name);
}

void PresetsNotifier::deletePreset(const QString &id)
{
    QList<Preset> presets = state().presets;
    presets.removeIf([&](const Preset &preset) { return preset.id == id; });
    setState(
        state().copyWith({.presets = std::move(presets), .clearActivePreset = state().activePresetId == id}));
    _persist();
    logger_->info(QStringLiteral("Deleted preset: ") + id);
}

void PresetsNotifier::_persist()
{
    if (const auto failure = tryLogged(*logger_, QStringLiteral("Failed to persist presets"),
                                       [&] { repository_->save(state().presets); }))
        setState(state().copyWith({.error = failure->text}));
}

void PresetsNotifier::_loadPresets()
{
    setState(state().copyWith({.isLoading = true}));
    QList<Preset> loaded;
    if (const auto failure = tryLogged(*logger_, QStringLiteral("Failed to load presets"),
                                       [&] { loaded = repository_->load(); }))
        setState(state().copyWith({.isLoading = false, .error = failure->text}));
    else
        setState(state().copyWith({.presets = std::move(loaded), .isLoading = false}));
}

} // namespace orvane
