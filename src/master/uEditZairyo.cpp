// The material screen ("材料の登録").
#include "master/uEditZairyo.h"

#include "db/uFDC.h"
#include "db/FieldLimits.h"
#include "master/Shiiresaki.h"
#include "master/ZairyoKubun.h"
#include "master/uZairyoOrd.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Parameter name bound twice in UpdateZairyo, once for the select and once for the update.
const QString kA = QStringLiteral("A");

// Collects the units already used by materials, each once and sorted, for the unit box. It opens
// its own connection on DataPath().
QStringList UnitNames()
{
    QStringList list;
    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select distinct UnitName from Zairyo order by UnitName")});
    q.Open();
    while (!q.Eof()) {
        list.append(q.FieldByName(QStringLiteral("UnitName")).AsString());
        q.Next();
    }
    return list;
}

} // namespace

TfEditZairyo::TfEditZairyo(QWidget *parent) : QDialog(parent)
{
    // The boxes must exist before FillKubunBox fills the class list. Clear and ShowZairyo then
    // show an empty material.
    BuildLayout();
    FillKubunBox();
    m_zairyo.Clear();
    ShowZairyo();
}

TfEditZairyo::~TfEditZairyo() = default;

void TfEditZairyo::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("材料の登録"), {611, 309});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Menus.
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    // Each action is also kept in m_menuItems, which MenuItem searches by caption.
    auto addItem = [this](QMenu *menu, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, Guarded(this, handler));
        m_menuItems.append(action);
    };
    QMenu *fileMenu = menuBar->addMenu(QStringLiteral("ファイル"));
    addItem(fileMenu, QStringLiteral("新規"), [this] { NewZairyo(); });
    addItem(fileMenu, QStringLiteral("削除"), [this] { DeleteZairyo(); });
    addItem(fileMenu, QStringLiteral("更新"), [this] { UpdateZairyo(); });
    fileMenu->addSeparator();
    addItem(fileMenu, QStringLiteral("閉じる"), [this] { reject(); });
    QMenu *orderMenu = menuBar->addMenu(QStringLiteral("並替"));
    addItem(orderMenu, QStringLiteral("材料名"), [this] { OpenZairyoOrder(); });
    addItem(orderMenu, QStringLiteral("出荷名"), [this] { OpenSyukkameiOrder(); });

    // The boxes, one under the other, the choice group and the buttons on the right.
    auto *body = new QWidget(this);
    layout->addWidget(body, 1);

    m_kubunBox = new QComboBox(body);
    m_kubunBox->setEditable(true);
    // A typed class name is not added to the list. TakeForm looks the class up by the box text
    // instead.
    m_kubunBox->setInsertPolicy(QComboBox::NoInsert);
    m_kubunBox->setCompleter(nullptr);
    m_kubunBox->setMaxVisibleItems(16);
    // Each drop-down box is given a function that builds its list from the database.
    m_syukkameiBox = new TDropDownBox(
        [] {
            QStringList list;
            TSyukkamei().MakeList(list);
            return list;
        },
        body);
    m_zairyomeiBox = new TDropDownBox(
        [] {
            QStringList list;
            TZairyo().MakeList(list);
            return list;
        },
        body);
    m_unitBox = new TDropDownBox(&UnitNames, body);
    m_motoBox = new TDropDownBox(
        [this] {
            QStringList list;
            // Uses the material's own supplier object to build the list, so this capture of this
            // relies on m_zairyo.Moto, which is never null.
            m_zairyo.Moto->MakeList(list);
            return list;
        },
        body);

    struct Row {
        const char *caption;
        QComboBox *box;
    };
    const Row rows[] = {
        {"材料区分", m_kubunBox}, {"出荷名", m_syukkameiBox}, {"材料名", m_zairyomeiBox},
        {"単位", m_unitBox},      {"出荷元", m_motoBox},
    };
    int top = 14;
    for (const Row &row : rows) {
        auto *label = new QLabel(QString::fromUtf8(row.caption), body);
        label->setGeometry(20, top, 80, 28);
        label->setBuddy(row.box);
        row.box->setGeometry(104, top, 280, 28);
        // Rows sit 40 pixels apart from 14, at 14, 54, 94, 134 and 174.
        top += 40;
    }
    m_motoIdLabel = new QLabel(body);
    // 14 + 4 * 40 = 174 puts the supplier ID beside the fifth row, "出荷元".
    m_motoIdLabel->setGeometry(392, 14 + 4 * 40, 60, 28);

    auto *group = new QGroupBox(QStringLiteral("分配方法"), body);
    group->setGeometry(440, 8, 152, 126);
    m_bunpaiGroup = new QButtonGroup(this);
    const char *choices[] = {"出荷量", "出資額", "その他の割合"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QString::fromUtf8(choices[i]), group);
        button->setGeometry(14, 28 + i * 30, 130, 26);
        // Button IDs 0 to 2 equal the Bunpai values, so checkedId and button(Bunpai) map onto the
        // stored number directly.
        m_bunpaiGroup->addButton(button, i);
    }

    m_registerButton = new QPushButton(QStringLiteral("登録"), body);
    m_registerButton->setGeometry(392, 214, 96, 34);
    m_closeButton = new QPushButton(QStringLiteral("閉じる"), body);
    m_closeButton->setGeometry(496, 214, 96, 34);

    QList<QLabel *> panels;
    m_statusBar = MakeStatusBar(this, 3, 160, &panels);
    // The first status panel shows the material ID, which UpdateZairyo reads back.
    m_idPanel = panels.first();
    layout->addWidget(m_statusBar);

    connect(m_zairyomeiBox, &TDropDownBox::Chosen, this,
            Guarded(this, [this](const QString &name) { ChooseZairyo(name); }));
    connect(m_motoBox, &TDropDownBox::Chosen, this,
            Guarded(this, [this](const QString &name) { ChooseMoto(name); }));
    connect(m_registerButton, &QPushButton::clicked, this, Guarded(this, [this] { Register(); }));
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));
    // The filter below watches the material-name box for focus.
    m_zairyomeiBox->installEventFilter(this);
}

void TfEditZairyo::FillKubunBox()
{
    QStringList list;
    TZairyoKubun().MakeList(list);
    m_kubunBox->clear();
    m_kubunBox->addItems(list);
    // Index -1 leaves no class preselected after the list is filled.
    m_kubunBox->setCurrentIndex(-1);
}

bool TfEditZairyo::eventFilter(QObject *watched, QEvent *event)
{
    // Entering an empty material-name box starts it with the shipping name.
    if (watched == m_zairyomeiBox && event->type() == QEvent::FocusIn &&
        m_zairyomeiBox->currentText().isEmpty())
        m_zairyomeiBox->setEditText(m_syukkameiBox->currentText());
    return QDialog::eventFilter(watched, event);
}

QString TfEditZairyo::IdPanel() const
{
    return m_idPanel->text();
}

QAction *TfEditZairyo::MenuItem(const QString &caption) const
{
    for (QAction *action : m_menuItems)
        if (action->text() == caption)
            return action;
    return nullptr;
}

void TfEditZairyo::ShowZairyo()
{
    TZairyoKubun kubun;
    kubun.GetData(m_zairyo.ZairyoKubun);
    // An exact, case-sensitive match, giving -1 when the name is not in the box (class 0 loads an
    // empty name). setEditText then shows the name anyway.
    m_kubunBox->setCurrentIndex(m_kubunBox->findText(kubun.Kubunmei(), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    m_kubunBox->setEditText(kubun.Kubunmei());
    m_zairyomeiBox->setEditText(m_zairyo.Zairyomei());
    m_unitBox->setEditText(m_zairyo.UnitName);
    m_syukkameiBox->setEditText(m_zairyo.Syukkamei);
    m_motoBox->setEditText(m_zairyo.Moto->Kaisyamei());
    m_motoIdLabel->setText(QString::number(m_zairyo.Moto->ID()));
    m_idPanel->setText(QString::number(m_zairyo.ID()));
    // button() gives null for a Bunpai outside 0 to 2, and the previous choice then stays checked.
    if (QAbstractButton *button = m_bunpaiGroup->button(m_zairyo.Bunpai))
        button->setChecked(true);
}

void TfEditZairyo::TakeForm()
{
    TZairyoKubun kubun;
    kubun.GetData(m_kubunBox->currentText());
    // A class name that matches no row loads with ID 0, which is what gets stored.
    m_zairyo.ZairyoKubun = kubun.ID();
    m_zairyo.SetZairyomei(m_zairyomeiBox->currentText());
    m_zairyo.Syukkamei = m_syukkameiBox->currentText();
    m_zairyo.UnitName = m_unitBox->currentText();
    // With no choice checked, checkedId is -1, which becomes 0 (出荷量).
    m_zairyo.Bunpai = std::max(m_bunpaiGroup->checkedId(), 0);
    // The supplier is reloaded from the ID label, not from the box text. Text typed into the
    // supplier box without choosing an entry does not change it, and a non-numeric label reads as
    // 0.
    m_zairyo.Moto->GetData(m_motoIdLabel->text().toInt());
}

void TfEditZairyo::ChooseZairyo(const QString &zairyomei)
{
    m_zairyo.GetData(zairyomei);
    ShowZairyo();
}

void TfEditZairyo::ChooseMoto(const QString &kaisyamei)
{
    m_zairyo.Moto->GetData(kaisyamei);
    // This label is what TakeForm uses to reload the supplier on the next save or delete.
    m_motoIdLabel->setText(QString::number(m_zairyo.Moto->ID()));
}

void TfEditZairyo::Register()
{
    TakeForm();
    // PutData saves by material name, so a changed name stores a new material rather than renaming
    // this one.
    m_zairyo.PutData();
    if (m_closeOnRegister)
        accept();
}

void TfEditZairyo::NewZairyo()
{
    m_zairyo.Clear();
    // Clear keeps the supplier; a new material starts without one, so the previous
    // material's supplier is not carried into it unseen.
    m_zairyo.Moto->Clear();
    ShowZairyo();
}

void TfEditZairyo::DeleteZairyo()
{
    TakeForm();
    // Delete removes every row bearing the material name from the box.
    m_zairyo.Delete();
}

void TfEditZairyo::UpdateZairyo()
{
    // Unlike Register, this works by the ID in the status panel, so it can rename a material. The
    // supplier column is not written.
    const int id = m_idPanel->text().toInt();
    const QString syukkamei = m_syukkameiBox->currentText();
    const QString zairyomei = m_zairyomeiBox->currentText();
    const QString unitName = m_unitBox->currentText();
    // All three texts are checked before a connection is opened.
    CheckLength(QStringLiteral("材料名"), zairyomei, kNameLength);
    CheckLength(QStringLiteral("出荷名"), syukkamei, kNameLength);
    CheckLength(QStringLiteral("単位"), unitName, kUnitLength);
    TZairyoKubun kubun;
    kubun.GetData(m_kubunBox->currentText());

    Fdc fdc = FdcCreate(DataPath());
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select * from Zairyo where ID = :A")});
    q.SetInteger(kA, id);
    q.Open();
    // The row's current Ord is read so that the update writes it back unchanged. With no row for
    // the ID, ord is 0 and the update matches nothing.
    const int ord = q.Eof() ? 0 : q.FieldByName(QStringLiteral("ORD")).AsInteger();
    q.Close();

    q.SetSql({QStringLiteral("update Zairyo set ID=:A, ZairyoKubun=:B, Syukkamei=:C, Zairyomei=:D, "
                             "Bunpai = :E, UnitName = :F, Ord = :G"),
              QStringLiteral("where ID = :A")});
    q.SetInteger(kA, id);
    q.SetInteger(QStringLiteral("B"), kubun.ID());
    q.SetText(QStringLiteral("C"), syukkamei);
    q.SetText(QStringLiteral("D"), zairyomei);
    q.SetInteger(QStringLiteral("E"), std::max(m_bunpaiGroup->checkedId(), 0));
    q.SetText(QStringLiteral("F"), unitName);
    q.SetInteger(QStringLiteral("G"), ord);
    q.ExecSQL();
    fdc.Commit();
}

void TfEditZairyo::OpenZairyoOrder()
{
    TfZairyoOrd dialog(this);
    // Both order editors run as modal dialogs over this screen.
    dialog.exec();
}

void TfEditZairyo::OpenSyukkameiOrder()
{
    TForm13 dialog(this);
    dialog.exec();
}
