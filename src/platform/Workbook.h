#pragma once
// A report written as a spreadsheet workbook (.xlsx): one sheet holding title rows and,
// below them, the report's grids as the screen shows them.
//
// Every shown row and column of a grid becomes a row and column of the sheet; hidden ones
// are left out. Fixed cells are texts (headings); every other cell whose text is a figure
// ("1,234.50", "-3", "12.5%", "0.45L/t") is a number with the number format that shows it
// as the grid does, any other text stays text. Merged areas are merged (cut to the shown
// rows and columns), the columns take the grid's widths, the first grid's fixed rows and
// columns are frozen and its heading rows repeat on every printed page, which is A4 in
// the given orientation, fitted to one page wide.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TStringGrid;

struct TWorkbookSheet {
    QString name;         // the sheet's tab
    QStringList titles;   // one row each above the tables, in bold
    bool landscape = true;
    // The tables, top to bottom with one empty row between them.
    QList<const TStringGrid *> grids;
    // Whether a figure below 1,000 (which shows no separator either way) is formatted
    // with thousands separators, as the report's other figures are.
    bool thousands = true;
};

// A figure as the sheet holds it: the value (a percentage as its fraction) and the number
// format that shows it as the text showed it.
struct TWorkbookFigure {
    double value = 0;
    QString format;
};

// The figure a grid text shows, or none when the text is no figure: an optional minus,
// digits (grouped by ',' in threes, or not at all), optional decimals, and "%" or "L/t"
// after it. The value is the nearest double to the decimal as written.
std::optional<TWorkbookFigure> WorkbookFigure(const QString &text, bool thousands = true);

// Writes the sheet to file: whole or not at all, replacing an earlier file. Throws AppError
// (naming the file) when it cannot be written.
void WriteWorkbook(const TWorkbookSheet &sheet, const QString &file);
