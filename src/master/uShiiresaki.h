#pragma once
// The supplier screens: the supplier screen ("仕入先登録") where a supplier's name, contact,
// materials and JV members are entered, the reorder screen ("仕入れ先並び替え") and its
// correction dialog ("仕入先の修正").
#include "master/Shiiresaki.h"
#include "master/Zairyo.h"
#include "platform/DropDownBox.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

// The supplier screen. Suppliers are found, stored and deleted by their name.
class TfShiiresaki : public QDialog {
    Q_OBJECT
public:
    // Shows an empty supplier.
    explicit TfShiiresaki(QWidget *parent = nullptr);

    // Whether "登録" closes the screen after storing (it does unless told otherwise).
    void SetCloseOnRegister(bool close) { m_closeOnRegister = close; }
    bool CloseOnRegister() const { return m_closeOnRegister; }

    TDropDownBox *NameBox() const { return m_nameBox; }              // ComboBox1 "仕入先名"
    QLineEdit *ContactEdit() const { return m_contactEdit; }         // Edit1 "連絡先"
    QListWidget *MaterialList() const { return m_materialList; }     // ListBox1 "取扱品目"
    TDropDownBox *MaterialBox() const { return m_materialBox; }      // ComboBox2
    QPushButton *AddMaterialButton() const { return m_addMaterialButton; }
    QPushButton *RemoveMaterialButton() const { return m_removeMaterialButton; }
    QListWidget *MemberList() const { return m_memberList; }         // ListBox2 "構成員"
    TDropDownBox *MemberBox() const { return m_memberBox; }          // ComboBox3
    QPushButton *AddMemberButton() const { return m_addMemberButton; }
    QPushButton *RemoveMemberButton() const { return m_removeMemberButton; }
    QPushButton *RegisterButton() const { return m_registerButton; } // BitBtn1 "登録"
    QPushButton *CloseButton() const { return m_closeButton; }       // BitBtn2 "閉じる"
    QAction *NewAction() const { return m_newAction; }               // "ファイル" > "新規"
    QAction *DeleteAction() const { return m_deleteAction; }         // "ファイル" > "削除"
    QAction *CloseAction() const { return m_closeAction; }           // "ファイル" > "閉じる"
    QAction *ReorderAction() const { return m_reorderAction; }       // "並び替え"
    QString StatusPanel(int i) const;
    const TShiiresaki &Supplier() const { return m_supplier; }

    // A name chosen from ComboBox1's list: loads that supplier and shows it.
    void ChooseSupplier(const QString &name);
    // "追加" / "削除" of the materials and of the members: appends the drop-down's text as
    // it is, or removes the selected entries.
    void AddMaterial();
    void RemoveMaterials();
    void AddMember();
    void RemoveMembers();
    // "登録": stores the supplier shown (by its name; a name not stored yet is a new
    // supplier; an empty name stores nothing). The screen keeps showing what it showed and
    // closes when told to.
    void Register();
    // "ファイル" > "新規": an empty supplier.
    void NewEntry();
    // "ファイル" > "削除": deletes the suppliers of the name shown; the screen keeps
    // showing the data.
    void DeleteSupplier();
    // "並び替え": the reorder screen, modally.
    void Reorder();

private:
    void BuildLayout();
    void CopyToForm();
    void CopyFromForm();

    TShiiresaki m_supplier;
    TZairyo m_zairyo; // lists the material names
    bool m_closeOnRegister = true;
    TDropDownBox *m_nameBox = nullptr;
    QLineEdit *m_contactEdit = nullptr;
    QListWidget *m_materialList = nullptr;
    TDropDownBox *m_materialBox = nullptr;
    QPushButton *m_addMaterialButton = nullptr;
    QPushButton *m_removeMaterialButton = nullptr;
    QListWidget *m_memberList = nullptr;
    TDropDownBox *m_memberBox = nullptr;
    QPushButton *m_addMemberButton = nullptr;
    QPushButton *m_removeMemberButton = nullptr;
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_closeAction = nullptr;
    QAction *m_reorderAction = nullptr;
    QList<QLabel *> m_panels;
};

// The correction dialog for one supplier ("仕入先の修正"): its ID, name and contact. "更新"
// ends it with Accepted; closing it any other way changes nothing.
class TForm17 : public QDialog {
    Q_OBJECT
public:
    explicit TForm17(QWidget *parent = nullptr);

    void ShowValues(const QString &id, const QString &kaisyamei, const QString &renrakusaki);

    QLabel *IdLabel() const { return m_idLabel; }
    QLineEdit *NameEdit() const { return m_nameEdit; }
    QLineEdit *ContactEdit() const { return m_contactEdit; }
    QPushButton *UpdateButton() const { return m_updateButton; }

private:
    QLabel *m_idLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_contactEdit = nullptr;
    QPushButton *m_updateButton = nullptr;
};

// The supplier reorder screen ("仕入れ先並び替え"). Renaming here keeps the supplier's ID.
// Nothing is stored until "登録".
class TForm4 : public QDialog {
    Q_OBJECT
public:
    // Lists the suppliers (FormShow).
    explicit TForm4(QWidget *parent = nullptr);

    QTreeWidget *List() const { return m_list; }
    QPushButton *UpButton() const { return m_upButton; }
    QPushButton *DownButton() const { return m_downButton; }
    QPushButton *RegisterButton() const { return m_registerButton; }
    QAction *RenameAction() const { return m_renameAction; } // pop-up "会社名変更"

    // Empties the list and fills it from table Shiiresaki in Ord order: ID, company name,
    // contact and (hidden) the material and member list texts.
    void FormShow();
    // The selected row, or -1.
    int SelectedRow() const;
    // "▲" / "▼": swaps the selected row with its neighbour; the selection follows.
    void MoveUp();
    void MoveDown();
    // "会社名変更": corrects the selected row's name and contact through TForm17 (nothing is
    // stored yet).
    void Rename();
    // "登録": rewrites every supplier from its row with Ord = the row's position from 0,
    // all rows in one transaction, then closes. Every text is checked first; on any error
    // nothing is stored and the screen stays open.
    void Register();

private:
    void BuildLayout();

    QTreeWidget *m_list = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_registerButton = nullptr;
    QAction *m_renameAction = nullptr;
};
