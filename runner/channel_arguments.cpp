#include "channel_arguments.h"

#include <QVariantMap>

#include <algorithm>

namespace orvane::channel_arguments {

namespace {

std::optional<QVariant> value(const QVariant &arguments, const QString &key)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = arguments.toMap();
    const auto found = map.constFind(key);
    if (found == map.cend())
        return std::nullopt;
    return found.value();
}

bool isTextMap(const QVariant &element)
{
    if (element.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = element.toMap();
    return std::all_of(map.cbegin(), map.cend(),
                       [](const QVariant &entry) { return entry.typeId() == QMetaType::QString; });
}

} // namespace

std::optional<QString> text(const QVariant &arguments, const QString &key)
{
    const auto found = value(arguments, key);
    if (!found || found->typeId() != QMetaType::QString)
        return std::nullopt;
    return found->toString();
}

std::optional<qlonglong> integer(const QVariant &arguments, const QString &key)
{
    const auto found = value(arguments, key);
    if (!found)
        return std::nullopt;
    switch (found->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return found->toLongLong();
    default: return std::nullopt;
    }
}

std::optional<QStringList> listOfTexts(const QVariant &arguments, const QString &key)
{
    const auto found = value(arguments, key);
    if (!found || found->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList texts;
    for (const QVariant &element : found->toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        texts << element.toString();
    }
    return texts;
}

std::optional<QVariantList> listOfTextMaps(const QVariant &arguments, const QString &key)
{
    const auto found = value(arguments, key);
    if (!found || found->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = found->toList();
    if (!std::all_of(list.cbegin(), list.cend(), isTextMap))
        return std::nullopt;
    return list;
}

} // namespace orvane::channel_arguments
