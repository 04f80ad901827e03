// A child that saves through the arrivals screen over and over: the screen on a database,
// its month filled on every day and in every column with one figure per round, saved
// through the screen's own save. Each round's figure is the round number plus a quarter,
// so a month holds one round's figures or another's.
//   melsuto_save_loop DATABASE               the stored month, again and again until the
//                                            process is killed
//   melsuto_save_loop DATABASE MONTH COUNT   COUNT months one after the other from MONTH
//                                            (YYYY-MM), each saved once; no setting changes
// Given months, the child opens the screen on each, says "ready" on its output and waits for
// a line on its input before it saves (an input that ends lets it go on), so that a test can
// make the saves of several children meet.
// A save the database refuses (another program saving the same month at that moment, say)
// is written to the error output and made again; after 20 refusals in a row the child
// gives up with exit code 1. Messages the screen shows go to the error output.
#include "common/AppError.h"
#include "common/PlantPeriod.h"
#include "common/RegistryUtility.h"
#include "db/Engine.h"
#include "db/uFDC.h"
#include "input/Unit3.h"
#include "platform/MessageBox.h"
#include "platform/StringGrid.h"

#include <QApplication>
#include <QTextStream>

#include <iostream>
#include <string>

#include <memory>

namespace {

int g_refused = 0;

// Fills the shown month with the round's figure and saves it; false when the save was refused.
bool SaveRound(TForm3 &form, int round)
{
    TStringGrid *grid = form.Grid();
    const QString figure = QString::number(round) + QStringLiteral(".25");
    for (int col = 1; col < grid->ColCount(); ++col)
        for (int row = TForm3::kFirstDayRow; row < grid->RowCount() - 1; ++row)
            grid->SetCells(col, row, figure);
    try {
        form.Save();
        return true;
    } catch (const std::exception &e) {
        QTextStream(stderr) << ErrorText(e) << Qt::endl;
        ++g_refused;
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    PrepareEmbeddedEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageHandler([](MessageKind, const QString &text) { QTextStream(stderr) << text << Qt::endl; });
    if (argc != 2 && argc != 4)
        return 2;
    SetDataPath(QString::fromLocal8Bit(argv[1]));
    QDate first;
    int count = 0; // 0: the stored month until killed
    if (argc == 4) {
        first = QDate::fromString(QString::fromLatin1(argv[2]) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        count = QByteArray(argv[3]).toInt();
        if (!first.isValid() || count < 1)
            return 2;
    }
    const TSettingsOverlay ownSettings; // the months of this run are never stored

    std::unique_ptr<TForm3> form;
    int refusedInARow = 0;
    for (int round = 1; count == 0 || round <= count;) {
        if (!form) {
            if (count > 0)
                PutPlantMonth(first.addMonths(round - 1));
            form = std::make_unique<TForm3>();
            if (count > 0) {
                QTextStream(stdout) << "ready" << Qt::endl;
                std::string go;
                std::getline(std::cin, go);
            }
        }
        if (!SaveRound(*form, round)) {
            if (++refusedInARow == 20)
                return 1;
            continue;
        }
        refusedInARow = 0;
        ++round;
        if (count > 0)
            form.reset(); // the next round saves the next month
    }
    QTextStream(stdout) << count << " months saved, " << g_refused << " saves refused" << Qt::endl;
    return 0;
}
