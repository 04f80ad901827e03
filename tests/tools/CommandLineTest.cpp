// The program run from the command line: version, database check, errors.
#include "Fixtures.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "platform/StringGrid.h"
#include "reports/uNyukaGeppou.h"
#include "reports/uNyukaNippouPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

TEST(CommandLine, PrintsVersion)
{
    // The whole standard output is compared, trailing newline included.
    const TestEnv::Outcome run = TestEnv::RunProgram({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Ver.0.1.0.1\n");
}

TEST(CommandLine, CheckDbCreatesTheFileWithoutTouchingSettings)
{
    TestEnv::ResetSettings();
    // A different stored path, so the test can tell that --db overrides it without overwriting it.
    PutKeyValue("プラントデータ", "/stored/elsewhere.FDB");
    const QString file = TestEnv::NewDatabasePath();

    // The second run finds the file already made and must still succeed.
    for (int run = 0; run < 2; ++run) {
        const TestEnv::Outcome result = TestEnv::RunProgram({"--check-db", "--db", file});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(TableExist(file, "Zairyo"));
    EXPECT_EQ(GetKeyValue("プラントデータ"), "/stored/elsewhere.FDB");
}

TEST(CommandLine, CheckDbUsesTheStoredPathWithoutDb)
{
    TestEnv::ResetSettings();
    const QString file = TestEnv::NewDatabasePath();
    // No --db is given, so the run must take this stored value.
    PutKeyValue("プラントデータ", file);
    const TestEnv::Outcome run = TestEnv::RunProgram({"--check-db"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(TableExist(file, "Nyuka"));
}

TEST(CommandLine, ExportWritesTheScreensGridAndPages)
{
    TestEnv::ResetSettings();
    // Stored month and year far from the exported ones; the exports must leave both exactly as
    // they are.
    PutKeyValue("プラント期間", "2023/11/01\t2023/11/30");
    PutKeyValue("プラント年度", "2023/04/01\t2024/03/31");
    const QString file = TestEnv::NewDatabasePath();
    Fixtures::MakeSmallPlant(file);
    const QString folder = TestEnv::NewFolder("export");

    struct Case {
        const char *report;
        const char *heading; // printed in the title band of the page
    } cases[] = {{"nippou", "令和 6 年度"}, {"geppou", "令和 6 年度"}};
    for (const Case &c : cases) {
        const QString tsv = folder + "/" + c.report + ".tsv";
        const QString pdf = folder + "/" + c.report + ".pdf";
        // Each report is written twice; the suffix of --out picks the format, as the failing
        // ".txt" run in FailedExportWritesNothing shows.
        for (const QString &out : {tsv, pdf}) {
            const TestEnv::Outcome run = TestEnv::RunProgram({"--export", c.report, "--period", "2024-04", "--year-start", "2024-04-01",
                                            "--db", file, "--out", out});
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        }
        // The month and year held for the exports only.
        EXPECT_EQ(GetKeyValue("プラント期間"), "2023/11/01\t2023/11/30");
        EXPECT_EQ(GetKeyValue("プラント年度"), "2023/04/01\t2024/03/31");

        // The same grid the screen shows for that month, built in this process.
        SetDataPath(file);
        const TSettingsOverlay month;
        PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
        PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
        QString expected;
        if (QString(c.report) == "nippou")
            expected = [] { TfNyukaNippouPrint r; r.Refresh(); return r.Grid()->GridText(); }();
        else
            expected = [] { TfNyukaGeppou r; r.Refresh(); return r.Grid()->GridText(); }();
        QFile text(tsv);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(text.readAll()), expected) << c.report;
        EXPECT_TRUE(expected.contains("12.35")) << c.report; // 12.345 on 2024/04/15, two decimals

        QProcess pdftotext;
        // pdftotext writes the pages' text to standard output ("-"), which is searched for the
        // heading and a figure.
        pdftotext.start("pdftotext", {pdf, "-"});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        const QString pages = QString::fromUtf8(pdftotext.readAllStandardOutput());
        EXPECT_TRUE(pages.contains(c.heading)) << c.report;
        EXPECT_TRUE(pages.contains("12.35")) << c.report;
    }
}

TEST(CommandLine, FailedExportWritesNothing)
{
    TestEnv::ResetSettings();
    PutKeyValue("プラント期間", "2023/11/01\t2023/11/30");
    const QString file = TestEnv::NewDatabasePath();
    Fixtures::MakeSmallPlant(file);
    const QString folder = TestEnv::NewFolder("export");
    const QStringList outs = {folder + "/a.tsv", folder + "/b.pdf", folder + "/c.txt"};
    // Each run fails for its own reason: an unknown report, a missing database, month 13, an
    // unsupported ".txt" output, an unknown report with a valid month, and no --out at all.
    const QList<QStringList> runs = {
        {"--export", "bogus", "--db", file, "--out", outs[0]},
        {"--export", "nippou", "--db", folder + "/missing.FDB", "--out", outs[1]},
        {"--export", "nippou", "--period", "2024-13", "--db", file, "--out", outs[0]},
        {"--export", "nippou", "--db", file, "--out", outs[2]},
        {"--export", "bogus", "--period", "2024-05", "--db", file, "--out", outs[0]},
        {"--export", "nippou", "--db", file},
    };
    for (const QStringList &arguments : runs) {
        const TestEnv::Outcome run = TestEnv::RunProgram(arguments);
        EXPECT_NE(run.exitCode, 0) << arguments.join(' ').toStdString();
        // Exactly one line on standard error for each failure.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    for (const QString &out : outs)
        EXPECT_FALSE(QFileInfo::exists(out)) << out.toStdString();
    // Beyond the named outputs, no file is left in the folder, hidden ones included.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(GetKeyValue("プラント期間"), "2023/11/01\t2023/11/30");
}

// Exports of different months started together each write their own month, the same as
// when run alone.
TEST(CommandLine, ExportsRunningTogetherKeepTheirOwnMonths)
{
    TestEnv::ResetSettings();
    const QString file = TestEnv::NewDatabasePath();
    Fixtures::MakeSmallPlant(file);
    const QString folder = TestEnv::NewFolder("together");
    // The months are out of order, and March lies before the given year start.
    const QStringList months = {"2024-04", "2024-05", "2024-03", "2024-06"};
    const auto arguments = [&](const QString &month, const QString &out) {
        return QStringList{"--export", "nippou", "--period", month, "--year-start", "2024-04-01",
                           "--db", file, "--out", out};
    };
    const auto read = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    QStringList alone;
    for (const QString &month : months) {
        const QString out = folder + "/alone-" + month + ".tsv";
        ASSERT_EQ(TestEnv::RunProgram(arguments(month, out)).exitCode, 0);
        alone.append(QString::fromUtf8(read(out)));
    }
    // Without a difference between two months, the comparisons below could not show one run taking
    // another's month.
    EXPECT_NE(alone[0], alone[1]);

    // Three rounds give the runs more chances to overlap.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const QString &month : months) {
            // All four processes start before any is waited for, so they run at the same time.
            auto &run = runs.emplace_back(std::make_unique<QProcess>());
            run->start(TestEnv::ProgramPath(),
                       arguments(month, folder + QString("/together-%1-%2.tsv").arg(round).arg(month)));
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            ASSERT_TRUE(runs[i]->waitForFinished(120000));
            EXPECT_EQ(runs[i]->exitCode(), 0) << runs[i]->readAllStandardError().toStdString();
            // Each run's output must equal the file written when that same month ran alone.
            EXPECT_EQ(QString::fromUtf8(read(folder + QString("/together-%1-%2.tsv").arg(round).arg(months[i]))),
                      alone[i])
                << months[i].toStdString();
        }
    }
    // Settings were reset at the start, and no export may have stored a month since.
    EXPECT_EQ(GetKeyValue("プラント期間"), "");
}

TEST(CommandLine, ErrorsAreOneLineAndExitNonZero)
{
    // A file that exists but holds no database.
    const QString garbage = TestEnv::NewJunkFile("not a database");
    struct Case {
        QStringList arguments;
        QString mentions;
    } cases[] = {
        {{"--check-db", "--db", garbage}, garbage},
        {{"--no-such-option"}, "no-such-option"},
        {{"--db", garbage}, "--help"},
    };
    for (const Case &c : cases) {
        const TestEnv::Outcome run = TestEnv::RunProgram(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.mentions)) << run.err.toStdString();
        // Every kind of error is a single line on standard error.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}
