// The engines' settings against their real peers: the preference file in a temporary folder, the real
// keyring of the test environment under a service name of the test's own, the fake recognition service,
// a fake speech server and a fake chat gateway on 127.0.0.1; the two sections driven as a person would.
#include "core/providers/core_providers.h"
#include "features/auth/state/auth_providers.h"
#include "features/dictionary/state/dictionary_providers.h"
#include "features/settings/state/engine_settings_providers.h"
#include "features/settings/state/settings_providers.h"
#include "features/settings/ui/connection_test_row.h"
#include "features/settings/ui/language_model_settings_section.h"
#include "features/settings/ui/recognition_settings_section.h"
#include "main/file_transcription.h"
#include "services/audio/wav_file.h"
#include "services/llm/llm_providers.h"
#include "services/stt/stt_service_provider.h"
#include "ui/l10n/app_localizations.h"

#include "../auth/keyring_items.h"
#include "fakes/fake_chat_gateway.h"
#include "fakes/fake_speech_server.h"
#include "fakes/fake_stt_server.h"
#include "section_screenshot.h"
#include "support/await_task.h"
#include "support/recording_logger.h"
#include "support/synthesised_speech.h"
#include "support/widget_lookup.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

const QString kCloudKey = QStringLiteral("dg-user-key-1234567890");
const QString kGatewayKey = QStringLiteral("sk-gateway-abcdef123456");
const QString kServerKey = QStringLiteral("sk-server-zyx987");

QString text(AppText key)
{
    return AppLocalizations::of().text(key);
}

class EngineSettingsTest : public ::testing::Test
{
protected:
    EngineSettingsTest()
    {
        stt.start();
        stt.acceptApiKey(kCloudKey);
    }

    ~EngineSettingsTest() override
    {
        for (const char *item : {EngineSettingsStore::kCloudKeyItem, EngineSettingsStore::kServerKeyItem,
                                 EngineSettingsStore::kGatewayKeyItem}) {
            SecureStore store(service, std::make_shared<RecordingLogger>());
            awaitTask(store.remove(QLatin1String(item)));
        }
        if (HasFailure())
            std::cerr << "log:\n" << logger->entries.join('\n').toStdString() << std::endl;
    }

    // A start of the app: a new container over the same preference file and keyring items.
    std::unique_ptr<ProviderContainer> start()
    {
        AppConfig config;
        config.sttUrl = stt.origin();
        config.llmGatewayUrl = gateway.apiRoot();
        return std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            appDataDirProvider.overrideWithValue(std::make_shared<QString>(dataDir.path())),
            appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
            loggerProvider.overrideWithValue(logger),
            secureStoreProvider.overrideWith([this](ProviderRef &ref) {
                return std::make_shared<SecureStore>(service, ref.watch(loggerProvider));
            }),
        });
    }

    // Everything the app keeps on disk (the preference database and its journal), as bytes.
    QByteArray filesOnDisk() const
    {
        QByteArray all;
        for (const QString &name : QDir(dataDir.path()).entryList(QDir::Files)) {
            QFile file(dataDir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    void expectNowhereButTheKeyring(const QString &key)
    {
        EXPECT_FALSE(filesOnDisk().contains(key.toUtf8())) << key.toStdString();
        EXPECT_FALSE(logger->entries.join('\n').contains(key)) << key.toStdString();
    }

    QTemporaryDir dataDir;
    const QString service = uniqueServiceName();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    fakes::FakeSttServer stt;
    fakes::FakeChatGateway gateway;
    fakes::FakeSpeechServer speechServer;
};

TEST_F(EngineSettingsTest, OwnKeysLiveOnlyInTheKeyringAndBothEnginesAreBackAfterARestart)
{
    {
        const auto container = start();
        awaitTask(loadEngineSettings(*container));
        const auto recognition = container->read(recognitionSettingsProvider);
        EXPECT_EQ(recognition->state().choice, SttEngine::local);

        recognition->chooseEngine(SttEngine::deepgram);
        // Chosen but without a key, the cloud cannot work yet: dictation stays offline and says so.
        EXPECT_EQ(*container->read(sttEngineProvider), SttEngine::local);
        EXPECT_EQ(recognition->state().engineInUse, sttEngineName(SttEngine::local));
        EXPECT_TRUE(awaitTask(recognition->saveCloudKey(kCloudKey)));
        EXPECT_EQ(*container->read(sttEngineProvider), SttEngine::deepgram);
        EXPECT_EQ(keyringLookup(service, QLatin1String(EngineSettingsStore::kCloudKeyItem)), kCloudKey);

        const auto languageModel = container->read(languageModelSettingsProvider);
        EXPECT_EQ(languageModel->state().use, LanguageModelUse::none);
        EXPECT_TRUE(
            awaitTask(languageModel->save(gateway.apiRoot(), QStringLiteral("local-llama"), kGatewayKey)));
        EXPECT_EQ(languageModel->state().use, LanguageModelUse::ownGateway);
        EXPECT_EQ(keyringLookup(service, QLatin1String(EngineSettingsStore::kGatewayKeyItem)), kGatewayKey);

        // The next cleanup goes to that gateway with that model and key, no restart needed.
        const auto llm = container->read(llmServiceProvider);
        awaitTask(
            llm->executeCommand(std::nullopt, QStringLiteral("shorten it"), QStringLiteral("a long text")));
        ASSERT_EQ(gateway.completions().requests().size(), 1);
        const fakes::RecordedRequest request = gateway.completions().requests().first();
        EXPECT_EQ(request.header("authorization"), "Bearer " + kGatewayKey.toUtf8());
        EXPECT_TRUE(request.body.contains("\"model\":\"local-llama\"")) << request.body.toStdString();
        container->dispose();
    }
    expectNowhereButTheKeyring(kCloudKey);
    expectNowhereButTheKeyring(kGatewayKey);

    const auto again = start();
    awaitTask(loadEngineSettings(*again));
    EXPECT_EQ(*again->read(sttEngineProvider), SttEngine::deepgram);
    EXPECT_EQ(again->read(recognitionEngineConfigProvider).cloudKey, kCloudKey);
    EXPECT_TRUE(again->read(recognitionSettingsProvider)->state().cloudKeyStored);
    const LlmGatewayConfig gatewayConfig = again->read(llmGatewayConfigProvider);
    EXPECT_EQ(gatewayConfig.address, gateway.apiRoot());
    EXPECT_EQ(gatewayConfig.model, QStringLiteral("local-llama"));
    EXPECT_EQ(gatewayConfig.key, kGatewayKey);

    // Removing a key takes it out of the keyring and out of force.
    awaitTask(again->read(recognitionSettingsProvider)->removeKey(RecognitionField::cloudKey));
    EXPECT_EQ(keyringLookup(service, QLatin1String(EngineSettingsStore::kCloudKeyItem)), std::nullopt);
    EXPECT_EQ(*again->read(sttEngineProvider), SttEngine::local);
    again->dispose();
}

// `orvane transcribe` recognises with the engine chosen in the page, not the build's default.
TEST_F(EngineSettingsTest, TheCommandLineTranscribesWithTheEngineChosenInThePage)
{
    {
        const auto container = start();
        awaitTask(loadEngineSettings(*container));
        const auto recognition = container->read(recognitionSettingsProvider);
        recognition->chooseEngine(SttEngine::localServer);
        EXPECT_TRUE(awaitTask(
            recognition->saveServer(speechServer.origin(), QStringLiteral("whisper-1"), kServerKey)));
        container->dispose();
    }
    const QString wav = dataDir.filePath(QStringLiteral("quiet.wav"));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WavFile::encode(QByteArray(WavFile::kSampleRate * 2, '\0')));
    file.close();
    speechServer.answerText(QStringLiteral("Heard by the server."));

    const auto again = start();
    const FileTranscription::Outcome outcome = awaitTask(FileTranscription::transcribe(*again, wav));
    EXPECT_EQ(outcome.text, QStringLiteral("Heard by the server.")) << outcome.error.toStdString();
    ASSERT_EQ(speechServer.requests().size(), 1);
    EXPECT_EQ(speechServer.requests().first().header("authorization"), "Bearer " + kServerKey.toUtf8());
    again->dispose();
}

// `orvane transcribe` hears the words of the user's dictionary as a dictation does, and with the
// offline engine chosen it reads no key from the keyring (a keyring that is locked or missing would
// otherwise hold it up and fill its output with warnings).
TEST_F(EngineSettingsTest, TheCommandLineTranscribesWithTheDictionaryAndReadsNoKeyItDoesNotUse)
{
    const QByteArray speech
        = synthesiseSpeech(QStringLiteral("Please send the report to Zyxqorp Labs today."));
    ASSERT_FALSE(speech.isEmpty());
    {
        const auto container = start();
        awaitTask(loadEngineSettings(*container));
        const auto recognition = container->read(recognitionSettingsProvider);
        EXPECT_TRUE(awaitTask(recognition->saveCloudKey(kCloudKey)));
        recognition->chooseEngine(SttEngine::local);
        EXPECT_TRUE(container->read(dictionaryProvider)->addTerm(QStringLiteral("Zyxqorp Labs")));
        container->dispose();
    }
    const QString wav = dataDir.filePath(QStringLiteral("speech.wav"));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WavFile::encode(speech));
    file.close();

    const auto again = start();
    const FileTranscription::Outcome outcome = awaitTask(FileTranscription::transcribe(*again, wav), 60s);
    EXPECT_TRUE(outcome.text.contains(QStringLiteral("Zyxqorp Labs")))
        << outcome.text.toStdString() << " " << outcome.error.toStdString();
    EXPECT_EQ(*again->read(sttEngineProvider), SttEngine::local);
    EXPECT_TRUE(again->read(recognitionEngineConfigProvider).cloudKey.isEmpty());
    again->dispose();
}

TEST_F(EngineSettingsTest, ARefusedValueIsReportedAtItsFieldAndNothingIsStored)
{
    const auto container = start();
    awaitTask(loadEngineSettings(*container));
    const auto recognition = container->read(recognitionSettingsProvider);
    const auto languageModel = container->read(languageModelSettingsProvider);
    const QByteArray before = filesOnDisk();
    const RecognitionEngineConfig loadedRecognition = container->read(recognitionEngineConfigProvider);
    const LlmGatewayConfig loadedGateway = container->read(llmGatewayConfigProvider);

    struct ServerCase
    {
        const char *address;
        const char *model;
        QString key;
        RecognitionField field;
        AppText problem;
    };
    const ServerCase serverCases[] = {
        {"", "whisper-1", {}, RecognitionField::serverAddress, AppText::addressRequired},
        {"ftp://127.0.0.1:8000", "whisper-1", {}, RecognitionField::serverAddress, AppText::addressNotHttp},
        {"javascript:alert(1)", "whisper-1", {}, RecognitionField::serverAddress, AppText::addressNotHttp},
        {"http://user:pw@127.0.0.1:8000",
         "whisper-1",
         {},
         RecognitionField::serverAddress,
         AppText::addressHasCredentials},
        {"http://127.0.0.1:8000/a b",
         "whisper-1",
         {},
         RecognitionField::serverAddress,
         AppText::fieldHasControlCharacters},
        {"http://127.0.0.1:8000", "", {}, RecognitionField::serverModel, AppText::modelRequired},
        {"http://127.0.0.1:8000",
         "whisper\x01",
         {},
         RecognitionField::serverModel,
         AppText::fieldHasControlCharacters},
        {"http://127.0.0.1:8000", "whisper-1", QStringLiteral("sk one"), RecognitionField::serverKey,
         AppText::keyHasSpaces},
        {"http://127.0.0.1:8000", "whisper-1", QStringLiteral("sk\none"), RecognitionField::serverKey,
         AppText::keyHasSpaces},
        {"http://127.0.0.1:8000", "whisper-1", QString(1001, QLatin1Char('k')), RecognitionField::serverKey,
         AppText::fieldTooLong},
    };
    for (const ServerCase &c : serverCases) {
        SCOPED_TRACE(c.address + std::string(" / ") + c.model);
        EXPECT_FALSE(awaitTask(
            recognition->saveServer(QString::fromLatin1(c.address), QString::fromLatin1(c.model), c.key)));
        const auto problem = recognition->state().problem;
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->field, c.field);
        EXPECT_EQ(problem->text, c.problem);
    }
    for (const QString &key : {QStringLiteral("dg key"), QStringLiteral("dg\tkey"), QString()}) {
        EXPECT_FALSE(awaitTask(recognition->saveCloudKey(key)));
        EXPECT_EQ(recognition->state().problem.value_or(FieldProblem<RecognitionField>{}).field,
                  RecognitionField::cloudKey);
    }
    struct GatewayCase
    {
        const char *address;
        QString model;
        QString key;
        LanguageModelField field;
        AppText problem;
    };
    const GatewayCase gatewayCases[] = {
        {"file:///etc/passwd", "", {}, LanguageModelField::address, AppText::addressNotHttp},
        {"127.0.0.1:8080", "", {}, LanguageModelField::address, AppText::addressNotHttp},
        {"http://127.0.0.1:8080?x=1", "", {}, LanguageModelField::address, AppText::addressNotHttp},
        {"", QString(201, QLatin1Char('m')), {}, LanguageModelField::model, AppText::fieldTooLong},
        {"", "", QStringLiteral("sk-\r\nInjected: yes"), LanguageModelField::key, AppText::keyHasSpaces},
    };
    for (const GatewayCase &c : gatewayCases) {
        SCOPED_TRACE(c.address);
        EXPECT_FALSE(awaitTask(languageModel->save(QString::fromLatin1(c.address), c.model, c.key)));
        const auto problem = languageModel->state().problem;
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->field, c.field);
        EXPECT_EQ(problem->text, c.problem);
    }

    EXPECT_EQ(filesOnDisk(), before);
    for (const char *item : {EngineSettingsStore::kCloudKeyItem, EngineSettingsStore::kServerKeyItem,
                             EngineSettingsStore::kGatewayKeyItem})
        EXPECT_EQ(keyringLookup(service, QLatin1String(item)), std::nullopt) << item;
    EXPECT_TRUE(container->read(recognitionEngineConfigProvider) == loadedRecognition);
    EXPECT_TRUE(container->read(llmGatewayConfigProvider) == loadedGateway);
    container->dispose();
}

TEST_F(EngineSettingsTest, TestButtonsTryTheRealPeerAndSayTheOutcomeInWords)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nobody = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();

    const auto container = start();
    awaitTask(loadEngineSettings(*container));
    const auto recognition = container->read(recognitionSettingsProvider);
    const auto languageModel = container->read(languageModelSettingsProvider);
    const auto outcome = [](const auto &notifier) {
        return ConnectionTestRow::describe(notifier->state().testResult.value_or(ConnectionCheck{}));
    };

    // The cloud: one connection opened with the key and closed again.
    recognition->chooseEngine(SttEngine::deepgram);
    awaitTask(recognition->saveCloudKey(kCloudKey));
    awaitTask(recognition->test());
    EXPECT_EQ(outcome(recognition), text(AppText::checkOk));
    ASSERT_EQ(stt.connectionCount(), 1);
    EXPECT_EQ(stt.connection(0).request.protocols(), QStringList({QStringLiteral("token"), kCloudKey}));
    EXPECT_TRUE(waitUntil([&] { return stt.connection(0).disconnected; }));
    awaitTask(recognition->saveCloudKey(QStringLiteral("dg-wrong-key")));
    awaitTask(recognition->test());
    EXPECT_EQ(outcome(recognition), text(AppText::checkKeyRefused));

    // The speech server: a short silent recording goes out with the key.
    recognition->chooseEngine(SttEngine::localServer);
    awaitTask(recognition->saveServer(speechServer.origin(), QStringLiteral("whisper-1"), kServerKey));
    awaitTask(recognition->test());
    EXPECT_EQ(outcome(recognition), text(AppText::checkOk));
    ASSERT_EQ(speechServer.requests().size(), 1);
    EXPECT_EQ(speechServer.requests().first().header("authorization"), "Bearer " + kServerKey.toUtf8());
    speechServer.answerWith(fakes::ScriptedResponse::json(R"({"error":"bad key"})", 403));
    awaitTask(recognition->test());
    EXPECT_EQ(outcome(recognition), text(AppText::checkKeyRefused));
    awaitTask(recognition->saveServer(nobody, QStringLiteral("whisper-1"), QString()));
    EXPECT_FALSE(recognition->state().testResult) << "what the old server answered is not shown for the new";
    awaitTask(recognition->test());
    EXPECT_EQ(outcome(recognition), text(AppText::checkUnreachable));

    // The gateway: one tiny request.
    awaitTask(languageModel->save(gateway.apiRoot(), QStringLiteral("local-llama"), QString()));
    awaitTask(languageModel->test());
    EXPECT_EQ(outcome(languageModel), text(AppText::checkOk));
    ASSERT_EQ(gateway.completions().requests().size(), 1);
    EXPECT_TRUE(gateway.completions().requests().first().body.contains("\"max_tokens\":5"));
    EXPECT_TRUE(gateway.completions().requests().first().header("authorization").isEmpty());
    gateway.completions().enqueue(fakes::ScriptedResponse::json(R"({"error":"no such key"})", 401));
    awaitTask(languageModel->test());
    EXPECT_EQ(outcome(languageModel), text(AppText::checkKeyRefused));
    awaitTask(languageModel->save(QStringLiteral("http://127.0.0.1:1"), QString(), QString()));
    EXPECT_FALSE(languageModel->state().testResult)
        << "what the old gateway answered is not shown for the new";
    awaitTask(languageModel->test());
    EXPECT_EQ(outcome(languageModel), text(AppText::checkUnreachable));
    container->dispose();
}

class EngineSettingsSectionsTest : public EngineSettingsTest
{
protected:
    static void SetUpTestSuite() { applyAppTheme(); }

    static void type(QWidget &root, const QString &field, const QString &value)
    {
        QWidget *editor = findShown(&root, field);
        ASSERT_NE(editor, nullptr) << field.toStdString();
        auto *line = qobject_cast<QLineEdit *>(editor);
        ASSERT_NE(line, nullptr) << field.toStdString();
        line->clear();
        QTest::keyClicks(line, value);
    }
};

TEST_F(EngineSettingsSectionsTest, TheRecognitionSectionSwitchesEnginesAndKeepsTheKeyHidden)
{
    const auto container = start();
    awaitTask(loadEngineSettings(*container));
    QWidget page;
    page.resize(560, 760);
    auto *section = new RecognitionSettingsSection(*container, &page);
    section->setGeometry(24, 24, 512, 720);

    auto *server = qobject_cast<QRadioButton *>(findButton(&page, text(AppText::engineServer)));
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(qobject_cast<QRadioButton *>(findButton(&page, text(AppText::engineOffline)))->isChecked());
    server->click();
    type(page, text(AppText::serverAddressLabel), speechServer.origin());
    type(page, text(AppText::serverModelLabel), QStringLiteral("whisper-large-v3"));
    type(page, text(AppText::serverKeyLabel), kServerKey);
    EXPECT_EQ(qobject_cast<QLineEdit *>(findShown(&page, text(AppText::serverKeyLabel)))->echoMode(),
              QLineEdit::Password);
    findButton(&page, text(AppText::testConnection))->click();
    ASSERT_TRUE(waitUntil([&] { return findLabel(&page, text(AppText::checkOk)) != nullptr; }));
    EXPECT_EQ(*container->read(sttEngineProvider), SttEngine::localServer);
    EXPECT_NE(findLabel(&page, AppLocalizations::of().engineInUse(sttEngineName(SttEngine::localServer))),
              nullptr);
    EXPECT_EQ(keyringLookup(service, QLatin1String(EngineSettingsStore::kServerKeyItem)), kServerKey);
    // Saved keys are never shown back.
    EXPECT_TRUE(qobject_cast<QLineEdit *>(findShown(&page, text(AppText::serverKeyLabel)))->text().isEmpty());
    saveScreenshot(page, QStringLiteral("settings-recognition.png"));

    // A refused address is said at the field.
    type(page, text(AppText::serverAddressLabel), QStringLiteral("ftp://example"));
    findButton(&page, text(AppText::save))->click();
    ASSERT_TRUE(waitUntil([&] { return findLabel(&page, text(AppText::addressNotHttp)) != nullptr; }));
    saveScreenshot(page, QStringLiteral("settings-recognition-refused.png"));

    findButton(&page, text(AppText::engineCloud))->click();
    EXPECT_NE(findShown(&page, text(AppText::cloudKeyLabel)), nullptr);
    EXPECT_EQ(findShown(&page, text(AppText::serverAddressLabel)), nullptr);
    saveScreenshot(page, QStringLiteral("settings-recognition-cloud.png"));
    expectNowhereButTheKeyring(kServerKey);
    container->dispose();
}

TEST_F(EngineSettingsSectionsTest, TheLanguageModelSectionSaysWhatAiEnhancedDoesAndTestsTheGateway)
{
    const auto container = start();
    awaitTask(loadEngineSettings(*container));
    QWidget page;
    page.resize(560, 620);
    auto *section = new LanguageModelSettingsSection(*container, &page);
    section->setGeometry(24, 24, 512, 580);

    EXPECT_NE(findLabel(&page, text(AppText::noLanguageModel)), nullptr);
    saveScreenshot(page, QStringLiteral("settings-language-model-none.png"));

    type(page, text(AppText::gatewayAddressLabel), gateway.apiRoot());
    type(page, text(AppText::gatewayModelLabel), QStringLiteral("local-llama"));
    type(page, text(AppText::gatewayKeyLabel), kGatewayKey);
    findButton(&page, text(AppText::testConnection))->click();
    ASSERT_TRUE(waitUntil([&] { return findLabel(&page, text(AppText::checkOk)) != nullptr; }));
    EXPECT_NE(findLabel(&page, text(AppText::languageModelOwnGateway)), nullptr);
    EXPECT_NE(findButton(&page, text(AppText::removeKey)), nullptr);
    EXPECT_EQ(keyringLookup(service, QLatin1String(EngineSettingsStore::kGatewayKeyItem)), kGatewayKey);
    saveScreenshot(page, QStringLiteral("settings-language-model.png"));
    expectNowhereButTheKeyring(kGatewayKey);
    container->dispose();
}

} // namespace
} // namespace orvane::test
