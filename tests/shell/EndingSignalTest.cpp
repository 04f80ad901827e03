// The program ends on SIGTERM and SIGINT, also after the database engine (which takes both
// signals for itself when it attaches) has started.
#include "TestEnv.h"

#include "common/RegistryUtility.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

TEST(EndingSignals, TheMainMenuEndsOnTermAndInt)
{
    TestEnv::ResetSettings();
    PutKeyValue("プラントデータ", TestEnv::UseNewDatabase("signals"));
    for (const int signal : {SIGTERM, SIGINT}) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(TestEnv::ProgramPath(), {});
        ASSERT_TRUE(program.waitForStarted());
        // Long enough for the start-up's schema check to have attached to the database.
        QThread::msleep(2000);
        ASSERT_EQ(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), signal);
        const bool ended = program.waitForFinished(5000);
        if (!ended)
            program.kill();
        EXPECT_TRUE(ended) << "signal " << signal;
        EXPECT_EQ(program.exitCode(), 128 + signal);
    }
}
