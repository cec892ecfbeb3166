#include "ui/l10n/app_localizations.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace orvane {
namespace {

const AppLocalizations &l10n()
{
    return AppLocalizations::of();
}

struct PlaceholderCase
{
    const char *name;
    std::function<QString()> build;
    QString expected;
};

void PrintTo(const PlaceholderCase &c, std::ostream *out)
{
    *out << c.name;
}

class PlaceholderTexts : public testing::TestWithParam<PlaceholderCase>
{
};

TEST_P(PlaceholderTexts, ReadAsTheTableSaysWhateverTheDefaultLocale)
{
    // A locale that groups thousands and writes other words: neither may leak into the texts.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = GetParam().build();
    QLocale::setDefault(previous);
    EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlaceholderTexts,
    testing::Values(
        PlaceholderCase{"noteSaved", [] { return l10n().noteSaved("/home/ana/Documents/Orvane/a.md"); },
                        "Note saved: /home/ana/Documents/Orvane/a.md"},
        PlaceholderCase{"presetDelete", [] { return l10n().presetDeleteConfirm("Meeting"); },
                        "Delete \"Meeting\"?"},
        PlaceholderCase{"snippetDelete", [] { return l10n().snippetDeleteConfirm("my address"); },
                        "Delete snippet \"my address\"?"},
        PlaceholderCase{"snippetCount", [] { return l10n().snippetCount(50, 50); }, "50 / 50 snippets"},
        PlaceholderCase{"termCount", [] { return l10n().dictionaryTermCount(7, 100); }, "7 / 100 terms"},
        PlaceholderCase{"historyCountUngrouped", [] { return l10n().historyCount(1234); },
                        "1234 transcriptions"},
        PlaceholderCase{"wordCount", [] { return l10n().historyWordCount(0); }, "0 words"},
        PlaceholderCase{"minutes", [] { return l10n().minutesAgo(5); }, "5m ago"},
        PlaceholderCase{"hours", [] { return l10n().hoursAgo(23); }, "23h ago"},
        PlaceholderCase{"days", [] { return l10n().daysAgo(6); }, "6d ago"},
        PlaceholderCase{"hotkeyHint", [] { return l10n().hotkeyHint("Super+Shift+V"); },
                        "Hold Super+Shift+V to dictate from anywhere"},
        PlaceholderCase{"update", [] { return l10n().updateNewVersion("1.2.0"); },
                        "Version 1.2.0 is ready to download"},
        PlaceholderCase{
            "fnConflict", [] { return l10n().fnKeyConflictMessage("Show Emoji & Symbols"); },
            "Your Fn key is currently set to \"Show Emoji & Symbols\" in macOS. Orvane will override "
            "this while running. Would you like to change the system setting to \"Do Nothing\" to "
            "avoid conflicts?"},
        PlaceholderCase{"engineInUse", [] { return l10n().engineInUse("Offline (PocketSphinx, English)"); },
                        "In use now: Offline (PocketSphinx, English)"}),
    [](const testing::TestParamInfo<PlaceholderCase> &info) { return info.param.name; });

TEST(AppLocalizations, EveryFixedTextIsWrittenOutWithoutStrayBlanks)
{
    for (int key = 0; key <= static_cast<int>(AppText::environmentOverridesLanguageModel); ++key) {
        const QString text = l10n().text(static_cast<AppText>(key));
        EXPECT_FALSE(text.isEmpty()) << "key " << key;
        EXPECT_EQ(text, text.trimmed()) << "key " << key;
    }
}

TEST(AppLocalizations, ScreensUseTheLinuxFormsOfTheirHints)
{
    // There is no Command key on Linux: paste is Ctrl+V and the default hotkey reads Super.
    EXPECT_EQ(l10n().text(AppText::copiedToClipboardOutcome), "Copied to clipboard — paste with Ctrl+V");
    EXPECT_EQ(l10n().text(AppText::defaultRawHotkey), "Super+Shift+V");
}

TEST(AppLocalizations, EnglishIsTheOnlyLanguage)
{
    for (const char *code : {"en", "en_US", "en-GB"})
        EXPECT_EQ(&AppLocalizations::forLanguage(code), &l10n()) << code;
    for (const char *code : {"de", "fr_FR", ""})
        EXPECT_THROW(AppLocalizations::forLanguage(code), std::invalid_argument) << code;
    ASSERT_EQ(AppLocalizations::supportedLocales().size(), 1);
    EXPECT_EQ(AppLocalizations::supportedLocales().first().language(), QLocale::English);
}

} // namespace
} // namespace orvane
