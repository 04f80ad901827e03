/*
 * Reads the members and suppliers once on the caller's connection, then answers every column
 * question from those two lists without touching the database again. The constructor fills both
 * lists. Columns picks the suppliers whose material list names the material, pairs each of them
 * with the members its member list names, and sorts the pairs by key. MemberId, HasSupplier and
 * SupplierHandles are plain lookups over the same lists.
 */
#include "input/ArrivalColumns.h"

#include "common/Formats.h"
#include "db/uFDC.h"
#include "master/Kouseiin.h"

#include <algorithm>


bool TArrivalColumns::Handles(const QString &list, const QString &name)
{
    // The emptiness test is needed because every text contains the empty text, so an empty name
    // would otherwise match any list.
    return !name.isEmpty() && list.contains(name);
}

TArrivalColumns::TArrivalColumns(Fdc &fdc)
{
    // The members in ID order (TKouseiin::MakeList), each name standing for the first
    // member that bears it (a name borne twice is listed twice, as the screen lists it).
    QStringList names;
    TKouseiin().MakeList(names, &fdc);
    // Maps each name to the member read at its first appearance, so GetData runs once per distinct
    // name while repeats still append an entry.
    QHash<QString, Member> first;
    for (const QString &name : names) {
        if (!first.contains(name)) {
            TKouseiin member;
            member.GetData(name, &fdc);
            first.insert(name, {member.ID(), member.Kaisyamei(), member.Ord});
        }
        m_members.append(first.value(name));
    }

    // A separate query leaves the connection's main query free for the caller.
    const auto q = fdc.NewQuery();
    q->SetSql({QStringLiteral("select * from Shiiresaki")});
    for (q->Open(); !q->Eof(); q->Next()) {
        m_suppliers.append({q->FieldByName(QStringLiteral("ID")).AsInteger(),
                            q->FieldByName(QStringLiteral("Kaisyamei")).AsString(),
                            q->FieldByName(QStringLiteral("HinmokuList")).AsString(),
                            q->FieldByName(QStringLiteral("KouseiList")).AsString(),
                            q->FieldByName(QStringLiteral("Ord")).AsInteger()});
    }
    q->Close();
}

QList<TArrivalColumn> TArrivalColumns::Columns(const QString &zairyomei) const
{
    QList<TArrivalColumn> columns;
    for (const Supplier &supplier : m_suppliers) {
        if (!Handles(supplier.hinmoku, zairyomei))
            continue;
        for (const Member &member : m_members) {
            // Key example: member Ord 3 and supplier Ord 12 give "03" + "012" = "03012", so the
            // sort groups columns by member first and by supplier within a member.
            if (Handles(supplier.kousei, member.name))
                columns.append({Format("%.2d", member.ord) + Format("%.3d", supplier.ord), member.id, member.name,
                                supplier.id, supplier.name});
        }
    }
    // Exchange sort on the key texts: equal keys keep the order this sort leaves them in.
    for (int i = 0; i + 1 < columns.size(); ++i)
        for (int j = i + 1; j < columns.size(); ++j)
            if (columns[i].key > columns[j].key)
                std::swap(columns[i], columns[j]);
    return columns;
}

int TArrivalColumns::MemberId(const QString &name) const
{
    // Because a repeated name carries the data of the member first listed under it, this returns
    // that member's ID for every repeat.
    for (const Member &member : m_members)
        if (member.name == name)
            return member.id;
    return 0;
}

bool TArrivalColumns::HasSupplier(const QString &name) const
{
    return std::any_of(m_suppliers.begin(), m_suppliers.end(), [&](const Supplier &s) { return s.name == name; });
}

bool TArrivalColumns::SupplierHandles(const QString &supplier, const QString &zairyomei) const
{
    return std::any_of(m_suppliers.begin(), m_suppliers.end(),
                       [&](const Supplier &s) { return s.name == supplier && Handles(s.hinmoku, zairyomei); });
}
