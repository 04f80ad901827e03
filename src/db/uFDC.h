#pragma once
// Database access: one connection and one query per user action, opened with FdcCreate
// and released by FdcFree (or by the destructor on any other path, exceptions included).
//
// Every statement runs inside the action's transaction, which starts with the first
// statement. Commit() makes the work so far permanent; whatever is not committed when
// the pair is freed is rolled back. So a save that deletes and re-inserts rows either
// lands whole or leaves the stored rows as they were.
#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class Fdc;

// The names of the parameters ":A", ":B" … as the setters take them (without the colon).
namespace Param {
inline const QString A = QStringLiteral("A");
inline const QString B = QStringLiteral("B");
inline const QString C = QStringLiteral("C");
inline const QString D = QStringLiteral("D");
inline const QString E = QStringLiteral("E");
inline const QString F = QStringLiteral("F");
inline const QString G = QStringLiteral("G");
} // namespace Param

// A field of the query's current row. NULL reads as 0, empty text or the empty date.
class FdcField {
public:
    explicit FdcField(QVariant value) : m_value(std::move(value)) {}
    bool IsNull() const { return m_value.isNull(); }
    int AsInteger() const;
    double AsFloat() const;
    Currency AsCurrency() const; // the value as fixed-point, four decimal places
    QString AsString() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const; // NULL reads as an invalid QDateTime

private:
    QVariant m_value;
};

class FdcQuery {
public:
    // The statement text, line by line, as the caller builds it.
    void Clear();
    void Add(const QString &line);
    void SetSql(const QStringList &lines);
    QString Sql() const { return m_lines.join(QLatin1Char('\n')); }

    // Named parameters ":A", ":B" … (name given without the colon).
    void SetInteger(const QString &name, int value);
    void SetFloat(const QString &name, double value);
    void SetCurrency(const QString &name, Currency value);
    void SetDate(const QString &name, const QDate &value);
    void SetDateTime(const QString &name, const QDateTime &value);
    void SetText(const QString &name, const QString &value);

    // A select: Open() runs it and stands on the first row.
    void Open();
    bool Eof() const { return !m_onRow; }
    void Next();
    void Close();
    FdcField FieldByName(const QString &name) const;

    // Any other statement.
    void ExecSQL();

private:
    friend class Fdc;
    explicit FdcQuery(Fdc *owner) : m_owner(owner) {}
    void Run();
    [[noreturn]] void Fail(const QString &what) const;
    // Fail with the engine's error of the statement, its cause told in Japanese.
    [[noreturn]] void FailInEngine() const;

    Fdc *m_owner;
    QStringList m_lines;
    QHash<QString, QVariant> m_params;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_preparedSql;
    int m_preparedIn = -1; // the transaction the statement was prepared in
    QHash<QString, int> m_fieldIndex;
    bool m_onRow = false;
};

class Fdc {
public:
    ~Fdc();
    Fdc(const Fdc &) = delete;
    Fdc &operator=(const Fdc &) = delete;

    const QString &DatabaseFile() const { return m_file; }
    FdcQuery &Query() { return *m_query; }
    // A further query on the same connection, for reading while walking another.
    std::unique_ptr<FdcQuery> NewQuery();

    void Commit();

private:
    friend class FdcSession;
    friend Fdc FdcCreate(const QString &databaseFile);
    friend void FdcFree(Fdc &fdc);
    friend class FdcQuery;
    explicit Fdc(const QString &databaseFile);
    QSqlDatabase &Database(); // opens the connection and the transaction on first use
    void Release();

    QString m_file;
    QString m_name;
    QSqlDatabase m_db;
    bool m_open = false;
    bool m_inTransaction = false;
    int m_transaction = 0; // counts the transactions begun on this connection
    std::unique_ptr<FdcQuery> m_query;
};

// The connection one operation of an entity or a row store works on: the caller's open
// connection when it passes one (so a screen runs several operations on its one
// connection, inside its one transaction), or else a connection of the operation's own on
// DataPath(). Queries come new from NewQuery, so an operation never disturbs a query the
// caller is walking.
class FdcSession {
public:
    explicit FdcSession(Fdc *callers);
    ~FdcSession();
    Fdc &Connection() { return *m_fdc; }
    std::unique_ptr<FdcQuery> NewQuery() { return m_fdc->NewQuery(); }
    // Makes a connection of its own permanent; on the caller's it does nothing, as the
    // caller commits.
    void Commit();

private:
    std::unique_ptr<Fdc> m_own;
    Fdc *m_fdc;
};

// A new connection-and-query pair for the database file; the connection opens with the
// first statement.
Fdc FdcCreate(const QString &databaseFile);
// Rolls back what was not committed and closes the connection. Safe to call twice; the
// destructor calls it too.
void FdcFree(Fdc &fdc);

// For tests: from now on the n-th statement or commit (1 = the next one) fails as if the
// database had refused it; n = 0 fails none. Either way the statements and commits are
// counted from now on; returns how many ran since the previous call.
int FailNthStatement(int n);

// Runs after every connection the program opens (also the creation of a database file):
// the engine's client library sets its own handlers of the ending signals when it attaches,
// and the program puts its own back (see the shell's application).
void SetAfterConnectHook(std::function<void()> hook);

// The database the settings value "プラントデータ" names: a local path that is not
// absolute is taken in the program's data folder (the one a first start chooses), so
// which file is used never depends on the folder the program was started from.
QString StoredDataPath();

// The database file every action works on (the settings value "プラントデータ" as loaded
// at start-up or chosen later).
QString DataPath();
void SetDataPath(const QString &path);

// Creates an empty database file: SQL dialect 3, 16384-byte pages, default character
// set UTF8, owner sysdba.
void MakeDatabase(const QString &databaseFile);

// Schema helpers; table and column names are compared without regard to case. Those
// taking an Fdc leave the commit to the caller; those taking a file commit at once.
bool TableExist(Fdc &fdc, const QString &table);
bool FieldExist(Fdc &fdc, const QString &table, const QString &field);
void MakeTable(Fdc &fdc, const QString &table);
void AddField(Fdc &fdc, const QString &table, const QString &field, const QString &type);
bool TableExist(const QString &databaseFile, const QString &table);
bool FieldExist(const QString &databaseFile, const QString &table, const QString &field);
void MakeTable(const QString &databaseFile, const QString &table);
void AddField(const QString &databaseFile, const QString &table, const QString &field,
              const QString &type);

// The user and password every connection logs in with; a Firebird server holding the
// database must accept them.
QString DatabaseUser();
QString DatabasePassword();

// A path of the form host:path (or host/port:path) names a database on a Firebird server;
// a path that starts with a folder is a local file even when a name in it has a colon.
bool IsServerPath(const QString &databaseFile);

// Why the engine cannot use a local path at all (a colon in a folder or file name), in
// Japanese; empty text when it can.
QString UnusablePathCause(const QString &databaseFile);
