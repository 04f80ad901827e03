#pragma once
// The material-class screen ("材料区分"): adds, renames, reorders and deletes the classes.
#include "master/ZairyoKubun.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

class TfZairyoKubun : public QDialog {
    Q_OBJECT
public:
    // Lists the classes in display order; the name field is empty, the add button "追加".
    explicit TfZairyoKubun(QWidget *parent = nullptr);

    QTreeWidget *List() const { return m_list; }
    QLineEdit *NameEdit() const { return m_nameEdit; }
    QPushButton *AddButton() const { return m_addButton; } // "追加" or "更新"
    QPushButton *UpButton() const { return m_upButton; }
    QPushButton *DownButton() const { return m_downButton; }
    QPushButton *DeleteRowButton() const { return m_deleteRowButton; }
    QPushButton *RegisterButton() const { return m_registerButton; }
    QPushButton *CloseButton() const { return m_closeButton; }
    QAction *NewAction() const { return m_newAction; } // "ファイル" > "新規"
    QStatusBar *StatusBar() const { return m_statusBar; }
    const TZairyoKubun &Kubun() const { return m_kubun; }

    // The names in the list, top to bottom.
    QStringList Names() const;

    // Selecting row (the list's own selection does the same): the name goes into the name
    // field and the add button becomes "更新". A row out of range clears the selection.
    void SelectRow(int row);
    // The selected row, or -1.
    int SelectedRow() const;

    // The add button. "追加": appends the field's text to the list, empties the field and
    // puts the focus back into it. "更新": replaces the selected name with the field's
    // text (nothing when no name is selected). The database is not touched.
    void AddOrReplace();

    // "▲" / "▼": swaps the selected name with its neighbour; the selection moves with the
    // name. Nothing at the top / bottom or with no selection.
    void MoveUp();
    void MoveDown();

    // "行削除": deletes the selected class from the database at once (found by its name;
    // a name not stored deletes nothing), then takes it out of the list. Nothing when no
    // name is selected.
    void DeleteRow();

    // "登録": stores every name with its list position as Ord, all in one transaction, then
    // closes the dialog. On any error nothing is stored and the dialog stays open.
    void Register();

    // "ファイル" > "新規": clears the working class and the name field, empties the first
    // status panel and turns the add button back to "追加".
    void NewEntry();

private:
    void BuildLayout();
    void FillList();
    void CurrentChanged(QTreeWidgetItem *current);
    void Exchange(int from, int to);
    void SelectQuietly(int row);

    TZairyoKubun m_kubun;
    bool m_quiet = false; // moving the selection ourselves: leave the name field alone
    QTreeWidget *m_list = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_upButton = nullptr;
    QPushButton *m_downButton = nullptr;
    QPushButton *m_deleteRowButton = nullptr;
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QAction *m_newAction = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QList<QLabel *> m_panels;
};
