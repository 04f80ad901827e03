// Files made whole or not at all: a new database, a sample year and an export appear under
// their names only complete; a database cut short is reported; a full disk leaves nothing
// half made behind.
#include "Fixtures.h"
#include "TestEnv.h"

#include "common/AppError.h"
#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/mount.h>

namespace {

int Count(const QString &file, const QString &table)
{
    return TestEnv::Select(file, "select count(*) as N from " + table, {"N"}).value(0).value(0).toInt();
}

// Every file of the folder, hidden ones included.
QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Whichever statement of the creation fails (as when the program is killed there), the
// database's name holds either nothing or the whole database, classes included, and the
// next check makes it whole.
TEST(WholeFiles, ANewDatabaseAppearsOnlyComplete)
{
    const QString folder = TestEnv::NewFolder("create");
    const QString file = folder + "/PLANTKANRI.FDB";
    FailNthStatement(0);
    CheckDatabaseFile(file);
    const int statements = FailNthStatement(0);
    ASSERT_GT(statements, 20);
    QFile::remove(file);

    // Every third statement, and each of the last ones (the classes and their commit).
    for (int n = 1; n <= statements; n += n < statements - 12 ? 3 : 1) {
        FailNthStatement(n);
        EXPECT_THROW(CheckDatabaseFile(file), AppError) << n;
        FailNthStatement(0);
        const QStringList left = Files(folder);
        if (!left.isEmpty()) {
            ASSERT_EQ(left, QStringList{"PLANTKANRI.FDB"}) << n;
            EXPECT_EQ(Count(file, "ZairyoKubun"), 8) << n;
            QFile::remove(file);
        }
    }
    CheckDatabaseFile(file);
    EXPECT_EQ(Count(file, "ZairyoKubun"), 8);
}

TEST(WholeFiles, ACheckReportsADatabaseCutShort)
{
    const QString file = TestEnv::NewDatabasePath("cut");
    ASSERT_EQ(TestEnv::RunProgram({"--demo-data", file}).exitCode, 0);
    ASSERT_EQ(TestEnv::RunProgram({"--check-db", "--db", file}).exitCode, 0);
    QFile cut(file);
    ASSERT_TRUE(cut.resize(cut.size() * 3 / 4));
    const TestEnv::Outcome run = TestEnv::RunProgram({"--check-db", "--db", file});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QFileInfo(file).fileName())) << run.err.toStdString();
}

// A sample year killed at any moment leaves either no file or the whole year.
TEST(WholeFiles, AKilledSampleYearLeavesNoHalfYear)
{
    for (int round = 0; round < 6; ++round) {
        const QString file = TestEnv::NewFolder("sample") + "/SAMPLE.FDB";
        QProcess run;
        run.start(TestEnv::ProgramPath(), {"--demo-data", file, "--members", "8", "--materials", "60"});
        ASSERT_TRUE(run.waitForStarted());
        QThread::msleep(100 + QRandomGenerator::global()->bounded(900));
        ::kill(pid_t(run.processId()), SIGKILL);
        run.waitForFinished();
        if (QFileInfo::exists(file)) {
            EXPECT_EQ(TestEnv::RunProgram({"--check-db", "--db", file}).exitCode, 0);
            EXPECT_EQ(Count(file, "Kouseiin"), 8);
            EXPECT_EQ(Count(file, "GozaiSyukka"), 8); // written last
        }
    }
}

// An export replaces an earlier one in one step and leaves nothing else behind.
TEST(WholeFiles, AnExportReplacesTheEarlierOneInOneStep)
{
    TestEnv::ResetSettings();
    const QString db = TestEnv::NewDatabasePath("export");
    Fixtures::MakeSmallPlant(db);
    const QString folder = TestEnv::NewFolder("export");
    const QString pdf = folder + "/nippou.pdf";
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    ASSERT_EQ(TestEnv::RunProgram({"--export", "nippou", "--period", "2024-04", "--year-start", "2024-04-01",
                                   "--db", db, "--out", pdf})
                  .exitCode,
              0);
    EXPECT_EQ(Files(folder), QStringList{"nippou.pdf"});
    QFile replaced(pdf);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(replaced.read(5) == "%PDF-");
}

// On a full disk a new database and a sample year fail with a message and leave nothing
// under their names. Needs a small file system of its own (a tmpfs), which only a user
// allowed to mount one gets.
TEST(WholeFiles, AFullDiskLeavesNothingUnderTheName)
{
    const QString folder = TestEnv::NewFolder("full");
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    for (const QStringList &arguments : {QStringList{"--check-db", "--db", folder + "/NEW.FDB"},
                                         QStringList{"--demo-data", folder + "/SAMPLE.FDB"}}) {
        QProcess run;
        run.start(TestEnv::ProgramPath(), arguments);
        if (!run.waitForFinished(60000))
            run.kill(); // the engine may hang on a full disk; the name must still be free
        run.waitForFinished();
        EXPECT_FALSE(QFileInfo::exists(arguments[arguments.size() - 1])) << arguments.join(' ').toStdString();
    }
    ::umount(QFile::encodeName(folder).constData());
}
