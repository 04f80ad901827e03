#pragma once
// The stock books per shipping name, each table read in one statement: the arrivals day by
// day over a range of days, and the stock counted on each month's key date. Reports that
// need arrivals over several ranges, or the use by the stock balance (opening stock +
// arrivals − the next month's opening stock) month after month, read the tables once
// instead of asking the database range by range.
#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class FdcQuery;

// The month key dates from first on, one month apart, that come before end: the earlier
// months of a plant year starting on first when end is the month shown.
QList<QDate> MonthsBefore(const QDate &first, const QDate &end);

// A shipping name as the reports order their columns.
struct TShippingName {
    int ord = 0; // display order; NULL reads as 0
    int id = 0;
    QString name;
};

class TArrivalDays {
public:
    // Reads the arrivals dated from..to of every shipping name, or of the one given, summed
    // per name and day (the materials stocked under a name together).
    TArrivalDays(FdcQuery &q, const QDate &from, const QDate &to, std::optional<int> only = {});

    // The arrivals of shipping name id dated from..to (within the days read), summed as the
    // database sums them: the stored single-precision quantities added up as doubles,
    // which is exact whatever the order, and only then taken to four decimals. 0 without
    // any.
    Currency Sum(int id, const QDate &from, const QDate &to) const;
    // The shipping names with arrivals dated from..to, in ID order.
    std::vector<TShippingName> Names(const QDate &from, const QDate &to) const;

private:
    std::map<int, std::map<QDate, double>> m_days;
    std::map<int, TShippingName> m_names;
};

class TStockBooks {
public:
    // Reads the stock dated on any of keys (ascending, one month apart) or one month after
    // the last; the arrivals come from arrivals, which must hold the months' days.
    TStockBooks(FdcQuery &q, const QList<QDate> &keys, const TArrivalDays &arrivals);

    // The stock of shipping name id counted on day: the first row stored, 0 without one.
    Currency Stock(int id, const QDate &day) const;
    // The arrivals of shipping name id in the month of key date month, to its closing day.
    Currency Arrivals(int id, const QDate &month) const;
    // Opening stock + arrivals − the next month's opening stock.
    Currency Balance(int id, const QDate &month) const;

private:
    const TArrivalDays &m_arrivals;
    std::map<std::pair<int, QDate>, Currency> m_stock;
};
