/*
 * Loads arrivals and stock counts into in-memory maps, so reports can ask for sums and balances
 * many times without further queries. TArrivalDays keeps arrival quantities by shipping-name ID
 * and day, along with each ID's order and name. TStockBooks reads stock rows for a run of month
 * key dates and holds a TArrivalDays by reference for the arrival part of each balance, so that
 * object must outlive it. MonthsBefore builds the key dates such a reader takes.
 */
#include "reports/StockBooks.h"

#include "common/Acelib.h"
#include "db/uFDC.h"

QList<QDate> MonthsBefore(const QDate &first, const QDate &end)
{
    QList<QDate> months;
    // Empty when first is not before end; each step is one MonthAdd.
    for (QDate m = first; m < end; m = MonthAdd(m, 1))
        months.append(m);
    return months;
}

// ---- TArrivalDays --------------------------------------------------------------------------

TArrivalDays::TArrivalDays(FdcQuery &q, const QDate &from, const QDate &to, std::optional<int> only)
{
    // The statement groups by ID, order, name and day. The loop adds with +=, so any rows sharing
    // an ID and day are combined.
    q.SetSql({QStringLiteral("select SYUKKAMEI.ID, SYUKKAMEI.ORD, SYUKKAMEI.ZAIRYOMEI, NYUKA.HIDUKE, sum(NYUKA.INVALUE) as ZSUM"),
              QStringLiteral("from SYUKKAMEI"),
              QStringLiteral("inner join ZAIRYO on ZAIRYO.SYUKKAMEI = SYUKKAMEI.ZAIRYOMEI"),
              QStringLiteral("inner join NYUKA on NYUKA.ZAIRYOID = ZAIRYO.ID"),
              only ? QStringLiteral("where NYUKA.HIDUKE between :A and :B and SYUKKAMEI.ID = :C")
                   : QStringLiteral("where NYUKA.HIDUKE between :A and :B"),
              QStringLiteral("group by SYUKKAMEI.ID, SYUKKAMEI.ORD, SYUKKAMEI.ZAIRYOMEI, NYUKA.HIDUKE")});
    q.SetDate(Param::A, from);
    q.SetDate(Param::B, to);
    // Parameter C is bound only when the statement includes the ID condition.
    if (only)
        q.SetInteger(Param::C, *only);
    q.Open();
    while (!q.Eof()) {
        const int id = q.FieldByName(QStringLiteral("ID")).AsInteger();
        // Kept per day as double; conversion to Currency happens only in Sum.
        m_days[id][q.FieldByName(QStringLiteral("HIDUKE")).AsDate()] += q.FieldByName(QStringLiteral("ZSUM")).AsFloat();
        // try_emplace keeps the order and name from the first row read for each ID.
        m_names.try_emplace(id, TShippingName{q.FieldByName(QStringLiteral("ORD")).AsInteger(), id,
                                              q.FieldByName(QStringLiteral("ZAIRYOMEI")).AsString()});
        q.Next();
    }
    q.Close();
}

Currency TArrivalDays::Sum(int id, const QDate &from, const QDate &to) const
{
    const auto days = m_days.find(id);
    if (days == m_days.end())
        return Currency();
    double sum = 0;
    // lower_bound starts at the first day on or after from, and the loop stops past to, so both
    // ends are included.
    for (auto day = days->second.lower_bound(from); day != days->second.end() && day->first <= to; ++day)
        sum += day->second;
    // The double total is converted through FdcField, as a value read from a field would be.
    return FdcField(sum).AsCurrency();
}

std::vector<TShippingName> TArrivalDays::Names(const QDate &from, const QDate &to) const
{
    std::vector<TShippingName> names;
    for (const auto &[id, days] : m_days) {
        const auto first = days.lower_bound(from);
        // A name is listed when any of its days falls in from..to. m_days iterates in ID order,
        // and at() finds the entry because both maps are filled in the same loop.
        if (first != days.end() && first->first <= to)
            names.push_back(m_names.at(id));
    }
    return names;
}

// ---- TStockBooks ---------------------------------------------------------------------------

TStockBooks::TStockBooks(FdcQuery &q, const QList<QDate> &keys, const TArrivalDays &arrivals) : m_arrivals(arrivals)
{
    // With no keys nothing is read, and every Stock call then returns 0.
    if (keys.isEmpty())
        return;
    q.SetSql({QStringLiteral("select ZAIRYOID, HIDUKE, STOCK from ZAIKO"), QStringLiteral("where HIDUKE between :A and :B")});
    q.SetDate(Param::A, keys.first());
    // The upper bound is one month past the last key, so the next month's opening stock that
    // Balance needs for the last key is also read.
    q.SetDate(Param::B, MonthAdd(keys.last(), 1));
    q.Open();
    while (!q.Eof()) {
        // try_emplace keeps the first row for each ID and date and ignores later ones.
        m_stock.try_emplace({q.FieldByName(QStringLiteral("ZAIRYOID")).AsInteger(), q.FieldByName(QStringLiteral("HIDUKE")).AsDate()},
                            q.FieldByName(QStringLiteral("STOCK")).AsCurrency());
        q.Next();
    }
    q.Close();
}

Currency TStockBooks::Stock(int id, const QDate &day) const
{
    const auto found = m_stock.find({id, day});
    return found == m_stock.end() ? Currency() : found->second;
}

Currency TStockBooks::Arrivals(int id, const QDate &month) const
{
    // From the key date through NextSimebi of it, both days included.
    return m_arrivals.Sum(id, month, NextSimebi(month));
}

Currency TStockBooks::Balance(int id, const QDate &month) const
{
    // For example, stock 100 on the key date, arrivals 40 and stock 90 on the next key date give
    // 50.
    return Stock(id, month) + Arrivals(id, month) - Stock(id, MonthAdd(month, 1));
}
