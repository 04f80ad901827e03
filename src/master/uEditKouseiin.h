#pragma once
// The JV member screen ("共同企業体登録"): the member companies with their shares and
// display order, and the JV's name and accounting start month.
#include "master/Kouseiin.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfEditKouseiin : public QDialog {
    Q_OBJECT
public:
    // Lists the members, shows both share summaries and an empty member, and reads the
    // JV name ("プラントJV名") and start month ("プラント開始月").
    explicit TfEditKouseiin(QWidget *parent = nullptr);

    // Whether "登録" closes the screen after storing (it does unless told otherwise).
    void SetCloseOnRegister(bool close) { m_closeOnRegister = close; }
    bool CloseOnRegister() const { return m_closeOnRegister; }

    QLineEdit *JvNameEdit() const { return m_jvNameEdit; }         // Edit4 "共同企業体名"
    QLineEdit *StartMonthEdit() const { return m_startMonthEdit; } // Edit5 "会計開始月"
    QTreeWidget *List() const { return m_list; }                   // ListView1
    QLineEdit *NameEdit() const { return m_nameEdit; }             // Edit3 "構成員名"
    QLineEdit *InvestEdit() const { return m_investEdit; }         // Edit1 "出資割合"
    QLineEdit *PropEdit() const { return m_propEdit; }             // Edit2 "その他割合"
    QLabel *InvestState() const { return m_investState; }          // Label4
    QLabel *PropState() const { return m_propState; }              // Label7
    QPushButton *StoreButton() const { return m_storeButton; }     // Button1 "追加" / "更新"
    QPushButton *UpButton() const { return m_upButton; }
    QPushButton *DownButton() const { return m_downButton; }
    QPushButton *RegisterButton() const { return m_registerButton; }
    QPushButton *CloseButton() const { return m_closeButton; }
    QAction *DeleteRowAction() const { return m_deleteRowAction; } // pop-up "行削除"
    QAction *NewAction() const { return m_newAction; }             // "ファイル" > "新規"
    QAction *DeleteAction() const { return m_deleteAction; }       // "ファイル" > "削除"
    QAction *CloseAction() const { return m_closeAction; }         // "ファイル" > "閉じる"
    QString StatusPanel(int i) const;
    const TKouseiin &Member() const { return m_member; }

    // The selected row, or -1.
    int SelectedRow() const;

    // A click on the list: with a row selected, its name and shares go into the boxes, its
    // ID into status panel 0, its position into panel 2, and Button1 reads "更新".
    void ListClick();
    // Button1: stores the member in the boxes (by its name: a name not stored yet is a new
    // member) with Ord = the position in status panel 2, then lists the members anew.
    void Store();
    // "▲" / "▼": swaps the selected row with its neighbour; the selection follows.
    void MoveUp();
    void MoveDown();
    // Pop-up "行削除": deletes the selected row's member (every member of its name).
    void DeleteRow();
    // "登録": stores the JV name and start month, then the list's order and shares (all
    // rows in one transaction); closes the screen when told to.
    void Register();
    // "ファイル" > "新規": an empty member; the share boxes keep the last values.
    void NewEntry();
    // "ファイル" > "削除": deletes the members named in the name box (the list stays).
    void DeleteByName();

private:
    void BuildLayout();
    void CopyToForm();
    void ShowStates();
    void SetStatus(int i, const QString &text);

    TKouseiin m_member;
    bool m_closeOnRegister = true;
    QLineEdit *m_jvNameEdit = nullptr;
    QLineEdit *m_startMonthEdit = nullptr;
    QTreeWidget *m_list = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_investEdit = nullptr;
    QLineEdit *m_propEdit = nullptr;
    QLabel *m_investState = nullptr;
    QLabel *m_propState = nullptr;
    QPushButton *m_storeButton = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QAction *m_deleteRowAction = nullptr;
    QAction *m_newAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_closeAction = nullptr;
    QList<QLabel *> m_panels;
};
