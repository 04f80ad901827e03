#pragma once
// The monthly tables as the input screens (and the sample-year generator) store them: one
// place per table that deletes the rows of a date range (and key) and inserts the new
// rows with one prepared statement, all in one transaction.
//
// Every value is checked before anything is deleted: a figure must be a number the books
// can add up (finite, within the fixed-point range the reports read it back with), a text
// must fit its column. On any failure, check or statement, AppError says why and what was
// stored stays as it was.
//
// Each store runs on the caller's connection when it is given one (session), inside the
// caller's transaction, which the caller commits; without one it opens a connection of its
// own and commits when every row is in.
#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

class Fdc;
class FdcQuery;

// Whether the figure can be stored and read back as a fixed-point quantity: finite and
// within the range of Currency.
bool IsStorableFigure(double value);

// ---- Nyuka: arrivals of one material per day, member and supplier ---------------------

struct TNyukaRow {
    QDate hiduke;
    int kouseiId = 0;
    int shiiresakiId = 0;
    double inValue = 0;
};

// Replaces the arrivals of material zairyoId between from and to (both included). Of two
// saves of one material running at the same moment, the later one is refused (AppError,
// the engine's conflict) and stores nothing; saved again, it replaces the month as usual.
void ReplaceNyuka(int zairyoId, const QDate &from, const QDate &to, const QList<TNyukaRow> &rows,
                  Fdc *session = nullptr);

// ---- ZAIRYOSHIYOU: a month's material use and mix shipments per member ----------------

struct TShiyouRow {
    int kid = 0;
    int zid = 0; // a shipping name's ID, or -4 (V出荷) / -3 (R出荷)
    double val = 0;
};

// Replaces the whole month stored under month (its first day): every member and column.
void ReplaceShiyou(const QDate &month, const QList<TShiyouRow> &rows, Fdc *session = nullptr);
// Replaces only column zid of the month; rows of other columns are refused.
void ReplaceShiyouColumn(const QDate &month, int zid, const QList<TShiyouRow> &rows, Fdc *session = nullptr);

// ---- Zaiko: stock of a shipping name on a month's first day ---------------------------

struct TZaikoRow {
    int zairyoId = 0; // a shipping name's ID
    QDate hiduke;
    double stock = 0;
};

// Replaces every stock dated from..to (both included), of every shipping name.
void ReplaceZaiko(const QDate &from, const QDate &to, const QList<TZaikoRow> &rows, Fdc *session = nullptr);

// The stock of shipping name zairyoId on day as the first stored row holds it, 0 without
// one; read with q.
Currency ZaikoStock(FdcQuery &q, const QDate &day, int zairyoId);

// ---- Energy: a month's meter line ------------------------------------------------------

struct TEnergyRow {
    QDate hiduke;
    QString data; // the month's items joined with TABs
};

// Replaces every meter line dated from..to (both included).
void ReplaceEnergy(const QDate &from, const QDate &to, const QList<TEnergyRow> &rows, Fdc *session = nullptr);

// ---- GozaiSyukka: a plant year's mix shipments per member -----------------------------

struct TGozaiRow {
    int kid = 0;
    QString data; // the member's items joined with TABs
};

// Replaces the shipments stored under hiduke (the first day of that plant year).
void ReplaceGozaiSyukka(const QDate &hiduke, const QList<TGozaiRow> &rows, Fdc *session = nullptr);
