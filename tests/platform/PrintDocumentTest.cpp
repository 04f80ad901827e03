// The print document: what each drawing call records, how texts are measured, spread and
// condensed, and what lands in the PDF, on the built-in "PDF" printer and in the preview.
#include "platform/PreviewWindow.h"
#include "platform/PrintDocument.h"

#include "TestEnv.h"
#include "common/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace {

// Face names handed to SetFontName. The PDF test expects these requests to end up embedded as the
// IPAGothic and IPAMincho faces.
const QString Gothic = QStringLiteral("ＭＳ ゴシック");
const QString Mincho = QStringLiteral("ＭＳ 明朝");

// Expects exactly one record on the page and returns the last one. On an empty page it returns a
// static default record, so callers can still read fields after the failed expectation.
const TPrintOp &OnlyOp(const TPrintDocument &doc, int page = 1)
{
    const QList<TPrintOp> &ops = doc.PageOps(page);
    EXPECT_EQ(ops.size(), 1);
    static const TPrintOp none;
    return ops.isEmpty() ? none : ops.last();
}

// Right edge of the last cell of a text record.
double DrawnRight(const TPrintDocument &doc, const TPrintOp &op)
{
    // Measures on a copy, so setting the record's font leaves the caller's document unchanged. The
    // last run's width is multiplied by scaleX and added to its start. For example, '12.50' at
    // height 40 is 100 wide, so at scaleX 0.7 from x 1005 it ends at 1075.
    TPrintDocument measure = doc;
    measure.SetFontName(op.font.name);
    measure.SetFontHeight(op.font.height);
    const TPrintRun &last = op.runs.last();
    return last.pos.x() + measure.TextWidthF(last.text) * op.scaleX;
}

// The box around every dark pixel of the page region (x0, y0, w, h) in tenths of a
// millimetre, drawn at `scale` pixels per tenth, in tenths of a millimetre again.
QRectF InkBox(const TPrintDocument &doc, int page, QRect region, double scale)
{
    // The image covers only the region. The translation puts the region's top-left corner at pixel
    // 0,0, so anything drawn outside the region is lost.
    QImage image(int(region.width() * scale), int(region.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.translate(-region.x() * scale, -region.y() * scale);
        doc.Render(p, page, scale);
    }
    // right and bottom start at -1, below any pixel index, so a page with no dark pixel is caught
    // below and gives an empty box.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Gray below 128 counts as ink. Lighter, partly covered edge pixels do not widen the
            // box.
            if (qGray(line[x]) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return QRectF();
    // Turns pixel bounds back into tenths. The +1 makes the box include the last dark pixel, so
    // pixels 4 to 7 at scale 4 give a width of one tenth.
    return QRectF(region.x() + left / scale, region.y() + top / scale,
                  (right + 1 - left) / scale, (bottom + 1 - top) / scale);
}

// Output of a command-line tool, or a null string when it is not installed.
QString RunTool(const QString &program, const QStringList &args)
{
    // A missing tool gives a null string instead of starting a process. Tests call
    // HavePopplerTools first and skip.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess process;
    process.start(program, args);
    // Waits up to 30 seconds. Output is read even if the tool has not finished by then.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HavePopplerTools()
{
    // A test that needs these tools skips when any one of the three is missing.
    for (const char *tool : {"pdftotext", "pdffonts", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

// Points the user's documents folder at a new folder (not yet created) for one test.
class DocumentsFolder {
public:
    // Writes a user-dirs.dirs file in XDG_CONFIG_HOME that names the documents folder.
    // QStandardPaths reads it for DocumentsLocation, as the first print test asserts, and the
    // folder itself is left for printing to create.
    DocumentsFolder()
        : m_path(TestEnv::NewFolder(QStringLiteral("home")) + QStringLiteral("/書類")),
          m_config(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/user-dirs.dirs"))
    {
        QFile file(m_config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("XDG_DOCUMENTS_DIR=\"" + m_path.toUtf8() + "\"\n");
    }
    // Removing the settings file puts later tests back on the default folder. Files written into
    // the folder are kept.
    ~DocumentsFolder() { QFile::remove(m_config); }
    const QString &Path() const { return m_path; }

private:
    QString m_path;
    QString m_config;
};

// Two landscape pages on the built-in PDF printer: a frame and a centred title in the Gothic face,
// then a line in the Mincho face on page 2. The print and preview tests rely on its title and on
// its two pages.
TPrintDocument SampleDocument()
{
    TPrintDocument doc;
    doc.SetTitle(QStringLiteral("入荷量日報"));
    doc.SetPrinterName(TPrintDocument::PdfPrinterName);
    doc.SetOrientation(QPageLayout::Landscape);
    doc.BeginDoc();
    doc.SetFontName(Gothic);
    doc.SetFontSize(11);
    doc.RectLine(100, 2870, 100, 2000);
    doc.TextRectCC(500, 1500, 100, 200, QStringLiteral("4 月　入荷量月報"));
    // NewPage keeps the current font, so only the face name has to change for page 2.
    doc.NewPage();
    doc.SetFontName(Mincho);
    doc.TextOut(100, 100, QStringLiteral("株式会社　東亜道路"));
    doc.EndDoc();
    return doc;
}

} // namespace

// ---- Records ---------------------------------------------------------------------------

TEST(PrintDocumentRecords, LinesAndRectanglesKeepTheirExactCoordinates)
{
    TPrintDocument doc;
    doc.BeginDoc();
    // The pen is stored in each record when it is drawn, so setting the width back to 0 afterwards
    // leaves the rectangle at 3.
    doc.SetLineWidth(3);
    doc.RectLine(100, 300, 200, 400); // x1, x2, y1, y2
    doc.SetLineWidth(0);
    doc.SetLineStyle(Qt::DashLine);
    doc.Line(10, 20, 30, 40);
    doc.MoveTo(500, 600);
    doc.LineTo(700, 600);
    doc.LineTo(700, 800); // continues from where the last line ended

    // MoveTo records nothing by itself. The four records are the rectangle, the line and the two
    // LineTo segments.
    const QList<TPrintOp> &ops = doc.PageOps(1);
    ASSERT_EQ(ops.size(), 4);
    EXPECT_EQ(ops[0].kind, TPrintOpKind::Rect);
    // RectLine takes x1, x2, y1, y2 and records the corners (x1, y1) and (x2, y2).
    EXPECT_EQ(ops[0].p1, QPoint(100, 200));
    EXPECT_EQ(ops[0].p2, QPoint(300, 400));
    EXPECT_EQ(ops[0].pen.width, 3);
    EXPECT_EQ(ops[1].kind, TPrintOpKind::Line);
    EXPECT_EQ(ops[1].p1, QPoint(10, 20));
    EXPECT_EQ(ops[1].p2, QPoint(30, 40));
    EXPECT_EQ(ops[1].pen.width, 0);
    EXPECT_EQ(ops[1].pen.style, Qt::DashLine);
    EXPECT_EQ(ops[2].p1, QPoint(500, 600));
    EXPECT_EQ(ops[2].p2, QPoint(700, 600));
    EXPECT_EQ(ops[3].p1, QPoint(700, 600));
    EXPECT_EQ(ops[3].p2, QPoint(700, 800));
}

TEST(PrintDocumentRecords, AlignedTextsSitWhereTheBoxSays)
{
    TPrintDocument doc;
    doc.BeginDoc();
    doc.SetFontName(Gothic);
    doc.SetFontHeight(40);
    // TextHeightF gives the full font height in tenths of a millimetre, with no extra leading.
    const double h = doc.TextHeightF(QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(h, 40.0); // the em square of the IPA faces

    doc.TextOut(50, 60, QStringLiteral("入荷"));
    doc.TextRectLC(1000, 1500, 200, 300, QStringLiteral("12.50"));
    doc.TextRectCC(1000, 1500, 200, 300, QStringLiteral("12.50"));
    doc.TextRectRC(1000, 1500, 200, 300, QStringLiteral("12.50"));
    const QList<TPrintOp> &ops = doc.PageOps(1);
    ASSERT_EQ(ops.size(), 4);

    // Full-width characters are one em wide, half-width ones half an em.
    EXPECT_EQ(ops[0].runs.first().pos, QPointF(50, 60));
    // Two full-width characters at height 40 are 80 wide. TextOut puts the text's top-left corner
    // at the given point.
    EXPECT_EQ(ops[0].bounds, QRectF(50, 60, 80, 40));
    EXPECT_EQ(ops[0].font.height, 40);
    EXPECT_EQ(ops[0].font.name, Gothic);

    // Aligned texts keep 0.5 mm from the box's left and right edges.
    const double w = 5 * 20.0;
    EXPECT_EQ(ops[1].bounds, QRectF(1005, 230, w, 40));
    // CC centres on (1000 + 1500) / 2 = 1250. RC ends 5 short of the right edge, at 1495.
    EXPECT_EQ(ops[2].bounds, QRectF(1250 - w / 2, 230, w, 40));
    EXPECT_EQ(ops[3].bounds, QRectF(1495 - w, 230, w, 40));
    for (const TPrintOp &op : ops) {
        EXPECT_EQ(op.kind, TPrintOpKind::Text);
        EXPECT_EQ(op.runs.size(), 1);
        EXPECT_EQ(op.runs.first().pos, op.bounds.topLeft());
    }
    // The record keeps the box as given, apart from the bounds of the text inside it.
    EXPECT_EQ(ops[3].p1, QPoint(1000, 200));
    EXPECT_EQ(ops[3].p2, QPoint(1500, 300));

    // An empty text records nothing (an empty grid cell prints nothing).
    doc.TextRectRC(0, 100, 0, 100, QString());
    doc.TextRectJust(0, 100, 0, 100, QString());
    // Still the four earlier records: the empty texts added none.
    EXPECT_EQ(doc.PageOps(1).size(), 4);
}

TEST(PrintDocumentRecords, BoxTextsKeepAMarginAndCondenseIntoWhatIsLeft)
{
    // "12.50" at height 40: 100 units. The box is recorded as given; the text keeps 5
    // units (0.5 mm) from both ends of it, or a quarter of a box shorter than 20.
    enum Call { LC, CC, RC, Just };
    struct Case {
        const char *what;
        Call call;
        int x1, x2;
        double left, right, scaleX;
    };
    // The room is the box less 10. A box of 80 leaves 70, so the 100-wide text shrinks to 0.7 and
    // every alignment spans 1005 to 1075. Just at room 90 is above 85 %, so it stays at size 1.0
    // and closes up. A box of 12 is under 20, so each margin is 12 / 4 = 3, leaving 6 and a scale
    // of 0.06.
    const Case cases[] = {
        {"LC fits", LC, 1000, 1500, 1005, 1105, 1.0},
        {"CC fits", CC, 1000, 1500, 1200, 1300, 1.0},
        {"RC fits", RC, 1000, 1500, 1395, 1495, 1.0},
        {"Just spread", Just, 1000, 1500, 1005, 1495, 1.0},
        {"RC exactly the room", RC, 1000, 1110, 1005, 1105, 1.0},
        {"LC condensed", LC, 1000, 1080, 1005, 1075, 0.7},
        {"CC condensed", CC, 1000, 1080, 1005, 1075, 0.7},
        {"RC condensed", RC, 1000, 1080, 1005, 1075, 0.7},
        {"Just condensed", Just, 1000, 1080, 1005, 1075, 0.7},
        {"Just closer at natural size", Just, 1000, 1100, 1005, 1095, 1.0},
        {"RC box given right to left", RC, 1080, 1000, 1005, 1075, 0.7},
        {"RC in a box of 12", RC, 1000, 1012, 1003, 1009, 0.06},
    };
    for (const Case &c : cases) {
        TPrintDocument doc;
        doc.BeginDoc();
        doc.SetFontName(Gothic);
        doc.SetFontHeight(40);
        const QString text = QStringLiteral("12.50");
        switch (c.call) {
        case LC: doc.TextRectLC(c.x1, c.x2, 200, 300, text); break;
        case CC: doc.TextRectCC(c.x1, c.x2, 200, 300, text); break;
        case RC: doc.TextRectRC(c.x1, c.x2, 200, 300, text); break;
        case Just: doc.TextRectJust(c.x1, c.x2, 200, 300, text); break;
        }
        const TPrintOp &op = OnlyOp(doc);
        // p1 and p2 keep the box exactly as given, even the reversed one, while the text bounds
        // use the normalised box.
        EXPECT_EQ(op.p1, QPoint(c.x1, 200)) << c.what;
        EXPECT_EQ(op.p2, QPoint(c.x2, 300)) << c.what;
        EXPECT_NEAR(op.bounds.left(), c.left, 1e-9) << c.what;
        EXPECT_NEAR(op.bounds.right(), c.right, 1e-9) << c.what;
        // DrawnRight works the end out again from the runs and the font, so the recorded bounds
        // must agree with where the glyphs actually go.
        EXPECT_NEAR(DrawnRight(doc, op), c.right, 1e-9) << c.what;
        EXPECT_NEAR(op.scaleX, c.scaleX, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(op.bounds.top(), 230) << c.what;
    }
}

TEST(PrintDocumentRecords, FontSizeBecomesHeightInTenthsOfAMillimetre)
{
    struct Case {
        double points;
        int height;
        int reported; // whole points as the font reports them
    };
    // The height in tenths is points × 254 / 72, rounded: 10.5 pt gives 37.04, so 37, and 19.9 pt
    // gives 70.2, so 70. FontSize turns the height back into points and rounds: 70 gives 19.84, so
    // 20, and 37 gives 10.49, so 10.
    const Case cases[] = {
        {10.5, 37, 10}, {9, 32, 9}, {11, 39, 11}, {6, 21, 6},
        {20, 71, 20},   {5, 18, 5}, {19.9, 70, 20}, {12, 42, 12},
    };
    TPrintDocument doc;
    for (const Case &c : cases) {
        doc.SetFontSize(c.points);
        EXPECT_EQ(doc.FontHeight(), c.height) << c.points << " pt";
        EXPECT_EQ(doc.FontSize(), c.reported) << c.points << " pt";
    }
    doc.SetFontHeight(37);
    EXPECT_EQ(doc.FontSize(), 10);
}

TEST(PrintDocumentRecords, NewPageKeepsFontAndPenAndBeginDocStartsAfresh)
{
    TPrintDocument doc;
    doc.BeginDoc();
    doc.SetFontName(Mincho);
    doc.SetFontHeight(50);
    doc.SetFontColor(Qt::red);
    doc.SetFontBold(true);
    doc.SetLineWidth(3);
    doc.SetLineStyle(Qt::DotLine);
    doc.TextOut(0, 0, QStringLiteral("一"));
    doc.NewPage();
    doc.TextOut(0, 0, QStringLiteral("二"));
    doc.RectLine(0, 10, 0, 10);
    doc.EndDoc();

    ASSERT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.PageOps(1).size(), 1);
    ASSERT_EQ(doc.PageOps(2).size(), 2);
    const TPrintOp &text = doc.PageOps(2)[0];
    // The text on page 2 has the whole font state set before NewPage: face, height, colour and
    // bold.
    EXPECT_EQ(text.font, doc.PageOps(1)[0].font);
    EXPECT_EQ(text.font.name, Mincho);
    EXPECT_EQ(text.font.height, 50);
    EXPECT_EQ(text.font.color, QColor(Qt::red));
    EXPECT_TRUE(text.font.bold);
    const TPrintOp &rect = doc.PageOps(2)[1];
    EXPECT_EQ(rect.pen.width, 3);
    EXPECT_EQ(rect.pen.style, Qt::DotLine);
    // Page numbers outside 1 to PageCount give an empty list, not an error.
    EXPECT_TRUE(doc.PageOps(3).isEmpty());
    EXPECT_TRUE(doc.PageOps(0).isEmpty());

    // BeginDoc drops the recorded pages and opens one empty page, but keeps the current font.
    doc.BeginDoc();
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(doc.PageOps(1).isEmpty());
    EXPECT_EQ(doc.FontName(), Mincho); // the font stays with the surface
}

TEST(PrintDocumentRecords, PaperNamesAndOrientationGiveThePageSize)
{
    struct Case {
        const char *name;
        QPageSize::PageSizeId id;
    };
    // Names match without regard to case and also in the long media form. B4 and B5 mean the JIS
    // sizes, while iso_b5 means ISO B5. An empty or unknown name falls back to A4.
    const Case cases[] = {
        {"A4", QPageSize::A4},
        {"iso_a4_210x297mm", QPageSize::A4},
        {"a3", QPageSize::A3},
        {"B4", QPageSize::JisB4},
        {"B5", QPageSize::JisB5},
        {"jis_b4_257x364mm", QPageSize::JisB4},
        {"iso_b5_176x250mm", QPageSize::B5},
        {"Letter", QPageSize::Letter},
        {"na_letter_8.5x11in", QPageSize::Letter},
        {"", QPageSize::A4},
        {"どこにもない用紙", QPageSize::A4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TPrintDocument::PageSizeForName(QString::fromUtf8(c.name)).id(), c.id) << c.name;

    TPrintDocument doc;
    EXPECT_EQ(doc.PaperName(), QStringLiteral("A4"));
    // The size is in tenths of a millimetre, so A4 at 210 × 297 mm gives 2100 × 2970. Landscape
    // swaps the two sides.
    EXPECT_EQ(doc.PageSizeTenths(), QSize(2100, 2970));
    doc.SetOrientation(QPageLayout::Landscape);
    EXPECT_EQ(doc.PageSizeTenths(), QSize(2970, 2100));
    doc.SetPaperName(QStringLiteral("A3"));
    doc.SetOrientation(QPageLayout::Portrait);
    // Paper and orientation combine whichever is set first, so A3 in portrait is 2970 × 4200.
    EXPECT_EQ(doc.PageSizeTenths(), QSize(2970, 4200));
}

// ---- Spreading and condensing ------------------------------------------------------------

TEST(PrintDocumentJustify, HorizontalSpreadsAbove85PercentAndCondensesBelow)
{
    // "アスファルト": six full-width characters, 210 units wide at height 35. The room is
    // the box less 5 units at each end.
    const QString text = QStringLiteral("アスファルト");
    struct Case {
        int room;
        double scaleX;
    };
    // The cut-off is room divided by natural width. 179 / 210 = 0.852 stays at size 1.0, while 178
    // / 210 = 0.848 is condensed to exactly that ratio. Between 85 % and 100 % the characters
    // overlap instead of shrinking.
    const Case cases[] = {
        {400, 1.0},          // more room: gaps open up
        {210, 1.0},          // exactly the natural width
        {190, 1.0},          // 90 %: gaps become negative, no condensing
        {179, 1.0},          // 85.2 %: still at natural size
        {178, 178.0 / 210},  // 84.8 %: condensed
        {105, 0.5},          // half: condensed to half the width
    };
    for (const Case &c : cases) {
        TPrintDocument doc;
        doc.BeginDoc();
        doc.SetFontName(Gothic);
        doc.SetFontHeight(35);
        ASSERT_DOUBLE_EQ(doc.TextWidthF(text), 210.0);
        // The box is the room plus 10, because 5 units of margin are taken at each end.
        doc.TextRectJust(1000, 1000 + c.room + 10, 500, 600, text);
        const TPrintOp &op = OnlyOp(doc);
        ASSERT_EQ(op.runs.size(), 6);
        EXPECT_NEAR(op.scaleX, c.scaleX, 1e-9) << c.room;
        // First cell at the room's left end, last cell ending at its right end, even steps.
        EXPECT_DOUBLE_EQ(op.runs.first().pos.x(), 1005) << c.room;
        // Whatever the scale, the last character ends exactly at the room's right end, so
        // spreading changes only the even step between characters.
        EXPECT_NEAR(DrawnRight(doc, op), 1005 + c.room, 1e-9) << c.room;
        const double step = op.runs[1].pos.x() - op.runs[0].pos.x();
        for (int i = 1; i < op.runs.size(); ++i)
            EXPECT_NEAR(op.runs[i].pos.x() - op.runs[i - 1].pos.x(), step, 1e-9);
        // The centre of 500 to 600 is 550, less half the height of 35.
        EXPECT_DOUBLE_EQ(op.runs.first().pos.y(), 550 - 17.5); // vertically centred
        EXPECT_NEAR(op.bounds.width(), c.room, 1e-9);
    }
}

TEST(PrintDocumentJustify, VerticalStacksCharactersTopToBottom)
{
    // Natural height 4 × 35 = 140; the room is the box less 5 units at top and bottom.
    const QString text = QStringLiteral("株式会社");
    struct Case {
        int room;
        double scaleY;
    };
    // Room 120 is 85.7 % of 140 and stays at size 1.0. Room 90 is 64 % and is condensed to 90 /
    // 140.
    const Case cases[] = {{400, 1.0}, {120, 1.0}, {90, 90.0 / 140}};
    for (const Case &c : cases) {
        TPrintDocument doc;
        doc.BeginDoc();
        doc.SetFontName(Mincho);
        doc.SetFontHeight(35);
        doc.TextRectJustTate(100, 200, 1000, 1000 + c.room + 10, text);
        const TPrintOp &op = OnlyOp(doc);
        ASSERT_EQ(op.runs.size(), 4);
        EXPECT_NEAR(op.scaleY, c.scaleY, 1e-9);
        EXPECT_DOUBLE_EQ(op.runs.first().pos.y(), 1005);
        // The top of the last character plus its scaled height lands exactly on the bottom of the
        // room.
        EXPECT_NEAR(op.runs.last().pos.y() + 35 * op.scaleY, 1005 + c.room, 1e-9);
        for (int i = 0; i < op.runs.size(); ++i) {
            EXPECT_EQ(op.runs[i].text, text.mid(i, 1));
            // The centre of x 100 to 200 is 150, less half the 35-unit width.
            EXPECT_DOUBLE_EQ(op.runs[i].pos.x(), 150 - 17.5); // centred across the box
            EXPECT_FALSE(op.runs[i].rotated);
        }
        EXPECT_NEAR(op.bounds.height(), c.room, 1e-9);
    }

    // The long vowel mark lies along the column, so it is turned.
    TPrintDocument doc;
    doc.BeginDoc();
    // The default font is used. Only the rotation of the runs is checked, and runs 1 and 3 are the
    // two long vowel marks.
    doc.TextRectJustTate(0, 100, 0, 400, QStringLiteral("スーパー"));
    const TPrintOp &op = OnlyOp(doc);
    ASSERT_EQ(op.runs.size(), 4);
    EXPECT_FALSE(op.runs[0].rotated);
    EXPECT_TRUE(op.runs[1].rotated);
    EXPECT_FALSE(op.runs[2].rotated);
    EXPECT_TRUE(op.runs[3].rotated);
}

TEST(PrintDocumentJustify, OneCharacterIsCentred)
{
    TPrintDocument doc;
    doc.BeginDoc();
    doc.SetFontName(Gothic);
    doc.SetFontHeight(40);
    doc.TextRectJust(1000, 1400, 100, 200, QStringLiteral("石"));
    doc.TextRectJustTate(1000, 1100, 300, 700, QStringLiteral("計"));
    doc.TextRectJust(1000, 1020, 100, 200, QStringLiteral("石")); // room 10 of 20
    const QList<TPrintOp> &ops = doc.PageOps(1);
    ASSERT_EQ(ops.size(), 3);
    // Centred both ways: (1000 + 1400) / 2 − 20 = 1180 across, and 150 − 20 = 130 down.
    EXPECT_EQ(ops[0].bounds, QRectF(1180, 130, 40, 40));
    // The vertical box centres on x 1050 and y 500, giving 1030 and 480 after taking off half of
    // 40.
    EXPECT_EQ(ops[1].bounds, QRectF(1030, 480, 40, 40));
    // The box of 20 leaves room 10 for a character 40 wide, so the scale is 0.25, placed from the
    // left margin at 1005.
    EXPECT_DOUBLE_EQ(ops[2].scaleX, 0.25);
    EXPECT_EQ(ops[2].bounds, QRectF(1005, 130, 10, 40));
}

// ---- Drawing -----------------------------------------------------------------------------

TEST(PrintDocumentRender, InkStaysInsideTheBoxesTheRecordsPromise)
{
    TPrintDocument doc;
    doc.BeginDoc();
    doc.SetFontName(Gothic);
    doc.SetFontHeight(40);
    const QString text = QStringLiteral("アスファルト"); // 240 units natural width
    doc.TextRectJust(1000, 1100, 100, 200, text);        // condensed to 90
    doc.TextRectJust(1000, 1600, 300, 400, text);        // spread over 590
    doc.TextRectJustTate(2000, 2100, 100, 200, QStringLiteral("株式会社")); // condensed to 90
    doc.RectLine(1000, 1600, 500, 700);

    // The ink keeps the 5 units of margin inside each box.
    const double s = 4.0; // pixels per tenth of a millimetre
    // Glyphs can stop short of their cells by up to 8 units on each side. The lower bounds on ink
    // width allow for this, yet still require the text to fill most of its room.
    const double bearing = 8.0; // glyphs keep up to a fifth of an em inside their cells
    // The region is wider than the box, 900 to 1700 across and 90 to 210 down, so ink spilling
    // past the margins would be seen.
    const QRectF condensed = InkBox(doc, 1, QRect(900, 90, 800, 120), s);
    EXPECT_GE(condensed.left(), 1005 - 0.5);
    EXPECT_LE(condensed.right(), 1095 + 0.5);
    EXPECT_GT(condensed.width(), 90 - 2 * bearing);

    const QRectF spread = InkBox(doc, 1, QRect(900, 290, 800, 120), s);
    EXPECT_GE(spread.left(), 1005 - 0.5);
    EXPECT_LE(spread.right(), 1595 + 0.5);
    EXPECT_GT(spread.width(), 590 - 2 * bearing);
    // Ink must stay strictly inside the box's top and bottom, so the vertical centring holds after
    // rendering.
    EXPECT_GT(spread.top(), 300);
    EXPECT_LT(spread.bottom(), 400);

    const QRectF tate = InkBox(doc, 1, QRect(1950, 50, 200, 200), s);
    EXPECT_GE(tate.top(), 105 - 0.5);
    EXPECT_LE(tate.bottom(), 195 + 0.5);
    EXPECT_GT(tate.height(), 90 - 2 * bearing);
    EXPECT_GT(tate.left(), 2000);
    EXPECT_LT(tate.right(), 2100);

    // A 0.1 mm outline lands on its coordinates.
    const QRectF frame = InkBox(doc, 1, QRect(950, 450, 700, 300), s);
    // A tolerance of 0.5 tenth is two pixels at scale 4.
    EXPECT_NEAR(frame.left(), 1000, 0.5);
    EXPECT_NEAR(frame.right(), 1600, 0.5);
    EXPECT_NEAR(frame.top(), 500, 0.5);
    EXPECT_NEAR(frame.bottom(), 700, 0.5);
}

// A picture fills its box exactly, scaled on each axis.
TEST(PrintDocumentRender, AnImageFillsItsBox)
{
    // A black square at x 20 .. 60 of 80 and y 10 .. 50 of 60.
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.fillRect(QRect(20, 10, 40, 40), Qt::black);
    }
    struct Case {
        QRect box; // x1, y1 .. x2, y2 as given
        QRectF square;
    };
    // The first box, 800 × 600, is ten times the image, so the square at 20 to 60 and 10 to 50
    // maps to 1200 to 1600 and 600 to 1000. The second box, 800 × 300, scales x by 10 but y by 5.
    const QList<Case> cases = {
        {QRect(QPoint(1000, 500), QPoint(1800, 1100)), QRectF(1200, 600, 400, 400)},
        {QRect(QPoint(200, 200), QPoint(1000, 500)), QRectF(400, 250, 400, 200)}, // squeezed
    };
    for (const Case &c : cases) {
        TPrintDocument doc;
        doc.BeginDoc();
        doc.DrawImage(c.box.left(), c.box.right(), c.box.top(), c.box.bottom(), image);
        // Renders the whole landscape A4 page at half a pixel per tenth, so each pixel covers 2
        // tenths. The tolerance of 6 allows for these coarse pixels.
        const QRectF ink = InkBox(doc, 1, QRect(0, 0, 2970, 2100), 0.5);
        EXPECT_NEAR(ink.left(), c.square.left(), 6) << c.box.x();
        EXPECT_NEAR(ink.top(), c.square.top(), 6) << c.box.x();
        EXPECT_NEAR(ink.right(), c.square.right(), 6) << c.box.x();
        EXPECT_NEAR(ink.bottom(), c.square.bottom(), 6) << c.box.x();
    }
}

TEST(PrintDocumentRender, PdfHoldsSearchableEmbeddedTextOfTheMeasuredWidth)
{
    // These tools only read the saved file. Without them the test skips, and nothing about the PDF
    // is checked.
    if (!HavePopplerTools())
        GTEST_SKIP() << "pdftotext, pdffonts or pdfinfo not installed";
    TPrintDocument doc = SampleDocument();
    // Eight half-width letters at height 50: 200 units, from x = 1000 to 1200.
    doc.SetFontName(Gothic);
    doc.SetFontHeight(50);
    ASSERT_DOUBLE_EQ(doc.TextWidthF(QStringLiteral("ABCDEFGH")), 200.0);
    doc.TextOut(1000, 1000, QStringLiteral("ABCDEFGH")); // after EndDoc: opens page 3

    const QString path = TestEnv::NewFolder(QStringLiteral("pdf")) + QStringLiteral("/入荷量日報.pdf");
    doc.SavePdf(path);

    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
    // Landscape A4 is 841.89 × 595.28 points, and some tool versions round this to 842 × 595.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+841\\.[89]\\d* x 595\\.[0-9]+ pts|Page size:\\s+842 x 595 pts"))))
        << info.toStdString();

    const QString fonts = RunTool(QStringLiteral("pdffonts"), {path});
    for (const char *face : {"IPAGothic", "IPAMincho"}) {
        // On each face's line, pdffonts must show yes for embedded and, two columns further, yes
        // for the Unicode map, which is what makes the text searchable. The leading \S* allows for
        // a subset prefix on the name.
        const QRegularExpression line(QStringLiteral("^\\S*%1\\s.*\\syes\\s+\\S+\\s+yes\\s").arg(QLatin1String(face)),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(fonts.contains(line)) << face << "\n" << fonts.toStdString();
    }

    const QString text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // The drawn title has a full-width space inside it, so only the part after it is searched for.
    EXPECT_TRUE(text.contains(QStringLiteral("入荷量月報"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("株式会社"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("東亜道路"))) << text.toStdString();

    // The word's box as the PDF places its glyphs: 100 mm to 120 mm from the left edge.
    const QString boxes = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const auto m = QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>ABCDEFGH<"))
                       .match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.toStdString();
    // One point is 25.4 / 72 mm. x 1000 tenths is 100 mm, and 200 units further on is 120 mm. 0.05
    // mm is half a tenth.
    const double mmPerPoint = 25.4 / 72;
    EXPECT_NEAR(m.captured(1).toDouble() * mmPerPoint, 100.0, 0.05);
    EXPECT_NEAR(m.captured(2).toDouble() * mmPerPoint, 120.0, 0.05);
}

// ---- Printing ----------------------------------------------------------------------------

// A PDF saved over a file on a full disk fails and leaves that file whole, also when the
// whole PDF fits the write buffer and the disk refuses it only as the file is closed.
// Needs a small file system of its own (a tmpfs), which only a user allowed to mount one gets.
TEST(PrintDocumentRender, ASaveOnAFullDiskFailsAndKeepsTheFileThere)
{
    const QString folder = TestEnv::NewFolder("full");
    // Mounting needs privileges, so the test skips instead of failing where it cannot mount.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString path = folder + "/page.pdf";
    // The PDF of forty lines below is expected not to fit into the space that is left.
    const QByteArray old(60 * 1024, 'x'); // 4 KB left
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    TPrintDocument doc;
    doc.BeginDoc();
    doc.SetFontName(Gothic);
    for (int row = 0; row < 40; ++row)
        doc.TextOut(100, 100 + 40 * row, QStringLiteral("アスファルト合材 出荷量 %1").arg(row));
    doc.EndDoc();
    EXPECT_THROW(doc.SavePdf(path), AppError);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The old bytes must come back whole, so the save may not truncate or overwrite the file
    // before the whole PDF has been written.
    EXPECT_TRUE(kept.readAll() == old);
    // No temporary or partial file may remain next to the kept one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"page.pdf"});
    ::umount(QFile::encodeName(folder).constData());
}

TEST(PrintDocumentPrint, BuiltInPdfPrinterWritesNewFilesIntoTheDocumentsFolder)
{
    DocumentsFolder documents;
    // Checks that the settings file took effect before the test relies on it.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents.Path());
    // The folder does not exist yet, so Print must create it.
    ASSERT_FALSE(QFileInfo::exists(documents.Path()));

    TPrintDocument doc = SampleDocument();
    doc.SetCopies(3);
    // Print returns the path of the file it wrote. Three copies still produce a single file per
    // print, as the count of 3 after three prints shows.
    const QString first = doc.Print();
    ASSERT_TRUE(QFileInfo(first).isFile()) << first.toStdString();
    EXPECT_EQ(QFileInfo(first).absolutePath(), documents.Path());
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("入荷量日報_")));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".pdf")));
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray firstBytes = written.readAll();
    written.close();
    EXPECT_TRUE(firstBytes.startsWith("%PDF-"));

    // Printed again within the same second, and under a differently spelt name.
    doc.SetPrinterName(QStringLiteral("pdf"));
    const QString second = doc.Print();
    const QString third = doc.Print();
    // The names differ even within one second, so no print overwrites an earlier file. The byte
    // check below confirms that the first file is untouched.
    EXPECT_NE(second, first);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_TRUE(QFileInfo(second).isFile());
    EXPECT_TRUE(QFileInfo(third).isFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), firstBytes);
    EXPECT_EQ(QDir(documents.Path()).entryList(QDir::Files).size(), 3);
}

TEST(PrintDocumentPrint, PdfPrinterTakesTheDocumentsFolderTheDesktopSettingsName)
{
    // The desktop's settings: the XDG_DOCUMENTS_DIR line of user-dirs.dirs in
    // $XDG_CONFIG_HOME (nullptr: no such file). An environment variable of that name is
    // no part of them. Where the file goes, below a new home folder.
    struct Case {
        const char *what;
        const char *userDirs;
        bool environment; // XDG_DOCUMENTS_DIR set to <home>/env
        const char *folder;
    };
    const Case cases[] = {
        {"entry below home", "XDG_DOCUMENTS_DIR=\"$HOME/書類\"\n", false, "/書類"},
        {"entry among others",
         "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/文書\"\n", true,
         "/文書"},
        {"no settings file", nullptr, false, "/Documents"},
        {"no documents entry", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", false, "/Documents"},
        {"environment variable only", nullptr, true, "/Documents"},
        {"relative entry", "XDG_DOCUMENTS_DIR=\"relative/docs\"\n", false, "/Documents"},
    };
    // HOME, the variable and the settings file change in each case. The guard puts them back even
    // when an ASSERT ends the test early.
    const QByteArray savedHome = qgetenv("HOME");
    const QString userDirs = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", savedHome);
        qunsetenv("XDG_DOCUMENTS_DIR");
        QFile::remove(userDirs);
    });
    for (const Case &c : cases) {
        const QString home = TestEnv::NewFolder(QStringLiteral("home"));
        // A new home for each case keeps folders from earlier cases from matching by accident.
        qputenv("HOME", QFile::encodeName(home));
        if (c.environment)
            qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(home + QStringLiteral("/env")));
        else
            qunsetenv("XDG_DOCUMENTS_DIR");
        // Removing the file first makes the nullptr cases run with no settings file at all.
        QFile::remove(userDirs);
        if (c.userDirs) {
            QFile file(userDirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.userDirs);
        }

        const QString path = SampleDocument().Print();
        EXPECT_EQ(QFileInfo(path).absolutePath(), home + QString::fromUtf8(c.folder)) << c.what;
        EXPECT_TRUE(QFileInfo(path).isFile()) << c.what;
        // The folder named by the variable is never created, because the variable is not read.
        EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/env"))) << c.what;
    }
    // A relative entry is ignored, not resolved against the working directory, so no such folder
    // appears there.
    EXPECT_FALSE(QDir::current().exists(QStringLiteral("relative")));
}

TEST(PrintDocumentPrint, RefusedJobsRaiseErrorsNamingThePrinter)
{
    TPrintDocument empty;
    empty.SetPrinterName(TPrintDocument::PdfPrinterName);
    // A document that was never begun has no pages, and even the PDF printer refuses it.
    EXPECT_THROW(empty.Print(), AppError);

    TPrintDocument doc = SampleDocument();
    doc.SetPrinterName(QStringLiteral("存在しないプリンタ"));
    try {
        doc.Print();
        FAIL() << "printing on a missing printer succeeded";
    } catch (const AppError &e) {
        // The message must name the printer that was asked for, so the user can see which one
        // failed.
        EXPECT_TRUE(e.message().contains(QStringLiteral("存在しないプリンタ"))) << e.message().toStdString();
    }

    const QString folder = TestEnv::NewFolder(QStringLiteral("nowrite"));
    // SavePdf does not create missing parent folders, and the test expects AppError.
    EXPECT_THROW(doc.SavePdf(folder + QStringLiteral("/no/such/folder/x.pdf")), AppError);
}

// ---- Preview -----------------------------------------------------------------------------

TEST(PreviewWindow, OpensOnTheFirstPageTurnsPagesAndCloses)
{
    QPointer<TPreviewWindow> window;
    {
        const TPrintDocument doc = SampleDocument();
        // Show returns without waiting. The QPointer turns null once the window is deleted, which
        // the end of the test relies on.
        window = TPreviewWindow::Show(doc);
    } // the window keeps its own copy of the document
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("入荷量日報"));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    // The label reads current page / page count, and the window opens on page 1.
    EXPECT_EQ(window->PageLabel(), QStringLiteral("1 / 2"));
    EXPECT_EQ(window->Zoom(), TPreviewWindow::ZoomMode::WholePage);
    EXPECT_FALSE(window->grab().isNull()); // paints the page

    QTest::keyClick(window, Qt::Key_PageDown);
    EXPECT_EQ(window->PageLabel(), QStringLiteral("2 / 2"));
    QTest::keyClick(window, Qt::Key_PageDown); // no page beyond the last
    EXPECT_EQ(window->PageLabel(), QStringLiteral("2 / 2"));
    QTest::keyClick(window, Qt::Key_PageUp);
    EXPECT_EQ(window->PageLabel(), QStringLiteral("1 / 2"));

    const double whole = window->Scale();
    window->ZoomIn();
    EXPECT_GT(window->Scale(), whole);
    window->ZoomWholePage();
    // The whole-page scale depends only on the window and the page, so returning to it gives back
    // exactly the same value.
    EXPECT_DOUBLE_EQ(window->Scale(), whole);

    QTest::keyClick(window, Qt::Key_Escape);
    // The window is deleted later from the event loop, so this polls for up to about a second.
    for (int i = 0; i < 100 && window; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(window.isNull()); // closed and deleted
}

TEST(PreviewWindow, PrintsFromThePreviewAndShowsWhereItWent)
{
    DocumentsFolder documents;
    // Drains earlier messages, so that only those shown during this test are checked at the end.
    TestEnv::TakeMessages();
    const TPrintDocument doc = SampleDocument();
    QString shown;
    // ShowModal blocks, so the checks run from a zero-delay timer inside its event loop.
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TPreviewWindow *>(QApplication::activeModalWidget());
        ASSERT_TRUE(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        EXPECT_EQ(window->PageLabel(), QStringLiteral("1 / 2"));
        // Ctrl+P prints to the document's PDF printer, and the status text then shows where the
        // file went.
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
        shown = window->StatusText();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    TPreviewWindow::ShowModal(doc); // returns once Escape closed it

    const QStringList files = QDir(documents.Path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // Exactly one file was written, and its name appears in the status text.
    EXPECT_TRUE(shown.contains(files.first())) << shown.toStdString();
    // Any message shown while printing from the preview counts as a failure.
    for (const TestEnv::Shown &m : TestEnv::TakeMessages())
        ADD_FAILURE() << m.text.toStdString();
}
