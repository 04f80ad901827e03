#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace TestEnv {

namespace {
QList<Shown> g_messages;
QAtomicInteger<int> g_counter;
} // namespace

void RecordMessage(MessageKind kind, const QString &text)
{
    g_messages.append({kind, text});
}

QString NewDatabasePath(const QString &stem)
{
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

void ResetSettings()
{
    QFile::remove(SettingsLocation());
}

QList<Shown> TakeMessages()
{
    return std::exchange(g_messages, {});
}

QString ProgramPath()
{
    const QString fromCTest = qEnvironmentVariable("MELSUTO_BIN");
    return fromCTest.isEmpty() ? QCoreApplication::applicationDirPath() + "/../pMelsuto" : fromCTest;
}

Outcome RunProgram(const QStringList &arguments)
{
    QProcess process;
    process.start(ProgramPath(), arguments);
    if (!process.waitForFinished(120000))
        return {-1, {}, QStringLiteral("did not finish")};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace TestEnv
