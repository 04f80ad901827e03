#pragma once
// The opening-stock screen ("期首在庫確認"): the stock of every shipping name on the first
// day of each of the thirteen months from the plant year's start, stored in table Zaiko,
// with the unit volume masses of the year's start above them.
#include "input/InputScreen.h"

class TForm8 : public TInputScreen {
    Q_OBJECT
public:
    // Grid rows: 0 the shipping name's ID (hidden), 1 its name, 2 its unit volume mass on
    // the plant year's first day, then the thirteen month starts.
    static constexpr int kIdRow = 0;
    static constexpr int kNameRow = 1;
    static constexpr int kMassRow = 2;
    static constexpr int kFirstDateRow = 3;
    static constexpr int kLastDateRow = 15;

    // Sets the frame to the plant year's first month (which stores it as the plant period)
    // and shows the year. Throws when "プラント年度" holds no date.
    explicit TForm8(QWidget *parent = nullptr);

    // Columns of the shipping names in display order, the masses, the thirteen dates.
    void MakeForm() override;
    // Replaces every stock dated from the first to the thirteenth date with the grid's
    // non-empty cells, in one transaction.
    void PutData() override;

    // The first column from 1 whose ID is id, and the first date row showing date; -1 if none.
    int FindCol(const QString &id) const;
    int FindRow(const QString &date) const;

protected:
    // The stocks stored for the thirteen dates.
    std::function<void()> ReadData() override;
};
