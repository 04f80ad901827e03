#pragma once
// The cell store behind the string grid: texts, merged areas, per-cell colours and locks,
// which rows and columns are fixed, and whether the user may edit at all. Every view of a
// grid reads this one model. It needs no window: the screens' computations over grid
// cells (totals, lookups by header texts, the allocation table) run on a model alone, in
// tests and in the benchmark as on the screen.
//
// Addressing follows the grid: (col, row), fixed rows and columns included, row 0 being
// the first fixed row. Writes by the program (SetCells) are never refused; writes by the
// user (setData, used by the in-place editor, Delete and paste) only reach IsWritable cells.
//
// Changes are announced in batches: whatever is written before control returns to the
// event loop goes out as one dataChanged over the touched area, so filling or refilling a
// whole grid costs the views one repaint.
#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // True for a cell shown as a header: in a fixed row or column, or merged into an area
    // whose top-left cell is.
    static constexpr int FixedRole = Qt::UserRole + 1;

    using AlignmentSource = std::function<Qt::Alignment(int col, int row)>;

    explicit TStringGridModel(QObject *parent = nullptr);

    int ColCount() const { return m_cols; }
    int RowCount() const { return m_rows; }
    // Texts of cells kept in the grid stay; fixed counts shrink to fit.
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    int FixedRows() const { return m_fixedRows; }
    // Clamped to 0 .. the column (row) count.
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    bool Contains(int col, int row) const;
    // Empty outside the grid; the same addressing as TStringGrid::Cells.
    QString Cells(int col, int row) const;
    // Ignored outside the grid.
    void SetCells(int col, int row, const QString &text);
    // The first column from fromCol on whose cell in each given row holds the given text
    // (a lookup of a column by its header texts), or -1.
    int FindCol(int fromCol, const QList<std::pair<int, QString>> &rowTexts) const;
    // The first row from fromRow to toRow (both included) whose cell in col holds text, or -1.
    int FindRow(int fromRow, int toRow, int col, const QString &text) const;

    // Empties the non-fixed cells and drops the merges that start among them.
    void ClearNormalCells();
    // Empties every cell, drops every merge, colour and lock.
    void Clear();

    // The area's texts: TAB between cells, "\n" after each row; a merged area's text
    // stands in its top-left cell and the cells it covers give empty texts.
    QString Block(const QRect &area) const;

    // area: x col, y row, width cols, height rows. Clipped to the grid; it replaces the
    // merges it overlaps; a single cell just removes them. Ignored when its top-left cell
    // lies outside the grid.
    void Merge(const QRect &area);
    void MergeCells(int col, int row, int cols, int rows) { Merge(QRect(col, row, cols, rows)); }
    const QList<QRect> &Merges() const { return m_merges; }
    // The merged area holding the cell, or the cell itself.
    QRect MergeAt(int col, int row) const;

    QColor Color(int col, int row) const;
    void SetColor(int col, int row, const QColor &color);
    QColor Background(int col, int row) const;
    void SetBackground(int col, int row, const QColor &color);
    bool ReadOnly(int col, int row) const;
    void SetReadOnly(int col, int row, bool readOnly);

    bool Editing() const { return m_editing; }
    void SetEditing(bool editing);

    bool IsFixed(int col, int row) const;
    // The user may put text here: editing on, inside the grid, not fixed, not locked and
    // not hidden under another cell of a merge.
    bool IsWritable(int col, int row) const;

    // Where the horizontal and vertical alignment of each cell comes from.
    void SetAlignmentSource(AlignmentSource source) { m_alignment = std::move(source); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The user's write: refused (false) unless IsWritable.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    // The views' spans follow: first remove the removed areas, then add the added ones.
    void MergesChanged(const QList<QRect> &removed, const QList<QRect> &added);

private:
    struct Cell {
        QString text;
        QColor color;
        QColor background;
        bool readOnly = false;
    };

    const Cell &At(int col, int row) const { return m_cells[size_t(row) * m_cols + col]; }
    Cell &At(int col, int row) { return m_cells[size_t(row) * m_cols + col]; }
    QRect Whole() const { return QRect(0, 0, m_cols, m_rows); }
    void Reshape(int cols, int rows);
    void ClipMerges();
    void RemoveMerges(const std::function<bool(const QRect &)> &which);
    void Changed(const QRect &area);
    void Flush();

    int m_cols = 0;
    int m_rows = 0;
    int m_fixedCols = 0;
    int m_fixedRows = 0;
    bool m_editing = false;
    std::vector<Cell> m_cells;
    QList<QRect> m_merges;
    AlignmentSource m_alignment;
    QRect m_dirty; // area changed since the last dataChanged
};
