// The supplier screens: supplier entry ("仕入先登録"), supplier order ("仕入れ先並び替え") and
// the supplier correction dialog ("仕入先の修正").
#include "master/uShiiresaki.h"

#include "common/Acelib.h"
#include "db/uFDC.h"
#include "db/FieldLimits.h"
#include "master/Kouseiin.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <cmath>

namespace {

// The item texts, in the order the list shows them; CopyFromForm stores these as the supplier's
// lists.
QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

void RemoveSelected(QListWidget *list)
{
    // Deleting a QListWidgetItem removes it from its list. selectedItems() returns a copy, so
    // deleting while looping over it does not disturb the loop.
    for (QListWidgetItem *item : list->selectedItems())
        delete item;
}

} // namespace

// ---- TfShiiresaki ----------------------------------------------------------------------

TfShiiresaki::TfShiiresaki(QWidget *parent) : QDialog(parent)
{
    // The widgets and m_panels must exist before CopyToForm writes into them. The screen opens
    // showing the supplier's initial, unloaded state.
    BuildLayout();
    CopyToForm();
}

void TfShiiresaki::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("仕入先登録"), {564, 486});

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("ファイル"));
    m_newAction = file->addAction(QStringLiteral("新規"));
    m_deleteAction = file->addAction(QStringLiteral("削除"));
    m_closeAction = file->addAction(QStringLiteral("閉じる"));
    m_reorderAction = menuBar->addAction(QStringLiteral("並び替え"));
    connect(m_newAction, &QAction::triggered, this, Guarded(this, [this] { NewEntry(); }));
    connect(m_deleteAction, &QAction::triggered, this, Guarded(this, [this] { DeleteSupplier(); }));
    connect(m_closeAction, &QAction::triggered, this, Guarded(this, [this] { reject(); }));
    connect(m_reorderAction, &QAction::triggered, this, Guarded(this, [this] { Reorder(); }));
    // The menu bar's hinted height decides where the first row of controls starts (12 pixels below
    // it).
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), menuHeight);

    int top = menuHeight + 12;
    auto *nameLabel = new QLabel(QStringLiteral("仕入先名"), this);
    nameLabel->setGeometry(12, top, 80, 28);
    // The supplier names are built from m_supplier's list each time this source is asked. Choosing
    // one loads that supplier through ChooseSupplier.
    m_nameBox = new TDropDownBox(
        [this] {
            QStringList names;
            m_supplier.MakeList(names);
            return names;
        },
        this);
    m_nameBox->setGeometry(96, top, 320, 28);
    nameLabel->setBuddy(m_nameBox);
    connect(m_nameBox, &TDropDownBox::Chosen, this,
            Guarded(this, [this](const QString &name) { ChooseSupplier(name); }));

    top += 38;
    auto *contactLabel = new QLabel(QStringLiteral("連絡先"), this);
    contactLabel->setGeometry(12, top, 80, 28);
    m_contactEdit = new QLineEdit(this);
    m_contactEdit->setGeometry(96, top, 320, 28);
    // Telephone numbers and the like: the input method starts in direct input.
    m_contactEdit->setInputMethodHints(Qt::ImhPreferLatin);
    contactLabel->setBuddy(m_contactEdit);

    top += 44;
    // The fields are references, so filling a Column assigns the dialog's own member pointers.
    // This lets one loop build both the material and the member columns.
    struct Column {
        const char *caption;
        int left;
        QListWidget *&list;
        TDropDownBox *&box;
        TDropDownBox::ListSource source;
        QPushButton *&addButton;
        QPushButton *&removeButton;
        void (TfShiiresaki::*add)();
        void (TfShiiresaki::*remove)();
    };
    // The two columns are alike except for their caption, left edge, list source and add/remove
    // methods. Materials sit at x 12 and members at x 292.
    Column columns[] = {
        {"取扱品目", 12, m_materialList, m_materialBox,
         [this] {
             QStringList names;
             m_zairyo.MakeList(names);
             return names;
         },
         m_addMaterialButton, m_removeMaterialButton, &TfShiiresaki::AddMaterial,
         &TfShiiresaki::RemoveMaterials},
        {"構成員", 292, m_memberList, m_memberBox,
         [] {
             TKouseiin member;
             QStringList names;
             member.MakeList(names);
             return names;
         },
         m_addMemberButton, m_removeMemberButton, &TfShiiresaki::AddMember,
         &TfShiiresaki::RemoveMembers},
    };
    for (Column &column : columns) {
        int y = top;
        auto *caption = new QLabel(QString::fromUtf8(column.caption), this);
        caption->setGeometry(column.left, y, 260, 22);
        // Within a column: the caption is at top, the list at top+24, the drop-down at top+216,
        // and the buttons at top+252.
        y += 24;
        column.list = new QListWidget(this);
        column.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        column.list->setGeometry(column.left, y, 260, 184);
        caption->setBuddy(column.list);
        y += 192;
        column.box = new TDropDownBox(column.source, this);
        column.box->setGeometry(column.left, y, 260, 28);
        y += 36;
        column.addButton = new QPushButton(QStringLiteral("追加"), this);
        column.addButton->setGeometry(column.left, y, 84, 30);
        column.removeButton = new QPushButton(QStringLiteral("削除"), this);
        column.removeButton->setGeometry(column.left + 92, y, 84, 30);
        // The member-function pointers are copied out because columns is a local array. A lambda
        // holding a reference to column would dangle once BuildLayout returns.
        const auto add = column.add;
        const auto remove = column.remove;
        connect(column.addButton, &QPushButton::clicked, this, Guarded(this, [this, add] { (this->*add)(); }));
        connect(column.removeButton, &QPushButton::clicked, this,
                Guarded(this, [this, remove] { (this->*remove)(); }));
    }

    // This works out to top+298: the add/remove buttons start at top+252 and are 30 high, so 登録
    // and 閉じる sit 16 pixels below them.
    const int buttonTop = top + 24 + 192 + 36 + 46;
    m_registerButton = new QPushButton(QStringLiteral("登録"), this);
    m_registerButton->setGeometry(352, buttonTop, 96, 34);
    connect(m_registerButton, &QPushButton::clicked, this, Guarded(this, [this] { Register(); }));
    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setGeometry(456, buttonTop, 96, 34);
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));

    // m_panels receives the status bar's panels; CopyToForm writes the supplier's ID into the
    // first one.
    PlaceAtBottom(MakeStatusBar(this, 3, 120, &m_panels));

    // The tab order follows the screen: name, contact, then the material column and the member
    // column top to bottom, then the two bottom buttons.
    setTabOrder(m_nameBox, m_contactEdit);
    setTabOrder(m_contactEdit, m_materialList);
    setTabOrder(m_materialList, m_materialBox);
    setTabOrder(m_materialBox, m_addMaterialButton);
    setTabOrder(m_addMaterialButton, m_removeMaterialButton);
    setTabOrder(m_removeMaterialButton, m_memberList);
    setTabOrder(m_memberList, m_memberBox);
    setTabOrder(m_memberBox, m_addMemberButton);
    setTabOrder(m_addMemberButton, m_removeMemberButton);
    setTabOrder(m_removeMemberButton, m_registerButton);
    setTabOrder(m_registerButton, m_closeButton);
    m_nameBox->setFocus();
}

QString TfShiiresaki::StatusPanel(int i) const
{
    // QList::value yields nullptr for an index out of range, so asking for a missing panel gives
    // an empty string instead of crashing.
    return m_panels.value(i) ? m_panels.value(i)->text() : QString();
}

void TfShiiresaki::CopyToForm()
{
    m_nameBox->setEditText(m_supplier.Kaisyamei());
    m_contactEdit->setText(m_supplier.Renrakusaki);
    m_materialList->clear();
    m_materialList->addItems(m_supplier.AtsukaiList);
    m_memberList->clear();
    m_memberList->addItems(m_supplier.KouseiList);
    // The first panel shows the ID of the supplier on screen.
    m_panels[0]->setText(QString::number(m_supplier.ID()));
    for (TDropDownBox *box : {m_materialBox, m_memberBox}) {
        // The material and member pickers are emptied so that a choice left from the previous
        // supplier is not added to the new one by accident.
        box->clear();
        box->setEditText(QString());
    }
}

void TfShiiresaki::CopyFromForm()
{
    // The box's current text is taken whether it was typed or chosen from the list.
    m_supplier.AssignKaisyamei(m_nameBox->currentText());
    m_supplier.Renrakusaki = m_contactEdit->text();
    m_supplier.AtsukaiList = Items(m_materialList);
    m_supplier.KouseiList = Items(m_memberList);
}

void TfShiiresaki::ChooseSupplier(const QString &name)
{
    // The supplier is loaded by name and then shown; any edits on screen that were not yet
    // registered are replaced.
    m_supplier.GetData(name);
    CopyToForm();
}

void TfShiiresaki::AddMaterial()
{
    // The picker's text is appended as it is, whether typed or chosen from the list.
    m_materialList->addItem(m_materialBox->currentText());
}

void TfShiiresaki::RemoveMaterials()
{
    RemoveSelected(m_materialList);
}

void TfShiiresaki::AddMember()
{
    m_memberList->addItem(m_memberBox->currentText());
}

void TfShiiresaki::RemoveMembers()
{
    RemoveSelected(m_memberList);
}

void TfShiiresaki::Register()
{
    // The form is read into m_supplier first, so PutData writes what the screen shows.
    CopyFromForm();
    m_supplier.PutData();
    // When closing is turned off, the dialog stays open after saving so more suppliers can be
    // entered.
    if (m_closeOnRegister)
        accept();
}

void TfShiiresaki::NewEntry()
{
    // Clearing m_supplier and showing it also empties both lists and the two pickers.
    m_supplier.Clear();
    CopyToForm();
}

void TfShiiresaki::DeleteSupplier()
{
    // The form is read in first, so Delete acts on the supplier named in the box, not on the last
    // one loaded.
    CopyFromForm();
    m_supplier.Delete();
}

void TfShiiresaki::Reorder()
{
    // The order editor loads the suppliers itself in its constructor and runs modally. The name
    // box's list is rebuilt from its source on its next request.
    TForm4 dialog(this);
    dialog.exec();
}

// ---- TForm17 ---------------------------------------------------------------------------

TForm17::TForm17(QWidget *parent) : QDialog(parent)
{
    SetUpScreen(this, QStringLiteral("仕入先の修正"), {420, 170});

    // The three captions are stacked 38 pixels apart, at y 16, 54 and 92, level with the ID label
    // and the two edits.
    const char *captions[] = {"ID", "会社名", "連絡先"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QString::fromUtf8(captions[i]), this);
        label->setGeometry(16, 16 + i * 38, 70, 28);
    }
    m_idLabel = new QLabel(this);
    m_idLabel->setGeometry(90, 16, 120, 28);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setGeometry(90, 54, 310, 28);
    m_contactEdit = new QLineEdit(this);
    m_contactEdit->setGeometry(90, 92, 310, 28);
    // The contact edit gets the same direct-input hint as the one on the supplier entry screen.
    m_contactEdit->setInputMethodHints(Qt::ImhPreferLatin);

    m_updateButton = new QPushButton(QStringLiteral("更新"), this);
    m_updateButton->setGeometry(304, 130, 96, 32);
    // 更新 is the default button, so Enter accepts the dialog. There is no cancel button; closing
    // the window returns Rejected, which Rename treats as no change.
    m_updateButton->setDefault(true);
    connect(m_updateButton, &QPushButton::clicked, this, &QDialog::accept);
    m_nameEdit->setFocus();
}

void TForm17::ShowValues(const QString &id, const QString &kaisyamei, const QString &renrakusaki)
{
    m_idLabel->setText(id);
    m_nameEdit->setText(kaisyamei);
    m_contactEdit->setText(renrakusaki);
}

// ---- TForm4 ----------------------------------------------------------------------------

TForm4::TForm4(QWidget *parent) : QDialog(parent)
{
    BuildLayout();
    // The list is filled as soon as the layout exists, so the dialog opens with the current order.
    FormShow();
}

void TForm4::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("仕入れ先並び替え"), {600, 440});

    const int panelWidth = 64;
    const int bottomHeight = 56;
    // The status bar is placed first because its height decides how much room the list and buttons
    // get. With a 22-high bar the list ends at 440 - 22 - 56 = 362.
    const int statusHeight = PlaceAtBottom(MakeStatusBar(this, 0, 0));
    const int listBottom = height() - statusHeight - bottomHeight;

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(5);
    m_list->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("会社名"), QStringLiteral("連絡先"),
                             QStringLiteral("品目リスト"), QStringLiteral("構成員リスト")});
    m_list->setColumnWidth(0, 60);
    m_list->setColumnWidth(1, 300);
    m_list->setColumnWidth(2, 150);
    // The two lists ride along unseen so that "登録" writes every column back.
    m_list->header()->setMinimumSectionSize(0);
    m_list->setColumnWidth(3, 0);
    m_list->setColumnWidth(4, 0);
    m_list->setColumnHidden(3, true);
    m_list->setColumnHidden(4, true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionsMovable(false);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setGeometry(0, 0, width() - panelWidth, listBottom);
    // Renaming is reached only from the list's right-click menu.
    m_renameAction = new QAction(QStringLiteral("会社名変更"), m_list);
    m_list->addAction(m_renameAction);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_renameAction, &QAction::triggered, this, Guarded(this, [this] { Rename(); }));

    // The two arrow buttons split the list's height. With listBottom 362 each is 169 high: ▲ spans
    // 8 to 177 and ▼ spans 185 to 354.
    const int buttonHeight = (listBottom - 24) / 2;
    m_upButton = new QPushButton(QStringLiteral("▲"), this);
    m_upButton->setGeometry(width() - panelWidth + 10, 8, panelWidth - 20, buttonHeight);
    connect(m_upButton, &QPushButton::clicked, this, Guarded(this, [this] { MoveUp(); }));
    m_downButton = new QPushButton(QStringLiteral("▼"), this);
    m_downButton->setGeometry(width() - panelWidth + 10, 16 + buttonHeight, panelWidth - 20, buttonHeight);
    connect(m_downButton, &QPushButton::clicked, this, Guarded(this, [this] { MoveDown(); }));

    m_registerButton = new QPushButton(QStringLiteral("登録"), this);
    // The offset 11 centres the 34-high button in the 56-high band below the list ((56 - 34) / 2).
    m_registerButton->setGeometry(width() - 116, listBottom + 11, 100, 34);
    connect(m_registerButton, &QPushButton::clicked, this, Guarded(this, [this] { Register(); }));}

void TForm4::FormShow()
{
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select * from Shiiresaki order by ORD")});
    q.Open();
    QList<QTreeWidgetItem *> rows;
    // The rows are built before the list is touched. If reading fails, the items made so far are
    // freed and the error passes on, leaving the list as it was.
    try {
        while (!q.Eof()) {
            auto *row = new QTreeWidgetItem;
            rows.append(row);
            row->setText(0, QString::number(q.FieldByName(QStringLiteral("ID")).AsInteger()));
            row->setText(1, q.FieldByName(QStringLiteral("Kaisyamei")).AsString());
            row->setText(2, q.FieldByName(QStringLiteral("Renrakusaki")).AsString());
            row->setText(3, q.FieldByName(QStringLiteral("HinmokuList")).AsString());
            row->setText(4, q.FieldByName(QStringLiteral("KouseiList")).AsString());
            q.Next();
        }
    } catch (...) {
        qDeleteAll(rows);
        throw;
    }
    FdcFree(fdc);
    m_list->clear();
    // Once added, the items belong to the tree.
    m_list->addTopLevelItems(rows);
    FitListColumns(m_list, {0});
}

int TForm4::SelectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    // A current item that is not selected counts as no selection, so the arrows and renaming do
    // nothing.
    if (!item || !item->isSelected())
        return -1;
    return m_list->indexOfTopLevelItem(item);
}

void TForm4::MoveUp()
{
    const int row = SelectedRow();
    // The top row, or no selection at all (-1), cannot move up.
    if (row <= 0)
        return;
    ExchangeItem(m_list, row, row - 1);
    // The moved row stays current, so pressing ▲ again keeps moving the same supplier.
    m_list->setCurrentItem(m_list->topLevelItem(row - 1));
}

void TForm4::MoveDown()
{
    const int row = SelectedRow();
    // The last row cannot move down, and neither can anything when no row is selected.
    if (row < 0 || row >= m_list->topLevelItemCount() - 1)
        return;
    ExchangeItem(m_list, row, row + 1);
    m_list->setCurrentItem(m_list->topLevelItem(row + 1));
}

void TForm4::Rename()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    TForm17 dialog(this);
    // The correction dialog opens at this dialog's position.
    dialog.move(pos());
    dialog.ShowValues(item->text(0), item->text(1), item->text(2));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only the list row changes here; the database is written by 登録.
    item->setText(1, dialog.NameEdit()->text());
    item->setText(2, dialog.ContactEdit()->text());
}

void TForm4::Register()
{
    // The lengths of every row are checked before the first update is run.
    const int count = m_list->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *row = m_list->topLevelItem(i);
        CheckLength(QStringLiteral("会社名"), row->text(1), kNameLength);
        CheckLength(QStringLiteral("連絡先"), row->text(2), kNameLength);
        CheckLength(QStringLiteral("品目リスト"), row->text(3), kListLength);
        CheckLength(QStringLiteral("構成員リスト"), row->text(4), kListLength);
    }

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // ID is both set and matched by :A, so each row keeps its ID while its other columns and Ord
    // are rewritten.
    q.SetSql({QStringLiteral(
                  "update shiiresaki set ID=:A, Kaisyamei = :B, Renrakusaki = :C, HinmokuList = :D, KouseiList = :E, Ord = :F"),
              QStringLiteral("where ID = :A")});
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *row = m_list->topLevelItem(i);
        // The ID text was written from an integer in FormShow. It is read back with VbVal and
        // truncated toward zero.
        q.SetInteger(QStringLiteral("A"), static_cast<int>(std::trunc(VbVal(row->text(0)))));
        q.SetText(QStringLiteral("B"), row->text(1));
        q.SetText(QStringLiteral("C"), row->text(2));
        q.SetText(QStringLiteral("D"), row->text(3));
        q.SetText(QStringLiteral("E"), row->text(4));
        // Ord is the row's position from 0, so the third row in the list is stored with Ord 2.
        q.SetInteger(QStringLiteral("F"), i);
        q.ExecSQL();
    }
    fdc.Commit();
    FdcFree(fdc);
    // The dialog closes only after the commit has succeeded.
    accept();
}
