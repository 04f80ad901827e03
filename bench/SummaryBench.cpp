// The summary monthly report on the large sample year: built through the allocation cache
// (as the screen builds it), against the same report through single allocation calls, each
// opening its own connection (run once: it takes seconds).
#include "Bench.h"
#include "BenchData.h"

#include "platform/PrintDocument.h"
#include "reports/Allocation.h"
#include "reports/Unit15.h"

#include <QElapsedTimer>

void BenchSummary(BenchRows &rows, int repetitions, const QString &folder)
{
    const BenchScale &large = BenchScales().back();
    UseBenchPlant(large, folder, "summary");

    const double cached = MedianMs(repetitions, [] { TForm15 screen; });
    rows.push_back({"summary report: built through the allocation cache (48 K allocations, grid, sums)", large.name,
                    cached, "< 200 ms"});

    TForm15 screen;
    QElapsedTimer single;
    single.start();
    screen.MakeTable();
    screen.DispData(AdjustedVal2);
    const double singleMs = single.nsecsElapsed() / 1e6;
    rows.push_back({QString("summary report: built through single allocation calls, once (%1 times slower)")
                        .arg(singleMs / cached, 0, 'f', 0),
                    large.name, singleMs, "-"});

    rows.push_back({"summary report: build the print document", large.name, MedianMs(repetitions, [&] {
                        TPrintDocument doc;
                        screen.BuildDocument(doc);
                    }),
                    "-"});
}
