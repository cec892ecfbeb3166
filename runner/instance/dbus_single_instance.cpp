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

} // namespace

DBusSingleInstance::DBusSingleInstance(QObject *parent)
    : QObject(parent)
{
}

DBusSingleInstance::Role DBusSingleInstance::claimOrHandOver(const QStringList &arguments)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        writeErrorLine(QStringLiteral("Orvane: no D-Bus session bus; later starts cannot reach this one"));
        return Role::alone;
    }
    switch (claim(false)) {
    case Claim::owned: return Role::primary;
    case Claim::failed: return Role::alone;
    case Claim::taken: break;
    }
    if (handOver(arguments))
        return Role::handedOver;
    writeErrorLine(QStringLiteral("Orvane: the running instance did not answer within %1 ms; starting anew")
                       .arg(kHandOverTimeoutMs));
    return claim(true) == Claim::owned ? Role::primary : Role::alone;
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

DBusSingleInstance::Claim DBusSingleInstance::claim(bool replaceStale)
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

bool DBusSingleInstance::handOver(const QStringList &arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), interfaceName(),
                                                       QStringLiteral("HandleCommandLine"));
    call << arguments;
    // Before any window exists, so waiting here holds up nothing the user sees; bounded.
    const QDBusMessage answer = QDBusConnection::sessionBus().call(call, QDBus::Block, kHandOverTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage;
}

} // namespace orvane
