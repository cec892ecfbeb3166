#pragma once

#include <QObject>

#include <utility>

namespace orvane {

// Untyped half of StateNotifier: Qt signals cannot live in a template.
class StateNotifierBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // Emitted after every setState; previousState() and state() give the two values.
    void stateChanged();
};

// Owns one immutable state value of type S and replaces it whole. Views and tests follow it through
// onStateChanged, or read state() at any time.
template<typename S>
class StateNotifier : public StateNotifierBase
{
public:
    using State = S;

    explicit StateNotifier(S initial, QObject *parent = nullptr)
        : StateNotifierBase(parent)
        , state_(initial)
        , previous_(std::move(initial))
    {
    }

    const S &state() const { return state_; }
    // The state before the latest change; meaningful while stateChanged is being delivered.
    const S &previousState() const { return previous_; }

    // Calls fn(previous, next) on every change for as long as `context` lives.
    template<typename F>
    QMetaObject::Connection onStateChanged(const QObject *context, F fn)
    {
        return connect(this, &StateNotifierBase::stateChanged, context,
                       [this, fn = std::move(fn)] { fn(previous_, state_); });
    }

protected:
    void setState(S next)
    {
        previous_ = std::exchange(state_, std::move(next));
        emit stateChanged();
    }

private:
    S state_;
    S previous_;
};

} // namespace orvane
