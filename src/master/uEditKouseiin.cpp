// The JV member screen ("共同企業体登録").
#include "master/uEditKouseiin.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/RegistryUtility.h"
#include "db/FieldLimits.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <cmath>

namespace {

// Captions of the store button. It reads "追加" for a new member and "更新" after a list row is
// clicked; Store sets it back to "追加".
const QString kAdd = QStringLiteral("追加");
const QString kUpdate = QStringLiteral("更新");

} // namespace

TfEditKouseiin::TfEditKouseiin(QWidget *parent) : QDialog(parent)
{
    BuildLayout();
    // The list is filled first so that ShowStates and the share summaries match what is listed.
    // Clear and CopyToForm then show an empty member.
    m_member.MakeJVList(m_list);
    ShowStates();
    m_member.Clear();
    CopyToForm();
    m_jvNameEdit->setText(GetKeyValue(SettingName::JvName));
    // The JV name and start month come from the stored settings, not from the member table.
    m_jvNameEdit->setCursorPosition(0); // a long name shows its beginning
    m_startMonthEdit->setText(GetKeyValue(SettingName::StartMonth));
}

void TfEditKouseiin::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("共同企業体登録"), {620, 400});

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("ファイル"));
    m_newAction = file->addAction(QStringLiteral("新規"));
    m_deleteAction = file->addAction(QStringLiteral("削除"));
    m_closeAction = file->addAction(QStringLiteral("閉じる"));
    connect(m_newAction, &QAction::triggered, this, Guarded(this, [this] { NewEntry(); }));
    connect(m_deleteAction, &QAction::triggered, this, Guarded(this, [this] { DeleteByName(); }));
    connect(m_closeAction, &QAction::triggered, this, Guarded(this, [this] { reject(); }));
    const int menuHeight = menuBar->sizeHint().height();
    // The screen uses fixed geometry, so the menu bar is placed by hand and everything below
    // starts from its height.
    menuBar->setGeometry(0, 0, width(), menuHeight);

    // The JV as a whole.
    const int jvTop = menuHeight + 10;
    auto *jvLabel = new QLabel(QStringLiteral("共同企業体名"), this);
    jvLabel->setGeometry(12, jvTop, 100, 26);
    m_jvNameEdit = new QLineEdit(this);
    m_jvNameEdit->setGeometry(112, jvTop, 300, 26);
    jvLabel->setBuddy(m_jvNameEdit);
    auto *monthLabel = new QLabel(QStringLiteral("会計開始月"), this);
    monthLabel->setGeometry(432, jvTop, 84, 26);
    m_startMonthEdit = new QLineEdit(this);
    m_startMonthEdit->setGeometry(516, jvTop, 60, 26);
    monthLabel->setBuddy(m_startMonthEdit);

    // The members.
    const int listTop = jvTop + 40;
    m_list = new QTreeWidget(this);
    // Column 3 holds the member ID. ListClick copies it into status panel 0, and DeleteRow reloads
    // the member from it.
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("構成員名"), QStringLiteral("出資割合"),
                             QStringLiteral("その他割合"), QStringLiteral("ID")});
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 100);
    m_list->setColumnWidth(2, 100);
    m_list->setColumnWidth(3, 60);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionsMovable(false);
    // The list is flat, so no expand markers are drawn.
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setGeometry(12, listTop, 440, 200);
    connect(m_list, &QTreeWidget::itemClicked, this, Guarded(this, [this] { ListClick(); }));
    m_deleteRowAction = new QAction(QStringLiteral("行削除"), m_list);
    m_list->addAction(m_deleteRowAction);
    // ActionsContextMenu makes a right-click on the list show the widget's own actions, here only
    // "行削除".
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_deleteRowAction, &QAction::triggered, this, Guarded(this, [this] { DeleteRow(); }));

    m_upButton = new QPushButton(QStringLiteral("▲"), this);
    m_upButton->setGeometry(460, listTop, 44, 96);
    connect(m_upButton, &QPushButton::clicked, this, Guarded(this, [this] { MoveUp(); }));
    m_downButton = new QPushButton(QStringLiteral("▼"), this);
    m_downButton->setGeometry(460, listTop + 104, 44, 96);
    connect(m_downButton, &QPushButton::clicked, this, Guarded(this, [this] { MoveDown(); }));

    // One member.
    const int editCaptionTop = listTop + 212;
    const int editTop = editCaptionTop + 22;
    // Box holds a reference to the member pointer, so the loop's assignment to box.edit fills
    // m_nameEdit, m_investEdit and m_propEdit themselves.
    struct Box {
        const char *caption;
        QLineEdit *&edit;
        int left;
        int width;
    };
    Box boxes[] = {
        {"構成員名", m_nameEdit, 12, 200},
        {"出資割合", m_investEdit, 222, 110},
        {"その他割合", m_propEdit, 342, 110},
    };
    for (Box &box : boxes) {
        auto *caption = new QLabel(QString::fromUtf8(box.caption), this);
        caption->setGeometry(box.left, editCaptionTop, box.width, 22);
        box.edit = new QLineEdit(this);
        box.edit->setGeometry(box.left, editTop, box.width, 26);
        caption->setBuddy(box.edit);
    }
    m_investEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_propEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_investState = new QLabel(this);
    m_investState->setGeometry(222, editTop + 30, 110, 22);
    m_investState->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_propState = new QLabel(this);
    m_propState->setGeometry(342, editTop + 30, 110, 22);
    m_propState->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_storeButton = new QPushButton(kAdd, this);
    m_storeButton->setGeometry(460, editTop - 2, 72, 30);
    connect(m_storeButton, &QPushButton::clicked, this, Guarded(this, [this] { Store(); }));

    m_registerButton = new QPushButton(QStringLiteral("登録"), this);
    m_registerButton->setGeometry(516, listTop + 126, 92, 34);
    connect(m_registerButton, &QPushButton::clicked, this, Guarded(this, [this] { Register(); }));
    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setGeometry(516, listTop + 166, 92, 34);
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));

    // Three status panels. Panel 0 shows the clicked row's ID, and panel 2 its position, which
    // Store reads back as Ord.
    PlaceAtBottom(MakeStatusBar(this, 3, 120, &m_panels));

    setTabOrder(m_jvNameEdit, m_startMonthEdit);
    setTabOrder(m_startMonthEdit, m_list);
    setTabOrder(m_list, m_nameEdit);
    setTabOrder(m_nameEdit, m_investEdit);
    setTabOrder(m_investEdit, m_propEdit);
    setTabOrder(m_propEdit, m_storeButton);
    setTabOrder(m_storeButton, m_registerButton);
    setTabOrder(m_registerButton, m_closeButton);
}

QString TfEditKouseiin::StatusPanel(int i) const
{
    // QList::value returns a null pointer for an index outside the list, so an out-of-range panel
    // gives an empty string instead of an access past the end.
    return m_panels.value(i) ? m_panels.value(i)->text() : QString();
}

void TfEditKouseiin::SetStatus(int i, const QString &text)
{
    // Indexes directly, so i must name one of the three panels made in BuildLayout.
    m_panels[i]->setText(text);
}

void TfEditKouseiin::CopyToForm()
{
    m_nameEdit->setText(m_member.Kaisyamei());
    m_investEdit->setText(Format("%1.2n", m_member.Invest));
    m_propEdit->setText(Format("%1.2n", m_member.Prop));
    SetStatus(0, QString());
}

void TfEditKouseiin::ShowStates()
{
    m_investState->setText(m_member.GetInvestState(0));
    m_propState->setText(m_member.GetInvestState(1));
}

int TfEditKouseiin::SelectedRow() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    // A current item that is no longer selected counts as no selection, so row actions do nothing
    // then.
    if (!item || !item->isSelected())
        return -1;
    return m_list->indexOfTopLevelItem(item);
}

void TfEditKouseiin::ListClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The boxes are filled from the list's texts, not reloaded from the database.
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    m_nameEdit->setText(item->text(0));
    m_investEdit->setText(item->text(1));
    m_propEdit->setText(item->text(2));
    SetStatus(0, item->text(3));
    SetStatus(2, QString::number(row));
    m_storeButton->setText(kUpdate);
}

void TfEditKouseiin::Store()
{
    const QString name = m_nameEdit->text();
    // The name is checked before m_member is touched, so a refused name changes neither the member
    // nor the table.
    CheckLength(QStringLiteral("構成員名"), name, kNameLength);
    const Currency invest = Currency::FromDouble(VbVal(m_investEdit->text()));
    const Currency prop = Currency::FromDouble(VbVal(m_propEdit->text()));
    // Ord is the position left in panel 2 by the last list click. For example, after clicking the
    // third row, panel 2 holds "2" and Ord becomes 2.
    const int ord = static_cast<int>(std::trunc(VbVal(StatusPanel(2))));

    m_member.AssignKaisyamei(name);
    m_member.Invest = invest;
    m_member.Prop = prop;
    m_member.Ord = ord;
    m_member.PutData();
    // The list is rebuilt so that a new or renamed member appears, and ShowStates recomputes both
    // share summaries from it.
    m_member.MakeJVList(m_list);
    ShowStates();
    m_storeButton->setText(kAdd);
}

void TfEditKouseiin::MoveUp()
{
    const int row = SelectedRow();
    // Row 0 cannot move up, and -1 means nothing is selected.
    if (row <= 0)
        return;
    ExchangeItem(m_list, row, row - 1);
    // The selection moves with the row, so repeated presses keep moving the same member.
    m_list->setCurrentItem(m_list->topLevelItem(row - 1));
}

void TfEditKouseiin::MoveDown()
{
    const int row = SelectedRow();
    // The last row cannot move down. On an empty list the bound is -1, which every row fails.
    if (row < 0 || row >= m_list->topLevelItemCount() - 1)
        return;
    ExchangeItem(m_list, row, row + 1);
    m_list->setCurrentItem(m_list->topLevelItem(row + 1));
}

void TfEditKouseiin::DeleteRow()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // A row whose member was deleted meanwhile (menu "削除") loads as cleared; deleting
    // by its empty name would remove members that were stored with an empty name.
    m_member.GetData(StrToInt2(m_list->topLevelItem(row)->text(3)));
    if (m_member.ID() != 0)
        m_member.Delete();
    // The list is rebuilt even when nothing was deleted, so a row whose member is gone disappears.
    m_member.MakeJVList(m_list);
    ShowStates();
}

void TfEditKouseiin::Register()
{
    // The members first: when their save fails, the JV's name and start month stay as
    // they were too.
    m_member.SaveOrders(m_list);
    // These settings are written only after SaveOrders has returned, which the order of these
    // calls ensures.
    PutKeyValue(SettingName::JvName, m_jvNameEdit->text());
    PutKeyValue(SettingName::StartMonth, m_startMonthEdit->text());
    // m_closeOnRegister starts true, so the screen closes unless SetCloseOnRegister(false) was
    // called.
    if (m_closeOnRegister)
        accept();
}

void TfEditKouseiin::NewEntry()
{
    m_member.Clear();
    // CopyToForm clears status panel 0 but not panel 2, so a following Store takes the last
    // clicked position as Ord.
    CopyToForm();
}

void TfEditKouseiin::DeleteByName()
{
    // The member is chosen by the text in the name box. The list is not rebuilt here, but the
    // share summaries are.
    m_member.AssignKaisyamei(m_nameEdit->text());
    m_member.Delete();
    ShowStates();
}
