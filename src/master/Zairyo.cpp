// Material and shipping-name entities (tables Zairyo and Syukkamei).
#include "master/Zairyo.h"

#include "db/uFDC.h"
#include "db/FieldLimits.h"
#include "master/Shiiresaki.h"

// ---- TZairyo -------------------------------------------------------------------------

TZairyo::TZairyo() : Moto(std::make_unique<TShiiresaki>()) {}

// Defined here, where TShiiresaki is a complete type, as destroying the unique_ptr Moto requires.
TZairyo::~TZairyo() = default;

// Moto is not touched, so it keeps the supplier loaded before.
void TZairyo::Clear()
{
    fID = 0;
    ZairyoKubun = 0;
    Syukkamei.clear();
    fZairyomei.clear();
    Bunpai = 0;
    UnitName.clear();
}

int TZairyo::NewID(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select Max(ID) as MD from Zairyo")});
    q->Open();
    // The highest ID plus one; with 14 as the highest, the new material gets 15.
    return q->FieldByName(QStringLiteral("MD")).AsInteger() + 1;
}

void TZairyo::GetData(int id, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Zairyo where ID = :A")});
    q->SetInteger(Param::A, id);
    q->Open();
    if (q->Eof())
        Clear();
    else
        CopyFromQuery(*q, &s.Connection());
}

void TZairyo::GetData(const QString &zairyomei, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Zairyo where Zairyomei = :A")});
    q->SetText(Param::A, zairyomei);
    q->Open();
    if (q->Eof())
        Clear();
    else
        CopyFromQuery(*q, &s.Connection());
}

// Loads the material with the lowest ORD; an empty table clears the entity.
void TZairyo::FirstData(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Zairyo order by ORD")});
    q->Open();
    if (q->Eof())
        Clear();
    else
        CopyFromQuery(*q, &s.Connection());
}

void TZairyo::CopyFromQuery(const FdcQuery &q, Fdc *session)
{
    fID = q.FieldByName(QStringLiteral("ID")).AsInteger();
    ZairyoKubun = q.FieldByName(QStringLiteral("ZairyoKubun")).AsInteger();
    fZairyomei = q.FieldByName(QStringLiteral("Zairyomei")).AsString();
    Syukkamei = q.FieldByName(QStringLiteral("Syukkamei")).AsString();
    Bunpai = q.FieldByName(QStringLiteral("BUNPAI")).AsInteger();
    UnitName = q.FieldByName(QStringLiteral("UNITNAME")).AsString();
    // Loads the supplier through TShiiresaki::GetData; when no supplier has MotoID, Moto is
    // cleared to ID 0.
    Moto->GetData(q.FieldByName(QStringLiteral("MotoID")).AsInteger(), session);
}

// All three lengths are checked before the connection is opened, so an over-long value writes
// nothing.
void TZairyo::PutData(Fdc *session)
{
    CheckLength(QStringLiteral("材料名"), fZairyomei, kNameLength);
    CheckLength(QStringLiteral("出荷名"), Syukkamei, kNameLength);
    CheckLength(QStringLiteral("単位"), UnitName, kUnitLength);

    FdcSession s(session);
    // The shipping name the material is counted under must exist.
    TSyukkamei syukkamei;
    // The shipping name is looked up and then stored on the same connection: a missing one is
    // inserted under a new ID, an existing one is rewritten unchanged.
    syukkamei.GetData(Syukkamei, &s.Connection());
    syukkamei.PutData(&s.Connection());

    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Zairyo where Zairyomei = :A")});
    q->SetText(Param::A, fZairyomei);
    q->Open();
    // Not found by name: a new ID, then an insert; found: that row's ID is kept.
    if (q->Eof()) {
        q->Close();
        fID = NewID(&s.Connection());
        q->SetSql({QStringLiteral("insert into Zairyo (ID, ZairyoKubun, Zairyomei, Syukkamei, Bunpai, "
                                  "UnitName, MotoID) values (:A, :B, :C, :D, :E, :F, :G)")});
    } else {
        fID = q->FieldByName(QStringLiteral("ID")).AsInteger();
        q->Close();
        // Matches on the name (:C), so every row bearing the material name is rewritten with the
        // same ID.
        q->SetSql({QStringLiteral("update Zairyo Set ID = :A, ZairyoKubun = :B, Zairyomei = :C, "
                                  "Syukkamei = :D, Bunpai = :E, UnitName = :F, MotoID= :G  where "
                                  "Zairyomei = :C")});
    }
    q->SetInteger(Param::A, fID);
    q->SetInteger(Param::B, ZairyoKubun);
    q->SetText(Param::C, fZairyomei);
    q->SetText(Param::D, Syukkamei);
    q->SetInteger(Param::E, Bunpai);
    q->SetText(Param::F, UnitName);
    // Moto->ID() is 0 when the supplier was cleared.
    q->SetInteger(Param::G, Moto->ID());
    q->ExecSQL();
    s.Commit();
}

void TZairyo::Delete(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("delete from Zairyo where Zairyomei = :A")});
    q->SetText(Param::A, fZairyomei);
    q->ExecSQL();
    s.Commit();
}

void TZairyo::MakeList(QStringList &list, Fdc *session)
{
    list.clear();
    FdcSession s(session);
    const auto q = s.NewQuery();
    // Materials come ordered by their category's ORD, then their own; the inner join leaves out
    // any material whose ZairyoKubun matches no ZAIRYOKUBUN row.
    q->SetSql({QStringLiteral("select distinct ZAIRYO.ORD as A0, ZAIRYO.ZAIRYOMEI as A1, "
                              "ZAIRYOKUBUN.ORD as A2 from ZAIRYO"),
               QStringLiteral("inner join ZAIRYOKUBUN on ZAIRYOKUBUN.ID = ZAIRYO.ZAIRYOKUBUN"),
               QStringLiteral("order by A2, A0")});
    q->Open();
    while (!q->Eof()) {
        list.append(q->FieldByName(QStringLiteral("A1")).AsString());
        q->Next();
    }
}

// ---- TSyukkamei ----------------------------------------------------------------------

void TSyukkamei::Clear()
{
    fID = 0;
    fZairyomei.clear();
}

int TSyukkamei::NewID(Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select Max(ID) as A1 from Syukkamei")});
    q->Open();
    // The highest ID plus one, read on the given connection when one is passed.
    return q->FieldByName(QStringLiteral("A1")).AsInteger() + 1;
}

void TSyukkamei::GetData(const QString &zairyomei, Fdc *session)
{
    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Syukkamei where Zairyomei = :A")});
    q->SetText(Param::A, zairyomei);
    q->Open();
    // A miss marks the entity with ID -1 instead of clearing it, so a later PutData inserts the
    // name.
    if (q->Eof())
        fID = -1;
    else
        CopyFromQuery(*q);
    // The name asked for is kept in both cases, so PutData stores exactly that name.
    fZairyomei = zairyomei;
}

void TSyukkamei::CopyFromQuery(const FdcQuery &q)
{
    fID = q.FieldByName(QStringLiteral("ID")).AsInteger();
    fZairyomei = q.FieldByName(QStringLiteral("Zairyomei")).AsString();
}

// The length is checked before anything is opened or written.
void TSyukkamei::PutData(Fdc *session)
{
    CheckLength(QStringLiteral("出荷名"), fZairyomei, kNameLength);

    FdcSession s(session);
    const auto q = s.NewQuery();
    q->SetSql({QStringLiteral("select * from Syukkamei where Zairyomei = :A")});
    q->SetText(Param::A, fZairyomei);
    q->Open();
    if (q->Eof()) {
        q->Close();
        fID = NewID(&s.Connection());
        q->SetSql({QStringLiteral("insert into Syukkamei (ID, Zairyomei) values (:A, :B)")});
    } else {
        fID = q->FieldByName(QStringLiteral("ID")).AsInteger();
        q->Close();
        // Matches by name (:B), keeping the found row's ID.
        q->SetSql({QStringLiteral("update syukkamei set ID = :A, Zairyomei = :B where Zairyomei = :B")});
    }
    q->SetInteger(Param::A, fID);
    q->SetText(Param::B, fZairyomei);
    q->ExecSQL();
    // With a caller's connection, the commit stays with the caller.
    s.Commit();
}

void TSyukkamei::MakeList(QStringList &list, Fdc *session)
{
    list.clear();
    FdcSession s(session);
    const auto q = s.NewQuery();
    // Only the names are read, in Ord order.
    q->SetSql({QStringLiteral("select Syukkamei.Zairyomei from Syukkamei"), QStringLiteral("order by Ord")});
    q->Open();
    while (!q->Eof()) {
        list.append(q->FieldByName(QStringLiteral("Zairyomei")).AsString());
        q->Next();
    }
}
