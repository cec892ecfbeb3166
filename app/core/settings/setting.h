#pragma once

#include <QString>

namespace orvane {

// One stored preference: its key and the value it reads as while the key is absent.
template<typename T>
struct Setting
{
    QString key;
    T defaultValue;
};

// A store's list, kept as one JSON text under `key`; older versions kept it under `legacyKey`. An
// absent key reads as an empty list.
struct StoredListSetting
{
    QString key;
    QString legacyKey;
};

} // namespace orvane
