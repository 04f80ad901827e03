#pragma once
// Material-class entity: one row of table ZairyoKubun (class name and display order).
#include <QString>
#include <QStringList>

class Fdc;
class FdcQuery;

// One material class held in memory. Every operation runs on the caller's connection when
// it is given one (session), inside the caller's transaction, leaving the commit to the
// caller (the class screen stores its whole list that way); without one it opens its own
// connection on DataPath() and commits its own writes.
class TZairyoKubun {
public:
    int ID() const { return fID; }
    const QString &Kubunmei() const { return fKubunmei; }

    // Display order, written by PutData. CopyFromQuery does not load it and Clear does
    // not reset it.
    int Ord = 0;

    // ID 0 and an empty name; Ord stays.
    void Clear();

    // The highest ID in the table plus one (1 on an empty table).
    int NewID(Fdc *session = nullptr);

    // Loads the class with that ID. Not found: cleared, but ID keeps the requested value
    // (so Kubunmei() is empty for an ID no class bears).
    void GetData(int id, Fdc *session = nullptr);

    // Loads the class with that name (the first row the database returns when several
    // bear it). Not found: cleared, but Kubunmei() keeps the requested name and ID() is 0.
    void GetData(const QString &kubunmei, Fdc *session = nullptr);

    // Takes ID and Kubunmei from the query's current row (not Ord).
    void CopyFromQuery(const FdcQuery &q);

    // Stores by name: the rows bearing Kubunmei() are all rewritten with the ID of the
    // first of them and with Ord; with no such row a new one is inserted under NewID().
    // ID() is the stored ID afterwards. A name longer than 32 characters is refused with
    // a message before anything is written (AppError).
    void PutData(Fdc *session = nullptr);

    // Deletes every row with ID().
    void Delete(Fdc *session = nullptr);

    // Clears list and fills it with the class names in display order (Ord).
    void MakeList(QStringList &list, Fdc *session = nullptr);

private:
    int fID = 0;
    QString fKubunmei;
};
