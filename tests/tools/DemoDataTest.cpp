// The sample plant year: made from the command line, opened in every screen, refused on an
// existing file or bad options, the same for the same options, and consistent where the
// screens and reports rely on it.
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/Unit3.h"
#include "master/Shiiresaki.h"
#include "master/uEditKouseiin.h"
#include "master/uEditZairyo.h"
#include "master/uMitsudo.h"
#include "master/uShiiresaki.h"
#include "master/uZairyoKubun.h"
#include "platform/DropDownBox.h"
#include "platform/StringGrid.h"
#include "reports/uNyukaGeppou.h"
#include "reports/uNyukaNippouPrint.h"
#include "tools/DemoData.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTreeWidget>

#include <gtest/gtest.h>

// Lets gtest print a QString as quoted text in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Every row of the statement, each as its fields joined with "|".
QStringList Rows(const QString &file, const QString &sql, const QStringList &fields)
{
    // Each call opens its own connection to the file, so every query reads what the file holds at
    // that moment.
    Fdc fdc = FdcCreate(file);
    FdcQuery &q = fdc.Query();
    q.SetSql({sql});
    q.Open();
    QStringList rows;
    // Rows come back in the order the SQL gives, so callers that compare lists add an order by.
    for (; !q.Eof(); q.Next()) {
        QStringList values;
        for (const QString &field : fields)
            values << q.FieldByName(field).AsString();
        // For example, fields {"ID", "Ord"} on a row with ID 3 and Ord 1 give "3|1".
        rows << values.join('|');
    }
    return rows;
}

// Reads the column aliased V from the first row, so every query passed here names its value "as
// V"; with no rows the result is an empty QString.
QString One(const QString &file, const QString &sql)
{
    const QStringList rows = Rows(file, sql, {"V"});
    return rows.isEmpty() ? QString() : rows.first();
}

// An empty result from One converts to 0.
double Number(const QString &file, const QString &sql)
{
    return One(file, sql).toDouble();
}

// What the tables hold: master rows whole, the year's rows as counts and weighted sums.
QStringList Contents(const QString &file)
{
    // The master tables are compared whole, row by row in ID order; the transaction tables are cut
    // down to one line each so that two files can be compared cheaply.
    QStringList all;
    all << Rows(file, "select ID, Kaisyamei, Invest, Prop, Ord from Kouseiin order by ID",
                {"ID", "Kaisyamei", "Invest", "Prop", "Ord"});
    all << Rows(file, "select ID, Kaisyamei, Renrakusaki, HinmokuList, KouseiList, Ord from Shiiresaki order by ID",
                {"ID", "Kaisyamei", "Renrakusaki", "HinmokuList", "KouseiList", "Ord"});
    all << Rows(file, "select ID, ZairyoKubun, Zairyomei, Syukkamei, Bunpai, UnitName, Ord, MotoID from Zairyo order by ID",
                {"ID", "ZairyoKubun", "Zairyomei", "Syukkamei", "Bunpai", "UnitName", "Ord", "MotoID"});
    all << Rows(file, "select ID, Zairyomei, Ord from Syukkamei order by ID", {"ID", "Zairyomei", "Ord"});
    // Each key is weighted by the quantity, so moving a quantity between keys changes the line
    // even when the plain sum stays the same: moving 5 from KouseiID 1 to 2 leaves S as it was but
    // raises K by 5.
    all << Rows(file,
                "select count(*) as N, sum(InValue) as S, sum(InValue * KouseiID) as K, sum(InValue * ShiiresakiID) as P, "
                "sum(InValue * ZairyoID) as M, sum(InValue * extract(day from Hiduke)) as D from Nyuka",
                {"N", "S", "K", "P", "M", "D"});
    all << Rows(file,
                "select count(*) as N, sum(Val) as S, sum(Val * KID) as K, sum(Val * ZID) as Z, "
                "sum(Val * extract(month from Hiduke)) as D from ZairyoShiyou",
                {"N", "S", "K", "Z", "D"});
    all << Rows(file, "select ZairyoID, Hiduke, Stock from Zaiko order by ZairyoID, Hiduke", {"ZairyoID", "Hiduke", "Stock"});
    all << Rows(file, "select Hiduke, ZairyoID, Density from Mitsudo order by ZairyoID", {"Hiduke", "ZairyoID", "Density"});
    all << Rows(file, "select Hiduke, Data from Energy order by Hiduke", {"Hiduke", "Data"});
    all << Rows(file, "select Hiduke, KID, Data from GozaiSyukka order by KID", {"Hiduke", "KID", "Data"});
    return all;
}

// The program's settings as a screen finds them for the sample year from 2024/04/01.
void UseSampleYear(const QString &file)
{
    // The period and year settings hold a start and an end date separated by a tab; the period is
    // April 2024, and the year runs from 2024/04/01 to 2025/03/31.
    SetDataPath(file);
    PutKeyValue("プラントデータ", file);
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
}

// Cells of a grid row that hold text, from column first on.
int FilledCells(const TStringGrid *grid, int row, int first)
{
    // Counts the columns from first to the last one whose cell in this row is not empty.
    int filled = 0;
    for (int col = first; col < grid->ColCount(); ++col)
        filled += !grid->Cells(col, row).isEmpty();
    return filled;
}

class DemoData : public ::testing::Test {
protected:
    // Pending messages are taken and dropped here, so that only messages raised during this test
    // reach the check in TearDown.
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
    }
    // Fails the test if any message was raised while it ran.
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
};

} // namespace

TEST_F(DemoData, CommandLineMakesAYearThatEveryScreenShowsFilled)
{
    // Other values are stored first, so the checks after the run can show that making the sample
    // year writes no settings.
    PutKeyValue("プラントデータ", "/stored/elsewhere.FDB");
    PutKeyValue("プラント年度", "2020/04/01\t2021/03/31");
    // Reads the settings store as raw bytes; a store that cannot be opened reads as empty, so the
    // before and after values also match when no store exists.
    const auto settings = [] {
        QFile store(SettingsLocation());
        return store.open(QIODevice::ReadOnly) ? store.readAll() : QByteArray();
    };
    const QByteArray settingsBefore = settings();
    const QString file = TestEnv::NewDatabasePath("sample");

    // The program runs as a separate process with only command-line options.
    const TestEnv::Outcome run = TestEnv::RunProgram({"--demo-data", file, "--year-start", "2024-04-01"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // On success, standard output is exactly the path followed by ": OK".
    EXPECT_EQ(run.out, file + ": OK\n");
    EXPECT_EQ(GetKeyValue("プラントデータ"), "/stored/elsewhere.FDB"); // no setting changes
    EXPECT_EQ(GetKeyValue("プラント年度"), "2020/04/01\t2021/03/31");
    EXPECT_EQ(settings(), settingsBefore);

    // Only now are the in-process settings pointed at the new file, so each screen built below
    // reads the sample year.
    UseSampleYear(file);
    {
        // Each screen lives in its own block, so it is destroyed before the next one opens.
        TfZairyoKubun screen;
        EXPECT_EQ(screen.List()->topLevelItemCount(), 8);
    }
    {
        TfEditZairyo screen;
        EXPECT_EQ(screen.KubunBox()->count(), 8);
        // These boxes hold entries only after Fill, so their counts are checked after this loop.
        for (TDropDownBox *box : {screen.ZairyomeiBox(), screen.SyukkameiBox(), screen.UnitBox(), screen.MotoBox()})
            box->Fill();
        EXPECT_EQ(screen.ZairyomeiBox()->count(), 12);
        // The 12 materials share 10 shipping names.
        EXPECT_EQ(screen.SyukkameiBox()->count(), 10); // two names are shared by two materials each
        EXPECT_EQ(GuiTest::Entries(screen.UnitBox()), (QStringList{"L", "kg", "t"}));
        EXPECT_GT(screen.MotoBox()->count(), 5);
    }
    {
        TfShiiresaki screen;
        GuiTest::Activate(screen);
        screen.NameBox()->setFocus();
        // Choosing a supplier by name fills its material list and its member list.
        GuiTest::ChooseFromList(screen.NameBox(), "港南商事");
        EXPECT_GT(screen.MaterialList()->count(), 1);
        EXPECT_GT(screen.MemberList()->count(), 0);
    }
    {
        TfEditKouseiin screen;
        EXPECT_EQ(screen.List()->topLevelItemCount(), 3);
        // Three members whose investments add up to 100 percent.
        EXPECT_EQ(screen.InvestState()->text(), "3 社 100 ％");
    }
    {
        TfMitsudo screen;
        // A header row plus one row for each of the 10 shipping names; column 1 holds the name and
        // is printed when a density cell in column 2 is empty.
        ASSERT_EQ(screen.Grid()->RowCount(), 11);
        for (int row = 1; row < 11; ++row)
            EXPECT_FALSE(screen.Grid()->Cells(2, row).isEmpty()) << screen.Grid()->Cells(1, row).toStdString();
    }
    {
        TForm3 screen;
        const TStringGrid *grid = screen.Grid();
        EXPECT_GT(grid->ColCount(), 2);
        // In the last row, every column after the first is filled.
        EXPECT_EQ(FilledCells(grid, grid->RowCount() - 1, 1), grid->ColCount() - 1); // "月計" of every column
    }
    {
        TfNyukaNippouPrint screen;
        const TStringGrid *grid = screen.Grid();
        EXPECT_GT(grid->ColCount(), 30);
        // The totals sit in the second-to-last row.
        EXPECT_GT(FilledCells(grid, grid->RowCount() - 2, 1), 30); // "合計"
    }
    {
        TfNyukaGeppou screen;
        const TStringGrid *grid = screen.Grid();
        EXPECT_GT(grid->ColCount(), 30);
        // Row 4, counted from the first data column.
        EXPECT_GT(FilledCells(grid, 4, TfNyukaGeppou::FirstDataCol), 30); // "月計"
    }

    // A second run on the same file refuses and leaves it as it was.
    const QStringList before = Contents(file);
    // The second run has no --year-start; a refusal must be one line, start with the program name,
    // name the file and leave Contents unchanged.
    const TestEnv::Outcome again = TestEnv::RunProgram({"--demo-data", file});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith("pMelsuto: ") && again.err.count('\n') == 1) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(file)) << again.err.toStdString();
    EXPECT_EQ(Contents(file), before);
}

TEST_F(DemoData, RefusesAFileThatIsNotADatabaseAndBadOptions)
{
    // A file that is not a database must be refused and left byte for byte as it was.
    const QString junk = TestEnv::NewJunkFile("not a database");
    const TestEnv::Outcome onJunk = TestEnv::RunProgram({"--demo-data", junk});
    EXPECT_EQ(onJunk.exitCode, 1);
    QFile kept(junk);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "not a database");

    struct Case {
        QStringList options;
        const char *message; // part of the one-line error
    };
    // Values out of range are reported with the name of the quantity, and values that cannot be
    // parsed are reported with the option itself; --year-start has to be a yyyy-MM-dd date on the
    // first day of a month.
    const Case cases[] = {
        {{"--members", "0"}, "構成員の数"},
        {{"--members", "11"}, "構成員の数"},
        {{"--members", "three"}, "--members"},
        {{"--materials", "9"}, "材料の数"},
        {{"--materials", "101"}, "材料の数"},
        {{"--days-per-month", "32"}, "入荷日数"},
        {{"--year-start", "2024-04-15"}, "月の初日"},
        {{"--year-start", "2024/04/01"}, "--year-start"},
    };
    for (const Case &c : cases) {
        // A fresh path for each case, so the exists check shows that a refused run creates no
        // file.
        const QString file = TestEnv::NewDatabasePath("refused");
        const TestEnv::Outcome run = TestEnv::RunProgram(QStringList{"--demo-data", file} + c.options);
        EXPECT_EQ(run.exitCode, 1) << c.options.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message)) && run.err.count('\n') == 1)
            << c.options.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file)) << c.options.join(' ').toStdString();
    }
}

TEST_F(DemoData, SameOptionsGiveTheSameYear)
{
    // Here the generator is called in-process rather than through the command line.
    DemoOptions options;
    options.yearStart = QDate(2023, 1, 1);
    options.members = 4;
    options.materials = 15;
    options.daysPerMonth = 10;
    const QString first = TestEnv::NewDatabasePath("same");
    const QString second = TestEnv::NewDatabasePath("same");
    MakeDemoData(first, options);
    MakeDemoData(second, options);
    // Equal Contents means the same options produce identical tables.
    EXPECT_EQ(Contents(first), Contents(second));

    // Other options, another year: fewer arrival days give fewer arrivals.
    options.daysPerMonth = 5;
    const QString fewer = TestEnv::NewDatabasePath("fewer");
    MakeDemoData(fewer, options);
    EXPECT_LT(Number(fewer, "select count(*) as V from Nyuka"), Number(first, "select count(*) as V from Nyuka"));
    // 12 months at 5 arrival days each gives 60 distinct arrival dates.
    EXPECT_EQ(Number(fewer, "select count(distinct Hiduke) as V from Nyuka"), 12 * 5);
}

// What the screens and reports take for granted, at the default scale and the benchmark's
// large one.
TEST_F(DemoData, TheYearHoldsTogether)
{
    struct Case {
        int members;
        int materials;
    };
    // The default scale and a large one; SCOPED_TRACE tags each failure with the case it came
    // from.
    for (const Case c : {Case{3, 12}, Case{8, 60}}) {
        SCOPED_TRACE(QString("K=%1 N=%2").arg(c.members).arg(c.materials).toStdString());
        DemoOptions options;
        options.members = c.members;
        options.materials = c.materials;
        const QString file = TestEnv::NewDatabasePath("year");
        MakeDemoData(file, options);
        // Kept as text for comparison with what One returns.
        const QString K = QString::number(c.members);

        // Members, classes and names.
        EXPECT_EQ(Number(file, "select count(*) as V from Kouseiin"), c.members);
        EXPECT_DOUBLE_EQ(Number(file, "select sum(Invest) as V from Kouseiin"), 100);
        EXPECT_EQ(Number(file, "select count(*) as V from Zairyo"), c.materials);
        // Every material has an order and a nonzero MotoID.
        EXPECT_EQ(Number(file, "select count(*) as V from Zairyo where Ord is null or MotoID is null or MotoID = 0"), 0);
        EXPECT_EQ(Number(file, "select count(*) as V from Syukkamei where Ord is null"), 0);
        EXPECT_EQ(Number(file, "select count(*) as V from Shiiresaki where Ord is null"), 0);
        // All 8 classes are used at both scales.
        EXPECT_EQ(Number(file, "select count(distinct ZairyoKubun) as V from Zairyo"), 8);
        EXPECT_EQ(One(file, "select UnitName as V from Zairyo where Syukkamei = '重油'"), "L");
        EXPECT_GT(Number(file, "select count(*) as V from Zairyo inner join ZairyoKubun on ZairyoKubun.ID = "
                               "Zairyo.ZairyoKubun where Kubunmei = '再生骨材'"),
                  0);
        // At least one shipping name is shared by exactly two materials.
        EXPECT_GT(Number(file, "select count(*) as V from (select Syukkamei from Zairyo group by Syukkamei "
                               "having count(*) = 2)"),
                  0);

        // Arrivals: on working days of the year, each where the arrivals screen shows it (the
        // supplier lists the material and the member).
        EXPECT_EQ(Number(file, "select count(*) as V from Nyuka where extract(weekday from Hiduke) = 0 "
                               "or Hiduke < '2024-04-01' or Hiduke > '2025-03-31'"),
                  0);
        // Distinct triples of material name, member name and supplier ID; the list has to be
        // longer than the material count, so materials come in from more than one source.
        const QStringList pairs = Rows(file,
                                       "select distinct Zairyo.Zairyomei as M, Kouseiin.Kaisyamei as K, "
                                       "Nyuka.ShiiresakiID as S from Nyuka "
                                       "inner join Zairyo on Zairyo.ID = Nyuka.ZairyoID "
                                       "inner join Kouseiin on Kouseiin.ID = Nyuka.KouseiID",
                                       {"M", "K", "S"});
        EXPECT_GT(pairs.size(), c.materials);
        // Points the data path at this file, so that GetData below reads from it.
        SetDataPath(file);
        for (const QString &pair : pairs) {
            TShiiresaki supplier;
            // section(..., 2) takes the third field, the supplier ID; section(..., 0, 0) and
            // section(..., 1, 1) take the material and the member.
            supplier.GetData(pair.section('|', 2).toInt());
            EXPECT_TRUE(supplier.AtsukaiList.contains(pair.section('|', 0, 0))) << pair.toStdString();
            EXPECT_TRUE(supplier.KouseiList.contains(pair.section('|', 1, 1))) << pair.toStdString();
        }

        // Every month: both shipments of every member, opening stock at all thirteen month
        // starts, one meter row; masses at the year start; one snapshot row a member.
        EXPECT_EQ(Number(file, "select count(*) as V from ZairyoShiyou where ZID in (-4, -3)"), 24 * c.members);
        EXPECT_EQ(Number(file, "select count(distinct Hiduke) as V from ZairyoShiyou"), 12);
        const QString names = One(file, "select count(*) as V from Syukkamei");
        // Thirteen rows for each shipping name: twelve month starts plus the start of the month
        // after the year ends.
        EXPECT_EQ(One(file, "select count(*) as V from Zaiko"), QString::number(13 * names.toInt()));
        // The range is inclusive, so it takes in 2025-04-01 as the thirteenth month start.
        EXPECT_EQ(One(file, "select count(distinct Hiduke) as V from Zaiko where Hiduke between '2024-04-01' and '2025-04-01' "
                            "and extract(day from Hiduke) = 1"),
                  "13");
        EXPECT_EQ(One(file, "select count(*) as V from Mitsudo where Hiduke = '2024-04-01'"), names);
        const QStringList meters = Rows(file, "select Data from Energy order by Hiduke", {"Data"});
        ASSERT_EQ(meters.size(), 12);
        for (const QString &line : meters)
            EXPECT_EQ(line.count('\t'), 14) << line.toStdString();
        // The snapshot is dated a year before the sample year starts, with one row for each
        // member.
        EXPECT_EQ(One(file, "select count(*) as V from GozaiSyukka where Hiduke = '2023-04-01'"), K);

        // Heavy oil by member adds up to what the stock and the arrivals say was used.
        for (int month = 0; month < 12; ++month) {
            // For month 0: from is '2024-04-01', to is '2024-04-30' and next is '2024-05-01'.
            const QDate start = QDate(2024, 4, 1).addMonths(month);
            // In a QDate format, '' gives a literal single quote, so the date comes out already
            // quoted for SQL.
            const QString from = start.toString("''yyyy-MM-dd''");
            const QString to = start.addMonths(1).addDays(-1).toString("''yyyy-MM-dd''");
            const QString next = start.addMonths(1).toString("''yyyy-MM-dd''");
            const QString oil = "(select ID from Syukkamei where Zairyomei = '重油')";
            const double shares = Number(file, "select sum(Val) as V from ZairyoShiyou where ZID = " + oil
                                                   + " and Hiduke = " + from);
            // Use is the opening stock, plus the month's arrivals, minus the opening stock of the
            // next month.
            const double used = Number(file, "select Stock as V from Zaiko where ZairyoID = " + oil + " and Hiduke = " + from)
                                + Number(file, "select sum(InValue) as V from Nyuka inner join Zairyo on Zairyo.ID = "
                                               "Nyuka.ZairyoID where Zairyo.Syukkamei = '重油' and Hiduke between "
                                               + from + " and " + to)
                                - Number(file, "select Stock as V from Zaiko where ZairyoID = " + oil + " and Hiduke = " + next);
            // A positive use keeps the match with the members' shares from passing on zeros alone.
            EXPECT_GT(used, 0) << from.toStdString();
            EXPECT_NEAR(shares, used, 0.01) << from.toStdString();
        }
    }
}
