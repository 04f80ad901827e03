// Every report as a workbook: written by "Excel保存" and by --export … --out FILE.xlsx,
// then read back by a separate reader as a clerk's spreadsheet program would read it.
#include "Fixtures.h"
#include "GuiTest.h"
#include "ReportTest.h"
#include "TestEnv.h"

#include "common/Formats.h"
#include "common/RegistryUtility.h"
#include "platform/StringGrid.h"
#include "platform/Workbook.h"
#include "reports/Unit15.h"
#include "reports/Unit19.h"
#include "reports/Unit9.h"
#include "reports/uNyukaGeppou.h"
#include "reports/uNyukaNippouPrint.h"
#include "reports/uTsukiawase.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// What the reader saw in a workbook.
struct Read {
    QJsonObject json;
    std::map<std::pair<int, int>, QJsonObject> cells; // (row, col) -> cell

    QJsonObject At(int row, int col) const
    {
        const auto found = cells.find({row, col});
        return found == cells.end() ? QJsonObject() : found->second;
    }
};

QString Python()
{
    // The system's interpreter carries the reader's library; another one first on PATH may not.
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

Read ReadWorkbook(const QString &file)
{
    QProcess reader;
    reader.start(Python(), {QStringLiteral(MELSUTO_TEST_SUPPORT_DIR "/read_workbook.py"), file});
    Read read;
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "the reader failed on " << file.toStdString() << ": "
                      << reader.readAllStandardError().toStdString();
        return read;
    }
    read.json = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (const QJsonValue &cell : read.json["cells"].toArray())
        read.cells[{cell["row"].toInt(), cell["col"].toInt()}] = cell.toObject();
    return read;
}

// A text a report shows as a figure: digits with or without separators, decimals, and a
// per cent or per tonne unit.
bool LooksLikeFigure(const QString &text)
{
    static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?(%|L/t)?$"));
    return figure.match(text).hasMatch();
}

// The shown rows (columns) of a grid and where they land in the sheet.
std::map<int, int> Places(int count, const std::function<int(int)> &size, int first)
{
    std::map<int, int> at;
    for (int i = 0; i < count; ++i)
        if (size(i) > 0)
            at[i] = first + static_cast<int>(at.size());
    return at;
}

struct Sheet {
    QString name;
    QStringList titles;
    QString orientation;
};

// Checks the grids as the workbook holds them: one under the other below the titles and
// an empty row, one empty row between them; every shown cell as the grid shows it, nothing
// else; the merges cut to the shown rows and columns; the first grid's fixed cells frozen.
void ExpectReportWorkbook(const Read &read, const QList<const TStringGrid *> &grids, const Sheet &sheet)
{
    EXPECT_EQ(read.json["sheets"].toArray().first().toString(), sheet.name);
    for (int i = 0; i < sheet.titles.size(); ++i)
        EXPECT_EQ(read.At(i, 0)["value"].toString(), sheet.titles[i]) << "title row " << i;
    EXPECT_EQ(read.json["orientation"].toString(), sheet.orientation);
    EXPECT_EQ(read.json["paper"].toInt(), 9); // A4
    EXPECT_TRUE(read.json["fitToPage"].toBool());
    EXPECT_EQ(read.json["fitToWidth"].toVariant().toInt(), 1);
    EXPECT_EQ(read.json["fitToHeight"].toVariant().toInt(), 0);

    int top = static_cast<int>(sheet.titles.size()) + 1;
    size_t expectedCells = sheet.titles.size();
    std::set<std::vector<int>> merges;
    std::map<int, int> widths;
    for (const TStringGrid *grid : grids) {
        const TStringGridModel &model = grid->Model();
        const std::map<int, int> rowAt = Places(grid->RowCount(), [grid](int r) { return grid->RowHeights(r); }, top);
        const std::map<int, int> colAt = Places(grid->ColCount(), [grid](int c) { return grid->ColWidths(c); }, 0);
        if (grid == grids.first()) {
            int fixedRows = 0, fixedCols = 0;
            for (const auto &[row, at] : rowAt)
                fixedRows += row < grid->FixedRows();
            for (const auto &[col, at] : colAt)
                fixedCols += col < grid->FixedCols();
            EXPECT_EQ(read.json["freeze"].toArray(), (QJsonArray{top + fixedRows, fixedCols}));
            EXPECT_EQ(read.json["titleRows"].toString(), QStringLiteral("%1:%2").arg(top + 1).arg(top + fixedRows));
        }
        for (const auto &[col, at] : colAt)
            widths[at] = std::max(widths[at], grid->ColWidths(col));
        for (const QRect &merge : model.Merges()) {
            std::vector<int> rows, cols;
            for (int r = merge.top(); r <= merge.bottom(); ++r)
                if (rowAt.contains(r))
                    rows.push_back(rowAt.at(r));
            for (int c = merge.left(); c <= merge.right(); ++c)
                if (colAt.contains(c))
                    cols.push_back(colAt.at(c));
            if (rows.size() * cols.size() > 1)
                merges.insert({rows.front(), cols.front(), rows.back(), cols.back()});
        }
        for (const auto &[row, sheetRow] : rowAt) {
            for (const auto &[col, sheetCol] : colAt) {
                const QRect area = model.MergeAt(col, row);
                // A merged area's text stands in its first shown cell.
                if (rowAt.lower_bound(area.top())->first != row || colAt.lower_bound(area.left())->first != col)
                    continue;
                const QString text = model.Cells(area.left(), area.top());
                const QJsonObject cell = read.At(sheetRow, sheetCol);
                SCOPED_TRACE(QStringLiteral("grid (%1, %2) \"%3\"").arg(col).arg(row).arg(text).toStdString());
                if (text.isEmpty()) {
                    EXPECT_TRUE(cell.isEmpty());
                    continue;
                }
                ++expectedCells;
                const bool figure = !model.IsFixed(area.left(), area.top()) && LooksLikeFigure(text);
                EXPECT_EQ(cell["type"].toString(), figure ? "n" : "s");
                EXPECT_EQ(cell["shown"].toString(), text) << cell["format"].toString().toStdString();
            }
        }
        top = rowAt.empty() ? top : rowAt.rbegin()->second + 2;
    }
    // Nothing else: no hidden row or column, no stray text.
    EXPECT_EQ(read.cells.size(), expectedCells);
    std::set<std::vector<int>> written;
    for (const QJsonValue &merge : read.json["merges"].toArray()) {
        std::vector<int> range;
        for (const QJsonValue &v : merge.toArray())
            range.push_back(v.toInt());
        written.insert(range);
    }
    EXPECT_EQ(written, merges);
    for (const auto &[col, pixels] : widths)
        EXPECT_NEAR(read.json["widths"][QString::number(col)].toInt(), pixels, 1) << "column " << col;
}

// A report of the table: how the screen is made, its export name, and what its sheet shows.
struct Report {
    const char *exportName;
    std::function<std::unique_ptr<TReportScreen>()> make;
    std::function<QList<const TStringGrid *>(const TReportScreen &)> grids;
    Sheet sheet;
    QStringList extraArguments;
};

QList<const TStringGrid *> MainGrid(const TReportScreen &screen)
{
    return {screen.Grid()};
}

const QString kJv = QStringLiteral("加賀・能登JV");

std::vector<Report> Reports()
{
    return {
        {"nippou", [] { return std::make_unique<TfNyukaNippouPrint>(); }, MainGrid,
         {"入荷量日報", {kJv, "入荷量日報", "令和 6 年度　4月"}, "landscape"}, {}},
        {"geppou", [] { return std::make_unique<TfNyukaGeppou>(); }, MainGrid,
         {"入荷量月報", {kJv, "入荷量月報", "令和 6 年度　4月"}, "landscape"}, {}},
        {"gozai", [] { return std::make_unique<TForm9>(); },
         [](const TReportScreen &s) {
             return QList<const TStringGrid *>{s.Grid(), static_cast<const TForm9 &>(s).Grid2()};
         },
         {"合材出荷状況", {kJv, "合材出荷状況", "令和 6 年度　4月"}, "landscape"}, {}},
        {"youyaku", [] { return std::make_unique<TForm15>(); }, MainGrid,
         {"要約月報", {kJv, "要約月報", "令和 6 年度"}, "landscape"}, {}},
        {"uchiwake", [] { return std::make_unique<TForm19>(); }, MainGrid,
         {"材料内訳書", {kJv, "材料内訳書", "令和6年4月"}, "landscape"}, {}},
        {"tsukiawase", [] { return std::make_unique<TfTsukiawase>(); }, MainGrid,
         {"材料突合_山田砕石", {kJv, "材料突合", "令和 6 年度　4月", "山田砕石 様"}, "portrait"},
         {"--supplier", "山田砕石"}},
    };
}

class Workbook : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_db = TestEnv::NewDatabasePath("workbook");
        Fixtures::MakeSmallPlant(m_db);
        // Mix shipments of April, so the shipment and summary reports hold figures of
        // their own.
        TestEnv::Execute(m_db, {
            "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -4, 1234.5)",
            "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 1, -3, 20.25)",
            "insert into ZairyoShiyou (Hiduke, KID, ZID, VAL) values ('2024-04-01', 2, -4, 50)",
        });
        PutKeyValue("プラントJV名", kJv);
        PutKeyValue("プラント仕入先", "山田砕石");
    }

    QString m_db;
};

} // namespace

TEST(WorkbookFigure, ReadsTheFiguresAsTheGridWritesThem)
{
    struct Case {
        const char *text;
        bool thousands;
        std::optional<std::pair<double, const char *>> figure;
    };
    const Case cases[] = {
        {"1,234.50", true, std::pair(1234.5, "#,##0.00")},
        {"-1,234,567.125", true, std::pair(-1234567.125, "#,##0.000")},
        {"12.35", true, std::pair(12.35, "#,##0.00")},
        {"12.35", false, std::pair(12.35, "0.00")},
        {"1234.50", true, std::pair(1234.5, "0.00")},       // no separators where the grid has none
        {"0", true, std::pair(0.0, "#,##0")},
        {"12.34%", true, std::pair(0.1234, "#,##0.00%")},   // a percentage as its fraction
        {"-99,900.00%", true, std::pair(-999.0, "#,##0.00%")},
        {"0.45L/t", true, std::pair(0.45, "#,##0.00\"L/t\"")},
        {"0.00001", true, std::pair(0.00001, "#,##0.00000")},
        // Texts: dates, codes with leading zeros, names, a sign no format shows, bad groups.
        {"2024/04/01", true, std::nullopt},
        {"004", true, std::nullopt},
        {"-0.00", true, std::nullopt},
        {"1,23", true, std::nullopt},
        {"12,345.6.7", true, std::nullopt},
        {"合計", true, std::nullopt},
        {"6号砕石", true, std::nullopt},
        {"(L/t)", true, std::nullopt},
        {" 12", true, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TWorkbookFigure> figure = WorkbookFigure(QString::fromUtf8(c.text), c.thousands);
        ASSERT_EQ(figure.has_value(), c.figure.has_value());
        if (figure) {
            EXPECT_EQ(figure->value, c.figure->first); // the nearest double, not merely close
            EXPECT_EQ(figure->format, c.figure->second);
        }
    }
}

// Each report's workbook, written by the screen and by the command line alike, holds the
// report as the screen shows it: figures as numbers shown as the grid shows them, texts
// as texts, merges, frozen headings, titles, no hidden rows or columns, the print's paper.
TEST_F(Workbook, EveryReportAsTheScreenShowsIt)
{
    for (const Report &report : Reports()) {
        SCOPED_TRACE(report.exportName);
        const std::unique_ptr<TReportScreen> screen = report.make();
        const QString folder = TestEnv::NewFolder("book");
        const QString file = folder + "/screen.xlsx";
        screen->SaveWorkbook(file);
        const Read read = ReadWorkbook(file);
        ExpectReportWorkbook(read, report.grids(*screen), report.sheet);

        const QString exported = folder + "/exported.xlsx";
        const TestEnv::Outcome run =
            TestEnv::RunProgram(QStringList{"--export", report.exportName, "--period", "2024-04", "--year-start",
                                            "2024-04-01", "--db", m_db, "--out", exported}
                                + report.extraArguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(ReadWorkbook(exported).json, read.json);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"exported.xlsx", "screen.xlsx"}));
    }
}

// A total summed in the sheet shows the report's total: the figures are the decimals the
// grid shows, not doubles rounded some other way.
TEST_F(Workbook, ASumInTheSheetGivesTheReportsTotal)
{
    const QString file = TestEnv::NewFolder("sum") + "/nippou.xlsx";
    TfNyukaNippouPrint screen;
    screen.SaveWorkbook(file);
    const Read read = ReadWorkbook(file);
    const TStringGrid &grid = *screen.Grid();
    const int top = 4; // three titles and an empty row
    const int totalRow = grid.RowCount() - 2;
    for (int col = 1; col < grid.ColCount(); ++col) {
        SCOPED_TRACE(grid.Cells(2, 0).toStdString() + " " + grid.Cells(col, 2).toStdString());
        double sum = 0;
        for (int row = TfNyukaNippouPrint::kHeadRows; row < totalRow; ++row)
            sum += read.At(top + row, col)["value"].toDouble();
        EXPECT_EQ(Format("%1.2n", sum), grid.Cells(col, totalRow));
        EXPECT_EQ(read.At(top + totalRow, col)["value"].toDouble(), grid.Cells(col, totalRow).remove(',').toDouble());
    }
}

// The whole path typed into the file dialog's name box, then accepted as its save button
// does (selectFile alone may leave the proposed name in the box while the dialog's folder
// is still loading).
static void Choose(QFileDialog *dialog, const QString &path)
{
    auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
    ASSERT_TRUE(name);
    name->setText(path);
    static_cast<QDialog *>(dialog)->accept();
}

// "Excel保存" proposes the report's title and month in the documents folder, writes the
// workbook where the user chose and says so in the status bar.
TEST_F(Workbook, TheButtonAsksForTheFileAndTellsWhereItWent)
{
    const QString folder = TestEnv::NewFolder("button");
    const QString file = folder + "/四月.xlsx";
    TfNyukaGeppou screen;
    screen.show();
    QString proposed;
    EXPECT_TRUE(GuiTest::WhileModal<QFileDialog>([&] { screen.WorkbookButton()->click(); },
                                                 [&](QFileDialog *dialog) {
                                                     proposed = dialog->selectedFiles().value(0);
                                                     Choose(dialog, file);
                                                 }));
    EXPECT_EQ(proposed, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                            .filePath("入荷量月報_2024年04月.xlsx"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(screen.StatusBar()->currentMessage(), "Excel に保存しました: " + file);
    EXPECT_EQ(ReadWorkbook(file).At(1, 0)["value"].toString(), "入荷量月報");
}

// A workbook that cannot be written is told in a message, and nothing is left under the
// name nor beside it; what stood under the name stays as it was.
TEST_F(Workbook, AFailedSaveIsToldAndLeavesNothing)
{
    struct Case {
        const char *what;
        std::function<QString(const QString &folder)> target; // made in folder
        const char *message;
    };
    const Case cases[] = {
        {"a folder that is a file",
         [](const QString &folder) {
             QFile junk(folder + "/memo.txt");
             EXPECT_TRUE(junk.open(QIODevice::WriteOnly));
             junk.write("月末に棚卸し\n");
             return folder + "/memo.txt/report.xlsx";
         },
         "書き込めません"},
        {"a folder under the name",
         [](const QString &folder) {
             QDir(folder).mkpath("report.xlsx/kept");
             return folder + "/report.xlsx";
         },
         "を作れません"},
    };
    const auto entries = [](const QString &folder) {
        QStringList all;
        for (const QString &entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            all << entry + (QFileInfo(folder + "/" + entry).isDir() ? QDir(folder + "/" + entry).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(",") : QString());
        return all;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = TestEnv::NewFolder("fail");
        const QString target = c.target(folder);
        const QStringList before = entries(folder);
        TfNyukaNippouPrint screen;
        EXPECT_THROW(
            try { screen.SaveWorkbook(target); } catch (const AppError &e) {
                EXPECT_TRUE(e.message().contains(target) && e.message().contains(QString::fromUtf8(c.message)))
                    << e.message().toStdString();
                throw;
            },
            AppError);
        EXPECT_EQ(entries(folder), before);

        const TestEnv::Outcome run = TestEnv::RunProgram(
            {"--export", "nippou", "--period", "2024-04", "--year-start", "2024-04-01", "--db", m_db, "--out", target});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(target) && run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_EQ(entries(folder), before);
    }

    // Through the button the message box tells it, and the status bar says nothing.
    const QString folder = TestEnv::NewFolder("fail");
    const QString target = cases[0].target(folder);
    TfNyukaNippouPrint screen;
    screen.show();
    GuiTest::WhileModal<QFileDialog>([&] { screen.WorkbookButton()->click(); },
                                     [&](QFileDialog *dialog) {
                                         Choose(dialog, target);
                                     });
    const QString error = TestEnv::TakeOneError();
    EXPECT_TRUE(error.contains(folder + "/memo.txt/") && error.contains("書き込めません")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/memo.txt").isFile());
    EXPECT_TRUE(screen.StatusBar()->currentMessage().isEmpty());
}

// The reconciliation sheet is one supplier's: without one nothing is asked or written.
TEST_F(Workbook, TheReconciliationSheetNeedsItsSupplier)
{
    PutKeyValue("プラント仕入先", "");
    TfTsukiawase screen;
    screen.show();
    const bool asked = GuiTest::WhileModal<QFileDialog>([&] { screen.WorkbookButton()->click(); },
                                                        [](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_FALSE(asked);
    EXPECT_EQ(TestEnv::TakeOneError(), "取引先名を入力してください。");

    const QString out = TestEnv::NewFolder("supplier") + "/sheet.xlsx";
    const TestEnv::Outcome run = TestEnv::RunProgram(
        {"--export", "tsukiawase", "--period", "2024-04", "--year-start", "2024-04-01", "--db", m_db, "--out", out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("--supplier")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}
