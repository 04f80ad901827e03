#pragma once
// Which member-supplier pairs can receive arrivals of a material: the columns of the
// arrivals screen. A supplier offers a column for a material when the material's name
// occurs in its material list, and one such column for every member whose name occurs in
// its member list (a search for the text inside the TAB-joined list, as the screen has
// always done). The members and suppliers are read once; the columns of any number of
// materials are then worked out without the database.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Fdc;

// One column: the texts of the arrivals grid's header rows.
struct TArrivalColumn {
    QString key; // member Ord "%.2d" followed by supplier Ord "%.3d": the sort key
    int memberId = 0;
    QString member;
    int supplierId = 0;
    QString supplier;
};

class TArrivalColumns {
public:
    // Reads every member and supplier on the caller's connection.
    explicit TArrivalColumns(Fdc &fdc);

    // The columns of the material named, ordered by their key; a key met twice keeps the
    // order the exchange sort leaves (the screen's order). Empty for an empty name.
    QList<TArrivalColumn> Columns(const QString &zairyomei) const;

    // The ID of the first member bearing the name, 0 when none does.
    int MemberId(const QString &name) const;
    bool HasSupplier(const QString &name) const;
    // Whether a supplier of that name lists the material.
    bool SupplierHandles(const QString &supplier, const QString &zairyomei) const;

    bool NoMember() const { return m_members.isEmpty(); }
    bool NoSupplier() const { return m_suppliers.isEmpty(); }

    // Whether the supplier's material list / member list holds the name (as Columns
    // decides it).
    static bool Handles(const QString &list, const QString &name);

private:
    struct Member {
        int id = 0;
        QString name;
        int ord = 0;
    };
    struct Supplier {
        int id = 0;
        QString name;
        QString hinmoku;
        QString kousei;
        int ord = 0;
    };
    QList<Member> m_members; // in ID order, each name as the first member bearing it
    QList<Supplier> m_suppliers; // in the database's row order
};
