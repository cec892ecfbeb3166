#pragma once

#include "core/providers/state_notifier.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace orvane {

class ProviderRef;
class ProviderBase;

namespace detail {

using ErasedFactory = std::function<std::shared_ptr<void>(ProviderRef &)>;
using ChangeCallback = std::function<void()>;

// What a cell slot holds: the current value of a StateProvider<T>.
template<typename T>
struct Cell
{
    T value;
};

} // namespace detail

// Replaces one provider's factory in a container (tests, alternative configurations).
struct ProviderOverride
{
    const ProviderBase *provider;
    detail::ErasedFactory factory;
};

// Identity of a provider: a container keys its slots by the provider object's address, so providers
// are long-lived objects (usually `inline const` globals next to the type they provide).
class ProviderBase
{
public:
    explicit ProviderBase(const char *name)
        : name_(name)
    {
    }
    ProviderBase(const ProviderBase &) = delete;
    ProviderBase &operator=(const ProviderBase &) = delete;
    virtual ~ProviderBase() = default;

    const char *name() const { return name_; }

    virtual std::shared_ptr<void> create(ProviderRef &ref) const = 0;
    // Connects `changed` to the value's own change notifications, when the kind has any.
    virtual QMetaObject::Connection observe(const std::shared_ptr<void> &, detail::ChangeCallback) const
    {
        return {};
    }

private:
    const char *name_;
};

// A plain provider: one service object, created on first use.
template<typename T>
class Provider final : public ProviderBase
{
public:
    using Value = T;
    using Factory = std::function<std::shared_ptr<T>(ProviderRef &)>;

    Provider(const char *name, Factory factory)
        : ProviderBase(name)
        , factory_(std::move(factory))
    {
    }

    std::shared_ptr<void> create(ProviderRef &ref) const override { return factory_(ref); }

    ProviderOverride overrideWith(Factory factory) const
    {
        return {this, [factory = std::move(factory)](ProviderRef &ref) -> std::shared_ptr<void> {
                    return factory(ref);
                }};
    }
    ProviderOverride overrideWithValue(std::shared_ptr<T> value) const
    {
        return {this, [value = std::move(value)](ProviderRef &) -> std::shared_ptr<void> { return value; }};
    }

private:
    Factory factory_;
};

// A cell: a value of type T that any holder of the container may replace; watchers are rebuilt and
// listeners told when it changes.
template<typename T>
class StateProvider final : public ProviderBase
{
public:
    using Value = T;
    using Factory = std::function<T(ProviderRef &)>;

    StateProvider(const char *name, Factory initial)
        : ProviderBase(name)
        , initial_(std::move(initial))
    {
    }

    std::shared_ptr<void> create(ProviderRef &ref) const override
    {
        return std::make_shared<detail::Cell<T>>(detail::Cell<T>{initial_(ref)});
    }

    ProviderOverride overrideWithValue(T value) const
    {
        return {this, [value = std::move(value)](ProviderRef &) -> std::shared_ptr<void> {
                    return std::make_shared<detail::Cell<T>>(detail::Cell<T>{value});
                }};
    }

private:
    Factory initial_;
};

// A view-model provider: a StateNotifier whose state views watch and whose operations code calls.
template<typename N>
class NotifierProvider final : public ProviderBase
{
    static_assert(std::is_base_of_v<StateNotifierBase, N>, "a notifier provider holds a StateNotifier");

public:
    using Notifier = N;
    using State = typename N::State;
    using Factory = std::function<std::shared_ptr<N>(ProviderRef &)>;

    NotifierProvider(const char *name, Factory factory)
        : ProviderBase(name)
        , factory_(std::move(factory))
    {
    }

    std::shared_ptr<void> create(ProviderRef &ref) const override { return factory_(ref); }

    QMetaObject::Connection observe(const std::shared_ptr<void> &value,
                                    detail::ChangeCallback changed) const override
    {
        auto *notifier = static_cast<N *>(value.get());
        return QObject::connect(notifier, &StateNotifierBase::stateChanged, notifier, std::move(changed));
    }

    ProviderOverride overrideWith(Factory factory) const
    {
        return {this, [factory = std::move(factory)](ProviderRef &ref) -> std::shared_ptr<void> {
                    return factory(ref);
                }};
    }

private:
    Factory factory_;
};

} // namespace orvane
