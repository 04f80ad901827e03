// Database and start-up: creating a file, start-up on the sample year at each scale
// (CheckDB and the main window), and what single statements cost inside and outside a
// transaction.
#include "Bench.h"
#include "BenchData.h"

#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "shell/uMain.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

void Insert(FdcQuery &q, int i)
{
    // The SQL is set again on every call; each call adds one Nyuka row with fixed ids of 1, a date
    // cycling over 30 days from 2024/04/01 (i=31 gives 2024/04/02), and InValue i*0.5.
    q.SetSql({"insert into Nyuka (Hiduke, KouseiID, ShiiresakiID, ZairyoID, InValue)",
              "values (:A, :B, :C, :D, :E)"});
    q.SetDate("A", QDate(2024, 4, 1).addDays(i % 30));
    q.SetInteger("B", 1);
    q.SetInteger("C", 1);
    q.SetInteger("D", 1);
    q.SetFloat("E", i * 0.5);
    q.ExecSQL();
}

} // namespace

void BenchDatabase(BenchRows &rows, int n, const QString &folder)
{
    const QString file = folder + "/BENCH.FDB";
    // The settings point at a file that does not exist yet, so the single CheckDB below is timed
    // once, not as a median, because a file is only created the first time.
    PutKeyValue("プラントデータ", file);
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    QElapsedTimer create;
    create.start();
    CheckDB();
    const double createMs = create.nsecsElapsed() / 1e6;

    rows.push_back({"create a new database file (CheckDB)", "-", createMs, "-"});
    rows.push_back({"open a connection and run one select", "-", MedianMs(n, [&] {
                        // Each repetition opens its own connection, so the row counts connecting
                        // as well as the select.
                        Fdc fdc = FdcCreate(file);
                        fdc.Query().SetSql({"select count(*) as n from ZairyoKubun"});
                        fdc.Query().Open();
                    }),
                    "-"});

    // Start-up on an existing file: the program's database is the sample year.
    for (const BenchScale &scale : BenchScales()) {
        // BenchPlantArrivals and BenchPlantMs only hold values after this call has made the
        // sample.
        UseBenchPlant(scale, folder, "startup");
        rows.push_back({QString("create the sample plant year (--demo-data): %1 arrivals").arg(BenchPlantArrivals(scale)),
                        scale.name, BenchPlantMs(scale), "-"});
        rows.push_back({"start-up: CheckDB on an existing file", scale.name, MedianMs(n, [] { CheckDB(); }), "< 300 ms"});
        rows.push_back({"start-up: main window created and shown", scale.name, MedianMs(n, [] {
                            TfMain window;
                            window.show();
                            QApplication::processEvents();
                        }),
                        "< 1000 ms"});
    }

    // The inserts go to BENCH.FDB by its path, whatever database the loop above left as the
    // program's.
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    // One counter is shared by both insert rows, so their dates keep cycling instead of
    // restarting.
    int i = 0;
    rows.push_back({"insert, committed on its own", "-", MedianMs(n, [&] {
                        Insert(q, ++i);
                        fdc.Commit();
                    }),
                    "-"});
    // This row has at least 3 repetitions: n=20 gives 5, and n=8 gives 3.
    rows.push_back({"1000 inserts in one transaction, one prepared statement", "-", MedianMs(std::max(3, n / 4), [&] {
                        for (int k = 0; k < 1000; ++k)
                            Insert(q, ++i);
                        fdc.Commit();
                    }),
                    "-"});
}
