/*
 * Implements the three kinds of table in a string grid. A shared base hides the headers, scrolls
 * per pixel, starts no edits and turns a press on a fixed cell into a plain clicked signal. The
 * body is the only table that takes the focus. It keeps the current cell on the top-left cell of a
 * merge, moves it by key past fixed, hidden and covered cells, keeps it clear of the frozen and
 * footer panes when scrolling, grows a dragged selection over whole merges, and runs the editor,
 * including edits begun by an input method. A pane shares the body's selection model, never
 * scrolls by itself, and passes wheel turns and presses on non-fixed cells on to the body.
 */
#include "platform/StringGridView.h"

#include "platform/StringGridDelegate.h"
#include "platform/StringGridModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <cstdlib>

namespace {

// Moves the scroll bar by as little as possible so that the cell first..last (viewport
// coordinates) lies between the frozen edge and visibleLast; when it scrolls forward it
// goes on to the next cell boundary, so that no sliver of a cell is left at the edge.
void ScrollInto(QScrollBar *bar, const QHeaderView *header, int first, int last, int frozen,
                int visibleLast)
{
    // A negative delta brings the cell's start back to the frozen edge. The min keeps the start of
    // a cell wider than the free space from going under the frozen edge. With frozen 40,
    // visibleLast 399 and the cell at 380..429, delta is min(30, 340) = 30.
    int delta = 0;
    if (first < frozen)
        delta = first - frozen;
    else if (last > visibleLast)
        delta = std::min(last - visibleLast, first - frozen);
    if (delta == 0)
        return;
    int target = bar->value() + delta;
    if (delta > 0) {
        // sectionPosition minus frozen is the scroll value at which that section starts at the
        // frozen edge. The loop takes the first shown section starting at or past the target. If
        // none is found, the target stays, and setValue clamps it to the bar's range.
        for (int section = 0; section < header->count(); ++section) {
            const int start = header->sectionPosition(section) - frozen;
            if (!header->isSectionHidden(section) && start >= target) {
                target = start;
                break;
            }
        }
    }
    bar->setValue(target);
}

} // namespace

// ---- TStringGridTable ---------------------------------------------------------------

TStringGridTable::TStringGridTable(TStringGridModel *model, QWidget *parent)
    : QTableView(parent), m_model(model), m_delegate(new TStringGridDelegate(this))
{
    setModel(model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of 0 lets a column or row be set narrower than the style's default minimum.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setWordWrap(false);
    setSelectionMode(ContiguousSelection);
    // Panes never edit; the body sets its own triggers.
    setEditTriggers(NoEditTriggers);
}

bool TStringGridTable::IsFixed(const QModelIndex &index) const
{
    return index.isValid() && m_model->IsFixed(index.column(), index.row());
}

// A press on a fixed cell changes neither the current cell nor the selection. The cell is
// remembered, and m_fixedPress also keeps the following moves and the release from the view's
// handling.
void TStringGridTable::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_fixedPress = IsFixed(index);
    if (!m_fixedPress)
        return QTableView::mousePressEvent(event);
    m_fixedPressed = index;
    event->accept();
}

void TStringGridTable::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_fixedPress)
        QTableView::mouseMoveEvent(event);
}

void TStringGridTable::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_fixedPress)
        return QTableView::mouseReleaseEvent(event);
    m_fixedPress = false;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click is reported only for the left button, released over the same cell that was pressed.
    // The persistent index becomes invalid if that cell's row or column is removed in between.
    if (event->button() == Qt::LeftButton && m_fixedPressed.isValid() && index == m_fixedPressed)
        emit clicked(index);
    m_fixedPressed = QPersistentModelIndex();
}

void TStringGridTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!IsFixed(indexAt(event->position().toPoint())))
        return QTableView::mouseDoubleClickEvent(event);
    // The second press of a double click; its release is not another click.
    m_fixedPress = true;
    // With no pressed cell remembered, the coming release emits no clicked.
    m_fixedPressed = QPersistentModelIndex();
    event->accept();
}

// ---- TStringGridBody ----------------------------------------------------------------

TStringGridBody::TStringGridBody(TStringGridModel *model, QWidget *parent)
    : TStringGridTable(model, parent)
{
    setObjectName(QStringLiteral("body"));
    // Only the body starts edits; the panes keep NoEditTriggers from the base.
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
}

// Sums the fixed columns' widths and the fixed rows' heights, each clamped to the viewport. For
// example, two fixed columns of 60 in a viewport 100 wide give 100, so no pane is ever larger than
// the viewport.
QSize TStringGridBody::FrozenSize() const
{
    int width = 0;
    for (int col = 0; col < GridModel()->FixedCols(); ++col)
        width += columnWidth(col);
    int height = 0;
    for (int row = 0; row < GridModel()->FixedRows(); ++row)
        height += rowHeight(row);
    return QSize(std::min(width, viewport()->width()), std::min(height, viewport()->height()));
}

int TStringGridBody::FooterHeight() const
{
    int height = 0;
    // The max with 0 keeps the start row at 0 when there are more footer rows than rows.
    for (int row = std::max(model()->rowCount() - m_footerRows, 0); row < model()->rowCount(); ++row)
        height += rowHeight(row);
    // Clamped to the room below the frozen rows: with a viewport 300 high, frozen rows 40 high and
    // two footer rows of 25, the footer is 50; in a viewport 60 high it would be 20.
    return std::min(height, std::max(viewport()->height() - FrozenSize().height(), 0));
}

bool TStringGridBody::InFooter(int row) const
{
    return m_footerRows > 0 && row >= model()->rowCount() - m_footerRows;
}

bool TStringGridBody::AtBottom() const
{
    // Also true when nothing scrolls (a maximum of 0), so a grid that fits shows its footer rows
    // in the body and the footer panes stay hidden.
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void TStringGridBody::MoveTo(const QModelIndex &index)
{
    if (!index.isValid() || GridModel()->IsFixed(index.column(), index.row()))
        return;
    const QModelIndex anchor = Anchor(index.column(), index.row());
    // Setting the same index again would select only the current cell, through selectionCommand
    // without an event, and drop a wider selection.
    if (anchor != currentIndex())
        setCurrentIndex(anchor);
}

void TStringGridBody::Select(const QRect &area, const QModelIndex &current)
{
    // Moves first, since moving the current cell clears the selection down to that cell; the area
    // is selected after it.
    MoveTo(current);
    const QRect inside = area & QRect(0, 0, model()->columnCount(), model()->rowCount());
    if (inside.isEmpty())
        return;
    const QItemSelection selection(model()->index(inside.top(), inside.left()),
                                   model()->index(inside.bottom(), inside.right()));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TStringGridBody::KeepCurrentInBody()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && !GridModel()->IsFixed(current.column(), current.row()))
        return MoveTo(current);
    // With no current cell, or one in a fixed cell, the first enterable cell going down the rows
    // from the top is taken; with none anywhere, nothing stays selected.
    const QModelIndex first = ScanRows(0, 1, true);
    if (first.isValid())
        MoveTo(first);
    else
        selectionModel()->clear();
}

void TStringGridBody::CancelEdit()
{
    if (QLineEdit *editor = Delegate()->Editor()) {
        // Cleared so that closeEditor emits no CellEdited for a cancelled edit.
        m_committed = false;
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

void TStringGridBody::RefreshInputMethod()
{
    const QModelIndex current = currentIndex();
    // An input method is offered only on a cell whose flags allow editing, so a composition cannot
    // start an edit on a fixed, locked or read-only-grid cell.
    setAttribute(Qt::WA_InputMethodEnabled,
                 current.isValid() && (current.flags() & Qt::ItemIsEditable));
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void TStringGridBody::scrollTo(const QModelIndex &index, ScrollHint)
{
    if (!index.isValid())
        return;
    const QRect cell = visualRect(index);
    const QSize frozen = FrozenSize();
    const QRect area = viewport()->rect();
    // Cells in fixed columns are never scrolled into view sideways, since the fixed-column pane
    // always shows them; likewise for fixed rows up and down.
    if (index.column() >= GridModel()->FixedCols())
        ScrollInto(horizontalScrollBar(), horizontalHeader(), cell.left(), cell.right(),
                   frozen.width(), area.right());
    if (InFooter(index.row()))
        verticalScrollBar()->setValue(verticalScrollBar()->maximum()); // where the body shows it
    else if (index.row() >= GridModel()->FixedRows())
        ScrollInto(verticalScrollBar(), verticalHeader(), cell.top(), cell.bottom(),
                   frozen.height(), area.bottom() - FooterHeight());
}

bool TStringGridBody::Enterable(int col, int row) const
{
    // A cell the cursor may land on: in the grid, shown and not fixed.
    return GridModel()->Contains(col, row) && !isColumnHidden(col) && !isRowHidden(row)
           && !GridModel()->IsFixed(col, row);
}

QModelIndex TStringGridBody::Anchor(int col, int row) const
{
    const QPoint anchor = GridModel()->MergeAt(col, row).topLeft();
    return model()->index(anchor.y(), anchor.x());
}

QModelIndex TStringGridBody::Step(const QModelIndex &from, int dCol, int dRow) const
{
    const QRect area = GridModel()->MergeAt(from.column(), from.row());
    // Leaves from the edge of the merged area rather than from the cell. With a merge over columns
    // 2..3 and rows 3..4, stepping right starts at column 4 in the current row. Cells that are
    // hidden or fixed are skipped, and a cell inside a merge yields that merge's top-left cell.
    int col = dCol > 0 ? area.right() + 1 : dCol < 0 ? area.left() - 1 : from.column();
    int row = dRow > 0 ? area.bottom() + 1 : dRow < 0 ? area.top() - 1 : from.row();
    for (; GridModel()->Contains(col, row); col += dCol, row += dRow)
        if (Enterable(col, row))
            return Anchor(col, row);
    // Invalid at the grid's edge, where moveCursor keeps the current cell.
    return {};
}

QModelIndex TStringGridBody::ScanRow(int row, int fromCol, int dCol) const
{
    for (int col = fromCol; GridModel()->Contains(col, row); col += dCol)
        if (Enterable(col, row))
            return Anchor(col, row);
    return {};
}

// In each row, fromLeft takes the first enterable cell, otherwise the last; rows are tried from
// fromRow in the direction of dRow.
QModelIndex TStringGridBody::ScanRows(int fromRow, int dRow, bool fromLeft) const
{
    const int lastCol = GridModel()->ColCount() - 1;
    for (int row = fromRow; row >= 0 && row < GridModel()->RowCount(); row += dRow) {
        const QModelIndex cell = fromLeft ? ScanRow(row, 0, 1) : ScanRow(row, lastCol, -1);
        if (cell.isValid())
            return cell;
    }
    return {};
}

QModelIndex TStringGridBody::Page(const QModelIndex &from, int dRow) const
{
    // A page is the viewport height below the frozen rows, at least 1.
    const int page = std::max(viewport()->height() - FrozenSize().height(), 1);
    const int start = rowViewportPosition(from.row());
    QModelIndex target = Step(from, 0, dRow);
    for (QModelIndex next = target; next.isValid(); next = Step(next, 0, dRow)) {
        // Goes on while the distance stays within one page. With a page of 200 and rows 25 high,
        // the step 8 rows away (200) is kept and the one 9 rows away (225) ends the loop. The
        // first step is kept even when it is already farther, so a row taller than the page is
        // still reached.
        if (std::abs(rowViewportPosition(next.row()) - start) > page)
            break;
        target = next;
    }
    return target;
}

QModelIndex TStringGridBody::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // Without a usable current cell, every key goes to the first enterable cell.
    if (!current.isValid() || GridModel()->IsFixed(current.column(), current.row()))
        return ScanRows(0, 1, true);
    const bool wholeGrid = modifiers & Qt::ControlModifier;
    const QRect area = GridModel()->MergeAt(current.column(), current.row());
    const int lastCol = GridModel()->ColCount() - 1;
    const int lastRow = GridModel()->RowCount() - 1;
    QModelIndex next;
    switch (action) {
    case MoveUp:
        next = Step(current, 0, -1);
        break;
    case MoveDown:
        next = Step(current, 0, 1);
        break;
    case MoveLeft:
        next = Step(current, -1, 0);
        break;
    case MoveRight:
        next = Step(current, 1, 0);
        break;
    case MoveHome:
        next = wholeGrid ? ScanRows(0, 1, true) : ScanRow(current.row(), 0, 1);
        break;
    case MoveEnd:
        next = wholeGrid ? ScanRows(lastRow, -1, false) : ScanRow(current.row(), lastCol, -1);
        break;
    case MovePageUp:
        next = Page(current, -1);
        break;
    case MovePageDown:
        next = Page(current, 1);
        break;
    // Tab runs on to the first cell of the next row below the merged area, and Shift+Tab back to
    // the last cell of the row above it.
    case MoveNext:
        next = Step(current, 1, 0);
        if (!next.isValid())
            next = ScanRows(area.bottom() + 1, 1, true);
        break;
    case MovePrevious:
        next = Step(current, -1, 0);
        if (!next.isValid())
            next = ScanRows(area.top() - 1, -1, false);
        break;
    }
    // Returning the current cell when nothing is found makes the key do nothing; MoveByKey checks
    // for this before passing a Tab on.
    return next.isValid() ? next : current;
}

QItemSelectionModel::SelectionFlags TStringGridBody::selectionCommand(const QModelIndex &index,
                                                                    const QEvent *event) const
{
    // Without an event, as for setCurrentIndex, the selection becomes just the new current cell.
    return event ? QTableView::selectionCommand(index, event) : QItemSelectionModel::ClearAndSelect;
}

void TStringGridBody::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    // The rectangle is in viewport coordinates. A corner that falls off every cell, such as a drag
    // past the last column, leaves the selection as it is.
    const QModelIndex first = indexAt(rect.topLeft());
    const QModelIndex last = indexAt(rect.bottomRight());
    if (!first.isValid() || !last.isValid())
        return;
    const TStringGridModel *grid = GridModel();
    // The dragged cells are limited to the non-fixed part of the grid.
    QRect area = QRect(QPoint(first.column(), first.row()), QPoint(last.column(), last.row()))
                     .normalized()
                     .intersected(QRect(QPoint(grid->FixedCols(), grid->FixedRows()),
                                        QPoint(grid->ColCount() - 1, grid->RowCount() - 1)));
    if (area.isEmpty())
        return;
    // Repeats until no merge only partly overlaps, since taking in one merge can reach another.
    // Dragging over (3,3)..(4,3) with a merge at (4,2) two by two grows the area to columns 3..5
    // and rows 2..3. Merges anchored on fixed cells are not taken in.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QRect &merge : grid->Merges()) {
            if (merge.intersects(area) && !area.contains(merge)
                && !grid->IsFixed(merge.x(), merge.y())) {
                area |= merge;
                grew = true;
            }
        }
    }
    const QItemSelection selection(model()->index(area.top(), area.left()),
                                   model()->index(area.bottom(), area.right()));
    selectionModel()->select(selection, command);
}

bool TStringGridBody::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    using Start = TStringGridDelegate::Start;
    const bool wasEditing = Delegate()->Editor() != nullptr;
    // The editor starts as a composition when an input method opened it, replacing the text when a
    // key was typed, and keeping it otherwise.
    Delegate()->PrepareEditor(m_composing                ? Start::Compose
                              : trigger == AnyKeyPressed ? Start::Replace
                                                         : Start::Keep);
    if (!QTableView::edit(index, trigger, event))
        return false;
    QLineEdit *editor = Delegate()->Editor();
    // The base edit also succeeds while an editor is already open; the edited cell is recorded
    // only for a new editor.
    if (editor && !wasEditing) {
        m_edited = index;
        m_committed = false;
        // The view selects the whole text of a new editor; F2 and double click keep the
        // caret at its end instead.
        if (trigger != AnyKeyPressed)
            editor->deselect();
    }
    return true;
}

void TStringGridBody::commitData(QWidget *editor)
{
    // A cell that is not writable, or whose row or column has gone, gets nothing written.
    // m_committed stays false, so no CellEdited follows.
    if (!m_edited.isValid() || !GridModel()->IsWritable(m_edited.column(), m_edited.row()))
        return;
    QTableView::commitData(editor);
    m_committed = true;
}

void TStringGridBody::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Both are read and reset before the base call. CellEdited goes out only after the editor has
    // closed, and only for a commit that reached the model.
    const QPersistentModelIndex edited = std::exchange(m_edited, QPersistentModelIndex());
    const bool committed = std::exchange(m_committed, false);
    QTableView::closeEditor(editor, hint);
    if (committed && edited.isValid())
        emit CellEdited(edited);
}

void TStringGridBody::MoveByKey(Qt::Key key)
{
    // Through the view's own key handling, so that the selection and its anchor follow.
    // A Tab with nowhere to go must not reach it: it would start an edit.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab)
        && moveCursor(key == Qt::Key_Tab ? MoveNext : MovePrevious, Qt::NoModifier)
               == currentIndex())
        return;
    // Sent without modifiers, so Shift+Enter moves up as a plain Up key and does not widen the
    // selection.
    QKeyEvent plain(QEvent::KeyPress, key, Qt::NoModifier);
    QTableView::keyPressEvent(&plain);
}

void TStringGridBody::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
        return emit CopyRequested();
    if (event->matches(QKeySequence::Paste))
        return emit PasteRequested();
    switch (event->key()) {
    case Qt::Key_Delete:
        emit DeleteRequested();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        MoveByKey(event->modifiers() & Qt::ShiftModifier ? Qt::Key_Up : Qt::Key_Down);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        MoveByKey(Qt::Key(event->key()));
        return;
    case Qt::Key_Backspace:
        // Starts an empty edit, as typing does.
        edit(currentIndex(), AnyKeyPressed, event);
        return;
    case Qt::Key_Escape:
        // Nothing to cancel; taken so that it does not close the window.
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void TStringGridBody::inputMethodEvent(QInputMethodEvent *event)
{
    // An input method composes the first characters of an edit while the view still has
    // the keyboard focus: the editor opens without it (moving the focus would end the
    // composition), shows what is composed, and takes the focus once the composition is
    // committed. A composition cancelled before anything was typed closes the editor.
    QLineEdit *editor = Delegate()->Editor();
    if (!editor) {
        if (event->commitString().isEmpty() && event->preeditString().isEmpty())
            return event->ignore();
        // Set around the edit so that PrepareEditor opens the editor in composing mode.
        m_composing = true;
        const bool opened = edit(currentIndex(), AnyKeyPressed, event);
        m_composing = false;
        editor = Delegate()->Editor();
        if (!opened || !editor)
            return event->ignore();
    }
    QCoreApplication::sendEvent(editor, event);
    // An empty preedit means the composition has ended, either committed or cancelled. The editor
    // then stops routing its focus to the view.
    if (editor->focusProxy() == this && event->preeditString().isEmpty()) {
        editor->setFocusProxy(nullptr);
        if (editor->text().isEmpty())
            CancelEdit();
        else
            editor->setFocus();
    }
}

QVariant TStringGridBody::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // While composing into an editor that does not have the focus yet, the input method
    // asks the view; the editor answers, in the view's coordinates.
    if (QLineEdit *editor = Delegate()->Editor(); editor && editor->focusProxy() == this) {
        QVariant answer = editor->inputMethodQuery(query);
        if (answer.typeId() == QMetaType::QRect) {
            const QRect rect = answer.toRect();
            answer = QRect(editor->mapTo(this, rect.topLeft()), rect.size());
        }
        return answer;
    }
    // visualRect is in viewport coordinates; the view answers in its own, hence the shift by the
    // viewport's position.
    if (query == Qt::ImCursorRectangle && currentIndex().isValid())
        return visualRect(currentIndex()).translated(viewport()->pos());
    return QTableView::inputMethodQuery(query);
}

void TStringGridBody::updateGeometries()
{
    QTableView::updateGeometries();
    // Emitted after the base call, so Layout sees the updated viewport and scroll ranges.
    emit GeometriesUpdated();
}

// ---- TStringGridPane ----------------------------------------------------------------

TStringGridPane::TStringGridPane(TStringGridModel *model, TStringGridBody *body)
    : TStringGridTable(model, body), m_body(body)
{
    // The shared selection model makes the selection and the current cell the same in every table.
    setSelectionModel(body->selectionModel());
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // A pane has no bars of its own to show; Sync sets their values.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Dragging at a pane's edge must not scroll it out of step with the body.
    setAutoScroll(false);
    hide();
}

void TStringGridPane::wheelEvent(QWheelEvent *event)
{
    // Scrolling over a pane scrolls the body, and the body's bar change then runs Sync for the
    // panes.
    QCoreApplication::sendEvent(m_body->viewport(), event);
}

void TStringGridPane::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A cell under a pane that is not fixed, such as a footer cell in the footer pane, belongs to
    // the body. The press moves the body there, and for a footer row scrollTo jumps to the end,
    // where the footer panes step aside.
    if (!index.isValid() || GridModel()->IsFixed(index.column(), index.row()))
        return TStringGridTable::mousePressEvent(event);
    m_body->setFocus();
    m_body->MoveTo(index);
    m_body->scrollTo(index);
    event->accept();
}

void TStringGridPane::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || GridModel()->IsFixed(index.column(), index.row()))
        return TStringGridTable::mouseDoubleClickEvent(event);
    mousePressEvent(event);
    // Opens the editor on the body's current cell, which MoveTo has set to the merge's top-left
    // cell, through the body's edit, so the text is kept.
    m_body->QAbstractItemView::edit(m_body->currentIndex());
    event->accept();
}
