/*
 * Turns line breaks into \n, drops one trailing break, then splits into lines and each line into
 * TAB cells; empty text gives one row holding one empty cell.
 */
#include "platform/GridText.h"

QList<QStringList> SplitPastedBlock(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QList<QStringList> rows;
    for (const QString &line : text.split(QLatin1Char('\n')))
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}
