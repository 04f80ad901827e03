// The mix shipment status and the usage breakdown on the sample plant year at each scale,
// in March, the month with the longest walk back over the year: the refill a month step
// runs (and the repaint), and building the print document. On the large year also the
// usage breakdown's earlier months asked month by month for every column, once, against
// the year read once.
#include "Bench.h"
#include "BenchData.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "reports/Unit19.h"
#include "reports/Unit9.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

const QDate kMarch(2025, 3, 1);

// A month step's refill of the shown screen, painted.
template <class Screen>
void MeasureScreen(BenchRows &rows, int repetitions, const BenchScale &scale, const QString &name)
{
    Screen screen;
    screen.show();
    QApplication::processEvents();
    rows.push_back({name + ": month step into March (grids refilled and painted)", scale.name, MedianMs(repetitions, [&] {
                        screen.Refresh();
                        QApplication::processEvents();
                    }),
                    "< 200 ms"});
    rows.push_back({name + ": build the print document", scale.name, MedianMs(repetitions, [&] {
                        TPrintDocument doc;
                        screen.BuildDocument(doc);
                    }),
                    "< 100 ms"});
}

} // namespace

void BenchShipmentUsage(BenchRows &rows, int repetitions, const QString &folder)
{
    for (const BenchScale &scale : BenchScales()) {
        UseBenchPlant(scale, folder, "shipment-usage");
        PutKeyValue(SettingName::PlantPeriod, QStringLiteral("2025/03/01\t2025/03/31"));
        MeasureScreen<TForm9>(rows, repetitions, scale, QStringLiteral("mix shipment status"));
        MeasureScreen<TForm19>(rows, repetitions, scale, QStringLiteral("usage breakdown"));
    }

    const BenchScale &large = BenchScales().back();
    UseBenchPlant(large, folder, "shipment-usage");
    PutKeyValue(SettingName::PlantPeriod, QStringLiteral("2025/03/01\t2025/03/31"));
    TForm19 screen;
    QList<int> names;
    for (int col = TForm19::kFirstNameCol; col <= screen.LastNameCol(); ++col)
        names.append(screen.Grid()->Cells(col, TForm19::kIdRow).toInt());
    const double yearMs = MedianMs(repetitions, [&] {
        Fdc fdc = FdcCreate(DataPath());
        const TArrivalDays arrivals(fdc.Query(), QDate(2024, 4, 1), kMarch);
        const TEarlierUse earlier(fdc.Query(), QDate(2024, 4, 1), kMarch, arrivals);
        for (const int zid : names)
            earlier.Of(zid);
    });
    rows.push_back({QString("usage breakdown: earlier months of %1 columns, the year read once").arg(names.size()),
                    large.name, yearMs, "-"});
    QElapsedTimer single;
    single.start();
    for (const int zid : names)
        Adjust1(zid, kMarch);
    const double singleMs = single.nsecsElapsed() / 1e6;
    rows.push_back({QString("usage breakdown: the same asked month by month, once (%1 times slower)")
                        .arg(singleMs / yearMs, 0, 'f', 0),
                    large.name, singleMs, "-"});
}
