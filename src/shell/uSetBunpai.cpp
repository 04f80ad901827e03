// The distribution-method dialog (TfSetBunpai, "分配方法").
#include "shell/uSetBunpai.h"

#include "common/Acelib.h"
#include "common/RegistryUtility.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// The position in this array is the index stored in the setting; kChoiceCount must equal its
// length.
const char *const kChoices[] = {"合材出荷量", "出資割合", "その他"};
constexpr int kChoiceCount = 3;

} // namespace

TfSetBunpai::TfSetBunpai(QWidget *parent) : QDialog(parent)
{
    SetUpScreen(this, QStringLiteral("分配方法"), {233, 227});

    auto *box = new QGroupBox(QStringLiteral("材料使用量の分配方法"), this);
    box->setGeometry(12, 10, 209, 140);
    m_group = new QButtonGroup(this);
    for (int i = 0; i < kChoiceCount; ++i) {
        auto *choice = new QRadioButton(QString::fromUtf8(kChoices[i]), box);
        choice->setGeometry(20, 32 + i * 34, 170, 28);
        // Each button's id is its index, so checkedId in ItemIndex returns the stored value
        // directly.
        m_group->addButton(choice, i);
    }

    m_register = new QPushButton(QStringLiteral("登録"), this);
    m_register->setGeometry(12, 170, 100, 34);
    connect(m_register, &QPushButton::clicked, this, Guarded(this, [this] { Register(); }));

    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setGeometry(121, 170, 100, 34);
    connect(m_close, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));

    // A value set by hand outside 0-2 would leave no choice marked and then store -1;
    // it reads as the first choice, like any other value that is not one of them.
    const double stored = std::trunc(VbVal(GetKeyValue(SettingName::Distribution)));
    // Example: "2.7" truncates to 2 and chooses その他; "-0.5" truncates to −0, which passes the ≥ 0
    // test and chooses 0.
    SetItemIndex(stored >= 0 && stored < kChoiceCount ? static_cast<int>(stored) : 0);
}

int TfSetBunpai::ItemIndex() const
{
    return m_group->checkedId();
}

void TfSetBunpai::SetItemIndex(int index)
{
    // An index with no button gives nullptr, and the current choice stays as it was.
    if (QRadioButton *choice = Choice(index))
        choice->setChecked(true);
}

QRadioButton *TfSetBunpai::Choice(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

void TfSetBunpai::Register()
{
    // Stored as decimal text, the form the constructor reads back with VbVal.
    PutKeyValue(SettingName::Distribution, QString::number(ItemIndex()));
    accept();
}
