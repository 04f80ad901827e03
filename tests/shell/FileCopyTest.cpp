// Tests of the data copy dialog (TfFileCopy), its folder chooser (TFolderDialog) and the
// copy itself (CopyDatabaseFile): the target built from a chosen folder and stored, a
// typed target used but not stored, a copy that opens as a database, and the copies
// refused: an existing target, a missing or unusable source, a server database, a file
// that is no database, and a file some connection (here or in another process) holds open.
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/AppError.h"
#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "shell/FolderDialog.h"
#include "shell/uFileCopy.h"
#include "shell/uMain.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

// Settings key under which the copy dialog keeps the backup target. Tests read it back with
// GetKeyValue to see whether a target was stored.
const QString kTarget = "プラントバックアップ先";


// A database of the program, named PLANTKANRI.FDB in a folder of its own, with one material.
QString NewPlant()
{
    // The fixed file name matters, because targets built from a chosen folder take the source's
    // file name.
    const QString file = TestEnv::NewFolder("plant") + "/PLANTKANRI.FDB";
    CheckDatabaseFile(file);
    // One row, so Materials returns 1 on a good copy and on the untouched source.
    TestEnv::Execute(file, {"insert into Zairyo (ID, Zairyomei) values (1, '砕石6号')"});
    return file;
}

// Counts the Zairyo rows of file through a connection opened just for this call.
int Materials(const QString &file)
{
    Fdc fdc = FdcCreate(file);
    fdc.Query().SetSql({"select count(*) as n from Zairyo"});
    fdc.Query().Open();
    return fdc.Query().FieldByName("n").AsInteger();
}

// The whole file, or an empty array when it cannot be opened. Used to prove that a refused copy
// left an earlier target unchanged byte for byte.
QByteArray Bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The message CopyDatabaseFile raises, or empty text when it copies.
QString CopyError(const QString &source, const QString &target)
{
    // Only AppError is caught here. Any other exception passes through and fails the test.
    try {
        CopyDatabaseFile(source, target);
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

// Answers the folder chooser instead of a person; records what it was given.
class FileCopy : public ::testing::Test {
protected:
    // Each test starts with reset settings and no queued messages. The folder chooser is replaced
    // by a lambda that records the preset directory and title of each chooser it answers and
    // returns m_answer. The previous chooser and the data path are kept so TearDown can put them
    // back.
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        m_savedChooser = TFolderDialog::SetChooser([this](const TFolderDialog &dialog) {
            m_presets << dialog.Directory();
            m_titles << dialog.Title();
            return m_answer;
        });
        m_savedDataPath = DataPath();
    }
    void TearDown() override
    {
        TFolderDialog::SetChooser(m_savedChooser);
        SetDataPath(m_savedDataPath);
        // Each message a test causes must have been taken by that test; any message left over
        // fails it.
        EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
    }

    // Reply of the replacement chooser: a folder path, or an empty optional meaning the person
    // cancelled.
    std::optional<QString> m_answer;
    QStringList m_presets;
    QStringList m_titles;
    TFolderDialog::Chooser m_savedChooser;
    QString m_savedDataPath;
};

} // namespace

TEST_F(FileCopy, OpensWithTheDatabaseAndTheStoredTarget)
{
    SetDataPath("/srv/plant/PLANTKANRI.FDB");
    // Runs once with nothing stored and once with a stored path. The target field must show each
    // value exactly as stored.
    for (const char *stored : {"", "/mnt/backup/PLANTKANRI.FDB"}) {
        PutKeyValue(kTarget, stored);
        TfFileCopy dialog;
        EXPECT_EQ(dialog.windowTitle(), "fFileCopy");
        EXPECT_EQ(dialog.size(), QSize(631, 270));
        EXPECT_EQ(dialog.BackupOption()->text(), "バックアップ");
        EXPECT_TRUE(dialog.BackupOption()->isChecked());
        EXPECT_EQ(dialog.SourceEdit()->text(), "/srv/plant/PLANTKANRI.FDB");
        EXPECT_EQ(dialog.TargetEdit()->text(), stored);
        QStringList labels;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels << label->text();
        EXPECT_TRUE(labels.contains("コピー元ファイル"));
        EXPECT_TRUE(labels.contains("コピー先フォルダ"));
        EXPECT_EQ(dialog.RunButton()->text(), "実行");
        EXPECT_EQ(dialog.CloseButton()->text(), "閉じる");
    }
}

TEST_F(FileCopy, ChosenFolderMakesTheTargetAndIsStored)
{
    SetDataPath("/srv/plant/PLANTKANRI.FDB");
    // A trailing slash, or the root folder, must still give one separator between folder and file
    // name. For example "/mnt/backup/" gives "/mnt/backup/PLANTKANRI.FDB", not a double slash.
    struct Case {
        const char *folder;
        const char *target;
    } cases[] = {
        {"/mnt/backup", "/mnt/backup/PLANTKANRI.FDB"},
        {"/mnt/backup/", "/mnt/backup/PLANTKANRI.FDB"},
        {"/", "/PLANTKANRI.FDB"},
    };
    // Each chooser is preset with the target stored before its click: nothing at first, then the
    // target of the case before. After three cases the list is "", then
    // "/mnt/backup/PLANTKANRI.FDB" twice. removeLast drops the third case's target because no
    // fourth chooser opened.
    QStringList expectedPresets{""}; // nothing stored at first
    for (const Case &c : cases) {
        m_answer = QString(c.folder);
        TfFileCopy dialog;
        dialog.TargetButton()->click();
        EXPECT_EQ(dialog.TargetEdit()->text(), c.target) << c.folder;
        EXPECT_EQ(GetKeyValue(kTarget), c.target) << c.folder;
        expectedPresets << c.target;
    }
    expectedPresets.removeLast();
    EXPECT_EQ(m_presets, expectedPresets);
    EXPECT_EQ(m_titles, QStringList(3, "フォルダーの選択"));

    // The file name comes from the source field as it stands.
    TfFileCopy dialog;
    // Only the source field is edited, not the data path. The file name OTHER.FDB must therefore
    // come from the field.
    dialog.SourceEdit()->setText("/elsewhere/OTHER.FDB");
    m_answer = QString("/mnt/usb");
    dialog.ChooseTarget();
    EXPECT_EQ(GetKeyValue(kTarget), "/mnt/usb/OTHER.FDB");
}

TEST_F(FileCopy, CancelledChooserChangesNothing)
{
    SetDataPath("/srv/plant/PLANTKANRI.FDB");
    PutKeyValue(kTarget, "/mnt/backup/PLANTKANRI.FDB");
    TfFileCopy dialog;
    dialog.TargetEdit()->setText("/typed/by/hand.FDB");
    // An empty answer means cancelled. The chooser still opens with the stored target as its
    // preset, but neither the typed field nor the setting changes.
    m_answer.reset();
    dialog.TargetButton()->click();
    EXPECT_EQ(m_presets, QStringList{"/mnt/backup/PLANTKANRI.FDB"});
    EXPECT_EQ(dialog.TargetEdit()->text(), "/typed/by/hand.FDB");
    EXPECT_EQ(GetKeyValue(kTarget), "/mnt/backup/PLANTKANRI.FDB");
}

TEST_F(FileCopy, FolderChooserResult)
{
    // A confirmed chooser that returns an empty path keeps the preset: Execute returns true while
    // Directory stays "/preset". A cancel returns false and also keeps the preset.
    struct Case {
        const char *name;
        std::optional<QString> answer;
        bool confirmed;
        const char *directory;
    } cases[] = {
        {"confirmed", QString("/mnt/new"), true, "/mnt/new"},
        {"confirmed without a path", QString(""), true, "/preset"},
        {"cancelled", std::nullopt, false, "/preset"},
    };
    for (const Case &c : cases) {
        m_answer = c.answer;
        TFolderDialog chooser;
        EXPECT_EQ(chooser.Title(), "フォルダーの選択");
        // A new chooser starts with an empty directory and its fixed title.
        EXPECT_EQ(chooser.Directory(), "");
        chooser.SetDirectory("/preset");
        EXPECT_EQ(chooser.Execute(), c.confirmed) << c.name;
        EXPECT_EQ(chooser.Directory(), c.directory) << c.name;
    }
}

TEST_F(FileCopy, SystemFolderChooserOpensOnThePresetTheDatabaseOrTheHomeFolder)
{
    // Clears the replacement so the real QFileDialog is shown. WhileModal answers that dialog from
    // inside its modal loop.
    TFolderDialog::SetChooser({});
    const QString folder = TestEnv::NewFolder("backup");
    const QString plant = TestEnv::NewFolder("plant");
    // A path below a new folder; "no/such" is never created.
    const QString gone = TestEnv::NewFolder("gone") + "/no/such";
    QWidget owner;
    owner.show();
    struct Case {
        const char *name;
        QString preset;
        QString database;
        // The chooser opens on the preset when it is an existing folder. Otherwise it opens on the
        // folder of a local data path that exists. Otherwise, as with a gone folder or a path in
        // "host:path" form, it opens in the home folder.
        QString opensOn;
    } cases[] = {
        {"preset folder", folder, plant + "/PLANTKANRI.FDB", folder},
        // The stored target is a file path, a folder of that name does not exist.
        {"preset file path", folder + "/PLANTKANRI.FDB", plant + "/PLANTKANRI.FDB", plant},
        {"nothing preset", "", plant + "/PLANTKANRI.FDB", plant},
        {"database folder gone", gone + "/PLANTKANRI.FDB", gone + "/PLANTKANRI.FDB", QDir::homePath()},
        {"database on a server", "", "dbhost:/srv/PLANTKANRI.FDB", QDir::homePath()},
    };
    for (const Case &c : cases) {
        SetDataPath(c.database);
        TFolderDialog chooser(&owner);
        chooser.SetDirectory(c.preset);
        QString title, opened;
        bool confirmed = false;
        EXPECT_TRUE(GuiTest::WhileModal<QFileDialog>([&] { confirmed = chooser.Execute(); },
                                            [&](QFileDialog *dialog) {
                                                title = dialog->windowTitle();
                                                opened = dialog->directory().absolutePath();
                                                // Every case ends by accepting folder, whatever
                                                // folder the dialog opened on, so Directory must
                                                // equal folder afterwards.
                                                dialog->setDirectory(folder);
                                                static_cast<QDialog *>(dialog)->accept();
                                            }));
        EXPECT_EQ(title, "フォルダーの選択") << c.name;
        EXPECT_EQ(QDir(opened), QDir(c.opensOn)) << c.name;
        EXPECT_TRUE(confirmed) << c.name;
        EXPECT_EQ(QDir(chooser.Directory()), QDir(folder)) << c.name;
    }

    TFolderDialog chooser(&owner);
    chooser.SetDirectory(folder);
    bool confirmed = true;
    // A real chooser that is rejected returns false and keeps its preset.
    EXPECT_TRUE(GuiTest::WhileModal<QFileDialog>([&] { confirmed = chooser.Execute(); },
                                        [](QFileDialog *dialog) { dialog->reject(); }));
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(chooser.Directory(), folder);
}

TEST_F(FileCopy, TypedTargetIsCopiedToButNotStored)
{
    const QString source = NewPlant();
    SetDataPath(source);
    PutKeyValue(kTarget, "/mnt/backup/PLANTKANRI.FDB");
    // A non-ASCII file name in a new folder, typed into the field rather than chosen.
    const QString target = TestEnv::NewFolder("typed") + "/手入力.FDB";

    TfFileCopy dialog;
    dialog.show();
    dialog.TargetEdit()->setText(target);
    // A successful run accepts the dialog and hides it.
    dialog.RunButton()->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // The typed target is used for the copy, but the setting keeps what was stored before.
    EXPECT_EQ(GetKeyValue(kTarget), "/mnt/backup/PLANTKANRI.FDB");
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(TableExist(target, "ZairyoKubun"));
    EXPECT_EQ(Materials(target), 1);
    // The copy is a database of its own.
    TestEnv::Execute(target, {"delete from Zairyo"});
    EXPECT_EQ(Materials(source), 1);
}

TEST_F(FileCopy, SecondCopyToTheSameTargetIsRefusedAndTheFirstStays)
{
    const QString source = NewPlant();
    SetDataPath(source);
    const QString folder = TestEnv::NewFolder("backup");
    const QString target = folder + "/PLANTKANRI.FDB";
    {
        TfFileCopy dialog;
        // The first copy goes through the chooser, which stores the target. The second dialog
        // therefore opens with the target already filled in.
        m_answer = folder;
        dialog.ChooseTarget();
        dialog.RunButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Snapshot of the first copy, compared after the refused second copy.
    const QByteArray first = Bytes(target);
    ASSERT_FALSE(first.isEmpty());

    // The source now differs from the first copy. An overwrite would therefore change both the
    // target's bytes and its count.
    TestEnv::Execute(source, {"insert into Zairyo (ID, Zairyomei) values (2, '砂')"});
    TfFileCopy dialog;
    dialog.show();
    EXPECT_EQ(dialog.TargetEdit()->text(), target);
    dialog.RunButton()->click();

    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.contains(target)) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("既にあります")) << messages[0].text.toStdString();
    // A refused copy also closes the dialog, as rejected, after exactly one error message that
    // names the target and says it already exists.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Bytes(target), first);
    EXPECT_EQ(Materials(target), 1);
}

TEST_F(FileCopy, CopiesThatCannotBeMadeLeaveNoTarget)
{
    const QString plant = NewPlant();
    // 40000 bytes of 'x': a file with content that is still no database.
    const QString junk = TestEnv::NewJunkFile(QByteArray(40000, 'x'));
    const QString folder = TestEnv::NewFolder("targets");
    struct Case {
        const char *name;
        QString source;
        QString target;
        QString says;
    } cases[] = {
        {"missing source", folder + "/nothing.FDB", folder + "/a.FDB", folder + "/nothing.FDB"},
        {"source is a folder", folder, folder + "/b.FDB", "ファイルではありません"},
        {"target folder missing", plant, folder + "/no/such/c.FDB", folder + "/no/such/c.FDB"},
        {"server database", "dbhost:/srv/PLANTKANRI.FDB", folder + "/d.FDB", "サーバー"},
        {"server-style target", plant, "dbhost:/srv/e.FDB", "dbhost:/srv/e.FDB"},
        {"not a database", junk, folder + "/f.FDB", "データベースとして開けない"},
        {"no source", "", folder + "/g.FDB", "コピー元"},
        {"no target", plant, "", "コピー先"},
    };
    // Each refusal message must contain the case's text, and a named target must not exist
    // afterwards. An empty target has no file to check.
    for (const Case &c : cases) {
        const QString said = CopyError(c.source, c.target);
        EXPECT_TRUE(said.contains(c.says)) << c.name << ": " << said.toStdString();
        if (!c.target.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.target)) << c.name;
        }
    }
    // No file at all is left in the folder, so no failed copy left a partial target behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
    EXPECT_EQ(Materials(plant), 1);
}

TEST_F(FileCopy, RefusedWhileAConnectionOfThisProcessIsOpen)
{
    const QString source = NewPlant();
    const QString target = TestEnv::NewFolder("backup") + "/PLANTKANRI.FDB";
    {
        // A connection of this process stays open inside the block while the copy is tried. Once
        // the block ends, the same copy succeeds.
        Fdc fdc = FdcCreate(source);
        ASSERT_TRUE(TableExist(fdc, "Zairyo"));
        const QString said = CopyError(source, target);
        EXPECT_TRUE(said.contains("使用中")) << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_EQ(CopyError(source, target), "");
    EXPECT_EQ(Materials(target), 1);
}

TEST_F(FileCopy, RefusedWhileAnotherProcessHoldsTheFile)
{
    const QString source = NewPlant();
    const QString target = TestEnv::NewFolder("backup") + "/PLANTKANRI.FDB";

    // A second run of this test executable, limited to the FileCopyChild tests. It gets the source
    // path through its environment and holds a connection to it from another process.
    QProcess holder;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("MELSUTO_HOLD_DB", source);
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FileCopyChild.*"});
    ASSERT_TRUE(holder.waitForStarted(30000));
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // Reads the child's output until it prints HOLDING, ends, or 30 seconds pass. Each round waits
    // at most half a second for output.
    while (!out.contains("HOLDING") && holder.state() == QProcess::Running && clock.elapsed() < 30000) {
        holder.waitForReadyRead(500);
        out += holder.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("HOLDING")) << out.toStdString() << holder.readAllStandardError().toStdString();

    const QString said = CopyError(source, target);
    EXPECT_TRUE(said.contains("使用中")) << said.toStdString();
    EXPECT_TRUE(said.contains(source)) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));

    // Closing the child's input gives it EOF, which ends its read loop.
    holder.closeWriteChannel(); // the other process lets go of the file and ends
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardOutput().toStdString();
    // With the other process gone, the same copy now goes through.
    EXPECT_EQ(CopyError(source, target), "");
    EXPECT_EQ(Materials(target), 1);
}

// Runs only as the second process of RefusedWhileAnotherProcessHoldsTheFile: keeps a
// connection to the file until its input ends.
TEST(FileCopyChild, HoldsTheDatabaseUntilItsInputEnds)
{
    // In an ordinary test run the variable is empty, so the test skips.
    const QString file = qEnvironmentVariable("MELSUTO_HOLD_DB");
    if (file.isEmpty())
        GTEST_SKIP() << "started by FileCopy.RefusedWhileAnotherProcessHoldsTheFile";
    Fdc fdc = FdcCreate(file);
    ASSERT_TRUE(TableExist(fdc, "Zairyo"));
    // The flush sends the line at once; the parent waits for it while this process blocks reading
    // input.
    std::fputs("HOLDING\n", stdout);
    std::fflush(stdout);
    // Reads input until EOF while fdc keeps its connection open.
    while (std::getchar() != EOF) {
    }
}

TEST_F(FileCopy, MainMenuItemOpensTheDialog)
{
    // XDG_DATA_HOME points at a new folder, so the main window's default database is made there.
    // The old value is put back at the end.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(TestEnv::NewFolder("data")));
    const QString file = TestEnv::NewDatabasePath();
    PutKeyValue("プラントデータ", file);
    TfMain window(QDate(2024, 2, 15));
    window.show();
    // Drops the start-up message about the new database.
    TestEnv::TakeMessages();

    QAction *item = window.MenuItem("データのコピー");
    ASSERT_TRUE(item && item->isEnabled());
    QString title, source;
    QWidget *owner = nullptr;
    // Triggering the item opens the dialog modally. The callback reads the dialog from inside the
    // modal loop and closes it with its close button.
    EXPECT_TRUE(GuiTest::WhileModal<TfFileCopy>([&] { item->trigger(); },
                                       [&](TfFileCopy *dialog) {
                                           title = dialog->windowTitle();
                                           source = dialog->SourceEdit()->text();
                                           owner = dialog->parentWidget();
                                           dialog->CloseButton()->click();
                                       }));
    EXPECT_EQ(title, "fFileCopy");
    EXPECT_EQ(source, file);
    // The dialog's parent is the main window.
    EXPECT_EQ(owner, &window);
    qputenv("XDG_DATA_HOME", savedDataHome);
}
