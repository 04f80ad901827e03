// Date, text and number helpers of Acelib.
#include "common/Acelib.h"

#include "common/AppError.h"
#include "common/RegistryUtility.h"

#include "TestEnv.h"
#include "Version.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

// Dates compared and printed as ISO text, so that a failure shows which day came out.
std::string Iso(QDate d)
{
    // ISO text reads without ambiguity in a failure message, and an invalid QDate prints as an
    // empty string, so a null result is easy to spot.
    return d.toString(Qt::ISODate).toStdString();
}

// Fields are counted from 1. A field number of 0 or past the last field gives an empty string
// rather than an error.
TEST(GetSeparatedStr, PicksTheNthField)
{
    const struct {
        const char *s;
        const char *sep;
        int n;
        const char *expected;
    } cases[] = {
        {"2024/04/01\t2024/04/30", "\t", 1, "2024/04/01"},
        {"2024/04/01\t2024/04/30", "\t", 2, "2024/04/30"},
        {"2024/04/01\t2024/04/30", "\t", 3, ""},
        {"", "\t", 1, ""},
        {"abc", "\t", 1, "abc"},        // no separator: one field
        {"a\t", "\t", 2, ""},           // trailing separator: a final empty field
        {"a\t\tb", "\t", 3, "b"},       // empty fields in between count
        {"a::b::c", "::", 3, "c"},      // separators longer than one character
        {"aaa", "aa", 2, "a"},          // separators are taken left to right
        {"a\tb", "\t", 0, ""},
        {"a\tb", "", 1, "a\tb"},        // an empty separator does not split
    };
    for (const auto &c : cases) {
        // All cases share one EXPECT line, so the trace names the input and field that failed.
        SCOPED_TRACE(std::string(c.s) + " / field " + std::to_string(c.n));
        EXPECT_EQ(GetSeparatedStr(QString::fromUtf8(c.s), QString::fromUtf8(c.sep), c.n).toStdString(),
                  c.expected);
    }
}

// Shared by the date tests whose cases map one input day to one expected day.
struct DateCase {
    QDate from;
    QDate expected;
};

// The closing day is one day before the same day of the next month. When the next month lacks that
// day, it is first clamped to the month's last day and then stepped back.
TEST(NextSimebi, IsTheDayBeforeTheSameDayOfTheNextMonth)
{
    const DateCase cases[] = {
        {{2024, 2, 1}, {2024, 2, 29}},   // first of a month: last day of that month
        {{2024, 4, 1}, {2024, 4, 30}},
        {{2024, 1, 21}, {2024, 2, 20}},
        {{2023, 1, 31}, {2023, 2, 27}},  // the 28th clamped, minus one
        {{2024, 1, 30}, {2024, 2, 28}},  // the 29th clamped, minus one
        {{2024, 12, 1}, {2024, 12, 31}}, // year carry
        {{2024, 12, 31}, {2025, 1, 30}},
        {{2024, 3, 31}, {2024, 4, 29}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Iso(c.from));
        EXPECT_EQ(Iso(NextSimebi(c.from)), Iso(c.expected));
    }
}

// The year closes one day before the same day twelve months on: 2024-04-21 gives 2025-04-20, and
// 2023-03-01 gives 2024-02-29 because 2024 is a leap year. Unlike NextSimebi, a missing day raises
// AppError instead of being clamped.
TEST(NendoSimebi, IsTheClosingDayOfTheYearStartingOnTheDate)
{
    const DateCase cases[] = {
        {{2024, 4, 1}, {2025, 3, 31}},
        {{2024, 1, 1}, {2024, 12, 31}},
        {{2023, 3, 1}, {2024, 2, 29}},
        {{2024, 4, 21}, {2025, 4, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Iso(c.from));
        EXPECT_EQ(Iso(NendoSimebi(c.from)), Iso(c.expected));
    }
    // Eleven months after 2024-03-31 would be 2025-02-31.
    EXPECT_THROW(NendoSimebi(QDate(2024, 3, 31)), AppError);
}

// Negative counts borrow across years: 2024-01-15 minus 13 months is 2022-12-15. Zero months
// returns the date unchanged, even on a 31st.
TEST(MonthAdd, MovesByWholeMonthsKeepingTheDay)
{
    const struct {
        QDate from;
        int months;
        QDate expected;
    } cases[] = {
        {{2023, 4, 1}, 10, {2024, 2, 1}},
        {{2023, 4, 1}, -1, {2023, 3, 1}},
        {{2024, 1, 15}, -1, {2023, 12, 15}},
        {{2024, 1, 15}, -13, {2022, 12, 15}},
        {{2024, 1, 15}, -24, {2022, 1, 15}},
        {{2024, 11, 30}, 14, {2026, 1, 30}},
        {{2024, 5, 31}, 0, {2024, 5, 31}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Iso(c.from) + " + " + std::to_string(c.months));
        EXPECT_EQ(Iso(MonthAdd(c.from, c.months)), Iso(c.expected));
    }
}

// Each case lands on a day that does not exist (2024-02-31, 2024-02-30, 2025-02-29), and MonthAdd
// raises rather than moving to the month's end.
TEST(MonthAdd, RaisesWhenTheDayDoesNotExistInTheTargetMonth)
{
    EXPECT_THROW(MonthAdd(QDate(2024, 1, 31), 1), AppError);
    EXPECT_THROW(MonthAdd(QDate(2024, 3, 31), -1), AppError);
    EXPECT_THROW(MonthAdd(QDate(2024, 2, 29), 12), AppError);
}

// The leap day of 2024 is accepted, while year 0, month 13 and day 0 all raise AppError.
TEST(EncodeDate, RaisesForDaysThatDoNotExist)
{
    EXPECT_EQ(Iso(EncodeDate(2024, 2, 29)), "2024-02-29");
    EXPECT_THROW(EncodeDate(2023, 2, 29), AppError);
    EXPECT_THROW(EncodeDate(2024, 4, 0), AppError);
    EXPECT_THROW(EncodeDate(0, 1, 1), AppError);
    // Beyond the exception type, this checks the message text, which quotes the requested date in
    // yyyy/MM/dd form with zero padding.
    try {
        EncodeDate(2024, 13, 1);
        // FAIL() is reached only if EncodeDate returns, so a missing throw fails the test instead
        // of passing silently.
        FAIL() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.message().toStdString(), "'2024/13/01' は正しい日付ではありません");
    }
}

// Spaces, commas, currency signs and units around the number are dropped. A second point, a
// doubled sign or a sign after digits makes the whole text read as 0. Full-width digits, points,
// commas and signs count like their ASCII forms.
TEST(VbVal, ReadsTheDigitsSignAndPointOfAnyText)
{
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"3.5", 3.5},
        {"1,234.5", 1234.5},
        {" 12 kg ", 12},
        {"-0.25", -0.25},
        {".5", 0.5},
        {"7.", 7},
        {"¥-1,000円", -1000},
        {"\t42\r\n", 42},
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"1.2.3", 0},
        {"12-3", 0},
        {"--5", 0},
        // As the Japanese input method types them.
        {"１２", 12},
        {"－３．５", -3.5},
        {"１，２３４", 1234},
        {"−７", -7},
        {"　８　ｔ", 8},
        {"１２ー３", 123}, // the long vowel mark is no minus sign: dropped like a unit
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(VbVal(QString::fromUtf8(c.text)), c.expected);
        // Every readable case is nonzero, so ReadNumber must give a value exactly for those and
        // nothing for each text VbVal turns into 0.
        EXPECT_EQ(ReadNumber(QString::fromUtf8(c.text)).has_value(), c.expected != 0); // no case reads as 0
    }
}

// The text is read as single precision, then cut toward zero. 16777217 has no float of its own and
// becomes 16777216, and -2.9 gives -2, not -3.
TEST(StrToInt2, TruncatesTheSinglePrecisionValue)
{
    const struct {
        const char *text;
        int expected;
    } cases[] = {
        {"7", 7},
        {"2.9", 2},
        {"-2.9", -2},
        {"", 0},
        {"x", 0},
        {"1,000部", 1000},
        {"16777217", 16777216}, // the nearest single precision value
        {"99999999999", 0},     // beyond int: unusable like any bad text
        {"７", 7},
        {"－２．９", -2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToInt2(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(VbDateValue, ParsesShortDatesAndGivesTheEmptyDateForAnythingElse)
{
    // One date serves as the expected result of every readable case.
    const QDate april1(2024, 4, 1);
    const struct {
        const char *text;
        QDate expected;
    } cases[] = {
        {"2024/04/01", april1},
        {"2024/4/1", april1},
        {"2024-04-01", april1},
        {" 2024/04/01 ", april1},
        {"2024/04/01 13:45", april1},
        {"2024/04/01 13:45:30", april1},
        {"", EmptyDate()},
        {"   ", EmptyDate()},
        {"abc", EmptyDate()},
        {"2024/02/30", EmptyDate()},
        {"2024/04-01", EmptyDate()},
        {"24/04/01", EmptyDate()},
        {"2024/04/01 25:00", EmptyDate()},
        {"2024/04/01x", EmptyDate()},
        {"２０２４／０４／０１", april1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Iso(VbDateValue(QString::fromUtf8(c.text))), Iso(c.expected));
    }
    // EmptyDate() is a real, valid date, so the unreadable cases above compare equal as ISO text
    // rather than as empty strings.
    EXPECT_EQ(Iso(EmptyDate()), "1899-12-30");
}

// Unlike VbDateValue, which gives EmptyDate(), StrToDate raises AppError on anything but the slash
// form. That includes the ISO dash form, a trailing time and days that do not exist.
TEST(StrToDate, AcceptsOnlyTheShortDateForm)
{
    EXPECT_EQ(Iso(StrToDate(QStringLiteral("2024/04/01"))), "2024-04-01");
    EXPECT_EQ(Iso(StrToDate(QStringLiteral("2024/4/1"))), "2024-04-01");
    for (const char *bad : {"", "2024-04-01", "2024/13/01", "2023/02/29", "2024/04/01 10:00", "abc"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StrToDate(QString::fromUtf8(bad)), AppError);
    }
}

// The round trip of 2025-12-31 shows that StrToDate reads the zero-padded yyyy/MM/dd text
// DateToStr writes.
TEST(DateToStr, WritesWhatStrToDateReads)
{
    EXPECT_EQ(DateToStr(QDate(2024, 4, 1)).toStdString(), "2024/04/01");
    EXPECT_EQ(StrToDate(DateToStr(QDate(2025, 12, 31))), QDate(2025, 12, 31));
}

// VbRound in both modes of the settings value "RoundON".
struct RoundCase {
    const char *roundOn; // nullptr: never written
    double x;
    int places;
    double expected;
};

// TearDown resets the settings after every case, so a RoundON written by one case cannot change
// the mode another case runs in.
class VbRoundTest : public ::testing::TestWithParam<RoundCase> {
protected:
    void TearDown() override { TestEnv::ResetSettings(); }
};

TEST_P(VbRoundTest, RoundsAsTheSettingSays)
{
    const RoundCase &c = GetParam();
    // With a null roundOn nothing is written, so the case runs with the key absent.
    if (c.roundOn)
        PutKeyValue(QStringLiteral("RoundON"), QString::fromUtf8(c.roundOn));
    EXPECT_DOUBLE_EQ(VbRound(c.x, c.places), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    HalfAwayFromZeroByDefault, VbRoundTest,
    ::testing::Values(RoundCase{nullptr, 2.0005, 3, 2.001},
                      RoundCase{nullptr, -2.0005, 3, -2.0}, // the bias pulls a negative half down
                      RoundCase{nullptr, 0.125, 2, 0.13},
                      RoundCase{nullptr, -0.125, 2, -0.12},
                      RoundCase{nullptr, 1.0005, 3, 1.001}, // just below the half in binary
                      RoundCase{nullptr, 2.5, 0, 3},
                      RoundCase{nullptr, 1.2344, 3, 1.234},
                      RoundCase{nullptr, -1.2346, 3, -1.235},
                      RoundCase{"true", 0.125, 2, 0.13}, // only "TRUE" switches the mode
                      RoundCase{"", 2.5, 0, 3}));

// With RoundON "TRUE" an exact tie goes to the even digit: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
// 1.2346 is no tie and rounds to 1.235 as usual.
INSTANTIATE_TEST_SUITE_P(
    HalfEvenWhenRoundOnIsTrue, VbRoundTest,
    ::testing::Values(RoundCase{"TRUE", 0.125, 2, 0.12},
                      RoundCase{"TRUE", 1.0005, 3, 1.0},
                      RoundCase{"TRUE", 2.5, 0, 2},
                      RoundCase{"TRUE", 3.5, 0, 4},
                      RoundCase{"TRUE", -2.5, 0, -2},
                      RoundCase{"TRUE", 1.2346, 3, 1.235}));

// The operands are Currency values, and the result takes the dividend's sign: -7 mod 3 is -1, 7
// mod -3 is 1, and 7.5 mod 2 gives 1.5. A default-constructed Currency() as divisor raises
// AppError.
TEST(Amari, IsTheRemainderWithTheSignOfTheDividend)
{
    const struct {
        double a;
        double b;
        double expected;
    } cases[] = {
        {10, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {6, 6, 0}, {0, 6, 0}, {5, 6, 5}, {7.5, 2, 1.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " mod " + std::to_string(c.b));
        EXPECT_EQ(Amari(Currency::FromDouble(c.a), Currency::FromDouble(c.b)),
                  Currency::FromDouble(c.expected));
    }
    EXPECT_THROW(Amari(Currency::FromInt(1), Currency()), AppError);
}

#ifndef Q_OS_WIN
// Only an absolute XDG_DATA_HOME is used, with its trailing slash dropped. A relative value, or no
// value at all, falls back to ~/.local/share under the home folder. The saved value is put back at
// the end for the tests that follow.
TEST(GetSpecialFolder, IsTheUsersDataFolder)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/shared/data/");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::CommonAppData).toStdString(), "/srv/shared/data");
    qputenv("XDG_DATA_HOME", "relative/data"); // not absolute: ignored
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::CommonAppData), QDir::homePath() + "/.local/share");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::CommonAppData), QDir::homePath() + "/.local/share");
    qputenv("XDG_DATA_HOME", saved);
}
#endif

// Only this program answers, whether named by its full path or by the bare name pMelsuto with or
// without .exe. FileVersion and ProductVersion both give MELSUTO_VERSION. Any other key, another
// file, a missing path or an empty name gives an empty string.
TEST(GetVerInfo, GivesTheBuiltVersionOfThisProgramOnly)
{
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryFile other;
    // Opening makes the temporary file exist on disk with a name, so an existing file that is not
    // this program is tested.
    ASSERT_TRUE(other.open());
    const struct {
        QString file;
        const char *key;
        const char *expected;
    } cases[] = {
        {self, "FileVersion", MELSUTO_VERSION},
        {self, "ProductVersion", MELSUTO_VERSION},
        {QStringLiteral("pMelsuto"), "FileVersion", MELSUTO_VERSION},
        {QStringLiteral("pMelsuto.exe"), "FileVersion", MELSUTO_VERSION},
        {self, "CompanyName", ""},
        {self, "", ""},
        {other.fileName(), "FileVersion", ""},
        {QStringLiteral("/no/such/program"), "FileVersion", ""},
        {QString(), "FileVersion", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " " + c.key);
        EXPECT_EQ(GetVerInfo(c.file, QString::fromUtf8(c.key)).toStdString(), c.expected);
        // GetVerSionInfo is held to the same expectations, so the two functions must give the same
        // answer for every case.
        EXPECT_EQ(GetVerSionInfo(c.file, QString::fromUtf8(c.key)).toStdString(), c.expected);
    }
}

} // namespace
