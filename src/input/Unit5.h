#pragma once
// The materials-used screen ("使用材料入力"): for one plant month and every JV member, the
// virgin and recycled mix shipped and the material used per shipping name, stored in table
// ZAIRYOSHIYOU; the heavy oil is worked out from stock and arrivals and shared among the
// members by their shipments. Below the month, the plant year to date.
#include "common/Currency.h"
#include "db/RowStores.h"
#include "input/InputScreen.h"

class TForm5 : public TInputScreen {
    Q_OBJECT
public:
    // Columns: 0 member ID (hidden), 1 member, 2 "V出荷" (-4), 3 "R出荷" (-3), 4 "出荷計",
    // 5 "材料計", then one per shipping name (its ID in the hidden row 0).
    static constexpr int kIdCol = 0;
    static constexpr int kNameCol = 1;
    static constexpr int kVCol = 2;
    static constexpr int kRCol = 3;
    static constexpr int kShippedCol = 4;
    static constexpr int kMaterialsCol = 5;
    static constexpr int kFirstNameCol = 6;
    static constexpr int kIdRow = 0;
    static constexpr int kCaptionRow = 1;
    static constexpr int kFirstMemberRow = 2;

    // Counts the members, sets the frame to the month of "プラント期間" and shows it. Throws
    // when "プラント期間" holds no date or the database cannot be read.
    explicit TForm5(QWidget *parent = nullptr);

    int KouseiinCount() const { return m_kouseiinCount; }
    // Rows of the month's "月計", the separator, the first year-to-date member and "累計".
    int MonthTotalRow() const { return m_kouseiinCount + 2; }
    int SeparatorRow() const { return m_kouseiinCount + 3; }
    int FirstYearRow() const { return m_kouseiinCount + 4; }
    int YearTotalRow() const { return 2 * m_kouseiinCount + 4; }

    // The columns (shipping names some material of an existing class is counted under, in
    // the display order of those materials) and the member rows of both sections.
    void MakeForm() override;
    // "出荷計", "材料計" (heavy oil left out) and the two sections' column sums.
    void Calc() override;
    // Replaces the whole month stored under the frame's date with the month rows' non-empty
    // cells, in one transaction.
    void PutData() override;

    // The first column from 2 whose ID is zid; the first month row of member kid; -1 if none.
    int FindCol(const QString &zid) const;
    int FindRow(const QString &kid) const;
    // The first column from 2 captioned "重油", or -1.
    int HeavyOilCol() const;

protected:
    // Reads the month, works out and stores its heavy-oil shares, reads the year to date;
    // shows them, then Calc.
    std::function<void()> ReadData() override;
    void AfterSave() override;

private:
    // Works out the month's heavy-oil use (column h) by stock balance and stores each
    // member's share of it by shipments; returns the shares stored (none when nothing was
    // shipped, which leaves the stored heavy oil as it is).
    QList<TShiyouRow> ShareHeavyOil(int h);
    QString Figure(int col, Currency value) const;
    void MergeFixedRows();

    int m_kouseiinCount = 0;
};
