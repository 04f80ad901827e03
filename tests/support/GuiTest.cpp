// Driving screens in tests as a person would.
#include "GuiTest.h"

#include "input/Unit16.h"
#include "platform/StringGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace GuiTest {

// Processing events lets the show and the activation take effect before the test sends any keys.
void Activate(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

// Delivers text the way an input method commits composed characters, which reaches characters that
// keyClick cannot type.
void Commit(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// ASCII characters go through real key clicks, and every other character is committed on its own.
void TypeText(QWidget *edit, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            Commit(edit, QString(c));
    }
}

// A field that is not a QLineEdit is treated as a QComboBox and typed into through its line edit.
// Select-all followed by Delete clears the old text through the widget's own key handling.
void Retype(QWidget *field, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit)
        edit = qobject_cast<QComboBox *>(field)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// The ASSERT stops the helper if the grid refused to move to the cell. Empty text clears the cell
// with Delete alone and presses no Return.
void TypeInCell(TStringGrid *grid, int col, int row, const QString &text)
{
    grid->setFocus();
    grid->SetCol(col);
    grid->SetRow(row);
    ASSERT_EQ(QPoint(grid->Col(), grid->Row()), QPoint(col, row));
    if (text.isEmpty()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        return;
    }
    // The first key opens the cell's editor, which takes the focus for the rest.
    for (const QChar c : text)
        TypeText(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The timer fires only while run() spins an event loop, for example a modal exec. Answers are used
// in order, and a missing answer means No. After 600 idle ticks, about 3 s at 5 ms, any other
// modal dialog is rejected so the test cannot hang. Returns the number of prompts answered.
int AnswerSavePrompts(const QList<bool> &answers, const std::function<void()> &run)
{
    int seen = 0;
    int idle = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *prompt = qobject_cast<TForm16 *>(QApplication::activeModalWidget());
        if (!prompt || !prompt->isVisible()) {
            if (++idle > 600) {
                if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    open->reject();
            }
            return;
        }
        idle = 0;
        EXPECT_EQ(prompt->windowTitle(), "確認");
        EXPECT_EQ(prompt->Line1(), "データが変更されています");
        EXPECT_EQ(prompt->Line2(), "登録をしてから閉じますか？");
        const bool yes = seen < answers.size() && answers[seen];
        ++seen;
        QTest::mouseClick(yes ? prompt->YesButton() : prompt->NoButton(), Qt::LeftButton);
    });
    poll.start(5);
    run();
    poll.stop();
    return seen;
}

// Splits the grid text into lines, then each line into tab-separated cells. QList::at asserts if
// row is past the last line.
QStringList GridRow(const TStringGrid *grid, int row)
{
    return grid->GridText().split(QLatin1Char('\n')).at(row).split(QLatin1Char('\t'));
}

// Choosing through the popup view with Return, as a user would, makes the box emit its activation
// signals.
void ChooseFromList(QComboBox *box, const QString &entry)
{
    box->showPopup();
    const int row = box->findText(entry);
    ASSERT_GE(row, 0) << entry.toStdString();
    box->view()->setCurrentIndex(box->model()->index(row, box->modelColumn()));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

QStringList Entries(const QComboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries.append(box->itemText(i));
    return entries;
}

// Reads only top-level items, one text per column.
QStringList RowTexts(const QTreeWidget *list, int row)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts.append(list->topLevelItem(row)->text(c));
    return texts;
}

QList<QStringList> Rows(const QTreeWidget *list)
{
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.append(RowTexts(list, i));
    return rows;
}

// Scrolling first keeps the item's rectangle inside the viewport, so the click lands on it.
void ClickRow(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Polls every 10 ms while run() runs, skipping owner so the dialog that started run is never
// matched. act runs once, on the first match. After 300 ticks, about 3 s, every visible dialog
// other than owner is rejected so run returns. The result tells whether a match was seen.
bool WhileModalDialog(const std::function<void()> &run, const std::function<bool(QDialog *)> &match,
                      const std::function<void(QDialog *)> &act, const QWidget *owner)
{
    bool seen = false;
    QTimer poll;
    int tries = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (open && open != owner && match(open)) {
            poll.stop();
            seen = true;
            act(open);
        } else if (++tries > 300) {
            poll.stop();
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(widget); d && d != owner && d->isVisible())
                    d->reject();
        }
    });
    poll.start(10);
    run();
    return seen;
}

} // namespace GuiTest
