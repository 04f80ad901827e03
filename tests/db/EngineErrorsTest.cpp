// The engine's errors as a user reads them: the causes recognised in the texts the engine
// really gives, and the messages of real failures (a missing file or folder, a folder, a
// file that is no database, a database of another engine version, a server that cannot
// be reached), each with a Japanese sentence before the engine's own text.
#include "TestEnv.h"

#include "common/AppError.h"
#include "db/EngineErrors.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The message of the AppError that action raises; empty text when it raises none.
QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppError &e) {
        return e.message();
    }
    return {};
}

void OpenDatabase(const QString &file)
{
    Fdc fdc = FdcCreate(file);
    TableExist(fdc, "Zairyo");
}

// A database file whose header says an older engine wrote it (on-disk structure 11).
QString OlderEngineDatabase()
{
    const QString made = TestEnv::NewDatabasePath();
    CheckDatabaseFile(made);
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    bytes[18] = 11; // the header page's version field, little-endian, with the
    bytes[19] = char(0x80); // engine family's flag in its top bit
    return TestEnv::NewJunkFile(bytes);
}

// The failure line names the file, the cause's sentence follows, then the engine's text.
void ExpectTold(const QString &message, const QString &file, EngineCause cause, const char *name)
{
    const QStringList lines = message.split('\n');
    ASSERT_GE(lines.size(), 3) << name << ": " << message.toStdString();
    EXPECT_TRUE(lines[0].contains(file)) << name << ": " << message.toStdString();
    EXPECT_EQ(lines[1], CauseSentence(cause)) << name << ": " << message.toStdString();
    EXPECT_FALSE(lines[2].isEmpty()) << name;
}

} // namespace

TEST(EngineErrors, RecognisesTheTextsTheEngineGives)
{
    // As the client library words them: lines of one error joined by line breaks (when a
    // database is created) or by " - " (when one is opened or a statement runs).
    const struct {
        EngineCause cause;
        const char *text;
    } cases[] = {
        {EngineCause::FolderMissing,
         "I/O error during \"open O_CREAT\" operation for file \"/srv/no/such/X.FDB\"\n"
         "Error while trying to create file\nNo such file or directory"},
        {EngineCause::FileMissing,
         "I/O error during \"open\" operation for file \"/srv/missing.FDB\" - Error while trying to open file"
         " - No such file or directory"},
        {EngineCause::IsFolder,
         "I/O error during \"read\" operation for file \"/srv/dir\" - Error while trying to read from file"
         " - Is a directory"},
        {EngineCause::NotADatabase,
         "I/O error during \"read\" operation for file \"/srv/memo.FDB\" - File size is less than expected"},
        {EngineCause::NotADatabase, "file /srv/junk.FDB is not a valid database"},
        {EngineCause::OtherEngine,
         "unsupported on-disk structure for file /srv/old.FDB; found 11.0, support 12.2"},
        {EngineCause::OtherEngine,
         "I/O error during \"lock\" operation for file \"/srv/P.FDB\" - Database already opened with engine"
         " instance, incompatible with current"},
        {EngineCause::ServerUnreachable,
         "Unable to complete network request to host \"127.0.0.1\". - Failed to establish a connection."},
        {EngineCause::ServerUnreachable,
         "Unable to complete network request to host \"nosuchhost.invalid\". - Failed to locate host machine."
         " - The specified name was not found in the hosts file or Domain Name Services."},
        {EngineCause::NoPermission,
         "I/O error during \"open\" operation for file \"/srv/P.FDB\" - Error while trying to open file"
         " - Permission denied"},
        {EngineCause::DiskFull,
         "I/O error during \"write\" operation for file \"/mnt/small/X.FDB\"\nError while trying to write to file\n"
         "No space left on device"},
        {EngineCause::DiskFull,
         "I/O error during \"write\" operation for file \"/mnt/small/X.FDB\" - Error while trying to write to file"
         " - No space left on device"},
        {EngineCause::WriteFailed,
         "I/O error during \"write\" operation for file \"/srv/P.FDB\" - Error while trying to write to file"
         " - Input/output error"},
        {EngineCause::Conflict,
         "deadlock - update conflicts with concurrent update - concurrent transaction number is 348"},
        {EngineCause::Other, "Dynamic SQL Error - SQL error code = -206 - Column unknown - NOSUCH - At line 1, column 8"},
        {EngineCause::Other, "arithmetic exception, numeric overflow, or string truncation - string right truncation"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecogniseEngineError(c.text), c.cause) << c.text;
    EXPECT_EQ(CauseSentence(EngineCause::Other), "");
    EXPECT_EQ(CauseSentence(EngineCause::DiskFull), "ディスクがいっぱいで書き込めません。");
}

TEST(EngineErrors, RealFailuresAreToldInJapaneseBeforeTheEngineText)
{
    const QString folder = TestEnv::NewFolder();
    const QString missingFolder = folder + "/no/such/X.FDB";
    const QString missingFile = folder + "/missing.FDB";
    const QString memo = TestEnv::NewJunkFile("月末に棚卸しをすること\n");
    const QString junk = TestEnv::NewJunkFile(QByteArray(40000, 'x'));
    const QString older = OlderEngineDatabase();
    const QString server = "127.0.0.1/1:/srv/PLANTKANRI.FDB"; // nothing listens on port 1
    const struct {
        const char *name;
        QString file;
        std::function<void()> action;
        EngineCause cause;
    } cases[] = {
        {"new file in a missing folder", missingFolder, [&] { CheckDatabaseFile(missingFolder); },
         EngineCause::FolderMissing},
        {"missing file opened", missingFile, [&] { OpenDatabase(missingFile); }, EngineCause::FileMissing},
        {"a folder", folder, [&] { CheckDatabaseFile(folder); }, EngineCause::IsFolder},
        {"a short text file", memo, [&] { CheckDatabaseFile(memo); }, EngineCause::NotADatabase},
        {"a longer file of no database", junk, [&] { CheckDatabaseFile(junk); }, EngineCause::NotADatabase},
        {"older engine's database", older, [&] { CheckDatabaseFile(older); }, EngineCause::OtherEngine},
        {"server not reachable", server, [&] { CheckDatabaseFile(server); }, EngineCause::ServerUnreachable},
    };
    for (const auto &c : cases)
        ExpectTold(ErrorOf(c.action), c.file, c.cause, c.name);
    EXPECT_FALSE(QFile::exists(folder + "/no"));
    EXPECT_FALSE(QFile::exists(missingFile));
}

TEST(EngineErrors, StatementErrorsNameTheDatabaseAndKeepTheEngineTextAndStatement)
{
    const QString file = TestEnv::NewDatabasePath();
    CheckDatabaseFile(file);
    const QString said = ErrorOf([&] { TestEnv::Execute(file, {"insert into Zairyo (NoSuchColumn) values (1)"}); });
    const QStringList lines = said.split('\n');
    ASSERT_EQ(lines.size(), 3) << said.toStdString();
    EXPECT_EQ(lines[0], "データベース " + file + " の処理に失敗しました。");
    EXPECT_TRUE(lines[1].contains("NOSUCHCOLUMN")) << said.toStdString(); // no sentence: not a user's case
    EXPECT_EQ(lines[2], "insert into Zairyo (NoSuchColumn) values (1)");
}
