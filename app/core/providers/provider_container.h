#pragma once

#include "core/providers/provider.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace orvane {

namespace detail {
class ContainerCore;
}

// Ends a container listener when destroyed; safe to outlive the container.
class ProviderSubscription
{
public:
    ProviderSubscription() = default;
    ProviderSubscription(std::weak_ptr<detail::ContainerCore> core, const ProviderBase *provider, quint64 id);
    ProviderSubscription(ProviderSubscription &&other) noexcept;
    ProviderSubscription &operator=(ProviderSubscription &&other) noexcept;
    ProviderSubscription(const ProviderSubscription &) = delete;
    ProviderSubscription &operator=(const ProviderSubscription &) = delete;
    ~ProviderSubscription();

    void cancel();

private:
    std::weak_ptr<detail::ContainerCore> core_;
    const ProviderBase *provider_ = nullptr;
    quint64 id_ = 0;
};

// Owns every long-lived value of the application. A value is created the first time it is read and
// lives until it is rebuilt (something it watches changed) or the container is disposed; disposal
// actions then run in reverse creation order.
class ProviderContainer
{
public:
    explicit ProviderContainer(std::initializer_list<ProviderOverride> overrides = {});
    explicit ProviderContainer(std::vector<ProviderOverride> overrides);
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;
    ~ProviderContainer();

    template<typename T>
    std::shared_ptr<T> read(const Provider<T> &provider)
    {
        return std::static_pointer_cast<T>(valueOf(provider, nullptr));
    }
    template<typename T>
    T read(const StateProvider<T> &provider)
    {
        return std::static_pointer_cast<detail::Cell<T>>(valueOf(provider, nullptr))->value;
    }
    // The notifier object itself, for calling its operations.
    template<typename N>
    std::shared_ptr<N> read(const NotifierProvider<N> &provider)
    {
        return std::static_pointer_cast<N>(valueOf(provider, nullptr));
    }

    // Replaces a cell's value: its watchers are rebuilt, then its listeners are told.
    template<typename T>
    void set(const StateProvider<T> &provider, T value)
    {
        std::static_pointer_cast<detail::Cell<T>>(valueOf(provider, nullptr))->value = std::move(value);
        changed(provider);
    }

    // Calls `onChange` after the provider's value changed: a cell was set, a notifier's state was
    // replaced, or a plain value was rebuilt. A value with listeners is rebuilt at once when something
    // it watches changes; one without waits for its next read.
    [[nodiscard]] ProviderSubscription listen(const ProviderBase &provider, std::function<void()> onChange);

    bool exists(const ProviderBase &provider) const;

    // Runs every disposal action in reverse creation order and releases every value.
    void dispose();

private:
    friend class ProviderRef;
    std::shared_ptr<void> valueOf(const ProviderBase &provider, const ProviderBase *watcher);
    void changed(const ProviderBase &provider);

    std::shared_ptr<detail::ContainerCore> core_;
};

// What a factory gets: read or watch other providers and register disposal actions for its value.
class ProviderRef
{
public:
    ProviderRef(ProviderContainer &container, const ProviderBase &self)
        : container_(container)
        , self_(self)
    {
    }

    template<typename T>
    std::shared_ptr<T> watch(const Provider<T> &provider)
    {
        return std::static_pointer_cast<T>(container_.valueOf(provider, &self_));
    }
    template<typename T>
    T watch(const StateProvider<T> &provider)
    {
        return std::static_pointer_cast<detail::Cell<T>>(container_.valueOf(provider, &self_))->value;
    }
    // Watching a view model yields its current state; the dependent is rebuilt on every state change.
    template<typename N>
    typename N::State watch(const NotifierProvider<N> &provider)
    {
        return std::static_pointer_cast<N>(container_.valueOf(provider, &self_))->state();
    }

    template<typename P>
    auto read(const P &provider)
    {
        return container_.read(provider);
    }

    void onDispose(std::function<void()> action);

    // For values that read providers later, at the moment of use (settings getters).
    ProviderContainer &container() { return container_; }

private:
    ProviderContainer &container_;
    const ProviderBase &self_;
};

} // namespace orvane
