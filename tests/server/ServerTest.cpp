// Several PCs on one database through a Firebird server. The test starts a server of its
// own (Debian's Firebird 3 server program with a configuration, security database, lock
// and temporary folders of its own in a temporary folder, listening on a free loopback
// port) and uses the program against "localhost/PORT:FILE" as an office's PCs use it: the
// database check, a save through the arrivals screen, an export, and two programs saving
// at the same moment. The server is stopped and its folder removed afterwards, also when a
// check fails; should this process die, the server dies with it.
#include "Fixtures.h"
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/EngineErrors.h"
#include "db/uFDC.h"
#include "input/Unit3.h"
#include "platform/StringGrid.h"
#include "reports/uNyukaNippouPrint.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <firebird/Interface.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <memory>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The script that makes an empty security database, as Debian's server package ships it,
// and that package's command-line SQL tool.
const QString kSecurityScript = QStringLiteral("/usr/share/firebird/3.0/security.sql");
const QString kIsql = QStringLiteral("isql-fb");
const char *const kPackages = "firebird3.0-server (scripts/deps.sh --tests installs it)";

// A folder of the installed engine (Firebird::IConfigManager::DIR_…).
QString EngineDirectory(unsigned which)
{
    return QString::fromLocal8Bit(Firebird::fb_get_master_interface()->getConfigManager()->getDirectory(which));
}

// A loopback port nobody listens on at the moment: the one the system gives a new socket.
int FreeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

bool Listening(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = ::connect(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(s);
    return connected;
}

// Runs the SQL tool with arguments, input on its standard input; empty text when it
// succeeded, else what went wrong.
QString RunIsql(const QProcessEnvironment &environment, const QStringList &arguments, const QString &input)
{
    QProcess isql;
    isql.setProcessEnvironment(environment);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(kIsql, QStringList{QStringLiteral("-q"), QStringLiteral("-b")} + arguments);
    if (!isql.waitForStarted())
        return QStringLiteral("%1 could not be started (%2): install %3").arg(kIsql, isql.errorString(), kPackages);
    isql.write(input.toUtf8());
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3").arg(kIsql, arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(isql.readAll()));
    return {};
}

// The Firebird server of this test program.
class PrivateServer {
public:
    PrivateServer() : m_folder(QDir::tempPath() + QStringLiteral("/melsuto-server-XXXXXX"))
    {
        m_failure = Start();
    }
    ~PrivateServer()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        // Once it has served a database, the server takes the ending signal but goes on for
        // tens of seconds: it is killed after a short grace.
        m_server.terminate();
        if (!m_server.waitForFinished(2000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    // Why the server is not there; empty text when it runs.
    const QString &Failure() const { return m_failure; }
    int Port() const { return m_port; }
    // The database path the program is given for a file of the server's folder.
    QString Database(const QString &name) const
    {
        return QStringLiteral("localhost/%1:%2").arg(m_port).arg(File(name));
    }
    // The same file as the server's side sees it.
    QString File(const QString &name) const { return m_folder.filePath(name); }

private:
    QString Start()
    {
        if (!m_folder.isValid())
            return QStringLiteral("no temporary folder: ") + m_folder.errorString();
        const QString root = m_folder.path();
        m_port = FreeLoopbackPort();
        QFile conf(root + QStringLiteral("/firebird.conf"));
        if (!QDir(root).mkpath(QStringLiteral("lock")) || !QDir(root).mkpath(QStringLiteral("tmp"))
            || !conf.open(QIODevice::WriteOnly) || m_port == 0)
            return QStringLiteral("cannot lay out %1").arg(root);
        conf.write(QStringLiteral("ServerMode = Super\n"
                                  "RemoteServicePort = %1\n"
                                  "RemoteBindAddress = 127.0.0.1\n"
                                  "SecurityDatabase = %2/security3.fdb\n")
                       .arg(m_port)
                       .arg(root)
                       .toUtf8());
        conf.close();
        // The character sets are found below the configuration's folder.
        QFile::link(EngineDirectory(Firebird::IConfigManager::DIR_INTL), root + QStringLiteral("/intl"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FIREBIRD"), root);
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
        environment.insert(QStringLiteral("FIREBIRD_TMP"), root + QStringLiteral("/tmp"));

        // The security database, made on this folder's configuration, with the program's user.
        QFile script(kSecurityScript);
        if (!script.open(QIODevice::ReadOnly))
            return QStringLiteral("%1 is missing: install %2").arg(kSecurityScript, kPackages);
        const QString security = QStringLiteral("create database '%1/security3.fdb';\n%2\n"
                                                "create or alter user %3 password '%4';\ncommit;\n")
                                     .arg(root, QString::fromUtf8(script.readAll()), DatabaseUser(), DatabasePassword());
        if (const QString failed = RunIsql(environment, {QStringLiteral("-user"), QStringLiteral("SYSDBA")}, security);
            !failed.isEmpty())
            return failed;

        const QString program = EngineDirectory(Firebird::IConfigManager::DIR_SBIN) + QStringLiteral("/firebird");
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_server.start(program, {});
        if (!m_server.waitForStarted())
            return QStringLiteral("%1 could not be started (%2): install %3").arg(program, m_server.errorString(), kPackages);
        for (int waited = 0; waited < 15000; waited += 50) {
            if (Listening(m_port))
                return {};
            if (m_server.waitForFinished(50))
                break;
        }
        return QStringLiteral("%1 is not listening on port %2 (exit code %3): %4 (its log: %5)")
            .arg(program)
            .arg(m_port)
            .arg(m_server.state() == QProcess::NotRunning ? QString::number(m_server.exitCode()) : QStringLiteral("none, still running"),
                 QString::fromLocal8Bit(m_server.readAll()), EngineDirectory(Firebird::IConfigManager::DIR_LOG));
    }

    QTemporaryDir m_folder;
    int m_port = 0;
    QProcess m_server;
    QString m_failure;
};

// An empty database made on the server as an office makes one: with the server's SQL tool,
// dialect 3, 16384-byte pages, character set UTF8, owned by the program's user.
QString MakeEmptyDatabase(const QString &database)
{
    return RunIsql(QProcessEnvironment::systemEnvironment(), {},
                   QStringLiteral("create database '%1' user '%2' password '%3' page_size 16384 "
                                  "default character set UTF8;\n")
                       .arg(database, DatabaseUser(), DatabasePassword()));
}

constexpr int kDay1 = TForm3::kFirstDayRow;
constexpr int kSaiseki6 = 2; // the material the arrivals screen opens on

class Server : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new PrivateServer; }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_server->Failure().isEmpty()) << "the Firebird server did not start: " << s_server->Failure().toStdString();
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
    }

    // A new database on the server holding the small test plant, 6号砕石 first in display
    // order; the program's database.
    static QString SmallPlantOnTheServer(const QString &name)
    {
        const QString database = s_server->Database(name);
        const QString failed = MakeEmptyDatabase(database);
        if (!failed.isEmpty()) {
            ADD_FAILURE() << failed.toStdString();
            return database;
        }
        Fixtures::MakeSmallPlant(database);
        TestEnv::Execute(database, {"update Zairyo set Ord = 5 where ID <> 2"});
        return database;
    }

    static PrivateServer *s_server;
};

PrivateServer *Server::s_server = nullptr;

} // namespace

TEST_F(Server, CheckDbCompletesADatabaseTheServerHoldsAndTellsWhyItCannot)
{
    const QString made = s_server->Database("MADE.FDB");
    ASSERT_EQ(MakeEmptyDatabase(made), "");
    const int closedPort = FreeLoopbackPort();
    const struct {
        const char *name;
        QString database;
        QString localFile; // the file as the server's side sees it, when the server holds one
        EngineCause cause; // EngineCause::Other: the check succeeds
    } cases[] = {
        {"an empty database the server holds", made, s_server->File("MADE.FDB"), EngineCause::Other},
        {"no such file on the server", s_server->Database("MISSING.FDB"), QString(), EngineCause::FileMissing},
        {"no server on the port", QStringLiteral("localhost/%1:%2").arg(closedPort).arg(s_server->File("MADE.FDB")),
         s_server->File("MADE.FDB"), EngineCause::ServerUnreachable},
    };
    for (const auto &c : cases) {
        for (int run = 0; run < 2; ++run) {
            const TestEnv::Outcome outcome = TestEnv::RunProgram({"--check-db", "--db", c.database});
            if (c.cause == EngineCause::Other) {
                EXPECT_EQ(outcome.exitCode, 0) << c.name << ": " << outcome.err.toStdString();
                EXPECT_EQ(outcome.out, c.database + ": OK\n") << c.name;
            } else {
                EXPECT_EQ(outcome.exitCode, 1) << c.name;
                EXPECT_TRUE(outcome.err.contains(CauseSentence(c.cause))) << c.name << ": " << outcome.err.toStdString();
                EXPECT_EQ(outcome.out, "") << c.name;
            }
        }
        EXPECT_FALSE(QFile::exists(s_server->File("MISSING.FDB"))) << c.name;
    }
    // Every table, and the default classes once though the check ran twice.
    for (const char *table : {"GozaiSyukka", "Energy", "Kouseiin", "Mitsudo", "Nyuka", "Shiiresaki", "Syukkamei",
                              "Zaiko", "Zairyo", "ZairyoKubun", "ZAIRYOSHIYOU"})
        EXPECT_TRUE(TableExist(made, table)) << table;
    EXPECT_EQ(TestEnv::Select(made, "select count(*) as N from ZairyoKubun", {"N"}), QList<QStringList>{{"8"}});
}

TEST_F(Server, ASaveThroughTheArrivalsScreenLandsAndTheExportShowsIt)
{
    const QString database = SmallPlantOnTheServer("PLANT.FDB");
    PutKeyValue("プラント期間", "2024/05/01\t2024/05/31");
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");

    {
        TForm3 form;
        GuiTest::Activate(form);
        ASSERT_EQ(GuiTest::GridRow(form.Grid(), 2), (QStringList{"", "東邦建設", "北陸道路", "北陸道路", "南海舗装"}));
        GuiTest::TypeInCell(form.Grid(), 1, kDay1 + 1, "12.5");
        GuiTest::TypeInCell(form.Grid(), 4, kDay1 + 2, "1,234.75");
        QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
        EXPECT_FALSE(form.Changed());
    }
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
    EXPECT_EQ(TestEnv::Select(database,
                              "select Hiduke, KouseiID, ShiiresakiID, InValue from Nyuka where ZairyoID = 2 "
                              "and Hiduke between '2024-05-01' and '2024-05-31' order by Hiduke",
                              {"Hiduke", "KouseiID", "ShiiresakiID", "InValue"}),
              (QList<QStringList>{{"2024/05/01", "1", "1", "3"},
                                  {"2024/05/02", "1", "1", "12.5"},
                                  {"2024/05/03", "3", "2", "1234.75"}}));

    // The export through the server writes the grid the daily report shows for May.
    const QString exported = TestEnv::RunExport(
        {"--export", "nippou", "--period", "2024-05", "--year-start", "2024-04-01", "--db", database});
    TfNyukaNippouPrint report;
    report.Refresh();
    EXPECT_EQ(exported, report.Grid()->GridText());
    for (const char *figure : {"12.50", "1,234.75"})
        EXPECT_TRUE(exported.contains(figure)) << figure << " missing from\n" << exported.toStdString();
}

// Two programs walk the same six months, each saving every month once through the
// arrivals screen; on each month both open the screen and then save at the same moment.
// Afterwards every month holds one save whole: each cell once, with that month's figure.
TEST_F(Server, TwoProgramsSavingAtOnceLeaveEachMonthOneWholeSave)
{
    const QString saver = qEnvironmentVariable("MELSUTO_SAVE_LOOP");
    ASSERT_FALSE(saver.isEmpty()) << "MELSUTO_SAVE_LOOP names the saving child";
    const QString database = SmallPlantOnTheServer("SHARED.FDB");
    const QDate first(2024, 6, 1);
    const int months = 6;

    QProcess writers[2];
    for (QProcess &writer : writers)
        writer.start(saver, {database, first.toString("yyyy-MM"), QString::number(months)});
    for (int m = 0; m < months; ++m) {
        for (QProcess &writer : writers) {
            while (!writer.canReadLine())
                ASSERT_TRUE(writer.waitForReadyRead(60000))
                    << "a writer did not open month " << m + 1 << ": " << writer.readAllStandardError().toStdString();
            ASSERT_EQ(writer.readLine(), "ready\n");
        }
        for (QProcess &writer : writers)
            writer.write("go\n");
        for (QProcess &writer : writers)
            ASSERT_TRUE(writer.waitForBytesWritten(10000));
    }
    for (QProcess &writer : writers) {
        ASSERT_TRUE(writer.waitForFinished(60000)) << "a writer did not finish";
        EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
        EXPECT_TRUE(writer.readAllStandardOutput().startsWith(QByteArray::number(months) + " months saved"));
    }

    for (int m = 0; m < months; ++m) {
        const QDate month = first.addMonths(m);
        const QList<QStringList> rows =
            TestEnv::Select(database,
                            QStringLiteral("select Hiduke, KouseiID, ShiiresakiID, InValue from Nyuka where ZairyoID = %1 "
                                           "and Hiduke between '%2' and '%3'")
                                .arg(kSaiseki6)
                                .arg(month.toString(Qt::ISODate), month.addMonths(1).addDays(-1).toString(Qt::ISODate)),
                            {"Hiduke", "KouseiID", "ShiiresakiID", "InValue"});
        QMap<QString, int> cells; // "date member/supplier" -> how often stored
        QMap<QString, int> figures;
        for (const QStringList &row : rows) {
            ++cells[row[0] + ' ' + row[1] + '/' + row[2]];
            ++figures[row[3]];
        }
        const int expectedCells = 4 * month.daysInMonth(); // four columns, every day
        EXPECT_EQ(cells.size(), expectedCells) << month.toString("yyyy-MM").toStdString();
        EXPECT_EQ(rows.size(), expectedCells) << month.toString("yyyy-MM").toStdString() << ": a cell stored twice";
        EXPECT_EQ(figures, (QMap<QString, int>{{QString::number(m + 1) + ".25", expectedCells}}))
            << month.toString("yyyy-MM").toStdString();
    }
}
