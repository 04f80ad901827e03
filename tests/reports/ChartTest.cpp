// The charts of the mix shipment status and of the summary report: what they show of
// their grids for a small plant year counted by hand, an empty year, and the chart window
// printing and saving its one page.
#include "Fixtures.h"
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/AppError.h"
#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "platform/ChartWindow.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "reports/MixShipmentChart.h"
#include "reports/SummaryChart.h"
#include "reports/Unit15.h"
#include "reports/Unit9.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QStatusBar>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <memory>

// Lets gtest print a QString in a failure message as quoted UTF-8 text rather than as raw bytes,
// so Japanese labels stay readable.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The twelve category labels the mix chart must show, in plant-year order from April to March.
const QStringList kMonths = {"4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月", "1月", "2月", "3月"};

// Returns the chart's first bar series, or null when it has none; the mix test checks for null
// before relying on it.
QAbstractBarSeries *Bars(const QChart *chart)
{
    for (QAbstractSeries *series : chart->series())
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
            return bars;
    return nullptr;
}

// Returns the labels of the first category axis on the horizontal side; the empty list when there
// is none makes a comparison with kMonths fail rather than crash.
QStringList Categories(const QChart *chart)
{
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            return categories->categories();
    return {};
}

// A bar set as the chart shows it: its label and its values in order.
struct SetShown {
    QString name;
    QList<double> values;
};

// Keeps the sets in the series' own order, because ExpectSets compares them position by position.
QList<SetShown> Sets(const QChart *chart)
{
    QList<SetShown> sets;
    for (const QBarSet *set : Bars(chart)->barSets()) {
        SetShown shown{set->label(), {}};
        for (int i = 0; i < set->count(); ++i)
            shown.values << set->at(i);
        sets << shown;
    }
    return sets;
}

// Sizes are checked first so that a missing set stops this helper instead of indexing past the
// end. Each value may differ from the expected one by at most 1e-9, and SCOPED_TRACE names the set
// in any failure.
void ExpectSets(const QList<SetShown> &shown, const QList<SetShown> &expected)
{
    ASSERT_EQ(shown.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(shown[i].name, expected[i].name);
        ASSERT_EQ(shown[i].values.size(), expected[i].values.size());
        for (qsizetype j = 0; j < expected[i].values.size(); ++j)
            EXPECT_NEAR(shown[i].values[j], expected[i].values[j], 1e-9) << "at " << j;
    }
}

// Collects every line series in chart order; the mix chart test expects heavy oil first, then
// electricity.
QList<QLineSeries *> Lines(const QChart *chart)
{
    QList<QLineSeries *> lines;
    for (QAbstractSeries *series : chart->series())
        if (auto *line = qobject_cast<QLineSeries *>(series))
            lines << line;
    return lines;
}

QList<double> Zeros(int n)
{
    return QList<double>(n, 0.0);
}

// Twelve months with the given figures in the first ones.
QList<double> Year(QList<double> first)
{
    // Pads with zeros: Year({100, 0, 1234.5}) gives 100, 0, 1234.5 and then nine zeros.
    while (first.size() < 12)
        first << 0.0;
    return first;
}

// The number of pages pdfinfo reports and the page size line, or empty when it is missing.
QString PdfInfo(const QString &path)
{
    // Without pdfinfo on the path this returns empty, and the callers then skip their PDF checks.
    if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
        return {};
    QProcess run;
    run.start("pdfinfo", {path});
    // Waits at most 30 seconds, then returns whatever standard output has arrived.
    run.waitForFinished(30000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Each test gets a report set up for June 2024 inside the plant year April 2024 to March 2025. The
// printer setting names the "PDF" printer and A4, which the page tests read back.
class Charts : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixtures::StartReportTest("charts", "2024/06/01\t2024/06/30", "2024/04/01\t2025/03/31");
        PutKeyValue("プラント管理プリンタ", "PDF\tA4\t");
    }
    void TearDown() override
    {
        // Any message the code showed during a test counts as a failure.
        for (const TestEnv::Shown &m : TestEnv::TakeMessages())
            ADD_FAILURE() << "unexpected message: " << m.text.toStdString();
    }
};

} // namespace

TEST_F(Charts, TheMixShipmentChartShowsTheGridsFigures)
{
    TestEnv::Execute(DataPath(), Fixtures::ChartYear());
    TForm9 screen;
    // The click creates the chart window as a child of the screen, so findChild can reach it.
    screen.ChartButton()->click();
    auto *window = screen.findChild<TChartWindow *>();
    ASSERT_NE(window, nullptr);
    const QChart *chart = window->Chart();
    EXPECT_EQ(window->windowTitle(), "合材出荷状況 グラフ");
    EXPECT_EQ(chart->title(), "2024年度 合材出荷状況 (6月末現在)");
    EXPECT_EQ(Categories(chart), kMonths);

    // One set per member and part, recycled above virgin: the member without an
    // investment share has none, as it has no column.
    ASSERT_NE(qobject_cast<QStackedBarSeries *>(Bars(chart)), nullptr);
    // Virgin sets come first for each member in display order, then the recycled sets in the same
    // order.
    ExpectSets(Sets(chart), {{"東邦建設 バージン", Year({100, 0, 1234.5})},
                             {"北陸道路 バージン", Zeros(12)},
                             {"東邦建設 リサイクル", Year({20})},
                             {"北陸道路 リサイクル", Zeros(12)}});
    // A member's two parts share its hue, the recycled one lighter.
    const QList<QBarSet *> sets = Bars(chart)->barSets();
    for (const int i : {0, 1}) {
        const QColor virgin = sets[i]->color(), recycled = sets[i + 2]->color();
        const int hues = std::abs(virgin.hslHue() - recycled.hslHue());
        // Hue difference is measured around the colour circle: hues 359 and 1 differ by 358 raw,
        // but min(358, 2) = 2.
        EXPECT_LE(std::min(hues, 360 - hues), 2) << i;
        EXPECT_GT(recycled.lightness(), virgin.lightness()) << i;
    }
    EXPECT_NE(sets[0]->color(), sets[1]->color());

    // The per-tonne lines, each on an axis of its own at the right, a point for each month the table has a figure.
    const QList<QLineSeries *> lines = Lines(chart);
    ASSERT_EQ(lines.size(), 2);
    // x is the month index, 0 for April and 2 for June; a month with no figure in the table has no
    // point at all.
    const QList<std::pair<QString, QList<QPointF>>> expected = {
        {"重油 (L/t)", {{0, 50.0}, {2, 4.1}}},
        {"電力 (KW/t)", {{0, 10.3}, {2, 0.2}}},
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i]->name(), expected[i].first);
        const QList<QPointF> points = lines[i]->points();
        ASSERT_EQ(points.size(), expected[i].second.size()) << i;
        for (qsizetype j = 0; j < points.size(); ++j) {
            EXPECT_EQ(points[j].x(), expected[i].second[j].x());
            EXPECT_NEAR(points[j].y(), expected[i].second[j].y(), 1e-9);
        }
        const QList<QAbstractAxis *> axes = lines[i]->attachedAxes();
        // Each line is attached to two axes: the shared horizontal axis and a vertical axis of its
        // own.
        ASSERT_EQ(axes.size(), 2);
        const QAbstractAxis *axis = chart->axes(Qt::Vertical, lines[i]).first();
        EXPECT_EQ(axis->alignment(), Qt::AlignRight);
        EXPECT_EQ(axis->titleText(), expected[i].first);
    }
    EXPECT_NE(chart->axes(Qt::Vertical, lines[0]).first(), chart->axes(Qt::Vertical, lines[1]).first());
    EXPECT_EQ(chart->axes(Qt::Vertical, Bars(chart)).first()->alignment(), Qt::AlignLeft);
}

TEST_F(Charts, TheSummaryChartShowsEachMembersRatiosAndAllMembers)
{
    TestEnv::Execute(DataPath(), Fixtures::ChartYear());
    TForm15 screen;
    // The table as the chart reads it: 北陸道路 shipped nothing, so its ratios stand at -999.
    ASSERT_EQ(screen.Grid()->Cells(8, TForm15::BlockRow(0)), "0.59%");
    // -99,900.00% is the -999 marker shown as a percentage; the chart is expected to show 0 for
    // that member instead.
    ASSERT_EQ(screen.Grid()->Cells(8, TForm15::BlockRow(1)), "-99,900.00%");
    screen.ChartButton()->click();
    auto *window = screen.findChild<TChartWindow *>();
    ASSERT_NE(window, nullptr);
    const QChart *chart = window->Chart();
    EXPECT_EQ(window->windowTitle(), "要約月報 グラフ");
    EXPECT_EQ(chart->title(), "2024年度 要約月報 使用原単位");
    EXPECT_EQ(Categories(chart), (QStringList{"アスファルト (%)", "石粉 (%)", "重油 (L/t)"}));
    ExpectSets(Sets(chart), {{"東邦建設", {0.59, 0.30, 4.43}}, {"北陸道路", {0, 0, 0}}, {"2社計", {0.74, 0.30, 4.43}}});
}

// An empty year, with members and without: the categories stand, every value is 0, the
// lines have no points, the window makes its page.
TEST_F(Charts, AnEmptyYearGivesEmptyCharts)
{
    struct Case {
        const char *name;
        QStringList data;
        QStringList mixSets;
        QStringList summarySets;
    };
    const QList<Case> cases = {
        {"two members",
         {"insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (1, '東邦建設', 60, 0)",
          "insert into Kouseiin (ID, Kaisyamei, Invest, Ord) values (2, '北陸道路', 40, 1)"},
         {"東邦建設 バージン", "北陸道路 バージン", "東邦建設 リサイクル", "北陸道路 リサイクル"},
         {"東邦建設", "北陸道路", "2社計"}},
        {"no member", {}, {}, {"0社計"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh database for each case keeps the members of one case out of the next.
        TestEnv::UseNewDatabase("empty");
        TestEnv::Execute(DataPath(), c.data);
        TForm9 mix;
        TForm15 summary;
        // The builders return a chart the caller owns; unique_ptr deletes it at the end of each
        // case.
        const std::unique_ptr<QChart> mixChart(MakeMixShipmentChart(mix.Grid()->Model(), "mix"));
        const std::unique_ptr<QChart> summaryChart(MakeSummaryChart(summary.Grid()->Model(), "summary"));

        EXPECT_EQ(Categories(mixChart.get()), kMonths);
        QList<SetShown> expected;
        for (const QString &name : c.mixSets)
            expected << SetShown{name, Zeros(12)};
        ExpectSets(Sets(mixChart.get()), expected);
        for (const QLineSeries *line : Lines(mixChart.get()))
            EXPECT_TRUE(line->points().isEmpty()) << line->name().toStdString();
        for (const QAbstractAxis *axis : mixChart->axes(Qt::Vertical))
            EXPECT_EQ(static_cast<const QValueAxis *>(axis)->max(), 1);

        expected.clear();
        for (const QString &name : c.summarySets)
            expected << SetShown{name, Zeros(3)};
        ExpectSets(Sets(summaryChart.get()), expected);

        TChartWindow *window = mix.OpenChart();
        TPrintDocument doc;
        window->BuildDocument(doc);
        // Even an empty year must still make exactly one page.
        EXPECT_EQ(doc.PageCount(), 1);
    }
}

// The window's page: one landscape A4 page holding the chart, printed on the printer of
// the settings and saved as PDF and PNG under the names the user chooses.
TEST_F(Charts, TheWindowPrintsAndSavesOnePage)
{
    TestEnv::Execute(DataPath(), Fixtures::ChartYear());
    TForm9 screen;
    TChartWindow *window = screen.OpenChart();
    EXPECT_EQ(window->DefaultPath("pdf"), QDir(UserDocumentsFolder()).filePath("合材出荷状況_2024年06月.pdf"));

    TPrintDocument doc;
    window->BuildDocument(doc);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.Orientation(), QPageLayout::Landscape);
    // A4 landscape in tenths of a millimetre: 297 × 210 mm.
    EXPECT_EQ(doc.PageSizeTenths(), QSize(2970, 2100));
    EXPECT_EQ(doc.PrinterName(), "PDF");
    ASSERT_EQ(doc.PageOps(1).size(), 1);
    const TPrintOp &chart = doc.PageOps(1).first();
    EXPECT_EQ(chart.kind, TPrintOpKind::Image);
    // The chart image fills the page inside 10 mm margins on every side.
    EXPECT_EQ(QRect(chart.p1, chart.p2), QRect(QPoint(100, 100), QPoint(2870, 2000)));
    // The page shows the chart: coloured bars.
    QImage page(doc.PageSizeTenths() / 4, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        doc.Render(painter, 1, 0.25);
    }
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            coloured += QColor(page.pixel(x, y)).hsvSaturation() > 100;
    EXPECT_GT(coloured, 2000);

    const QString folder = TestEnv::NewFolder("saved");
    QStringList saved;
    for (const auto &[button, name] : {std::pair(window->PdfButton(), QString("chart.pdf")),
                                       std::pair(window->PngButton(), QString("chart.png"))}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + "/" + name;
        QString proposed;
        // WhileModal clicks the button and then handles the modal dialog it opens: it notes the
        // proposed file, picks the test's path and accepts.
        EXPECT_TRUE(GuiTest::WhileModal<QFileDialog>([button] { button->click(); },
                                                     [&](QFileDialog *dialog) {
                                                         proposed = dialog->selectedFiles().value(0);
                                                         dialog->selectFile(path);
                                                         static_cast<QDialog *>(dialog)->accept();
                                                     }));
        EXPECT_EQ(QFileInfo(proposed).fileName(), name.endsWith("pdf") ? "合材出荷状況_2024年06月.pdf"
                                                                      : "合材出荷状況_2024年06月.png");
        EXPECT_TRUE(window->StatusBar()->currentMessage().contains(name));
        saved << name;
        // Hidden files are listed too, so a temporary file left behind by the save would fail this
        // check.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), saved) << "nothing but the files";
    }
    const QImage png(folder + "/chart.png");
    // 2770 × 1900 is the size of the page's image rectangle, 2870 − 100 by 2000 − 100.
    EXPECT_EQ(png.size(), QSize(2770, 1900));

    const QString info = PdfInfo(folder + "/chart.pdf");
    if (!info.isEmpty()) {
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
        // A4 landscape is about 842 × 595 points; the pattern accepts a width of 841 or 842.
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12][.\\d]* x 595[.\\d]* pts"))) << info.toStdString();
    }

    // "印刷" on the built-in "PDF" printer writes one page into the documents folder.
    window->PrintButton()->click();
    const QString status = window->StatusBar()->currentMessage();
    ASSERT_TRUE(status.startsWith("印刷しました: ")) << status.toStdString();
    // The printed file's path follows the status prefix.
    const QString printed = status.mid(QStringLiteral("印刷しました: ").size());
    EXPECT_TRUE(printed.startsWith(UserDocumentsFolder())) << printed.toStdString();
    if (!info.isEmpty()) {
        EXPECT_TRUE(PdfInfo(printed).contains(QRegularExpression("Pages:\\s+1\\n")));
    }
}

// A save that fails says so and leaves nothing half-written: neither in a folder that does
// not exist nor on a full disk, where the file already there stays whole.
TEST_F(Charts, AFailedSaveLeavesNoHalfWrittenFile)
{
    TestEnv::Execute(DataPath(), Fixtures::ChartYear());
    TForm9 screen;
    TChartWindow *window = screen.OpenChart();

    const QString missing = TestEnv::NewFolder("gone") + "/no/such/folder/chart";
    EXPECT_THROW(window->SavePdf(missing), AppError);
    EXPECT_THROW(window->SavePng(missing), AppError);
    // The failed saves must not create any of the missing folders.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(missing).absolutePath()));

    const QString full = TestEnv::NewFolder("full");
    // Mounting needs privileges, so the test is skipped where mounting is refused.
    if (::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // The old file's 56 KB leaves 8 KB of the 64 KB filesystem free, and the save is expected to
    // fail for lack of space.
    const QByteArray old(56 * 1024, 'x'); // leaves 8 KB free
    for (const char *name : {"chart.png", "chart.pdf"}) {
        SCOPED_TRACE(name);
        const QString path = full + "/" + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
        file.close();
        EXPECT_THROW(QString(name).endsWith("png") ? window->SavePng(path) : window->SavePdf(path), AppError);
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        const QByteArray now = kept.readAll();
        // The earlier contents must survive the failed save byte for byte.
        EXPECT_TRUE(now == old) << now.size() << " " << now.left(8).toStdString() << " " << now.right(8).toStdString();
        EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        // Removing the file frees the space again before the next format is tried.
        QFile::remove(path);
    }
    ::umount(QFile::encodeName(full).constData());
}
