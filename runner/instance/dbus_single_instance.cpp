#include "instance/dbus_single_instance.h"

#include "core/logging/console_output.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMetaClassInfo>

namespace orvane {

namespace {

QString serviceName()
{
    return QLatin1String(DBusSingleInstance::kServiceName);
}

QString objectPath()
{
    return QLatin1String(DBusSingleInstance::kObjectPath);
}

// The interface the class exports, named once in its class information.
QString interfaceName()
{
    const QMetaObject &meta = DBusSingleInstance::staticMetaObject;
    return QLatin1String(meta.classInfo(meta.indexOfClassInfo("D-Bus Interface")).value());
}

using HandOver = DBusSingleInstance::HandOver;

// Calls HandleCommandLine on the holder of the name through `bus`.
HandOver handOverThrough(const QDBusConnection &bus, const QStringList &arguments)
{
    if (!bus.isConnected())
        return HandOver::noBus;
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(),
                                                       QStringLiteral("HandleCommandLine"));
    call << arguments;
    // Nothing is ever started for the name: with nobody holding it the bus answers at once.
    call.setAutoStartService(false);
    // Before any window exists, so waiting here holds up nothing the user sees; bounded.
    const QDBusMessage answer = bus.call(call, QDBus::Block, DBusSingleInstance::kHandOverTimeoutMs);
    if (answer.type() == QDBusMessage::ReplyMessage)
        return HandOver::taken;
    return answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        ? HandOver::noInstance
        : HandOver::unanswered;
}

} // namespace

DBusSingleInstance::DBusSingleInstance(QObject *parent)
    : QObject(parent)
{
}

DBusSingleInstance::HandOver DBusSingleInstance::handOver(const QStringList &arguments)
{
    // A connection of its own, closed again here: Qt's shared session connection, once made under an
    // application object whose event loop never runs (a start's console one), would never deliver the
    // calls of later starts to this process should it go on to be the instance.
    const QString connectionName = QStringLiteral("orvane-hand-over");
    const HandOver outcome = handOverThrough(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName), arguments);
    QDBusConnection::disconnectFromBus(connectionName);
    return outcome;
}

DBusSingleInstance::Role DBusSingleInstance::claim(const QStringList &arguments, HandOver earlier)
{
    switch (earlier) {
    case HandOver::taken: return Role::handedOver;
    case HandOver::noBus:
        writeErrorLine(QStringLiteral("Orvane: no D-Bus session bus; later starts cannot reach this one"));
        return Role::alone;
    case HandOver::unanswered: return replaceUnanswering();
    case HandOver::noInstance: break;
    }
    switch (claimName(false)) {
    case Claim::owned: return Role::primary;
    case Claim::failed: return Role::alone;
    case Claim::taken: break;
    }
    // Another start took the name since this one looked: it runs the app, so hand it the command line.
    const HandOver again = handOver(arguments);
    if (again == HandOver::taken)
        return Role::handedOver;
    // A holder that went away meanwhile left the name free.
    return again == HandOver::unanswered ? replaceUnanswering() : takeName();
}

void DBusSingleInstance::setReceiver(Receiver receiver)
{
    receiver_ = std::move(receiver);
}

void DBusSingleInstance::HandleCommandLine(const QStringList &arguments)
{
    if (receiver_)
        receiver_(arguments);
}

DBusSingleInstance::Role DBusSingleInstance::replaceUnanswering()
{
    writeErrorLine(QStringLiteral("Orvane: the running instance did not answer within %1 ms; starting anew")
                       .arg(kHandOverTimeoutMs));
    return takeName();
}

DBusSingleInstance::Role DBusSingleInstance::takeName()
{
    return claimName(true) == Claim::owned ? Role::primary : Role::alone;
}

DBusSingleInstance::Claim DBusSingleInstance::claimName(bool replaceStale)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object first, so that a call arriving right after the name is ours finds it.
    if (bus.objectRegisteredAt(objectPath()) != this
        && !bus.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots)) {
        writeErrorLine(QStringLiteral("Orvane: could not offer the instance object on the session bus"));
        return Claim::failed;
    }
    // Allowing replacement lets a later start take the name should this process ever hang.
    const auto reply
        = bus.interface()->registerService(serviceName(),
                                           replaceStale ? QDBusConnectionInterface::ReplaceExistingService
                                                        : QDBusConnectionInterface::DontQueueService,
                                           QDBusConnectionInterface::AllowReplacement);
    if (!reply.isValid()) {
        writeErrorLine(QStringLiteral("Orvane: could not ask the session bus for the instance name: ")
                       + reply.error().message());
        return Claim::failed;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Claim::owned : Claim::taken;
}

} // namespace orvane
