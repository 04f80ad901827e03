#pragma once
// The tables a string grid is drawn with. The body shows every cell and scrolls; frozen
// panes lie over its top rows, its left columns and their corner and show the fixed cells
// there while the body scrolls underneath (see StringGridPanes.h). All of them read the
// same model and share one selection.
#include <QPersistentModelIndex>
#include <QTableView>

class TStringGridDelegate;
class TStringGridModel;

// What the body and the panes have in common: no headers (the fixed cells are the
// headers), pixel scrolling, one line of text per cell, and fixed cells that answer a
// click without ever becoming the current cell.
class TStringGridTable : public QTableView {
    Q_OBJECT
public:
    TStringGridTable(TStringGridModel *model, QWidget *parent);

protected:
    TStringGridModel *GridModel() const { return m_model; }
    TStringGridDelegate *Delegate() const { return m_delegate; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool IsFixed(const QModelIndex &index) const;

    TStringGridModel *m_model;
    TStringGridDelegate *m_delegate;
    // A press on a fixed cell: its release there is a click and nothing else happens.
    bool m_fixedPress = false;
    QPersistentModelIndex m_fixedPressed;
};

// The scrolling table: keyboard, editing and the current cell.
class TStringGridBody : public TStringGridTable {
    Q_OBJECT
public:
    explicit TStringGridBody(TStringGridModel *model, QWidget *parent = nullptr);

    // The part of the viewport the frozen panes cover: the shown width of the fixed
    // columns and height of the fixed rows.
    QSize FrozenSize() const;
    // The last rows kept in view at the bottom while the others scroll (a total row), and
    // the height they take there.
    int FooterRows() const { return m_footerRows; }
    void SetFooterRows(int count) { m_footerRows = count; }
    int FooterHeight() const;
    bool InFooter(int row) const;
    // Whether the body is scrolled to its end, where it shows the footer rows itself.
    bool AtBottom() const;
    // Makes the cell (the top-left cell of its merged area) current and selects it alone;
    // fixed cells are refused.
    void MoveTo(const QModelIndex &index);
    // Selects the area (clipped to the grid) and makes current the cell given.
    void Select(const QRect &area, const QModelIndex &current);
    // After the grid's shape changed: moves the current cell off fixed and covered cells.
    void KeepCurrentInBody();
    // Closes an open editor, dropping what was typed.
    void CancelEdit();
    // Scroll ranges and the panes follow size changes at once rather than on the next
    // layout pass, so that a move right after them scrolls by the new sizes.
    void RefreshGeometries() { updateGeometries(); }
    // Enables the input method when the current cell takes text.
    void RefreshInputMethod();

    // Scrolls so that the cell is clear of the frozen panes.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString &) override {}

signals:
    // The user's edit of the cell was committed in the in-place editor.
    void CellEdited(const QModelIndex &index);
    void CopyRequested();
    void PasteRequested();
    void DeleteRequested();
    void GeometriesUpdated();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Moves made by the program select the cell alone, whatever keys are held meanwhile.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    // A rectangle of normal cells, grown to take in the merged normal cells it touches;
    // merges of fixed cells (a separator row across the grid) do not widen it.
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void updateGeometries() override;

protected slots:
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // Cells the current cell may go to: shown and not fixed. Moving there lands on the
    // top-left cell of a merged area.
    bool Enterable(int col, int row) const;
    QModelIndex Anchor(int col, int row) const;
    QModelIndex Step(const QModelIndex &from, int dCol, int dRow) const;
    QModelIndex ScanRow(int row, int fromCol, int dCol) const;
    QModelIndex ScanRows(int fromRow, int dRow, bool fromLeft) const;
    QModelIndex Page(const QModelIndex &from, int dRow) const;
    void MoveByKey(Qt::Key key);

    int m_footerRows = 0;
    bool m_composing = false;
    bool m_committed = false;
    QPersistentModelIndex m_edited;
};

// A frozen pane: never takes the focus, never scrolls by itself; the wheel turns the body.
// A press on a cell the user may select (in the footer) selects it in the body.
class TStringGridPane : public TStringGridTable {
    Q_OBJECT
public:
    TStringGridPane(TStringGridModel *model, TStringGridBody *body);

    void scrollTo(const QModelIndex &, ScrollHint = EnsureVisible) override {}

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TStringGridBody *m_body;
};
