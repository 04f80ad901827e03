// The program run from the command line: version, database check, errors.
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Result of one run of the program: its exit code and both output streams, each decoded as UTF-8.
struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

// Starts the program with the given arguments and waits up to 60 seconds for it to end. A run that
// does not finish in time gets exit code -1, empty output and the error text "did not finish", so
// a hung program fails the exit-code checks instead of passing them.
Outcome RunProgram(const QStringList &arguments)
{
    QProcess process;
    process.start(TestEnv::ProgramPath(), arguments);
    if (!process.waitForFinished(60000))
        return {-1, {}, "did not finish"};
    // A crash is not a normal exit, so it also reports -1 rather than whatever exit code QProcess
    // holds for it.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(CommandLine, PrintsVersion)
{
    const Outcome run = RunProgram({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Ver.0.1.0.1\n");
}

TEST(CommandLine, CheckDbCreatesTheFileWithoutTouchingSettings)
{
    TestEnv::ResetSettings();
    PutKeyValue("プラントデータ", "/stored/elsewhere.FDB");
    const QString file = TestEnv::NewDatabasePath();

    // The program runs twice on the same file. The first run creates the database and the second
    // checks the one already there; both runs must end with 0.
    for (int run = 0; run < 2; ++run) {
        const Outcome result = RunProgram({"--check-db", "--db", file});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(TableExist(file, "Zairyo"));
    // The setting still holds the path stored before, although both runs worked on the file given
    // with --db.
    EXPECT_EQ(GetKeyValue("プラントデータ"), "/stored/elsewhere.FDB");
}

TEST(CommandLine, CheckDbUsesTheStoredPathWithoutDb)
{
    TestEnv::ResetSettings();
    const QString file = TestEnv::NewDatabasePath();
    PutKeyValue("プラントデータ", file);
    // With no --db option, the check works on the path stored in the settings.
    const Outcome run = RunProgram({"--check-db"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(TableExist(file, "Nyuka"));
}

TEST(CommandLine, ErrorsAreOneLineAndExitNonZero)
{
    const QString garbage = TestEnv::NewJunkFile("not a database");
    struct Case {
        QStringList arguments;
        QString mentions;
    } cases[] = {
        {{"--check-db", "--db", garbage}, garbage},
        {{"--no-such-option"}, "no-such-option"},
        {{"--db", garbage}, "--help"},
    };
    // Every case must exit non-zero and write one line to stderr, with exactly one newline, that
    // contains the expected text. The third case passes --db without --check-db, and its line must
    // point to --help.
    for (const Case &c : cases) {
        const Outcome run = RunProgram(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}
