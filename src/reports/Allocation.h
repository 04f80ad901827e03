#pragma once
// The allocation of material use among the JV members: for one month, per shipping name,
// the difference between the use the stock balance shows (opening stock + arrivals −
// closing stock) and the recorded use is spread over the investing members in proportion
// to their recorded use; a member's adjusted use of a material class is the sum over the
// class's shipping names.
//
// The month's table holds text cells, as written and read back: every "%1.3f" figure is
// rounded to three decimals (halves away from zero) before a later step uses it; only the
// row of the use from data keeps its full precision.
#include "common/Currency.h"
#include "platform/StringGridModel.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <utility>

class FdcQuery;
class FdcSession;

// What one month's table is built from: opening stock, arrivals, each member's recorded use
// (in member order) and closing stock, as (shipping-name ID, figure) in the order read.
struct TAllocationMonth {
    QList<std::pair<int, Currency>> opening;
    QList<std::pair<int, Currency>> arrivals;
    QList<QList<std::pair<int, Currency>>> usage;
    QList<std::pair<int, Currency>> closing;
};

// One month's allocation table. Columns 1..N: one (class, shipping name) pair each; column
// 0 the member IDs. Rows: 0 class ID, 1 shipping-name ID, 2 opening stock, 3 arrivals,
// 4..K+3 the members' recorded use, K+4 the use from data, K+5 closing stock, K+6 the
// difference, K+7 the adjusted use of the member last asked for.
class TAllocationTable {
public:
    // The columns, as (class ID, shipping-name ID) pairs in order.
    void SetColumns(const QList<std::pair<int, int>> &columns);
    // The investing members in ascending ID order.
    void SetMembers(const QList<int> &ids);
    // Stock of shipping names (opening or closing), as (shipping-name ID, stock).
    void SetOpeningStock(const QList<std::pair<int, Currency>> &stock) { SetByName(2, stock); }
    void SetClosingStock(const QList<std::pair<int, Currency>> &stock) { SetByName(ClosingRow(), stock); }
    // The month's arrivals per shipping name, all members together.
    void SetArrivals(const QList<std::pair<int, Currency>> &arrivals) { SetByName(3, arrivals); }
    // One member's recorded use, as (shipping-name ID, use), in the order read.
    void SetUsage(int memberRow, const QList<std::pair<int, Currency>> &usage) { SetByName(memberRow, usage); }
    // The use from data and the difference of every column (after the closing stock).
    void Total();
    // The adjusted use of member kid summed over the columns of class kubunId (none for -1);
    // 0 for a member without a row.
    double Adjusted(int kid, int kubunId);

    int MemberCount() const { return m_k; }
    int FirstMemberRow() const { return 4; }
    int ClosingRow() const { return m_k + 5; }
    // The first column from 1 whose (trimmed) row-1 text is text; the first member row
    // whose column-0 text is text; -1 when none.
    int FindCol(int row, const QString &text) const;
    int FindRow(const QString &text) const;
    const TStringGridModel &Cells() const { return m_cells; }

private:
    void SetByName(int row, const QList<std::pair<int, Currency>> &values);
    double Read(int col, int row) const;

    TStringGridModel m_cells;
    int m_k = 0;
    int m_n = 0;
};

// The allocation as one call states it: its own connection, the table built from the
// database with the stated statements (each in a transaction of its own) and discarded.
// Reads "プラント年度" for the columns; an unreadable year or a database error throws.
double AdjustedVal2(const QString &kubunmei, int kid, const QDate &dt);

// The same figures for a whole report, on one connection and one snapshot transaction:
// the plant year's stock, arrivals and recorded use are read once, each month's table is
// built once from them and asked for every member and class. (A month outside the plant
// year is read as the single call reads it.)
class TAllocationCache {
public:
    // Reads "プラント年度", the investing members and the year; throws when the year is
    // unreadable or the database cannot be read.
    TAllocationCache();
    ~TAllocationCache();
    double AdjustedVal2(const QString &kubunmei, int kid, const QDate &dt);

private:
    void ReadYear(FdcQuery &q, const QDate &yearStart);
    TAllocationMonth ReadMonth(const QDate &dt);
    TAllocationTable &Table(const QDate &dt);
    int KubunId(const QString &kubunmei);

    std::unique_ptr<FdcSession> m_session;
    std::unique_ptr<FdcQuery> m_kubunQuery;
    QList<int> m_members;
    QList<std::pair<int, int>> m_columns;
    std::map<QDate, TAllocationMonth> m_months;
    std::map<QDate, TAllocationTable> m_tables;
    std::map<QString, int> m_kubun;
};
