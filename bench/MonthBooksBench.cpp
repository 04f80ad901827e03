// The materials-used and opening-stock screens on the sample plant year at each scale:
// opening each (the materials-used screen also works out and stores the heavy oil), a
// month step, and "登録".
#include "Bench.h"
#include "BenchData.h"

#include "input/Unit5.h"
#include "input/Unit8.h"
#include "platform/Unit6.h"

#include <QApplication>
#include <QPushButton>

namespace {

// Shows the screen and lets it paint.
template <class Screen>
void Shown(Screen &screen)
{
    screen.show();
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

void BenchMonthBooks(BenchRows &rows, int repetitions, const QString &folder)
{
    for (const BenchScale &scale : BenchScales()) {
        UseBenchPlant(scale, folder, "books");

        rows.push_back({"materials used: open the screen (heavy oil worked out and stored)", scale.name,
                        MedianMs(repetitions, [] {
                            TForm5 form;
                            Shown(form);
                        }),
                        "< 100 ms"});
        TForm5 used;
        Shown(used);
        bool forward = true;
        rows.push_back({"materials used: month step", scale.name, MedianMs(repetitions, [&] {
                            (forward ? used.Frame()->NextButton() : used.Frame()->PreviousButton())->click();
                            forward = !forward;
                            QApplication::processEvents();
                        }),
                        "< 100 ms"});
        rows.push_back({"materials used: 登録 (the month saved and shown again)", scale.name,
                        MedianMs(repetitions, [&] { used.SaveButton()->click(); }), "< 100 ms"});

        rows.push_back({"opening stock: open the screen", scale.name, MedianMs(repetitions, [] {
                            TForm8 form;
                            Shown(form);
                        }),
                        "< 100 ms"});
        TForm8 stock;
        Shown(stock);
        rows.push_back({"opening stock: 登録 (thirteen months of every shipping name)", scale.name,
                        MedianMs(repetitions, [&] { stock.SaveButton()->click(); }), "< 100 ms"});
    }
}
