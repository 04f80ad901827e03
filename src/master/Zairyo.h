#pragma once
// Entities for materials (table Zairyo) and the shipping names they are counted under
// (table Syukkamei).
#include <QString>
#include <QStringList>

#include <memory>

class Fdc;
class FdcQuery;
class TShiiresaki;

// One material row in memory. The material name is the practical key: saving and
// deleting find rows by name. The table's Ord is kept by the material order editor and
// is never read or written here.
class TZairyo {
public:
    TZairyo();
    ~TZairyo();
    TZairyo(const TZairyo &) = delete;
    TZairyo &operator=(const TZairyo &) = delete;

    int ID() const { return fID; }
    const QString &Zairyomei() const { return fZairyomei; }
    // Sets the name in memory only (the screen takes its form in with this); nothing is
    // loaded or stored.
    void SetZairyomei(const QString &name) { fZairyomei = name; }

    int ZairyoKubun = 0;  // class ID (ZairyoKubun.ID)
    QString UnitName;     // unit
    QString Syukkamei;    // shipping name (a Syukkamei.Zairyomei)
    int Bunpai = 0;       // distribution: 0 出荷量, 1 出資額, 2 その他の割合
    // The shipping source supplier (column MotoID holds its ID). Created with the
    // material and owned by it; never null.
    const std::unique_ptr<TShiiresaki> Moto;

    // The operations taking a session run on the caller's connection and leave the commit
    // to the caller; without one they open a connection of their own.

    // ID 0, class 0, texts empty, Bunpai 0. Moto is left as it is.
    void Clear();
    // Highest ID in Zairyo plus one (1 for an empty table).
    int NewID(Fdc *session = nullptr);
    // Loads the row with that ID; nothing found clears the object.
    void GetData(int id, Fdc *session = nullptr);
    // Loads the first row with that name; nothing found clears the object (the name is
    // not kept).
    void GetData(const QString &zairyomei, Fdc *session = nullptr);
    // Loads the first material in display order (Ord); an empty table clears the object.
    void FirstData(Fdc *session = nullptr);
    // Copies the query's current row, then loads Moto by column MotoID (NULL reads as 0;
    // a missing supplier leaves Moto cleared).
    void CopyFromQuery(const FdcQuery &q, Fdc *session = nullptr);
    // Saves by name in one transaction: makes sure the shipping name exists (inserting it
    // with a new ID), then updates every row with this material name (taking the ID of
    // the first) or inserts a new row with a new ID and Ord NULL. MotoID = Moto's ID.
    // Texts are length-checked before anything is written.
    void PutData(Fdc *session = nullptr);
    // Deletes every row with this material name.
    void Delete(Fdc *session = nullptr);
    // Clears list and fills it with the material names of existing classes, by class Ord
    // then material Ord. Materials whose class does not exist are not listed.
    void MakeList(QStringList &list, Fdc *session = nullptr);

private:
    int fID = 0;
    QString fZairyomei;
};

// One shipping name. Shipping names are created only by saving a material and are
// renumbered by the shipping-name order editor.
class TSyukkamei {
public:
    int ID() const { return fID; }
    const QString &Zairyomei() const { return fZairyomei; }

    // ID 0, name empty.
    void Clear();
    // Highest ID in Syukkamei plus one (1 for an empty table).
    int NewID(Fdc *session = nullptr);
    // Loads the row with that name; ID -1 when there is none. The name is kept either way.
    void GetData(const QString &zairyomei, Fdc *session = nullptr);
    void CopyFromQuery(const FdcQuery &q);
    // Saves by name: inserts the name with a new ID (ORD NULL) when it is missing, else
    // rewrites the rows of that name with the first one's ID. Length-checked first.
    void PutData(Fdc *session = nullptr);
    // Clears list and fills it with the shipping names in ORD order.
    void MakeList(QStringList &list, Fdc *session = nullptr);

private:
    int fID = 0;
    QString fZairyomei;
};
