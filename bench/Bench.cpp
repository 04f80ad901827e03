// Measures the operations whose speed the office notices, on files made for the run in a
// private folder (the user's settings and database are never touched). Run by hand:
//   build/pMelsuto-bench [repetitions]
// Prints one table: operation, median time, target.
#include "common/RegistryUtility.h"
#include "db/Engine.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "platform/MessageBox.h"
#include "shell/uMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Row {
    QString operation;
    double medianMs;
    QString target;
};

double MedianMs(int repetitions, const std::function<void()> &operation)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        operation();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Insert(FdcQuery &q, int i)
{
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

int main(int argc, char **argv)
{
    QTemporaryDir root;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path()));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    SetMessageHandler([](MessageKind, const QString &text) {
        QTextStream(stderr) << "message: " << text << Qt::endl;
    });
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;

    const QString file = root.path() + "/BENCH.FDB";
    PutKeyValue("プラントデータ", file);
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    QElapsedTimer create;
    create.start();
    CheckDB();
    const double createMs = create.nsecsElapsed() / 1e6;

    std::vector<Row> rows;
    rows.push_back({"create a new database file (CheckDB)", createMs, "-"});
    rows.push_back({"CheckDB on an existing file", MedianMs(n, [] { CheckDB(); }), "< 300 ms"});
    rows.push_back({"start-up: main window created and shown", MedianMs(n, [] {
                        TfMain window;
                        window.show();
                        QApplication::processEvents();
                    }),
                    "< 1000 ms"});
    rows.push_back({"open a connection and run one select", MedianMs(n, [&] {
                        Fdc fdc = FdcCreate(file);
                        fdc.Query().SetSql({"select count(*) as n from ZairyoKubun"});
                        fdc.Query().Open();
                    }),
                    "-"});

    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    int i = 0;
    rows.push_back({"insert, committed on its own", MedianMs(n, [&] {
                        Insert(q, ++i);
                        fdc.Commit();
                    }),
                    "-"});
    rows.push_back({"1000 inserts in one transaction, one prepared statement", MedianMs(std::max(3, n / 4), [&] {
                        for (int k = 0; k < 1000; ++k)
                            Insert(q, ++i);
                        fdc.Commit();
                    }),
                    "-"});

    QTextStream out(stdout);
    out << QString("%1 | %2 | %3\n").arg("operation", -58).arg("median", 12).arg("target");
    for (const Row &row : rows)
        out << QString("%1 | %2 | %3\n")
                   .arg(row.operation, -58)
                   .arg(QString::number(row.medianMs, 'f', 2) + " ms", 12)
                   .arg(row.target);
    return 0;
}
