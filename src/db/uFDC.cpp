/*
 * Wraps a Firebird database, reached through Qt's QIBASE driver, in a small query layer. Fdc owns
 * one named connection and opens it and its transaction only when a statement first needs them.
 * FdcQuery keeps SQL lines and named parameters, runs them on its Fdc, and hands values back as
 * FdcField conversions. Every statement and commit passes one counter so a test can make the nth
 * fail, and a hook runs after each connect attempt. The file also keeps the current data path,
 * tells server paths from local files, creates new database files through the client API, and adds
 * tables and columns that are missing.
 */
#include "db/uFDC.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Formats.h"
#include "common/RegistryUtility.h"
#include "db/EngineErrors.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

#include <ibase.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

const QString kUser = QStringLiteral("sysdba");
const QString kPassword = QStringLiteral("quorbinel");

// The database file the program works on, set only through SetDataPath; an FdcSession given no
// connection opens this file.
QString g_dataPath;

// The statements and commits run since FailNthStatement, and the one to fail (0: none).
int g_statementsRun = 0;
// 0 means no statement is made to fail; the counting goes on either way.
int g_failAt = 0;

// Called before every statement, and before every commit that has a transaction to end. With
// FailNthStatement(3), the third such call throws as if the engine refused it. The count keeps
// rising past 3, so no later call fails.
void CountStatement()
{
    if (++g_statementsRun == g_failAt)
        throw AppError(QStringLiteral("（試験）%1 番目の処理をデータベースが拒みました。").arg(g_failAt));
}
// Runs after each attempt to connect, whether or not it succeeded: in Database() after open, and
// in MakeDatabase after the create statement.
std::function<void()> g_afterConnect;

void AfterConnect()
{
    if (g_afterConnect)
        g_afterConnect();
}

// Qt keeps connections in one registry by name, so each Fdc needs its own name; the atomic counter
// gives fdc-1, fdc-2, … even across threads.
QString NextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("fdc-%1").arg(++counter);
}

// The engine's own words for an error; the driver's general words ("Error opening
// database") only when the engine gave none.
QString EngineText(const QSqlError &error)
{
    const QString engine = error.databaseText().trimmed();
    return engine.isEmpty() ? error.text() : engine;
}

QString CannotOpen(const QString &file, const QString &cause)
{
    return EngineErrorMessage(QStringLiteral("データベース %1 を開けません。").arg(file), cause);
}

} // namespace

// ---- FdcField ------------------------------------------------------------------------

int FdcField::AsInteger() const
{
    // NULL reads as 0; a floating value is truncated toward zero, so 2.9 gives 2 and -2.9 gives
    // -2.
    if (m_value.isNull())
        return 0;
    if (m_value.typeId() == QMetaType::Double || m_value.typeId() == QMetaType::Float)
        return static_cast<int>(m_value.toDouble());
    return m_value.toInt();
}

double FdcField::AsFloat() const
{
    return m_value.isNull() ? 0.0 : m_value.toDouble();
}

Currency FdcField::AsCurrency() const
{
    // Quantities are stored in single-precision FLOAT columns: 98765.43 comes back as
    // 98765.4296875. A value that is exactly a float is taken as the shortest decimal
    // that reads back as that float, i.e. the number as it was typed; sums and other
    // double values are taken as they are.
    const double value = AsFloat();
    const float single = static_cast<float>(value);
    // 98765.43 stored as a float reads back as 98765.4296875, which is exactly a float. to_chars
    // then gives "98765.43", and strtod returns 98765.43. A sum such as 0.1 + 0.2 as a double is
    // no float value, so it goes straight to Currency.
    if (std::isfinite(value) && static_cast<double>(single) == value) {
        char buffer[32];
        // One byte is held back for the terminating zero that strtod needs.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, single).ptr;
        *end = '\0';
        return Currency::FromDouble(std::strtod(buffer, nullptr));
    }
    return Currency::FromDouble(value);
}

QString FdcField::AsString() const
{
    // NULL gives a null QString; floats and dates go through FloatToStr and DateToStr, so they
    // read as the program formats them elsewhere.
    if (m_value.isNull())
        return QString();
    switch (m_value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(m_value.toDouble());
    case QMetaType::QDate:
        return DateToStr(m_value.toDate());
    default:
        return m_value.toString();
    }
}

QDate FdcField::AsDate() const
{
    // NULL gives EmptyDate(); a timestamp is cut to its date.
    if (m_value.isNull())
        return EmptyDate();
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().date();
    return m_value.toDate();
}

QDateTime FdcField::AsDateTime() const
{
    return m_value.isNull() ? QDateTime() : m_value.toDateTime();
}

// ---- FdcQuery ------------------------------------------------------------------------

void FdcQuery::Clear()
{
    // The open result is finished before the text and parameters go.
    Close();
    m_lines.clear();
    m_params.clear();
}

void FdcQuery::Add(const QString &line)
{
    m_lines.append(line);
}

void FdcQuery::SetSql(const QStringList &lines)
{
    // The parameters are dropped too, so every parameter must be set after SetSql, never before.
    Clear();
    m_lines = lines;
}

void FdcQuery::SetInteger(const QString &name, int value) { m_params.insert(name, value); }
void FdcQuery::SetFloat(const QString &name, double value) { m_params.insert(name, value); }
// Stored as a double; AsCurrency undoes the float rounding on the way back.
void FdcQuery::SetCurrency(const QString &name, Currency value)
{
    m_params.insert(name, value.ToDouble());
}
void FdcQuery::SetDate(const QString &name, const QDate &value) { m_params.insert(name, value); }
void FdcQuery::SetDateTime(const QString &name, const QDateTime &value) { m_params.insert(name, value); }
void FdcQuery::SetText(const QString &name, const QString &value)
{
    // An empty text is stored as empty text, never as NULL, so it can be found again.
    m_params.insert(name, value.isNull() ? QStringLiteral("") : value);
}

// Every query error carries the statement text under its message.
void FdcQuery::Fail(const QString &what) const
{
    throw AppError(QStringLiteral("%1\n%2").arg(what, Sql()));
}

void FdcQuery::FailInEngine() const
{
    Fail(EngineErrorMessage(QStringLiteral("データベース %1 の処理に失敗しました。").arg(m_owner->m_file),
                            EngineText(m_query->lastError())));
}

// Prepares the statement when its text changed since the last run (a loop that only
// changes parameters reuses the prepared statement), binds and executes.
void FdcQuery::Run()
{
    // Starts a transaction when none runs, so the first statement after a commit opens a new one
    // and raises m_transaction.
    QSqlDatabase &db = m_owner->Database();
    CountStatement();
    const QString sql = Sql();
    // A statement is prepared again after a commit: the driver ties it to the
    // transaction that was open when it was prepared.
    if (!m_query || sql != m_preparedSql || m_preparedIn != m_owner->m_transaction) {
        m_query = std::make_unique<QSqlQuery>(db);
        m_query->setForwardOnly(true);
        // Cleared before preparing, so a failed prepare leaves no text that the next run would
        // take as already prepared.
        m_preparedSql.clear();
        if (!m_query->prepare(sql))
            FailInEngine();
        m_preparedSql = sql;
        m_preparedIn = m_owner->m_transaction;
    }
    // Every parameter set since the last SetSql is bound on each run, unchanged ones too; names
    // are kept without the colon.
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        m_query->bindValue(QLatin1Char(':') + it.key(), it.value());
    // Reset before exec, so after a failed exec FieldByName finds neither columns nor a row.
    m_onRow = false;
    m_fieldIndex.clear();
    if (!m_query->exec())
        FailInEngine();
}

void FdcQuery::Open()
{
    Run();
    const QSqlRecord record = m_query->record();
    // Names are stored upper-cased and FieldByName upper-cases its argument, so lookups ignore
    // case.
    for (int i = 0; i < record.count(); ++i)
        m_fieldIndex.insert(record.fieldName(i).toUpper(), i);
    m_onRow = m_query->next();
}

void FdcQuery::Next()
{
    // Once past the last row, Next stays there instead of asking the driver again.
    if (m_onRow)
        m_onRow = m_query->next();
}

void FdcQuery::Close()
{
    // finish ends the result but keeps the prepared statement for the next run.
    if (m_query)
        m_query->finish();
    m_onRow = false;
}

FdcField FdcQuery::FieldByName(const QString &name) const
{
    // An unknown name and a missing row (before Open, after the last row, after Close) both throw
    // with the statement text.
    const auto it = m_fieldIndex.constFind(name.toUpper());
    if (it == m_fieldIndex.cend())
        Fail(QStringLiteral("フィールド '%1' がありません").arg(name));
    if (!m_onRow)
        Fail(QStringLiteral("フィールド '%1' を読む行がありません").arg(name));
    return FdcField(m_query->value(it.value()));
}

void FdcQuery::ExecSQL()
{
    Run();
    // Nothing to read, so the result is finished at once.
    m_query->finish();
}

// ---- Fdc -----------------------------------------------------------------------------

Fdc::Fdc(const QString &databaseFile)
    : m_file(databaseFile), m_name(NextConnectionName()), m_query(new FdcQuery(this))
{
}

Fdc::~Fdc()
{
    // Release rolls back a transaction not yet committed: work an Fdc did not commit is lost when
    // the Fdc goes.
    Release();
}

std::unique_ptr<FdcQuery> Fdc::NewQuery()
{
    return std::unique_ptr<FdcQuery>(new FdcQuery(this));
}

QSqlDatabase &Fdc::Database()
{
    if (!m_open) {
        // Checked before the connection is added, so a refused path leaves nothing to remove.
        if (const QString cause = UnusablePathCause(m_file); !cause.isEmpty())
            throw AppError(CannotOpen(m_file, cause));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
        if (!m_db.isValid())
            throw AppError(CannotOpen(m_file, QStringLiteral("Firebird のドライバーがありません。")));
        m_db.setDatabaseName(m_file);
        m_db.setUserName(kUser);
        m_db.setPassword(kPassword);
        m_db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        m_open = true; // from here on Release() has a connection to remove
        const bool opened = m_db.open();
        AfterConnect();
        if (!opened)
            throw AppError(CannotOpen(m_file, EngineText(m_db.lastError())));
    }
    if (!m_inTransaction) {
        if (!m_db.transaction())
            throw AppError(CannotOpen(m_file, EngineText(m_db.lastError())));
        m_inTransaction = true;
        ++m_transaction;
    }
    return m_db;
}

void Fdc::Commit()
{
    // Without a transaction there is nothing to end; such a call is not counted.
    if (!m_inTransaction)
        return;
    CountStatement();
    // Open results keep the transaction busy; they end with it.
    m_query->Close();
    // Cleared before the commit, so after a failed commit the next statement starts a fresh
    // transaction and Release has nothing to roll back.
    m_inTransaction = false;
    if (!m_db.commit())
        throw AppError(EngineErrorMessage(QStringLiteral("データベース %1 に書き込めません。").arg(m_file),
                                          EngineText(m_db.lastError())));
}

void Fdc::Release()
{
    if (!m_open)
        return;
    // The prepared statement is dropped first; Qt expects nothing to use a connection when it is
    // removed.
    m_query->m_query.reset();
    if (m_inTransaction)
        m_db.rollback();
    m_inTransaction = false;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_open = false;
}

// Given the caller's connection, it only borrows it and its Commit does nothing. Given none, it
// owns a new Fdc on DataPath(), commits it in Commit, and the Fdc's destructor rolls back anything
// uncommitted.
FdcSession::FdcSession(Fdc *callers)
    : m_own(callers ? nullptr : new Fdc(DataPath())), m_fdc(callers ? callers : m_own.get())
{
}

FdcSession::~FdcSession() = default;

void FdcSession::Commit()
{
    if (m_own)
        m_own->Commit();
}

Fdc FdcCreate(const QString &databaseFile)
{
    return Fdc(databaseFile);
}

void FdcFree(Fdc &fdc)
{
    fdc.Release();
}

// Returns how many statements and commits ran since the last call, then restarts the count; n = 0
// stops any failing.
int FailNthStatement(int n)
{
    const int run = g_statementsRun;
    g_statementsRun = 0;
    g_failAt = n;
    return run;
}

void SetAfterConnectHook(std::function<void()> hook)
{
    g_afterConnect = std::move(hook);
}

QString StoredDataPath()
{
    // An empty, server or absolute path is returned as stored. A relative one is resolved under a
    // folder in the common application-data folder and returned with native separators.
    const QString stored = GetKeyValue(SettingName::DataPath);
    if (stored.isEmpty() || IsServerPath(stored) || !QFileInfo(stored).isRelative())
        return stored;
    return QDir::toNativeSeparators(
        QDir(GetSpecialFolder(SpecialFolder::CommonAppData) + QStringLiteral("/VENDARO")).absoluteFilePath(stored));
}

QString DataPath()
{
    return g_dataPath;
}

void SetDataPath(const QString &path)
{
    g_dataPath = path;
}

QString UnusablePathCause(const QString &databaseFile)
{
    // The client library takes a colon after the first two characters as the end of a
    // server's name and would look for a server instead of the file.
    if (!IsServerPath(databaseFile) && databaseFile.indexOf(QLatin1Char(':'), 2) >= 0)
        return QStringLiteral("フォルダー名やファイル名にコロン（:）があるデータベースファイルは使えません。");
    return QString();
}

QString DatabaseUser()
{
    return kUser;
}

QString DatabasePassword()
{
    return kPassword;
}

bool IsServerPath(const QString &databaseFile)
{
    // host:path (or host/port:path): a colon after a host name. A path that starts with a
    // folder ("/…", "\\…", "C:\…", "./…") is a local file, colons in its names or not.
    const int colon = databaseFile.indexOf(QLatin1Char(':'));
    // No colon, or a colon at index 0 or 1 (a drive letter), means a local file: "C:\x.fdb" is
    // local, "server:/db/x.fdb" (host "server") is a server path.
    if (colon <= 1)
        return false;
    const QString host = databaseFile.left(colon);
    return !host.startsWith(QLatin1Char('/')) && !host.startsWith(QLatin1Char('\\')) && !host.startsWith(QLatin1Char('.'))
           && !host.contains(QLatin1Char('\\'));
}

// ---- Creating the database file ------------------------------------------------------

namespace {

QString StatusText(const ISC_STATUS *status)
{
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS *cursor = status;
    // fb_interpret moves the cursor through the status vector, one message per line.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        parts << QString::fromLocal8Bit(buffer);
    return parts.join(QLatin1Char('\n'));
}

QString Quoted(const QString &text)
{
    QString out = text;
    // Quotes are doubled, so a file name with an apostrophe stays one SQL literal.
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace

void MakeDatabase(const QString &databaseFile)
{
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 "
                                       "PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8")
                            .arg(Quoted(databaseFile), Quoted(kUser), Quoted(kPassword));
    const QByteArray statement = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // With zero handles, CREATE DATABASE needs no connection; on success db holds the new
    // database, which is detached again below.
    const ISC_STATUS failed =
        isc_dsql_execute_immediate(status, &db, &tr, 0, statement.constData(), SQL_DIALECT_V6, nullptr);
    AfterConnect();
    if (failed) {
        throw AppError(EngineErrorMessage(QStringLiteral("データベース %1 を作成できません。").arg(databaseFile),
                                          StatusText(status)));
    }
    isc_detach_database(status, &db);
}

// ---- Schema helpers ------------------------------------------------------------------

bool TableExist(Fdc &fdc, const QString &table)
{
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select rdb$relation_name as table_name from rdb$relations"),
              QStringLiteral("where rdb$relation_name = :T")});
    // Names are compared upper-cased, the form unquoted names take in the system tables.
    q.SetText(QStringLiteral("T"), table.toUpper());
    q.Open();
    const bool found = !q.Eof();
    q.Close();
    return found;
}

bool FieldExist(Fdc &fdc, const QString &table, const QString &field)
{
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select"), QStringLiteral("rdb$field_name as Nmbrecolumna,"),
              QStringLiteral("rdb$relation_name as NombreTabla"), QStringLiteral("from"),
              QStringLiteral("RDB$RELATION_FIELDS"), QStringLiteral("where"),
              QStringLiteral("rdb$field_name = :A and rdb$relation_name = :B")});
    q.SetText(QStringLiteral("A"), field.toUpper());
    q.SetText(QStringLiteral("B"), table.toUpper());
    q.Open();
    const bool found = !q.Eof();
    q.Close();
    return found;
}

void MakeTable(Fdc &fdc, const QString &table)
{
    if (TableExist(fdc, table))
        return;
    FdcQuery &q = fdc.Query();
    // A table starts with only the integer id column; AddField adds the rest. The name is pasted
    // in, since names cannot be bound as parameters.
    q.SetSql({QStringLiteral("create table ") + table + QStringLiteral(" ("),
              QStringLiteral("id integer"), QStringLiteral(")")});
    q.ExecSQL();
}

void AddField(Fdc &fdc, const QString &table, const QString &field, const QString &type)
{
    if (FieldExist(fdc, table, field))
        return;
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("ALTER TABLE ") + table,
              QStringLiteral("ADD ") + field + QLatin1Char(' ') + type});
    q.ExecSQL();
}

bool TableExist(const QString &databaseFile, const QString &table)
{
    Fdc fdc = FdcCreate(databaseFile);
    // Each file overload uses its own connection, which goes when it returns.
    return TableExist(fdc, table);
}

bool FieldExist(const QString &databaseFile, const QString &table, const QString &field)
{
    Fdc fdc = FdcCreate(databaseFile);
    return FieldExist(fdc, table, field);
}

void MakeTable(const QString &databaseFile, const QString &table)
{
    Fdc fdc = FdcCreate(databaseFile);
    MakeTable(fdc, table);
    // Without this commit the destructor would roll the new table back.
    fdc.Commit();
}

void AddField(const QString &databaseFile, const QString &table, const QString &field,
              const QString &type)
{
    Fdc fdc = FdcCreate(databaseFile);
    AddField(fdc, table, field, type);
    fdc.Commit();
}
