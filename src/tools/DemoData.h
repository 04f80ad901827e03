#pragma once
// The sample plant year: a new database file holding a whole, plausible year of an
// asphalt-mixing plant run by a JV, for newcomers to look around in (pMelsuto --demo-data,
// ./run.sh --demo) and for the benchmark to measure on.
#include <QDate>
#include <QString>

struct DemoOptions {
    // First day of the plant year; must be the first day of a month. The year runs twelve
    // months from it.
    QDate yearStart = QDate(2024, 4, 1);
    int members = 3;      // JV members, 1 to 10
    int materials = 12;   // materials, 10 to 100 (the first ten cover all eight classes)
    // Arrival days in each month, spread evenly over its working days (Monday to Saturday
    // outside the New Year, Golden Week and Obon breaks); 0 for every working day. 0 to 31.
    int daysPerMonth = 0;
};

// Creates file and fills it with the schema and the sample year: the eight classes; the
// members with investment shares adding up to 100; materials with shipping names (some
// shared by two materials), units, distribution methods and producers over all classes,
// among them the shipping name "重油" (litres) and a "再生骨材" material; suppliers with
// their material and member lists and display orders; arrivals on working days; monthly
// material use with the virgin ("V出荷") and recycled ("R出荷") mix shipments per member,
// the heavy-oil share included as the materials-used screen works it out; opening stock
// for all thirteen month starts; unit volume masses for the year start; twelve months of
// meter readings; and the previous year's mix shipment snapshot.
//
// Master rows go through the entity classes, the monthly tables through the row stores
// the input screens save with (unit volume masses through plain inserts), one transaction
// per table. A fixed seed: the same options give the same contents. No
// setting is read or written; DataPath() is the same afterwards.
//
// Refuses (AppError) an existing file, a database on a server, and options out of range;
// when filling fails the half-made file is removed.
void MakeDemoData(const QString &file, const DemoOptions &options = {});
