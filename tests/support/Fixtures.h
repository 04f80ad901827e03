#pragma once
// A small plant that can be counted by hand: three members, two suppliers, three
// materials in three classes, and arrivals in, before and after April 2024.
//
// members (ID, investment share, Ord): 1 東邦建設 50 % 0, 2 北陸道路 30 % 1, 3 南海舗装 20 % 2
// suppliers (ID, Ord, materials / members):
//   1 山田砕石 Ord 0: 6号砕石, スクリーニングス / 東邦建設, 北陸道路
//   2 川村石油 Ord 1: ストアス60/80, 6号砕石 / 北陸道路, 南海舗装
// materials (ID, class, shipping name, unit, Ord):
//   1 ストアス60/80 アスファルト (1) ストアス t 0
//   2 6号砕石 骨材 (3) 6号砕石 t 0
//   3 スクリーニングス 砂 (4) スクリーニングス t 0
// arrivals (date, material, member / supplier, quantity):
//   2024/03/31 6号砕石 東邦建設 / 山田砕石 99.9        (before the month and the year)
//   2024/04/01 6号砕石 東邦建設 / 山田砕石 10.5
//   2024/04/01 6号砕石 北陸道路 / 山田砕石 20.25
//   2024/04/01 6号砕石 北陸道路 / 川村石油 5
//   2024/04/15 ストアス60/80 北陸道路 / 川村石油 12.345
//   2024/04/15 ストアス60/80 南海舗装 / 川村石油 8
//   2024/04/30 スクリーニングス 東邦建設 / 山田砕石 7.75
//   2024/05/01 6号砕石 東邦建設 / 山田砕石 3            (after the month, in the year)
#include "input/ArrivalsImport.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

namespace Fixtures {

// Creates the schema in file, makes it the program's database and fills it as above.
void MakeSmallPlant(const QString &file);

// A member (Kouseiin) row as stored; the shares as the float columns hold them.
struct MemberRow {
    int id;
    QString name;
    double invest;
    double prop;
    int ord;
    friend bool operator==(const MemberRow &, const MemberRow &) = default;
    friend void PrintTo(const MemberRow &r, std::ostream *os)
    {
        *os << "{" << r.id << ", " << r.name.toStdString() << ", " << r.invest << ", " << r.prop
            << ", " << r.ord << "}";
    }
};

// Every member row of the database file, in the order of orderBy (columns of table Kouseiin).
std::vector<MemberRow> StoredMembers(const QString &file, const QString &orderBy);

// A report test's start: every setting removed, the messages shown so far dropped, a new
// database (file name from stem) made the program's, and the plant month and plant year
// stored as given ("yyyy/mm/dd" TAB "yyyy/mm/dd").
void StartReportTest(const QString &stem, const QString &period, const QString &year);

// The sample plant year (tools/DemoData.h) with that many members in a new database made
// the program's, shown in its last month: plant year 2024/04/01 to 2025/03/31, March 2025.
void UseSampleYear(const QString &stem, int members);

// A truck scale's day file: a new file holding bytes, under name in a new folder.
QString WriteFile(const QByteArray &bytes, const QString &name = QStringLiteral("weigh.csv"));
// Its columns: date 1, material 3, supplier 4, member 5 and the quantity as given.
TImportMapping SlipMapping(int quantity);
// Every stored arrival and imported-file record of the database, to see that nothing changed.
QList<QStringList> ArrivalsAndImports(const QString &file);

// A plant year for the charts, shown in June 2024 (plant year from April 2024): members
// 東邦建設 (ID 1, investing), 北陸道路 (ID 2, investing), 休眠 (ID 3, not investing).
// Shipping names ストアス (class アスファルト), 石粉 (class 石粉), 重油 (class 重油), one
// material each.
//   shipments: April 東邦 V 100 R 20, 休眠 V 10; June 東邦 V 1,234.5; 北陸 none all year
//   use in April: 東邦 ストアス 8, 石粉 4, 重油 6; 北陸 ストアス 2 (the stock books agree)
//   stock on the first day: ストアス April 50, May 50; 石粉 April 20, May 16;
//   重油 April 10, May 6, June 5; arrivals in April: 東邦 ストアス 10, 重油 2
//   electricity totals: April 1,234.5, May 500, June 300
// Mix shipment status: heavy oil 6,000 L (50.0 L/t) in April, 1,000 L in May, 5,000 L
// (4.1 L/t) in June; electricity 1,235 (10.3 KW/t) in April, 300 (0.2 KW/t) in June.
// Summary: 東邦 0.59 %, 0.30 %, 4.43 L/t of 1,354.5 t shipped; 北陸 shipped nothing (its
// ratios -999); all members 0.74 %, 0.30 %, 4.43 L/t.
QStringList ChartYear();

} // namespace Fixtures
