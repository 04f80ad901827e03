#pragma once
// What every monthly input screen is built from: the plant-date frame (stepping, showing
// the month only, or none), a strip beside it for the screen's own controls, the grid, the
// save and close buttons above the status bar, the edited flag CHG, and the unsaved-changes
// prompt "確認" (TForm16) on a month step and on close.
//
// A screen writes only its own operations: MakeForm (columns and rows), ReadData (the
// stored figures, shown by DispData), Calc (totals) and PutData (the save, through the row
// stores). The base runs them: on opening (Load, called by the screen's constructor), on a
// month step, on "保存"/"登録" and when the screen closes. A failed save shows why and loses
// nothing: the month step or the close is cancelled, the typed figures stay and CHG stays
// set.
//
// Reading and showing are apart: ReadData reads everything first and only what it returns
// changes the grid. So a grid filled afresh (a month step, the redisplay after a save)
// whose reading fails still shows what it showed, and a save stores no emptied grid under
// a month it never showed. A month step that cannot be shown is not made: the frame and
// the plant year go back to the month the grid shows.
//
// Figures typed in the Japanese input mode ("１２") are taken as their ASCII forms, and a
// cell whose text does not read as a number (what a save would store as 0) shows a red
// background until it is corrected. The window opens at the screen's own size (or
// maximised) and can be resized and maximised, the grid taking the room.
#include <QDate>
#include <QDialog>
#include <QSize>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class TFrame6;
class TStringGrid;

class TInputScreen : public QDialog {
    Q_OBJECT
public:
    enum class FrameMode {
        Stepping, // "◀" month "▶": the screen steps through the months
        ShowOnly, // the month without its buttons
        None,     // no frame
    };
    enum class CloseMode {
        AskToSave,      // with CHG set, "確認" asks; "はい" saves
        SaveWithoutAsking,
    };
    struct Layout {
        QString title{};
        FrameMode frame = FrameMode::Stepping;
        QString saveCaption{};      // "保存" or "登録"; empty for no save button
        CloseMode close = CloseMode::AskToSave;
        QSize size{};               // the client size it opens at; invalid: opens maximised
        int saveFromRight = 231;    // left edges of the buttons, from the window's right edge
        int closeFromRight = 125;
        int rightStrip = 0;         // an empty strip right of the grid
        int statusPanels = 0;
        int statusPanelWidth = 120;
    };

    TFrame6 *Frame() const { return m_frame; }
    TStringGrid *Grid() const { return m_grid; }
    QPushButton *SaveButton() const { return m_saveButton; }
    QPushButton *CloseButton() const { return m_closeButton; }
    QStatusBar *StatusBar() const { return m_statusBar; }
    QString StatusPanel(int i) const;
    // True when a cell was edited since the month was last shown or saved.
    bool Changed() const { return CHG; }

    // ---- The screen's operations ------------------------------------------------------
    virtual void MakeForm() {}
    // The stored figures: ReadData, then the showing it returned.
    void DispData();
    virtual void Calc() {}
    virtual void PutData() = 0;

    // "保存" / "登録": PutData, then AfterSave; CHG false.
    void Save();
    // With CHG set, asks whether to save and saves on "はい". A failing save throws and
    // leaves the edits in place (still marked as changed).
    void AskToSaveChanges();

    // Closing ("閉じる", the close box, Escape): asks to save (or saves without asking);
    // when the save fails the screen stays open.
    void reject() override;

protected:
    TInputScreen(const Layout &layout, QWidget *parent);

    // The strip right of the frame, for the screen's own controls.
    QHBoxLayout *TopBar() const { return m_topBar; }
    void SetStatusPanel(int i, const QString &text);

    // Reads from the database everything the grid is to show, changing nothing on the
    // screen, and returns what shows it: only that changes the grid.
    virtual std::function<void()> ReadData() = 0;

    // What opening the screen does: MakeForm, DispData, CHG false. Screens call it at the
    // end of their constructor.
    void Load();
    // What a month step does after the frame moved: the columns and rows stay, DispData
    // shows the month's figures, CHG false; unless the screen says otherwise. When it
    // throws, the base puts the frame and the plant year back before the error is shown.
    virtual void StepMonth();
    // After a save by the button.
    virtual void AfterSave() {}
    // A cell edit ended: the text in ASCII form, CHG true, then Calc.
    virtual void CellEdited(int col, int row);
    // Whether the cell holds a figure (marked red when it does not read as a number):
    // every cell the user can type into, unless the screen says otherwise.
    virtual bool IsFigureCell(int col, int row) const;
    // Marks (or unmarks) the figure cells that do not read as a number.
    void MarkUnreadable(int col, int row);
    void MarkUnreadableCells();

    // The cell's text as a number (VbVal), refused when it cannot be stored: the cell
    // becomes current and AppError names it (where, e.g. "2024/04/05 東邦建設・山田砕石")
    // and its text, before anything is written.
    double StorableFigure(int col, int row, const QString &where) const;

    bool CHG = false;

    void showEvent(QShowEvent *event) override;

private:
    TFrame6 *m_frame = nullptr;
    QHBoxLayout *m_topBar = nullptr;
    TStringGrid *m_grid = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panels;
    CloseMode m_closeMode;
    // The month the grid shows and the plant year (as the settings hold it) before the
    // frame's step: where a step that cannot be shown goes back to.
    QDate m_monthBeforeStep;
    QString m_yearBeforeStep;
};
