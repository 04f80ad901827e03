#pragma once
// The plant years the benchmark measures on: the sample plant year (tools/DemoData.h) at
// two scales, the default one and a large JV.
#include "tools/DemoData.h"

#include <QString>

#include <vector>

struct BenchScale {
    QString name; // as the table shows it: "K=3 N=12" (members, materials)
    DemoOptions options;
};

// The default sample year (3 members, 12 materials) and a large plant (8 members, 60
// materials, about 18,000 arrivals), both for the plant year from 2024/04/01.
const std::vector<BenchScale> &BenchScales();

// A fresh copy of the scale's sample year at folder/stem-K<k>N<n>.FDB, made the program's
// database (DataPath() and "プラントデータ"), with the plant period set to the first month of
// the year and the plant year to the sample year. The sample file itself is made once per
// scale and folder, and copied for each caller, so no area sees another's changes.
QString UseBenchPlant(const BenchScale &scale, const QString &folder, const QString &stem);

// How long making the scale's sample file took, in milliseconds, and how many arrivals it
// holds (both 0 until UseBenchPlant has made it).
double BenchPlantMs(const BenchScale &scale);
int BenchPlantArrivals(const BenchScale &scale);
