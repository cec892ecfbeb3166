#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace orvane {

namespace detail {

// A channel value as text for error messages and logs: null, true, 5, 1.5, text, [a, b], {key: value}.
inline QString channelValueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return QStringLiteral("null");
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant &item : value.toList())
            items << channelValueText(item);
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QStringList entries;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            entries << it.key() + QStringLiteral(": ") + channelValueText(it.value());
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    default: return value.toString();
    }
}

} // namespace detail

// The error reply of a method call: a machine-readable code, an optional human-readable message and
// any channel value with details. Thrown to the caller of MethodChannel::invokeMethod; a method-call
// handler may throw it to answer with exactly this error.
class PlatformException : public std::runtime_error
{
public:
    explicit PlatformException(QString code, std::optional<QString> message = std::nullopt,
                               QVariant details = {})
        : std::runtime_error(describe(code, message, details).toStdString())
        , code_(std::move(code))
        , message_(std::move(message))
        , details_(std::move(details))
    {
    }

    const QString &code() const { return code_; }
    const std::optional<QString> &message() const { return message_; }
    const QVariant &details() const { return details_; }

private:
    static QString describe(const QString &code, const std::optional<QString> &message,
                            const QVariant &details)
    {
        return QStringLiteral("PlatformException(%1, %2, %3)")
            .arg(code, message.value_or(QStringLiteral("null")), detail::channelValueText(details));
    }

    QString code_;
    std::optional<QString> message_;
    QVariant details_;
};

// Nobody on the other side handles the call: no handler on the channel, the handler answered "not
// implemented", or the reply was dropped (the other side went away, or never answered).
class MissingPluginException : public std::runtime_error
{
public:
    MissingPluginException(QString method, QString channel)
        : std::runtime_error(QStringLiteral("No implementation found for method %1 on channel %2")
                                 .arg(method, channel)
                                 .toStdString())
        , method_(std::move(method))
        , channel_(std::move(channel))
    {
    }

    const QString &method() const { return method_; }
    const QString &channel() const { return channel_; }

private:
    QString method_;
    QString channel_;
};

} // namespace orvane
