// Taking a truck-scale CSV file into the arrivals from the command line: one summary line on
// success, one line per line in error with nothing stored, a second import refused.
#include "Fixtures.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

using Fixtures::WriteFile;

// Column numbers count from 1: date is the first column and quantity is the eighth (正味).
const QStringList kMap = {"--map", "date=1,material=3,supplier=4,member=5,quantity=8"};

} // namespace

TEST(ImportArrivalsCommand, StoresRefusesAndSaysWhy)
{
    TestEnv::ResetSettings();
    const QString db = TestEnv::NewDatabasePath(QStringLiteral("cli"));
    Fixtures::MakeSmallPlant(db);
    // The good file is cp932 with a header row and quoted thousands separators: 12,345 and 1,000
    // at --scale 0.001 give 12.345 and 1.000, which is the total of 13.345.
    QStringEncoder cp932("windows-31j");
    const QString good = WriteFile(cp932.encode(QStringLiteral("日付,伝票,品名,仕入先,構成員,総重量,空車,正味\r\n"
                                                               "2024/04/02,1,6号砕石,山田砕石,東邦建設,\"22,345\",\"10,000\",\"12,345\"\r\n"
                                                               "2024/04/03,2,6号砕石,川村石油,南海舗装,\"9,000\",\"8,000\",\"1,000\"\r\n")),
                                   "good.csv");
    const QString bad = WriteFile(QStringLiteral("2024/04/02,1,6号砕石,山田砕石,東邦建設,,,1\n"
                                                 "2024/04/31,2,6号砕石,山田砕石,東邦建設,,,1\n"
                                                 "2024/04/03,3,砂利,山田砕石,東邦建設,,,1\n")
                                      .toUtf8(),
                                  "bad.csv");
    const QStringList importGood = QStringList{"--import-arrivals", good} + kMap
                                   + QStringList{"--header", "--encoding", "cp932", "--scale", "0.001", "--db", db};

    struct Case {
        const char *name;
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
        bool stores;
    };
    // The cases run in order on one database: "again" is refused because the case before it stored
    // the file, and the last case imports it once more with --again and replace.
    const Case cases[] = {
        {"lines in error", QStringList{"--import-arrivals", bad, "--db", db} + kMap, 1, "",
         bad + ":2: 日付ではありません: 「2024/04/31」\n" + bad + ":3: 材料名「砂利」は登録されていません\n"
             "pMelsuto: 2 行にエラーがあるため何も保存していません。\n",
         false},
        {"no --map", {"--import-arrivals", good, "--db", db}, 1, "",
         "pMelsuto: --import-arrivals needs --map date=N,material=N,supplier=N,member=N,quantity=N\n", false},
        {"a column given twice", QStringList{"--import-arrivals", good, "--db", db, "--map", "date=1,material=1,supplier=4,member=5,quantity=8"},
         1, "", "pMelsuto: 1 列目が二つの項目に指定されています。\n", false},
        {"an unknown mode", importGood + QStringList{"--mode", "sum"}, 1, "",
         "pMelsuto: --mode は add か replace にしてください: sum\n", false},
        {"the good file", importGood, 0,
         "2 行を取り込みました（2024/04/02〜2024/04/03、2 件、合計 13.345）。\n", "", true},
        {"the good file again", importGood, 1, "", "", false},
        {"the good file again, asked for", importGood + QStringList{"--again", "--mode", "replace"}, 0,
         "2 行を取り込みました（2024/04/02〜2024/04/03、2 件、合計 13.345）。\n", "", true},
    };
    // Arrivals and the import record are captured before each run, so a change marks the run as
    // one that stored.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QStringList> before = Fixtures::ArrivalsAndImports(db);
        const TestEnv::Outcome run = TestEnv::RunProgram(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        // An empty expected error with a failing exit marks the duplicate refusal; only its start
        // and end are checked, because its middle holds the path of the earlier import.
        if (c.err.isEmpty() && c.exitCode != 0) {
            EXPECT_TRUE(run.err.startsWith("pMelsuto: このファイルと同じ内容は ")) << run.err.toStdString();
            EXPECT_TRUE(run.err.endsWith("good.csv（2 行）として取り込み済みです。もう一度取り込むには --again を付けてください。\n"))
                << run.err.toStdString();
            EXPECT_EQ(run.err.count('\n'), 1);
        } else {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(Fixtures::ArrivalsAndImports(db) != before, c.stores);
    }
    // Replaced, not added: the figure of the slip once.
    EXPECT_EQ(TestEnv::Select(db, "select count(*) as n from Nyuka where Hiduke = '2024-04-02'", {"n"}),
              QList<QStringList>{{"1"}});
}
