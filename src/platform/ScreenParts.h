#pragma once
// The parts every screen is built from: its font and title, and the status bar along its
// bottom.
#include <QFont>
#include <QList>
#include <QSize>
#include <QString>

class QLabel;
class QStatusBar;
class QTreeWidget;
class QWidget;

// The font of every screen: IPA P Gothic at 15 pixels.
QFont ScreenFont();

// Gives screen its title and the screen font, and the fixed client size when one is given.
void SetUpScreen(QWidget *screen, const QString &title, QSize fixedClientSize = {});

// Gives screen its title and the screen font, the client size it opens at (invalid:
// maximised), and lets the user resize and maximise it.
void SetUpResizableScreen(QWidget *screen, const QString &title, QSize size);
// A screen shown maximised fills the screen's available area also where no window manager
// maximises it (a bare X display). Call from its showEvent.
void FillScreenWhenMaximized(QWidget *screen);

// A status bar without a size grip holding panelCount panels (sunken labels) of
// panelWidth each; the panels are appended to *panels when given. The bar is not placed:
// put it into a layout, or along the bottom with PlaceAtBottom.
QStatusBar *MakeStatusBar(QWidget *parent, int panelCount, int panelWidth, QList<QLabel *> *panels = nullptr);

// Lays bar across the bottom of its parent at the height it asks for; returns that height.
int PlaceAtBottom(QWidget *bar);

// After a list is filled: the figures of figureColumns right-aligned (header included),
// and every shown column as wide as its widest text or heading.
void FitListColumns(QTreeWidget *list, const QList<int> &figureColumns);

// Swaps the texts of rows a and b of a list (caption column and sub-columns); anything
// else of the rows (data, selection, check state) stays with the row position. The order
// editors move a row up or down with it.
void ExchangeItem(QTreeWidget *list, int a, int b);
