// The main menu: first-start defaults, the start-up sequence and its failures, choosing
// the database (a file that cannot be used is never stored) and its chooser, the month
// selector with its plant-year roll, and the shared list helper.
#include "Fixtures.h"
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "input/Unit3.h"
#include "input/uKeiryouTorikomi.h"
#include "master/uEditKouseiin.h"
#include "master/uEditZairyo.h"
#include "master/uShiiresaki.h"
#include "platform/Unit6.h"
#include "shell/uMain.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Settings keys for the month period and the plant year, each stored as two yyyy/MM/dd dates
// separated by a tab, and for the database path.
const QString kPeriod = "プラント期間";
const QString kYear = "プラント年度";
const QString kData = "プラントデータ";

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        // A fresh data folder, so the default database path is new in each test.
        m_dataHome = TestEnv::NewFolder("data");
        // The old value is saved so TearDown can put it back.
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_savedDataHome); }

    QString m_dataHome;
    QByteArray m_savedDataHome;
};

// The whole file, or empty when it cannot be opened. Used to prove a failed choice left a file
// unchanged.
QByteArray Bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the chooser's detail view shows in the row of name, column by column (waiting
// until the folder is read), and whether every text fits its column's width.
struct ShownRow {
    QStringList texts;
    bool fits = true;
};

// Returns an empty row when the dialog has no tree view. Otherwise it polls for up to 5 seconds.
// Each poll scans the view's top rows for name and collects the text of every column in that row.
// Polling stops once four texts are found, the fourth is not empty and all fit. On a timeout the
// last attempt is returned, so the test shows what was seen.
ShownRow RowShown(QFileDialog *dialog, const QString &name)
{
    auto *view = dialog->findChild<QTreeView *>();
    ShownRow shown;
    if (!view)
        return shown;
    const QAbstractItemModel *model = view->model();
    (void)QTest::qWaitFor(
        [&] {
            // Reset on each poll so texts from an earlier poll are not added to again.
            shown = {};
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                if (model->index(row, 0, view->rootIndex()).data().toString() != name)
                    continue;
                for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                    const QString text = model->index(row, column, view->rootIndex()).data().toString();
                    shown.texts << text;
                    // The name column takes what is left; the others must show their text whole.
                    if (column > 0 && view->fontMetrics().horizontalAdvance(text) > view->columnWidth(column))
                        shown.fits = false;
                }
            }
            // Four columns are expected: name, size, type and date. An empty date means the folder
            // is not fully read yet.
            return shown.texts.size() == 4 && !shown.texts[3].isEmpty() && shown.fits;
        },
        5000);
    return shown;
}

} // namespace

TEST_F(MainMenu, FirstStartWritesDefaultsCreatesDatabaseAndSaysWhere)
{
    // The start date is passed in, so the defaults follow it and not the clock.
    TfMain window(QDate(2024, 2, 15));

    // February 2024 has 29 days. The plant year runs April to March, so the one that holds
    // February 2024 began April 2023.
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/02/01\t2024/02/29");
    EXPECT_EQ(GetKeyValue(kYear), "2023/04/01\t2024/03/31");
    // The default database sits under the redirected data home, in a fixed folder and file name.
    const QString expectedPath = m_dataHome + "/VENDARO/PLANTKANRI.FDB";
    EXPECT_EQ(GetKeyValue(kData), expectedPath);
    EXPECT_EQ(DataPath(), expectedPath);
    EXPECT_TRUE(QFileInfo::exists(expectedPath));
    EXPECT_TRUE(TableExist(expectedPath, "ZAIRYOSHIYOU"));

    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Information);
    // The first start gives exactly one information message, naming the file it made.
    EXPECT_EQ(messages[0].text, "使用するファイルは" + expectedPath + "です");

    EXPECT_EQ(window.windowTitle(), "メインメニュー");
    EXPECT_EQ(window.Heading(), "業務ツール");
    EXPECT_EQ(window.VersionPanel(), "Ver.0.1.0.1");
    EXPECT_EQ(window.Frame()->Caption(), "2024年02月");
    EXPECT_EQ(window.Frame()->PlantDate(), QDate(2024, 2, 1));

    // The second start finds everything in place and says nothing.
    TfMain again(QDate(2024, 7, 9));
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/02/01\t2024/02/29");
}

TEST_F(MainMenu, FirstStartPlantYearFollowsTheAccountingYear)
{
    // The plant year begins on 1 April. 2024/04/01 starts the year to 2025/03/31, 2024/03/31 still
    // belongs to the year begun April 2023, and both January 2025 and December 2024 belong to the
    // year begun April 2024.
    struct Case {
        QDate today;
        const char *period;
        const char *year;
    } cases[] = {
        {QDate(2024, 4, 1), "2024/04/01\t2024/04/30", "2024/04/01\t2025/03/31"},
        {QDate(2024, 3, 31), "2024/03/01\t2024/03/31", "2023/04/01\t2024/03/31"},
        {QDate(2025, 1, 10), "2025/01/01\t2025/01/31", "2024/04/01\t2025/03/31"},
        {QDate(2024, 12, 31), "2024/12/01\t2024/12/31", "2024/04/01\t2025/03/31"},
    };
    for (const Case &c : cases) {
        TestEnv::ResetSettings();
        // Each case stores a new database path, so each start works on a file of its own.
        PutKeyValue(kData, TestEnv::NewDatabasePath());
        TfMain window(c.today);
        EXPECT_EQ(GetKeyValue(kPeriod), c.period) << c.today.toString().toStdString();
        EXPECT_EQ(GetKeyValue(kYear), c.year) << c.today.toString().toStdString();
    }
}

TEST_F(MainMenu, StoredPeriodIsKeptAndMissingYearAloneIsNotRepaired)
{
    // Only the period is stored. Start-up keeps it and writes no plant year, even though none is
    // stored.
    PutKeyValue(kPeriod, "2023/11/01\t2023/11/30");
    PutKeyValue(kData, TestEnv::NewDatabasePath());
    // A stored JV name is put in front of the heading.
    PutKeyValue("プラントJV名", "東西舗装JV");
    TfMain window(QDate(2024, 2, 15));
    EXPECT_EQ(GetKeyValue(kPeriod), "2023/11/01\t2023/11/30");
    EXPECT_EQ(GetKeyValue(kYear), "");
    EXPECT_EQ(window.Heading(), "東西舗装JV業務ツール");
    // The month shown comes from the stored period, not from the start date.
    EXPECT_EQ(DispPlantDate(), "2023年11月");
}

TEST_F(MainMenu, StartUpErrorIsShownAndTheWindowStillOpens)
{
    // A file with text content, which the start-up check cannot open as a database.
    const QString broken = TestEnv::NewJunkFile("this is not a database");
    PutKeyValue(kData, broken);
    TfMain window(QDate(2024, 2, 15));

    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.contains(broken)) << messages[0].text.toStdString();
    // The steps after the failing check were skipped.
    EXPECT_EQ(window.VersionPanel(), "Ver.");
    EXPECT_EQ(window.Frame()->Caption(), "");
    // The window still shows although start-up failed.
    window.show();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainMenu, StartUpAddsMissingMotoIdColumn)
{
    const QString file = TestEnv::NewDatabasePath();
    CheckDatabaseFile(file);
    // Drops the column so the file looks like an older database. Start-up adds it back without a
    // message.
    TestEnv::Execute(file, {"alter table Zairyo drop MotoID"});
    PutKeyValue(kData, file);
    TfMain window(QDate(2024, 2, 15));
    EXPECT_TRUE(FieldExist(file, "Zairyo", "MotoID"));
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

TEST_F(MainMenu, FailingHandlerShowsErrorAndProgramGoesOn)
{
    PutKeyValue(kData, TestEnv::NewDatabasePath());
    TfMain window(QDate(2024, 2, 15));
    window.show();
    TestEnv::TakeMessages();

    QAction *check = window.MenuItem("データベースチェック");
    ASSERT_TRUE(check && check->isEnabled());
    // Changed after start to a path whose folder does not exist. The menu check then fails with
    // one error message, and the window stays open.
    PutKeyValue(kData, TestEnv::NewFolder() + "/missing/folder/X.FDB");
    check->trigger();
    auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(window.isVisible());

    // The same window goes on working once the path is good again.
    const QString good = TestEnv::NewDatabasePath();
    // UseDataPath stores the good path and prepares its database. The same menu item then works
    // without a message.
    window.UseDataPath(good);
    EXPECT_EQ(GetKeyValue(kData), good);
    EXPECT_TRUE(TableExist(good, "Nyuka"));
    check->trigger();
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

// ---- Choosing the database ----------------------------------------------------------------

TEST_F(MainMenu, ChosenDatabaseIsStoredOnlyWhenItCanBeUsed)
{
    // The window starts on a new database and must say nothing.
    const QString first = TestEnv::NewDatabasePath();
    PutKeyValue(kData, first);
    TfMain window(QDate(2024, 2, 15));
    ASSERT_TRUE(TestEnv::TakeMessages().isEmpty());

    const QString folder = TestEnv::NewFolder("chosen");
    // A plain text file, with its bytes recorded to prove a failed choice leaves it unchanged.
    const QString memo = TestEnv::NewJunkFile("月末に棚卸しをすること\n");
    const QByteArray memoBytes = Bytes(memo);
    // A database of another program, with a table of the same name but other columns.
    const QString foreign = TestEnv::NewDatabasePath("foreign");
    MakeDatabase(foreign);
    // The foreign file has a Nyuka table with other columns. The expected message names
    // NYUKA.INVALUE.
    TestEnv::Execute(foreign, {"create table Nyuka (ID integer, Hiduke date)"});
    // A database of an older version of the program, without Zairyo.MotoID.
    const QString older = TestEnv::NewDatabasePath("older");
    CheckDatabaseFile(older);
    TestEnv::Execute(older, {"alter table Zairyo drop MotoID"});
    // Not created yet; choosing it must create it.
    const QString fresh = TestEnv::NewDatabasePath("fresh");

    struct Case {
        const char *name;
        QString path;
        QString says; // empty: the path is used and stored
    } cases[] = {
        {"folder that does not exist", folder + "/no/such/PLANTKANRI.FDB",
         "データベースファイルを作るフォルダーがありません。"},
        {"a folder", folder, "指定されたのはファイルではなくフォルダーです。"},
        {"a text file", memo, "このファイルはデータベースではないか、壊れています。"},
        {"another program's database", foreign, "NYUKA.INVALUE"},
        {"a server that cannot be reached", "127.0.0.1/1:/srv/PLANTKANRI.FDB",
         "データベースサーバーに接続できません。"},
        {"a new file", fresh, ""},
        {"an older database", older, ""},
    };
    // current follows the last path that was used successfully. Each failure message must say the
    // program goes on with current. Settings and DataPath must equal current after every case.
    QString current = first;
    for (const Case &c : cases) {
        // Returns whether the path was taken.
        const bool used = window.UseDataPath(c.path);
        const auto messages = TestEnv::TakeMessages();
        if (c.says.isEmpty()) {
            EXPECT_TRUE(used) << c.name;
            EXPECT_TRUE(messages.isEmpty()) << c.name << ": " << messages.value(0).text.toStdString();
            current = c.path;
            // A used path gets the full schema, including MotoID even for the older database.
            EXPECT_TRUE(TableExist(c.path, "ZAIRYOSHIYOU")) << c.name;
            EXPECT_TRUE(FieldExist(c.path, "Zairyo", "MotoID")) << c.name;
        } else {
            EXPECT_FALSE(used) << c.name;
            ASSERT_EQ(messages.size(), 1) << c.name;
            EXPECT_EQ(messages[0].kind, MessageKind::Error) << c.name;
            const QString &text = messages[0].text;
            EXPECT_TRUE(text.contains(c.path)) << c.name << ": " << text.toStdString();
            EXPECT_TRUE(text.contains(c.says)) << c.name << ": " << text.toStdString();
            EXPECT_TRUE(text.contains("今までどおり " + current)) << c.name << ": " << text.toStdString();
        }
        EXPECT_EQ(GetKeyValue(kData), current) << c.name;
        EXPECT_EQ(DataPath(), current) << c.name;
    }

    // Nothing was made where the choice failed, and nothing that was there is gone.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(Bytes(memo), memoBytes);
    // The foreign database is still in place.
    EXPECT_TRUE(QFileInfo(foreign).isFile());

    // The next start works on the database last chosen with success, without a word.
    TfMain next(QDate(2024, 2, 16));
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
    // The next start uses the older database, the last success, and says nothing.
    EXPECT_EQ(DataPath(), older);
}

TEST_F(MainMenu, DatabaseChooserOpensInTheDatabaseFolderAndShowsItsColumnsInJapanese)
{
    const QString folder = TestEnv::NewFolder("plant");
    const QString file = folder + "/PLANTKANRI.FDB";
    // A subfolder, so the chooser shows a folder row beside the file row.
    ASSERT_TRUE(QDir(folder).mkdir("backup"));
    PutKeyValue(kData, file);
    TfMain window(QDate(2024, 2, 15));
    window.show();
    ASSERT_TRUE(TestEnv::TakeMessages().isEmpty());

    const QString chosen = folder + "/NEW.FDB";
    QString title, opened;
    ShownRow fileRow, folderRow;
    // The menu item opens a QFileDialog. The callback records its title, its starting folder and
    // two rows, then types a new name and presses Enter, which accepts the dialog.
    EXPECT_TRUE(GuiTest::WhileModal<QFileDialog>([&] { window.MenuItem("データ格納場所の設定")->trigger(); },
                                                 [&](QFileDialog *dialog) {
                                                     title = dialog->windowTitle();
                                                     opened = dialog->directory().absolutePath();
                                                     fileRow = RowShown(dialog, "PLANTKANRI.FDB");
                                                     folderRow = RowShown(dialog, "backup");
                                                     // A new file's name typed, then Enter.
                                                     auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
                                                     ASSERT_TRUE(name);
                                                     name->setText("NEW.FDB");
                                                     QTest::keyClick(name, Qt::Key_Return);
                                                 }));
    EXPECT_EQ(title, "データ格納場所の設定");
    EXPECT_EQ(QDir(opened), QDir(folder));
    const QFileInfo info(file);
    // Size is expected in whole kilobytes, rounded up and formatted for the Japanese locale. For
    // example, 1025 bytes gives (1025 + 1023) / 1024 = 2, shown as "2 KB".
    const QString kilobytes = QLocale(QLocale::Japanese).toString((info.size() + 1023) / 1024);
    EXPECT_EQ(fileRow.texts, QStringList({"PLANTKANRI.FDB", kilobytes + " KB", "FDB ファイル",
                                          info.lastModified().toString("yyyy/MM/dd HH:mm")}));
    EXPECT_TRUE(fileRow.fits);
    ASSERT_EQ(folderRow.texts.size(), 4);
    // A folder row has no size text, and "フォルダー" as its type.
    EXPECT_EQ(folderRow.texts[1], "");
    EXPECT_EQ(folderRow.texts[2], "フォルダー");
    EXPECT_TRUE(folderRow.fits);
    // Accepting the new name stores it and creates its database.
    EXPECT_EQ(GetKeyValue(kData), chosen);
    EXPECT_TRUE(TableExist(chosen, "Nyuka"));

    // A database whose folder is gone: the chooser opens in the home folder; a cancel
    // changes nothing.
    const QString gone = TestEnv::NewFolder("gone") + "/no/such/PLANTKANRI.FDB";
    // SetDataPath changes the current path only; the setting still holds chosen.
    SetDataPath(gone);
    EXPECT_TRUE(GuiTest::WhileModal<QFileDialog>([&] { window.ChooseDataPath(); },
                                                 [&](QFileDialog *dialog) {
                                                     opened = dialog->directory().absolutePath();
                                                     dialog->reject();
                                                 }));
    EXPECT_EQ(QDir(opened), QDir(QDir::homePath()));
    // A cancel leaves both the current path and the setting as they were.
    EXPECT_EQ(DataPath(), gone);
    EXPECT_EQ(GetKeyValue(kData), chosen);
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

// A button or menu item stays disabled until a screen is connected to it: none may be left over.
TEST_F(MainMenu, EveryButtonAndMenuItemIsConnected)
{
    PutKeyValue(kData, TestEnv::NewDatabasePath());
    TfMain window(QDate(2024, 2, 15));
    // Both buttons and actions must be enabled; a disabled one names itself in the failure.
    for (QPushButton *button : window.findChildren<QPushButton *>())
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    for (QAction *item : window.findChildren<QAction *>())
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
}

TEST_F(MainMenu, DataButtonsOpenTheirScreensAndKeepTheMonth)
{
    PutKeyValue(kData, TestEnv::NewDatabasePath());
    TfMain window(QDate(2024, 2, 15));
    window.show();
    // Pairs of a button caption and the title of the screen it opens.
    const std::pair<const char *, const char *> screens[] = {
        {"材料区分名", "材料区分"},
        {"材料名", "材料の登録"},
        {"単位体積質量", "材料の単位体積質量"},
        {"JV構成員", "共同企業体登録"},
        {"仕入先", "仕入先登録"},
    };
    for (const auto &[caption, title] : screens) {
        QString seen;
        bool closesOnRegister = true;
        // Fires inside the screen's modal loop. It records the title, reads the close-on-register
        // flag of the three screens that have one, and closes the screen so click returns.
        QTimer::singleShot(0, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                seen = dialog->windowTitle();
                if (auto *zairyo = qobject_cast<TfEditZairyo *>(dialog))
                    closesOnRegister = zairyo->CloseOnRegister();
                if (auto *kouseiin = qobject_cast<TfEditKouseiin *>(dialog))
                    closesOnRegister = kouseiin->CloseOnRegister();
                if (auto *shiiresaki = qobject_cast<TfShiiresaki *>(dialog))
                    closesOnRegister = shiiresaki->CloseOnRegister();
                dialog->close();
            }
        });
        // click returns only after the screen is closed.
        window.Button(caption)->click();
        EXPECT_EQ(seen, title) << caption;
        // Several records can be registered in one visit of these three screens.
        const bool staysOpen = QString(caption) == "材料名" || QString(caption) == "JV構成員"
                               || QString(caption) == "仕入先";
        EXPECT_EQ(closesOnRegister, !staysOpen) << caption;
        // Opening these screens leaves the main menu's month as it was.
        EXPECT_EQ(window.Frame()->Caption(), "2024年02月") << caption;
    }
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

TEST_F(MainMenu, FileMenuOpensTheWeighbridgeImport)
{
    PutKeyValue(kData, TestEnv::NewDatabasePath());
    TfMain window(QDate(2024, 2, 15));
    window.show();
    QString seen;
    // The menu item opens the import dialog modally; the callback rejects it.
    EXPECT_TRUE(GuiTest::WhileModal<TfKeiryouTorikomi>([&] { window.MenuItem("計量データ取込")->trigger(); },
                                                      [&](TfKeiryouTorikomi *dialog) {
                                                          seen = dialog->windowTitle();
                                                          dialog->reject();
                                                      }));
    EXPECT_EQ(seen, "計量データ取込");
    EXPECT_EQ(window.Frame()->Caption(), "2024年02月");
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

// Screens stepped two months on: most hand their month back to the main menu; the usage
// breakdown leaves the main menu's month as it was.
TEST_F(MainMenu, MonthScreensHandTheirMonthBackByTheirRule)
{
    const QString file = TestEnv::NewDatabasePath();
    Fixtures::MakeSmallPlant(file);
    PutKeyValue(kData, file);
    TfMain window(QDate(2024, 4, 15));
    window.show();
    // Each tuple holds a button caption, the screen's title and the main menu caption expected
    // afterwards.
    const std::tuple<const char *, const char *, const char *> screens[] = {
        {"材料入力", "材料入力", "2024年06月"},         {"入荷量日報出力", "入荷量日報", "2024年06月"},
        {"月報出力", "入荷量月報", "2024年06月"},       {"材料突合せ", "材料突合", "2024年06月"},
        {"使用材料入力", "使用材料入力", "2024年06月"}, {"合材出荷状況", "合材出荷状況", "2024年06月"},
        {"使用量内訳", "Form19", "2024年04月"}};
    for (const auto &[caption, title, after] : screens) {
        // Reset on each pass to April 2024, since the screen before moved the month to June.
        PutKeyValue(kPeriod, "2024/04/01\t2024/04/30");
        PutKeyValue(kYear, "2024/04/01\t2025/03/31");
        window.Frame()->SetDate(QDate(2024, 4, 1));
        QString seen;
        QTimer::singleShot(0, [&] {
            QWidget *screen = QApplication::activeModalWidget();
            if (!screen)
                return;
            seen = screen->windowTitle();
            auto *frame = screen->findChild<TFrame6 *>();
            // Two clicks on the screen's own month selector move April to June.
            frame->NextButton()->click();
            frame->NextButton()->click();
            screen->close();
        });
        window.Button(caption)->click();
        EXPECT_EQ(seen, title) << caption;
        // The usage breakdown screen leaves the caption at April. The stored period still moves to
        // June for every screen.
        EXPECT_EQ(window.Frame()->Caption(), after) << caption;
        EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30") << caption;
    }
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

// The opening-stock screen shows the plant year's first month; the main menu keeps its own.
TEST_F(MainMenu, OpeningStockLeavesTheMainMenusMonth)
{
    const QString file = TestEnv::NewDatabasePath();
    Fixtures::MakeSmallPlant(file);
    PutKeyValue(kData, file);
    // The plant year begins April 2024, while the main menu shows June.
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    TfMain window(QDate(2024, 6, 15));
    window.show();
    window.Frame()->SetDate(QDate(2024, 6, 1));
    QString seen, periodWhileOpen;
    QTimer::singleShot(0, [&] {
        QWidget *screen = QApplication::activeModalWidget();
        if (!screen)
            return;
        seen = screen->windowTitle() + " " + screen->findChild<TFrame6 *>()->Caption();
        periodWhileOpen = GetKeyValue(kPeriod);
        screen->close();
    });
    window.Button("期首在庫入力")->click();
    // While open, the screen and the stored period show April. After it closes, the menu still
    // shows June and the stored period is June again.
    EXPECT_EQ(seen, "期首在庫確認 2024年04月");
    EXPECT_EQ(periodWhileOpen, "2024/04/01\t2024/04/30");
    EXPECT_EQ(window.Frame()->Caption(), "2024年06月");
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30");
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

// ---- The month selector ----------------------------------------------------------------

TEST(PlantDateFrame, StepsMonthsAndRollsThePlantYear)
{
    // Each case stores a period and a plant year, steps once, then checks the new period, year and
    // caption. Stepping into April starts the next plant year, and stepping into March goes back
    // one. A period starting on the 21st keeps its day. A 31st that February lacks becomes
    // 2024/02/29, with 2024/03/28 as the end. The caption follows the period's start month.
    struct Case {
        const char *name;
        const char *period;
        const char *year;
        int step;
        const char *period2;
        const char *year2;
        const char *caption;
    } cases[] = {
        {"into April rolls forward", "2024/03/01\t2024/03/31", "2023/04/01\t2024/03/31", +1,
         "2024/04/01\t2024/04/30", "2024/04/01\t2025/03/31", "2024年04月"},
        {"into March rolls back", "2024/04/01\t2024/04/30", "2024/04/01\t2025/03/31", -1,
         "2024/03/01\t2024/03/31", "2023/04/01\t2024/03/31", "2024年03月"},
        {"December to January", "2024/12/01\t2024/12/31", "2024/04/01\t2025/03/31", +1,
         "2025/01/01\t2025/01/31", "2024/04/01\t2025/03/31", "2025年01月"},
        {"January to December", "2025/01/01\t2025/01/31", "2024/04/01\t2025/03/31", -1,
         "2024/12/01\t2024/12/31", "2024/04/01\t2025/03/31", "2024年12月"},
        {"closing-day cycle keeps its day", "2024/05/21\t2024/06/20", "2024/04/01\t2025/03/31", -1,
         "2024/04/21\t2024/05/20", "2024/04/01\t2025/03/31", "2024年04月"},
        {"a day the month lacks becomes its last", "2024/01/31\t2024/02/29", "2023/04/01\t2024/03/31",
         +1, "2024/02/29\t2024/03/28", "2023/04/01\t2024/03/31", "2024年02月"},
    };
    for (const Case &c : cases) {
        TestEnv::ResetSettings();
        PutKeyValue(kPeriod, c.period);
        PutKeyValue(kYear, c.year);
        TFrame6 frame;
        int stepped = 0;
        // Stepped must be sent exactly once per click.
        QObject::connect(&frame, &TFrame6::Stepped, [&] { ++stepped; });
        (c.step < 0 ? frame.PreviousButton() : frame.NextButton())->click();
        EXPECT_EQ(GetKeyValue(kPeriod), c.period2) << c.name;
        EXPECT_EQ(GetKeyValue(kYear), c.year2) << c.name;
        EXPECT_EQ(frame.Caption(), c.caption) << c.name;
        EXPECT_EQ(stepped, 1) << c.name;
    }
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

TEST(PlantDateFrame, ScreenRunsFirstAndCanStopTheStep)
{
    TestEnv::ResetSettings();
    TestEnv::TakeMessages();
    PutKeyValue(kPeriod, "2024/05/01\t2024/05/31");
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    TFrame6 frame;
    QStringList seen;
    // BeforeStep runs before the period changes, so it sees May.
    frame.BeforeStep = [&] { seen << GetKeyValue(kPeriod); };
    frame.NextButton()->click();
    EXPECT_EQ(seen, QStringList{"2024/05/01\t2024/05/31"});
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30");

    // An AppError from BeforeStep stops the step. The period stays June and the error text is the
    // only message.
    frame.BeforeStep = [] { throw AppError("保存できません"); };
    frame.PreviousButton()->click();
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30");
    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "保存できません");
}

TEST(PlantDateFrame, SetDateStoresTheWholeCalendarMonth)
{
    TestEnv::ResetSettings();
    TFrame6 frame;
    // Any day stores its whole calendar month: 17 February 2024 gives 2024/02/01 to 2024/02/29 and
    // a plant date of the 1st.
    frame.SetDate(QDate(2024, 2, 17));
    EXPECT_EQ(frame.PlantDate(), QDate(2024, 2, 1));
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/02/01\t2024/02/29");
    EXPECT_EQ(frame.Caption(), "2024年02月");
}

TEST(PlantDateFrame, DamagedPlantYearIsReportedAndTheMonthStillMoves)
{
    TestEnv::ResetSettings();
    TestEnv::TakeMessages();
    PutKeyValue(kPeriod, "2024/05/01\t2024/05/31");
    // The plant year cannot be read. The step still happens and Stepped is sent once, with one
    // error message.
    PutKeyValue(kYear, "garbage");
    TFrame6 frame;
    int stepped = 0;
    QObject::connect(&frame, &TFrame6::Stepped, [&] { ++stepped; });
    frame.NextButton()->click();
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/01\t2024/06/30");
    EXPECT_EQ(stepped, 1); // screens still refresh for the month now shown
    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
}

// ---- Shared helpers ---------------------------------------------------------------------

TEST(ExchangeItem, SwapsTextsButNotRowData)
{
    QTreeWidget list;
    list.setColumnCount(3);
    // Three rows; each stores its index as UserRole data on column 0.
    for (int i = 0; i < 3; ++i) {
        auto *item = new QTreeWidgetItem(&list, {QString("name%1").arg(i), QString("a%1").arg(i),
                                                 QString("b%1").arg(i)});
        item->setData(0, Qt::UserRole, i);
    }
    // Swapping rows 0 and 2 exchanges the text of all three columns, but the UserRole data stays
    // with its row, so row 0 still holds 0.
    ExchangeItem(&list, 0, 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "name2");
    EXPECT_EQ(list.topLevelItem(0)->text(2), "b2");
    EXPECT_EQ(list.topLevelItem(2)->text(1), "a0");
    EXPECT_EQ(list.topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);
    // Swapping a row with itself leaves its texts as they were.
    ExchangeItem(&list, 1, 1);
    EXPECT_EQ(list.topLevelItem(1)->text(0), "name1");
    EXPECT_EQ(list.topLevelItem(1)->text(2), "b1");
}
