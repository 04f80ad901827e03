/*
 * Holds what the test programs share: the messages recorded in place of message boxes, and a
 * counter that keeps every new database path, folder and junk file under the MELSUTO_TEST_ROOT
 * folder apart. Execute and Select each open their own connection through FdcCreate, and Execute
 * commits once after all its statements. RunProgram starts the program as a child process, found
 * through MELSUTO_BIN or beside the test binary. RunExport gives it a fresh output file and reads
 * back what it wrote.
 */
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace TestEnv {

namespace {
// Filled by RecordMessage, which the test start-up installs as the message handler; only
// TakeMessages empties it.
QList<Shown> g_messages;
// Shared by NewDatabasePath and NewFolder, so names never repeat within one process even across
// stems: a first "test-1.FDB" and then NewFolder() gives "dir-2".
QAtomicInteger<int> g_counter;
} // namespace

void RecordMessage(MessageKind kind, const QString &text)
{
    g_messages.append({kind, text});
}

QString NewDatabasePath(const QString &stem)
{
    // The first arg fills %1 and %2, the second fills %3 with the pre-incremented counter, so the
    // first path ends "-1.FDB".
    return QStringLiteral("%1/%2-%3.FDB")
        .arg(qEnvironmentVariable("MELSUTO_TEST_ROOT"), stem)
        .arg(++g_counter);
}

QString UseNewDatabase(const QString &stem)
{
    const QString path = NewDatabasePath(stem);
    CheckDatabaseFile(path);
    SetDataPath(path);
    return path;
}

QString NewFolder(const QString &stem)
{
    const QString path = QStringLiteral("%1/%2-%3")
                             .arg(qEnvironmentVariable("MELSUTO_TEST_ROOT"), stem)
                             .arg(++g_counter);
    QDir().mkpath(path);
    return path;
}

QString NewJunkFile(const QByteArray &bytes)
{
    const QString path = NewDatabasePath(QStringLiteral("junk"));
    QFile file(path);
    // A short write counts as a failure too; qFatal ends the whole test program, not just the
    // running test.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void Execute(const QString &file, const QStringList &statements)
{
    Fdc fdc = FdcCreate(file);
    for (const QString &statement : statements) {
        fdc.Query().SetSql({statement});
        fdc.Query().ExecSQL();
    }
    fdc.Commit();
}

void RefuseInserts(const QString &file, const QString &table, const QString &condition, const QString &message)
{
    // The exception is created and committed in its own call before the trigger that raises it.
    // For table "Nyuka" and condition "new.KID = 3" this gives trigger NyukaRefuse raising
    // NyukaRefused.
    Execute(file, {QStringLiteral("create exception %1Refused '%2'").arg(table, message)});
    Execute(file, {QStringLiteral("create trigger %1Refuse for %1 before insert as "
                                  "begin if (%2) then exception %1Refused; end")
                       .arg(table, condition)});
}

QList<QStringList> Select(const QString &file, const QString &sql, const QStringList &columns)
{
    QList<QStringList> rows;
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    q.SetSql({sql});
    q.Open();
    for (; !q.Eof(); q.Next()) {
        QStringList texts;
        for (const QString &column : columns)
            texts << q.FieldByName(column).AsString().split(QLatin1Char('\t'));
        rows << texts;
    }
    return rows;
}

void ResetSettings()
{
    QFile::remove(SettingsLocation());
}

QList<Shown> TakeMessages()
{
    // Hands back the collected messages and leaves an empty list for the next call.
    return std::exchange(g_messages, {});
}

QString TakeOneError()
{
    const QList<Shown> shown = TakeMessages();
    // Zero messages, two messages, or one that is no error all fail. The empty text returned then
    // makes any later contains() check fail as well.
    if (shown.size() != 1 || shown[0].kind != MessageKind::Error) {
        ADD_FAILURE() << shown.size() << " messages instead of one error";
        return {};
    }
    return shown[0].text;
}

QString ProgramPath()
{
    const QString fromCTest = qEnvironmentVariable("MELSUTO_BIN");
    // Without MELSUTO_BIN, the program is looked for one folder above the test binary's own.
    return fromCTest.isEmpty() ? QCoreApplication::applicationDirPath() + "/../pMelsuto" : fromCTest;
}

Outcome RunProgram(const QStringList &arguments)
{
    QProcess process;
    process.start(ProgramPath(), arguments);
    // 120000 ms is the two minutes the header promises.
    if (!process.waitForFinished(120000))
        return {-1, {}, QStringLiteral("did not finish")};
    // A crash counts as -1 whatever exit code the process reported.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString RunExport(const QStringList &arguments)
{
    // A new folder for each call, so a file from an earlier run cannot pass for this run's output.
    const QString out = NewFolder(QStringLiteral("export")) + QStringLiteral("/out.tsv");
    const Outcome run = RunProgram(arguments + QStringList{QStringLiteral("--out"), out});
    QFile file(out);
    if (run.exitCode != 0 || !file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "exit code " << run.exitCode << ": " << run.err.toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace TestEnv
