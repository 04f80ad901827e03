#pragma once
// Reading a block of cells pasted from the clipboard (as a spreadsheet copies them): rows
// separated by line breaks ("\r\n" or "\n"), cells by TABs; one trailing line break ends the
// last row without adding an empty one.
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the block, each as its cells' texts.
QList<QStringList> SplitPastedBlock(QString text);
