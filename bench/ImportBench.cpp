// Taking a month of truck-scale weighings into the arrivals: 3,000 lines spread over every
// member-supplier pair of every material and the 30 days of the sample year's first month,
// read, previewed and stored.
#include "Bench.h"
#include "BenchData.h"

#include "common/AppError.h"
#include "db/uFDC.h"
#include "input/ArrivalsImport.h"
#include "master/Zairyo.h"

#include <QFile>
#include <QLocale>

namespace {

constexpr int kLines = 3000;

// The file: a header, then lines of date, slip, material, supplier, member and net kg.
QString WriteMonth(const QString &path)
{
    // The materials and their member-supplier columns come from the program's current database,
    // the copy UseBenchPlant has just made.
    Fdc fdc = FdcCreate(DataPath());
    const TArrivalColumns pairs(fdc);
    QStringList materials;
    TZairyo().MakeList(materials, &fdc);
    QList<std::pair<QString, TArrivalColumn>> targets;
    for (const QString &material : materials)
        for (const TArrivalColumn &column : pairs.Columns(material))
            targets.append({material, column});
    QByteArray bytes = "日付,伝票,品名,仕入先,構成員,正味\n";
    for (int i = 0; i < kLines; ++i) {
        // Lines cycle through every material-column pair in turn, so with 3,000 lines each pair
        // gets several weighings.
        const auto &[material, column] = targets[i % targets.size()];
        // For i=31 the line has date 2024/04/02, slip 31 and net 8,217; the net is quoted because
        // English grouping adds a comma.
        bytes += QStringLiteral("2024/04/%1,%2,%3,%4,%5,\"%6\"\n")
                     .arg(i % 30 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i)
                     .arg(material, column.supplier, column.member)
                     .arg(QLocale(QLocale::English).toString(8000 + i * 7))
                     .toUtf8();
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

void BenchImport(BenchRows &rows, int repetitions, const QString &folder)
{
    for (const BenchScale &scale : BenchScales()) {
        UseBenchPlant(scale, folder, "import");
        const QString path = WriteMonth(folder + "/weighings.csv");
        TImportMapping mapping;
        // The numbers are the file's columns as written: date 1, material 3, supplier 4, member 5,
        // net 6; slip (2) is not mapped, and header skips the first line.
        mapping.SetColumns("date=1,material=3,supplier=4,member=5,quantity=6");
        mapping.header = true;
        // Each net is multiplied by 0.001, so 8217 becomes 8.217.
        mapping.scale = TImportScale::Parse("0.001");
        mapping.mode = TImportMode::Replace;

        // This row reads and previews only; nothing is stored.
        rows.push_back({QString("import: read and preview %1 weighings").arg(kLines), scale.name, MedianMs(repetitions, [&] {
                            PreviewImport(ReadCsvFile(path, TCsvEncoding::Auto), mapping);
                        }),
                        "-"});
        rows.push_back({QString("import: read, preview and store %1 weighings of a month").arg(kLines), scale.name,
                        MedianMs(repetitions, [&] {
                            const TCsvFile file = ReadCsvFile(path, TCsvEncoding::Auto);
                            const TImportPreview preview = PreviewImport(file, mapping);
                            // A preview with errors throws with its error text, so the run stops
                            // instead of timing a store that never happened.
                            if (preview.ErrorCount() > 0)
                                throw AppError(preview.ErrorListText(5));
                            StoreImport(file, preview, mapping.mode, {.again = true});
                        }),
                        "< 1 s"});
    }
}
