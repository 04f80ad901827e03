#pragma once
// The program's string grid: every input screen and report shows its table in one.
//
// Cells are addressed (col, row) from 0, fixed rows and columns included: with one fixed
// row and column, Cells(0, 0) is the corner and Cells(1, 1) the first cell the user can
// type into. Fixed cells look like headers, are never edited by the user and stay in view
// while the rest scrolls (top rows, left columns and their corner are frozen).
//
// A new grid has 5 columns and 5 rows, one fixed row and one fixed column, columns 64 and
// rows 24 pixels, the application font, and editing switched off: screens that take input
// call SetEditing(true).
//
// The user edits in place: a character key starts an edit that replaces the text, F2 or a
// double click one that keeps it; Enter commits and moves down (Shift+Enter up), Tab moves
// right (Shift+Tab left), arrows move, Escape drops the edit. Delete empties the selected
// cells, Ctrl+C copies the selection, Ctrl+V pastes a TAB/line-break block (as copied from
// a spreadsheet) from the top-left of the selection. Neither typing, Delete nor paste ever
// writes into fixed or read-only cells, or when editing is off; the program's SetCells
// writes anywhere.
//
// Hooks are std::function members the screen assigns, e.g.
//   grid->OnEditCellDone = [this](int col, int row) { Calc(); CHG = true; };
// OnEditCellDone and OnClick run guarded: an exception shows in the error box and ends
// that user action (the rest of a paste or Delete included). OnGetAlignment is asked
// while painting and must not throw.
//
// Clipboard text: TAB between cells, "\n" after every row (also the last); a merged area's
// text stands in its top-left cell and the cells it covers are empty.
//
// Writes are shown in batches: a whole fill or refill reaches the screen as one repaint
// when control returns to the event loop.
#include "platform/StringGridModel.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QTableView;
class TStringGridBody;
class TStringGridPanes;

class TStringGrid : public QWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget *parent = nullptr);
    ~TStringGrid() override;

    // The cells without the view: what the screens' computations work on.
    TStringGridModel &Model() { return *m_model; }
    const TStringGridModel &Model() const { return *m_model; }

    // Empty outside the grid; writes outside it are dropped with a warning.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);

    // Texts of cells still in the grid are kept; fixed counts shrink to fit.
    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    // At most the column (row) count.
    int FixedRows() const;
    void SetFixedRows(int count);
    // The last count rows (a total row) stay in view along the bottom while the rows above
    // them scroll; they stay ordinary cells otherwise (selected and edited as any other).
    void SetFooterRows(int count);
    int FixedCols() const;
    void SetFixedCols(int count);

    // 0 hides the column (row); it still counts everywhere else, GridText included.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    // Setting one resizes every shown column (row) and those added later.
    int DefaultColWidth() const;
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    // Makes each shown column as wide as its widest shown text plus padding, and at least
    // minimum(col); a text merged over several columns widens none of them. Hidden
    // columns stay hidden.
    void FitColumnWidths(const std::function<int(int col)> &minimum, int padding = 16);

    // Shows the text of (col, row) over cols x rows cells. Replaces the merges it
    // overlaps; 1 x 1 just removes them; clipped at the grid's edge.
    void MergeCells(int col, int row, int cols, int rows);

    // Empties the non-fixed cells and removes the merges that start among them; fixed
    // cells, their merges, colours and locks stay.
    void ClearNormalCells();
    // Empties every cell and removes every merge, colour and lock.
    void Clear();

    // The current cell; never a fixed cell. Moving there ends an open edit (committed) and
    // scrolls the cell into view.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);

    // Every row and column, hidden ones included: grid row r is line r + 1.
    void CopyToClipBoard() const;
    QString GridText() const;

    bool Editing() const;
    void SetEditing(bool editing);

    // Locks a cell against the user's edits (the program's SetCells still writes).
    bool CellReadOnly(int col, int row) const;
    void SetCellReadOnly(int col, int row, bool readOnly);
    // Text and background colour of a cell; an invalid QColor restores the default.
    QColor CellColor(int col, int row) const;
    void SetCellColor(int col, int row, const QColor &color);
    QColor CellBackground(int col, int row) const;
    void SetCellBackground(int col, int row, const QColor &color);

    // Horizontal and vertical alignment of a cell; left and vertically centred when unset.
    std::function<Qt::Alignment(int col, int row)> OnGetAlignment;
    // After the user's edit of a cell was committed, and for every cell a paste wrote or
    // Delete emptied; meanwhile the edited cell is the current one (Row(), Col()).
    std::function<void(int col, int row)> OnEditCellDone;
    // A click on any cell, fixed ones included.
    std::function<void(int col, int row)> OnClick;

private:
    TStringGridBody *Body() const;
    QRect SelectionArea() const;
    void CopySelection() const;
    void PasteClipboard();
    void DeleteSelection();
    // A write by the user outside the editor (paste, Delete): only into writable cells,
    // and counted as an edit of that cell.
    void UserWrite(int col, int row, const QString &text);
    void Guard(const std::function<void()> &action);

    TStringGridModel *m_model;
    TStringGridPanes *m_panes;
};
