// The string grid: filling a report-sized grid (100 rows x 60 columns) through Cells and
// showing it, and the refill a report makes when it steps to another month.
#include "Bench.h"

#include "platform/StringGrid.h"

#include <QApplication>

namespace {

constexpr int kCols = 60;
constexpr int kRows = 100;

void Shape(TStringGrid &grid)
{
    grid.resize(1000, 600);
    grid.SetColCount(kCols);
    grid.SetRowCount(kRows);
    grid.SetFixedRows(4);
    grid.SetFixedCols(1);
    grid.SetColWidths(0, 80);
    grid.MergeCells(0, 0, 1, 4);
}

// Every cell, headers included; month makes each refill write new texts.
void Fill(TStringGrid &grid, int month)
{
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col)
            grid.SetCells(col, row, QString::number((row * kCols + col) * 0.25 + month, 'f', 2));
}

// Until the grid is on screen: the first pass delivers the batched change, the second the
// repaint it asks for.
void Show(TStringGrid &grid)
{
    grid.show();
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

void BenchGrid(BenchRows &rows, int repetitions)
{
    rows.push_back({"grid: fill 100 x 60 by Cells and show", "-", MedianMs(repetitions, [] {
                        TStringGrid grid;
                        Shape(grid);
                        Fill(grid, 0);
                        Show(grid);
                    }),
                    "< 50 ms"});

    TStringGrid grid;
    Shape(grid);
    Fill(grid, 0);
    Show(grid);
    int month = 0;
    rows.push_back({"grid: refill 100 x 60 (ClearNormalCells + Cells) and show", "-",
                    MedianMs(repetitions, [&] {
                        grid.ClearNormalCells();
                        Fill(grid, ++month);
                        Show(grid);
                    }),
                    "-"});
}
