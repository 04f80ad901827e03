// The string grid: cell addressing with fixed rows and columns, merges, hidden rows, the
// clipboard text, clearing, and the user's side on the real widget: typing, moving,
// Delete, copy and paste, input-method composition, clicks, and the frozen panes.
#include "TestEnv.h"

#include "platform/StringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Cells = QList<QPoint>;

// Writes "col,row" into every cell.
void FillAddresses(TStringGrid &grid)
{
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
            grid.SetCells(col, row, QString("%1,%2").arg(col).arg(row));
}

QTableView *View(const QWidget &grid, const char *name)
{
    return grid.findChild<QTableView *>(name);
}

QList<QTableView *> Views(const QWidget &grid)
{
    return grid.findChildren<QTableView *>();
}

// The span at (col, row) as every table of the grid shows it; empty when they disagree.
QSize Span(const QWidget &grid, int col, int row)
{
    QSize span;
    for (QTableView *view : Views(grid)) {
        const QSize here(view->columnSpan(row, col), view->rowSpan(row, col));
        if (span.isValid() && span != here)
            return {};
        span = here;
    }
    return span;
}

// A shown, active grid that takes input: 6 columns x 8 rows, one fixed row and column,
// every OnEditCellDone recorded with the current cell at that moment.
class StringGridInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::TakeMessages();
        grid.SetColCount(6);
        grid.SetRowCount(8);
        grid.SetEditing(true);
        grid.OnEditCellDone = [this](int col, int row) {
            edits << QPoint(col, row);
            currentAtEdit << QPoint(grid.Col(), grid.Row());
        };
        grid.resize(500, 300);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        body = View(grid, "body");
        ASSERT_TRUE(body && body->hasFocus());
    }

    QWidget *Focus() const { return QApplication::focusWidget(); }
    void Type(const QString &text)
    {
        for (QChar ch : text)
            QTest::keyClick(Focus(), ch.toLatin1());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Focus(), key, modifiers);
    }
    void GoTo(int col, int row)
    {
        grid.SetCol(col);
        grid.SetRow(row);
        ASSERT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(col, row));
    }
    // The open editor (a closed one lingers hidden until the event loop deletes it).
    QLineEdit *Editor() const
    {
        for (QLineEdit *editor : body->findChildren<QLineEdit *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    void Paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        Key(Qt::Key_V, Qt::ControlModifier);
    }

    TStringGrid grid;
    QTableView *body = nullptr;
    Cells edits;
    Cells currentAtEdit;
};

} // namespace

TEST(StringGrid, NewGridHasTheUsualDefaults)
{
    TStringGrid grid;
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.DefaultColWidth(), 64);
    EXPECT_EQ(grid.DefaultRowHeight(), 24);
    EXPECT_EQ(grid.ColWidths(3), 64);
    EXPECT_EQ(grid.RowHeights(3), 24);
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 1));

    // A new default resizes the shown columns and rows; hidden ones stay hidden.
    grid.SetColWidths(2, 0);
    grid.SetDefaultColWidth(100);
    grid.SetDefaultRowHeight(30);
    EXPECT_EQ(grid.ColWidths(3), 100);
    EXPECT_EQ(grid.ColWidths(2), 0);
    EXPECT_EQ(grid.RowHeights(4), 30);
}

TEST(StringGrid, FixedAndNormalCellsShareOneAddressing)
{
    TStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(3);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    FillAddresses(grid);
    EXPECT_EQ(grid.Cells(0, 0), "0,0");
    EXPECT_EQ(grid.Cells(3, 0), "3,0");
    EXPECT_EQ(grid.Cells(0, 2), "0,2");
    EXPECT_EQ(grid.Cells(3, 2), "3,2");

    // Outside the grid: empty, and writes change nothing.
    const QString before = grid.GridText();
    for (QPoint cell : {QPoint(4, 0), QPoint(0, 3), QPoint(-1, 0), QPoint(0, -1)}) {
        EXPECT_EQ(grid.Cells(cell.x(), cell.y()), "");
        grid.SetCells(cell.x(), cell.y(), "x");
    }
    EXPECT_EQ(grid.GridText(), before);

    // Shrinking keeps the cells still inside and drops the rest; fixed counts follow.
    grid.SetFixedCols(3);
    grid.SetColCount(2);
    EXPECT_EQ(grid.FixedCols(), 2);
    EXPECT_EQ(grid.GridText(), "0,0\t1,0\n0,1\t1,1\n0,2\t1,2\n");
    grid.SetColCount(3);
    EXPECT_EQ(grid.Cells(2, 1), "");
    EXPECT_EQ(grid.Cells(1, 1), "1,1");
    grid.SetFixedRows(10);
    EXPECT_EQ(grid.FixedRows(), 3);
}

TEST(StringGrid, GridTextHasEveryRowAndMergedTextOnlyInTheTopLeftCell)
{
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    FillAddresses(grid);
    grid.SetRowHeights(1, 0);
    grid.SetColWidths(2, 0);
    grid.MergeCells(0, 2, 2, 2);

    EXPECT_EQ(grid.RowHeights(1), 0);
    EXPECT_EQ(grid.ColWidths(2), 0);
    EXPECT_TRUE(View(grid, "body")->isRowHidden(1));
    const QString expected = "0,0\t1,0\t2,0\n"
                             "0,1\t1,1\t2,1\n"
                             "0,2\t\t2,2\n"
                             "\t\t2,3\n";
    EXPECT_EQ(grid.GridText(), expected);
    grid.CopyToClipBoard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);

    // A hidden row comes back with the height it is given.
    grid.SetRowHeights(1, 30);
    EXPECT_EQ(grid.RowHeights(1), 30);
    EXPECT_FALSE(View(grid, "body")->isRowHidden(1));
}

TEST(StringGrid, MergesReplaceWhatTheyOverlapAndEveryTableShowsThem)
{
    TStringGrid grid;
    grid.SetColCount(6);
    grid.SetRowCount(6);
    grid.MergeCells(1, 1, 2, 2);
    EXPECT_EQ(Span(grid, 1, 1), QSize(2, 2));

    grid.MergeCells(2, 2, 3, 1); // overlaps the first: it goes
    EXPECT_EQ(Span(grid, 1, 1), QSize(1, 1));
    EXPECT_EQ(Span(grid, 2, 2), QSize(3, 1));

    grid.MergeCells(2, 2, 1, 1); // a single cell only un-merges
    EXPECT_EQ(Span(grid, 2, 2), QSize(1, 1));

    grid.MergeCells(4, 4, 9, 9); // clipped at the edge
    EXPECT_EQ(Span(grid, 4, 4), QSize(2, 2));
    grid.SetRowCount(5); // and again when the grid shrinks
    EXPECT_EQ(Span(grid, 4, 4), QSize(2, 1));

    grid.MergeCells(6, 0, 2, 2); // starts outside: ignored
    grid.MergeCells(0, 0, 2, 0); // no rows: ignored
    EXPECT_EQ(Span(grid, 0, 0), QSize(1, 1));
}

TEST(StringGrid, ClearNormalCellsKeepsTheFixedPartClearEmptiesEverything)
{
    TStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetFixedRows(2);
    FillAddresses(grid);
    grid.MergeCells(0, 0, 2, 1); // in the fixed rows
    grid.MergeCells(0, 3, 4, 1); // starts in the fixed column, runs through the body
    grid.MergeCells(1, 2, 2, 1); // in the body
    grid.SetCellReadOnly(2, 3, true);
    grid.SetCellColor(1, 2, Qt::red);

    grid.ClearNormalCells();
    EXPECT_EQ(grid.GridText(), "0,0\t\t2,0\t3,0\n"
                               "0,1\t1,1\t2,1\t3,1\n"
                               "0,2\t\t\t\n"
                               "0,3\t\t\t\n");
    EXPECT_EQ(Span(grid, 0, 0), QSize(2, 1));
    EXPECT_EQ(Span(grid, 0, 3), QSize(4, 1));
    EXPECT_EQ(Span(grid, 1, 2), QSize(1, 1));
    EXPECT_TRUE(grid.CellReadOnly(2, 3));
    EXPECT_EQ(grid.CellColor(1, 2), QColor(Qt::red));

    grid.Clear();
    EXPECT_EQ(grid.GridText(), "\t\t\t\n\t\t\t\n\t\t\t\n\t\t\t\n");
    EXPECT_EQ(Span(grid, 0, 0), QSize(1, 1));
    EXPECT_EQ(Span(grid, 0, 3), QSize(1, 1));
    EXPECT_FALSE(grid.CellReadOnly(2, 3));
    EXPECT_FALSE(grid.CellColor(1, 2).isValid());
    EXPECT_EQ(grid.FixedRows(), 2);
}

TEST(StringGrid, RefillReachesTheViewsAsOneChangeWithoutRebuildingThem)
{
    TStringGrid grid;
    grid.SetColCount(60);
    grid.SetRowCount(100);
    FillAddresses(grid);
    grid.show();
    QApplication::processEvents();

    const QAbstractItemModel *model = View(grid, "body")->model();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy layout(model, &QAbstractItemModel::layoutChanged);
    grid.ClearNormalCells();
    for (int row = 1; row < 100; ++row)
        for (int col = 1; col < 60; ++col)
            grid.SetCells(col, row, QString::number(row * col));
    EXPECT_EQ(changed.count(), 0); // nothing before the event loop runs
    QApplication::processEvents();

    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model->index(1, 1));
    EXPECT_EQ(changed[0][1].toModelIndex(), model->index(99, 59));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(layout.count(), 0);
}

TEST_F(StringGridInput, TypingReplacesTheTextEnterCommitsAndMovesDown)
{
    grid.OnGetAlignment = [](int, int) { return Qt::AlignRight | Qt::AlignVCenter; };
    grid.SetCells(1, 1, "old");
    GoTo(1, 1);
    Type("12");
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->text(), "12");
    EXPECT_EQ(Editor()->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid.Cells(1, 1), "old"); // not before the edit is committed
    Key(Qt::Key_Return);

    EXPECT_EQ(grid.Cells(1, 1), "12");
    EXPECT_EQ(edits, Cells{QPoint(1, 1)});
    EXPECT_EQ(currentAtEdit, Cells{QPoint(1, 1)}); // the hook still sees the edited cell
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 2));
    EXPECT_FALSE(Editor());
    EXPECT_TRUE(body->hasFocus());

    // F2 keeps the text and puts the caret at its end.
    grid.SetCells(1, 2, "ab");
    Key(Qt::Key_F2);
    Type("c");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Cells(1, 2), "abc");
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 3));
}

TEST_F(StringGridInput, TabArrowsAndEscapeEndEditsAsASpreadsheetDoes)
{
    GoTo(1, 1);
    Type("5");
    Key(Qt::Key_Tab); // commits, moves right
    EXPECT_EQ(grid.Cells(1, 1), "5");
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 1));

    Type("6");
    Key(Qt::Key_Backtab); // commits, moves left
    EXPECT_EQ(grid.Cells(2, 1), "6");
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 1));

    Type("7");
    Key(Qt::Key_Down); // an edit begun by typing ends on any arrow
    EXPECT_EQ(grid.Cells(1, 1), "7");
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 2));

    grid.SetCells(1, 2, "ab");
    Key(Qt::Key_F2);
    Key(Qt::Key_Left); // after F2 the arrows move within the text
    Type("X");
    EXPECT_EQ(Editor()->text(), "aXb");
    Key(Qt::Key_Escape); // drops the edit
    EXPECT_FALSE(Editor());
    EXPECT_EQ(grid.Cells(1, 2), "ab");

    GoTo(5, 2); // Tab at the row's end goes on in the next row
    Key(Qt::Key_Tab);
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 3));

    EXPECT_EQ(edits, (Cells{{1, 1}, {2, 1}, {1, 1}}));
}

TEST_F(StringGridInput, TheCurrentCellNeverGoesToFixedHiddenOrCoveredCells)
{
    grid.SetRowHeights(3, 0);
    grid.MergeCells(0, 5, 6, 1); // a separator row, fixed because it starts in column 0
    grid.MergeCells(2, 6, 2, 1); // a merged body cell
    struct Case {
        QPoint from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint to;
    } cases[] = {
        {{1, 1}, Qt::Key_Up, Qt::NoModifier, {1, 1}},
        {{1, 1}, Qt::Key_Left, Qt::NoModifier, {1, 1}},
        {{4, 2}, Qt::Key_Home, Qt::NoModifier, {1, 2}},
        {{2, 2}, Qt::Key_Down, Qt::NoModifier, {2, 4}},    // over the hidden row
        {{2, 4}, Qt::Key_Down, Qt::NoModifier, {2, 6}},    // over the separator
        {{1, 6}, Qt::Key_Right, Qt::NoModifier, {2, 6}},   // onto the merged cell
        {{2, 6}, Qt::Key_Right, Qt::NoModifier, {4, 6}},   // and past its end
        {{5, 2}, Qt::Key_Backtab, Qt::NoModifier, {4, 2}},
        {{1, 2}, Qt::Key_Backtab, Qt::NoModifier, {5, 1}}, // back into the row above
        {{3, 3}, Qt::Key_End, Qt::ControlModifier, {5, 7}},
        {{5, 7}, Qt::Key_Home, Qt::ControlModifier, {1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("from %1,%2 key %3").arg(c.from.x()).arg(c.from.y()).arg(c.key)
                         .toStdString());
        grid.SetCol(c.from.x());
        grid.SetRow(c.from.y());
        Key(c.key, c.modifiers);
        EXPECT_EQ(QPoint(grid.Col(), grid.Row()), c.to);
    }
    // Nor can the program put it there.
    grid.SetRow(0);
    grid.SetCol(0);
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(1, 1));
    grid.SetCol(3);
    grid.SetRow(6);
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 6));
}

TEST_F(StringGridInput, PasteFillsWritableCellsFromTheCurrentCellOneEditEach)
{
    // Before each paste: "x" in 1,1, a read-only "locked" in 3,4 and a fixed separator
    // across row 5 of the 6 x 8 grid.
    struct Case {
        const char *name;
        QString clipboard;
        QPoint at;
        QStringList filled; // "col,row=text" of every non-empty normal cell afterwards
        Cells edits;
    } cases[] = {
        {"CRLF and a trailing line break", "a\tb\r\nc\td\r\n", {1, 1},
         {"1,1=a", "2,1=b", "1,2=c", "2,2=d", "3,4=locked"},
         {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"clipped at the right and bottom edges", "a\tb\tc\nd\te\tf\ng\th\ti\n", {4, 6},
         {"1,1=x", "3,4=locked", "4,6=a", "5,6=b", "4,7=d", "5,7=e"},
         {{4, 6}, {5, 6}, {4, 7}, {5, 7}}},
        {"read-only and fixed cells skipped", "a\tb\tc\nd\te\tf\ng\th\ti", {2, 3},
         {"1,1=x", "2,3=a", "3,3=b", "4,3=c", "2,4=d", "3,4=locked", "4,4=f"},
         {{2, 3}, {3, 3}, {4, 3}, {2, 4}, {4, 4}}},
        {"one empty cell empties it", "\r\n", {1, 1}, {"3,4=locked"}, {{1, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        grid.ClearNormalCells();
        grid.SetCells(1, 1, "x");
        grid.SetCells(3, 4, "locked");
        grid.SetCellReadOnly(3, 4, true);
        grid.MergeCells(0, 5, 6, 1);
        edits.clear();
        currentAtEdit.clear();
        GoTo(c.at.x(), c.at.y());

        Paste(c.clipboard);

        QStringList filled;
        for (int row = 1; row < grid.RowCount(); ++row)
            for (int col = 1; col < grid.ColCount(); ++col)
                if (!grid.Cells(col, row).isEmpty())
                    filled << QString("%1,%2=%3").arg(col).arg(row).arg(grid.Cells(col, row));
        EXPECT_EQ(filled, c.filled);
        EXPECT_EQ(edits, c.edits);
        EXPECT_EQ(currentAtEdit, c.edits); // each pasted cell is current while its hook runs
        EXPECT_EQ(QPoint(grid.Col(), grid.Row()), c.at);
    }
}

TEST_F(StringGridInput, DeleteEmptiesTheSelectedWritableCellsOneEditPerChangedCell)
{
    grid.SetFixedRows(2);
    FillAddresses(grid);
    grid.SetCells(2, 3, "");
    grid.SetCellReadOnly(3, 3, true);
    grid.MergeCells(0, 4, 6, 1); // a separator, fixed because it starts in column 0
    GoTo(1, 2);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier); // columns 1-3 of rows 2-5, across the separator

    Key(Qt::Key_Delete);

    // Row 3 holds an empty and a read-only cell; row 4 is the separator.
    EXPECT_EQ(edits, (Cells{{1, 2}, {2, 2}, {3, 2}, {1, 3}, {1, 5}, {2, 5}, {3, 5}}));
    EXPECT_EQ(currentAtEdit, edits);
    EXPECT_EQ(grid.Cells(3, 3), "3,3");
    EXPECT_EQ(grid.Cells(0, 4) + grid.Cells(1, 4), "0,41,4");
    EXPECT_EQ(grid.Cells(0, 2), "0,2"); // fixed column
    EXPECT_EQ(grid.Cells(1, 1), "1,1"); // fixed row
    EXPECT_EQ(grid.Cells(4, 2), "4,2"); // outside the selection
    EXPECT_EQ(grid.Cells(1, 2) + grid.Cells(3, 5), "");
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(3, 5)); // where the selection ended
}

TEST_F(StringGridInput, CtrlCCopiesTheSelectedBlock)
{
    FillAddresses(grid);
    grid.MergeCells(2, 2, 2, 1);
    GoTo(1, 2);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,2\t2,2\t\n1,3\t2,3\t3,3\n");
}

TEST_F(StringGridInput, NothingReachesCellsWhenEditingIsOffOrTheCellIsLocked)
{
    for (bool editingOff : {true, false}) {
        SCOPED_TRACE(editingOff ? "editing off" : "read-only cell");
        grid.SetEditing(!editingOff);
        grid.SetCells(2, 2, "kept");
        grid.SetCellReadOnly(2, 2, !editingOff);
        GoTo(2, 2);

        Type("9");
        EXPECT_FALSE(Editor());
        Key(Qt::Key_F2);
        EXPECT_FALSE(Editor());
        Key(Qt::Key_Delete);
        Paste("x");
        EXPECT_EQ(grid.Cells(2, 2), "kept");
        EXPECT_TRUE(edits.isEmpty());
    }
}

TEST_F(StringGridInput, InputMethodComposesInTheViewThenTheEditorTakesOver)
{
    grid.SetCells(1, 1, "old");
    GoTo(1, 1);
    QInputMethodEvent composing("かん", {});
    QApplication::sendEvent(body, &composing);
    ASSERT_TRUE(Editor());
    EXPECT_TRUE(body->hasFocus()); // moving the focus now would end the composition
    EXPECT_EQ(Editor()->text(), "");

    QInputMethodEvent committed;
    committed.setCommitString("漢");
    QApplication::sendEvent(body, &committed);
    EXPECT_EQ(Focus(), Editor());
    EXPECT_EQ(Editor()->text(), "漢");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Cells(1, 1), "漢");
    EXPECT_EQ(edits, Cells{QPoint(1, 1)});

    // A composition given up before anything was typed leaves the cell alone.
    QInputMethodEvent again("か", {});
    QApplication::sendEvent(body, &again);
    QInputMethodEvent cancelled;
    QApplication::sendEvent(body, &cancelled);
    EXPECT_FALSE(Editor());
    EXPECT_EQ(grid.Cells(1, 2), "");
    EXPECT_EQ(edits.size(), 1);
}

TEST_F(StringGridInput, ClicksReachOnClickButFixedCellsNeverBecomeCurrent)
{
    Cells clicks;
    grid.OnClick = [&](int col, int row) { clicks << QPoint(col, row); };
    GoTo(2, 2);
    QTableView *rows = View(grid, "frozenRows");
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualRect(rows->model()->index(0, 3)).center());
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 2));
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {},
                      body->visualRect(body->model()->index(3, 4)).center());
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(4, 3));
    EXPECT_EQ(clicks, (Cells{{3, 0}, {4, 3}}));
}

TEST_F(StringGridInput, AnExceptionInAHookIsShownAndEndsThatAction)
{
    grid.OnEditCellDone = [this](int col, int row) {
        edits << QPoint(col, row);
        if (col == 2)
            throw AppError("計算できません");
    };
    GoTo(1, 1);
    Paste("a\tb\tc");
    EXPECT_EQ(edits, (Cells{{1, 1}, {2, 1}}));
    EXPECT_EQ(grid.Cells(3, 1), ""); // the rest of the paste did not happen
    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages[0].text, "計算できません");
}

TEST_F(StringGridInput, FrozenPanesStayInStepWithTheBody)
{
    grid.SetColCount(30);
    grid.SetRowCount(60);
    grid.SetFixedRows(2);
    grid.SetFixedCols(1);
    grid.SetColWidths(0, 100);
    grid.SetRowHeights(0, 0);
    FillAddresses(grid);
    QApplication::processEvents();
    QTableView *rows = View(grid, "frozenRows");
    QTableView *cols = View(grid, "frozenCols");
    QTableView *corner = View(grid, "frozenCorner");
    const QRect viewport = body->viewport()->geometry();

    // Each pane covers exactly the fixed cells: one shown fixed row, one fixed column.
    EXPECT_EQ(rows->geometry(), QRect(viewport.topLeft(), QSize(viewport.width(), 24)));
    EXPECT_EQ(cols->geometry(), QRect(viewport.topLeft(), QSize(100, viewport.height())));
    EXPECT_EQ(corner->geometry(), QRect(viewport.topLeft(), QSize(100, 24)));

    // Scrolling the body scrolls the panes along, cell for cell.
    body->verticalScrollBar()->setValue(300);
    body->horizontalScrollBar()->setValue(250);
    EXPECT_EQ(cols->verticalScrollBar()->value(), 300);
    EXPECT_EQ(rows->horizontalScrollBar()->value(), 250);
    EXPECT_EQ(corner->verticalScrollBar()->value() + corner->horizontalScrollBar()->value(), 0);
    const QModelIndex side = cols->model()->index(30, 0);
    const QModelIndex head = rows->model()->index(1, 10);
    EXPECT_EQ(cols->visualRect(side).top(), body->visualRect(body->model()->index(30, 5)).top());
    EXPECT_EQ(rows->visualRect(head).left(), body->visualRect(body->model()->index(30, 10)).left());

    // Wider fixed column: the panes follow.
    grid.SetColWidths(0, 150);
    EXPECT_EQ(cols->width(), 150);
    EXPECT_EQ(corner->width(), 150);

    // Moving the current cell scrolls it clear of the panes, both ways, and leaves whole
    // cells at the panes' edges (short of the scroll range's end).
    for (QPoint cell : {QPoint(29, 59), QPoint(1, 2), QPoint(12, 30), QPoint(5, 10)}) {
        SCOPED_TRACE(QString("to %1,%2").arg(cell.x()).arg(cell.y()).toStdString());
        grid.SetCol(cell.x());
        grid.SetRow(cell.y());
        const QRect shown = body->visualRect(body->currentIndex());
        EXPECT_GE(shown.left(), 150);
        EXPECT_GE(shown.top(), 24);
        EXPECT_LE(shown.right(), body->viewport()->width() - 1);
        EXPECT_LE(shown.bottom(), body->viewport()->height() - 1);
        if (body->horizontalScrollBar()->value() < body->horizontalScrollBar()->maximum()) {
            EXPECT_EQ(body->columnViewportPosition(body->columnAt(150)), 150);
        }
        if (body->verticalScrollBar()->value() < body->verticalScrollBar()->maximum()) {
            EXPECT_EQ(body->rowViewportPosition(body->rowAt(24)), 24);
        }
    }
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(body->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(body->verticalScrollBar()->value(), 0);
}

TEST_F(StringGridInput, AFooterRowStaysInViewWhileTheRowsAboveItScroll)
{
    grid.SetColCount(20);
    grid.SetRowCount(40);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetFooterRows(1);
    FillAddresses(grid);
    QApplication::processEvents();
    QTableView *footer = View(grid, "footer");
    QTableView *footerCorner = View(grid, "footerCorner");
    const QRect viewport = body->viewport()->geometry();
    const auto lastRowShown = [&](QTableView *view) {
        const QRect cell = view->visualRect(view->model()->index(39, 1));
        return cell.isValid() && view->viewport()->rect().contains(cell);
    };

    // At the top the pane shows the last row along the bottom, sideways in step.
    ASSERT_TRUE(footer->isVisible());
    EXPECT_EQ(footer->geometry(), QRect(viewport.left(), viewport.bottom() + 1 - 24, viewport.width(), 24));
    EXPECT_EQ(footerCorner->geometry().size(), QSize(64, 24));
    EXPECT_TRUE(lastRowShown(footer));
    body->horizontalScrollBar()->setValue(200);
    EXPECT_EQ(footer->horizontalScrollBar()->value(), 200);

    // A row just above the footer is scrolled clear of it.
    GoTo(3, 20);
    EXPECT_LE(body->visualRect(body->currentIndex()).bottom(), viewport.height() - 1 - 24);

    // A press on the footer makes its cell current in the body, which scrolls to its end
    // and shows the row in its place; the pane steps aside and the cell is edited there.
    body->horizontalScrollBar()->setValue(0);
    QTest::mouseClick(footer->viewport(), Qt::LeftButton, {}, footer->visualRect(footer->model()->index(39, 2)).center());
    EXPECT_EQ(QPoint(grid.Col(), grid.Row()), QPoint(2, 39));
    EXPECT_FALSE(footer->isVisible());
    Type("7");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Cells(2, 39), "7");

    // Back up: the pane returns.
    GoTo(2, 1);
    EXPECT_TRUE(footer->isVisible());
}
