#pragma once
// What every report screen is built from: the plant-date frame (optional), "印刷", the
// copies box "部数" backed by "プラント印刷部数", "プレビュー", "クリップボード" (optional),
// "Excel保存", the grid, "閉じる" and the status bar; the printer of "プラント管理プリンタ"
// for every document. A report writes only its own routines: Fill (the grid for the frame's
// month) and PrintPages (the document's pages), and where its workbook differs from the
// grid alone, Workbook.
//
// Filling runs when the screen opens (the screen's constructor calls Refresh) and after
// every month step. "印刷" builds the document and prints it directly, saying in the
// status bar where it went; "プレビュー" builds it and opens the preview. "Excel保存" asks
// for a file and writes the report there as a workbook.
//
// The window opens at the report's own size and can be resized and maximised: the grid
// takes the room.
#include "platform/Workbook.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

class QHBoxLayout;
class QMenuBar;
class QVBoxLayout;
class QPushButton;
class QSpinBox;
class QStatusBar;
class TFrame6;
class TPrintDocument;
class TStringGrid;

class TReportScreen : public QDialog {
    Q_OBJECT
public:
    struct Layout {
        QString title{};
        QString documentTitle{};   // the preview's and print job's title; empty: title
        QSize size{794, 571};      // the client size it opens at (it can be resized and
                                   // maximised, the grid taking the room); invalid: maximised
        bool frame = true;         // the plant-date frame, stepping through the months
        bool clipboard = false;    // "クリップボード"
        bool storeCopies = true;   // every change of "部数" is stored
        int statusPanels = 0;
        int statusPanelWidth = 160;
        bool modalPreview = false; // the preview blocks the screen until it is closed
        bool printButtons = true;  // "印刷", "部数" and "プレビュー" (a screen may have its own)
        bool splitter = false;     // a splitter between the grid and the bottom panel
    };

    TFrame6 *Frame() const { return m_frame; }
    TStringGrid *Grid() const { return m_grid; }
    QSpinBox *CopiesBox() const { return m_copies; }                  // "部数"
    QPushButton *PrintButton() const { return m_printButton; }         // "印刷"
    QPushButton *PreviewButton() const { return m_previewButton; }     // "プレビュー"
    QPushButton *ClipboardButton() const { return m_clipboardButton; } // "クリップボード"
    QPushButton *WorkbookButton() const { return m_workbookButton; }   // "Excel保存"
    QPushButton *CloseButton() const { return m_closeButton; }         // "閉じる"
    QStatusBar *StatusBar() const { return m_statusBar; }

    // Fills the report for the month of "プラント期間" (the frame follows it when it
    // shows another month): what opening the screen and a command-line export do.
    void Refresh();
    // The document "印刷" prints and "プレビュー" shows: its title, the printer, paper,
    // bin of "プラント管理プリンタ" and the copies of the box, then the report's pages.
    void BuildDocument(TPrintDocument &doc) const;

    // The buttons.
    void PrintReport();     // "印刷": straight to the printer, where it went in the status bar
    // "プレビュー": the preview window on the document as it is now. Beside the screen (the
    // month can be stepped meanwhile; the preview keeps its document), or modal where the
    // layout says so. Previews close with the screen.
    void PreviewReport();
    void CopyToClipboard(); // "クリップボード": the whole grid as TAB/line text
    // "Excel保存": asks for the file (proposing DefaultWorkbookPath), writes the workbook
    // there and says in the status bar where it went.
    void SaveWorkbookAs();

    // The report as a workbook at file, as "Excel保存" and a command-line export write it:
    // whole or not at all, replacing an earlier file. Throws AppError when it cannot.
    void SaveWorkbook(const QString &file) const;
    // In the documents folder: the sheet's name and the month shown (the plant year where
    // the screen steps no months), ".xlsx".
    QString DefaultWorkbookPath() const;

    // The report as text, as a command-line export writes it: the grid's text (every row
    // and column, hidden ones included), unless the report shows more than its grid.
    virtual QString ReportText() const;

protected:
    TReportScreen(const Layout &layout, QWidget *parent);

    // The report's own routines: the grid for the frame's month, and the pages.
    virtual void Fill() = 0;
    virtual void PrintPages(TPrintDocument &doc) const = 0;

    // The workbook: a sheet named after the report, titled with "プラントJV名" (when set),
    // the report's title and WorkbookPeriod, holding the grid, on landscape paper. Throws
    // AppError when the report has nothing to write.
    virtual TWorkbookSheet Workbook() const;
    // The period in the workbook's title: the era year of "プラント年度" and the frame's month.
    virtual QString WorkbookPeriod() const;

    // Room for the screen's own controls: right of "プレビュー", and left of "閉じる".
    QHBoxLayout *TopBar() const { return m_topBar; }
    QHBoxLayout *BottomBar() const { return m_bottomBar; }
    // The screen's menu bar, made on first use.
    QMenuBar *MenuBar();

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QString m_documentTitle;
    TFrame6 *m_frame = nullptr;
    TStringGrid *m_grid = nullptr;
    QSpinBox *m_copies = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_previewButton = nullptr;
    QPushButton *m_clipboardButton = nullptr;
    QPushButton *m_workbookButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QHBoxLayout *m_topBar = nullptr;
    QHBoxLayout *m_bottomBar = nullptr;
    QVBoxLayout *m_outer = nullptr;
    QMenuBar *m_menuBar = nullptr;
    bool m_modalPreview;
    QList<QPointer<QWidget>> m_previews;
};
