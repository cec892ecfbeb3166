#include "terminal_rules.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace orvane {

namespace {

// Terminals whose class has neither "terminal" nor "term" in it, or has it only as part of a longer
// word the shape rule leaves alone.
const std::array kKnownTerminals{
    QStringLiteral("konsole"),     QStringLiteral("yakuake"),
    QStringLiteral("guake"),       QStringLiteral("tilda"),
    QStringLiteral("terminology"), QStringLiteral("sakura"),
    QStringLiteral("kitty"),       QStringLiteral("alacritty"),
    QStringLiteral("foot"),        QStringLiteral("footclient"),
    QStringLiteral("tilix"),       QStringLiteral("terminator"),
    QStringLiteral("st"),          QStringLiteral("st-256color"),
    QStringLiteral("kgx"),         QStringLiteral("org.gnome.console"),
    QStringLiteral("ptyxis"),      QStringLiteral("org.gnome.ptyxis"),
    QStringLiteral("contour"),     QStringLiteral("rio"),
    QStringLiteral("ghostty"),
};

// The classes of xterm and the rxvt family, with their usual variants ("UXTerm", "rxvt-unicode",
// "urxvt-256color").
const QRegularExpression kPrimaryTerminal(QStringLiteral(R"(^(u?xterm|u?rxvt)([-_].*)?$)"),
                                          QRegularExpression::CaseInsensitiveOption);

// A word of the class that ends in "terminal" (LXTerminal, QTerminal, mate-terminal, gnome-terminal-server,
// io.elementary.terminal) or in "term" (mlterm, Eterm, cool-retro-term, org.wezfurlong.wezterm).
const QRegularExpression kTerminalWord(QStringLiteral(R"((^|[-_.])[a-z0-9]*term(inal)?($|[-_.]))"),
                                       QRegularExpression::CaseInsensitiveOption);

// A Wayland app id is often a reverse domain name ("org.kde.konsole"); its last part is the program.
bool nameOrProgramMatches(const QString &name, const auto &predicate)
{
    if (name.isEmpty())
        return false;
    const qsizetype dot = name.lastIndexOf(u'.');
    return predicate(name) || (dot > 0 && predicate(name.mid(dot + 1)));
}

bool matchesAny(const WindowInfo &window, const auto &predicate)
{
    return nameOrProgramMatches(window.instanceName, predicate)
        || nameOrProgramMatches(window.className, predicate);
}

bool isListed(const QString &name, const auto &list)
{
    return std::any_of(list.begin(), list.end(), [&](const QString &listed) {
        return listed.trimmed().compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

TerminalRules::Kind TerminalRules::kindOf(const WindowInfo &window, const QStringList &userClasses)
{
    if (matchesAny(window, [](const QString &name) { return kPrimaryTerminal.match(name).hasMatch(); }))
        return Kind::primaryTerminal;
    const bool terminal = matchesAny(window, [&](const QString &name) {
        return isListed(name, kKnownTerminals) || kTerminalWord.match(name).hasMatch()
            || isListed(name, userClasses);
    });
    return terminal ? Kind::clipboardTerminal : Kind::notATerminal;
}

} // namespace orvane
