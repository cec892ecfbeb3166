/*
 * Creates provider values on demand, one slot per provider, and records who watches whom, so that
 * a change reaches everything built on the changed value. A read passes from ProviderContainer to
 * the shared ContainerCore, which runs the override or the provider's own factory; that factory's
 * watch calls come back through ProviderRef and add the dependency edges. A set cell or a
 * notifier's signal enters at changed, which invalidates dependents before it calls listeners.
 * After dispose, reads throw.
 */
#include "core/providers/provider_container.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace orvane {

namespace detail {

class ContainerCore : public std::enable_shared_from_this<ContainerCore>
{
public:
    struct Slot
    {
        std::shared_ptr<void> value; // empty while not created
        std::vector<std::function<void()>> disposers;
        // Each edge is stored at both ends, so release can find the slots that still name the
        // dropped value as a watcher.
        std::set<const ProviderBase *> dependencies; // what this value watches
        std::set<const ProviderBase *> dependents; // who watches this value
        std::map<quint64, std::function<void()>> listeners;
        QMetaObject::Connection observation;
        quint64 createdOrder = 0;
        bool creating = false;
    };

    ContainerCore(ProviderContainer &owner, std::vector<ProviderOverride> overrides)
        : owner_(owner)
    {
        // When a provider is overridden twice, the later entry wins.
        for (auto &override : overrides)
            overrides_[override.provider] = std::move(override.factory);
    }

    std::shared_ptr<void> valueOf(const ProviderBase &provider, const ProviderBase *watcher)
    {
        if (disposed_)
            throw std::logic_error(std::string("read of ") + provider.name()
                                   + " after the container was disposed");
        // std::map keeps references valid while other slots are added.
        Slot &slot = slots_[&provider];
        // The edge is recorded before creation; if creation throws and the watcher's factory fails
        // with it, release removes the edge again. A plain read passes no watcher and leaves no
        // edge.
        if (watcher) {
            slot.dependents.insert(watcher);
            slots_[watcher].dependencies.insert(&provider);
        }
        if (!slot.value)
            create(provider, slot);
        return slot.value;
    }

    void changed(const ProviderBase &provider)
    {
        Slot &slot = slots_[&provider];
        // The set is taken out first because invalidate edits it: release erases the dependent,
        // and a rebuild inserts it again. Iterating the live set would break.
        const auto dependents = std::exchange(slot.dependents, {});
        for (const ProviderBase *dependent : dependents)
            invalidate(*dependent);
        const auto listeners = slot.listeners; // a listener may cancel itself or others
        for (const auto &[id, listener] : listeners)
            listener();
    }

    // Listening does not create the value. A provider derived from others must be read once before
    // their changes can reach its listeners.
    quint64 addListener(const ProviderBase &provider, std::function<void()> listener)
    {
        const quint64 id = nextListenerId_++;
        slots_[&provider].listeners.emplace(id, std::move(listener));
        return id;
    }

    void removeListener(const ProviderBase *provider, quint64 id)
    {
        if (const auto it = slots_.find(provider); it != slots_.end())
            it->second.listeners.erase(id);
    }

    void addDisposer(const ProviderBase &provider, std::function<void()> action)
    {
        slots_[&provider].disposers.push_back(std::move(action));
    }

    bool exists(const ProviderBase &provider) const
    {
        const auto it = slots_.find(&provider);
        return it != slots_.end() && it->second.value;
    }

    void dispose()
    {
        if (disposed_)
            return;
        // Set before the actions run, so an action that reads a provider gets the exception
        // instead of creating a new value during teardown.
        disposed_ = true;
        std::vector<Slot *> created;
        for (auto &[provider, slot] : slots_)
            if (slot.value)
                created.push_back(&slot);
        std::sort(created.begin(), created.end(),
                  [](const Slot *a, const Slot *b) { return a->createdOrder > b->createdOrder; });
        for (Slot *slot : created) {
            QObject::disconnect(slot->observation);
            runDisposers(*slot);
        }
        // Values are released only after all actions have run, so an action can still use an
        // object that another slot owns.
        for (Slot *slot : created)
            slot->value.reset();
    }

private:
    void create(const ProviderBase &provider, Slot &slot)
    {
        // The flag is still set only if this provider's factory, directly or through others, asked
        // for its own value.
        if (slot.creating)
            throw std::logic_error(std::string("provider dependency cycle through ") + provider.name());
        slot.creating = true;
        // This ref lives only for the factory call; a callback that needs providers later must
        // keep the container, not the ref.
        ProviderRef ref(owner_, provider);
        std::shared_ptr<void> value;
        try {
            const auto override = overrides_.find(&provider);
            value = override != overrides_.end() ? override->second(ref) : provider.create(ref);
        } catch (...) {
            slot.creating = false;
            // Runs the actions the factory registered before it threw and removes its edges, so a
            // later read starts afresh.
            release(provider, slot);
            throw;
        }
        slot.creating = false;
        slot.value = std::move(value);
        // Numbered after the factory returns, so whatever it created has lower numbers: two
        // dependencies get 1 and 2, their user 3, and disposal goes 3, 2, 1.
        slot.createdOrder = nextCreatedOrder_++;
        // The weak pointer keeps a notifier that outlives the container from calling into a
        // destroyed core.
        slot.observation = provider.observe(slot.value, [weak = weak_from_this(), target = &provider] {
            if (const auto core = weak.lock())
                core->changed(*target);
        });
    }

    // A watched value changed: drop this one and rebuild it at once when somebody listens to it.
    void invalidate(const ProviderBase &provider)
    {
        Slot &slot = slots_[&provider];
        if (!slot.value)
            return;
        release(provider, slot);
        if (!slot.listeners.empty())
            create(provider, slot);
        // Needed even when nothing was rebuilt here. Say B watches cell A, C watches B, and only C
        // has a listener: setting A drops B, this call then drops and recreates C, whose factory
        // reads B and so rebuilds it, and finally C's listener runs.
        changed(provider);
    }

    void release(const ProviderBase &provider, Slot &slot)
    {
        // Someone may still hold the old notifier; once disconnected, its signals no longer
        // invalidate the replacement.
        QObject::disconnect(slot.observation);
        for (const ProviderBase *dependency : std::exchange(slot.dependencies, {}))
            slots_[dependency].dependents.erase(&provider);
        runDisposers(slot);
        slot.value.reset();
    }

    static void runDisposers(Slot &slot)
    {
        // Emptying the slot first ensures that an action runs once. Newest first lets later
        // registrations rely on earlier ones.
        auto disposers = std::exchange(slot.disposers, {});
        for (auto it = disposers.rbegin(); it != disposers.rend(); ++it)
            (*it)();
    }

    ProviderContainer &owner_;
    std::map<const ProviderBase *, ErasedFactory> overrides_;
    std::map<const ProviderBase *, Slot> slots_;
    quint64 nextCreatedOrder_ = 1;
    quint64 nextListenerId_ = 1;
    bool disposed_ = false;
};

} // namespace detail

ProviderSubscription::ProviderSubscription(std::weak_ptr<detail::ContainerCore> core,
                                           const ProviderBase *provider, quint64 id)
    : core_(std::move(core))
    , provider_(provider)
    , id_(id)
{
}

// Moving empties the other's weak pointer, so its destructor cancels nothing.
ProviderSubscription::ProviderSubscription(ProviderSubscription &&other) noexcept
    : core_(std::move(other.core_))
    , provider_(std::exchange(other.provider_, nullptr))
    , id_(std::exchange(other.id_, 0))
{
}

ProviderSubscription &ProviderSubscription::operator=(ProviderSubscription &&other) noexcept
{
    if (this != &other) {
        // The listener held so far must be removed before its id is overwritten, or nothing could
        // cancel it afterwards.
        cancel();
        core_ = std::move(other.core_);
        provider_ = std::exchange(other.provider_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ProviderSubscription::~ProviderSubscription()
{
    cancel();
}

void ProviderSubscription::cancel()
{
    if (const auto core = core_.lock())
        core->removeListener(provider_, id_);
    // Makes a second cancel a no-op.
    core_.reset();
}

ProviderContainer::ProviderContainer(std::initializer_list<ProviderOverride> overrides)
    : ProviderContainer(std::vector<ProviderOverride>(overrides))
{
}

ProviderContainer::ProviderContainer(std::vector<ProviderOverride> overrides)
    : core_(std::make_shared<detail::ContainerCore>(*this, std::move(overrides)))
{
}

ProviderContainer::~ProviderContainer()
{
    dispose();
}

ProviderSubscription ProviderContainer::listen(const ProviderBase &provider, std::function<void()> onChange)
{
    return {core_, &provider, core_->addListener(provider, std::move(onChange))};
}

bool ProviderContainer::exists(const ProviderBase &provider) const
{
    return core_->exists(provider);
}

void ProviderContainer::dispose()
{
    core_->dispose();
}

std::shared_ptr<void> ProviderContainer::valueOf(const ProviderBase &provider, const ProviderBase *watcher)
{
    return core_->valueOf(provider, watcher);
}

void ProviderContainer::changed(const ProviderBase &provider)
{
    core_->changed(provider);
}

void ProviderRef::onDispose(std::function<void()> action)
{
    // Bound to the provider being created, so the action also runs when that value is dropped for
    // a rebuild.
    container_.core_->addDisposer(self_, std::move(action));
}

} // namespace orvane
