/*
 * Shared helpers for report screens. They cover the copy count kept in the settings, the printer,
 * paper and bin applied to a print document, printing with a status-bar message, reading a grid
 * cell as Currency, and the chart button and chart window. ApplyPrinterSettings is the single
 * place where settings reach a document. The chart window's print callback also goes through it,
 * so charts print like reports.
 */
#include "reports/ReportCommon.h"

#include "common/Acelib.h"
#include "common/RegistryUtility.h"
#include "platform/ChartWindow.h"
#include "platform/PrintDocument.h"
#include "platform/StringGridModel.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

int StoredCopies()
{
    // Any result below 1, such as 0 or a negative count, becomes 1.
    const int copies = StrToInt2(GetKeyValue(SettingName::Copies));
    return copies < 1 ? 1 : copies;
}

void ConnectCopiesBox(QSpinBox *box)
{
    // The range is set before the value, so a stored count above 999 is clamped to 999 rather than
    // rejected.
    box->setRange(1, 999);
    box->setValue(StoredCopies());
    // Connected after the initial setValue, so loading the stored count does not write it back.
    QObject::connect(box, &QSpinBox::valueChanged, box,
                     [](int value) { PutKeyValue(SettingName::Copies, QString::number(value)); });
}

void ApplyPrinterSettings(TPrintDocument &doc, const QSpinBox *copies)
{
    const QString stored = GetKeyValue(SettingName::Printer);
    // Fields 1, 2 and 3 of the tab-separated setting hold the printer, paper and bin.
    const QString printer = GetSeparatedStr(stored, kTab, 1);
    const QString paper = GetSeparatedStr(stored, kTab, 2);
    const QString bin = GetSeparatedStr(stored, kTab, 3);
    if (!printer.isEmpty())
        doc.SetPrinterName(printer);
    if (!paper.isEmpty())
        doc.SetPaperName(paper);
    if (!bin.isEmpty())
        doc.SetBinName(bin);
    doc.SetCopies(copies ? copies->value() : StoredCopies());
}

void PrintAndTell(const TPrintDocument &doc, QStatusBar *status)
{
    const QString where = doc.Print();
    if (status)
        status->showMessage(QStringLiteral("印刷しました: %1").arg(QDir::toNativeSeparators(where)));
}

Currency CellFigure(const TStringGridModel &grid, int col, int row)
{
    return Currency::FromDouble(VbVal(grid.Cells(col, row)));
}

int Tenths(Currency position)
{
    // Integer division of the raw value drops the fraction toward zero.
    return static_cast<int>(position.Raw() / Currency::kScale);
}

QPushButton *ChartButton(QWidget *screen)
{
    auto *button = new QPushButton(QStringLiteral("グラフ"), screen);
    button->setFixedSize(96, 34);
    return button;
}

TChartWindow *OpenChartWindow(QWidget *screen, QChart *chart, const QString &title, const QString &fileName,
                              const QSpinBox *copies)
{
    return TChartWindow::Show(
        chart, title, fileName,
        [box = QPointer<const QSpinBox>(copies)](TPrintDocument &doc) { ApplyPrinterSettings(doc, box.data()); }, screen);
}
