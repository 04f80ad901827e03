#pragma once
// The daily arrivals report screen ("入荷量日報"): for the plant month, the quantity of
// every material that arrived on each day, per material class, JV member, material and
// supplier, with the month's total and the total since the start of the plant year;
// printed on one landscape A4 page.
#include "common/Currency.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QPushButton;
class QShowEvent;
class QSpinBox;
class QStatusBar;
class TFrame6;
class TPrintDocument;
class TStringGrid;

// One summed quantity for the grid: the four heading names of its column, its day (day
// rows only) and the quantity.
struct TNyukaSum {
    QString a1; // material name
    QString a2; // supplier name
    QString a3; // JV member name
    QString a4; // material class name
    QDate a5;   // day
    Currency a6;
};

class TfNyukaNippouPrint : public QDialog {
    Q_OBJECT
public:
    // Shows the month of "プラント期間" and fills the grid for it. Throws when
    // "プラント期間" or "プラント年度" holds no date.
    explicit TfNyukaNippouPrint(QWidget *parent = nullptr);

    // Grid layout: rows 0..3 (fixed) the class, member, material and supplier of each
    // material column; then one row per day ("yyyy/mm/dd" in column 0), "合計" and "累計".
    static constexpr int kHeadRows = 4;

    TFrame6 *Frame() const { return m_frame; }
    TStringGrid *Grid() const { return m_grid; }
    QSpinBox *CopiesBox() const { return m_copies; }            // "部数"
    QPushButton *PrintButton() const { return m_printButton; }   // "印刷"
    QPushButton *PreviewButton() const { return m_previewButton; } // "プレビュー"
    QPushButton *ClipboardButton() const { return m_clipboardButton; } // "クリップボード"
    QPushButton *CloseButton() const { return m_closeButton; }   // "閉じる"
    QStatusBar *StatusBar() const { return m_statusBar; }

    // Fills the grid for the month of "プラント期間": the frame is moved to that month
    // when it shows another one, then MakeNyukaNippou runs. What opening the screen does;
    // a month step refills through MakeNyukaNippou alone.
    void Refresh();

    // Rebuilds the grid for the frame's month (S = its first day, E = its last day):
    //  - one column per combination of class, member, material and supplier names found
    //    in any arrival of any date, ordered by class display order, member investment
    //    share (largest first), material display order; where these leave records level,
    //    by member display order, material, and supplier display order;
    //  - day cells, "合計" (S..E) and "累計" (first day of "プラント年度" .. E) hold the
    //    quantities as "%1.2n", summed in fixed point from the figures as typed; a cell
    //    without arrivals stays empty.
    // Records (material, member, supplier) that share all four names share one column,
    // and each of its cells shows the quantity of the record that comes last in the
    // order (see SetData), never their sum; records that also share their place in the
    // order are added up as one.
    void MakeNyukaNippou();

    // Writes one summed quantity into the grid, replacing the cell's text: into the
    // first column whose four heading names equal the sum's, in the day row of a5
    // (mode 0), the "合計" row (mode 1) or the "累計" row (mode 2). Nothing is written
    // when no column or no such day row exists.
    static void SetData(TStringGrid &grid, const TNyukaSum &sum, int mode);

    // Lays the grid out on one landscape page of doc (begun and ended here): frame,
    // year and month title, heading runs, day labels and quantities. Selects the printer
    // of "プラント管理プリンタ" with the copies of the box; neither prints nor shows.
    void PrintNyukaNippou(TPrintDocument &doc) const;

    // The document "印刷" prints and "プレビュー" shows (titled "入荷量日報").
    void BuildDocument(TPrintDocument &doc) const;

    // The buttons.
    void PrintReport();     // "印刷": straight to the printer, where it went in the status bar
    void PreviewReport();   // "プレビュー": the preview window, until it is closed
    void CopyToClipboard(); // "クリップボード": the whole grid as TAB/line text

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildLayout();

    TFrame6 *m_frame = nullptr;
    TStringGrid *m_grid = nullptr;
    QSpinBox *m_copies = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_clipboardButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QStatusBar *m_statusBar = nullptr;
};
