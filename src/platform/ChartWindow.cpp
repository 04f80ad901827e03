/*
 * Builds the chart window and the helpers that give every chart the same styling. Each window
 * button runs through Guarded, so a failing print or save shows an error and the window stays
 * open. Printing and PDF both go through BuildDocument, which puts ChartImage on one landscape
 * page; PNG saves that same picture directly. ChartImage lays the chart out for a moment at a
 * fixed size taken from the paper, renders it, and gives it back its on-screen size, so the output
 * does not depend on how large the window is.
 */
#include "platform/ChartWindow.h"

#include "common/AppError.h"
#include "common/SafeFile.h"
#include "platform/MessageBox.h"
#include "platform/PrintDocument.h"
#include "platform/ScreenParts.h"

#include <QAbstractAxis>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QValueAxis>

namespace {

// The chart fills the page inside a 10 mm margin (tenths of a millimetre); its title
// heads it.
constexpr int kMargin = 100;

// The chart is laid out at half its size on paper in pixels (one pixel for 0.2 mm), so
// that its texts keep the sizes they have on the screen relative to the whole.
constexpr double kLayoutPerTenth = 0.5;
// A saved picture has two pixels for each pixel of that layout.
constexpr int kPngScale = 2;

// The chart's area on a landscape A4 page.
QRect ChartBox(const QSize &page)
{
    // Example: a 2970 by 2100 page gives a box at (100, 100) that is 2770 by 1900.
    return QRect(kMargin, kMargin, page.width() - 2 * kMargin, page.height() - 2 * kMargin);
}

QSizeF LayoutSize(const QRect &box)
{
    // This is half the box in each direction, so the 2770 by 1900 box above gives a layout of 1385
    // by 950.
    return QSizeF(box.width() * kLayoutPerTenth, box.height() * kLayoutPerTenth);
}

// Lays the chart out at size, draws it, and gives it back the size it had on the screen.
void DrawChartAt(QChart *chart, const QSizeF &size, const std::function<void(QGraphicsScene *, const QRectF &)> &draw)
{
    // The on-screen size is kept so that the window's view goes back to it after drawing.
    const QSizeF shown = chart->size();
    chart->resize(size);
    // activate() applies the new geometry at once, so the scene's items are placed for the new
    // size before draw reads the bounding rectangle.
    chart->layout()->activate();
    draw(chart->scene(), chart->sceneBoundingRect());
    chart->resize(shown);
    chart->layout()->activate();
}

QPushButton *Button(const QString &caption, int width, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setFixedSize(width, 34);
    return button;
}

// The A4 landscape page the chart is laid out for, whatever paper the printer takes.
QSize LandscapeA4()
{
    // This document is never begun and only its page size is read, so printing, PDF and PNG all
    // share one layout size whatever the printer callback chooses.
    TPrintDocument doc;
    doc.SetOrientation(QPageLayout::Landscape);
    return doc.PageSizeTenths();
}

} // namespace

QFont ChartFont(int pixels, bool bold)
{
    QFont font = ScreenFont();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QColor MemberColour(int i)
{
    static const QColor colours[] = {
        QColor(31, 119, 180), QColor(214, 39, 40),  QColor(44, 160, 44),  QColor(255, 127, 14),
        QColor(148, 103, 189), QColor(140, 86, 75), QColor(227, 119, 194), QColor(23, 190, 207),
        QColor(188, 189, 34), QColor(127, 127, 127),
    };
    // The index wraps every ten entries: member 12 gets the third colour, as member 2 does.
    return colours[i % std::size(colours)];
}

QColor LightShade(const QColor &colour)
{
    // Half way to white: the hue stays, so the two parts of a member read as one.
    return QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
}

QValueAxis *ChartValueAxis(const QString &title, double highest)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    // Ten percent of headroom is added before rounding: 50 gives 0 to 55, which applyNiceNumbers
    // may widen to round tick steps; a highest of 0 or below gives 0 to 1.
    axis->setRange(0, highest > 0 ? highest * 1.1 : 1);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%g"));
    return axis;
}

void StyleChart(QChart *chart, const QString &title)
{
    chart->setTitle(title);
    chart->setTitleFont(ChartFont(20, true));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(8, 8, 8, 8));
    // At the right, one entry a line: a legend below would cut names short with many members.
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setFont(ChartFont(13));
    // Only axes already attached to the chart are styled here, which is why the series and axes
    // must be in place before this call.
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsFont(ChartFont(13));
        axis->setTitleFont(ChartFont(13, true));
    }
}

TChartWindow::TChartWindow(QChart *chart, const QString &title, const QString &fileName, TPrinterChoice printer,
                           QWidget *parent)
    : QDialog(parent), m_chart(chart), m_title(title), m_fileName(fileName), m_printer(std::move(printer))
{
    SetUpResizableScreen(this, title, QSize(1100, 680));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 0);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    m_print = Button(QStringLiteral("印刷"), 96, this);
    m_pdf = Button(QStringLiteral("PDF保存"), 110, this);
    m_png = Button(QStringLiteral("PNG保存"), 110, this);
    m_close = Button(QStringLiteral("閉じる"), 124, this);
    top->addWidget(m_print);
    top->addWidget(m_pdf);
    top->addWidget(m_png);
    top->addStretch(1);
    top->addWidget(m_close);
    outer->addLayout(top);

    m_view = new QChartView(chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    outer->addWidget(m_view, 1);

    m_status = MakeStatusBar(this, 0, 0);
    outer->addWidget(m_status);

    // Guarded shows any exception from printing or saving in the error box, and the window stays
    // open.
    connect(m_print, &QPushButton::clicked, this, Guarded(this, [this] { PrintChart(); }));
    connect(m_pdf, &QPushButton::clicked, this, Guarded(this, [this] { AskAndSavePdf(); }));
    connect(m_png, &QPushButton::clicked, this, Guarded(this, [this] { AskAndSavePng(); }));
    connect(m_close, &QPushButton::clicked, this, Guarded(this, [this] { close(); }));
}

TChartWindow *TChartWindow::Show(QChart *chart, const QString &title, const QString &fileName, TPrinterChoice printer,
                                 QWidget *parent)
{
    auto *window = new TChartWindow(chart, title, fileName, std::move(printer), parent);
    // Qt deletes the window once it is closed, so the returned pointer must not be used after
    // that; the window is not modal, so the parent screen stays usable.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
    return window;
}

void TChartWindow::BuildDocument(TPrintDocument &doc) const
{
    doc.SetTitle(m_fileName);
    // The printer callback runs first, so the landscape orientation set after it overrides any
    // orientation the callback chose; the page size is read only after BeginDoc.
    if (m_printer)
        m_printer(doc);
    doc.SetOrientation(QPageLayout::Landscape);
    doc.BeginDoc();
    const QRect box = ChartBox(doc.PageSizeTenths());
    // The picture is scaled into the box; on a landscape A4 page the 2770 by 1900 image maps one
    // pixel to each tenth of a millimetre.
    doc.DrawImage(box.left(), box.left() + box.width(), box.top(), box.top() + box.height(), ChartImage());
    doc.EndDoc();
}

QImage TChartWindow::ChartImage() const
{
    // The size always comes from landscape A4, not from the document's page, so every kind of
    // output shares one layout.
    const QSizeF layout = LayoutSize(ChartBox(LandscapeA4()));
    // The image is twice the layout in pixels, so 1385 by 950 becomes 2770 by 1900.
    QImage image((layout * kPngScale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawChartAt(m_chart, layout, [&image](QGraphicsScene *scene, const QRectF &source) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // render scales the chart's scene rectangle onto the whole image, so the texts grow along
        // with the chart.
        scene->render(&painter, QRectF(image.rect()), source);
    });
    return image;
}

void TChartWindow::SavePdf(const QString &path) const
{
    TPrintDocument doc;
    BuildDocument(doc);
    doc.SavePdf(path);
}

void TChartWindow::SavePng(const QString &path) const
{
    const QImage image = ChartImage();
    // The picture is made before the file is opened; a failed save throws inside the writer, and
    // the error names the path.
    WriteWhole(path, [&image, &path](QIODevice &file) {
        if (!image.save(&file, "PNG"))
            throw AppError(QStringLiteral("PNGファイル「%1」に書き込めません。").arg(QDir::toNativeSeparators(path)));
    });
}

QString TChartWindow::DefaultPath(const QString &extension) const
{
    // Example: fileName "report" with extension "png" gives report.png inside the documents
    // folder.
    return QDir(UserDocumentsFolder()).filePath(m_fileName + QStringLiteral(".") + extension);
}

QString TChartWindow::AskFileName(const QString &extension, const QString &filter)
{
    QFileDialog dialog(this, m_title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(extension);
    const QString proposed = DefaultPath(extension);
    // The documents folder is created if it is missing, so the dialog can start in it.
    QDir().mkpath(QFileInfo(proposed).absolutePath());
    dialog.setDirectory(QFileInfo(proposed).absolutePath());
    dialog.selectFile(QFileInfo(proposed).fileName());
    // Cancelling, or accepting with nothing selected, gives an empty string, which AskAndSave
    // treats as no save.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TChartWindow::PrintChart()
{
    TPrintDocument doc;
    BuildDocument(doc);
    // Print returns where the output went, and the status bar reports that place.
    const QString where = doc.Print();
    m_status->showMessage(QStringLiteral("印刷しました: %1").arg(QDir::toNativeSeparators(where)));
}

void TChartWindow::AskAndSavePdf()
{
    AskAndSave(QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)"), &TChartWindow::SavePdf);
}

void TChartWindow::AskAndSavePng()
{
    AskAndSave(QStringLiteral("png"), QStringLiteral("PNG (*.png)"), &TChartWindow::SavePng);
}

void TChartWindow::AskAndSave(const QString &extension, const QString &filter, void (TChartWindow::*save)(const QString &) const)
{
    // An empty path means the dialog was cancelled: nothing is saved and the status bar keeps its
    // old message.
    const QString path = AskFileName(extension, filter);
    if (path.isEmpty())
        return;
    (this->*save)(path);
    m_status->showMessage(QStringLiteral("保存しました: %1").arg(QDir::toNativeSeparators(path)));
}
