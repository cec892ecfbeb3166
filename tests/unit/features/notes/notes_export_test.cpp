#include "features/notes/data/note_export_format.h"
#include "features/notes/state/notes_notifier.h"
#include "unit/features/store_test_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane {
namespace {

class NotesExportTest : public test::StoreTestFixture
{
protected:
    QString documents() const { return dir_.path() + "/Documents"; }
    QString exportFolder() const { return documents() + "/Orvane"; }
    QString legacyFolder() const { return documents() + "/orvane"; }

    std::shared_ptr<NotesRepository> repository() const
    {
        return std::make_shared<NotesRepository>(store_, logger_, clock_, documents());
    }
    std::shared_ptr<NotesNotifier> notifierWithNote(const QString &content)
    {
        auto notes = std::make_shared<NotesNotifier>(repository(), logger_, clock_);
        notes->createNote();
        notes->appendToActiveNote(content);
        return notes;
    }
    Note noteTitled(const std::optional<QString> &title, const QString &content = "body") const
    {
        return {"1", title, content, localTime("2025-03-07T09:05:30.250"), std::nullopt};
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(NotesExportTest, FileNamesComeFromTheTitleAndTheCreationMinute)
{
    const struct
    {
        std::optional<QString> title;
        QString content;
        QString name;
    } cases[] = {
        {std::nullopt, "Meeting notes: Q3 plan!\nsecond line", "meeting_notes_q3_plan_20250307_0905.md"},
        {std::nullopt, "?!... ---", "---_20250307_0905.md"},
        {std::nullopt, "?!...", "untitled_20250307_0905.md"},
        {std::nullopt, "Café déjà vu", "caf_dj_vu_20250307_0905.md"},
        {std::nullopt, "  __init__  ", "init_20250307_0905.md"},
        {std::nullopt, "tabs\tand   spaces", "tabs_and_spaces_20250307_0905.md"},
        {std::nullopt, QString(60, 'w'), QString(50, 'w') + "_20250307_0905.md"},
        {"Stored Title", "ignored", "stored_title_20250307_0905.md"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        EXPECT_EQ(NoteExportFormat::fileName(noteTitled(c.title, c.content), true), c.name);
    }
    EXPECT_EQ(NoteExportFormat::fileName(noteTitled("x"), false), "x_20250307_0905.txt");
    EXPECT_EQ(NoteExportFormat::_formatTimestamp(localTime("2025-12-31T23:59:59.999")), "20251231_2359");
}

TEST_F(NotesExportTest, NoTitleCanSteerTheFileOutsideTheExportFolder)
{
    const QString hostile[] = {
        "../../../../tmp/escaped",
        "/etc/passwd",
        "..",
        "a/../../b",
        "C:\\Windows\\evil",
        QString("nul") + QChar(0) + "byte",
        "line\nbreak/../x",
        QString("\x01\x1b[31mred"),
        "~/.bashrc",
        QString(300, '.') + "/x",
        QString(300, 'l'),
    };
    for (const QString &title : hostile) {
        SCOPED_TRACE(title.toStdString());
        const QString name = NoteExportFormat::fileName(noteTitled(title), true);
        EXPECT_FALSE(name.contains('/') || name.contains('\\') || name.contains("..")) << name.toStdString();
        EXPECT_LE(name.toUtf8().size(), 255);

        const QString path = repository()->exportNote(noteTitled(title), true);
        EXPECT_EQ(QFileInfo(path).absolutePath(), exportFolder());
        EXPECT_EQ(read(path), NoteExportFormat::body(noteTitled(title), true));
    }
    EXPECT_EQ(entries(documents()), QStringList{"Orvane"});
    EXPECT_EQ(entries(dir_.path()).filter("escaped"), QStringList{});
}

TEST_F(NotesExportTest, BodiesArePlainContentOrMarkdown)
{
    const Note note = noteTitled(std::nullopt, "Groceries ✓\n- milk\n");
    EXPECT_EQ(NoteExportFormat::body(note, false), QString("Groceries ✓\n- milk\n").toUtf8());
    EXPECT_EQ(NoteExportFormat::body(note, true),
              QString("# Groceries ✓\n\n*2025-03-07*\n\nGroceries ✓\n- milk\n\n").toUtf8());
}

TEST_F(NotesExportTest, SavingTheActiveNoteRecordsThePath)
{
    auto notes = notifierWithNote("Standup\nall good");
    notes->saveNote(true);

    const QString path = exportFolder() + "/standup_20250307_0905.md";
    EXPECT_EQ(notes->state().lastSavedPath, path);
    EXPECT_EQ(read(path), "# Standup\n\n*2025-03-07*\n\nStandup\nall good\n");
    EXPECT_EQ(infos().last(), "INFO Note saved to: " + path);

    notes->saveNote();
    EXPECT_EQ(read(exportFolder() + "/standup_20250307_0905.txt"), "Standup\nall good");

    notes->clearLastSavedPath();
    EXPECT_FALSE(notes->state().lastSavedPath.has_value());
}

TEST_F(NotesExportTest, ASecondExportInTheSameMinuteReplacesTheFile)
{
    auto notes = notifierWithNote("Draft");
    notes->saveNote(true);
    clock_->advance(std::chrono::seconds(20));
    notes->appendToActiveNote("more");
    notes->saveNote(true);

    EXPECT_EQ(entries(exportFolder()), QStringList{"draft_20250307_0905.md"});
    EXPECT_EQ(read(exportFolder() + "/draft_20250307_0905.md"), "# Draft\n\n*2025-03-07*\n\nDraft\nmore\n");
}

TEST_F(NotesExportTest, AnEmptyOrMissingNoteIsNotExported)
{
    auto notes = notifierWithNote("");
    notes->saveNote(true);
    notes->deleteNote(notes->state().activeNoteId.value());
    notes->saveNote(true);
    EXPECT_FALSE(notes->state().lastSavedPath.has_value());
    EXPECT_FALSE(QFileInfo::exists(exportFolder()));
}

TEST_F(NotesExportTest, AFailedExportIsLoggedAndKeepsThePreviousPath)
{
    auto notes = notifierWithNote("First");
    notes->saveNote();
    const auto previous = notes->state().lastSavedPath;
    ASSERT_TRUE(QDir(exportFolder()).removeRecursively());
    write(exportFolder(), "a file where the folder should be");

    notes->saveNote();
    EXPECT_EQ(notes->state().lastSavedPath, previous);
    ASSERT_GE(errors().size(), 1);
    EXPECT_EQ(errors().first(), "ERROR Failed to save note");
}

TEST_F(NotesExportTest, FilesOfTheLegacyFolderMoveIntoTheExportFolder)
{
    write(legacyFolder() + "/old_20240101_1200.md", "old note");
    write(legacyFolder() + "/.hidden", "hidden");
    write(legacyFolder() + "/same_20240101_1200.md", "same");
    write(exportFolder() + "/same_20240101_1200.md", "same");

    repository()->exportNote(noteTitled("new"), true);

    EXPECT_FALSE(QFileInfo::exists(legacyFolder()));
    EXPECT_EQ(
        entries(exportFolder()),
        QStringList({".hidden", "new_20250307_0905.md", "old_20240101_1200.md", "same_20240101_1200.md"}));
    EXPECT_EQ(read(exportFolder() + "/old_20240101_1200.md"), "old note");
}

TEST_F(NotesExportTest, ALegacyFileThatWouldReplaceADifferentOneStaysWhereItIs)
{
    write(legacyFolder() + "/clash_20240101_1200.md", "written by the old version");
    write(exportFolder() + "/clash_20240101_1200.md", "written by this version");
    QDir().mkpath(legacyFolder() + "/sub");

    repository()->exportNote(noteTitled("new"), true);

    EXPECT_EQ(read(legacyFolder() + "/clash_20240101_1200.md"), "written by the old version");
    EXPECT_EQ(read(exportFolder() + "/clash_20240101_1200.md"), "written by this version");
    EXPECT_EQ(entries(legacyFolder()), QStringList({"clash_20240101_1200.md", "sub"}));
}

TEST_F(NotesExportTest, OneFolderUnderBothNamesIsLeftAlone)
{
    // As on a file system that ignores case: "orvane" and "Orvane" reach the same folder.
    write(exportFolder() + "/kept_20240101_1200.md", "exported earlier");
    ASSERT_TRUE(QFile::link(exportFolder(), legacyFolder()));

    repository()->exportNote(noteTitled("new"), true);

    EXPECT_EQ(entries(exportFolder()), QStringList({"kept_20240101_1200.md", "new_20250307_0905.md"}));
    EXPECT_EQ(read(exportFolder() + "/kept_20240101_1200.md"), "exported earlier");
    EXPECT_TRUE(QFileInfo(legacyFolder()).isSymLink());
}

} // namespace
} // namespace orvane
