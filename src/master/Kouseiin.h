#pragma once
// The JV member entity (TKouseiin): one row of table Kouseiin in memory — a member company
// of the joint venture with its investment share and other share in percent.
#include "common/Currency.h"

#include <QString>
#include <QStringList>

class Fdc;
class FdcQuery;
class QTreeWidget;

// A member's ID, as the grids hold it (decimal text), and company name.
struct TMemberName {
    QString id;
    QString name;
};

// The members in display order (Ord): all of them, or only those with an investment
// share (the ones that take part in allocations and reports).
QList<TMemberName> MembersByOrd(bool investingOnly, Fdc *session = nullptr);

class TKouseiin {
public:
    TKouseiin() = default;

    int ID() const { return fID; }
    const QString &Kaisyamei() const { return fKaisyamei; }

    // Writing the ID loads the member with that ID (GetData by ID).
    void SetID(int id);
    // Writing the name loads the member with that name (GetData by name); a name no member
    // bears leaves the entity cleared, name included.
    void SetKaisyamei(const QString &name);
    // Takes the name as typed without loading anything (ID and the other fields stay),
    // for a screen taking its input into the entity before PutData or Delete.
    void AssignKaisyamei(const QString &name) { fKaisyamei = name; }

    Currency Invest; // investment share in percent (出資割合), four decimal places
    Currency Prop;   // other share in percent (その他割合), four decimal places
    int Ord = 0;     // display order

    // The operations taking a session run on the caller's connection and leave the commit
    // to the caller; without one they open a connection of their own.

    // ID 0 and an empty name; Invest, Prop and Ord keep their values.
    void Clear();
    // The highest ID plus one; 1 on an empty table.
    int NewID(Fdc *session = nullptr);
    // Loads the member with that ID / that name; when there is none, Clear.
    void GetData(int id, Fdc *session = nullptr);
    void GetData(const QString &kaisyamei, Fdc *session = nullptr);
    // Takes ID, Kaisyamei, Invest, Prop and Ord from the query's current row.
    void CopyFromQuery(const FdcQuery &q);
    // Stores by name: the first member with this name is rewritten (found by name, updated
    // by its ID, which the entity takes over); without one a new member with NewID is
    // inserted. A name longer than the column is refused before anything is written.
    void PutData(Fdc *session = nullptr);
    // Deletes every member with the entity's name.
    void Delete(Fdc *session = nullptr);
    // Empties list and fills it with the member names in ID order.
    void MakeList(QStringList &list, Fdc *session = nullptr);

    // Fills the member list of the member screen in Ord order: caption the name, then the
    // two shares as "%1.2n" texts, then the ID.
    void MakeJVList(QTreeWidget *list);
    // The share summary of column Invest (n = 0) or Prop (n = 1): "3 社 100 ％", the count
    // of members with a value and their total rounded to a whole number, a half going to
    // the even neighbour.
    QString GetInvestState(int n);
    // Rewrites every member shown in list, row by row, from the row's texts (ID, name,
    // the two shares as shown), with Ord = the row's position from 0. All rows are stored
    // in one transaction: on any failure none is.
    void SaveOrders(QTreeWidget *list);

private:
    int fID = 0;
    QString fKaisyamei;
};
