#pragma once
// The material arrivals input screen ("材料入力"): for one material and one plant month, the
// quantity that arrived on each day per JV member and supplier, stored in table Nyuka.
#include "input/InputScreen.h"

#include <memory>

class QPushButton;
class TDropDownBox;
class TZairyo;

class TForm3 : public TInputScreen {
    Q_OBJECT
public:
    // Grid rows: 0 sort key, 1 member ID, 3 supplier ID (all three hidden), 2 member and
    // 4 supplier name, then one row per day of the month from kFirstDayRow, then "月計".
    static constexpr int kKeyRow = 0;
    static constexpr int kMemberIdRow = 1;
    static constexpr int kMemberRow = 2;
    static constexpr int kSupplierIdRow = 3;
    static constexpr int kSupplierRow = 4;
    static constexpr int kFirstDayRow = 5;

    // Takes the month from "プラント期間" and the first material in display order, and
    // shows that month of that material. Throws when the database cannot be read.
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    TDropDownBox *ComboBox1() const { return m_comboBox; } // "材料名"
    // The material whose month the grid shows and "保存" stores.
    const TZairyo &Zairyo() const { return *m_zairyo; }

    // Builds the grid for the frame's month and the material named in the material box:
    // the day rows and one column per member-supplier pair that can deliver the material
    // (one empty column when none can), ordered by member Ord then supplier Ord.
    void MakeForm() override;
    // Recomputes the total row: each column's day cells summed, empty for a sum of 0.
    void Calc() override;
    // Replaces the frame's month of stored arrivals of the material with the grid's
    // non-empty day cells, in one transaction: on any failure what was stored stays.
    void PutData() override;

    // The list the material box shows when it opens: asks to save first, then the
    // material names. A failure is shown, never thrown (the list opens regardless).
    QStringList DropDownList();
    // Picking a material from the box: asks to save, then shows that material's month.
    // When the save or a read fails the grid stays on the material it showed.
    void ChooseZairyo(const QString &zairyomei);

    // "取込": asks to save typed figures first, as a month step does; then the
    // truck-scale import screen, and after an import the month shown again.
    void ImportWeighings();
    QPushButton *ImportButton() const { return m_importButton; }

protected:
    // The month's stored arrivals of the material shown, over emptied cells; then Calc.
    std::function<void()> ReadData() override;
    // The grid is built afresh for the new month, with the material named in the box.
    void StepMonth() override;

private:
    struct Form; // what MakeForm reads

    Form ReadForm(const QString &name) const;
    void ShowForm(Form form);
    std::function<void()> ReadArrivals(int zairyoId);
    // MakeForm and DispData for the material named, everything read before anything is
    // shown; CHG false. When a read fails the grid and the box stay on what they showed.
    void Reload(const QString &name);
    int DayCount() const; // the day rows of the grid
    // The status bar names the master data still missing for any column to exist.
    void SayWhatToRegisterFirst(bool noMember, bool noMaterial, bool noSupplier);

    std::unique_ptr<TZairyo> m_zairyo;
    // The material box's text the grid was last built for.
    QString m_shownName;
    TDropDownBox *m_comboBox = nullptr;
    QPushButton *m_importButton = nullptr;
};
