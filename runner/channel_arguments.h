#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace orvane {

// Reading a channel call's argument map strictly: a value counts only when the arguments are a
// string-keyed map and the value has exactly the wanted type (no conversions: the number 5 is not the
// text "5", and the text "0" is not an integer).
namespace channel_arguments {

std::optional<QString> text(const QVariant &arguments, const QString &key);
std::optional<qlonglong> integer(const QVariant &arguments, const QString &key);
// A list whose every element is a string.
std::optional<QStringList> listOfTexts(const QVariant &arguments, const QString &key);
// A list whose every element maps strings to strings (the diff segments).
std::optional<QVariantList> listOfTextMaps(const QVariant &arguments, const QString &key);

} // namespace channel_arguments

} // namespace orvane
