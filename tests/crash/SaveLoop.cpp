// The child the crash test kills: the arrivals screen on a database, its month filled on
// every day and in every column with one figure per round, saved over and over through the
// screen's own save, until the process is killed. Each round's figure is the round number
// plus a quarter, so a month holds one round's figures or another's.
//   melsuto_save_loop DATABASE
#include "db/Engine.h"
#include "db/uFDC.h"
#include "input/Unit3.h"
#include "platform/StringGrid.h"

#include <QApplication>

int main(int argc, char **argv)
{
    PrepareEmbeddedEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SetDataPath(QString::fromLocal8Bit(argv[1]));
    TForm3 form;
    TStringGrid *grid = form.Grid();
    for (int round = 1;; ++round) {
        const QString figure = QString::number(round) + QStringLiteral(".25");
        for (int col = 1; col < grid->ColCount(); ++col)
            for (int row = TForm3::kFirstDayRow; row < grid->RowCount() - 1; ++row)
                grid->SetCells(col, row, figure);
        form.Save();
    }
}
