/*
 * Computes a member's adjusted usage for one material class (kubun) in one month from a grid of
 * texts. A TAllocationTable has one column for each pair of kubun and shipping-name IDs used in
 * the plant year, with member IDs in column 0. Its rows hold those IDs, the month's stock and
 * arrivals, each member's usage (for members with invest above zero), the usage total, a remainder
 * and the adjusted values. The free AdjustedVal2 reads every input afresh for each call.
 * TAllocationCache reads the plant year once, then fills and keeps one table per date; both fill
 * through Fill and finish with Adjusted.
 */
#include "reports/Allocation.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "db/uFDC.h"

namespace {

// Ordered by ID, so member rows and usage lists follow ID order.
const QStringList kInvesting = {QStringLiteral("select * from kouseiin where invest > 0 order by id")};
// The columns are the (kubun, shipping-name) ID pairs with usage between :A and :B, ordered by the
// shipping name's ord. A shipping name with no usage in that range gets no column.
const QStringList kColumns = {QStringLiteral("select ZAIRYOKUBUN.ID as id1, SYUKKAMEI.ID as id2, sum(ZAIRYOSHIYOU.VAL) as zsum"),
                              QStringLiteral("from SYUKKAMEI"),
                              QStringLiteral("inner join ZAIRYO on ZAIRYO.SYUKKAMEI = SYUKKAMEI.ZAIRYOMEI"),
                              QStringLiteral("inner join ZAIRYOKUBUN on ZAIRYOKUBUN.ID = ZAIRYO.ZAIRYOKUBUN"),
                              QStringLiteral("inner join ZAIRYOSHIYOU on ZAIRYOSHIYOU.ZID = SYUKKAMEI.ID"),
                              QStringLiteral("where hiduke between :A and :B"),
                              QStringLiteral("group by id1, id2, syukkamei.ord"),
                              QStringLiteral("order by syukkamei.ord")};
// Reads stock on one day. It serves both the opening read on the month date and the closing read
// on the day after NextSimebi.
const QStringList kStock = {QStringLiteral("select ZairyoID, Stock from zaiko"), QStringLiteral("where hiduke = :A")};
// Sums arrivals per shipping-name ID between the month date and its closing day.
const QStringList kArrivals = {QStringLiteral("select SYUKKAMEI.ID as id1, sum(NYUKA.INVALUE) as zsum from NYUKA"),
                               QStringLiteral("inner join ZAIRYO on ZAIRYO.ID = NYUKA.ZAIRYOID"),
                               QStringLiteral("inner join SYUKKAMEI on SYUKKAMEI.ZAIRYOMEI = ZAIRYO.SYUKKAMEI"),
                               QStringLiteral("where nyuka.hiduke between :A and :B"),
                               QStringLiteral("group by id1")};
// Reads one member's usage rows on exactly the month date; rows with zid 0 are left out.
const QStringList kUsage = {QStringLiteral("select * from ZAIRYOSHIYOU"),
                            QStringLiteral("where (hiduke = :A) and (zid > 0) and (kid= :B)")};
const QStringList kKubun = {QStringLiteral("select * from ZairyoKubun where kubunmei = :A")};

// Every row of an open query, as (integer field, fixed-point field).
QList<std::pair<int, Currency>> Pairs(FdcQuery &q, const QString &key, const QString &value)
{
    // The query must already have its SQL and parameters. It is opened here and closed after the
    // last row, so the caller can reuse it with other parameters; an empty result gives an empty
    // list.
    QList<std::pair<int, Currency>> pairs;
    q.Open();
    while (!q.Eof()) {
        pairs.append({q.FieldByName(key).AsInteger(), q.FieldByName(value).AsCurrency()});
        q.Next();
    }
    q.Close();
    return pairs;
}

QList<int> Ids(FdcQuery &q)
{
    QList<int> ids;
    q.Open();
    while (!q.Eof()) {
        ids.append(q.FieldByName(QStringLiteral("ID")).AsInteger());
        q.Next();
    }
    q.Close();
    return ids;
}

QList<std::pair<int, int>> Columns(FdcQuery &q, const QDate &yearStart, const QDate &yearEnd)
{
    q.SetDate(Param::A, yearStart);
    q.SetDate(Param::B, yearEnd);
    QList<std::pair<int, int>> columns;
    q.Open();
    while (!q.Eof()) {
        columns.append({q.FieldByName(QStringLiteral("id1")).AsInteger(), q.FieldByName(QStringLiteral("id2")).AsInteger()});
        q.Next();
    }
    q.Close();
    return columns;
}

QList<std::pair<int, Currency>> Stock(FdcQuery &q, const QDate &day)
{
    q.SetDate(Param::A, day);
    return Pairs(q, QStringLiteral("ZairyoID"), QStringLiteral("Stock"));
}

QList<std::pair<int, Currency>> Arrivals(FdcQuery &q, const QDate &dt)
{
    q.SetDate(Param::A, dt);
    q.SetDate(Param::B, NextSimebi(dt));
    return Pairs(q, QStringLiteral("id1"), QStringLiteral("zsum"));
}

QList<std::pair<int, Currency>> Usage(FdcQuery &q, const QDate &dt, int kid)
{
    q.SetDate(Param::A, dt);
    q.SetInteger(Param::B, kid);
    return Pairs(q, QStringLiteral("ZID"), QStringLiteral("VAL"));
}

int KubunIdOf(FdcQuery &q, const QString &kubunmei)
{
    q.SetText(Param::A, kubunmei);
    q.Open();
    // -1 when no row matches the name; with several matching rows, the first row's ID is used.
    const int id = q.Eof() ? -1 : q.FieldByName(QStringLiteral("ID")).AsInteger();
    q.Close();
    return id;
}

void Fill(TAllocationTable &table, const TAllocationMonth &month, const QList<std::pair<int, int>> &columns,
          const QList<int> &members)
{
    // The order of calls matters. SetMembers sets the row count again from the member count, and
    // usage rows are addressed from FirstMemberRow() over that count, so usage must follow the
    // members. Total comes last because it reads what the earlier calls wrote; usage.value(i)
    // gives an empty list for a member with no entry.
    table.SetColumns(columns);
    table.SetOpeningStock(month.opening);
    table.SetArrivals(month.arrivals);
    table.SetMembers(members);
    for (int i = 0; i < members.size(); ++i)
        table.SetUsage(table.FirstMemberRow() + i, month.usage.value(i));
    table.SetClosingStock(month.closing);
    table.Total();
}

} // namespace

// ---- TAllocationTable --------------------------------------------------------------------

void TAllocationTable::SetColumns(const QList<std::pair<int, int>> &columns)
{
    // The row count here uses the current m_k, and SetMembers sets it again later. Column c
    // (counting from 1) gets the kubun ID in row 0 and the shipping-name ID in row 1.
    m_n = static_cast<int>(columns.size());
    m_cells.SetColCount(m_n + 1);
    m_cells.SetRowCount(m_k + 8);
    for (int c = 1; c <= m_n; ++c) {
        m_cells.SetCells(c, 0, QString::number(columns[c - 1].first));
        m_cells.SetCells(c, 1, QString::number(columns[c - 1].second));
    }
}

void TAllocationTable::SetMembers(const QList<int> &ids)
{
    // Member i goes to row FirstMemberRow()+i of column 0. m_k+8 rows leave room for the rows
    // written up to m_k+7.
    m_k = static_cast<int>(ids.size());
    m_cells.SetRowCount(m_k + 8);
    for (int i = 0; i < m_k; ++i)
        m_cells.SetCells(0, FirstMemberRow() + i, QString::number(ids[i]));
}

void TAllocationTable::SetByName(int row, const QList<std::pair<int, Currency>> &values)
{
    // Each value goes to the column whose trimmed row-1 text equals its ID. IDs without a column
    // are skipped, and a repeated ID overwrites the earlier value.
    for (const auto &[id, value] : values) {
        const int col = FindCol(1, QString::number(id));
        if (col > 0)
            m_cells.SetCells(col, row, Format("%1.3f", value));
    }
}

double TAllocationTable::Read(int col, int row) const
{
    // The table holds every figure as text, and VbVal reads a cell's text back as a number.
    return VbVal(m_cells.Cells(col, row));
}

void TAllocationTable::Total()
{
    // Example for one column: rows 2 and 3 hold 10 and 5, the members used 8 (row m_k+4) and row
    // m_k+5 holds 4. Row m_k+6 then gets 10 + 5 - 8 - 4 = 3.
    for (int c = 1; c <= m_n; ++c) {
        double used = 0;
        for (int r = FirstMemberRow(); r < FirstMemberRow() + m_k; ++r)
            used += Read(c, r);
        m_cells.SetCells(c, m_k + 4, FloatToStr(used));
        m_cells.SetCells(c, m_k + 6, Format("%1.3f", Read(c, 2) + Read(c, 3) - Read(c, m_k + 4) - Read(c, m_k + 5)));
    }
}

double TAllocationTable::Adjusted(int kid, int kubunId)
{
    // A kid not among the member rows (FindRow negative) counts as zero usage in every column.
    const int r = FindRow(QString::number(kid));
    for (int c = 1; c <= m_n; ++c) {
        const double v = r >= 0 ? Read(c, r) : 0.0;
        const double w = Read(c, m_k + 4);
        const double x = Read(c, m_k + 6);
        // The remainder x is shared in proportion to usage: a member using v of the column total w
        // gets v + v/w*x. Example: v 2, w 8 and x 3 give 2 + 0.75 = 2.75. A column with a total of
        // zero or less gives 0.
        const double y = w > 0 ? v + v / w * x : 0.0;
        // Row m_k+7 is rewritten on every call, so one filled table can answer for any kid.
        m_cells.SetCells(c, m_k + 7, Format("%1.3f", y));
    }
    double sum = 0;
    const QString kubun = QString::number(kubunId);
    // Only columns whose row-0 text is this kubun ID are added in, so the result spans the kubun's
    // shipping names.
    for (int c = 1; c <= m_n; ++c)
        if (m_cells.Cells(c, 0) == kubun)
            sum += Read(c, m_k + 7);
    return sum;
}

int TAllocationTable::FindCol(int row, const QString &text) const
{
    // The search starts at column 1 and gives -1 when no column matches.
    for (int c = 1; c <= m_n; ++c)
        if (m_cells.Cells(c, row).trimmed() == text)
            return c;
    return -1;
}

int TAllocationTable::FindRow(const QString &text) const
{
    // Only the member rows of column 0 are searched.
    return m_cells.FindRow(FirstMemberRow(), FirstMemberRow() + m_k - 1, 0, text);
}

// ---- The single call -------------------------------------------------------------------

double AdjustedVal2(const QString &kubunmei, int kid, const QDate &dt)
{
    // Each call opens its own Fdc on DataPath() and reads every input again.
    const TDateRange year = PlantYear();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // Each statement in a transaction of its own, as the operation states it.
    const auto next = [&](const QStringList &sql) -> FdcQuery & {
        // Commits before each statement, so each statement runs in a transaction of its own.
        fdc.Commit();
        q.SetSql(sql);
        return q;
    };

    next({QStringLiteral("select * from kouseiin where invest > 0")});
    // k is counted from the member query without an order. The members are then read in ID order
    // and cut to k entries.
    const int k = static_cast<int>(Ids(q).size());
    const QList<std::pair<int, int>> columns = Columns(next(kColumns), year.start, year.end);
    TAllocationMonth month;
    // Opening stock is read on dt itself, arrivals from dt to NextSimebi(dt), and usage only on
    // rows dated exactly dt. Closing stock is read on the day after NextSimebi(dt).
    month.opening = Stock(next(kStock), dt);
    month.arrivals = Arrivals(next(kArrivals), dt);
    // The table has room for the members counted first.
    const QList<int> members = Ids(next(kInvesting)).mid(0, k);
    for (const int member : members)
        month.usage.append(Usage(next(kUsage), dt, member));
    month.closing = Stock(next(kStock), NextSimebi(dt).addDays(1));
    TAllocationTable table;
    Fill(table, month, columns, members);
    // The kubun lookup runs last, on a statement of its own.
    return table.Adjusted(kid, KubunIdOf(next(kKubun), kubunmei));
}

// ---- The cache ----------------------------------------------------------------------------

namespace {

const QStringList kYearStock = {QStringLiteral("select ZairyoID, Stock, Hiduke from zaiko"),
                                QStringLiteral("where hiduke between :A and :B")};
const QStringList kYearArrivals = {QStringLiteral("select NYUKA.HIDUKE, SYUKKAMEI.ID as id1, sum(NYUKA.INVALUE) as zsum from NYUKA"),
                                   QStringLiteral("inner join ZAIRYO on ZAIRYO.ID = NYUKA.ZAIRYOID"),
                                   QStringLiteral("inner join SYUKKAMEI on SYUKKAMEI.ZAIRYOMEI = ZAIRYO.SYUKKAMEI"),
                                   QStringLiteral("where nyuka.hiduke between :A and :B"),
                                   QStringLiteral("group by NYUKA.HIDUKE, id1")};
const QStringList kYearUsage = {QStringLiteral("select HIDUKE, KID, ZID, VAL from ZAIRYOSHIYOU"),
                                QStringLiteral("where (hiduke between :A and :B) and (zid > 0)")};

} // namespace

// The plant year is taken once, at construction. The constructor reads the members and the year's
// columns and keeps a separate query for kubun lookups. It then reads the year's twelve months in
// bulk.
TAllocationCache::TAllocationCache() : m_session(std::make_unique<FdcSession>(nullptr))
{
    const TDateRange year = PlantYear();
    auto q = m_session->NewQuery();
    q->SetSql(kInvesting);
    m_members = Ids(*q);
    q->SetSql(kColumns);
    m_columns = Columns(*q, year.start, year.end);
    m_kubunQuery = m_session->NewQuery();
    m_kubunQuery->SetSql(kKubun);
    ReadYear(*q, year.start);
}

TAllocationCache::~TAllocationCache() = default;

void TAllocationCache::ReadYear(FdcQuery &q, const QDate &yearStart)
{
    // The twelve month key dates of the plant year and the closing days after them.
    std::map<QDate, TAllocationMonth *> byKey, byClosing;
    // Month m's key is MonthAdd(yearStart, m). byClosing holds the day after each key's
    // NextSimebi, the day the single call reads closing stock on. Each month's usage gets one list
    // per member, in m_members order.
    for (int m = 0; m < 12; ++m) {
        const QDate key = MonthAdd(yearStart, m);
        TAllocationMonth &month = m_months[key];
        month.usage.resize(m_members.size());
        byKey[key] = &month;
        byClosing[NextSimebi(key).addDays(1)] = &month;
    }
    // byKey is ordered by date, so these are the earliest and latest keys.
    const QDate first = byKey.begin()->first;
    const QDate last = std::prev(byKey.end())->first;

    q.SetSql(kYearStock);
    q.SetDate(Param::A, first);
    // The stock range runs to the latest closing day, so every closing read is covered.
    q.SetDate(Param::B, std::prev(byClosing.end())->first);
    q.Open();
    while (!q.Eof()) {
        const QDate day = q.FieldByName(QStringLiteral("Hiduke")).AsDate();
        const std::pair<int, Currency> stock{q.FieldByName(QStringLiteral("ZairyoID")).AsInteger(),
                                             q.FieldByName(QStringLiteral("Stock")).AsCurrency()};
        // A day can be both a key and a closing day. The two independent checks then add its stock
        // to both months.
        if (const auto at = byKey.find(day); at != byKey.end())
            at->second->opening.append(stock);
        if (const auto at = byClosing.find(day); at != byClosing.end())
            at->second->closing.append(stock);
        q.Next();
    }
    q.Close();

    // Each month's arrivals summed per shipping name as the database sums them: the
    // quantities as doubles, which for single-precision figures adds up exactly, whatever
    // the order (the days' sums first, here).
    q.SetSql(kYearArrivals);
    q.SetDate(Param::A, first);
    // The arrivals range ends at the last month's closing day.
    q.SetDate(Param::B, NextSimebi(last));
    q.Open();
    std::map<TAllocationMonth *, std::map<int, double>> arrivals;
    while (!q.Eof()) {
        const QDate day = q.FieldByName(QStringLiteral("HIDUKE")).AsDate();
        // Each arrival day goes to the latest key not after it; the query starts at first, so
        // upper_bound never gives begin. The day counts only up to that key's closing day, as the
        // single call's range from dt to NextSimebi(dt) does.
        auto month = std::prev(byKey.upper_bound(day));
        if (day <= NextSimebi(month->first))
            arrivals[month->second][q.FieldByName(QStringLiteral("id1")).AsInteger()] +=
                q.FieldByName(QStringLiteral("zsum")).AsFloat();
        q.Next();
    }
    q.Close();
    for (const auto &[month, sums] : arrivals)
        for (const auto &[id, sum] : sums)
            month->arrivals.append({id, FdcField(sum).AsCurrency()});

    q.SetSql(kYearUsage);
    q.SetDate(Param::A, first);
    q.SetDate(Param::B, last);
    q.Open();
    while (!q.Eof()) {
        // Usage counts only on a key date exactly and only for members in m_members; other rows
        // are skipped.
        const auto month = byKey.find(q.FieldByName(QStringLiteral("HIDUKE")).AsDate());
        const auto member = m_members.indexOf(q.FieldByName(QStringLiteral("KID")).AsInteger());
        if (month != byKey.end() && member >= 0)
            month->second->usage[member].append(
                {q.FieldByName(QStringLiteral("ZID")).AsInteger(), q.FieldByName(QStringLiteral("VAL")).AsCurrency()});
        q.Next();
    }
    q.Close();
}

TAllocationMonth TAllocationCache::ReadMonth(const QDate &dt)
{
    // A month outside the plant year, read as the single call reads it.
    auto q = m_session->NewQuery();
    // The stock query is reused for both the opening and the closing reads, and usage is read for
    // every member in m_members.
    TAllocationMonth month;
    q->SetSql(kStock);
    month.opening = Stock(*q, dt);
    month.closing = Stock(*q, NextSimebi(dt).addDays(1));
    q->SetSql(kArrivals);
    month.arrivals = Arrivals(*q, dt);
    q->SetSql(kUsage);
    for (const int member : m_members)
        month.usage.append(Usage(*q, dt, member));
    return month;
}

TAllocationTable &TAllocationCache::Table(const QDate &dt)
{
    const auto [at, added] = m_tables.try_emplace(dt);
    if (added) {
        // m_months holds only the twelve key dates. Any other dt, a mid-month day included, goes
        // through ReadMonth.
        const auto known = m_months.find(dt);
        Fill(at->second, known != m_months.end() ? known->second : ReadMonth(dt), m_columns, m_members);
    }
    return at->second;
}

int TAllocationCache::KubunId(const QString &kubunmei)
{
    // A name that is not found is cached as -1 as well, so it is not looked up again.
    const auto [at, added] = m_kubun.try_emplace(kubunmei, 0);
    if (added)
        at->second = KubunIdOf(*m_kubunQuery, kubunmei);
    return at->second;
}

double TAllocationCache::AdjustedVal2(const QString &kubunmei, int kid, const QDate &dt)
{
    // Both lookups are cached, so repeated calls for one date and kubun run no further query.
    return Table(dt).Adjusted(kid, KubunId(kubunmei));
}
