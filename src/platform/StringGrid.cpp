/*
 * Builds the string grid widget from a TStringGridModel that holds the cells and a
 * TStringGridPanes that shows them. The body pane serves as the layout member and focus proxy, and
 * its signals drive copy, paste and delete. Most shape setters forward to the model, then call
 * KeepCurrentInBody and Refresh so the current cell and the panes follow the new shape. Writes the
 * user makes outside the editor go through UserWrite, and the screen's hooks run inside Guard.
 */
#include "platform/StringGrid.h"

#include "platform/GridText.h"
#include "platform/MessageBox.h"
#include "platform/StringGridPanes.h"
#include "platform/StringGridView.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QVBoxLayout>

#include <vector>

TStringGrid::TStringGrid(QWidget *parent)
    : QWidget(parent), m_model(new TStringGridModel(this)),
      m_panes(new TStringGridPanes(m_model, this))
{
    // The model asks this for TextAlignmentRole on every paint. Because OnGetAlignment is checked
    // on each call, a screen may assign the hook after construction.
    m_model->SetAlignmentSource([this](int col, int row) -> Qt::Alignment {
        return OnGetAlignment ? OnGetAlignment(col, row) : Qt::AlignLeft | Qt::AlignVCenter;
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Body());
    setFocusProxy(Body());

    // CellEdited arrives after the editor has committed. The hook runs under Guard, so an
    // exception ends only this edit.
    connect(Body(), &TStringGridBody::CellEdited, this, [this](const QModelIndex &index) {
        Guard([&] {
            if (OnEditCellDone)
                OnEditCellDone(index.column(), index.row());
        });
    });
    connect(Body(), &TStringGridBody::CopyRequested, this, &TStringGrid::CopySelection);
    connect(Body(), &TStringGridBody::PasteRequested, this, &TStringGrid::PasteClipboard);
    connect(Body(), &TStringGridBody::DeleteRequested, this, &TStringGrid::DeleteSelection);
    // Each view the panes hand out gets its own connection, so clicks in frozen panes reach
    // OnClick as well as clicks in the body.
    for (QTableView *view : m_panes->Views()) {
        connect(view, &QTableView::clicked, this, [this](const QModelIndex &index) {
            Guard([&] {
                if (OnClick)
                    OnClick(index.column(), index.row());
            });
        });
    }

    // The fixed counts come after the column and row counts, because the model clamps a fixed
    // count to the count it holds at that moment.
    SetDefaultColWidth(64);
    SetDefaultRowHeight(24);
    SetColCount(5);
    SetRowCount(5);
    SetFixedCols(1);
    SetFixedRows(1);
}

TStringGrid::~TStringGrid()
{
    // The tables go before the model they show.
    delete Body();
}

TStringGridBody *TStringGrid::Body() const
{
    return m_panes->Body();
}

QString TStringGrid::Cells(int col, int row) const
{
    return m_model->Cells(col, row);
}

void TStringGrid::SetCells(int col, int row, const QString &text)
{
    m_model->SetCells(col, row, text);
}

int TStringGrid::ColCount() const
{
    return m_model->ColCount();
}

void TStringGrid::SetColCount(int count)
{
    m_model->SetColCount(count);
    // The body's current cell is checked against the new shape before the panes refresh.
    Body()->KeepCurrentInBody();
    m_panes->Refresh();
}

int TStringGrid::RowCount() const
{
    return m_model->RowCount();
}

void TStringGrid::SetRowCount(int count)
{
    m_model->SetRowCount(count);
    Body()->KeepCurrentInBody();
    m_panes->Refresh();
}

int TStringGrid::FixedRows() const
{
    return m_model->FixedRows();
}

void TStringGrid::SetFixedRows(int count)
{
    m_model->SetFixedRows(count);
    Body()->KeepCurrentInBody();
    m_panes->Refresh();
}

void TStringGrid::SetFooterRows(int count)
{
    m_panes->SetFooterRows(count);
}

int TStringGrid::FixedCols() const
{
    return m_model->FixedCols();
}

void TStringGrid::SetFixedCols(int count)
{
    m_model->SetFixedCols(count);
    Body()->KeepCurrentInBody();
    m_panes->Refresh();
}

int TStringGrid::ColWidths(int col) const
{
    return Body()->columnWidth(col);
}

void TStringGrid::SetColWidths(int col, int width)
{
    // Columns outside the grid are ignored and never reach the panes.
    if (col >= 0 && col < ColCount())
        m_panes->SetColumnWidth(col, width);
}

int TStringGrid::RowHeights(int row) const
{
    return Body()->rowHeight(row);
}

void TStringGrid::SetRowHeights(int row, int height)
{
    if (row >= 0 && row < RowCount())
        m_panes->SetRowHeight(row, height);
}

int TStringGrid::DefaultColWidth() const
{
    return Body()->horizontalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultColWidth(int width)
{
    m_panes->SetDefaultColumnWidth(width);
}

int TStringGrid::DefaultRowHeight() const
{
    return Body()->verticalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    m_panes->SetDefaultRowHeight(height);
}

void TStringGrid::FitColumnWidths(const std::function<int(int col)> &minimum, int padding)
{
    const int cols = ColCount();
    const int rows = RowCount();
    // The cells under merges wider than one column.
    std::vector<bool> spread(size_t(cols) * size_t(rows));
    for (const QRect &merge : m_model->Merges())
        if (merge.width() > 1)
            for (int row = merge.top(); row <= merge.bottom() && row < rows; ++row)
                for (int col = merge.left(); col <= merge.right() && col < cols; ++col)
                    spread[size_t(row) * cols + col] = true;

    const QFontMetrics metrics(font());
    for (int col = 0; col < cols; ++col) {
        if (ColWidths(col) == 0)
            continue; // hidden columns stay hidden
        // The width starts at minimum(col), and each unmarked text in a shown row (height above 0)
        // can raise it to its advance plus padding. For example, minimum 40, padding 16 and a
        // widest text of 70 pixels give 86.
        int width = minimum(col);
        for (int row = 0; row < rows; ++row)
            if (!spread[size_t(row) * cols + col] && RowHeights(row) > 0)
                width = std::max(width, metrics.horizontalAdvance(Cells(col, row)) + padding);
        SetColWidths(col, width);
    }
}

void TStringGrid::MergeCells(int col, int row, int cols, int rows)
{
    m_model->MergeCells(col, row, cols, rows);
    Body()->KeepCurrentInBody();
}

void TStringGrid::ClearNormalCells()
{
    Body()->CancelEdit();
    m_model->ClearNormalCells();
}

void TStringGrid::Clear()
{
    Body()->CancelEdit();
    m_model->Clear();
    Body()->KeepCurrentInBody();
}

int TStringGrid::Row() const
{
    // With no valid current index this answers FixedRows(), the first row past the fixed ones.
    const QModelIndex current = Body()->currentIndex();
    return current.isValid() ? current.row() : FixedRows();
}

void TStringGrid::SetRow(int row)
{
    // The target combines the new row with the present column. MoveTo settles any open edit, then
    // the view scrolls to whatever became current.
    Body()->MoveTo(m_model->index(row, Col()));
    Body()->scrollTo(Body()->currentIndex());
}

int TStringGrid::Col() const
{
    const QModelIndex current = Body()->currentIndex();
    return current.isValid() ? current.column() : FixedCols();
}

void TStringGrid::SetCol(int col)
{
    Body()->MoveTo(m_model->index(Row(), col));
    Body()->scrollTo(Body()->currentIndex());
}

void TStringGrid::CopyToClipBoard() const
{
    QGuiApplication::clipboard()->setText(GridText());
}

QString TStringGrid::GridText() const
{
    // The whole grid as one block: hidden rows and columns are included, and cells covered by a
    // merge come out empty.
    return m_model->Block(QRect(0, 0, ColCount(), RowCount()));
}

bool TStringGrid::Editing() const
{
    return m_model->Editing();
}

void TStringGrid::SetEditing(bool editing)
{
    if (!editing)
        Body()->CancelEdit();
    m_model->SetEditing(editing);
    Body()->RefreshInputMethod();
}

bool TStringGrid::CellReadOnly(int col, int row) const
{
    return m_model->ReadOnly(col, row);
}

void TStringGrid::SetCellReadOnly(int col, int row, bool readOnly)
{
    m_model->SetReadOnly(col, row, readOnly);
    Body()->RefreshInputMethod();
}

QColor TStringGrid::CellColor(int col, int row) const
{
    return m_model->Color(col, row);
}

void TStringGrid::SetCellColor(int col, int row, const QColor &color)
{
    m_model->SetColor(col, row, color);
}

QColor TStringGrid::CellBackground(int col, int row) const
{
    return m_model->Background(col, row);
}

void TStringGrid::SetCellBackground(int col, int row, const QColor &color)
{
    m_model->SetBackground(col, row, color);
}

QRect TStringGrid::SelectionArea() const
{
    // Every selection range is united into one bounding rectangle, so two separate ranges yield
    // the block spanning both. With nothing selected, the current cell's merge (or the cell alone)
    // stands in; with neither, the area stays empty.
    QRect area;
    for (const QItemSelectionRange &range : Body()->selectionModel()->selection())
        area |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    const QModelIndex current = Body()->currentIndex();
    if (area.isEmpty() && current.isValid())
        area = m_model->MergeAt(current.column(), current.row());
    return area;
}

void TStringGrid::CopySelection() const
{
    const QRect area = SelectionArea();
    // An empty area leaves the clipboard as it was.
    if (!area.isEmpty())
        QGuiApplication::clipboard()->setText(m_model->Block(area));
}

void TStringGrid::PasteClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    const QList<QStringList> block = SplitPastedBlock(data->text());
    // From the top-left of the selection when the current cell lies in it, as spreadsheets
    // paste into a selected range.
    const QRect selection = SelectionArea();
    const QModelIndex current = Body()->currentIndex();
    // For example, with selection (2,3)-(4,5) and the current cell at (3,4), pasting starts at
    // (2,3); with the current cell at (6,1), outside the selection, it starts at (6,1).
    const QPoint origin = selection.contains(current.column(), current.row())
                              ? selection.topLeft()
                              : QPoint(current.column(), current.row());
    // An origin outside the grid stops the paste; an invalid current index outside any selection
    // gives (-1, -1).
    if (!m_model->Contains(origin.x(), origin.y()))
        return;
    QRect pasted(origin, QSize(1, 1));
    // Fields past the right or bottom edge are dropped. pasted grows over every cell the block
    // reaches, whether UserWrite wrote it or skipped it, and becomes the new selection. A hook's
    // exception stops the rest of the block, but the reached area is still selected.
    Guard([&] {
        for (int i = 0; i < block.size() && origin.y() + i < RowCount(); ++i) {
            const QStringList &fields = block[i];
            for (int j = 0; j < fields.size() && origin.x() + j < ColCount(); ++j) {
                pasted |= QRect(origin.x() + j, origin.y() + i, 1, 1);
                UserWrite(origin.x() + j, origin.y() + i, fields[j]);
            }
        }
    });
    Body()->Select(pasted, m_model->index(origin.y(), origin.x()));
}

void TStringGrid::DeleteSelection()
{
    const QRect area = SelectionArea();
    const QModelIndex current = Body()->currentIndex();
    Guard([&] {
        // Cells already empty are skipped, so OnEditCellDone runs only for cells that held text.
        for (int row = area.top(); row <= area.bottom(); ++row)
            for (int col = area.left(); col <= area.right(); ++col)
                if (!m_model->Cells(col, row).isEmpty())
                    UserWrite(col, row, QString());
    });
    // The old area and current cell are selected again because each UserWrite moved the current
    // cell.
    Body()->Select(area, current);
}

void TStringGrid::UserWrite(int col, int row, const QString &text)
{
    // Nothing is written when editing is off, or when the cell is fixed, read-only, or covered by
    // a merge other than at its top-left.
    if (!m_model->IsWritable(col, row))
        return;
    // The cell is current while its hook runs, as after typing into it.
    Body()->MoveTo(m_model->index(row, col));
    m_model->SetCells(col, row, text);
    if (OnEditCellDone)
        OnEditCellDone(col, row);
}

void TStringGrid::Guard(const std::function<void()> &action)
{
    Guarded(this, action)();
}
