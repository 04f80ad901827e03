// Taking truck-scale CSV files into the arrivals, without windows, on the small test plant:
// reading (quotes, encodings, numbers, dates), checking each line against the master data,
// and storing the sums of the lines per cell in one transaction, once per file content.
#include "Fixtures.h"
#include "TestEnv.h"

#include "common/AppError.h"
#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/ArrivalsImport.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

// Lets googletest print a QString in a failed expectation as quoted text.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Material, member and supplier IDs of the test plant.
constexpr int kStoras = 1, kSaiseki6 = 2, kScreenings = 3;
// Member IDs, stored as KouseiID; Stored() takes material, member and supplier in that order.
constexpr int kToho = 1, kHokuriku = 2, kNankai = 3;
// Supplier IDs, stored as ShiiresakiID.
constexpr int kYamada = 1, kKawamura = 2;

QByteArray Cp932(const QString &text)
{
    // Encoded as windows-31j so that the NEC special characters such as ① can be written and then
    // read back.
    QStringEncoder encoder("windows-31j");
    return encoder.encode(text);
}

QByteArray Utf8Bom(const QString &text)
{
    // The UTF-8 byte order mark in front of the text; the reading tests check that none of it is
    // left in the first field.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

using Fixtures::WriteFile;

// A weighing system's day file: date, slip, material, supplier, member, gross, tare, net.
TImportMapping SlipLayout(double scale = 1, TImportMode mode = TImportMode::Add, bool header = false)
{
    // An eight-column slip layout with the quantity in the last column.
    TImportMapping m = Fixtures::SlipMapping(8);
    m.header = header;
    // The factor goes through text with six decimals, so it is parsed as an exact decimal: 0.001
    // becomes "0.001000", which reads as 1 × 10^-3.
    m.scale = TImportScale::Parse(QString::number(scale, 'f', 6));
    m.mode = mode;
    return m;
}

// The stored arrivals of one cell, as exact decimal texts.
QStringList Stored(const QString &db, const QString &day, int zairyo, int kousei, int shiiresaki)
{
    // Every stored row of the cell, as exact decimal text; two rows would give two items, so
    // {"12.5"} also means a single row.
    Fdc fdc = FdcCreate(db);
    FdcQuery &q = fdc.Query();
    q.SetSql({"select InValue from Nyuka where Hiduke = :A and ZairyoID = :B and KouseiID = :C and ShiiresakiID = :D"});
    q.SetDate("A", QDate::fromString(day, "yyyy/MM/dd"));
    q.SetInteger("B", zairyo);
    q.SetInteger("C", kousei);
    q.SetInteger("D", shiiresaki);
    QStringList values;
    for (q.Open(); !q.Eof(); q.Next())
        values << q.FieldByName("InValue").AsCurrency().ToString();
    return values;
}

TImportResult Import(const QString &path, const TImportMapping &mapping, const TImportOptions &options = {})
{
    // The three steps in order: read with the mapping's encoding, check each line in the preview,
    // then store in the mapping's mode; storing throws if the preview holds lines in error and
    // options do not allow skipping them.
    const TCsvFile file = ReadCsvFile(path, mapping.encoding);
    return StoreImport(file, PreviewImport(file, mapping), mapping.mode, options);
}

class ArrivalsImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings are reset so that a mapping stored by another test is not picked up; each test
        // then gets a new small plant.
        TestEnv::ResetSettings();
        db = TestEnv::NewDatabasePath(QStringLiteral("import"));
        Fixtures::MakeSmallPlant(db);
    }
    QString db;
};

} // namespace

// ---- Reading ------------------------------------------------------------------------------

TEST(ImportReading, QuantitiesAreExactDecimalsTimesTheFactor)
{
    struct Case {
        QString text;
        QString scale;
        std::optional<QString> expected; // nullopt: not a number
    };
    // Worked examples: 12345.67891 × 0.001 = 12.34567891, rounded once to four places as 12.3457;
    // 0.00005 and 0.00015 sit half way and go to the even last digit (0 and 0.0002); "1,23" is
    // refused because that group is not three digits.
    const Case cases[] = {
        {"12,345", "0.001", "12.345"},
        {" 12345 ", "0.001", "12.345"},
        {"1,234,567.8", "1", "1234567.8"},
        {"１２，３４５", "0.001", "12.345"}, // typed in the Japanese input mode
        {"-3.5", "1", "-3.5"},
        {"+7", "1000", "7000"},
        {".5", "1", "0.5"},
        {"0", "1", "0"},
        {"12345.67891", "0.001", "12.3457"}, // rounded once, after the factor
        {"0.00005", "1", "0"},                // a half goes to the even neighbour
        {"0.00015", "1", "0.0002"},
        {"1,23", "1", std::nullopt}, // not thousands
        {"12kg", "1", std::nullopt},
        {"", "1", std::nullopt},
        {"-", "1", std::nullopt},
        {"1.2.3", "1", std::nullopt},
        {"99999999999999999999", "1", std::nullopt}, // beyond the fixed-point range
    };
    for (const Case &c : cases) {
        const std::optional<Currency> value = ParseImportQuantity(c.text, TImportScale::Parse(c.scale));
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text.toStdString();
        if (value) {
            EXPECT_EQ(value->ToString(), *c.expected) << c.text.toStdString();
        }
    }
}

TEST(ImportReading, DatesAndFactors)
{
    // Slashes, unpadded parts, a trailing time, eight digits and full-width digits are accepted;
    // an impossible day or month, a date with no year, or empty text gives a null QDate.
    const std::pair<QString, QDate> dates[] = {
        {"2024/04/01", QDate(2024, 4, 1)},        {"2024/4/1", QDate(2024, 4, 1)},
        {"2024-04-01 07:31:05", QDate(2024, 4, 1)}, {"20240401", QDate(2024, 4, 1)},
        {"２０２４／０４／０１", QDate(2024, 4, 1)}, {"2024/02/30", QDate()},
        {"20241301", QDate()},                    {"04/01", QDate()},
        {"", QDate()},
    };
    for (const auto &[text, date] : dates)
        EXPECT_EQ(ParseImportDate(text), date) << text.toStdString();

    // A factor is kept as a mantissa and a power of ten: 0.001 is {1, -3} and 1000 is {1, 3};
    // trailing zeros do not change it.
    EXPECT_EQ(TImportScale::Parse("0.001"), (TImportScale{1, -3}));
    EXPECT_EQ(TImportScale::Parse("1000"), (TImportScale{1, 3}));
    EXPECT_EQ(TImportScale::Parse("0.0010").ToString(), "0.001");
    for (const QString bad : {"0", "-1", "abc", "", "1e-3", "0.0000000001"})
        EXPECT_THROW(TImportScale::Parse(bad), AppError) << bad.toStdString();
}

TEST(ImportReading, CsvQuotesLineBreaksAndBlankLines)
{
    // The blank line (2) and the line of empty fields (3) are dropped; spaces before an opening
    // quote go and the one after the closing quote stays; the last line needs no line break.
    const QList<TCsvRecord> records = ParseCsv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n"
                                               "\r\n"
                                               ",,\n"
                                               "x,\"two\nlines\",  \"q\" \n"
                                               "last,line");
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].line, 1);
    EXPECT_EQ(records[0].fields, QStringList({"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(records[1].line, 4); // the blank line and the line of empty fields are left out
    EXPECT_EQ(records[1].fields, QStringList({"x", "two\nlines", "q "}));
    EXPECT_EQ(records[2].line, 6); // counted after the break inside quotes
    EXPECT_EQ(records[2].fields, QStringList({"last", "line"}));
}

TEST(ImportReading, EncodingsAreDetectedAndAWrongOneIsSaid)
{
    // The line holds ①, which CP932 encodes only through its NEC extension.
    const QString text = QStringLiteral("2024/04/01,①,6号砕石,山田砕石,東邦建設,1,0,1\n");
    EXPECT_EQ(DetectEncoding(Cp932(text)), TCsvEncoding::Cp932);
    EXPECT_EQ(DetectEncoding(text.toUtf8()), TCsvEncoding::Utf8);
    EXPECT_EQ(DetectEncoding(Utf8Bom(text)), TCsvEncoding::Utf8);
    for (const QByteArray &bytes : {Cp932(text), text.toUtf8(), Utf8Bom(text)}) {
        const TCsvFile file = ReadCsvBytes("f.csv", bytes, TCsvEncoding::Auto);
        ASSERT_EQ(file.records.size(), 1);
        EXPECT_EQ(file.records[0].fields.value(0), "2024/04/01"); // no BOM left in front
        EXPECT_EQ(file.records[0].fields.value(1), "①");           // NEC special characters read
    }
    try {
        ReadCsvBytes("f.csv", "header\n" + Cp932(text), TCsvEncoding::Utf8);
        FAIL() << "CP932 read as UTF-8";
    } catch (const AppError &e) {
        EXPECT_EQ(e.message(), "ファイルを UTF-8 として読めません（2 行目）。文字コードを選び直してください。");
    }
}

TEST(ImportReading, MappingIsKeptAndGivenOnTheCommandLine)
{
    TestEnv::ResetSettings();
    EXPECT_EQ(StoredImportMapping(), TImportMapping());
    TImportMapping m = SlipLayout(0.001, TImportMode::Replace, true);
    m.encoding = TCsvEncoding::Cp932;
    StoreImportMapping(m);
    EXPECT_EQ(StoredImportMapping(), m);
    // Overwriting the stored mapping with unreadable text makes the default come back instead of
    // an error.
    PutKeyValue("プラント計量取込", "garbage\tvalue");
    EXPECT_EQ(StoredImportMapping(), TImportMapping());

    TImportMapping given;
    // Fields are given as name=column pairs; column numbers start at 1 (date=0 is refused).
    given.SetColumns("date=1,material=3,supplier=4,member=5,quantity=8");
    EXPECT_EQ(given.quantity, 8);
    // Refused: no quantity, two fields on column 1, a column that is not a number, an unknown
    // field name, and column 0.
    for (const QString bad : {"date=1,material=3,supplier=4,member=5", "date=1,material=1,supplier=4,member=5,quantity=8",
                              "date=x,material=3,supplier=4,member=5,quantity=8", "day=1,material=3,supplier=4,member=5,quantity=8",
                              "date=0,material=3,supplier=4,member=5,quantity=8"})
        EXPECT_THROW(given.SetColumns(bad), AppError) << bad.toStdString();
}

// ---- Storing ------------------------------------------------------------------------------

TEST_F(ArrivalsImport, FilesAreStoredAsTheirCellsSay)
{
    struct Expect {
        QString day;
        int zairyo, kousei, shiiresaki;
        QStringList values;
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        TImportMapping mapping;
        QList<Expect> expect;
    };
    const QString header = QStringLiteral("日付,伝票No,品名,仕入先,構成員,総重量,空車重量,正味重量\r\n");
    // Worked sums: 12,345 kg × 0.001 = 12.345; the three lines of one cell (written in three date
    // forms) give 1234.5 + 765.5 + 0.25 = 2000.25; the test plant holds 10.5 in the first cell, so
    // adding 2 gives 12.5 and replacing with 2 + 1 gives 3.
    const Case cases[] = {
        {"CP932 with a header, kilograms to tonnes",
         Cp932(header + "2024/04/02,101,6号砕石,山田砕石,東邦建設,\"22,345\",\"10,000\",\"12,345\"\r\n"),
         SlipLayout(0.001, TImportMode::Add, true),
         {{"2024/04/02", kSaiseki6, kToho, kYamada, {"12.345"}}}},
        {"UTF-8 with BOM", Utf8Bom("2024-04-03,7,ストアス60/80,川村石油,南海舗装,,,8.5\n"), SlipLayout(),
         {{"2024/04/03", kStoras, kNankai, kKawamura, {"8.5"}}}},
        {"quoted thousands, lines of one cell summed",
         QStringLiteral("2024/04/04,\"A\"\"1\",スクリーニングス,山田砕石,北陸道路,,,\"1,234.5\"\n"
          "2024/04/04,\"A,2\",スクリーニングス,山田砕石,北陸道路,,,\"765.5\"\n"
          "20240404,３,スクリーニングス,山田砕石,北陸道路,,,０．２５\n")
             .toUtf8(),
         SlipLayout(), {{"2024/04/04", kScreenings, kHokuriku, kYamada, {"2000.25"}}}},
        {"added to a typed figure, the day's other cells left alone",
         QStringLiteral("2024/04/01,1,6号砕石,山田砕石,東邦建設,,,2\n").toUtf8(), SlipLayout(),
         {{"2024/04/01", kSaiseki6, kToho, kYamada, {"12.5"}},
          {"2024/04/01", kSaiseki6, kHokuriku, kYamada, {"20.25"}},
          {"2024/04/01", kSaiseki6, kHokuriku, kKawamura, {"5"}},
          {"2024/03/31", kSaiseki6, kToho, kYamada, {"99.9"}}}},
        {"replacing a typed figure, the day's other cells left alone",
         QStringLiteral("2024/04/01,1,6号砕石,山田砕石,東邦建設,,,2\n2024/04/01,2,6号砕石,山田砕石,東邦建設,,,1\n").toUtf8(),
         SlipLayout(1, TImportMode::Replace),
         {{"2024/04/01", kSaiseki6, kToho, kYamada, {"3"}},
          {"2024/04/01", kSaiseki6, kHokuriku, kYamada, {"20.25"}},
          {"2024/04/01", kSaiseki6, kHokuriku, kKawamura, {"5"}},
          {"2024/05/01", kSaiseki6, kToho, kYamada, {"3"}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new plant for each case, so one case's stored figures do not add to the next.
        db = TestEnv::NewDatabasePath(QStringLiteral("import"));
        Fixtures::MakeSmallPlant(db);
        const TImportResult result = Import(WriteFile(c.bytes), c.mapping);
        for (const Expect &e : c.expect)
            EXPECT_EQ(Stored(db, e.day, e.zairyo, e.kousei, e.shiiresaki), e.values) << e.day.toStdString();
        // Each import adds one record to KeiryouTorikomi whose Kensu matches the number of lines
        // it reports.
        EXPECT_EQ(TestEnv::Select(db, "select Kensu from KeiryouTorikomi", {"Kensu"}),
                  QList<QStringList>{{QString::number(result.lines)}});
    }
}

TEST_F(ArrivalsImport, EveryLineInErrorIsNamedAndNothingIsStored)
{
    const QString text = QStringLiteral(
        "日付,伝票No,品名,仕入先,構成員,総重量,空車重量,正味重量\n"          // 1
        "2024/04/02,1,6号砕石,山田砕石,東邦建設,,,10\n"                      // 2
        "2024/02/30,2,6号砕石,山田砕石,東邦建設,,,10\n"                      // 3
        "2024/04/02,3,6号砕石,山田砕石,東邦建設,,,12kg\n"                    // 4
        "2024/04/02,4,7号砕石,山田砕石,東邦建設,,,10\n"                      // 5
        "2024/04/02,5,6号砕石,山田砕石 ,東邦建設,,,10\n"                     // 6
        "2024/04/02,6,6号砕石,山田砕石,東邦,,,10\n"                          // 7
        "2024/04/02,7,ストアス60/80,山田砕石,東邦建設,,,10\n"                // 8
        "2024/04/02,8,6号砕石,山田砕石,南海舗装,,,10\n"                      // 9
        "2024/04/02,\"9\n(再計量)\",6号砕石,川村石油,南海舗装,,,\"1,23\"\n" // 10-11
        "2024/04/05,10\n"                                                    // 12
        "2024/04/06,11,スクリーニングス,山田砕石,北陸道路,,,4\n");           // 13
    const QString path = WriteFile(text.toUtf8());
    const TImportMapping mapping = SlipLayout(1, TImportMode::Add, true);
    const TCsvFile file = ReadCsvFile(path, TCsvEncoding::Auto);
    const TImportPreview preview = PreviewImport(file, mapping);
    const QStringList expected = {
        "3 行目: 日付ではありません: 「2024/02/30」",
        "4 行目: 数量が数値ではありません: 「12kg」",
        "5 行目: 材料名「7号砕石」は登録されていません",
        "6 行目: 仕入先「山田砕石 」は登録されていません",
        "7 行目: 構成員「東邦」は登録されていません",
        "8 行目: 仕入先「山田砕石」は材料「ストアス60/80」を扱っていません",
        "9 行目: 仕入先「山田砕石」は構成員「南海舗装」に納入していません",
        "10 行目: 数量が数値ではありません: 「1,23」",
        "12 行目: 列が足りません（8 列あるはずが 2 列です）",
    };
    EXPECT_EQ(preview.ErrorTexts(), expected);
    // The good lines' totals per day and material.
    const QMap<std::pair<QDate, QString>, Currency> totals = {
        {{QDate(2024, 4, 2), "6号砕石"}, Currency::FromInt(10)},
        {{QDate(2024, 4, 6), "スクリーニングス"}, Currency::FromInt(4)}};
    EXPECT_EQ(preview.totals, totals);

    // Arrivals and import records together, so the comparison after the refused store covers both
    // tables.
    const QList<QStringList> before = Fixtures::ArrivalsAndImports(db);
    try {
        StoreImport(file, preview, mapping.mode, {});
        FAIL() << "stored with lines in error";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().startsWith("エラーの行が 9 行あるため取り込みませんでした。\n3 行目: ")) << e.message().toStdString();
    }
    EXPECT_EQ(Fixtures::ArrivalsAndImports(db), before);

    // Skipping them stores the good lines only.
    const TImportResult result = StoreImport(file, preview, mapping.mode, {.skipErrors = true});
    EXPECT_EQ(result.lines, 2);
    EXPECT_EQ(result.skipped, 9);
    EXPECT_EQ(ImportSummary(result),
              "2 行を取り込みました（2024/04/02〜2024/04/06、2 件、合計 14）。エラーの 9 行は取り込んでいません。");
    EXPECT_EQ(Stored(db, "2024/04/02", kSaiseki6, kToho, kYamada), QStringList{"10"});
    EXPECT_EQ(Stored(db, "2024/04/06", kScreenings, kHokuriku, kYamada), QStringList{"4"});
}

TEST_F(ArrivalsImport, TheSameContentTwiceIsRefusedUnlessAskedAgain)
{
    const QByteArray bytes = QStringLiteral("2024/04/02,1,6号砕石,山田砕石,東邦建設,,,\"12,345\"\n").toUtf8();
    const TImportMapping mapping = SlipLayout(0.001);
    Import(WriteFile(bytes, "monday.csv"), mapping);
    const QList<QStringList> before = Fixtures::ArrivalsAndImports(db);

    // Renamed, the content is the same.
    const QString renamed = WriteFile(bytes, "copy of monday.csv");
    // Duplicates are found by the hash of the content, so a copy under another name matches the
    // earlier import.
    const std::optional<TImportRecord> earlier = PreviousImport(ReadCsvFile(renamed, TCsvEncoding::Auto).hash);
    ASSERT_TRUE(earlier.has_value());
    EXPECT_EQ(earlier->fileName, "monday.csv");
    EXPECT_EQ(earlier->lines, 1);
    // The earlier import is recorded with a time no more than a minute before now.
    EXPECT_LE(earlier->at.secsTo(QDateTime::currentDateTime()), 60);
    try {
        Import(renamed, mapping);
        FAIL() << "the same weighings imported twice";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().startsWith(PreviousImportText(*earlier))) << e.message().toStdString();
    }
    EXPECT_EQ(Fixtures::ArrivalsAndImports(db), before);

    // With again set, the same lines are added once more: 12.345 + 12.345 = 24.69, and both file
    // names are recorded.
    Import(renamed, mapping, {.again = true});
    EXPECT_EQ(Stored(db, "2024/04/02", kSaiseki6, kToho, kYamada), QStringList{"24.69"});
    EXPECT_EQ(TestEnv::Select(db, "select FileName from KeiryouTorikomi order by ID", {"FileName"}),
              (QList<QStringList>{{"monday.csv"}, {"copy of monday.csv"}}));
}

TEST_F(ArrivalsImport, AMonthOfLinesAddsUpWithoutDrift)
{
    // 3,000 weighings of 1,234 kg and 300 of 0.1 t over the 30 days of April.
    QByteArray bytes;
    // i % 30 + 1 spreads the lines over days 1–30, zero-padded, giving each day 100 lines of 1.234
    // t (123.4) and 10 lines of 0.1 t (1).
    for (int i = 0; i < 3000; ++i)
        bytes += QStringLiteral("2024/04/%1,%2,6号砕石,川村石油,南海舗装,,,\"1,234\"\n").arg(i % 30 + 1, 2, 10, QChar('0')).arg(i).toUtf8();
    for (int i = 0; i < 300; ++i)
        bytes += QStringLiteral("2024/04/%1,%2,スクリーニングス,山田砕石,東邦建設,,,100\n").arg(i % 30 + 1, 2, 10, QChar('0')).arg(i).toUtf8();
    // Replace mode, so whatever the plant already holds in these cells is not added in.
    const TImportResult result = Import(WriteFile(bytes), SlipLayout(0.001, TImportMode::Replace));
    // 3000 × 1.234 + 300 × 0.1 = 3702 + 30 = 3732, over 30 days × 2 cells = 60 cells.
    EXPECT_EQ(result.total.ToString(), "3732");
    EXPECT_EQ(result.cells, 60);
    for (int day = 1; day <= 30; ++day) {
        const QString date = QStringLiteral("2024/04/%1").arg(day, 2, 10, QChar('0'));
        EXPECT_EQ(Stored(db, date, kSaiseki6, kNankai, kKawamura), QStringList{"123.4"}) << day;
        EXPECT_EQ(Stored(db, date, kScreenings, kToho, kYamada), QStringList{"1"}) << day;
    }
}

TEST_F(ArrivalsImport, AFailingStatementLeavesEverythingAsItWas)
{
    const QByteArray bytes = QStringLiteral("2024/04/01,1,6号砕石,山田砕石,東邦建設,,,2\n"
                                            "2024/04/02,2,スクリーニングス,山田砕石,東邦建設,,,3\n")
                                 .toUtf8();
    const QString path = WriteFile(bytes);
    const QList<QStringList> before = Fixtures::ArrivalsAndImports(db);

    // The second material's arrivals, then the record of the file, are refused in turn.
    TestEnv::RefuseInserts(db, "Nyuka", "new.ZairyoID = 3", "full");
    EXPECT_THROW(Import(path, SlipLayout()), AppError);
    EXPECT_EQ(Fixtures::ArrivalsAndImports(db), before);
    TestEnv::Execute(db, {"drop trigger NyukaRefuse"});

    // The record of the file is written after the arrivals, so here every arrival must be undone.
    TestEnv::RefuseInserts(db, "KeiryouTorikomi", "1 = 1", "full");
    EXPECT_THROW(Import(path, SlipLayout()), AppError);
    EXPECT_EQ(Fixtures::ArrivalsAndImports(db), before);
    TestEnv::Execute(db, {"drop trigger KeiryouTorikomiRefuse"});

    // This import is not refused as a repeat, so neither failed attempt left a record of the file;
    // 10.5 + 2 = 12.5 shows that no arrival from them stayed.
    Import(path, SlipLayout());
    EXPECT_EQ(Stored(db, "2024/04/01", kSaiseki6, kToho, kYamada), QStringList{"12.5"});
}
