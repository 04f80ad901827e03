// Material-class entity: reads and stores rows of table ZairyoKubun.
#include "master/ZairyoKubun.h"

#include "db/uFDC.h"
#include "master/FieldLimits.h"

namespace {

const QString kCaption = QStringLiteral("材料区分");

} // namespace

void TZairyoKubun::Clear()
{
    fID = 0;
    fKubunmei.clear();
}

int TZairyoKubun::NewID()
{
    Fdc fdc = FdcCreate(DataPath());
    return NewID(fdc);
}

int TZairyoKubun::NewID(Fdc &fdc)
{
    const auto q = fdc.NewQuery();
    q->SetSql({QStringLiteral("select Max(ID) as MD from ZairyoKubun")});
    q->Open();
    const int highest = q->Eof() ? 0 : q->FieldByName(QStringLiteral("MD")).AsInteger();
    return highest + 1;
}

void TZairyoKubun::GetData(int id)
{
    Fdc fdc = FdcCreate(DataPath());
    GetData(fdc, id);
}

void TZairyoKubun::GetData(Fdc &fdc, int id)
{
    const auto q = fdc.NewQuery();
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

void TZairyoKubun::GetData(const QString &kubunmei)
{
    Fdc fdc = FdcCreate(DataPath());
    GetData(fdc, kubunmei);
}

void TZairyoKubun::GetData(Fdc &fdc, const QString &kubunmei)
{
    const auto q = fdc.NewQuery();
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

void TZairyoKubun::PutData()
{
    Fdc fdc = FdcCreate(DataPath());
    PutData(fdc);
    fdc.Commit();
}

void TZairyoKubun::PutData(Fdc &fdc)
{
    CheckLength(kCaption, fKubunmei, kNameLength);

    const auto q = fdc.NewQuery();
    q->SetSql({QStringLiteral("select * from ZairyoKubun where Kubunmei = :A")});
    q->SetText(QStringLiteral("A"), fKubunmei);
    q->Open();
    const bool found = !q->Eof();
    if (found) {
        fID = q->FieldByName(QStringLiteral("ID")).AsInteger();
        q->SetSql({QStringLiteral("update ZairyoKubun set ID = :A, Kubunmei = :B, Ord = :C where Kubunmei = :B")});
    } else {
        q->Close();
        fID = NewID(fdc);
        q->SetSql({QStringLiteral("insert into ZairyoKubun (ID, Kubunmei, Ord) values (:A, :B, :C)")});
    }
    q->SetInteger(QStringLiteral("A"), fID);
    q->SetText(QStringLiteral("B"), fKubunmei);
    q->SetInteger(QStringLiteral("C"), Ord);
    q->ExecSQL();
}

void TZairyoKubun::Delete()
{
    Fdc fdc = FdcCreate(DataPath());
    Delete(fdc);
    fdc.Commit();
}

void TZairyoKubun::Delete(Fdc &fdc)
{
    const auto q = fdc.NewQuery();
    q->SetSql({QStringLiteral("delete from ZairyoKubun where ID = :A")});
    q->SetInteger(QStringLiteral("A"), fID);
    q->ExecSQL();
}

void TZairyoKubun::MakeList(QStringList &list)
{
    list.clear();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select * from ZairyoKubun order by Ord")});
    q.Open();
    while (!q.Eof()) {
        list.append(q.FieldByName(QStringLiteral("Kubunmei")).AsString());
        q.Next();
    }
}
