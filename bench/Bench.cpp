// Measures the operations whose speed the office notices, on sample plant years made for
// the run in a private folder (the user's settings and database are never touched). Run
// by hand:
//   build/pMelsuto-bench [repetitions [area ...]]
// (areas: database grid input monthbooks yearinput nippou geppou summary shipmentusage
// tsukiawase import; all without any). Prints one table: operation, scale, median time, target. Each area adds its rows.
#include "Bench.h"

#include "db/Engine.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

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

    const QString folder = root.path();
    const std::pair<const char *, std::function<void(BenchRows &)>> areas[] = {
        {"database", [&](BenchRows &rows) { BenchDatabase(rows, n, folder); }},
        {"grid", [&](BenchRows &rows) { BenchGrid(rows, n); }},
        {"input", [&](BenchRows &rows) { BenchInput(rows, n, folder); }},
        {"monthbooks", [&](BenchRows &rows) { BenchMonthBooks(rows, n, folder); }},
        {"yearinput", [&](BenchRows &rows) { BenchYearInput(rows, n, folder); }},
        {"nippou", [&](BenchRows &rows) { BenchNippou(rows, n, folder); }},
        {"geppou", [&](BenchRows &rows) { BenchGeppou(rows, n, folder); }},
        {"summary", [&](BenchRows &rows) { BenchSummary(rows, n, folder); }},
        {"shipmentusage", [&](BenchRows &rows) { BenchShipmentUsage(rows, n, folder); }},
        {"tsukiawase", [&](BenchRows &rows) { BenchTsukiawase(rows, n, folder); }},
        {"import", [&](BenchRows &rows) { BenchImport(rows, n, folder); }},
    };
    QStringList chosen;
    for (int i = 2; i < argc; ++i)
        chosen << QString::fromLocal8Bit(argv[i]);

    BenchRows rows;
    for (const auto &[name, run] : areas)
        if (chosen.isEmpty() || chosen.contains(QLatin1String(name)))
            run(rows);

    QTextStream out(stdout);
    out << QString("%1 | %2 | %3 | %4\n").arg("operation", -76).arg("scale", -8).arg("median", 11).arg("target");
    for (const BenchRow &row : rows)
        out << QString("%1 | %2 | %3 | %4\n")
                   .arg(row.operation, -76)
                   .arg(row.scale, -8)
                   .arg(QString::number(row.medianMs, 'f', 2) + " ms", 11)
                   .arg(row.target);
    return 0;
}
