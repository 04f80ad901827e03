/*
 * Lays out the shared body of a monthly input screen and runs the screen's operations in a fixed
 * order around the edited flag CHG. Each finished grid edit goes through CellEdited, while
 * opening, a month step and a save show figures through DispData. CHG is cleared only after
 * PutData or the showing returns, so a throwing save leaves it set. A month step first offers to
 * save, then either shows the new month or puts the frame and the plant year back.
 */
#include "input/InputScreen.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/PlantPeriod.h"
#include "db/RowStores.h"
#include "input/Unit16.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Shared by the save and close buttons; the gaps in the bottom row are worked out from its width.
constexpr QSize kButtonSize(100, 36);

} // namespace

TInputScreen::TInputScreen(const Layout &layout, QWidget *parent) : QDialog(parent), m_closeMode(layout.close)
{
    SetUpResizableScreen(this, layout.title, layout.size);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(4, 4, 0, 8);
    content->setSpacing(4);
    outer->addLayout(content, 1);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    if (layout.frame != FrameMode::None) {
        m_frame = new TFrame6(this);
        if (layout.frame == FrameMode::ShowOnly) {
            m_frame->PreviousButton()->hide();
            m_frame->NextButton()->hide();
        }
        // Runs before the frame moves: unsaved edits are offered for saving while the grid still
        // holds the old month, and the month and plant year are kept as where a failed step
        // returns to.
        m_frame->BeforeStep = [this] {
            AskToSaveChanges();
            m_monthBeforeStep = m_frame->PlantDate();
            m_yearBeforeStep = GetKeyValue(SettingName::PlantYear);
        };
        // The catch puts the frame and the plant year back and rethrows, so the error still
        // reaches Guarded while the grid keeps showing the old month.
        connect(m_frame, &TFrame6::Stepped, this, Guarded(this, [this] {
                    try {
                        StepMonth();
                    } catch (...) {
                        // Not stepped: the grid still shows the month before.
                        PutKeyValue(SettingName::PlantYear, m_yearBeforeStep);
                        m_frame->SetDate(m_monthBeforeStep);
                        throw;
                    }
                    MarkUnreadableCells();
                    // Back to the month's first row.
                    m_grid->SetRow(m_grid->FixedRows());
                }));
        top->addWidget(m_frame);
    }
    m_topBar = new QHBoxLayout;
    m_topBar->setSpacing(4);
    top->addLayout(m_topBar);
    top->addStretch(1);
    content->addLayout(top);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    m_grid = new TStringGrid(this);
    m_grid->OnEditCellDone = [this](int col, int row) { CellEdited(col, row); };
    m_grid->SetEditing(true);
    middle->addWidget(m_grid, 1);
    if (layout.rightStrip > 0)
        middle->addSpacing(layout.rightStrip);
    content->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    bottom->addStretch(1);
    if (!layout.saveCaption.isEmpty()) {
        m_saveButton = new QPushButton(layout.saveCaption, this);
        m_saveButton->setFixedSize(kButtonSize);
        connect(m_saveButton, &QPushButton::clicked, this, Guarded(this, [this] { Save(); }));
        bottom->addWidget(m_saveButton);
        // Buttons are placed by their left edges, measured from the right: with the defaults 231
        // and 125 and a width of 100, the gap between save and close is 231 − 125 − 100 = 6.
        bottom->addSpacing(layout.saveFromRight - layout.closeFromRight - kButtonSize.width());
    }
    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setFixedSize(kButtonSize);
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));
    bottom->addWidget(m_closeButton);
    bottom->addSpacing(layout.closeFromRight - kButtonSize.width());
    content->addLayout(bottom);

    m_statusBar = MakeStatusBar(this, layout.statusPanels, layout.statusPanelWidth, &m_panels);
    outer->addWidget(m_statusBar);
    m_grid->setFocus();
}

QString TInputScreen::StatusPanel(int i) const
{
    // QList::value gives nullptr for an index without a panel, so an unknown index reads as empty
    // text.
    return m_panels.value(i) ? m_panels.value(i)->text() : QString();
}

void TInputScreen::SetStatusPanel(int i, const QString &text)
{
    if (QLabel *panel = m_panels.value(i))
        panel->setText(text);
}

void TInputScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FillScreenWhenMaximized(this);
}

void TInputScreen::Load()
{
    MakeForm();
    DispData();
    // Filling the grid from the database is not an edit.
    CHG = false;
    MarkUnreadableCells();
}

void TInputScreen::DispData()
{
    // ReadData does all the reading and returns the showing; calling it at once applies it, so a
    // read that throws leaves the grid untouched.
    ReadData()();
}

void TInputScreen::StepMonth()
{
    DispData();
    CHG = false;
}

void TInputScreen::CellEdited(int col, int row)
{
    const QString typed = m_grid->Cells(col, row);
    // Written back only when the ASCII form differs, e.g. "１２" becomes "12".
    if (const QString ascii = HalfWidth(typed); ascii != typed)
        m_grid->SetCells(col, row, ascii);
    // The flag first: an edit counts as a change even when the totals cannot be worked out.
    CHG = true;
    MarkUnreadable(col, row);
    Calc();
}

bool TInputScreen::IsFigureCell(int col, int row) const
{
    return m_grid->Editing() && m_grid->Model().IsWritable(col, row);
}

void TInputScreen::MarkUnreadable(int col, int row)
{
    const QString text = m_grid->Cells(col, row);
    // Blank or whitespace-only cells are never marked, nor are cells outside editing or not
    // writable.
    const bool unreadable = IsFigureCell(col, row) && !text.trimmed().isEmpty() && !ReadNumber(text);
    m_grid->SetCellBackground(col, row, unreadable ? QColor(255, 150, 150) : QColor());
}

void TInputScreen::MarkUnreadableCells()
{
    for (int row = m_grid->FixedRows(); row < m_grid->RowCount(); ++row)
        for (int col = m_grid->FixedCols(); col < m_grid->ColCount(); ++col)
            MarkUnreadable(col, row);
}

void TInputScreen::Save()
{
    // CHG is cleared only after PutData returns, so a save that throws leaves the edits marked as
    // changed and AfterSave unrun.
    PutData();
    CHG = false;
    AfterSave();
    MarkUnreadableCells();
}

void TInputScreen::AskToSaveChanges()
{
    if (!CHG)
        return;
    // Answering no stores nothing and leaves CHG set.
    if (AskToSave(this)) {
        PutData();
        CHG = false;
    }
}

void TInputScreen::reject()
{
    try {
        // SaveWithoutAsking stores on every close, edited or not.
        if (m_closeMode == CloseMode::AskToSave)
            AskToSaveChanges();
        else
            PutData();
    } catch (const std::exception &e) {
        // Nothing typed is dropped: the screen stays open with the edits.
        ShowErrorMessage(this, ErrorText(e));
        return;
    }
    QDialog::reject();
}

double TInputScreen::StorableFigure(int col, int row, const QString &where) const
{
    const QString text = m_grid->Cells(col, row);
    const double value = VbVal(text);
    if (IsStorableFigure(value))
        return value;
    // The offending cell becomes current so the user lands on it when the message shows.
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    throw AppError(QStringLiteral("%1 の「%2」は大きすぎて保存できません。"
                                  "直してから保存してください（保存済みのデータは変わっていません）。")
                       .arg(where, text));
}
