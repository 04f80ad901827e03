// Supplier entity: reads and stores rows of table Shiiresaki.
#include "master/Shiiresaki.h"

#include "common/Acelib.h"
#include "db/uFDC.h"
#include "db/FieldLimits.h"

// Unlike TKouseiin::Clear, this resets every field, lists included.
void TShiiresaki::Clear()
{
    fID = 0;
    fKaisyamei.clear();
    Renrakusaki.clear();
    AtsukaiList.clear();
    KouseiList.clear();
}

int TShiiresaki::NewID(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("Select Max(ID) as MD from Shiiresaki")});
    q->Open();
    // No row yields 0, so an empty table starts at ID 1.
    const int highest = q->Eof() ? 0 : q->FieldByName(QStringLiteral("MD")).AsInteger();
    return highest + 1;
}

void TShiiresaki::GetData(int id, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Shiiresaki where ID = :A")});
    q->SetInteger(QStringLiteral("A"), id);
    q->Open();
    // A miss clears the entity completely, name included.
    if (!q->Eof())
        CopyFromQuery(*q);
    else
        Clear();
}

void TShiiresaki::GetData(const QString &kaisyamei, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Shiiresaki where Kaisyamei = :A")});
    q->SetText(QStringLiteral("A"), kaisyamei);
    q->Open();
    if (!q->Eof())
        CopyFromQuery(*q);
    else
        Clear();
}

void TShiiresaki::CopyFromQuery(const FdcQuery &q)
{
    fID = q.FieldByName(QStringLiteral("ID")).AsInteger();
    fKaisyamei = q.FieldByName(QStringLiteral("Kaisyamei")).AsString();
    Renrakusaki = q.FieldByName(QStringLiteral("Renrakusaki")).AsString();
    // Splitting stops at the caps, so a stored list longer than 100 or 10 items is read back
    // shortened.
    AtsukaiList = SplitTabList(q.FieldByName(QStringLiteral("HinmokuList")).AsString(), kMaxAtsukai);
    KouseiList = SplitTabList(q.FieldByName(QStringLiteral("KouseiList")).AsString(), kMaxKousei);
}

void TShiiresaki::PutData(Fdc *session)
{
    // Returns before the length checks and before any connection is opened.
    if (fKaisyamei.isEmpty())
        return; // nothing to store, and no connection needed
    // The lists are joined before the checks, so the 256 limit applies to the whole joined text,
    // TABs included.
    const QString hinmoku = AtsukaiList.join(kTab);
    const QString kousei = KouseiList.join(kTab);
    CheckLength(QStringLiteral("仕入先名"), fKaisyamei, kNameLength);
    CheckLength(QStringLiteral("連絡先"), Renrakusaki, kNameLength);
    CheckLength(QStringLiteral("取扱品目"), hinmoku, kListLength);
    CheckLength(QStringLiteral("構成員"), kousei, kListLength);

    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("Select * from Shiiresaki where Kaisyamei = :A")});
    q->SetText(QStringLiteral("A"), fKaisyamei);
    q->Open();
    if (!q->Eof()) {
        fID = q->FieldByName(QStringLiteral("ID")).AsInteger();
        // The update matches by name, so all rows bearing the name get the ID of the first row
        // found.
        q->SetSql({QStringLiteral("update Shiiresaki set ID = :A, Kaisyamei = :B, Renrakusaki = :C, HinmokuList = :D, KouseiList = :E where Kaisyamei = :B")});
    } else {
        q->Close();
        // The new ID is read on the same connection as the insert.
        fID = NewID(&s.Connection());
        q->SetSql({QStringLiteral("insert into Shiiresaki (ID, Kaisyamei, Renrakusaki, HinmokuList, KouseiList) values (:A, :B, :C, :D, :E)")});
    }
    q->SetInteger(QStringLiteral("A"), fID);
    q->SetText(QStringLiteral("B"), fKaisyamei);
    q->SetText(QStringLiteral("C"), Renrakusaki);
    q->SetText(QStringLiteral("D"), hinmoku);
    q->SetText(QStringLiteral("E"), kousei);
    q->ExecSQL();
    // With a caller's connection, the commit stays with the caller.
    s.Commit();
}

void TShiiresaki::Delete(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    // Removes every row with this name, whatever fID holds.
    q->SetSql({QStringLiteral("delete from Shiiresaki where Kaisyamei = :A")});
    q->SetText(QStringLiteral("A"), fKaisyamei);
    q->ExecSQL();
    s.Commit();
}

void TShiiresaki::MakeList(QStringList &list, Fdc *session)
{
    list.clear();
    FdcSession s(session);
    const auto q = s.NewQuery();
    // Name order, unlike TKouseiin's ID order.
    q->SetSql({QStringLiteral("Select * from Shiiresaki order by Kaisyamei")});
    q->Open();
    while (!q->Eof()) {
        list.append(q->FieldByName(QStringLiteral("Kaisyamei")).AsString());
        q->Next();
    }
}
