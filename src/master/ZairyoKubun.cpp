// Material-class entity: reads and stores rows of table ZairyoKubun.
#include "master/ZairyoKubun.h"

#include "db/uFDC.h"
#include "db/FieldLimits.h"

namespace {

// Caption passed to CheckLength, naming the field in the message shown when a class name is too
// long.
const QString kCaption = QStringLiteral("材料区分");

} // namespace

void TZairyoKubun::Clear()
{
    fID = 0;
    fKubunmei.clear();
}

int TZairyoKubun::NewID(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select Max(ID) as MD from ZairyoKubun")});
    q->Open();
    // With no row returned, the highest ID counts as 0. For example, existing IDs 3 and 7 give a
    // new ID of 8.
    const int highest = q->Eof() ? 0 : q->FieldByName(QStringLiteral("MD")).AsInteger();
    return highest + 1;
}

void TZairyoKubun::GetData(int id, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from ZairyoKubun where ID = :A")});
    q->SetInteger(QStringLiteral("A"), id);
    q->Open();
    if (!q->Eof()) {
        CopyFromQuery(*q);
    } else {
        Clear();
        fID = id;
    }
}

void TZairyoKubun::GetData(const QString &kubunmei, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from ZairyoKubun where Kubunmei = :A")});
    q->SetText(QStringLiteral("A"), kubunmei);
    q->Open();
    if (!q->Eof()) {
        CopyFromQuery(*q);
    } else {
        Clear();
        fKubunmei = kubunmei;
    }
}

void TZairyoKubun::CopyFromQuery(const FdcQuery &q)
{
    fID = q.FieldByName(QStringLiteral("ID")).AsInteger();
    fKubunmei = q.FieldByName(QStringLiteral("Kubunmei")).AsString();
}

void TZairyoKubun::PutData(Fdc *session)
{
    // The name is checked before the session is opened, so a refused name leaves the table
    // untouched.
    CheckLength(kCaption, fKubunmei, kNameLength);

    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from ZairyoKubun where Kubunmei = :A")});
    q->SetText(QStringLiteral("A"), fKubunmei);
    q->Open();
    // The lookup by name decides between rewriting the existing rows and inserting a new one.
    const bool found = !q->Eof();
    if (found) {
        // The first matching row's ID is kept, and the update below writes it to every row with
        // this name, so they all end up sharing it.
        fID = q->FieldByName(QStringLiteral("ID")).AsInteger();
        // Parameter B appears twice: once as the new value and once in the where clause, both
        // bound to the same name.
        q->SetSql({QStringLiteral("update ZairyoKubun set ID = :A, Kubunmei = :B, Ord = :C where Kubunmei = :B")});
    } else {
        // The select is closed before NewID runs on the same connection and before q is reused for
        // the insert.
        q->Close();
        fID = NewID(&s.Connection());
        q->SetSql({QStringLiteral("insert into ZairyoKubun (ID, Kubunmei, Ord) values (:A, :B, :C)")});
    }
    q->SetInteger(QStringLiteral("A"), fID);
    q->SetText(QStringLiteral("B"), fKubunmei);
    q->SetInteger(QStringLiteral("C"), Ord);
    q->ExecSQL();
    s.Commit();
}

void TZairyoKubun::Delete(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    // Rows are matched by ID, so Delete acts on whatever ID the object holds at the time of the
    // call.
    q->SetSql({QStringLiteral("delete from ZairyoKubun where ID = :A")});
    q->SetInteger(QStringLiteral("A"), fID);
    q->ExecSQL();
    s.Commit();
}

void TZairyoKubun::MakeList(QStringList &list, Fdc *session)
{
    list.clear();
    FdcSession s(session);
    const auto q = s.NewQuery();
    // The class box on the material screen shows the classes in this order.
    q->SetSql({QStringLiteral("select * from ZairyoKubun order by Ord")});
    q->Open();
    while (!q->Eof()) {
        list.append(q->FieldByName(QStringLiteral("Kubunmei")).AsString());
        q->Next();
    }
}
