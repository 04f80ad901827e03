#pragma once
// Driving screens in tests as a person would: showing them active, typing, choosing from a
// drop-down list, clicking list rows, answering a modal dialog, and reading what lists show.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QTreeWidget;
class TStringGrid;
class QWidget;
class TStringGrid;

namespace GuiTest {

// Shows the window as the active one, so that typing and focus changes behave as for a person.
void Activate(QWidget &window);

// Enters text the way an input method commits it, all at once (Japanese is typed through one).
void Commit(QWidget *widget, const QString &text);

// Types text as a person would: plain characters key by key, Japanese through the input
// method, which hands over each converted character as committed text.
void TypeText(QWidget *edit, const QString &text);

// Enters the field (a line edit or an editable combo box), selects its text and types text
// over it.
void Retype(QWidget *field, const QString &text);

// Types text into the grid's cell (col, row) as a person would and ends the edit with
// Enter; empty text empties the cell with Delete.
void TypeInCell(TStringGrid *grid, int col, int row, const QString &text);

// Runs run() and answers every unsaved-changes prompt ("確認") that comes up meanwhile with
// the next answer (true: "はい", false: "いいえ"; "いいえ" once the answers run out).
// Returns how many prompts came up. A dialog left open for seconds is rejected so that a
// test cannot hang.
int AnswerSavePrompts(const QList<bool> &answers, const std::function<void()> &run);

// The texts of the grid's row, every column (hidden ones included).
QStringList GridRow(const TStringGrid *grid, int row);

// Opens the box's list and picks entry with the keyboard; fails the test when the list
// lacks it.
void ChooseFromList(QComboBox *box, const QString &entry);

// The entries in the box's list.
QStringList Entries(const QComboBox *box);

// The texts of every column of the list's row.
QStringList RowTexts(const QTreeWidget *list, int row);

// RowTexts of every row, top to bottom.
QList<QStringList> Rows(const QTreeWidget *list);

// Clicks the list's row, scrolling it into view first.
void ClickRow(QTreeWidget *list, int row);

// Runs run(), which opens a modal dialog; act gets the first modal dialog other than
// owner that the test checks for (match). Gives up after a few seconds, rejecting every
// dialog still open but owner, so that a test cannot hang. Returns whether act ran.
bool WhileModalDialog(const std::function<void()> &run, const std::function<bool(QDialog *)> &match,
                      const std::function<void(QDialog *)> &act, const QWidget *owner = nullptr);

// WhileModalDialog for the first modal dialog of type T.
template <class T = QDialog>
bool WhileModal(const std::function<void()> &run, const std::function<void(T *)> &act,
                const QWidget *owner = nullptr)
{
    return WhileModalDialog(
        run, [](QDialog *dialog) { return qobject_cast<T *>(dialog) != nullptr; },
        [&act](QDialog *dialog) { act(qobject_cast<T *>(dialog)); }, owner);
}

} // namespace GuiTest
