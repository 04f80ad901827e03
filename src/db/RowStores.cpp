/*
 * Saves one screen's rows for a period or a month by deleting what the database holds for it and
 * inserting the given rows, all in one session that commits only after the last insert. Each
 * public Replace function first checks every row, figures through IsStorableFigure and texts
 * through CheckLength, so a bad value raises before the database is touched. Replace then runs the
 * statements and wraps any AppError in a message saying the stored data is unchanged. ZaikoStock
 * reads one stored stock on a query the caller supplies.
 */
#include "db/RowStores.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Currency.h"
#include "db/FieldLimits.h"
#include "db/uFDC.h"

#include <functional>

namespace {

const QString kUnchanged = QStringLiteral("保存済みのデータは変わっていません。");

void CheckFigure(double value, const QString &where)
{
    if (!IsStorableFigure(value))
        throw AppError(QStringLiteral("%1 の値 %2 は保存できません。%3").arg(where).arg(value).arg(kUnchanged));
}

// Runs lock first when given, then deletes with the first statement and inserts every row
// with the second, prepared once.
template <class Row>
void Replace(Fdc *session, const std::function<void(FdcQuery &)> &lock, const QStringList &deleteSql,
             const std::function<void(FdcQuery &)> &bindDelete, const QStringList &insertSql, const QList<Row> &rows,
             const std::function<void(FdcQuery &, const Row &)> &bindInsert)
{
    // Commit is the last step, so an error from the lock, the delete or any insert leaves the
    // session uncommitted.
    try {
        FdcSession s(session);
        const auto q = s.NewQuery();
        if (lock)
            lock(*q);
        // The delete runs even when there are no rows, so an empty list clears the range.
        q->SetSql(deleteSql);
        bindDelete(*q);
        q->ExecSQL();
        // The insert SQL is set once for all rows; each row only rebinds the parameters before
        // ExecSQL.
        q->SetSql(insertSql);
        for (const Row &row : rows) {
            bindInsert(*q, row);
            q->ExecSQL();
        }
        s.Commit();
    } catch (const AppError &e) {
        throw AppError(QStringLiteral("保存できませんでした。%1\n%2").arg(kUnchanged, e.message()));
    }
}

} // namespace

bool IsStorableFigure(double value)
{
    // A figure is storable exactly when Currency::FromDouble accepts it. Any AppError it raises
    // means the figure is not storable; any other exception goes to the caller.
    try {
        Currency::FromDouble(value);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

void ReplaceNyuka(int zairyoId, const QDate &from, const QDate &to, const QList<TNyukaRow> &rows, Fdc *session)
{
    for (const TNyukaRow &row : rows)
        CheckFigure(row.inValue, QStringLiteral("%1 の入荷").arg(DateToStr(row.hiduke)));
    Replace<TNyukaRow>(
        session,
        // Two saves of one material at the same moment (two PCs on one database) must not
        // both land: on a month that held nothing, neither delete would see the other's
        // rows and the month would hold both. Writing the material's row first (an update
        // that changes nothing) makes the later save wait for the earlier and then be
        // refused as a conflict, the month left as the earlier save stored it. (A select
        // "with lock" is no substitute: the engine lets the later save through.)
        [&](FdcQuery &q) {
            q.SetSql({QStringLiteral("update Zairyo set ID = ID where ID = :A")});
            q.SetInteger(Param::A, zairyoId);
            q.ExecSQL();
        },
        {QStringLiteral("delete from Nyuka where (ZairyoID = :A) and (Hiduke between :B and :C)")},
        [&](FdcQuery &q) {
            q.SetInteger(Param::A, zairyoId);
            q.SetDate(Param::B, from);
            q.SetDate(Param::C, to);
        },
        {QStringLiteral("insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, Invalue) values (:B,:C,:D,:E,:F)")},
        rows, [&](FdcQuery &q, const TNyukaRow &row) {
            q.SetDate(Param::B, row.hiduke);
            q.SetInteger(Param::C, row.kouseiId);
            q.SetInteger(Param::D, row.shiiresakiId);
            // Every row is inserted under zairyoId, the material whose dates the delete cleared,
            // so the saved range holds exactly these rows.
            q.SetInteger(Param::E, zairyoId);
            q.SetFloat(Param::F, row.inValue);
        });
}

namespace {

const QStringList kInsertShiyou = {
    QStringLiteral("insert into ZairyoShiyou (HIduke, KID, ZID, Val) values (:A, :B, :C, :D)")};

void CheckShiyou(const QDate &month, const QList<TShiyouRow> &rows)
{
    for (const TShiyouRow &row : rows)
        CheckFigure(row.val, QStringLiteral("%1 の使用量").arg(DateToStr(month)));
}

std::function<void(FdcQuery &, const TShiyouRow &)> BindShiyou(const QDate &month)
{
    // month is captured by value because the returned function is called after BindShiyou has
    // returned.
    return [month](FdcQuery &q, const TShiyouRow &row) {
        // Every row's Hiduke is month itself, matching the delete's Hiduke = :A.
        q.SetDate(Param::A, month);
        q.SetInteger(Param::B, row.kid);
        q.SetInteger(Param::C, row.zid);
        q.SetFloat(Param::D, row.val);
    };
}

} // namespace

void ReplaceShiyou(const QDate &month, const QList<TShiyouRow> &rows, Fdc *session)
{
    CheckShiyou(month, rows);
    Replace<TShiyouRow>(
        session, {}, {QStringLiteral("delete from ZairyoShiyou where Hiduke = :A")},
        [&](FdcQuery &q) { q.SetDate(Param::A, month); }, kInsertShiyou, rows, BindShiyou(month));
}

void ReplaceShiyouColumn(const QDate &month, int zid, const QList<TShiyouRow> &rows, Fdc *session)
{
    CheckShiyou(month, rows);
    // The delete clears only column zid, so a row of another column would be added beside that
    // column's old rows. Such a list is therefore refused before anything runs.
    for (const TShiyouRow &row : rows)
        if (row.zid != zid)
            throw AppError(QStringLiteral("列 %1 の保存に列 %2 の値があります。%3").arg(zid).arg(row.zid).arg(kUnchanged));
    Replace<TShiyouRow>(
        session, {}, {QStringLiteral("delete from ZairyoShiyou where Hiduke = :A and ZID = :B")},
        [&](FdcQuery &q) {
            q.SetDate(Param::A, month);
            q.SetInteger(Param::B, zid);
        },
        kInsertShiyou, rows, BindShiyou(month));
}

void ReplaceZaiko(const QDate &from, const QDate &to, const QList<TZaikoRow> &rows, Fdc *session)
{
    for (const TZaikoRow &row : rows)
        CheckFigure(row.stock, QStringLiteral("%1 の在庫").arg(DateToStr(row.hiduke)));
    Replace<TZaikoRow>(
        session, {}, {QStringLiteral("delete from Zaiko where Hiduke between :A and :B")},
        [&](FdcQuery &q) {
            q.SetDate(Param::A, from);
            q.SetDate(Param::B, to);
        },
        {QStringLiteral("insert into Zaiko (ZairyoID, Hiduke, Stock) values (:A,:B,:C)")}, rows,
        [](FdcQuery &q, const TZaikoRow &row) {
            q.SetInteger(Param::A, row.zairyoId);
            q.SetDate(Param::B, row.hiduke);
            q.SetFloat(Param::C, row.stock);
        });
}

Currency ZaikoStock(FdcQuery &q, const QDate &day, int zairyoId)
{
    // Only the first matching row is read; when there is no row, the result is a default Currency.
    q.SetSql({QStringLiteral("select Stock from Zaiko where Hiduke = :A and ZairyoID = :B")});
    q.SetDate(Param::A, day);
    q.SetInteger(Param::B, zairyoId);
    q.Open();
    const Currency stock = q.Eof() ? Currency() : q.FieldByName(QStringLiteral("Stock")).AsCurrency();
    // The query is closed before returning, so the caller can set new SQL on q.
    q.Close();
    return stock;
}

void ReplaceEnergy(const QDate &from, const QDate &to, const QList<TEnergyRow> &rows, Fdc *session)
{
    // A meter line longer than kEnergyLength stops the save before the delete runs.
    for (const TEnergyRow &row : rows)
        CheckLength(QStringLiteral("%1 のメータ").arg(DateToStr(row.hiduke)), row.data, kEnergyLength);
    Replace<TEnergyRow>(
        session, {}, {QStringLiteral("delete from Energy where hiduke between :A and :B")},
        [&](FdcQuery &q) {
            q.SetDate(Param::A, from);
            q.SetDate(Param::B, to);
        },
        {QStringLiteral("insert into Energy (Hiduke, Data) values (:A, :B)")}, rows,
        [](FdcQuery &q, const TEnergyRow &row) {
            q.SetDate(Param::A, row.hiduke);
            q.SetText(Param::B, row.data);
        });
}

void ReplaceGozaiSyukka(const QDate &hiduke, const QList<TGozaiRow> &rows, Fdc *session)
{
    for (const TGozaiRow &row : rows)
        CheckLength(QStringLiteral("構成員 %1 の出荷量").arg(row.kid), row.data, kGozaiLength);
    Replace<TGozaiRow>(
        session, {}, {QStringLiteral("delete from GozaiSyukka where Hiduke = :A")},
        [&](FdcQuery &q) { q.SetDate(Param::A, hiduke); },
        {QStringLiteral("insert into GozaiSyukka (Hiduke, KID, Data) values (:A, :B, :C)")}, rows,
        [&](FdcQuery &q, const TGozaiRow &row) {
            // Every row is stored under hiduke, the one day that the delete cleared.
            q.SetDate(Param::A, hiduke);
            q.SetInteger(Param::B, row.kid);
            q.SetText(Param::C, row.data);
        });
}
