// The daily arrivals report on the sample plant year at each scale: a month step with the
// grid redrawn, early in the plant year and late in it (where "累計" sums almost a year of
// arrivals), and building the page.
#include "Bench.h"
#include "BenchData.h"

#include "common/RegistryUtility.h"
#include "platform/PrintDocument.h"
#include "reports/uNyukaNippouPrint.h"
#include "platform/Unit6.h"

#include <QApplication>

namespace {

// Until the screen is drawn: the first pass delivers the batched grid change, the second
// the repaint it asks for.
void Redraw()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// Steps back and forth between two months, so every step lands on a month with data.
double MonthSteps(int repetitions, const QString &period)
{
    PutKeyValue(QStringLiteral("プラント期間"), period);
    PutKeyValue(QStringLiteral("プラント年度"), QStringLiteral("2024/04/01\t2025/03/31"));
    TfNyukaNippouPrint screen;
    screen.show();
    Redraw();
    bool forward = true;
    const double ms = MedianMs(repetitions, [&] {
        if (forward)
            screen.Frame()->StepNext();
        else
            screen.Frame()->StepPrevious();
        forward = !forward;
        Redraw();
    });
    screen.hide();
    return ms;
}

} // namespace

void BenchNippou(BenchRows &rows, int repetitions, const QString &folder)
{
    for (const BenchScale &scale : BenchScales()) {
        UseBenchPlant(scale, folder, QStringLiteral("nippou"));

        rows.push_back({"daily arrivals report: month step and redraw (April <-> May)", scale.name,
                        MonthSteps(repetitions, QStringLiteral("2024/04/01\t2024/04/30")), "< 200 ms"});
        rows.push_back({"daily arrivals report: month step and redraw (February <-> March)", scale.name,
                        MonthSteps(repetitions, QStringLiteral("2025/02/01\t2025/02/28")), "< 200 ms"});

        PutKeyValue(QStringLiteral("プラント期間"), QStringLiteral("2024/04/01\t2024/04/30"));
        TfNyukaNippouPrint screen;
        rows.push_back({"daily arrivals report: build the print document", scale.name, MedianMs(repetitions, [&] {
                            TPrintDocument doc;
                            screen.BuildDocument(doc);
                        }),
                        "-"});
    }
}
