/*
 * Builds the body and its five panes on one model, lays the panes out over the body's viewport and
 * keeps them in step with it. The constructor wires three paths: the model's merge changes reach
 * the spans of every view, the body's geometry updates run Layout, and any scroll bar change on
 * any view runs Sync. Each size setter applies its size to all six views, then calls Refresh.
 * Refresh makes the body recompute its geometries, and that ends in Layout, which places the
 * frozen panes and then calls Sync to place the footer panes and scroll every pane from the body.
 */
#include "platform/StringGridPanes.h"

#include "platform/StringGridModel.h"
#include "platform/StringGridView.h"

#include <QHeaderView>
#include <QScrollBar>

namespace {

void Place(QWidget *pane, const QRect &area)
{
    // An empty area hides the pane instead of giving it a zero size; with no fixed rows, for
    // instance, the fixed-rows pane is hidden.
    if (area.isEmpty())
        return pane->hide();
    pane->setGeometry(area);
    pane->show();
}

} // namespace

TStringGridPanes::TStringGridPanes(TStringGridModel *model, QWidget *parent)
    : QObject(parent), m_body(new TStringGridBody(model, parent))
{
    // Created in this order so that the corner lies on top.
    m_rows = new TStringGridPane(model, m_body);
    m_rows->setObjectName(QStringLiteral("frozenRows"));
    m_cols = new TStringGridPane(model, m_body);
    m_cols->setObjectName(QStringLiteral("frozenCols"));
    m_corner = new TStringGridPane(model, m_body);
    m_corner->setObjectName(QStringLiteral("frozenCorner"));
    // Created after the fixed-column pane, and the footer corner after the footer, so that each
    // lies on top of the one before it where they overlap at the bottom.
    m_footer = new TStringGridPane(model, m_body);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footerCorner = new TStringGridPane(model, m_body);
    m_footerCorner->setObjectName(QStringLiteral("footerCorner"));

    connect(model, &TStringGridModel::MergesChanged, this, &TStringGridPanes::ApplyMerges);
    connect(m_body, &TStringGridBody::GeometriesUpdated, this, &TStringGridPanes::Layout);
    for (QTableView *view : Views()) {
        for (QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
            // Sync sets the panes' own bars, which raises valueChanged again, but that second pass
            // sets the same values and so raises nothing more. rangeChanged is needed because a
            // range change can clamp a pane's value, which must then be set back.
            connect(bar, &QScrollBar::valueChanged, this, &TStringGridPanes::Sync);
            connect(bar, &QScrollBar::rangeChanged, this, &TStringGridPanes::Sync);
        }
    }
}

QList<QTableView *> TStringGridPanes::Views() const
{
    return {m_body, m_rows, m_cols, m_corner, m_footer, m_footerCorner};
}

void TStringGridPanes::SetColumnWidth(int col, int width)
{
    for (QTableView *view : Views()) {
        // Also shows a column again that an earlier width of 0 or less had hidden.
        view->setColumnHidden(col, width <= 0);
        if (width > 0)
            view->setColumnWidth(col, width);
    }
    Refresh();
}

void TStringGridPanes::SetRowHeight(int row, int height)
{
    for (QTableView *view : Views()) {
        view->setRowHidden(row, height <= 0);
        if (height > 0)
            view->setRowHeight(row, height);
    }
    Refresh();
}

void TStringGridPanes::SetDefaultColumnWidth(int width)
{
    for (QTableView *view : Views())
        view->horizontalHeader()->setDefaultSectionSize(width);
    Refresh();
}

void TStringGridPanes::SetDefaultRowHeight(int height)
{
    for (QTableView *view : Views())
        view->verticalHeader()->setDefaultSectionSize(height);
    Refresh();
}

void TStringGridPanes::SetFooterRows(int count)
{
    m_body->SetFooterRows(count);
    Refresh();
}

void TStringGridPanes::Refresh()
{
    m_body->RefreshGeometries(); // which lays the panes out again
}

void TStringGridPanes::Layout()
{
    // The viewport's geometry is in the body's coordinates, the same as the panes', which are
    // children of the body. FrozenSize is already clamped to the viewport.
    const QRect viewport = m_body->viewport()->geometry();
    const QSize frozen = m_body->FrozenSize();
    Place(m_rows, QRect(viewport.topLeft(), QSize(viewport.width(), frozen.height())));
    Place(m_cols, QRect(viewport.topLeft(), QSize(frozen.width(), viewport.height())));
    Place(m_corner, QRect(viewport.topLeft(), frozen));
    Sync();
}

void TStringGridPanes::ApplyMerges(const QList<QRect> &removed, const QList<QRect> &added)
{
    for (QTableView *view : Views()) {
        // The table may have dropped a span itself when its rows or columns went.
        for (const QRect &area : removed)
            if (view->rowSpan(area.y(), area.x()) > 1 || view->columnSpan(area.y(), area.x()) > 1)
                view->setSpan(area.y(), area.x(), 1, 1);
        for (const QRect &area : added)
            view->setSpan(area.y(), area.x(), area.height(), area.width());
    }
}

void TStringGridPanes::Sync()
{
    const QRect viewport = m_body->viewport()->geometry();
    // While the body is scrolled to its end the footer height is 0, so Place hides both footer
    // panes and the body shows the footer rows in their place.
    const int footer = m_body->AtBottom() ? 0 : m_body->FooterHeight();
    // Bottom-aligned: with a viewport bottom of 399 and a footer of 25, the area runs from y 375
    // to 399.
    const QRect footerArea(viewport.left(), viewport.bottom() + 1 - footer, viewport.width(), footer);
    Place(m_footer, footerArea);
    Place(m_footerCorner, QRect(footerArea.topLeft(), QSize(m_body->FrozenSize().width(), footer)));
    // Scrolled to their end, so that the last rows of the grid, the footer rows, fill each footer
    // pane.
    for (TStringGridPane *pane : {m_footer, m_footerCorner})
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    m_footer->horizontalScrollBar()->setValue(m_body->horizontalScrollBar()->value());
    m_footerCorner->horizontalScrollBar()->setValue(0);

    // The fixed rows follow the body sideways only; the fixed columns follow it up and down only;
    // the corners never move.
    m_rows->horizontalScrollBar()->setValue(m_body->horizontalScrollBar()->value());
    m_rows->verticalScrollBar()->setValue(0);
    m_cols->horizontalScrollBar()->setValue(0);
    m_cols->verticalScrollBar()->setValue(m_body->verticalScrollBar()->value());
    m_corner->horizontalScrollBar()->setValue(0);
    m_corner->verticalScrollBar()->setValue(0);
}
