#pragma once
// The distribution-method dialog ("分配方法"): how material use is to be shared among the
// JV members, stored as the index of the choice in "プラント材料分配".
#include <QDialog>

class QButtonGroup;
class QPushButton;
class QRadioButton;

class TfSetBunpai : public QDialog {
    Q_OBJECT
public:
    // Chooses the stored index; an empty, non-numeric or unknown value chooses 0.
    explicit TfSetBunpai(QWidget *parent = nullptr);

    // 0 "合材出荷量", 1 "出資割合", 2 "その他".
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Choice(int index) const;
    QPushButton *RegisterButton() const { return m_register; }
    QPushButton *CloseButton() const { return m_close; }

    // "登録": stores the chosen index and closes.
    void Register();

private:
    QButtonGroup *m_group = nullptr;
    QPushButton *m_register = nullptr;
    QPushButton *m_close = nullptr;
};
