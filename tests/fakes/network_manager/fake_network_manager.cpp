// A stand-in for NetworkManager on a private bus, exposing what Qt's network information backend reads:
// the properties State and Connectivity of org.freedesktop.NetworkManager on /org/freedesktop/NetworkManager,
// and their PropertiesChanged signal. Usage: orvane-fake-network-manager BUS_ADDRESS STATE CONNECTIVITY.
// Each line "STATE CONNECTIVITY" on standard input changes both and announces the change; it prints
// "ready" once it owns its name.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// Serves as bus name and as the interface name in PropertiesChanged, so it has to match the D-Bus
// Interface text in the adaptor below.
constexpr auto kService = "org.freedesktop.NetworkManager";
constexpr auto kPath = "/org/freedesktop/NetworkManager";

// Attached to a plain QObject: registering that object on the bus exports this adaptor's
// properties. QtDBus answers property reads through the getters but does not announce changes by
// itself, which is why change() builds the signal by hand.
class NetworkManagerAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ state)
    Q_PROPERTY(uint Connectivity READ connectivity)

public:
    NetworkManagerAdaptor(QObject *owner, uint state, uint connectivity)
        : QDBusAbstractAdaptor(owner)
        , state_(state)
        , connectivity_(connectivity)
    {
    }

    uint state() const { return state_; }
    uint connectivity() const { return connectivity_; }

    void change(QDBusConnection &bus, uint state, uint connectivity)
    {
        // Stored before the signal is sent, so a client that reads the properties in response gets
        // the new values.
        state_ = state;
        connectivity_ = connectivity;
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kPath),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        // The standard three arguments: interface name, changed properties with their values, and
        // names of properties invalidated without a value, here none.
        signal << QLatin1String(kService)
               << QVariantMap{{QStringLiteral("State"), state},
                              {QStringLiteral("Connectivity"), connectivity}}
               << QStringList();
        bus.send(signal);
    }

private:
    uint state_;
    uint connectivity_;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program's own name counts as the first of the four.
    if (arguments.size() != 4) {
        std::fputs("usage: orvane-fake-network-manager BUS_ADDRESS STATE CONNECTIVITY\n", stderr);
        return 2;
    }
    QDBusConnection bus
        = QDBusConnection::connectToBus(arguments.at(1), QStringLiteral("fake-network-manager"));
    QObject manager;
    // Owned by manager, so it needs no delete. Text that is not a number becomes 0 through
    // toUInt().
    auto *adaptor = new NetworkManagerAdaptor(&manager, arguments.at(2).toUInt(), arguments.at(3).toUInt());
    // The object is registered before the name is claimed, so a client that sees the name appear
    // already finds the properties there.
    if (!bus.isConnected() || !bus.registerObject(QLatin1String(kPath), &manager)
        || !bus.registerService(QLatin1String(kService))) {
        std::fprintf(stderr, "cannot serve on %s: %s\n", qPrintable(arguments.at(1)),
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    // Output to a pipe is buffered, so without the flush a parent process waiting for "ready"
    // would not see it.
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[256];
        const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // Zero means end of input and a negative count a failed read; either ends the program, so
        // closing the pipe is enough to stop it.
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, count);
        // A read may hold part of a line or several. With "20 1\n70" the first line is applied and
        // "70" waits in pending for its rest.
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QList<QByteArray> values = pending.left(end).simplified().split(' ');
            pending.remove(0, end + 1);
            // Lines without exactly two values, blank ones included, are ignored; simplified() has
            // already collapsed extra spaces.
            if (values.size() == 2)
                adaptor->change(bus, values.at(0).toUInt(), values.at(1).toUInt());
        }
    });
    return QCoreApplication::exec();
}

#include "fake_network_manager.moc"
