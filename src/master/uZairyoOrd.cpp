// The display-order editors for materials and shipping names, and the material
// correction dialog.
#include "master/uZairyoOrd.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "db/uFDC.h"
#include "db/FieldLimits.h"
#include "master/Zairyo.h"
#include "master/ZairyoKubun.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The query parameter names shared by both stores; the later parameters are spelled inline.
const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");
const QString kC = QStringLiteral("C");

// A report-style list with whole-row selection and the given column captions and widths
// (0: left to the list).
QTreeWidget *NewList(QWidget *parent, const QStringList &captions, const QList<int> &widths)
{
    // Columns with a width of 0 keep their default width; the last column stretches to fill the
    // list.
    auto *list = new QTreeWidget(parent);
    list->setColumnCount(captions.size());
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(true);
    for (int i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            list->setColumnWidth(i, widths[i]);
    // Actions added to the list with addAction become its right-click menu; that is how the
    // correction and removal actions are reached.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    return list;
}

// The row of the selected entry, or -1 when nothing is selected.
int SelectedRowOf(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    // The list allows a single selection, so the first selected item is the only one.
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

// Moves the selected row by step (-1 up, +1 down) when there is a row to swap with, and
// selects the row in its new place.
void MoveSelected(QTreeWidget *list, int step)
{
    const int row = SelectedRowOf(list);
    // At the top, row 0 with step -1 gives other -1, so nothing moves; with no selection row is -1
    // and the same check returns.
    const int other = row + step;
    if (row < 0 || other < 0 || other >= list->topLevelItemCount())
        return;
    ExchangeItem(list, row, other);
    QTreeWidgetItem *item = list->topLevelItem(other);
    // Making the moved item both current and selected keeps it selected in its new place, so
    // repeated presses keep moving the same entry.
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
}

// The check of CheckLength, with the list row named in the message.
void CheckRowLength(int row, const QString &field, const QString &text, int limit)
{
    try {
        CheckLength(field, text, limit);
    } catch (const AppError &e) {
        // The row is shown counted from 1: a too-long text in row index 4 is reported as "5 行目".
        throw AppError(QStringLiteral("%1 行目: %2\n何も保存していません。").arg(row + 1).arg(e.message()));
    }
}

} // namespace

// ---- TForm18 -------------------------------------------------------------------------

TForm18::TForm18(QWidget *parent) : QDialog(parent)
{
    SetUpScreen(this, QStringLiteral("材料名の修正"), {430, 330});

    const char *captions[] = {"ID", "材料区分", "出荷名", "材料名", "単位"};
    int top = 14;
    QLabel *labels[5];
    // The five captions stand 40 pixels apart, matching the tops of the fields beside them.
    for (int i = 0; i < 5; ++i) {
        labels[i] = new QLabel(QString::fromUtf8(captions[i]), this);
        labels[i]->setGeometry(20, top + i * 40, 80, 28);
    }
    m_idLabel = new QLabel(this);
    m_idLabel->setGeometry(104, top, 120, 28);
    m_kubunBox = new TDropDownBox(
        [] {
            QStringList list;
            TZairyoKubun().MakeList(list);
            return list;
        },
        this);
    m_kubunBox->setGeometry(104, top + 40, 300, 28);
    m_syukkameiBox = new TDropDownBox(
        [] {
            QStringList list;
            TSyukkamei().MakeList(list);
            return list;
        },
        this);
    m_syukkameiBox->setGeometry(104, top + 80, 300, 28);
    m_zairyomeiEdit = new QLineEdit(this);
    m_zairyomeiEdit->setGeometry(104, top + 120, 300, 28);
    m_unitEdit = new QLineEdit(this);
    m_unitEdit->setGeometry(104, top + 160, 160, 28);
    labels[1]->setBuddy(m_kubunBox);
    labels[2]->setBuddy(m_syukkameiBox);
    labels[3]->setBuddy(m_zairyomeiEdit);
    labels[4]->setBuddy(m_unitEdit);

    auto *group = new QGroupBox(QStringLiteral("分配方法"), this);
    group->setGeometry(20, 214, 280, 64);
    m_bunpaiGroup = new QButtonGroup(this);
    const char *choices[] = {"出荷量", "出資額", "その他"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QString::fromUtf8(choices[i]), group);
        button->setGeometry(12 + i * 88, 28, 84, 26);
        m_bunpaiGroup->addButton(button, i);
    }
    // Button 0 is checked by default so that the group never starts with no choice.
    m_bunpaiGroup->button(0)->setChecked(true);

    m_updateButton = new QPushButton(QStringLiteral("更新"), this);
    m_updateButton->setGeometry(316, 244, 96, 34);
    connect(m_updateButton, &QPushButton::clicked, this, Guarded(this, [this] { accept(); }));
}

void TForm18::ShowValues(int id, const QString &kubunmei, const QString &syukkamei,
                         const QString &zairyomei, const QString &unitName, int bunpai)
{
    m_idLabel->setText(QString::number(id));
    m_kubunBox->setEditText(kubunmei);
    m_syukkameiBox->setEditText(syukkamei);
    m_zairyomeiEdit->setText(zairyomei);
    m_unitEdit->setText(unitName);
    // A bunpai with no matching button (outside 0 to 2) leaves the current choice checked.
    if (QAbstractButton *button = m_bunpaiGroup->button(bunpai))
        button->setChecked(true);
}

int TForm18::Bunpai() const
{
    // checkedId gives -1 when no button is checked; that case is reported as 0.
    return std::max(m_bunpaiGroup->checkedId(), 0);
}

// ---- TfZairyoOrd ---------------------------------------------------------------------

TfZairyoOrd::TfZairyoOrd(QWidget *parent) : QDialog(parent)
{
    BuildLayout();
    FormCreate();
}

void TfZairyoOrd::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("材料並び替え"), {730, 440});

    m_list = NewList(this,
                     {QStringLiteral("ID"), QStringLiteral("材料区分"), QStringLiteral("材料名"),
                      QStringLiteral("分配方法"), QStringLiteral("単位")},
                     {60, 200, 200, 80, 0});
    m_list->setGeometry(8, 8, 650, 340);
    m_correctAction = new QAction(QStringLiteral("材料名の修正"), this);
    m_list->addAction(m_correctAction);
    connect(m_correctAction, &QAction::triggered, this, Guarded(this, [this] { N1Click(); }));

    m_upButton = new QPushButton(QStringLiteral("▲"), this);
    m_upButton->setGeometry(666, 8, 56, 166);
    m_downButton = new QPushButton(QStringLiteral("▼"), this);
    m_downButton->setGeometry(666, 182, 56, 166);
    m_confirmButton = new QPushButton(QStringLiteral("確定"), this);
    m_confirmButton->setGeometry(518, 360, 100, 34);
    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setGeometry(622, 360, 100, 34);
    PlaceAtBottom(MakeStatusBar(this, 0, 0));

    connect(m_upButton, &QPushButton::clicked, this, Guarded(this, [this] { Button3Click(); }));
    connect(m_downButton, &QPushButton::clicked, this, Guarded(this, [this] { Button4Click(); }));
    connect(m_confirmButton, &QPushButton::clicked, this, Guarded(this, [this] { Button1Click(); }));
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));
}

int TfZairyoOrd::SelectedRow() const
{
    return SelectedRowOf(m_list);
}

void TfZairyoOrd::FormCreate()
{
    MakeList();
}

void TfZairyoOrd::MakeList()
{
    m_list->clear();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // Joining the classes sorts materials by their class's order first and then by their own;
    // column A2 holds the class ID, not its name, and Button1Click and N1Click both treat column 1
    // as that ID.
    q.SetSql({QStringLiteral("select ZAIRYO.ID as A1, ZAIRYO.ZAIRYOKUBUN as A2, ZAIRYO.ZAIRYOMEI as A3, "
                             "ZAIRYO.BUNPAI as A4, ZAIRYO.UNITNAME as A5 from ZAIRYO"),
              QStringLiteral("inner join ZAIRYOKUBUN on ZAIRYOKUBUN.ID = ZAIRYO.ZAIRYOKUBUN"),
              QStringLiteral("order by ZAIRYOKUBUN.ORD, ZAIRYO.ORD")});
    q.Open();
    QList<QTreeWidgetItem *> items;
    while (!q.Eof()) {
        QStringList texts;
        // The five fields fill the list columns in order: ID, class ID, material name,
        // distribution method, unit.
        for (const char *field : {"A1", "A2", "A3", "A4", "A5"})
            texts.append(q.FieldByName(QString::fromLatin1(field)).AsString());
        items.append(new QTreeWidgetItem(texts));
        q.Next();
    }
    m_list->addTopLevelItems(items);
}

void TfZairyoOrd::Button1Click()
{
    const int count = m_list->topLevelItemCount();
    // Every row's name and unit is checked before the first update, so an overlong text stops the
    // store with nothing written.
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        CheckRowLength(i, QStringLiteral("材料名"), item->text(2), kNameLength);
        CheckRowLength(i, QStringLiteral("単位"), item->text(4), kUnitLength);
    }

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // ID is set to the same :A it is looked up by, so it never changes; each row rewrites its
    // material's class, name, method, unit and order.
    q.SetSql({QStringLiteral("update Zairyo set ID = :A, ZairyoKubun = :B, Zairyomei = :C, Bunpai = :D, "
                             "Ord = :E, UnitName = :F"),
              QStringLiteral("where ID = :A")});
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        q.SetInteger(kA, StrToInt2(item->text(0)));
        q.SetInteger(kB, StrToInt2(item->text(1)));
        q.SetText(kC, item->text(2));
        q.SetInteger(QStringLiteral("D"), StrToInt2(item->text(3)));
        // The row's position becomes Ord, so the top row gets 0.
        q.SetInteger(QStringLiteral("E"), i);
        q.SetText(QStringLiteral("F"), item->text(4));
        q.ExecSQL();
    }
    // One commit after all rows; a failing update throws before it, so none of the rows is stored.
    fdc.Commit();
    accept();
}

void TfZairyoOrd::Button3Click()
{
    MoveSelected(m_list, -1);
}

void TfZairyoOrd::Button4Click()
{
    MoveSelected(m_list, +1);
}

void TfZairyoOrd::N1Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    TZairyo zairyo;
    // The material is loaded by the ID in column 0 and its class by the class ID it holds, to fill
    // the dialog.
    zairyo.GetData(StrToInt2(item->text(0)));
    TZairyoKubun kubun;
    kubun.GetData(zairyo.ZairyoKubun);

    TForm18 dialog(this);
    // The dialog opens at this window's position.
    dialog.move(pos());
    dialog.ShowValues(zairyo.ID(), kubun.Kubunmei(), zairyo.Syukkamei, zairyo.Zairyomei(), zairyo.UnitName,
                      zairyo.Bunpai);
    // A cancelled dialog leaves the row unchanged; nothing is written to the database until "確定"
    // in either case.
    if (dialog.exec() != QDialog::Accepted)
        return;

    TZairyoKubun chosen;
    // The class chosen by name is looked up again so that column 1 keeps holding a class ID.
    chosen.GetData(dialog.KubunBox()->currentText());
    item->setText(1, QString::number(chosen.ID()));
    item->setText(2, dialog.ZairyomeiEdit()->text());
    item->setText(3, QString::number(dialog.Bunpai()));
    item->setText(4, dialog.UnitEdit()->text());
}

// ---- TForm13 -------------------------------------------------------------------------

TForm13::TForm13(QWidget *parent) : QDialog(parent)
{
    BuildLayout();
    FormCreate();
}

void TForm13::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("出荷名の並び替え"), {600, 440});

    m_list = NewList(this, {QStringLiteral("ID"), QStringLiteral("出荷名")}, {80, 200});
    m_list->setGeometry(8, 8, 520, 340);
    m_removeAction = new QAction(QStringLiteral("出荷名を削除する"), this);
    m_list->addAction(m_removeAction);
    connect(m_removeAction, &QAction::triggered, this, Guarded(this, [this] { N1Click(); }));
    // A click copies the clicked row's ID and name into the edit fields below the list, ready for
    // "出荷名修正".
    connect(m_list, &QTreeWidget::itemClicked, this, Guarded(this, [this] { ListView1Click(); }));

    m_upButton = new QPushButton(QStringLiteral("▲"), this);
    m_upButton->setGeometry(536, 8, 56, 166);
    m_downButton = new QPushButton(QStringLiteral("▼"), this);
    m_downButton->setGeometry(536, 182, 56, 166);

    m_idEdit = new QLineEdit(this);
    m_idEdit->setGeometry(8, 362, 64, 30);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setGeometry(78, 362, 220, 30);
    m_correctButton = new QPushButton(QStringLiteral("出荷名修正"), this);
    m_correctButton->setGeometry(304, 360, 104, 34);
    m_confirmButton = new QPushButton(QStringLiteral("確定"), this);
    m_confirmButton->setGeometry(416, 360, 84, 34);
    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setGeometry(508, 360, 84, 34);
    PlaceAtBottom(MakeStatusBar(this, 0, 0));

    connect(m_upButton, &QPushButton::clicked, this, Guarded(this, [this] { Button3Click(); }));
    connect(m_downButton, &QPushButton::clicked, this, Guarded(this, [this] { Button4Click(); }));
    connect(m_correctButton, &QPushButton::clicked, this, Guarded(this, [this] { Button5Click(); }));
    connect(m_confirmButton, &QPushButton::clicked, this, Guarded(this, [this] { Button1Click(); }));
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));
}

int TForm13::SelectedRow() const
{
    return SelectedRowOf(m_list);
}

void TForm13::FormCreate()
{
    m_list->clear();
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // The shipping name is read from the Zairyomei column; rows arrive in their stored order.
    q.SetSql({QStringLiteral("select * from Syukkamei order by ORD")});
    q.Open();
    QList<QTreeWidgetItem *> items;
    while (!q.Eof()) {
        items.append(new QTreeWidgetItem(QStringList{q.FieldByName(QStringLiteral("ID")).AsString(),
                                                     q.FieldByName(QStringLiteral("Zairyomei")).AsString()}));
        q.Next();
    }
    m_list->addTopLevelItems(items);
}

void TForm13::ListView1Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    m_idEdit->setText(item->text(0));
    m_nameEdit->setText(item->text(1));
}

void TForm13::Button5Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    // The texts go to whichever row is selected now, which may differ from the row last clicked
    // after a ▲/▼ move.
    item->setText(0, m_idEdit->text());
    item->setText(1, m_nameEdit->text());
}

void TForm13::N1Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The row leaves only the list; because "確定" rewrites the whole table, the name is removed
    // from the database only then.
    delete m_list->takeTopLevelItem(row);
}

void TForm13::Button1Click()
{
    // The store empties the table first, so every row must be storable before it starts.
    const int count = m_list->topLevelItemCount();
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        bool ok = false;
        // Surrounding blanks are dropped before parsing: " 12 " gives 12, while "12a" or an empty
        // ID fails.
        const int id = item->text(0).trimmed().toInt(&ok);
        if (!ok)
            throw AppError(QStringLiteral("%1 行目（出荷名「%2」）の ID「%3」は整数ではありません。\n"
                                          "整数に直してから確定してください。何も保存していません。")
                               .arg(i + 1)
                               .arg(item->text(1), item->text(0)));
        CheckRowLength(i, QStringLiteral("出荷名"), item->text(1), kNameLength);
        // The parsed IDs are kept so the insert loop does not parse the texts again.
        ids.append(id);
    }

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    // The table is emptied and refilled from the list, all before the one commit, so a failed
    // insert stores nothing.
    q.SetSql({QStringLiteral("delete from Syukkamei")});
    q.ExecSQL();
    q.SetSql({QStringLiteral("insert into Syukkamei (ID, Zairyomei, Ord) values (:A, :B, :C)")});
    for (int i = 0; i < count; ++i) {
        q.SetInteger(kA, ids[i]);
        q.SetText(kB, m_list->topLevelItem(i)->text(1));
        // Ord is the row's position, so the top name gets 0.
        q.SetInteger(kC, i);
        q.ExecSQL();
    }
    fdc.Commit();
    accept();
}

void TForm13::Button3Click()
{
    MoveSelected(m_list, -1);
}

void TForm13::Button4Click()
{
    MoveSelected(m_list, +1);
}
