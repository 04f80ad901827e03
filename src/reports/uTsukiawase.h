#pragma once
// The material reconciliation screen ("材料突合"): arrival sheets that the suppliers check and fax back.
#include "reports/ReportScreen.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Fdc;
class TDropDownBox;
class TStringGridModel;

// A supplier sheet has one row per day of the month and one column per material that
// arrived from the supplier; printed, six material columns go on a portrait page headed
// with the JV's name and addressed to the supplier. A producer sheet is the same for the
// materials a supplier is recorded as the producer of, over all suppliers.
class TfTsukiawase : public TReportScreen {
    Q_OBJECT
public:
    // The documents of the print commands.
    enum class Sheets {
        Shown,     // "表示データ印刷" / "一部印刷": the supplier in the box
        Month,     // "まとめて印刷" / "当月分まとめて印刷": every supplier of the month
        Producers, // "産出者毎": every producer of the month
    };

    // Shows the month of "プラント期間" and the supplier last chosen ("プラント仕入先"), and
    // fills the grid with its sheet.
    explicit TfTsukiawase(QWidget *parent = nullptr);

    TDropDownBox *SupplierBox() const { return m_supplierBox; } // "取引先名"
    QPushButton *SyukeiButton() const { return m_syukeiButton; } // "集計"
    QPushButton *PrintShownButton() const { return m_printShownButton; }         // "表示データ印刷"
    QPushButton *PrintMonthButton() const { return m_printMonthButton; }         // "まとめて印刷"
    QPushButton *PrintProducersButton() const { return m_printProducersButton; } // "産出者毎"

    // "集計": the sheet of the supplier named in the box for the frame's month, into the
    // grid.
    void Syukei();

    // The document of a print command (begun and ended here), with the printer of
    // "プラント管理プリンタ"; Sheets::Shown raises an error naming the text in the box when
    // it names no supplier.
    void BuildSheets(TPrintDocument &doc, Sheets sheets);
    // Builds the document and opens the preview until it is closed.
    void PreviewSheets(Sheets sheets);
    // Raises an error naming the text in the box when it names no supplier.
    void RequireSupplier(Fdc *session = nullptr) const;

    // The suppliers with arrivals from s to e, in name order.
    static void MakeList1(QStringList &list, QDate s, QDate e, Fdc *session = nullptr);
    // The materials that arrived from the supplier from s to e and whose class exists, in
    // class display order, then material display order.
    static void MakeList2(const QString &supplier, QStringList &list, QDate s, QDate e, Fdc *session = nullptr);
    // The supplier's arrivals from s to e summed per day and material in fixed point: one
    // line "yyyy/mm/dd" TAB material TAB quantity ("%1.2f") each.
    static void MakeList3(const QString &supplier, QStringList &list, QDate s, QDate e, Fdc *session = nullptr);

    // The supplier sheet into grid: "日付", one row per day ("yyyy/mm/dd") and "月計" in
    // column 0; a column per material of MakeList2 with its day sums and total ("%1.2f").
    // A name that matches no supplier gives the day column only.
    static void MakeSheet(const QString &supplier, TStringGridModel &grid, QDate s, QDate e, Fdc *session = nullptr);
    // The producer sheet into grid: the days in column 0; a column per material whose
    // producer (MotoID) is producerId that arrived from s to e, headed by its ID, in
    // material display order; the day sums over every supplier and the total as plain
    // decimal text.
    static void MakeSheet2(int producerId, TStringGridModel &grid, QDate s, QDate e, Fdc *session = nullptr);

    // The pages of one supplier sheet / producer sheet, drawn into the begun document
    // (the first on its current page); pages numbered from 1 for the sheet. The producer
    // is the supplier with that ID, whose materials' sheet it is.
    static void PrintData(TPrintDocument &doc, const QString &supplier, QDate s, QDate e, Fdc *session = nullptr);
    static void PrintData2(TPrintDocument &doc, int producerId, QDate s, QDate e, Fdc *session = nullptr);
    // The supplier sheets of the named suppliers, one after the other, each from a new page.
    static void PrintSupplierSheets(TPrintDocument &doc, const QStringList &suppliers, QDate s, QDate e,
                                    Fdc *session = nullptr);
    // The blank form of one page.
    static void PrintForms(TPrintDocument &doc);

    // The producers (suppliers recorded as the producer of a material) of the materials
    // that arrived from s to e, in the order the database gives them.
    static QList<int> Producers(QDate s, QDate e, Fdc *session = nullptr);
    // The producer sheets, one after the other, each from a new page.
    static void PrintProducerSheets(TPrintDocument &doc, const QList<int> &producers, QDate s, QDate e,
                                    Fdc *session = nullptr);

protected:
    void Fill() override { Syukei(); }
    void PrintPages(TPrintDocument &doc) const override;
    // The sheet of the supplier the grid shows, addressed to it, on portrait paper; an
    // error when the grid shows no supplier's sheet.
    TWorkbookSheet Workbook() const override;

private:
    void ChooseSupplier(const QString &name);

    TDropDownBox *m_supplierBox = nullptr;
    QPushButton *m_syukeiButton = nullptr;
    QPushButton *m_printShownButton = nullptr;
    QPushButton *m_printMonthButton = nullptr;
    QPushButton *m_printProducersButton = nullptr;
    Sheets m_sheets = Sheets::Shown; // the document PrintPages draws
    QString m_shownSupplier;         // whose sheet the grid shows (the box may name another)
};
