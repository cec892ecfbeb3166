#pragma once

#include "core/storage/list_repository.h"

#include <QStringList>

namespace orvane {

// The custom vocabulary, under its registered key in the preference store: the user's terms as plain
// texts, in the order the user added them.
using DictionaryRepository = ListRepository<QString>;
template<>
const StoredListSpec<QString> ListRepository<QString>::spec;

} // namespace orvane
