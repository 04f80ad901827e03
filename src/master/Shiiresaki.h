#pragma once
// Supplier entity: one row of table Shiiresaki (company, contact, handled materials,
// JV members served).
#include <QString>
#include <QStringList>

class Fdc;
class FdcQuery;

// One supplier held in memory. Every operation runs on the caller's connection when it is
// given one (session) and leaves the commit to the caller; without one it opens its own
// connection on DataPath() and commits its own writes.
class TShiiresaki {
public:
    // Items read back from the stored lists at most (see CopyFromQuery).
    static constexpr int kMaxAtsukai = 100;
    static constexpr int kMaxKousei = 10;

    int ID() const { return fID; }
    // Loads the supplier with that ID (GetData by ID).
    void SetID(int id) { GetData(id); }

    const QString &Kaisyamei() const { return fKaisyamei; }
    // Loads the supplier with that name (GetData by name); a name no supplier bears
    // leaves the entity cleared, name included.
    void SetKaisyamei(const QString &kaisyamei) { GetData(kaisyamei); }
    // Takes the name as typed without loading anything (ID and the other fields stay),
    // for a screen taking its input into the entity before PutData or Delete.
    void AssignKaisyamei(const QString &kaisyamei) { fKaisyamei = kaisyamei; }

    QString Renrakusaki;     // contact, free text (column Renrakusaki)
    QStringList AtsukaiList; // handled material names, one per item (column HinmokuList)
    QStringList KouseiList;  // JV member company names, one per item (column KouseiList)

    // ID 0, name and contact empty, both lists emptied.
    void Clear();

    // The highest ID in the table plus one (1 on an empty table).
    int NewID(Fdc *session = nullptr);

    // Loads the supplier with that ID / that name (the first row the database returns
    // when several bear the name). Not found: Clear().
    void GetData(int id, Fdc *session = nullptr);
    void GetData(const QString &kaisyamei, Fdc *session = nullptr);

    // Takes ID, Kaisyamei and Renrakusaki from the query's current row and splits the
    // TAB-joined lists: HinmokuList into AtsukaiList (at most 100 items), KouseiList into
    // KouseiList (at most 10 items); each list ends at its first empty item.
    void CopyFromQuery(const FdcQuery &q);

    // Stores by name; an empty name stores nothing. The rows bearing Kaisyamei() are all
    // rewritten with the ID of the first of them, the contact and both lists joined with
    // TABs; with no such row a new one is inserted under NewID(). Ord is not written.
    // ID() is the stored ID afterwards. A name or contact over 32 characters, or a joined
    // list over 256, is refused with a message before anything is written (AppError).
    void PutData(Fdc *session = nullptr);

    // Deletes every row bearing Kaisyamei() (rows of other tables referring to the ID
    // stay).
    void Delete(Fdc *session = nullptr);

    // Clears list and fills it with the supplier names in name order.
    void MakeList(QStringList &list, Fdc *session = nullptr);

private:
    int fID = 0;
    QString fKaisyamei;
};
