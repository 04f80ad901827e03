// The parts every screen is built from: font, title, status bar.
#include "platform/ScreenParts.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWidget>

// Sets the size in pixels, not points, so text keeps the same pixel height whatever the display's
// DPI.
QFont ScreenFont()
{
    // One Japanese face with proportional Latin letters and digits for every text.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(15);
    return font;
}

// An invalid fixedClientSize leaves the screen resizable and its size to the caller.
void SetUpScreen(QWidget *screen, const QString &title, QSize fixedClientSize)
{
    screen->setWindowTitle(title);
    screen->setFont(ScreenFont());
    if (fixedClientSize.isValid())
        screen->setFixedSize(fixedClientSize);
}

void SetUpResizableScreen(QWidget *screen, const QString &title, QSize size)
{
    // The flags are set before anything else because changing window flags hides a widget that is
    // already shown.
    screen->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    SetUpScreen(screen, title);
    if (size.isValid()) {
        screen->resize(size);
        // The minimum never exceeds 640 × 400 or the given size: 800 × 300 gives a minimum of 640
        // × 300.
        screen->setMinimumSize(size.boundedTo(QSize(640, 400)));
    } else {
        screen->setMinimumSize(640, 400);
        // The normal size is set before maximizing so that restoring the window has a sensible
        // size to return to.
        screen->resize(1024, 720);
        screen->setWindowState(Qt::WindowMaximized);
    }
}

void FillScreenWhenMaximized(QWidget *screen)
{
    // Deferred to the event loop so it runs after the window is shown and the maximize has taken
    // effect; a window that is not maximized by then is left alone.
    QTimer::singleShot(0, screen, [screen] {
        const QScreen *display = screen->screen();
        if (!display || !(screen->windowState() & Qt::WindowMaximized))
            return;
        const QRect available = display->availableGeometry();
        if (screen->frameGeometry().size() != available.size())
            screen->setGeometry(available);
    });
}

QStatusBar *MakeStatusBar(QWidget *parent, int panelCount, int panelWidth, QList<QLabel *> *panels)
{
    // The bar owns every panel label; panels, when given, only receives pointers to them in order.
    auto *bar = new QStatusBar(parent);
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < panelCount; ++i) {
        auto *panel = new QLabel(bar);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setFixedWidth(panelWidth);
        bar->addWidget(panel);
        if (panels)
            panels->append(panel);
    }
    return bar;
}

int PlaceAtBottom(QWidget *bar)
{
    const QWidget *parent = bar->parentWidget();
    const int height = bar->sizeHint().height();
    // Spans the parent's full width at its bottom edge; bar must have a parent. The returned
    // height lets the caller shrink the space above.
    bar->setGeometry(0, parent->height() - height, parent->width(), height);
    return height;
}

void FitListColumns(QTreeWidget *list, const QList<int> &figureColumns)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int col : figureColumns) {
        // Only the heading and rows present now are aligned; rows added later keep the default
        // alignment.
        list->headerItem()->setTextAlignment(col, right);
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            list->topLevelItem(row)->setTextAlignment(col, right);
    }
    const bool stretched = list->header()->stretchLastSection();
    for (int col = 0; col < list->columnCount(); ++col) {
        if (list->isColumnHidden(col) || (stretched && col == list->columnCount() - 1))
            continue; // a stretched last column takes the room that is left
        list->resizeColumnToContents(col); // the widest text or the heading
        list->setColumnWidth(col, list->columnWidth(col) + 12);
    }
}

void ExchangeItem(QTreeWidget *list, int a, int b)
{
    QTreeWidgetItem *rowA = list->topLevelItem(a);
    QTreeWidgetItem *rowB = list->topLevelItem(b);
    if (!rowA || !rowB || a == b)
        return;
    // Swaps only the column texts, not item data, icons or alignment.
    for (int column = 0; column < list->columnCount(); ++column) {
        const QString saved = rowA->text(column);
        rowA->setText(column, rowB->text(column));
        rowB->setText(column, saved);
    }
}
