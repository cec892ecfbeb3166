// The engines' settings on a desktop whose Secret Service never answers: the sections say keys cannot
// be stored and offer nothing that would pretend to keep one. A program of its own, since it replaces
// the session bus before anything talks to D-Bus.
#include "core/providers/core_providers.h"
#include "features/auth/state/auth_providers.h"
#include "features/settings/state/engine_settings_providers.h"
#include "features/settings/ui/language_model_settings_section.h"
#include "features/settings/ui/recognition_settings_section.h"
#include "ui/l10n/app_localizations.h"

#include "section_screenshot.h"
#include "support/await_task.h"
#include "support/silent_bus.h"
#include "support/widget_lookup.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace orvane::test {
namespace {

QString text(AppText key)
{
    return AppLocalizations::of().text(key);
}

TEST(EngineSettingsWithoutKeyringTest, TheSectionsSayKeysCannotBeStoredAndOfferNoKeyField)
{
    SilentBus bus;
    applyAppTheme();
    QTemporaryDir dataDir;
    const auto logger = std::make_shared<RecordingLogger>();
    ProviderContainer container{
        appDataDirProvider.overrideWithValue(std::make_shared<QString>(dataDir.path())),
        loggerProvider.overrideWithValue(logger),
        secureStoreProvider.overrideWith([](ProviderRef &ref) {
            return std::make_shared<SecureStore>(QStringLiteral("OrvaneNoKeyring"), ref.watch(loggerProvider),
                                                 std::chrono::milliseconds(300));
        }),
    };
    awaitTask(loadEngineSettings(container));
    container.read(recognitionSettingsProvider)->chooseEngine(SttEngine::deepgram);

    QWidget page;
    page.resize(560, 980);
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new RecognitionSettingsSection(container));
    layout->addWidget(new LanguageModelSettingsSection(container));
    layout->addStretch();
    saveScreenshot(page, QStringLiteral("settings-no-keyring.png"));

    const QList<QLabel *> notes = page.findChildren<QLabel *>();
    EXPECT_EQ(std::count_if(notes.cbegin(), notes.cend(),
                            [](const QLabel *label) {
                                return label->isVisible()
                                    && label->text() == text(AppText::keysCannotBeStored);
                            }),
              2);
    for (const AppText field : {AppText::cloudKeyLabel, AppText::gatewayKeyLabel}) {
        auto *line = qobject_cast<QLineEdit *>(findShown(&page, text(field)));
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(line->isEnabled());
    }
    container.dispose();
}

} // namespace
} // namespace orvane::test
