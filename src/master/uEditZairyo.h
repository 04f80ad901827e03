#pragma once
// The material screen ("材料の登録"): class, shipping name, name, unit, shipping source and
// distribution method of a material; saves by name, renames by ID.
#include "master/Zairyo.h"
#include "platform/DropDownBox.h"

#include <QDialog>

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

class TfEditZairyo : public QDialog {
    Q_OBJECT
public:
    // Fills the class box, clears the working material and shows it.
    explicit TfEditZairyo(QWidget *parent = nullptr);
    ~TfEditZairyo() override;

    // Whether "登録" closes the dialog after saving (the default); the main menu turns
    // it off.
    void SetCloseOnRegister(bool close) { m_closeOnRegister = close; }
    bool CloseOnRegister() const { return m_closeOnRegister; }

    // The working material.
    TZairyo &Zairyo() { return m_zairyo; }

    QComboBox *KubunBox() const { return m_kubunBox; }
    TDropDownBox *SyukkameiBox() const { return m_syukkameiBox; }
    TDropDownBox *ZairyomeiBox() const { return m_zairyomeiBox; }
    TDropDownBox *UnitBox() const { return m_unitBox; }
    TDropDownBox *MotoBox() const { return m_motoBox; }
    QLabel *MotoIdLabel() const { return m_motoIdLabel; }
    QButtonGroup *BunpaiGroup() const { return m_bunpaiGroup; }
    QPushButton *RegisterButton() const { return m_registerButton; }
    QPushButton *CloseButton() const { return m_closeButton; }
    QStatusBar *StatusBar() const { return m_statusBar; }
    // The text of the first status-bar panel: the ID of the shown material.
    QString IdPanel() const;
    // The menu item with that caption ("新規", "削除", "更新", "閉じる", "材料名", "出荷名").
    QAction *MenuItem(const QString &caption) const;

    // Shows the working material in the boxes, the label and the first panel.
    void ShowZairyo();
    // Takes the boxes into the working material. The supplier is the one whose ID the
    // label shows: a name typed into the shipping-source box without choosing it from
    // the list is not taken.
    void TakeForm();

    // Choosing a material name from its list: loads that material and shows it.
    void ChooseZairyo(const QString &zairyomei);
    // Choosing a supplier from its list: loads it into Moto and shows its ID.
    void ChooseMoto(const QString &kaisyamei);

    // "登録": takes the form in and saves it by material name (creating the shipping
    // name when needed); closes the dialog when set to.
    void Register();
    // "新規": clears the material and shows it.
    void NewZairyo();
    // "削除": takes the form in and deletes every material with that name.
    void DeleteZairyo();
    // "更新": rewrites the material whose ID the first panel shows with the boxes'
    // values, keeping its Ord and MotoID; ID 0 updates nothing.
    void UpdateZairyo();
    // "並替" > "材料名" / "出荷名": the order editors, modal.
    void OpenZairyoOrder();
    void OpenSyukkameiOrder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void FillKubunBox();

    TZairyo m_zairyo;
    bool m_closeOnRegister = true;

    QComboBox *m_kubunBox = nullptr;
    TDropDownBox *m_syukkameiBox = nullptr;
    TDropDownBox *m_zairyomeiBox = nullptr;
    TDropDownBox *m_unitBox = nullptr;
    TDropDownBox *m_motoBox = nullptr;
    QLabel *m_motoIdLabel = nullptr;
    QButtonGroup *m_bunpaiGroup = nullptr;
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_idPanel = nullptr;
    QList<QAction *> m_menuItems;
};
