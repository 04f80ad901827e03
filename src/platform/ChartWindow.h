#pragma once
// A window showing one chart, with "印刷", "PDF保存", "PNG保存" and "閉じる". The chart goes
// onto one landscape page of a print document as a fine picture, filling it, so it prints and
// saves as PDF the way the reports do; "PNG保存" writes a picture of it. Files are asked
// for with a file dialog that starts in the documents folder under the window's file
// name; a file is written whole or not at all. Errors are shown and the window stays.
//
// The helpers below give every chart of the program the same look: fonts sized in pixels
// (so a chart scales as a whole onto paper), a colour per JV member, the legend below.
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>

class QChart;
class QValueAxis;
class QChartView;
class QPushButton;
class QStatusBar;
class TPrintDocument;

class TChartWindow : public QDialog {
    Q_OBJECT
public:
    // Prepares a document for "印刷" before the page is drawn: printer, paper, copies.
    using TPrinterChoice = std::function<void(TPrintDocument &)>;

    // The window takes the chart. title: the window's caption; fileName: the files' default name without its extension.
    TChartWindow(QChart *chart, const QString &title, const QString &fileName, TPrinterChoice printer,
                 QWidget *parent = nullptr);

    // Opens a window beside parent; it deletes itself when closed (and closes with parent).
    static TChartWindow *Show(QChart *chart, const QString &title, const QString &fileName, TPrinterChoice printer,
                              QWidget *parent);

    QChart *Chart() const { return m_chart; }
    QChartView *View() const { return m_view; }
    QPushButton *PrintButton() const { return m_print; }  // "印刷"
    QPushButton *PdfButton() const { return m_pdf; }      // "PDF保存"
    QPushButton *PngButton() const { return m_png; }      // "PNG保存"
    QPushButton *CloseButton() const { return m_close; }  // "閉じる"
    QStatusBar *StatusBar() const { return m_status; }

    // One landscape page, the chart filling it inside a 10 mm margin.
    void BuildDocument(TPrintDocument &doc) const;
    // The chart as a picture, laid out as on the page and drawn at two pixels per 0.2 mm
    // of paper, so that it stays sharp when printed or enlarged.
    QImage ChartImage() const;

    // The files, written whole or not at all; an error raises AppError.
    void SavePdf(const QString &path) const;
    void SavePng(const QString &path) const;

    // The file a save proposes: the documents folder, the file name and the extension.
    QString DefaultPath(const QString &extension) const;

    // The buttons: each says in the status bar what it did.
    void PrintChart();
    void AskAndSavePdf();
    void AskAndSavePng();

private:
    // Asks for a name and saves under it with save, saying so in the status bar.
    void AskAndSave(const QString &extension, const QString &filter, void (TChartWindow::*save)(const QString &) const);
    // The name the user chooses in a file dialog, empty when cancelled.
    QString AskFileName(const QString &extension, const QString &filter);

    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QString m_title;
    QString m_fileName;
    TPrinterChoice m_printer;
    QPushButton *m_print = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_png = nullptr;
    QPushButton *m_close = nullptr;
    QStatusBar *m_status = nullptr;
};

// The font of a chart's texts, in pixels.
QFont ChartFont(int pixels, bool bold = false);

// The colour of the i-th JV member (from 0) on every chart; they repeat after ten.
QColor MemberColour(int i);

// The same colour made light: the recycled part beside a member's virgin part.
QColor LightShade(const QColor &colour);

// The chart's title, fonts, legend (below, every entry readable) and margins; call once
// its series and axes are in place.
void StyleChart(QChart *chart, const QString &title);

// A value axis from 0 with room above highest and round steps; a chart without values
// (highest 0) gets the range 0 to 1 instead of an empty one.
QValueAxis *ChartValueAxis(const QString &title, double highest);
