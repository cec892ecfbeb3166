/*
 * Answers questions about the desktop's windows by reading properties from the X server over a
 * connection the caller supplies. The two public queries start at the root window: one reads the
 * active window's id, the other the stacking list. Each id then goes through describe, which turns
 * further properties into a WindowInfo. All reads pass through getProperty and one of two
 * decoders, which turn a failed or unexpected reply into an empty value, so the callers test for
 * emptiness and not for errors. The public queries check for a null connection; the private
 * helpers rely on that.
 */
#include "x11_window_system.h"

#include "x11_resources.h"

#include "x11_headers.h"

#include <cstring>

namespace orvane {

namespace {

// Property values are read whole up to this many 32-bit units; window lists and titles are far shorter.
constexpr uint32_t kPropertyLengthLimit = 16384;

using PropertyReply = x11::Reply<xcb_get_property_reply_t>;

// Sends the request and blocks for its answer. A failed request, such as one for a window that has
// gone, comes back as a null reply, which both decoders accept.
PropertyReply getProperty(xcb_connection_t *connection, quint32 window, quint32 property, quint32 type)
{
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, kPropertyLengthLimit);
    return PropertyReply(xcb_get_property_reply(connection, cookie, nullptr));
}

QByteArray propertyBytes(const PropertyReply &reply)
{
    if (!reply || reply->format != 8)
        return {};
    // The value isn't NUL-terminated, so its length must travel with it.
    return {static_cast<const char *>(xcb_get_property_value(reply.get())),
            xcb_get_property_value_length(reply.get())};
}

QList<quint32> propertyWords(const PropertyReply &reply)
{
    QList<quint32> words;
    if (!reply || reply->format != 32)
        return words;
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 words.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        words << values[i];
    return words;
}

} // namespace

X11WindowSystem::X11WindowSystem(xcb_connection_t *connection)
    : connection_(connection)
{
    // Takes the root window of the display's first screen; without a connection root_ stays 0 and
    // is not used.
    if (connection_)
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

quint32 X11WindowSystem::atom(const char *name) const
{
    const QByteArray key(name);
    if (const auto found = atoms_.constFind(key); found != atoms_.cend())
        return found.value();
    // The 0 has the server create the atom if no client has named it yet. Each name costs one
    // round trip, after which atoms_ answers.
    const auto cookie = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const x11::Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
    const quint32 value = reply ? reply->atom : quint32{XCB_ATOM_NONE};
    atoms_.insert(key, value);
    return value;
}

std::optional<WindowInfo> X11WindowSystem::activeWindow() const
{
    if (!connection_)
        return std::nullopt;
    const auto words
        = propertyWords(getProperty(connection_, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    // An absent property and a window id of 0 both mean that nothing is active.
    if (words.isEmpty() || words.first() == XCB_WINDOW_NONE)
        return std::nullopt;
    return describe(words.first());
}

QList<quint32> X11WindowSystem::windowList(quint32 property) const
{
    return propertyWords(getProperty(connection_, root_, property, XCB_ATOM_WINDOW));
}

QList<WindowInfo> X11WindowSystem::normalWindowsTopDown() const
{
    QList<WindowInfo> windows;
    if (!connection_)
        return windows;
    // The stacking list runs bottom to top.
    const QList<quint32> stacking = windowList(atom("_NET_CLIENT_LIST_STACKING"));
    for (qsizetype i = stacking.size() - 1; i >= 0; --i) {
        if (isNormal(stacking.at(i)))
            windows << describe(stacking.at(i));
    }
    return windows;
}

bool X11WindowSystem::isNormal(quint32 window) const
{
    const auto types
        = propertyWords(getProperty(connection_, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM));
    // A window without a type is a normal one (an application window as ICCCM knows it).
    if (types.isEmpty())
        return true;
    // A window may list several types in order of preference; only the first decides here.
    const quint32 first = types.first();
    return first == atom("_NET_WM_WINDOW_TYPE_NORMAL") || first == atom("_NET_WM_WINDOW_TYPE_DIALOG");
}

WindowInfo X11WindowSystem::describe(quint32 window) const
{
    WindowInfo info;
    info.id = window;
    // WM_CLASS holds two NUL-terminated strings: instance, then class.
    const QByteArray wmClass
        = propertyBytes(getProperty(connection_, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING));
    // "term\0Term\0" splits into "term", "Term" and an empty tail, which is ignored.
    const QList<QByteArray> parts = wmClass.split('\0');
    if (!parts.isEmpty())
        info.instanceName = QString::fromLatin1(parts.at(0));
    if (parts.size() > 1)
        info.className = QString::fromLatin1(parts.at(1));
    info.title = QString::fromUtf8(
        propertyBytes(getProperty(connection_, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"))));
    // The older WM_NAME is the fallback when the UTF-8 title is absent or empty.
    if (info.title.isEmpty())
        info.title = QString::fromLatin1(
            propertyBytes(getProperty(connection_, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING)));
    // Without this property info.pid keeps its default.
    const auto pid = propertyWords(getProperty(connection_, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL));
    if (!pid.isEmpty())
        info.pid = pid.first();
    return info;
}

} // namespace orvane
