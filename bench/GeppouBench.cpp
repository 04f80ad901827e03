// The monthly arrivals report on the sample plant year at each scale: a month step as
// the user sees it (the frame steps, the grid is refilled and repainted), early in the
// year and at its end where the year to date spans every arrival, and building the print
// document.
#include "Bench.h"

#include "BenchData.h"

#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "reports/uNyukaGeppou.h"
#include "platform/Unit6.h"

#include <QApplication>

namespace {

// Until the refilled grid is on screen: the first pass delivers the batched change, the
// second the repaint it asks for.
void Repaint()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// One step per run, back and forth between the frame's month and the next.
double MedianStep(TfNyukaGeppou &screen, int repetitions)
{
    bool forward = true;
    return MedianMs(repetitions, [&] {
        if (forward)
            screen.Frame()->StepNext();
        else
            screen.Frame()->StepPrevious();
        forward = !forward;
        Repaint();
    });
}

} // namespace

void BenchGeppou(BenchRows &rows, int repetitions, const QString &folder)
{
    for (const BenchScale &scale : BenchScales()) {
        UseBenchPlant(scale, folder, QStringLiteral("geppou"));

        TfNyukaGeppou screen;
        screen.show();
        Repaint();
        const int columns = screen.Grid()->ColCount() - TfNyukaGeppou::FirstDataCol;

        rows.push_back({QStringLiteral("monthly arrivals report: month step April <-> May 2024 (%1 columns)").arg(columns),
                        scale.name, MedianStep(screen, repetitions), QStringLiteral("< 200 ms")});

        screen.Frame()->SetDate(QDate(2025, 2, 1));
        screen.Refresh();
        Repaint();
        rows.push_back({QStringLiteral("monthly arrivals report: month step February <-> March 2025 (year to date)"),
                        scale.name, MedianStep(screen, repetitions), QStringLiteral("< 200 ms")});

        screen.Frame()->SetDate(QDate(2024, 4, 1));
        screen.Refresh();
        rows.push_back({QStringLiteral("monthly arrivals report: build the print document"), scale.name,
                        MedianMs(repetitions, [&] {
                            TPrintDocument doc;
                            screen.BuildDocument(doc);
                        }),
                        QStringLiteral("-")});
    }
}
