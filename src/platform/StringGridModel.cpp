/*
 * Holds the grid's cells for Qt's table views. Cells (text, colours, read-only flag) sit in a
 * row-major vector alongside the column, row and fixed counts, the editing switch and a list of
 * merge rectangles. Resizing runs Reshape between the begin and end insert/remove notifications,
 * then clamps the fixed counts and clips the merges. Content changes go through Changed, which
 * gathers the touched area into one rectangle and queues a single Flush, so a whole refill reaches
 * the views as one dataChanged. Merge edits are announced separately through MergesChanged with
 * the rectangles lost and gained.
 */
#include "platform/StringGridModel.h"

#include <QtDebug>

#include <algorithm>

TStringGridModel::TStringGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TStringGridModel::SetColCount(int count)
{
    // Negative counts become 0, and an unchanged count returns before any notification.
    count = std::max(count, 0);
    if (count == m_cols)
        return;
    const bool grows = count > m_cols;
    // For example, growing from 5 columns to 8 announces the insertion of columns 5..7; shrinking
    // from 5 to 3 announces the removal of 3..4.
    if (grows)
        beginInsertColumns({}, m_cols, count - 1);
    else
        beginRemoveColumns({}, count, m_cols - 1);
    Reshape(count, m_rows);
    if (grows)
        endInsertColumns();
    else
        endRemoveColumns();
    // A fixed count never exceeds the new count, and merges are cut back to the new size.
    m_fixedCols = std::min(m_fixedCols, m_cols);
    ClipMerges();
}

void TStringGridModel::SetRowCount(int count)
{
    count = std::max(count, 0);
    if (count == m_rows)
        return;
    const bool grows = count > m_rows;
    if (grows)
        beginInsertRows({}, m_rows, count - 1);
    else
        beginRemoveRows({}, count, m_rows - 1);
    Reshape(m_cols, count);
    if (grows)
        endInsertRows();
    else
        endRemoveRows();
    m_fixedRows = std::min(m_fixedRows, m_rows);
    ClipMerges();
}

void TStringGridModel::SetFixedCols(int count)
{
    // The count is clamped to 0..column count; since every cell's fixed look may change, the whole
    // grid is marked.
    count = std::clamp(count, 0, m_cols);
    if (count == m_fixedCols)
        return;
    m_fixedCols = count;
    Changed(Whole());
}

void TStringGridModel::SetFixedRows(int count)
{
    count = std::clamp(count, 0, m_rows);
    if (count == m_fixedRows)
        return;
    m_fixedRows = count;
    Changed(Whole());
}

bool TStringGridModel::Contains(int col, int row) const
{
    return col >= 0 && row >= 0 && col < m_cols && row < m_rows;
}

QString TStringGridModel::Cells(int col, int row) const
{
    return Contains(col, row) ? At(col, row).text : QString();
}

void TStringGridModel::SetCells(int col, int row, const QString &text)
{
    if (!Contains(col, row)) {
        qWarning("TStringGrid: cell (%d, %d) lies outside the grid of %d x %d", col, row, m_cols,
                 m_rows);
        return;
    }
    QString &cell = At(col, row).text;
    // Writing the text a cell already holds marks nothing, so refilling unchanged values schedules
    // no repaint.
    if (cell == text)
        return;
    cell = text;
    Changed(QRect(col, row, 1, 1));
}

int TStringGridModel::FindCol(int fromCol, const QList<std::pair<int, QString>> &rowTexts) const
{
    // Returns the first column from fromCol whose listed rows all hold the given texts, or -1. For
    // example, {(0, "A"), (1, "B")} finds the first column with A in row 0 and B in row 1. An
    // empty list matches the first column examined.
    for (int col = qMax(fromCol, 0); col < m_cols; ++col) {
        const bool all = std::all_of(rowTexts.begin(), rowTexts.end(),
                                     [&](const std::pair<int, QString> &rt) { return Cells(col, rt.first) == rt.second; });
        if (all)
            return col;
    }
    return -1;
}

int TStringGridModel::FindRow(int fromRow, int toRow, int col, const QString &text) const
{
    // Rows fromRow..toRow are searched inclusively and clipped to the grid. An out-of-range col
    // reads as empty text, so there only an empty search text can match.
    for (int row = qMax(fromRow, 0); row <= toRow && row < m_rows; ++row)
        if (Cells(col, row) == text)
            return row;
    return -1;
}

void TStringGridModel::ClearNormalCells()
{
    for (int row = m_fixedRows; row < m_rows; ++row)
        for (int col = m_fixedCols; col < m_cols; ++col)
            At(col, row).text.clear();
    // A merge goes only when its top-left lies among the normal cells; one anchored in a fixed row
    // or column stays.
    RemoveMerges([this](const QRect &m) { return m.x() >= m_fixedCols && m.y() >= m_fixedRows; });
    Changed(QRect(m_fixedCols, m_fixedRows, m_cols - m_fixedCols, m_rows - m_fixedRows));
}

void TStringGridModel::Clear()
{
    // Every cell is reset to a default Cell, so colours and locks go along with the text.
    std::fill(m_cells.begin(), m_cells.end(), Cell());
    RemoveMerges([](const QRect &) { return true; });
    Changed(Whole());
}

QString TStringGridModel::Block(const QRect &area) const
{
    // The block is clipped to the grid, with cells separated by TAB and each row ending in a
    // newline; a merge's text appears only at its top-left. For example, a 3 x 1 row with a merge
    // over columns 0..1 holding x, and y in column 2, gives x, TAB, TAB, y and a newline.
    const QRect inside = area & Whole();
    QString text;
    for (int row = inside.top(); row <= inside.bottom(); ++row) {
        for (int col = inside.left(); col <= inside.right(); ++col) {
            if (col > inside.left())
                text += QLatin1Char('\t');
            if (MergeAt(col, row).topLeft() == QPoint(col, row))
                text += At(col, row).text;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void TStringGridModel::Merge(const QRect &area)
{
    const QRect wanted = area & Whole();
    // The area is clipped to the grid, but one whose top-left lies outside is refused, because its
    // anchor cell would not exist.
    if (wanted.isEmpty() || wanted.topLeft() != area.topLeft())
        return;
    QList<QRect> removed;
    QRect touched = wanted;
    // Any merge overlapping the new one is dropped whole, and touched widens over it so its old
    // cells are marked too.
    m_merges.removeIf([&](const QRect &m) {
        if (!m.intersects(wanted))
            return false;
        removed << m;
        touched |= m;
        return true;
    });
    QList<QRect> added;
    // A 1 x 1 area only clears the overlapping merges and adds nothing.
    if (wanted.width() > 1 || wanted.height() > 1) {
        m_merges << wanted;
        added << wanted;
    }
    if (removed.isEmpty() && added.isEmpty())
        return;
    Changed(touched);
    emit MergesChanged(removed, added);
}

QRect TStringGridModel::MergeAt(int col, int row) const
{
    // Merge drops every overlap and clipping keeps merges apart, so the first hit is the only one.
    // A cell outside every merge stands alone.
    for (const QRect &m : m_merges)
        if (m.contains(col, row))
            return m;
    return QRect(col, row, 1, 1);
}

QColor TStringGridModel::Color(int col, int row) const
{
    return Contains(col, row) ? At(col, row).color : QColor();
}

void TStringGridModel::SetColor(int col, int row, const QColor &color)
{
    if (!Contains(col, row))
        return;
    At(col, row).color = color;
    // The whole merge holding the cell is marked, not just the cell.
    Changed(MergeAt(col, row));
}

QColor TStringGridModel::Background(int col, int row) const
{
    return Contains(col, row) ? At(col, row).background : QColor();
}

void TStringGridModel::SetBackground(int col, int row, const QColor &color)
{
    if (!Contains(col, row))
        return;
    At(col, row).background = color;
    Changed(MergeAt(col, row));
}

bool TStringGridModel::ReadOnly(int col, int row) const
{
    return Contains(col, row) && At(col, row).readOnly;
}

void TStringGridModel::SetReadOnly(int col, int row, bool readOnly)
{
    // Cells outside the grid are ignored silently, unlike in SetCells.
    if (Contains(col, row))
        At(col, row).readOnly = readOnly;
}

void TStringGridModel::SetEditing(bool editing)
{
    m_editing = editing;
}

bool TStringGridModel::IsFixed(int col, int row) const
{
    // A cell counts as fixed by where its merge starts. For example, with one fixed column, a
    // merge from (0,2) to (2,2) makes (2,2) fixed too.
    const QPoint anchor = MergeAt(col, row).topLeft();
    return anchor.x() < m_fixedCols || anchor.y() < m_fixedRows;
}

bool TStringGridModel::IsWritable(int col, int row) const
{
    // Only a merge's top-left cell is writable; the cells it covers never are.
    return m_editing && Contains(col, row) && !IsFixed(col, row) && !At(col, row).readOnly
           && MergeAt(col, row).topLeft() == QPoint(col, row);
}

int TStringGridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: any valid parent has no rows or columns.
    return parent.isValid() ? 0 : m_rows;
}

int TStringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant TStringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column();
    const int row = index.row();
    const Cell &cell = At(col, row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    case Qt::TextAlignmentRole: {
        const Qt::Alignment alignment =
            m_alignment ? m_alignment(col, row) : Qt::AlignLeft | Qt::AlignVCenter;
        return alignment.toInt();
    }
    case Qt::ForegroundRole:
        return cell.color.isValid() ? QVariant(cell.color) : QVariant();
    case Qt::BackgroundRole:
        return cell.background.isValid() ? QVariant(cell.background) : QVariant();
    case FixedRole:
        return IsFixed(col, row);
    default:
        return {};
    }
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Fixed cells are enabled but neither selectable nor editable, so selections and edits stay
    // out of them.
    if (IsFixed(index.column(), index.row()))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsWritable(index.column(), index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TStringGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The view writes only through EditRole and only into writable cells; a refused write returns
    // false.
    if (role != Qt::EditRole || !index.isValid() || !IsWritable(index.column(), index.row()))
        return false;
    SetCells(index.column(), index.row(), value.toString());
    return true;
}

void TStringGridModel::Reshape(int cols, int rows)
{
    // A fresh row-major vector of the new shape is built, and the overlapping top-left block is
    // moved into it; all other cells start empty. For example, going from 4 x 3 to 2 x 5 keeps
    // columns 0..1 of rows 0..2.
    std::vector<Cell> cells(size_t(cols) * rows);
    const int keepCols = std::min(cols, m_cols);
    const int keepRows = std::min(rows, m_rows);
    for (int row = 0; row < keepRows; ++row)
        for (int col = 0; col < keepCols; ++col)
            cells[size_t(row) * cols + col] = std::move(At(col, row));
    m_cells.swap(cells);
    m_cols = cols;
    m_rows = rows;
}

void TStringGridModel::ClipMerges()
{
    QList<QRect> removed;
    QList<QRect> added;
    QList<QRect> kept;
    for (const QRect &m : std::as_const(m_merges)) {
        const QRect clipped = m & Whole();
        // A merge wholly inside the grid stays. One cut by the edge is replaced by its clipped
        // part only if its top-left survives and it still spans more than one cell.
        if (clipped == m) {
            kept << m;
            continue;
        }
        removed << m;
        if (!clipped.isEmpty() && clipped.topLeft() == m.topLeft()
            && (clipped.width() > 1 || clipped.height() > 1)) {
            kept << clipped;
            added << clipped;
        }
    }
    if (removed.isEmpty())
        return;
    m_merges = kept;
    emit MergesChanged(removed, added);
}

void TStringGridModel::RemoveMerges(const std::function<bool(const QRect &)> &which)
{
    QList<QRect> removed;
    m_merges.removeIf([&](const QRect &m) {
        if (!which(m))
            return false;
        removed << m;
        return true;
    });
    if (!removed.isEmpty())
        emit MergesChanged(removed, {});
}

void TStringGridModel::Changed(const QRect &area)
{
    if (area.isEmpty())
        return;
    // The first change since the last flush queues one Flush; later changes only widen m_dirty, so
    // many writes end in one dataChanged. For example, writes to (1,1) and (3,4) flush as the
    // rectangle (1,1)-(3,4).
    if (m_dirty.isNull())
        QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
    m_dirty |= area;
}

void TStringGridModel::Flush()
{
    // The area is clipped to the current grid because it may have shrunk since the change. m_dirty
    // is reset here so that the next change queues a new Flush.
    const QRect area = std::exchange(m_dirty, QRect()) & Whole();
    if (!area.isEmpty())
        emit dataChanged(index(area.top(), area.left()), index(area.bottom(), area.right()));
}
