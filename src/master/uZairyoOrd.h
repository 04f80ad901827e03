#pragma once
// The display-order editors: materials ("材料並び替え") with the correction dialog
// "材料名の修正", and shipping names ("出荷名の並び替え"). Nothing is stored until "確定".
#include "platform/DropDownBox.h"

#include <QDialog>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The correction dialog for one material ("材料名の修正"). "更新" ends it with Accepted;
// closing it any other way changes nothing.
class TForm18 : public QDialog {
    Q_OBJECT
public:
    explicit TForm18(QWidget *parent = nullptr);

    // Puts the values into the label, boxes and choices.
    void ShowValues(int id, const QString &kubunmei, const QString &syukkamei,
                    const QString &zairyomei, const QString &unitName, int bunpai);

    QLabel *IdLabel() const { return m_idLabel; }
    TDropDownBox *KubunBox() const { return m_kubunBox; }
    TDropDownBox *SyukkameiBox() const { return m_syukkameiBox; }
    QLineEdit *ZairyomeiEdit() const { return m_zairyomeiEdit; }
    QLineEdit *UnitEdit() const { return m_unitEdit; }
    QButtonGroup *BunpaiGroup() const { return m_bunpaiGroup; }
    QPushButton *UpdateButton() const { return m_updateButton; }

    // The chosen distribution method, 0 to 2.
    int Bunpai() const;

private:
    QLabel *m_idLabel = nullptr;
    TDropDownBox *m_kubunBox = nullptr;
    TDropDownBox *m_syukkameiBox = nullptr;
    QLineEdit *m_zairyomeiEdit = nullptr;
    QLineEdit *m_unitEdit = nullptr;
    QButtonGroup *m_bunpaiGroup = nullptr;
    QPushButton *m_updateButton = nullptr;
};

// The material order editor ("材料並び替え"): materials of existing classes in class order,
// then material order. "確定" numbers Ord over the whole list from 0, in one transaction.
class TfZairyoOrd : public QDialog {
    Q_OBJECT
public:
    // Fills the list (FormCreate).
    explicit TfZairyoOrd(QWidget *parent = nullptr);

    QTreeWidget *List() const { return m_list; }
    QPushButton *ConfirmButton() const { return m_confirmButton; }
    QPushButton *CloseButton() const { return m_closeButton; }
    QPushButton *UpButton() const { return m_upButton; }
    QPushButton *DownButton() const { return m_downButton; }
    // The pop-up item "材料名の修正".
    QAction *CorrectAction() const { return m_correctAction; }

    // Empties the list and fills it: ID, class ID, name, distribution method, unit.
    void MakeList();
    void FormCreate();
    // "確定": stores the list, then closes. Every row's name and unit is checked first; a
    // refused row stores nothing.
    void Button1Click();
    // "▲" / "▼": moves the selected row; the selection follows it.
    void Button3Click();
    void Button4Click();
    // "材料名の修正": corrects the selected row through TForm18 (nothing is stored yet).
    void N1Click();

private:
    void BuildLayout();
    int SelectedRow() const;

    QTreeWidget *m_list = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QAction *m_correctAction = nullptr;
};

// The shipping-name order editor ("出荷名の並び替え"). "確定" replaces the whole table with
// the list, numbered from 0, in one transaction; a list with an ID that is not a whole
// number (or a name too long) is refused before anything is deleted.
class TForm13 : public QDialog {
    Q_OBJECT
public:
    // Fills the list (FormCreate).
    explicit TForm13(QWidget *parent = nullptr);

    QTreeWidget *List() const { return m_list; }
    QLineEdit *IdEdit() const { return m_idEdit; }
    QLineEdit *NameEdit() const { return m_nameEdit; }
    QPushButton *CorrectButton() const { return m_correctButton; }
    QPushButton *ConfirmButton() const { return m_confirmButton; }
    QPushButton *CloseButton() const { return m_closeButton; }
    QPushButton *UpButton() const { return m_upButton; }
    QPushButton *DownButton() const { return m_downButton; }
    // The pop-up item "出荷名を削除する".
    QAction *RemoveAction() const { return m_removeAction; }

    // Empties the list and fills it from table Syukkamei in ORD order.
    void FormCreate();
    // A row clicked: its ID and name into the two boxes.
    void ListView1Click();
    // "出荷名修正": the boxes' texts into the selected row.
    void Button5Click();
    // "出荷名を削除する": removes the selected row from the list.
    void N1Click();
    // "確定": stores the list, then closes.
    void Button1Click();
    // "▲" / "▼": moves the selected row; the selection follows it.
    void Button3Click();
    void Button4Click();

private:
    void BuildLayout();
    int SelectedRow() const;

    QTreeWidget *m_list = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QLineEdit *m_idEdit = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_correctButton = nullptr;
    QPushButton *m_confirmButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QAction *m_removeAction = nullptr;
};
