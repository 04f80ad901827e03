#pragma once
// The heavy-oil and power meter screen ("重油・電力メータ確認"): the plant year's monthly readings.
#include "common/Currency.h"
#include "input/InputScreen.h"

#include <QDate>

#include <array>
#include <optional>

class QAction;

// For each month of the plant year the start and end readings of the heavy-oil meters V
// and R and the electricity meters AP and CR, their usage, the heavy-oil and the
// electricity total; stored as one TAB-joined line per month in table Energy.
class TfEnergy : public TInputScreen {
    Q_OBJECT
public:
    // Grid columns: the readings and what is worked out from them.
    static constexpr int kVStart = 1;
    static constexpr int kVEnd = 2;
    static constexpr int kVUse = 3;
    static constexpr int kRStart = 4;
    static constexpr int kREnd = 5;
    static constexpr int kRUse = 6;
    static constexpr int kOilTotal = 7;
    static constexpr int kApStart = 8;
    static constexpr int kApEnd = 9;
    static constexpr int kApUse = 10;
    static constexpr int kCrStart = 11;
    static constexpr int kCrEnd = 12;
    static constexpr int kCrUse = 13;
    static constexpr int kPowerTotal = 14;
    static constexpr int kNote = 15; // free text, stored but never loaded back
    // Rows 0 and 1 hold the headings; the twelve months follow.
    static constexpr int kFirstMonthRow = 2;
    static constexpr int kLastMonthRow = 13;
    // The AP meter counts in units of 60.
    static constexpr int kApFactor = 60;

    // Shows the plant year of "プラント年度"; its first month becomes the frame's month and
    // so the plant period. Throws when the plant year or the database cannot be read.
    explicit TfEnergy(QWidget *parent = nullptr);

    QAction *CloseMenuItem() const { return m_closeItem; } // "ファイル" ▸ "閉じる"
    // The first day of the month of row (kFirstMonthRow .. kLastMonthRow).
    QDate MonthOf(int row) const;

    // The month labels and the headings.
    void MakeForm() override;
    // Works out and reformats the current row.
    void Calc() override;
    // Replaces the twelve months' lines in one transaction, empty months included.
    void PutData() override;

    // Works out the row's usages and totals and rewrites its 14 figures ("%1.0n" for the
    // heavy oil, "%1.1n" for electricity). A reading, or a figure worked out, too large
    // for the books is refused naming its cell, before anything is written.
    void CalcRow(int row);
    // The row's 14 figures as CalcRow writes them, to four decimals; refused as there.
    std::array<Currency, kPowerTotal + 1> WorkOut(int row) const;

protected:
    // The stored readings (items 1 to 14 of each line), shown over emptied months.
    std::function<void()> ReadData() override;
    // An end reading also becomes the next month's start reading.
    void CellEdited(int col, int row) override;
    // The free-text column holds no figure.
    bool IsFigureCell(int col, int row) const override;

private:
    // The cell as named in messages: "2024/05 重油使用量(V)・終了".
    QString CellName(int col, int row) const;
    // Every column as wide as its figures; the free-text column 20 pixels.
    void FitColumns();
    // The text the next month's start receives for an end reading typed at (col, row).
    std::optional<QString> CarriedReading(int col, int row) const;

    QDate m_yearStart; // the first day of the plant year's first month
    QAction *m_closeItem = nullptr;
};
