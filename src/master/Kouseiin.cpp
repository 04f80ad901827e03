// The JV member entity (TKouseiin).
#include "master/Kouseiin.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "db/uFDC.h"
#include "db/FieldLimits.h"
#include "platform/ScreenParts.h"

#include <QTreeWidget>

namespace {

// Caption for the member name in CheckLength's refusal message; PutData and SaveOrders both check
// the name against kNameLength with it.
const QString kNameCaption = QStringLiteral("構成員名");

// :A appears twice, so the row found by ID is rewritten with that same ID and only name, shares
// and Ord change; both PutData (member found by name) and SaveOrders use it.
const QString kUpdateById = QStringLiteral(
    "update Kouseiin set ID = :A, Kaisyamei = :B, Invest = :C , Prop = :D, Ord = :E where ID = :A");

} // namespace

// Runs on a connection of its own; an unknown ID leaves ID 0 and an empty name, while Invest, Prop
// and Ord keep the previous member's values.
void TKouseiin::SetID(int id)
{
    GetData(id);
}

void TKouseiin::SetKaisyamei(const QString &name)
{
    GetData(name);
}

// Only the identity is reset, so GetData on a missing member leaves the shares and Ord of whatever
// was loaded before.
void TKouseiin::Clear()
{
    fID = 0;
    fKaisyamei.clear();
}

int TKouseiin::NewID(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select Max(ID) as MD from Kouseiin")});
    q->Open();
    // An empty result gives 0, so the first member gets ID 1; with a highest ID of 7 the next is
    // 8.
    const int highest = q->Eof() ? 0 : q->FieldByName(QStringLiteral("MD")).AsInteger();
    return highest + 1;
}

void TKouseiin::GetData(int id, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Kouseiin where ID = :A")});
    q->SetInteger(QStringLiteral("A"), id);
    q->Open();
    // A miss clears only ID and name, as Clear does.
    if (q->Eof())
        Clear();
    else
        CopyFromQuery(*q);
}

void TKouseiin::GetData(const QString &kaisyamei, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Kouseiin where Kaisyamei = :A")});
    q->SetText(QStringLiteral("A"), kaisyamei);
    q->Open();
    if (q->Eof())
        Clear();
    else
        CopyFromQuery(*q);
}

void TKouseiin::CopyFromQuery(const FdcQuery &q)
{
    fID = q.FieldByName(QStringLiteral("ID")).AsInteger();
    fKaisyamei = q.FieldByName(QStringLiteral("Kaisyamei")).AsString();
    Invest = q.FieldByName(QStringLiteral("Invest")).AsCurrency();
    Prop = q.FieldByName(QStringLiteral("Prop")).AsCurrency();
    Ord = q.FieldByName(QStringLiteral("ORD")).AsInteger();
}

// Checks the name length before opening anything, so an over-long name is refused with nothing
// written.
void TKouseiin::PutData(Fdc *session)
{
    CheckLength(kNameCaption, fKaisyamei, kNameLength);

    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Kouseiin where Kaisyamei = :A")});
    q->SetText(QStringLiteral("A"), fKaisyamei);
    q->Open();
    const bool found = !q->Eof();
    const int foundId = found ? q->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    // The read is closed because the same query object is reused for the update or insert.
    q->Close();

    if (found) {
        fID = foundId;
        q->SetSql({kUpdateById});
    } else {
        // NewID reads on this same connection, so it sees rows already written in the caller's
        // session.
        fID = NewID(&s.Connection());
        q->SetSql({QStringLiteral(
            "insert into Kouseiin (ID, Kaisyamei, Invest, Prop, Ord) values (:A, :B, :C, :D, :E)")});
    }
    // :A is both the value written and the update's match key; for an insert it is the new ID.
    q->SetInteger(QStringLiteral("A"), fID);
    q->SetText(QStringLiteral("B"), fKaisyamei);
    q->SetCurrency(QStringLiteral("C"), Invest);
    q->SetCurrency(QStringLiteral("D"), Prop);
    q->SetInteger(QStringLiteral("E"), Ord);
    q->ExecSQL();
    // With a caller's connection, the commit stays with the caller.
    s.Commit();
}

// Matches on the name, not fID, so every row bearing the entity's name goes.
void TKouseiin::Delete(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("delete from Kouseiin where Kaisyamei = :A")});
    q->SetText(QStringLiteral("A"), fKaisyamei);
    q->ExecSQL();
    s.Commit();
}

void TKouseiin::MakeList(QStringList &list, Fdc *session)
{
    // The list is emptied first; on an empty table it stays empty.
    list.clear();
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Kouseiin order by ID")});
    q->Open();
    while (!q->Eof()) {
        list.append(q->FieldByName(QStringLiteral("Kaisyamei")).AsString());
        q->Next();
    }
}

// With investingOnly only rows with invest > 0 are read; an ID of 12 reaches the grid as the text
// "12".
QList<TMemberName> MembersByOrd(bool investingOnly, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({investingOnly ? QStringLiteral("select * from kouseiin where invest > 0 order by ord")
                             : QStringLiteral("select * from Kouseiin order by Ord")});
    q->Open();
    QList<TMemberName> members;
    while (!q->Eof()) {
        members.append({QString::number(q->FieldByName(QStringLiteral("ID")).AsInteger()),
                        q->FieldByName(QStringLiteral("Kaisyamei")).AsString()});
        q->Next();
    }
    return members;
}

// Opens its own connection on DataPath(); column 3 keeps the ID, which SaveOrders reads back.
void TKouseiin::MakeJVList(QTreeWidget *list)
{
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select * from Kouseiin order by Ord")});
    q.Open();
    // Read everything first, so that a failing read leaves the list as it was.
    QList<QTreeWidgetItem *> rows;
    try {
        while (!q.Eof()) {
            auto *row = new QTreeWidgetItem;
            rows.append(row);
            row->setText(0, q.FieldByName(QStringLiteral("Kaisyamei")).AsString());
            // SaveOrders parses these shown texts back into the stored shares.
            row->setText(1, Format("%1.2n", q.FieldByName(QStringLiteral("Invest")).AsCurrency()));
            row->setText(2, Format("%1.2n", q.FieldByName(QStringLiteral("Prop")).AsCurrency()));
            row->setText(3, QString::number(q.FieldByName(QStringLiteral("ID")).AsInteger()));
            q.Next();
        }
    } catch (...) {
        // The items are not yet owned by the tree, so they are freed here before the error goes
        // on.
        qDeleteAll(rows);
        throw;
    }
    FdcFree(fdc);
    // The old rows are dropped only once every new row has been read.
    list->clear();
    list->addTopLevelItems(rows);
    FitListColumns(list, {1, 2, 3});
}

QString TKouseiin::GetInvestState(int n)
{
    // n = 0 picks Invest; any other n picks Prop.
    const QString column = n == 0 ? QStringLiteral("Invest") : QStringLiteral("Prop");
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select Count(") + column + QStringLiteral(") from Kouseiin")});
    q.Open();
    // Count over a column counts only rows where it has a value.
    const int count = q.FieldByName(QStringLiteral("COUNT")).AsInteger();
    // The same query is reused for the sum after the count.
    q.SetSql({QStringLiteral("select Sum(") + column + QStringLiteral(") from Kouseiin")});
    q.Open();
    // The shares are kept to four places, so the total is first taken to four places
    // (which drops the float columns' representation noise), then to a whole number.
    const Currency total = q.FieldByName(QStringLiteral("SUM")).AsCurrency();
    FdcFree(fdc);
    // Half-even rounding: a total of 99.5 shows as 100, and 100.5 also shows as 100.
    const QString whole = total.ToDecimal().Rounded(0, RoundMode::HalfEven).ToPlainText();
    return QString::number(count) + QStringLiteral(" 社 ") + whole + QStringLiteral(" ％");
}

void TKouseiin::SaveOrders(QTreeWidget *list)
{
    // Every name is checked before any write, so one over-long name stops the whole save.
    const int count = list->topLevelItemCount();
    for (int i = 0; i < count; ++i)
        CheckLength(kNameCaption, list->topLevelItem(i)->text(0), kNameLength);

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({kUpdateById});
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        // The ID comes from column 3, as MakeJVList filled it; a row whose ID is in no stored row
        // updates nothing.
        q.SetInteger(QStringLiteral("A"), StrToInt2(row->text(3)));
        q.SetText(QStringLiteral("B"), row->text(0));
        q.SetFloat(QStringLiteral("C"), VbVal(row->text(1)));
        q.SetFloat(QStringLiteral("D"), VbVal(row->text(2)));
        // Ord is the row's position, so the third row gets Ord 2.
        q.SetInteger(QStringLiteral("E"), i);
        q.ExecSQL();
    }
    // One commit for all rows.
    fdc.Commit();
    FdcFree(fdc);
}
