/*
 * Reduces a sway configuration to a set of normalised binding texts, so that asking for a binding
 * is a set lookup. The constructor has `commandLines` flatten the text into one command per entry,
 * then goes through the commands in order, collecting `set` variables and replacing them in what
 * follows. `canonicalBinding` turns each result into its normal form or rejects it. `containsAll`
 * puts the lines it is asked about through the same function, so both sides must keep using it to
 * be comparable.
 */
#include "features/hotkeys/data/sway_config_bindings.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

namespace {

// sway's modifier names (compared without case) and the one each stands for here.
constexpr std::pair<const char *, const char *> kModifierNames[] = {
    {"shift", "Shift"}, {"lock", "Lock"},  {"control", "Ctrl"}, {"ctrl", "Ctrl"},
    {"mod1", "Alt"},    {"alt", "Alt"},    {"mod2", "Mod2"},    {"mod3", "Mod3"},
    {"mod4", "Mod4"},   {"super", "Mod4"}, {"mod5", "Mod5"},
};

const QRegularExpression &whiteSpace()
{
    static const QRegularExpression pattern(QStringLiteral("\\s+"));
    return pattern;
}

// Nothing means that the part is not a modifier; `canonicalBinding` then takes it as a key.
std::optional<QString> modifierName(const QString &part)
{
    for (const auto &[name, canonical] : kModifierNames) {
        if (part.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(canonical);
    }
    return std::nullopt;
}

// One binding in a form where equal bindings are equal texts: "bindsym <flags> <keys> <command>", or
// nothing for a line that is no key binding.
std::optional<QString> canonicalBinding(const QString &line)
{
    // For example, `bindsym --release Shift+Super+A exec orvane stop` becomes the four fields
    // `bindsym`, `--release`, `Mod4+Shift+a` and `exec orvane stop`.
    QStringList words = line.split(whiteSpace(), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.takeFirst().compare(QLatin1String("bindsym"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    QStringList flags;
    // Other flags are taken off as well but not kept, or they would be read as the keys.
    while (!words.isEmpty() && words.first().startsWith(QLatin1String("--"))) {
        const QString flag = words.takeFirst();
        if (flag == QLatin1String("--release") || flag == QLatin1String("--no-repeat"))
            flags << flag;
    }
    // Both the keys and a command must be left, which also makes the `takeFirst` and `first` calls
    // below valid.
    if (words.size() < 2)
        return std::nullopt;
    QStringList modifiers;
    QStringList keys;
    for (const QString &part : words.takeFirst().split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        if (const auto modifier = modifierName(part))
            modifiers << *modifier;
        else
            keys << part.toLower();
    }
    // Sorting makes the written order irrelevant: `Shift+Mod4` and `Mod4+Shift` both end as
    // `Mod4+Shift`.
    for (QStringList *list : {&flags, &modifiers, &keys}) {
        std::sort(list->begin(), list->end());
        list->removeDuplicates();
    }
    words.first() = words.first().toLower(); // the command's name: exec
    // The words were split at white space, so none contains a line break and the fields cannot run
    // into each other. Without flags the second field is empty but still there.
    return QStringList{QStringLiteral("bindsym"), flags.join(QLatin1Char(' ')),
                       (modifiers + keys).join(QLatin1Char('+')), words.join(QLatin1Char(' '))}
        .join(QLatin1Char('\n'));
}

// The configuration's lines as sway runs them: continued lines joined, comments and blank lines left
// out, each line inside a block prefixed with the block's head.
QStringList commandLines(const QString &config)
{
    QStringList joined;
    QString pending;
    for (const QString &raw : config.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // The backslash gives way to a space, so the words on either side of the break stay apart.
        if (line.endsWith(QLatin1Char('\\'))) {
            pending += line.chopped(1) + QLatin1Char(' ');
            continue;
        }
        joined << pending + line;
        pending.clear();
    }
    // Keeps the text of a last line that ends in a backslash; otherwise this is an empty entry,
    // skipped below.
    joined << pending;

    QStringList commands;
    std::vector<QString> blocks;
    for (const QString &line : std::as_const(joined)) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        // A closing brace without an open block is ignored, as `pop_back` on an empty vector is
        // undefined.
        if (text == QLatin1String("}")) {
            if (!blocks.empty())
                blocks.pop_back();
            continue;
        }
        // Inside `bindsym --release {`, the line `Mod4+a exec x` becomes `bindsym --release Mod4+a
        // exec x`. Inside a `mode` block the result starts with `mode`, so `canonicalBinding`
        // rejects it; that is how those bindings are left out.
        const QString prefix = blocks.empty() ? QString() : blocks.back() + QLatin1Char(' ');
        if (text.endsWith(QLatin1Char('{'))) {
            blocks.push_back(prefix + text.chopped(1).trimmed());
            continue;
        }
        commands << prefix + text;
    }
    return commands;
}

// Replaces every `$name` defined so far, the longest names first (as sway does, so `$mod` does not eat
// the start of `$modkey`).
QString withVariables(QString line, const std::vector<std::pair<QString, QString>> &variables)
{
    for (const auto &[name, value] : variables)
        line.replace(name, value);
    return line;
}

} // namespace

SwayConfigBindings::SwayConfigBindings(const QString &config)
{
    std::vector<std::pair<QString, QString>> variables;
    for (const QString &command : commandLines(config)) {
        QStringList words = command.split(whiteSpace(), Qt::SkipEmptyParts);
        if (words.size() >= 3 && words.first().compare(QLatin1String("set"), Qt::CaseInsensitive) == 0
            && words.at(1).startsWith(QLatin1Char('$'))) {
            const QString &name = words.at(1);
            // Expanded when it is set: after `set $mod Mod4`, the value of `set $keys $mod+Shift`
            // is stored as `Mod4+Shift`, and a later change of `$mod` does not reach it.
            const QString value = withVariables(words.mid(2).join(QLatin1Char(' ')), variables);
            // A name set again replaces its old value for the commands that follow; bindings
            // already stored keep the old one.
            std::erase_if(variables, [&name](const auto &variable) { return variable.first == name; });
            variables.emplace_back(name, value);
            std::stable_sort(variables.begin(), variables.end(),
                             [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
            continue;
        }
        // Variables go first, since one may hold modifiers, keys or a whole command.
        if (const auto binding = canonicalBinding(withVariables(command, variables)))
            bindings_.insert(*binding);
    }
}

bool SwayConfigBindings::containsAll(const QStringList &lines) const
{
    // A line that is no key binding makes the answer false; an empty list gives true.
    return std::all_of(lines.begin(), lines.end(), [this](const QString &line) {
        const auto binding = canonicalBinding(line);
        return binding && bindings_.contains(*binding);
    });
}

} // namespace orvane
