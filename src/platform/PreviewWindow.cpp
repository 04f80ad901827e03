/*
 * Shows a print document page by page at a chosen zoom inside a scroll area, and prints it.
 * TPreviewWindow holds the current page and scale. Every change to them goes through
 * UpdateControls, which hands both to TPreviewPage, resizes that widget, and refreshes the labels
 * and button states. TPreviewPage paints the grey desk, the shadow and the white paper, then the
 * page itself, keeping the rendered page as an image when it is small enough. In the whole-page
 * and page-width modes the scale is worked out again from the viewport on every show and resize;
 * the zoom buttons and Ctrl+wheel switch to a fixed scale.
 */
#include "platform/PreviewWindow.h"

#include "platform/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDeskMargin = 16;   // grey border around the paper, pixels
constexpr int kShadow = 4;        // shadow offset, pixels
constexpr double kZoomStep = 1.25;
constexpr double kMinScale = 0.03; // pixels per tenth of a millimetre
constexpr double kMaxScale = 2.0;
// Pages up to this many device pixels are rendered once and kept; larger ones are drawn
// straight into the exposed area.
constexpr qint64 kMaxCachedPixels = 24'000'000;

const QColor kDesk(0x80, 0x84, 0x8a);

// Uses the desktop theme's icon of that name, or the style's standard icon when the theme has
// none.
QIcon ThemeIcon(const char *name, QStyle::StandardPixmap fallback, const QWidget *w)
{
    return QIcon::fromTheme(QString::fromLatin1(name), w->style()->standardIcon(fallback));
}

} // namespace

// The grey desk with the current page on it.
class TPreviewPage : public QWidget {
public:
    // Only a reference to the document is kept, so the document must outlive the page and the
    // window; the opaque-paint attribute relies on paintEvent covering every exposed pixel itself.
    TPreviewPage(const TPrintDocument &document, QWidget *parent)
        : QWidget(parent), m_document(document)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void Set(int page, double scale)
    {
        // When page and scale are unchanged, the cached image is kept; any change drops it and
        // resizes the widget to the paper plus the desk margins and the shadow.
        if (page == m_page && scale == m_scale)
            return;
        m_page = page;
        m_scale = scale;
        m_cache = QImage();
        const QSize paper = PaperPixels();
        setFixedSize(paper.width() + 2 * kDeskMargin + kShadow,
                     paper.height() + 2 * kDeskMargin + kShadow);
        update();
    }

    QSize PaperPixels() const
    {
        const QSize t = m_document.PageSizeTenths();
        // Example: a 2100 by 2970 page at scale 0.25 is 525 by 743 pixels, with 742.5 rounded up.
        return QSize(int(std::lround(t.width() * m_scale)), int(std::lround(t.height() * m_scale)));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), kDesk);
        const QRect paper(QPoint(kDeskMargin, kDeskMargin), PaperPixels());
        p.fillRect(paper.translated(kShadow, kShadow), QColor(0x40, 0x40, 0x40, 0xa0));
        p.fillRect(paper, Qt::white);
        // Page 0 means a document without pages, so only the blank paper is drawn.
        if (m_page < 1)
            return;

        const qreal dpr = devicePixelRatioF();
        // The size is counted in device pixels so that the page stays sharp on high-density
        // screens.
        const QSize device(int(std::ceil(paper.width() * dpr)), int(std::ceil(paper.height() * dpr)));
        // Example: a 2100 by 2970 page at the maximum scale of 2.0 and a pixel ratio of 1 needs
        // 4200 by 5940, about 24.9 million pixels; that is over the limit, so the page is drawn
        // directly each time.
        if (qint64(device.width()) * device.height() <= kMaxCachedPixels) {
            // The cache is rebuilt when Set has dropped it, or when the window has moved to a
            // screen with another pixel ratio.
            if (m_cache.isNull() || m_cacheDpr != dpr) {
                m_cache = QImage(device, QImage::Format_RGB32);
                m_cache.setDevicePixelRatio(dpr);
                m_cache.fill(Qt::white);
                QPainter ip(&m_cache);
                m_document.Render(ip, m_page, m_scale, true);
                m_cacheDpr = dpr;
            }
            p.drawImage(paper.topLeft(), m_cache);
        } else {
            // Direct drawing is clipped to the exposed part of the paper and shifted so that the
            // page's origin sits at the paper's corner.
            p.setClipRect(paper.intersected(event->rect()));
            p.translate(paper.topLeft());
            m_document.Render(p, m_page, m_scale, true);
        }
    }

private:
    const TPrintDocument &m_document;
    int m_page = 0;
    double m_scale = 0.0;
    QImage m_cache;
    qreal m_cacheDpr = 0.0;
};

TPreviewWindow::TPreviewWindow(const TPrintDocument &document, QWidget *parent)
    : QDialog(parent), m_document(document)
{
    // These flags make it a separate top-level window with minimise and maximise buttons rather
    // than a plain dialog frame.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowTitle(m_document.Title().isEmpty() ? QStringLiteral("印刷プレビュー")
                                                : m_document.Title());
    setSizeGripEnabled(false);

    auto *toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->setMovable(false);

    m_print = toolbar->addAction(ThemeIcon("document-print", QStyle::SP_DialogSaveButton, this),
                                 QStringLiteral("印刷"));
    m_print->setShortcut(QKeySequence::Print);
    m_print->setToolTip(QStringLiteral("印刷 (Ctrl+P)"));
    connect(m_print, &QAction::triggered, this, [this] { PrintDocument(); });
    toolbar->addSeparator();

    m_first = toolbar->addAction(ThemeIcon("go-first", QStyle::SP_MediaSkipBackward, this),
                                 QStringLiteral("先頭"));
    m_first->setShortcut(Qt::Key_Home);
    connect(m_first, &QAction::triggered, this, &TPreviewWindow::FirstPage);
    m_previous = toolbar->addAction(ThemeIcon("go-previous", QStyle::SP_ArrowLeft, this),
                                    QStringLiteral("前"));
    m_previous->setShortcut(Qt::Key_PageUp);
    connect(m_previous, &QAction::triggered, this, &TPreviewWindow::PreviousPage);

    m_pageLabel = new QLabel(this);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000 / 000")) + 16);
    toolbar->addWidget(m_pageLabel);

    m_next = toolbar->addAction(ThemeIcon("go-next", QStyle::SP_ArrowRight, this),
                                QStringLiteral("次"));
    m_next->setShortcut(Qt::Key_PageDown);
    connect(m_next, &QAction::triggered, this, &TPreviewWindow::NextPage);
    m_last = toolbar->addAction(ThemeIcon("go-last", QStyle::SP_MediaSkipForward, this),
                                QStringLiteral("最後"));
    m_last->setShortcut(Qt::Key_End);
    connect(m_last, &QAction::triggered, this, &TPreviewWindow::LastPage);
    toolbar->addSeparator();

    QAction *zoomIn = toolbar->addAction(ThemeIcon("zoom-in", QStyle::SP_ArrowUp, this),
                                         QStringLiteral("拡大"));
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, this, &TPreviewWindow::ZoomIn);
    QAction *zoomOut = toolbar->addAction(ThemeIcon("zoom-out", QStyle::SP_ArrowDown, this),
                                          QStringLiteral("縮小"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, this, &TPreviewWindow::ZoomOut);
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_zoomLabel->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000%")) + 12);
    toolbar->addWidget(m_zoomLabel);
    QAction *whole = toolbar->addAction(ThemeIcon("zoom-fit-best", QStyle::SP_FileIcon, this),
                                        QStringLiteral("ページ全体"));
    whole->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(whole, &QAction::triggered, this, &TPreviewWindow::ZoomWholePage);
    QAction *width = toolbar->addAction(ThemeIcon("zoom-fit-width", QStyle::SP_TitleBarMaxButton, this),
                                        QStringLiteral("ページ幅"));
    connect(width, &QAction::triggered, this, &TPreviewWindow::ZoomPageWidth);
    toolbar->addSeparator();
    QAction *close = toolbar->addAction(ThemeIcon("window-close", QStyle::SP_DialogCloseButton, this),
                                        QStringLiteral("閉じる"));
    connect(close, &QAction::triggered, this, &QDialog::reject);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setWidgetResizable(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    QPalette desk = m_scroll->palette();
    desk.setColor(QPalette::Window, kDesk);
    m_scroll->setPalette(desk);
    m_scroll->setBackgroundRole(QPalette::Window);
    m_scroll->viewport()->setAutoFillBackground(true);
    // The filter catches wheel events on the viewport, for Ctrl zooming and for turning pages.
    m_scroll->viewport()->installEventFilter(this);
    m_view = new TPreviewPage(m_document, m_scroll);
    m_scroll->setWidget(m_view);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);

    // Page numbers start at 1; 0 stands for a document without pages.
    m_page = m_document.PageCount() > 0 ? 1 : 0;
    // Maximised by the caller; this is the size where no window manager does that.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    else
        resize(1000, 750);
    // This fits the scale to the viewport for the current zoom mode; showEvent and resizeEvent
    // repeat it once the real sizes are known.
    ApplyZoomMode();
}

TPreviewWindow::~TPreviewWindow() = default;

QString TPreviewWindow::PageLabel() const
{
    // Example: page 3 of 12 reads "3 / 12", and an empty document reads "0 / 0".
    return QStringLiteral("%1 / %2").arg(m_page).arg(PageCount());
}

TPreviewWindow *TPreviewWindow::Show(const TPrintDocument &document, QWidget *parent)
{
    auto *window = new TPreviewWindow(document, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window is not modal and deletes itself when closed, so the document must stay alive
    // until then.
    window->showMaximized();
    return window;
}

void TPreviewWindow::ShowModal(const TPrintDocument &document, QWidget *parent)
{
    // exec runs the window's own event loop; the window lives on the stack and is gone when exec
    // returns.
    TPreviewWindow window(document, parent);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}

void TPreviewWindow::SetPage(int page)
{
    const int count = PageCount();
    // Pages out of range are clamped to the ends: NextPage on the last page stays there, and an
    // empty document stays at 0.
    page = count > 0 ? std::clamp(page, 1, count) : 0;
    if (page != m_page) {
        m_page = page;
        // A new page starts at its top, while the horizontal position is kept.
        m_scroll->verticalScrollBar()->setValue(0);
    }
    // UpdateControls is called even when the page did not change, so the labels and buttons always
    // match it.
    UpdateControls();
}

void TPreviewWindow::FirstPage() { SetPage(1); }
void TPreviewWindow::PreviousPage() { SetPage(m_page - 1); }
void TPreviewWindow::NextPage() { SetPage(m_page + 1); }
void TPreviewWindow::LastPage() { SetPage(PageCount()); }

void TPreviewWindow::SetScale(double scale)
{
    // Keep the point in the middle of the view where it is.
    QScrollBar *h = m_scroll->horizontalScrollBar();
    QScrollBar *v = m_scroll->verticalScrollBar();
    // fx and fy are the fractions of the page at the viewport's centre. Example: a value of 250
    // with a step of 500 in a view 1000 wide gives 0.5; after the view grows to 2000, the bar is
    // set to 750, which centres the same point again.
    const double fx = (h->value() + h->pageStep() / 2.0) / std::max(1, m_view->width());
    const double fy = (v->value() + v->pageStep() / 2.0) / std::max(1, m_view->height());
    // The scale is held between 0.03 and 2.0 pixels per tenth of a millimetre, so repeated zooming
    // stops at either end.
    m_scale = std::clamp(scale, kMinScale, kMaxScale);
    // UpdateControls resizes the page widget, and that must happen before the scroll bars are set
    // against the new size.
    UpdateControls();
    h->setValue(int(std::lround(fx * m_view->width() - h->pageStep() / 2.0)));
    v->setValue(int(std::lround(fy * m_view->height() - v->pageStep() / 2.0)));
}

void TPreviewWindow::ZoomIn()
{
    m_zoomMode = ZoomMode::Fixed;
    // Zooming leaves any fit mode, so later resizes keep this scale.
    SetScale(m_scale * kZoomStep);
}

void TPreviewWindow::ZoomOut()
{
    m_zoomMode = ZoomMode::Fixed;
    SetScale(m_scale / kZoomStep);
}

void TPreviewWindow::ZoomWholePage()
{
    m_zoomMode = ZoomMode::WholePage;
    ApplyZoomMode();
}

void TPreviewWindow::ZoomPageWidth()
{
    m_zoomMode = ZoomMode::PageWidth;
    ApplyZoomMode();
}

void TPreviewWindow::ApplyZoomMode()
{
    if (m_zoomMode == ZoomMode::Fixed) {
        UpdateControls();
        return;
    }
    const QSize paper = m_document.PageSizeTenths();
    const QSize area = m_scroll->maximumViewportSize();
    const double room = 2 * kDeskMargin + kShadow;
    // room is a double, so these divisions keep their fractions. Example: a 2100 by 2970 page in a
    // 1000 by 800 viewport gives byWidth 964/2100, about 0.459, and byHeight 764/2970, about
    // 0.257; the whole-page mode uses 0.257.
    const double byWidth = (area.width() - room) / paper.width();
    const double byHeight = (area.height() - room) / paper.height();
    double scale = byWidth;
    if (m_zoomMode == ZoomMode::WholePage) {
        scale = std::min(byWidth, byHeight);
    } else if (paper.height() * byWidth + room > area.height()) {
        // The page will scroll: leave room for the vertical scroll bar.
        const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
        // In page-width mode, that page at 0.459 would be about 1399 pixels high, more than 800,
        // so the scroll bar's width is taken off before dividing.
        scale = (area.width() - room - bar) / paper.width();
    }
    SetScale(scale);
}

void TPreviewWindow::UpdateControls()
{
    m_view->Set(m_page, m_scale);
    m_pageLabel->setText(PageLabel());
    // At 100%, a tenth of a millimetre on paper is logicalDpiX/254 pixels: at 96 dpi that is about
    // 0.378, so a scale of 0.378 shows 100% and 0.756 shows 200%.
    const double actual = logicalDpiX() / 254.0;
    m_zoomLabel->setText(QStringLiteral("%1%").arg(std::lround(m_scale / actual * 100.0)));
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < PageCount());
    m_last->setEnabled(m_page < PageCount());
    // Printing stays disabled while the document has no pages.
    m_print->setEnabled(PageCount() > 0);
}

QString TPreviewWindow::PrintDocument()
{
    try {
        // The wait cursor is restored on both paths, so a failed print does not leave it set.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QString where = m_document.Print();
        QApplication::restoreOverrideCursor();
        const QFileInfo file(where);
        // An absolute path ending in .pdf is reported as a saved PDF, and anything else as
        // printed.
        if (file.isAbsolute() && where.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            m_status->showMessage(QStringLiteral("PDFを保存しました: %1").arg(where));
        else
            m_status->showMessage(QStringLiteral("印刷しました: %1").arg(where));
        return where;
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        m_status->showMessage(QStringLiteral("印刷できませんでした"));
        ShowErrorMessage(this, ErrorText(e));
        // A failure is shown in both the status bar and an error box, and the empty result tells
        // the caller that nothing was printed.
        return QString();
    }
}

QString TPreviewWindow::StatusText() const
{
    return m_status->currentMessage();
}

void TPreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // In the fit modes the scale is worked out again for the new viewport; a fixed scale only
    // refreshes the controls.
    ApplyZoomMode();
}

void TPreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The viewport has its final size only once the window is shown, so the fit is worked out
    // again here.
    ApplyZoomMode();
}

bool TPreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        // A wheel movement that is purely horizontal is left to the scroll area.
        if (delta == 0)
            return false;
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Ctrl+wheel zooms and consumes the event, leaving any fit mode as the toolbar buttons
            // do.
            delta > 0 ? ZoomIn() : ZoomOut();
            return true;
        }
        // With nothing to scroll, the wheel turns the pages.
        if (m_scroll->verticalScrollBar()->maximum() == 0) {
            // Wheel up goes back a page and wheel down goes forward; the event is consumed so the
            // scroll area does nothing more with it.
            delta > 0 ? PreviousPage() : NextPage();
            return true;
        }
    }
    // In every other case the wheel scrolls the page as usual.
    return QDialog::eventFilter(watched, event);
}
