#pragma once
// The usage breakdown screen ("使用量内訳", window "Form19"): arrivals, stock and use per shipping name and member for the plant month.
#include "common/Currency.h"
#include "master/Kouseiin.h"
#include "reports/ReportScreen.h"
#include "reports/StockBooks.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>

class Fdc;
class FdcQuery;

// The use of a shipping name by the stock balance in one month, in t: opening stock +
// arrivals − the next month's opening stock, each first converted from m³ with the unit
// volume mass u when u is above 0.
Currency BalanceInTonnes(Currency opening, Currency arrivals, Currency closing, Currency u);

// The use of shipping name zid by the stock balance over the months of the plant year
// ("プラント年度") before dt's month, in t, with the unit volume mass of the year's first
// day. One call on a connection of its own, asking the database month by month.
Currency Adjust1(int zid, const QDate &dt);

// The same figures for every shipping name at once: the plant year's stock and unit volume
// masses up to dt's month are read once (two statements), the arrivals taken from those
// read for the screen, and each name's earlier months worked out from them.
class TEarlierUse {
public:
    // The arrivals are taken from arrivals, which must hold the earlier months' days and
    // outlive this.
    TEarlierUse(FdcQuery &q, const QDate &yearStart, const QDate &dt, const TArrivalDays &arrivals);
    Currency Of(int zid) const;

private:
    QList<QDate> m_months;
    TStockBooks m_books;
    std::map<int, Currency> m_mass;
};

class TForm19 : public TReportScreen {
    Q_OBJECT
public:
    // Builds and fills the grid for the month of "プラント期間"; opens maximised.
    explicit TForm19(QWidget *parent = nullptr);

    int KouseiinCount() const { return m_k; }
    // N: the shipping-name columns are 2 .. N + 1.
    int ShippingNameCount() const { return m_n; }
    static constexpr int kFirstNameCol = 2;
    int LastNameCol() const { return m_n + 1; }
    int RecycleColumn() const { return m_recycleColumn; }
    int JuyuID() const { return m_juyuId; }
    int JuyuColumn() const { return m_juyuColumn; }

    // Rows (K members in display order, k from 0).
    static constexpr int kIdRow = 0;
    static constexpr int kNameRow = 1;
    static constexpr int kMassRow = 2;
    static constexpr int kOpeningRow = 3;  // m³, t below it
    static constexpr int kBeforeRow = 5;   // arrivals of the year before the month: m³, t
    static constexpr int kMonthRow = 7;    // the month's arrivals: m³, t
    static constexpr int kToDateRow = 9;   // arrivals of the year to the month's end: m³, t
    static constexpr int kMaterialRow = 11; // (A)
    int RecordedRow(int k) const { return 12 + 2 * k; }
    int CalculatedRow(int k) const { return 13 + 2 * k; }
    int MonthUseRow() const { return 2 * m_k + 12; }    // (B)
    int EarlierUseRow() const { return 2 * m_k + 13; }
    int CumulativeRow() const { return 2 * m_k + 14; }  // t, m³ below it
    int RemainRow() const { return 2 * m_k + 16; }      // m³, t below it
    int ClosingRow() const { return 2 * m_k + 18; }     // m³, t below it
    int RecycleRow() const { return 2 * m_k + 20; }
    int FromStockRow() const { return 2 * m_k + 21; }
    int FromDataRow() const { return 2 * m_k + 22; }
    int DifferenceRow() const { return 2 * m_k + 23; }
    int RatioRow(int k) const { return 2 * m_k + 25 + k; }   // k = K: "計"
    int ShareRow(int k) const { return 3 * m_k + 27 + k; }   // k = K: "計"
    int CalcRow(int k) const { return 4 * m_k + 29 + k; }    // k = K: "計"
    // The shipments-and-materials block: its heading row R0, and its last label row.
    int BlockRow() const { return 5 * m_k + 31; }
    int MaterialsTotalRow() const { return 7 * m_k + 34; }
    // "年度期首在庫", "前月までの累計", "当月までの累計": rows 90 to 92, or right after the
    // block when it reaches that far.
    int FixedLabelRow() const;

    // The first column from 2 whose row-0 text is s, or -1.
    int FindCol(const QString &s) const;
    // The first row from r1 to r2 whose column-1 text is s, or -1.
    int FindRow(const QString &s, int r1, int r2) const;

    // The columns (shipping names with arrivals, use or stock in the plant year) and the
    // labels, on the connection fdc; arrivals holds the plant year's.
    void MakeForm(Fdc &fdc, const TArrivalDays &arrivals);
    // The figures of the frame's month; arrivals holds those of the plant year and the
    // month.
    void DispData2(Fdc &fdc, const TArrivalDays &arrivals);
    // The two pages.
    void PrintData(TPrintDocument &doc) const;

protected:
    void Fill() override;
    // The era year and month, as the first page prints them.
    QString WorkbookPeriod() const override;
    void PrintPages(TPrintDocument &doc) const override { PrintData(doc); }

private:
    void WriteLabels();
    void FillBlock(FdcQuery &q, const QDate &month);
    void PrintFirstPage(TPrintDocument &doc) const;
    void PrintSecondPage(TPrintDocument &doc) const;

    int m_k = 0;
    int m_n = 0;
    int m_recycleId = 0;
    int m_recycleColumn = -1;
    int m_juyuId = 0;
    int m_juyuColumn = -1;
    QList<TMemberName> m_members;
};
