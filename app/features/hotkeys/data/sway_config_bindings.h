#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace orvane {

// The key bindings of a sway configuration text, read the way sway reads them, so a line can be looked
// up whatever way the user wrote it: `set $var` variables replaced, blocks (`bindsym --release { ... }`)
// unfolded, comments skipped, runs of white space as one, modifiers in any order and case with their
// other names (Mod4 or Super, Ctrl or Control, Alt or Mod1), key names in any case. Only the flags that
// change when a binding fires (--release, --no-repeat) count. Bindings inside a `mode` block are not
// those of the default mode, and are left out.
class SwayConfigBindings
{
public:
    explicit SwayConfigBindings(const QString &config);

    // Whether every one of `lines` (each a bindsym line) is among the configuration's bindings.
    bool containsAll(const QStringList &lines) const;

private:
    QSet<QString> bindings_;
};

} // namespace orvane
