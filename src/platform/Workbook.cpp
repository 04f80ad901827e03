/*
 * Writes a TWorkbookSheet into an .xlsx file with libxlsxwriter. WriteWorkbook hands Write a
 * temporary path through ReplaceWhole. Write makes the workbook and one TSheetWriter, which adds
 * the sheet and its base formats. The writer then writes the titles, freezes panes by the first
 * grid, and writes each grid below the one before. Finish sets the column widths and the page
 * setup. Every library call passes through Check, which keeps the first error; Write throws that
 * error, or the close's, only after workbook_close has run. WorkbookFigure decides which cell
 * texts become numbers and with which format.
 */
#include "platform/Workbook.h"

#include "common/AppError.h"
#include "common/SafeFile.h"
#include "platform/StringGrid.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int kA4 = 9;                 // the paper code of A4
constexpr int kMaxSheetName = 31;      // characters a sheet's tab may have
constexpr int kMaxText = 32767;        // characters a cell may hold
constexpr lxw_color_t kHeadingFill = 0xEEEEEE;

// The shown rows (columns) of a grid, in order.
std::vector<int> Shown(int count, const std::function<int(int)> &size)
{
    // A row or column counts as shown only when its size is above zero; any other size leaves it
    // out of the sheet.
    std::vector<int> shown;
    for (int i = 0; i < count; ++i)
        if (size(i) > 0)
            shown.push_back(i);
    return shown;
}

// Where the shown rows (columns) of a grid land: the sheet's row (column) of each grid row
// (column), -1 for hidden ones.
std::vector<int> Places(int count, const std::vector<int> &shown, int first)
{
    // Example: count 5, shown {0, 2, 3} and first 4 give {4, -1, 5, 6, -1}. Callers index this by
    // grid row or column, so count must cover every index they use.
    std::vector<int> at(size_t(count), -1);
    for (size_t i = 0; i < shown.size(); ++i)
        at[size_t(shown[i])] = first + int(i);
    return at;
}

// A tab name the sheet accepts: none of []:*?/\ and at most 31 characters.
QString SheetName(QString name)
{
    static const QRegularExpression refused(QStringLiteral("[\\[\\]:*?/\\\\]"));
    // Cutting comes before trimming, so a long name can end up shorter than 31 characters when the
    // cut leaves spaces at its end. A name made only of refused characters or spaces becomes
    // "Sheet1".
    name.remove(refused);
    name = name.left(kMaxSheetName).trimmed();
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

class TSheetWriter {
public:
    // The sheet handle is null when libxlsxwriter refuses the sheet, and Write checks Sheet()
    // before any other call. The three base formats are made once here and shared by every cell of
    // the sheet: bold titles, bordered centred shaded headings and bordered text.
    TSheetWriter(lxw_workbook *book, const TWorkbookSheet &sheet)
        : m_book(book), m_sheet(workbook_add_worksheet(book, SheetName(sheet.name).toUtf8().constData())),
          m_thousands(sheet.thousands)
    {
        m_title = workbook_add_format(book);
        format_set_bold(m_title);
        m_heading = workbook_add_format(book);
        format_set_border(m_heading, LXW_BORDER_THIN);
        format_set_align(m_heading, LXW_ALIGN_CENTER);
        format_set_align(m_heading, LXW_ALIGN_VERTICAL_CENTER);
        format_set_bg_color(m_heading, kHeadingFill);
        m_text = workbook_add_format(book);
        format_set_border(m_text, LXW_BORDER_THIN);
        format_set_align(m_text, LXW_ALIGN_VERTICAL_CENTER);
    }

    lxw_worksheet *Sheet() const { return m_sheet; }

    void Titles(const QStringList &titles)
    {
        // Titles take rows 0 onward in column A, and Write starts the first table one row below
        // the last of them.
        for (int row = 0; row < titles.size(); ++row)
            Check(worksheet_write_string(m_sheet, row, 0, Utf8(titles[row]).constData(), m_title));
    }

    // Writes the grid's shown cells from sheet row top; returns the row below it.
    int Table(const TStringGrid &grid, int top)
    {
        const TStringGridModel &model = grid.Model();
        const std::vector<int> rows = Shown(grid.RowCount(), [&grid](int r) { return grid.RowHeights(r); });
        const std::vector<int> cols = Shown(grid.ColCount(), [&grid](int c) { return grid.ColWidths(c); });
        const std::vector<int> rowAt = Places(grid.RowCount(), rows, top);
        const std::vector<int> colAt = Places(grid.ColCount(), cols, 0);
        // m_widths is keyed by sheet column and keeps the widest grid column landing there. Every
        // grid starts at sheet column 0, so with two grids the first sheet column gets the larger
        // of their first shown widths.
        for (size_t i = 0; i < cols.size(); ++i)
            m_widths[int(i)] = std::max(m_widths[int(i)], grid.ColWidths(cols[i]));

        // A merged area over its shown rows and columns, its text in the first of them.
        for (const QRect &merge : model.Merges()) {
            // These give the sheet index of the first or last shown row (or column) in the merge's
            // range, or -1 when none is shown. Hidden rows take no sheet row, so the shown part is
            // always one block of consecutive sheet rows.
            const auto first = [](const std::vector<int> &at, int from, int to) {
                for (int i = from; i <= to; ++i)
                    if (at[size_t(i)] >= 0)
                        return at[size_t(i)];
                return -1;
            };
            const auto last = [](const std::vector<int> &at, int from, int to) {
                for (int i = to; i >= from; --i)
                    if (at[size_t(i)] >= 0)
                        return at[size_t(i)];
                return -1;
            };
            const int r1 = first(rowAt, merge.top(), merge.bottom());
            const int c1 = first(colAt, merge.left(), merge.right());
            if (r1 < 0 || c1 < 0)
                continue; // wholly hidden
            const int r2 = last(rowAt, merge.top(), merge.bottom());
            const int c2 = last(colAt, merge.left(), merge.right());
            // The fixed state and the text come from the merge's top-left grid cell, even when
            // that cell itself is hidden.
            const bool fixed = model.IsFixed(merge.left(), merge.top());
            const QString text = model.Cells(merge.left(), merge.top());
            // A merge cut down to one sheet cell gets no merge range, only the plain write. A
            // merge range is written empty, with the format its first cell will get; Cell then
            // writes the real value there, so a figure in a merged area stays a number.
            if (r1 != r2 || c1 != c2)
                Check(worksheet_merge_range(m_sheet, r1, lxw_col_t(c1), r2, lxw_col_t(c2), "",
                                            fixed ? m_heading : CellFormat(text)));
            Cell(r1, c1, text, fixed);
        }

        for (const int row : rows)
            for (const int col : cols) {
                // Cells of a merged area larger than one cell were written by the merge loop. Only
                // cells whose MergeAt area is 1 by 1 are written here, so MergeAt must give such
                // an area for an unmerged cell.
                const QRect area = model.MergeAt(col, row);
                if (area.width() == 1 && area.height() == 1)
                    Cell(rowAt[size_t(row)], colAt[size_t(col)], model.Cells(col, row), model.IsFixed(col, row));
            }
        // Example: top 3 with 10 shown rows writes rows 3 to 12 and returns 13. Write adds one
        // more row for the empty row between tables.
        return top + int(rows.size());
    }

    // Freezes the grid's shown fixed rows and columns, which stand from sheet row top, and
    // repeats those rows on every printed page.
    void Freeze(const TStringGrid &grid, int top)
    {
        // Only shown fixed rows and columns count, since hidden ones take no sheet row or column.
        // The fixed ones are taken to be the first FixedRows rows and the first FixedCols columns.
        int fixedRows = 0, fixedCols = 0;
        for (int row = 0; row < grid.FixedRows(); ++row)
            fixedRows += grid.RowHeights(row) > 0;
        for (int col = 0; col < grid.FixedCols(); ++col)
            fixedCols += grid.ColWidths(col) > 0;
        if (fixedRows == 0 && fixedCols == 0)
            return;
        // The split lies below the fixed rows, so title rows above the table freeze as well.
        // Example: two titles give top 3; two shown fixed rows and one fixed column then freeze at
        // row 5, column 1, and rows 3 to 4 repeat on every printed page.
        worksheet_freeze_panes(m_sheet, lxw_row_t(top + fixedRows), lxw_col_t(fixedCols));
        if (fixedRows > 0)
            Check(worksheet_repeat_rows(m_sheet, top, top + fixedRows - 1));
    }

    void Finish(bool landscape)
    {
        // Widths are set only here because m_widths grows with each Table call, so Finish must
        // come after the last grid. Only columns that some grid reached get a width.
        for (const auto &[col, width] : m_widths)
            Check(worksheet_set_column_pixels(m_sheet, lxw_col_t(col), lxw_col_t(col), width, nullptr));
        worksheet_set_paper(m_sheet, kA4);
        if (landscape)
            worksheet_set_landscape(m_sheet);
        else
            worksheet_set_portrait(m_sheet);
        // One page wide and 0 pages tall, which libxlsxwriter reads as any number of pages tall.
        worksheet_fit_to_pages(m_sheet, 1, 0);
    }

    // The first error a call gave.
    lxw_error Error() const { return m_error; }

private:
    static QByteArray Utf8(const QString &text) { return text.left(kMaxText).toUtf8(); }

    void Check(lxw_error error)
    {
        // Only the first error is kept. Calls after an error still run, but they no longer change
        // what Error() reports.
        if (m_error == LXW_NO_ERROR)
            m_error = error;
    }

    lxw_format *NumberFormat(const QString &pattern)
    {
        // The reference into m_numbers makes a null entry the first time a pattern is seen. The
        // format is therefore created once per pattern and then reused by every cell that has that
        // pattern.
        lxw_format *&format = m_numbers[pattern];
        if (!format) {
            format = workbook_add_format(m_book);
            format_set_border(format, LXW_BORDER_THIN);
            format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            format_set_num_format(format, pattern.toUtf8().constData());
        }
        return format;
    }

    lxw_format *CellFormat(const QString &text)
    {
        // Used for merge ranges, so the whole merged area gets the same border and number format
        // as its first cell.
        const std::optional<TWorkbookFigure> figure = WorkbookFigure(text, m_thousands);
        return figure ? NumberFormat(figure->format) : m_text;
    }

    void Cell(int row, int col, const QString &text, bool fixed)
    {
        // A fixed cell is always written as text in the heading format, even when it reads as a
        // figure. An empty fixed cell is still written as a blank, so its border and fill show.
        if (fixed) {
            Check(text.isEmpty() ? worksheet_write_blank(m_sheet, row, lxw_col_t(col), m_heading)
                                 : worksheet_write_string(m_sheet, row, lxw_col_t(col), Utf8(text).constData(), m_heading));
            return;
        }
        // The figure test comes first, so "0" becomes the number 0. Empty text then gets a blank
        // cell that still carries the border. Any other text is written as a string, cut to 32767
        // characters.
        if (const std::optional<TWorkbookFigure> figure = WorkbookFigure(text, m_thousands))
            Check(worksheet_write_number(m_sheet, row, lxw_col_t(col), figure->value, NumberFormat(figure->format)));
        else if (text.isEmpty())
            Check(worksheet_write_blank(m_sheet, row, lxw_col_t(col), m_text));
        else
            Check(worksheet_write_string(m_sheet, row, lxw_col_t(col), Utf8(text).constData(), m_text));
    }

    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    bool m_thousands;
    lxw_format *m_title = nullptr;
    lxw_format *m_heading = nullptr;
    lxw_format *m_text = nullptr;
    std::map<QString, lxw_format *> m_numbers;
    std::map<int, int> m_widths; // sheet column -> pixels
    lxw_error m_error = LXW_NO_ERROR;
};

// Writes the sheet to the file at path; errors name target.
void Write(const TWorkbookSheet &sheet, const QString &path, const QString &target)
{
    // encodeName gives the path in the file system's encoding. The error message names target
    // rather than the temporary path.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        throw AppError(QStringLiteral("%1 を作れません。").arg(QDir::toNativeSeparators(target)));
    TSheetWriter writer(book, sheet);
    if (!writer.Sheet()) {
        workbook_close(book);
        throw AppError(QStringLiteral("%1 を作れません。").arg(QDir::toNativeSeparators(target)));
    }
    writer.Titles(sheet.titles);
    // With titles, the first table starts after them and one empty row. For example, two titles
    // start it at row 3; with no titles it starts at row 0.
    int top = sheet.titles.isEmpty() ? 0 : int(sheet.titles.size()) + 1;
    for (qsizetype i = 0; i < sheet.grids.size(); ++i) {
        // Only the first grid freezes panes, at the row where it is about to be written.
        if (i == 0)
            writer.Freeze(*sheet.grids[i], top);
        top = writer.Table(*sheet.grids[i], top) + 1;
    }
    writer.Finish(sheet.landscape);
    // Closing writes the file (and frees the workbook, also on an error).
    const lxw_error closed = workbook_close(book);
    // The writer's first error wins over the close's error, and either way the message names
    // target.
    const lxw_error error = writer.Error() != LXW_NO_ERROR ? writer.Error() : closed;
    if (error != LXW_NO_ERROR)
        throw AppError(QStringLiteral("%1 に書き込めません: %2")
                           .arg(QDir::toNativeSeparators(target), QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

std::optional<TWorkbookFigure> WorkbookFigure(const QString &text, bool thousands)
{
    // Whole digits without leading zeros, so the format shows them back as written.
    static const QRegularExpression figure(
        QStringLiteral("^(-?)([1-9]\\d{0,2}(?:,\\d{3})+|0|[1-9]\\d*)(?:\\.(\\d+))?(%|L/t)?$"));
    // The pattern takes an optional minus and whole digits in one of three forms: grouped in
    // threes with at least one comma, a lone 0, or digits without a leading zero. Optional
    // ".digits" and "%" or "L/t" may follow. So "007", "1,23", "1." and ".5" stay text.
    const QRegularExpressionMatch match = figure.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(2);
    const QString decimals = match.captured(3);
    const QString unit = match.captured(4);
    const bool percent = unit == QLatin1String("%");
    QString digits = whole;
    digits.remove(QLatin1Char(','));
    static const QRegularExpression zero(QStringLiteral("^[0.]*$"));
    // "-0" and "-0.00" are refused and stay text, while "0.00" without the minus passes.
    if (!match.captured(1).isEmpty() && zero.match(digits + decimals).hasMatch())
        return std::nullopt; // no format shows "-0.00"

    TWorkbookFigure result;
    // Read as the decimal written (a percentage moved two places), rounded once.
    QString decimal = match.captured(1) + digits;
    if (!decimals.isEmpty())
        decimal += QLatin1Char('.') + decimals;
    if (percent)
        decimal += QStringLiteral("e-2");
    result.value = decimal.toDouble();
    // Grouping follows the text: a comma in the text groups, and so do at most three digits when
    // thousands is set. "1234" without a comma gets "0" and shows back unseparated; "12" gets
    // "#,##0" only when thousands is set.
    const bool grouped = whole.contains(QLatin1Char(',')) || (digits.size() <= 3 && thousands);
    result.format = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    // The format has as many decimal zeros as were written, so "1,234.50" gets "#,##0.00" and
    // keeps its trailing zero.
    if (!decimals.isEmpty())
        result.format += QLatin1Char('.') + QString(decimals.size(), QLatin1Char('0'));
    if (percent)
        result.format += QLatin1Char('%');
    else if (!unit.isEmpty())
        result.format += QLatin1Char('"') + unit + QLatin1Char('"');
    return result;
}

void WriteWorkbook(const TWorkbookSheet &sheet, const QString &file)
{
    // Write receives the temporary path from ReplaceWhole but names file in its errors.
    ReplaceWhole(file, [&sheet, &file](const QString &temporary) { Write(sheet, temporary, file); });
}
