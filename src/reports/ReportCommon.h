#pragma once
// What every report screen shares: the copies box "部数" kept in "プラント印刷部数", the
// printer assignment of "プラント管理プリンタ", and printing with word of where it went.
#include "common/Currency.h"

#include <QString>

class QChart;
class QPushButton;
class QSpinBox;
class QWidget;
class TChartWindow;
class QStatusBar;
class TPrintDocument;
class TStringGridModel;

// The stored number of copies; 0, empty or unreadable text count as 1.
int StoredCopies();

// Shows the stored copies in box and stores every change the user makes.
void ConnectCopiesBox(QSpinBox *box);

// Printer, paper and paper source of "プラント管理プリンタ" (empty fields keep the
// document's defaults), and the copies in the box.
void ApplyPrinterSettings(TPrintDocument &doc, const QSpinBox *copies);

// Prints doc and says in the status bar's first panel where it went (the printer, or the
// PDF file written by the built-in "PDF" printer).
void PrintAndTell(const TPrintDocument &doc, QStatusBar *status);

// A figure of the report's grid as the report reads its texts back: VbVal of the cell,
// held to four decimals.
Currency CellFigure(const TStringGridModel &grid, int col, int row);

// The whole tenths of a millimetre of a page position (not negative), truncated.
int Tenths(Currency position);

// The button "グラフ" of a report screen.
QPushButton *ChartButton(QWidget *screen);

// Opens a window on chart beside the screen, printing on the printer of "プラント管理プリンタ"
// with the copies in the box (the stored copies without one).
TChartWindow *OpenChartWindow(QWidget *screen, QChart *chart, const QString &title, const QString &fileName,
                              const QSpinBox *copies);
