#pragma once
// The benchmark's shared pieces: each area adds its measured operations to one table.
#include <QString>

#include <functional>
#include <vector>

struct BenchRow {
    QString operation;
    QString scale; // the sample plant year measured on (BenchData.h), "-" for none
    double medianMs;
    QString target; // as the office needs it, "-" where none is set
};
using BenchRows = std::vector<BenchRow>;

// The median wall time of running operation the given number of times, in milliseconds.
double MedianMs(int repetitions, const std::function<void()> &operation);

// The areas; folder is a private temporary folder for files the measurement needs. Each
// area that works on a plant year measures at every scale of BenchScales().
void BenchDatabase(BenchRows &rows, int repetitions, const QString &folder);
void BenchGrid(BenchRows &rows, int repetitions);
void BenchInput(BenchRows &rows, int repetitions, const QString &folder);
void BenchMonthBooks(BenchRows &rows, int repetitions, const QString &folder);
void BenchYearInput(BenchRows &rows, int repetitions, const QString &folder);
void BenchNippou(BenchRows &rows, int repetitions, const QString &folder);
void BenchGeppou(BenchRows &rows, int repetitions, const QString &folder);
void BenchSummary(BenchRows &rows, int repetitions, const QString &folder);
void BenchShipmentUsage(BenchRows &rows, int repetitions, const QString &folder);
void BenchTsukiawase(BenchRows &rows, int repetitions, const QString &folder);
void BenchImport(BenchRows &rows, int repetitions, const QString &folder);
