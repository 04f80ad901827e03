// The material-class screen ("材料区分").
#include "master/uZairyoKubun.h"

#include "db/uFDC.h"
#include "db/FieldLimits.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

const QString kAdd = QStringLiteral("追加");
const QString kReplace = QStringLiteral("更新");

} // namespace

TfZairyoKubun::TfZairyoKubun(QWidget *parent) : QDialog(parent)
{
    BuildLayout();
    // FillList runs only after BuildLayout because it fills m_list and then clears its selection,
    // so the list starts with nothing selected and the add button on "追加".
    FillList();
}

void TfZairyoKubun::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("材料区分"), {440, 258});

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("ファイル"));
    m_newAction = file->addAction(QStringLiteral("新規"));
    connect(m_newAction, &QAction::triggered, this, Guarded(this, [this] { NewEntry(); }));
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(1);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setGeometry(8, menuHeight + 2, 257, 177);
    // Selection moves made through SelectQuietly raise this signal with m_quiet set, so the name
    // field is left alone; only the user's own moves copy the name into it.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            Guarded(this, [this](QTreeWidgetItem *current, QTreeWidgetItem *) { CurrentChanged(current); }));
    // A click on the row already selected (after "新規", say) selects it again.
    connect(m_list, &QTreeWidget::itemClicked, this,
            Guarded(this, [this](QTreeWidgetItem *item, int) { CurrentChanged(item); }));

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setGeometry(8, m_list->y() + m_list->height() + 3, 257, 26);

    // ▲/▼ beside the list, the row and dialog buttons right of them, the add button
    // beside the name field.
    const int arrows = 274;
    const int buttons = 324;
    const int listBottom = m_list->y() + m_list->height();
    m_upButton = new QPushButton(QStringLiteral("▲"), this);
    m_upButton->setGeometry(arrows, m_list->y(), 40, 32);
    connect(m_upButton, &QPushButton::clicked, this, Guarded(this, [this] { MoveUp(); }));
    m_downButton = new QPushButton(QStringLiteral("▼"), this);
    m_downButton->setGeometry(arrows, m_list->y() + 38, 40, 32);
    connect(m_downButton, &QPushButton::clicked, this, Guarded(this, [this] { MoveDown(); }));

    m_deleteRowButton = new QPushButton(QStringLiteral("行削除"), this);
    m_deleteRowButton->setGeometry(buttons, m_list->y(), 104, 32);
    connect(m_deleteRowButton, &QPushButton::clicked, this, Guarded(this, [this] { DeleteRow(); }));

    m_registerButton = new QPushButton(QStringLiteral("登録"), this);
    m_registerButton->setGeometry(buttons, listBottom - 70, 104, 32);
    connect(m_registerButton, &QPushButton::clicked, this, Guarded(this, [this] { Register(); }));

    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setGeometry(buttons, listBottom - 32, 104, 32);
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));

    m_addButton = new QPushButton(kAdd, this);
    m_addButton->setGeometry(arrows, m_nameEdit->y(), 90, m_nameEdit->height());
    connect(m_addButton, &QPushButton::clicked, this, Guarded(this, [this] { AddOrReplace(); }));

    // MakeStatusBar fills m_panels, and NewEntry later clears m_panels[0], so the bar must keep at
    // least one panel.
    m_statusBar = MakeStatusBar(this, 3, 136, &m_panels);
    // The client area is 440 x 258; it grows only when the fonts at hand need more room
    // for the name field above the status bar.
    const int statusHeight = m_statusBar->sizeHint().height();
    // For example, with a 22-pixel menu the list spans y 24 to 201, the name field 204 to 230, and
    // with a 22-pixel status bar needed is 230 + 3 + 22 = 255, which fits in 258, so the size
    // stays.
    const int needed = m_nameEdit->y() + m_nameEdit->height() + 3 + statusHeight;
    if (needed > height())
        setFixedSize(width(), needed);
    PlaceAtBottom(m_statusBar);

    setTabOrder(m_list, m_nameEdit);
    setTabOrder(m_nameEdit, m_addButton);
    m_nameEdit->setFocus();
}

void TfZairyoKubun::FillList()
{
    QStringList names;
    m_kubun.MakeList(names);
    m_list->clear();
    for (const QString &name : names)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    SelectQuietly(-1);
}

QStringList TfZairyoKubun::Names() const
{
    QStringList names;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        names.append(m_list->topLevelItem(i)->text(0));
    return names;
}

int TfZairyoKubun::SelectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    // Clearing the selection can leave a current item that is not selected, so both are required
    // before a row counts as selected.
    if (!item || !item->isSelected())
        return -1;
    return m_list->indexOfTopLevelItem(item);
}

void TfZairyoKubun::SelectRow(int row)
{
    if (row < 0 || row >= m_list->topLevelItemCount()) {
        SelectQuietly(-1);
        return;
    }
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    // setCurrentItem raises no signal for the item that is already current, so the name is copied
    // here directly.
    if (m_list->currentItem() == item && item->isSelected())
        CurrentChanged(item); // selecting it again still copies the name
    else
        m_list->setCurrentItem(item);
}

void TfZairyoKubun::CurrentChanged(QTreeWidgetItem *current)
{
    // current is null when the list is emptied or the current item is reset.
    if (m_quiet || !current)
        return;
    m_nameEdit->setText(current->text(0));
    m_addButton->setText(kReplace);
}

// Moves the selection without touching the name field (the text in it may be typed).
void TfZairyoKubun::SelectQuietly(int row)
{
    // The previous flag is restored rather than cleared, so a caller that set m_quiet itself
    // (DeleteRow) stays quiet after this returns.
    const bool was = m_quiet;
    m_quiet = true;
    if (row < 0) {
        m_list->setCurrentItem(nullptr);
        m_list->clearSelection();
    } else {
        m_list->setCurrentItem(m_list->topLevelItem(row));
    }
    m_quiet = was;
}

void TfZairyoKubun::AddOrReplace()
{
    const QString text = m_nameEdit->text();
    // The button's caption is its mode: it reads "追加" until a row is chosen and "更新" after, until
    // NewEntry resets it.
    if (m_addButton->text() == kAdd) {
        // The text is appended as typed; its length is checked only by Register.
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
        m_nameEdit->clear();
        m_nameEdit->setFocus();
        return;
    }
    const int row = SelectedRow();
    if (row < 0)
        return; // nothing to replace; the typed text stays in the field
    // The button stays "更新", so further presses keep rewriting this row.
    m_list->topLevelItem(row)->setText(0, text);
}

void TfZairyoKubun::Exchange(int from, int to)
{
    ExchangeItem(m_list, from, to);
    // The swapped name keeps its selection without its text being copied into the field, so
    // anything typed there survives the move.
    SelectQuietly(to);
}

void TfZairyoKubun::MoveUp()
{
    const int row = SelectedRow();
    if (row > 0)
        Exchange(row, row - 1);
}

void TfZairyoKubun::MoveDown()
{
    const int row = SelectedRow();
    if (row >= 0 && row < m_list->topLevelItemCount() - 1)
        Exchange(row, row + 1);
}

void TfZairyoKubun::DeleteRow()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The class is looked up by its name and deleted at once, outside the transaction of Register;
    // closing without "登録" does not undo it.
    m_kubun.GetData(m_list->topLevelItem(row)->text(0));
    m_kubun.Delete();
    // The list then drops the row; no other row becomes selected by itself, so a second
    // press does not delete a neighbour.
    const bool was = m_quiet;
    m_quiet = true;
    // Taking the item out can move the current item onto a neighbour; with m_quiet set that
    // neighbour's name does not overwrite the field.
    delete m_list->takeTopLevelItem(row);
    m_quiet = was;
    SelectQuietly(-1);
}

void TfZairyoKubun::Register()
{
    const QStringList names = Names();
    // Every name is checked before anything is written; the first one too long is shown
    // selected together with the message.
    for (int i = 0; i < names.size(); ++i) {
        try {
            CheckLength(QStringLiteral("材料区分"), names[i], kNameLength);
        } catch (...) {
            // The row is selected quietly so the field keeps its text, and the error is rethrown
            // so no name is written.
            SelectQuietly(i);
            throw;
        }
    }
    {
        // The block ends the Fdc before accept, and a throw before Commit leaves it uncommitted.
        Fdc fdc = FdcCreate(DataPath());
        for (int i = 0; i < names.size(); ++i) {
            m_kubun.GetData(names[i], &fdc);
            // The list position becomes the order: the third name from the top gets Ord 2.
            m_kubun.Ord = i;
            m_kubun.PutData(&fdc);
        }
        fdc.Commit();
    }
    accept();
}

void TfZairyoKubun::NewEntry()
{
    m_kubun.Clear();
    m_nameEdit->clear();
    m_panels[0]->clear();
    m_addButton->setText(kAdd);
}
