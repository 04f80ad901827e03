// The benchmark's plant years: each scale's sample file made once, copied for each area.
#include "BenchData.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/RegistryUtility.h"
#include "db/uFDC.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

namespace {

// One sample file per scale, with how long making it took and how many arrivals it holds; an empty
// file path means the sample has not been made yet.
struct Made {
    QString file;
    double ms = 0;
    int arrivals = 0;
};

// The sample files made in this run, by FileStem of their scale.
QHash<QString, Made> &MadeFiles()
{
    // The table lives for the whole run and is keyed only by FileStem, so a second call for the
    // same scale reuses the first sample.
    static QHash<QString, Made> made;
    return made;
}

QString FileStem(const BenchScale &scale)
{
    // The stem carries members and materials, e.g. 8 members and 60 materials give "K8N60".
    return QStringLiteral("K%1N%2").arg(scale.options.members).arg(scale.options.materials);
}

} // namespace

const std::vector<BenchScale> &BenchScales()
{
    // The list is built once on first call: the first scale keeps every DemoOptions default, and
    // the second overrides only members and materials.
    static const std::vector<BenchScale> scales = [] {
        DemoOptions large;
        large.members = 8;
        large.materials = 60;
        return std::vector<BenchScale>{{QStringLiteral("K=3 N=12"), DemoOptions{}}, {QStringLiteral("K=8 N=60"), large}};
    }();
    return scales;
}

QString UseBenchPlant(const BenchScale &scale, const QString &folder, const QString &stem)
{
    const QString sample = folder + QStringLiteral("/sample-") + FileStem(scale) + QStringLiteral(".FDB");
    // operator[] inserts an empty Made on first use, which is what makes the isEmpty check below
    // build the sample.
    Made &made = MadeFiles()[FileStem(scale)];
    if (made.file.isEmpty()) {
        QElapsedTimer timer;
        timer.start();
        MakeDemoData(sample, scale.options);
        // Only MakeDemoData is timed; the arrival count after it is not.
        made.ms = timer.nsecsElapsed() / 1e6;
        made.file = sample;
        Fdc fdc = FdcCreate(sample);
        fdc.Query().SetSql({QStringLiteral("select count(*) as n from Nyuka")});
        fdc.Query().Open();
        made.arrivals = fdc.Query().FieldByName(QStringLiteral("n")).AsInteger();
    }

    const QString file = folder + QLatin1Char('/') + stem + QLatin1Char('-') + FileStem(scale) + QStringLiteral(".FDB");
    // The old copy is removed first because QFile::copy does not overwrite, so each caller starts
    // from the untouched sample.
    QFile::remove(file);
    if (!QFile::copy(sample, file))
        throw AppError(QStringLiteral("cannot copy %1 to %2").arg(sample, file));
    // The copy is made owner-readable and writable whatever permissions it got from the sample.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    const QDate start = scale.options.yearStart;
    SetDataPath(file);
    PutKeyValue(QStringLiteral("プラントデータ"), file);
    // The period runs from the year's start to NextSimebi of it, and the plant year to NendoSimebi
    // of it, each pair separated by a tab.
    PutKeyValue(QStringLiteral("プラント期間"), DateToStr(start) + QLatin1Char('\t') + DateToStr(NextSimebi(start)));
    PutKeyValue(QStringLiteral("プラント年度"), DateToStr(start) + QLatin1Char('\t') + DateToStr(NendoSimebi(start)));
    return file;
}

double BenchPlantMs(const BenchScale &scale)
{
    // value() returns a default Made for a scale not yet made, hence 0.
    return MadeFiles().value(FileStem(scale)).ms;
}

int BenchPlantArrivals(const BenchScale &scale)
{
    return MadeFiles().value(FileStem(scale)).arrivals;
}
