#pragma once
// The four tables of a string grid kept in step, like a spreadsheet's frozen panes.
//
// The body shows the whole grid and scrolls. Over its viewport lie three panes on the same
// model: the fixed rows (as wide as the viewport, scrolled sideways with the body), the
// fixed columns (as high as the viewport, scrolled up and down with the body) and the
// corner where they meet (never scrolled). Each pane is exactly as large as the fixed
// cells it shows, so every cell under it is a fixed cell, and the body keeps the current
// cell clear of them when it scrolls.
//
// Footer rows (a total row) are kept in view the same way along the bottom: a pane shows
// them there, scrolled sideways with the body, with a corner of its own for the fixed
// columns, while the body is not scrolled to its end; at the end the body shows them in
// their place and the footer panes step aside, so a footer cell is selected and edited in
// the body like any other.
//
// Column widths, row heights, hidden rows and columns and merged areas are set on all four
// tables alike; the selection (and so the current cell) is shared.
#include <QList>
#include <QObject>
#include <QRect>

class QTableView;
class TStringGridBody;
class TStringGridModel;
class TStringGridPane;

class TStringGridPanes : public QObject {
    Q_OBJECT
public:
    // The body becomes a child of parent; the panes children of the body.
    TStringGridPanes(TStringGridModel *model, QWidget *parent);

    TStringGridBody *Body() const { return m_body; }
    // The body first.
    QList<QTableView *> Views() const;

    // A width (height) of 0 or less hides the column (row).
    void SetColumnWidth(int col, int width);
    void SetRowHeight(int row, int height);
    // Every shown column (row) takes the new size, as do those added later.
    void SetDefaultColumnWidth(int width);
    void SetDefaultRowHeight(int height);

    // After the fixed counts or the grid's size changed: scroll ranges and panes follow.
    void Refresh();
    void SetFooterRows(int count);

private:
    // Fits the panes to the body's viewport and the fixed cells, and scrolls them with it.
    void Layout();
    void ApplyMerges(const QList<QRect> &removed, const QList<QRect> &added);
    void Sync();

    TStringGridBody *m_body;
    TStringGridPane *m_rows;
    TStringGridPane *m_cols;
    TStringGridPane *m_corner;
    TStringGridPane *m_footer;
    TStringGridPane *m_footerCorner;
};
