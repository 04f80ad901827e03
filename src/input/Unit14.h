#pragma once
// The previous-year mix shipments screen ("前年度合材出荷量"): the members' shares of last year's mix.
#include "input/InputScreen.h"

#include <QDate>

class QLabel;
class QPushButton;

// Each investing member's Ｖ and Ｒ shipments of the plant year before the one shown, their
// total and the member's share of all members' total, stored as that year's snapshot in
// table GozaiSyukka when the screen closes (without asking).
class TForm14 : public TInputScreen {
    Q_OBJECT
public:
    // Grid columns; row 0 holds the captions, rows 1 to n the investing members in Ord
    // order, the last row "合計".
    static constexpr int kIdCol = 0;
    static constexpr int kNameCol = 1;
    static constexpr int kVCol = 2;
    static constexpr int kRCol = 3;
    static constexpr int kTotalCol = 4;
    static constexpr int kShareCol = 5;
    static constexpr int kFirstMemberRow = 1;

    // Shows the year before the plant year of "プラント年度". Stores nothing: the snapshot
    // is stored only when the screen closes. Throws when the plant year or the database
    // cannot be read.
    explicit TForm14(QWidget *parent = nullptr);

    // The first day of the plant year labelled "現在の年度", and of the year before it
    // ("前の年度"), whose shipments the grid shows.
    QDate D1() const { return m_d1; }
    QDate D2() const { return m_d2; }
    QPushButton *PreviousButton() const { return m_previous; } // "◀"
    QPushButton *NextButton() const { return m_next; }         // "▶"
    QString CurrentYearText() const;
    QString PreviousYearText() const;

    // The investing members, one row each, and the captions.
    void MakeForm() override;
    // Each member's total, the column sums, and the shares when the sum is above 0.
    void Calc() override;
    // Replaces the snapshot of D2 with the member rows as shown, in one transaction.
    void PutData() override;

    // "◀" (-1) and "▶" (+1): both years move by one and the grid shows the new pair.
    // What was typed for the pair shown is dropped. A pair that cannot be read is not
    // stepped to: the years and the grid stay as they were.
    void StepYear(int years);

protected:
    std::function<void()> ReadData() override { return ReadYear(m_d1, m_d2); }

private:
    // The year from d2 to the day before d1: its Ｖ and Ｒ summed from the recorded
    // shipments when it has any, else its stored snapshot; shown over emptied cells, then
    // Calc.
    std::function<void()> ReadYear(const QDate &d1, const QDate &d2);
    int MemberCount() const;
    void ShowYears();
    // The cell's figure; a figure beyond what the books can hold is refused naming the cell.
    double Figure(int col, int row) const;

    QDate m_d1;
    QDate m_d2;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_currentYear = nullptr;
    QLabel *m_previousYear = nullptr;
};
