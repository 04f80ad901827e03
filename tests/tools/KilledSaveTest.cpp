// A save killed at any moment: a child saves a large month (eight members, every day
// filled) through the arrivals screen's own save over and over and is killed at random
// moments. Afterwards the file opens, the check accepts it, and the month holds one
// round's figures whole (or what it held before the first save), never a mix.
// MELSUTO_KILLS sets how many kills (50 by default).
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

TEST(KilledSave, AMonthHoldsOneSaveWholeAfterEveryKill)
{
    const QString saver = qEnvironmentVariable("MELSUTO_SAVE_LOOP");
    if (saver.isEmpty())
        GTEST_SKIP() << "MELSUTO_SAVE_LOOP names the saving child";
    const int kills = qEnvironmentVariableIntValue("MELSUTO_KILLS") > 0 ? qEnvironmentVariableIntValue("MELSUTO_KILLS") : 50;

    TestEnv::ResetSettings();
    const QString file = TestEnv::NewDatabasePath("killed");
    ASSERT_EQ(TestEnv::RunProgram({"--demo-data", file, "--members", "8", "--materials", "12"}).exitCode, 0);
    PutKeyValue("プラント期間", "2024/05/01\t2024/05/31");
    // The month of the first material in display order, as the screen shows it.
    const QString month = "select InValue from Nyuka where Hiduke between '2024-05-01' and '2024-05-31' and ZairyoID = "
                          "(select first 1 ID from Zairyo order by Ord)";
    const QList<QStringList> before = TestEnv::Select(file, month, {"InValue"});

    int whole = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess child;
        child.start(saver, {file});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(300 + QRandomGenerator::global()->bounded(700));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();

        const TestEnv::Outcome check = TestEnv::RunProgram({"--check-db", "--db", file});
        ASSERT_EQ(check.exitCode, 0) << "kill " << kill << ": " << check.err.toStdString();
        const QList<QStringList> rows = TestEnv::Select(file, month, {"InValue"});
        QSet<QString> figures;
        for (const QStringList &row : rows)
            figures.insert(row.value(0));
        if (rows == before)
            continue;
        ASSERT_EQ(figures.size(), 1) << "kill " << kill << ": a month of mixed saves";
        EXPECT_TRUE(figures.begin()->endsWith(".25")) << figures.begin()->toStdString();
        ++whole;
    }
    EXPECT_GT(whole, kills / 2); // most kills land after some save
}
