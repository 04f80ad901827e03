// The previous-year mix shipments screen and the meter screen on the sample plant year at
// each scale: opening each until it is painted, a year step of the previous-year screen
// (the snapshot year and the recorded year by turns), and each save.
#include "Bench.h"
#include "BenchData.h"

#include "input/Unit14.h"
#include "input/uEnergy.h"

#include <QApplication>
#include <QPushButton>

namespace {

void Paint()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

void BenchYearInput(BenchRows &rows, int repetitions, const QString &folder)
{
    for (const BenchScale &scale : BenchScales()) {
        UseBenchPlant(scale, folder, "year");

        rows.push_back({"input: open the previous-year shipments screen", scale.name, MedianMs(repetitions, [] {
                            TForm14 form;
                            form.show();
                            Paint();
                        }),
                        "< 100 ms"});
        {
            TForm14 form;
            form.show();
            Paint();
            // ▶ shows the sample year's recorded shipments, ◀ the stored snapshot before it.
            bool forward = true;
            rows.push_back({"input: year step on the previous-year shipments screen", scale.name,
                            MedianMs(repetitions, [&] {
                                (forward ? form.NextButton() : form.PreviousButton())->click();
                                forward = !forward;
                                Paint();
                            }),
                            "< 100 ms"});
            rows.push_back({"input: store the previous-year snapshot (what closing does)", scale.name,
                            MedianMs(repetitions, [&] { form.PutData(); }), "< 100 ms"});
        }

        rows.push_back({"input: open the meter screen", scale.name, MedianMs(repetitions, [] {
                            TfEnergy form;
                            form.show();
                            Paint();
                        }),
                        "< 100 ms"});
        TfEnergy form;
        form.show();
        Paint();
        rows.push_back({"input: save the meter year (the save button)", scale.name,
                        MedianMs(repetitions, [&] { form.SaveButton()->click(); }), "< 100 ms"});
    }
}
