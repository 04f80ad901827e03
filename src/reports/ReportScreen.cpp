/*
 * Builds the common report dialog from a Layout. The top strip holds the optional frame, the
 * print, copies and preview controls, the workbook button and the optional clipboard button. The
 * grid and a bottom panel follow, optionally split, then the status bar. Subclasses supply Fill
 * and PrintPages, which are reached through Refresh, frame steps and BuildDocument; printing and
 * previewing share BuildDocument. Non-modal previews are tracked in m_previews so that done closes
 * them together with the screen.
 */
#include "reports/ReportScreen.h"

#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "common/RegistryUtility.h"
#include "platform/MessageBox.h"
#include "platform/PreviewWindow.h"
#include "platform/PrintDocument.h"
#include "platform/ScreenParts.h"
#include "platform/StringGrid.h"
#include "platform/Unit6.h"
#include "reports/ReportCommon.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

// Every button on the screen is 34 pixels high; only the width differs.
QPushButton *Button(const QString &caption, int width, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setFixedSize(width, 34);
    return button;
}

} // namespace

TReportScreen::TReportScreen(const Layout &layout, QWidget *parent)
    : QDialog(parent), m_documentTitle(layout.documentTitle.isEmpty() ? layout.title : layout.documentTitle),
      m_modalPreview(layout.modalPreview)
{
    SetUpResizableScreen(this, layout.title, layout.size);

    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 8, 0);
    top->setSpacing(12);
    if (layout.frame) {
        m_frame = new TFrame6(this);
        // Each step of the frame refills the grid through the subclass's Fill.
        connect(m_frame, &TFrame6::Stepped, this, Guarded(this, [this] { Fill(); }));
        top->addWidget(m_frame);
    } else {
        top->addSpacing(8);
    }
    // Created here but added to the layout further down, at one of two places chosen by
    // besidePreview.
    m_workbookButton = Button(QStringLiteral("Excel保存"), 110, this);
    connect(m_workbookButton, &QPushButton::clicked, this, Guarded(this, [this] { SaveWorkbookAs(); }));
    // Beside "プレビュー", or at the right end (left of "クリップボード") where there is none
    // or the clipboard button stands there.
    const bool besidePreview = layout.printButtons && !layout.clipboard;
    if (layout.printButtons) {
        m_printButton = Button(QStringLiteral("印刷"), 96, this);
        connect(m_printButton, &QPushButton::clicked, this, Guarded(this, [this] { PrintReport(); }));
        top->addWidget(m_printButton);

        auto *copiesLabel = new QLabel(QStringLiteral("部数"), this);
        m_copies = new QSpinBox(this);
        m_copies->setFixedSize(64, 34);
        copiesLabel->setBuddy(m_copies);
        // Without storeCopies the box still gets the 1..999 range, but changes are not written to
        // the settings. showEvent still loads the stored count into it.
        if (layout.storeCopies)
            ConnectCopiesBox(m_copies);
        else
            m_copies->setRange(1, 999);
        auto *copies = new QHBoxLayout;
        copies->setSpacing(6);
        copies->addWidget(copiesLabel);
        copies->addWidget(m_copies);
        top->addLayout(copies);

        m_previewButton = Button(QStringLiteral("プレビュー"), 110, this);
        connect(m_previewButton, &QPushButton::clicked, this, Guarded(this, [this] { PreviewReport(); }));
        top->addWidget(m_previewButton);
    }
    if (besidePreview)
        top->addWidget(m_workbookButton);
    // Subclass widgets added through TopBar appear after the print controls and before the
    // stretch.
    m_topBar = new QHBoxLayout;
    top->addLayout(m_topBar);
    top->addStretch(1);
    // The stretch pushes the workbook button to the right end, just left of the clipboard button
    // where one exists.
    if (!besidePreview)
        top->addWidget(m_workbookButton);
    if (layout.clipboard) {
        m_clipboardButton = Button(QStringLiteral("クリップボード"), 124, this);
        connect(m_clipboardButton, &QPushButton::clicked, this, Guarded(this, [this] { CopyToClipboard(); }));
        top->addWidget(m_clipboardButton);
    }
    auto *topStrip = new QWidget(this);
    topStrip->setFixedHeight(64);
    topStrip->setLayout(top);
    m_outer->addWidget(topStrip);

    m_grid = new TStringGrid(this);
    auto *bottomPanel = new QWidget(this);
    auto *bottom = new QHBoxLayout(bottomPanel);
    bottom->setContentsMargins(8, 7, 8, 7);
    m_bottomBar = new QHBoxLayout;
    bottom->addLayout(m_bottomBar);
    bottom->addStretch(1);
    m_closeButton = Button(QStringLiteral("閉じる"), 124, this);
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));
    bottom->addWidget(m_closeButton, 0, Qt::AlignBottom);

    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(8, 0, 8, 0);
    // With a splitter, the bottom panel sits inside it under the grid, and the grid takes the
    // extra height. Without one, the bottom panel goes below the middle layout, and the middle
    // layout takes the stretch.
    if (layout.splitter) {
        auto *splitter = new QSplitter(Qt::Vertical, this);
        splitter->addWidget(m_grid);
        splitter->addWidget(bottomPanel);
        splitter->setStretchFactor(0, 1);
        middle->addWidget(splitter);
    } else {
        middle->addWidget(m_grid);
    }
    m_outer->addLayout(middle, 1);
    if (!layout.splitter)
        m_outer->addWidget(bottomPanel);

    m_statusBar = MakeStatusBar(this, layout.statusPanels, layout.statusPanelWidth);
    m_outer->addWidget(m_statusBar);
}

QMenuBar *TReportScreen::MenuBar()
{
    // Created on first use, so screens that never ask for a menu have none; setMenuBar puts it
    // above the outer layout.
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_outer->setMenuBar(m_menuBar);
    }
    return m_menuBar;
}

void TReportScreen::showEvent(QShowEvent *event)
{
    // Reloaded on every show, so a count stored by another screen is picked up.
    if (m_copies)
        m_copies->setValue(StoredCopies());
    QDialog::showEvent(event);
    FillScreenWhenMaximized(this);
}

void TReportScreen::Refresh()
{
    if (m_frame) {
        const QDate period = PlantPeriodStart();
        const QDate shown = m_frame->PlantDate();
        // The frame is moved only when its date is invalid or lies in a different year or month
        // from the period start. A frame already in that month keeps its date.
        if (!shown.isValid() || shown.year() != period.year() || shown.month() != period.month())
            m_frame->SetDate(period);
    }
    // Fill runs whether or not the screen has a frame.
    Fill();
}

void TReportScreen::BuildDocument(TPrintDocument &doc) const
{
    doc.SetTitle(m_documentTitle);
    // The title and printer settings are set before PrintPages draws into the document.
    ApplyPrinterSettings(doc, m_copies);
    PrintPages(doc);
}

void TReportScreen::PrintReport()
{
    TPrintDocument doc;
    BuildDocument(doc);
    PrintAndTell(doc, m_statusBar);
}

void TReportScreen::PreviewReport()
{
    TPrintDocument doc;
    BuildDocument(doc);
    // A modal preview returns once it is closed and is not tracked. A non-modal one is kept as a
    // QPointer, which becomes null if the user closes it first.
    if (m_modalPreview)
        TPreviewWindow::ShowModal(doc, this);
    else
        m_previews.append(TPreviewWindow::Show(doc, this));
}

void TReportScreen::done(int result)
{
    // Runs for every result, including the reject from "閉じる", so no tracked preview outlives the
    // screen.
    for (const QPointer<QWidget> &preview : std::as_const(m_previews))
        if (preview)
            preview->close();
    m_previews.clear();
    QDialog::done(result);
}

void TReportScreen::CopyToClipboard()
{
    m_grid->CopyToClipBoard();
}

QString TReportScreen::ReportText() const
{
    return m_grid->GridText();
}

TWorkbookSheet TReportScreen::Workbook() const
{
    TWorkbookSheet sheet;
    sheet.name = m_documentTitle;
    // The JV name setting, the document title and the period, in that order; each is skipped when
    // empty.
    for (const QString &title : {GetKeyValue(SettingName::JvName), m_documentTitle, WorkbookPeriod()})
        if (!title.isEmpty())
            sheet.titles << title;
    sheet.grids = {m_grid};
    return sheet;
}

QString TReportScreen::WorkbookPeriod() const
{
    const QString year = FormatDateTime(QStringLiteral("gg e 年度"), PlantYearStart());
    // A full-width space joins the era year and the frame's month; a screen without a frame gives
    // the year alone.
    return m_frame ? year + QStringLiteral("　") + FormatDateTime(QStringLiteral("m月"), m_frame->PlantDate()) : year;
}

void TReportScreen::SaveWorkbook(const QString &file) const
{
    WriteWorkbook(Workbook(), file);
}

QString TReportScreen::DefaultWorkbookPath() const
{
    // The name becomes the sheet name, an underscore and "yyyy年mm月" of the frame's date, or
    // "yyyy年度" of the plant year start when there is no frame.
    const QString period = m_frame ? FormatDateTime(QStringLiteral("yyyy年mm月"), m_frame->PlantDate())
                                   : FormatDateTime(QStringLiteral("yyyy年度"), PlantYearStart());
    // A name may hold characters no file name may.
    static const QRegularExpression refused(QStringLiteral("[\\/:*?\"<>|]"));
    QString name = Workbook().name + QStringLiteral("_") + period + QStringLiteral(".xlsx");
    // The whole name is cleaned, period included, and each refused character becomes an
    // underscore.
    name.replace(refused, QStringLiteral("_"));
    // The documents folder is made where it is missing: the dialog would otherwise open
    // in some other folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    return QDir(documents).filePath(name);
}

void TReportScreen::SaveWorkbookAs()
{
    // Asked for first, so a report with nothing to write says so before the dialog opens.
    const TWorkbookSheet sheet = Workbook();
    // The dialog opens on the proposed path in the documents folder.
    QFileDialog dialog(this, QStringLiteral("Excel保存"), DefaultWorkbookPath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Excel ブック (*.xlsx)"));
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // Cancelling, or accepting with no file selected, writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    WriteWorkbook(sheet, file);
    // Reached only after WriteWorkbook returns; a throw leaves the status bar unchanged.
    m_statusBar->showMessage(QStringLiteral("Excel に保存しました: %1").arg(QDir::toNativeSeparators(file)));
}
