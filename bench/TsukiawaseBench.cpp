// The material reconciliation on the sample plant year at each scale: building the
// document of "まとめて印刷" (the sheets of every supplier of the month) and of "産出者毎"
// (the sheets of every producer), as the preview gets it.
#include "Bench.h"

#include "BenchData.h"

#include "platform/PrintDocument.h"
#include "reports/uTsukiawase.h"

void BenchTsukiawase(BenchRows &rows, int repetitions, const QString &folder)
{
    const std::pair<TfTsukiawase::Sheets, const char *> documents[] = {
        {TfTsukiawase::Sheets::Month, "the sheets of every supplier of the month"},
        {TfTsukiawase::Sheets::Producers, "the sheets of every producer of the month"},
    };
    for (const BenchScale &scale : BenchScales()) {
        UseBenchPlant(scale, folder, QStringLiteral("tsukiawase"));
        TfTsukiawase screen;
        for (const auto &[sheets, what] : documents) {
            int pages = 0;
            const double ms = MedianMs(repetitions, [&, sheets = sheets] {
                TPrintDocument doc;
                screen.BuildSheets(doc, sheets);
                pages = doc.PageCount();
            });
            rows.push_back({QStringLiteral("reconciliation: build %1 (%2 pages)").arg(QString::fromUtf8(what)).arg(pages),
                            scale.name, ms, sheets == TfTsukiawase::Sheets::Month ? QStringLiteral("< 200 ms") : QStringLiteral("-")});
        }
    }
}
