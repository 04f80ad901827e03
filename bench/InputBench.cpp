// The arrivals input screen on the sample plant year at each scale: a month step (the grid
// rebuilt and the month's arrivals read and shown) and saving one material's month.
#include "Bench.h"
#include "BenchData.h"

#include "input/Unit3.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QApplication>
#include <QPushButton>

void BenchInput(BenchRows &rows, int repetitions, const QString &folder)
{
    for (const BenchScale &scale : BenchScales()) {
        UseBenchPlant(scale, folder, "input");

        TForm3 form;
        form.show();
        QApplication::processEvents();
        QApplication::processEvents();

        // ▶ and ◀ by turns, each until the new month is painted.
        bool forward = true;
        rows.push_back({"input: month step on the arrivals screen", scale.name, MedianMs(repetitions, [&] {
                            (forward ? form.Frame()->NextButton() : form.Frame()->PreviousButton())->click();
                            forward = !forward;
                            QApplication::processEvents();
                            QApplication::processEvents();
                        }),
                        "< 200 ms"});

        // Every day cell of the month holds a figure.
        TStringGrid *grid = form.Grid();
        for (int col = 1; col < grid->ColCount(); ++col)
            for (int row = TForm3::kFirstDayRow; row < grid->RowCount() - 1; ++row)
                grid->SetCells(col, row, QString::number(10 + row * 0.25 + col, 'f', 2));
        const int cells = (grid->ColCount() - 1) * (grid->RowCount() - TForm3::kFirstDayRow - 1);
        rows.push_back({QString("input: save a month of one material (%1 cells filled)").arg(cells), scale.name,
                        MedianMs(repetitions, [&] { form.SaveButton()->click(); }), "< 100 ms"});
    }
}
