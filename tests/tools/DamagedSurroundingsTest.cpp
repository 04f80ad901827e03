// Damaged surroundings: settings values and database files as a broken disk, a careless
// edit or another program may leave them. The program starts (main window on the
// offscreen platform, and from the command line), tells at most one clear message per
// action naming the file and the cause, cut to a readable length, keeps running and
// writes nothing it should not.
#include "Fixtures.h"
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/Acelib.h"
#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "shell/uMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Longer lines than this are cut by the message boxes (a few characters say how much).
constexpr int kReadableLine = 340;

void ExpectReadable(const QString &text, const std::string &context)
{
    for (const QString &line : text.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), kReadableLine) << context;
}

// What a database holds, table by table: the number of rows.
QStringList Snapshot(const QString &file)
{
    QStringList counts;
    const QList<QStringList> tables =
        TestEnv::Select(file, "select trim(rdb$relation_name) as T from rdb$relations where rdb$system_flag = 0 "
                              "order by 1",
                        {"T"});
    for (const QStringList &table : tables)
        counts << table[0] + QLatin1Char('=')
                      + TestEnv::Select(file, "select count(*) as N from " + table[0], {"N"}).value(0).value(0);
    return counts;
}

// Every file of a folder with its size, hidden ones included.
QStringList Listing(const QString &folder)
{
    QStringList files;
    for (const QFileInfo &info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        files << info.fileName() + QLatin1Char(' ') + QString::number(info.size());
    return files;
}

// Starts the main window as on a double click and shows it; the messages it showed.
QList<TestEnv::Shown> StartMainWindow(std::unique_ptr<TfMain> &window)
{
    TestEnv::TakeMessages();
    window = std::make_unique<TfMain>(QDate(2024, 5, 15));
    window->show();
    QApplication::processEvents();
    return TestEnv::TakeMessages();
}

// Opens what the main window's button or menu item opens and closes it again; the
// messages shown meanwhile.
QList<TestEnv::Shown> OpenAndClose(TfMain &window, const QString &caption)
{
    TestEnv::TakeMessages();
    const auto open = [&] {
        if (QPushButton *button = window.Button(caption))
            button->click();
        else
            window.MenuItem(caption)->trigger();
    };
    GuiTest::WhileModalDialog(
        open, [](QDialog *) { return true; }, [](QDialog *dialog) { dialog->reject(); }, &window);
    return TestEnv::TakeMessages();
}

// One message at most, every line readable.
void ExpectAtMostOneReadableMessage(const QList<TestEnv::Shown> &shown, const std::string &context)
{
    EXPECT_LE(shown.size(), 1) << context;
    for (const TestEnv::Shown &message : shown)
        ExpectReadable(message.text, context);
}

// A command-line run ends by itself with 0 or 1, and a failure is one readable line.
void ExpectCalmRun(const TestEnv::Outcome &run, const std::string &context)
{
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << context << ": exit " << run.exitCode;
    if (run.exitCode != 0) {
        // The message's lines, each cut to a readable length, joined in one.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << context << ": " << run.err.left(600).toStdString();
        EXPECT_LE(run.err.size(), 3 * kReadableLine) << context;
    }
}

class DamagedSurroundings : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(TestEnv::NewFolder("data")));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_savedDataHome); }

    // Settings of a plant in use: its month, its year and its database.
    static void UsePlant(const QString &file)
    {
        TestEnv::ResetSettings();
        PutKeyValue(SettingName::PlantPeriod, "2024/04/01\t2024/04/30");
        PutKeyValue(SettingName::PlantYear, "2024/04/01\t2025/03/31");
        PutKeyValue(SettingName::DataPath, file);
        PutKeyValue(SettingName::JvName, "テスト");
    }

    QByteArray m_savedDataHome;
};

// Ten megabytes of text mixing the pieces the readers split on.
QString TenMegabytes()
{
    const QString piece = QStringLiteral("2024/13/45\t9,999.5あ:/\\");
    QString text;
    text.reserve(10'000'000 / 2);
    while (text.size() * 2 < 10'000'000)
        text += piece;
    return text;
}

} // namespace

// Each settings value damaged in turn, three ways; then the screen that reads it opened.
TEST_F(DamagedSurroundings, DamagedSettingsValuesAreToldAndNothingIsWritten)
{
    const QString file = TestEnv::NewDatabasePath("plant");
    Fixtures::MakeSmallPlant(file);
    const QStringList before = Snapshot(file);

    // The settings value and what reads it (a main-menu button or a settings menu item).
    const std::pair<QString, QString> values[] = {
        {SettingName::PlantPeriod, "材料入力"},       {SettingName::PlantYear, "材料入力"},
        {SettingName::DataPath, "材料区分名"},         {SettingName::JvName, "合材出荷状況"},
        {SettingName::StartMonth, "JV構成員"},         {SettingName::Printer, "入荷量日報出力"},
        {SettingName::Copies, "月報出力"},             {SettingName::Distribution, "材料分配方法"},
        {SettingName::Supplier, "材料突合せ"},         {SettingName::LastKubun, "単位体積質量"},
        {SettingName::BackupPath, "データのコピー"},   {SettingName::RoundOn, "要約月報"},
    };
    const std::pair<const char *, QString> damages[] = {
        {"garbage", QStringLiteral("\x01\x7f\t\t:%1%n/..\\\\?*|<>\u3000ー-1e308 99/99/9999\t")},
        {"empty", QString()},
        {"10 MB", TenMegabytes()},
    };
    for (const auto &[name, reader] : values) {
        for (const auto &[damage, value] : damages) {
            const std::string context = (name + " " + damage).toStdString();
            SCOPED_TRACE(context);
            UsePlant(file);
            PutKeyValue(name, value);

            std::unique_ptr<TfMain> window;
            ExpectAtMostOneReadableMessage(StartMainWindow(window), context + " start");
            EXPECT_TRUE(window->isVisible());

            ExpectCalmRun(TestEnv::RunProgram({"--check-db"}), context + " --check-db");
            const QString out = TestEnv::NewFolder("export") + "/out.tsv";
            ExpectCalmRun(TestEnv::RunProgram({"--export", "geppou", "--period", "2024-04", "--out", out}),
                          context + " --export");

            // Left as it was, but where an empty value means a first start (month and year)
            // or no chosen database (the default one, which the start tells).
            const bool repaired = value.isEmpty() && (name == SettingName::PlantPeriod || name == SettingName::DataPath);
            if (!repaired) {
                EXPECT_TRUE(GetKeyValue(name) == value);
            }

            // A screen opened by hand may store the month it shows, as always.
            ExpectAtMostOneReadableMessage(OpenAndClose(*window, reader), context + " " + reader.toStdString());
            window.reset();
            EXPECT_EQ(Snapshot(file), before);
        }
    }
}

namespace {

// A database path gone wrong: made in folder from a good database file.
struct PathCase {
    const char *name;
    std::function<QString(const QString &folder, const QString &good)> make;
    const char *cause; // a piece of the message's cause
};

QString Write(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

QByteArray Bytes(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A child holding the database with the engine in its exclusive mode, as a database
// server on the same PC would; killed when this goes.
class Holder {
public:
    Holder(const QString &file, const QString &folder)
    {
        QDir().mkpath(folder + "/lock");
        Write(folder + "/firebird.conf", "ServerMode = Super\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FIREBIRD", folder);
        environment.insert("FIREBIRD_LOCK", folder + "/lock");
        m_process.setProcessEnvironment(environment);
        m_process.start(qEnvironmentVariable("MELSUTO_HOLD"), {file});
        EXPECT_TRUE(m_process.waitForReadyRead(20000)) << m_process.readAllStandardError().toStdString();
    }
    ~Holder()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

} // namespace

// The database path names something the program cannot use: the main window still opens
// with one message naming the file and the cause, the command line says the same, and
// nothing is created, replaced or changed there.
TEST_F(DamagedSurroundings, UnusableDatabasePathsAreToldAndLeftAlone)
{
    const QString good = TestEnv::NewDatabasePath("good");
    Fixtures::MakeSmallPlant(good);
    const PathCase cases[] = {
        {"a folder", [](const QString &folder, const QString &) { return folder; }, "フォルダー"},
        {"an empty file", [](const QString &folder, const QString &) { return Write(folder + "/PLANT.FDB", {}); },
         "データベースではないか、壊れています"},
        {"a text file",
         [](const QString &folder, const QString &) { return Write(folder + "/PLANT.FDB", "ID\tNAME\n1\tA\n"); },
         "データベースではないか、壊れています"},
        {"a database cut to three quarters",
         [](const QString &folder, const QString &good) {
             const QByteArray whole = Bytes(good);
             return Write(folder + "/PLANT.FDB", whole.left(whole.size() * 3 / 4));
         },
         "データベースではないか、壊れています"},
        {"a database cut to its first pages",
         [](const QString &folder, const QString &good) {
             return Write(folder + "/PLANT.FDB", Bytes(good).left(64 * 1024));
         },
         "データベースではないか、壊れています"},
        {"a colon in the file name",
         [](const QString &folder, const QString &) { return folder + "/PLANT:2024.FDB"; }, "コロン"},
        {"a colon in a folder name",
         [](const QString &folder, const QString &good) {
             QDir().mkpath(folder + "/a:b");
             QFile::copy(good, folder + "/a:b/PLANT.FDB");
             return folder + "/a:b/PLANT.FDB";
         },
         "コロン"},
    };
    for (const PathCase &pathCase : cases) {
        SCOPED_TRACE(pathCase.name);
        const QString folder = TestEnv::NewFolder("place");
        const QString path = pathCase.make(folder, good);
        UsePlant(path);
        const QStringList files = Listing(folder);
        const QByteArray bytes = QFileInfo(path).isFile() ? Bytes(path) : QByteArray();

        std::unique_ptr<TfMain> window;
        const QList<TestEnv::Shown> shown = StartMainWindow(window);
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].kind, MessageKind::Error);
        EXPECT_TRUE(shown[0].text.contains(path)) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(pathCase.cause))) << shown[0].text.toStdString();
        window.reset();

        const TestEnv::Outcome run = TestEnv::RunProgram({"--check-db"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(path) && run.err.contains(QString::fromUtf8(pathCase.cause)))
            << run.err.toStdString();

        EXPECT_EQ(Listing(folder), files);
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(Bytes(path), bytes);
        }
        EXPECT_EQ(GetKeyValue(SettingName::DataPath), path);
    }
}

// A database another program holds for itself (the engine in its exclusive mode).
TEST_F(DamagedSurroundings, ADatabaseHeldByAnotherProgramIsTold)
{
    const QString file = TestEnv::NewDatabasePath("held");
    Fixtures::MakeSmallPlant(file);
    UsePlant(file);
    const QStringList before = Snapshot(file);
    {
        Holder holder(file, TestEnv::NewFolder("exclusive"));
        std::unique_ptr<TfMain> window;
        const QList<TestEnv::Shown> shown = StartMainWindow(window);
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.contains(file) && shown[0].text.contains("使用中")) << shown[0].text.toStdString();
        window.reset();

        const TestEnv::Outcome run = TestEnv::RunProgram({"--check-db"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(file) && run.err.contains("使用中")) << run.err.toStdString();
    }
    EXPECT_EQ(Snapshot(file), before);
}

// A stored path that is not absolute names the same file in the data folder whatever
// folder the program is started from.
TEST_F(DamagedSurroundings, ARelativeStoredPathDoesNotDependOnTheStartingFolder)
{
    UsePlant("PLANT.FDB");
    const QString expected = GetSpecialFolder(SpecialFolder::CommonAppData) + "/VENDARO/PLANT.FDB";
    QDir().mkpath(QFileInfo(expected).path()); // as the first start made it
    for (const QString &start : {TestEnv::NewFolder("start"), TestEnv::NewFolder("elsewhere")}) {
        QProcess process;
        process.setWorkingDirectory(start);
        process.start(TestEnv::ProgramPath(), {"--check-db"});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_TRUE(QDir(start).isEmpty()) << start.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(expected));

    const QString cwd = QDir::currentPath();
    QDir::setCurrent(TestEnv::NewFolder("start"));
    std::unique_ptr<TfMain> window;
    EXPECT_TRUE(StartMainWindow(window).isEmpty());
    EXPECT_EQ(QDir(DataPath()).absolutePath(), QDir(expected).absolutePath());
    QDir::setCurrent(cwd);
}

// A database folder the user may not write to: a new database cannot be made there. Run
// as an unprivileged user, since the superuser may write anywhere.
TEST_F(DamagedSurroundings, AFolderThatCannotBeWrittenIsTold)
{
    QTemporaryDir shared(QDir::tempPath() + "/melsuto-shared-XXXXXX");
    ASSERT_TRUE(shared.isValid());
    QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777));
    for (const char *sub : {"config", "home", "runtime"}) {
        QDir().mkpath(shared.path() + "/" + sub);
        QFile::setPermissions(shared.path() + "/" + sub, QFileDevice::Permissions(0x7777));
    }
    const QString locked = shared.path() + "/locked";
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString path = locked + "/PLANT.FDB";

    QStringList command{TestEnv::ProgramPath(), "--check-db", "--db", path};
    if (::geteuid() == 0)
        command = QStringList{"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"} + command;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", shared.path() + "/config");
    environment.insert("HOME", shared.path() + "/home");
    environment.insert("XDG_RUNTIME_DIR", shared.path() + "/runtime");
    process.setProcessEnvironment(environment);
    process.start(command.takeFirst(), command);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(path) && err.contains("書き込めません")) << err.toStdString();
    EXPECT_TRUE(QDir(locked).isEmpty());
}
