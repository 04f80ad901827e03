#pragma once
// The unit volume mass screen ("材料の単位体積質量"): one mass per shipping name and plant
// year, stored in table Mitsudo under the first day of the year.
#include "master/ZairyoKubun.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;
class QStatusBar;
class TDropDownBox;
class TStringGrid;

class TfMitsudo : public QDialog {
    Q_OBJECT
public:
    // Year = the first day of "プラント年度"; the grid lists every shipping name with the
    // masses stored for that year. Throws when "プラント年度" holds no date.
    explicit TfMitsudo(QWidget *parent = nullptr);

    TStringGrid *Grid() const { return m_grid; }             // ID, 材料名, 単位体積質量
    TDropDownBox *YearBox() const { return m_yearBox; }      // "年度"
    TDropDownBox *KubunBox() const { return m_kubunBox; }    // "材料区分"
    QPushButton *RegisterButton() const { return m_registerButton; } // "登録"
    QPushButton *CloseButton() const { return m_closeButton; }       // "閉じる"
    QStatusBar *StatusBar() const { return m_statusBar; }

    // The first day of the year "登録" stores under.
    QDate Date1() const { return m_date1; }

    // Fills the grid: one row per shipping name in display order (ID, name), and the
    // masses stored under the first day of "プラント年度" as "%1.3f". The mass column is
    // emptied first, so a refill shows only what is stored.
    void SetSyukkamei();

    // The first grid row (from 1 on) whose ID column reads id, or -1.
    int FindRow(const QString &id) const;

    // The year box's list: the year ("yyyy") of every date that has stored masses, oldest
    // first.
    QStringList StoredYears() const;

    // Picking a year from the year box: Date1 becomes that year with the month and day of
    // the current plant year's first day. The grid keeps what it shows.
    void ChooseYear(const QString &year);

    // Picking a class from the class box: remembered as "プラント最終材料区分".
    void ChooseKubun(const QString &kubunmei);

    // "登録": replaces the masses stored under Date1 with the grid's, in one transaction.
    // A row whose mass cell is empty (or only spaces) gets no row. A mass that is not a
    // number is refused before anything is written, with a message naming the shipping
    // name, and that cell becomes the current one; what was stored stays as it was.
    void Register();

private:
    void BuildLayout();

    TZairyoKubun m_kubun;
    QDate m_date1;
    TDropDownBox *m_yearBox = nullptr;
    TDropDownBox *m_kubunBox = nullptr;
    TStringGrid *m_grid = nullptr;
    QPushButton *m_registerButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QStatusBar *m_statusBar = nullptr;
};
