// Tests of the layout helpers for fill-in forms (Print).
// Checked against the operations they record on a print document page: coordinates and
// offsets, frames, parts, line breaking, the forms, vertical writing, squeezing and the
// best font size.
#include "platform/PrintDocument.h"
#include "reports/Print.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class PrintLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrinterOffsetX = PrinterOffsetY = 0;
        doc.BeginDoc();
        doc.SetFontName("ＭＳ ゴシック");
        doc.SetFontSize(10.5); // between whole points, so a rounded restore would show
    }
    void TearDown() override { PrinterOffsetX = PrinterOffsetY = 0; }

    QList<TPrintOp> Ops() const { return doc.PageOps(1); }
    QList<TPrintOp> Texts() const
    {
        QList<TPrintOp> texts;
        for (const TPrintOp &op : doc.PageOps(1))
            if (op.kind == TPrintOpKind::Text)
                texts.append(op);
        return texts;
    }
    QStringList TextsOf(const QList<TPrintOp> &ops) const
    {
        QStringList texts;
        for (const TPrintOp &op : ops)
            texts.append(op.text);
        return texts;
    }
    // Width in cm of a box that holds text `factor` times over.
    float BoxFor(const QString &text, double factor) const { return float(doc.TextWidth(text) * factor / 100.0); }

    TPrintDocument doc;
};

// A row of ten full-width characters, all of one width.
const QString kTen = "あいうえおかきくけこ";

} // namespace

// ---- Coordinates ---------------------------------------------------------------------

TEST_F(PrintLayout, PositionsAreShiftedByTheOffsetsAndTruncatedToTenths)
{
    struct Case {
        float offsetX, offsetY, x1, y1, x2, y2;
        QPoint p1, p2;
    } cases[] = {
        {0, 0, 1.234f, 2.345f, 1.15f, 0.05f, {123, 234}, {115, 5}},
        {0.5f, -1.0f, 1.0f, 1.0f, 0, 0, {50, 200}, {-50, 100}},
        {1.0f, 1.0f, 0.987f, 1.0f, 1.0f, 0.5f, {-1, 0}, {0, -50}}, // toward zero
        // A form 19 x 27.7 cm centred on A4 portrait.
        {(19 - 21.0f) / 2, (27.7f - 29.7f) / 2, 0, 0, 19, 27.7f, {100, 100}, {2000, 2870}},
    };
    for (const Case &c : cases) {
        TPrintDocument page;
        page.BeginDoc();
        PrinterOffsetX = c.offsetX;
        PrinterOffsetY = c.offsetY;
        EXPECT_FLOAT_EQ(AJX(c.x1), c.x1 - c.offsetX);
        EXPECT_FLOAT_EQ(AJY(c.y1), c.y1 - c.offsetY);
        PrintLine(page, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(page.PageOps(1).size(), 1);
        const TPrintOp &line = page.PageOps(1).first();
        EXPECT_EQ(line.kind, TPrintOpKind::Line);
        EXPECT_EQ(line.p1, c.p1) << c.x1 << "," << c.y1;
        EXPECT_EQ(line.p2, c.p2) << c.x2 << "," << c.y2;
    }
}

TEST_F(PrintLayout, BoxIsOneClosedPenPath)
{
    PrinterOffsetX = 0.5f;
    PrintBox(doc, 1.0f, 2.0f, 4.25f, 3.5f);
    const QList<QPoint> corners{{50, 200}, {375, 200}, {375, 350}, {50, 350}, {50, 200}};
    const QList<TPrintOp> ops = Ops();
    ASSERT_EQ(ops.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ops[i].kind, TPrintOpKind::Line);
        EXPECT_EQ(ops[i].p1, corners[i]) << i;
        EXPECT_EQ(ops[i].p2, corners[i + 1]) << i;
    }
}

TEST_F(PrintLayout, PartsAreCountedAtDoubleBackslashes)
{
    struct Case {
        const char *text;
        int parts;
    } cases[] = {
        {"", 1}, {"abc", 1}, {"a\\b", 1}, {"a\\\\b", 2}, {"a\\\\b\\\\c", 3}, {"\\\\", 2}, {"a\\\\\\b", 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PCount(c.text), c.parts) << c.text;
}

// ---- PrintString, horizontal ---------------------------------------------------------

TEST_F(PrintLayout, PartsShareTheBoxAsLinesOrColumns)
{
    PrintString(doc, 1, 1, 5, 2, "上段\\\\下段", PCenter, PYoko);
    QList<TPrintOp> texts = Texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text, "上段");
    EXPECT_EQ(texts[0].p1, QPoint(100, 100));
    EXPECT_EQ(texts[0].p2, QPoint(500, 150));
    EXPECT_EQ(texts[1].text, "下段");
    EXPECT_EQ(texts[1].p1, QPoint(100, 150));
    EXPECT_EQ(texts[1].p2, QPoint(500, 200));

    // Vertical writing: one column per part, the first at the left, characters stacked.
    TPrintDocument columns;
    columns.BeginDoc();
    PrintString(columns, 1, 1, 3, 5, "甲乙\\\\丙", PLeft, PTate);
    texts = columns.PageOps(1);
    ASSERT_EQ(TextsOf(texts), (QStringList{"甲", "乙", "丙"}));
    EXPECT_LT(texts[0].bounds.right(), 200.5);
    EXPECT_EQ(texts[0].bounds.left(), texts[1].bounds.left());
    EXPECT_GT(texts[1].p1.y(), texts[0].p1.y());
    EXPECT_GE(texts[2].bounds.left(), 199.5);
    EXPECT_EQ(texts[2].p1.y(), 105); // PLeft: from the top of its column, 0.5 mm below it
}

TEST_F(PrintLayout, TooWideTextBreaksIntoLinesKeepingItsForm)
{
    // Box 1.5 x narrower than the text: two lines, each in half of the box height.
    const float width = BoxFor(kTen, 1 / 1.5);
    for (TPrintForm form : {PLeft, PCenter, PRight}) {
        TPrintDocument page;
        page.BeginDoc();
        page.SetFontSize(10.5);
        PrintString(page, 2, 3, 2 + width, 4, kTen, form, PYoko);
        const QList<TPrintOp> lines = page.PageOps(1);
        SCOPED_TRACE(int(form));
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].text + lines[1].text, kTen);
        const int right = int((2 + width) * 100.0f);
        for (int j = 0; j < 2; ++j) {
            const TPrintOp &line = lines[j];
            EXPECT_EQ(line.p1.y(), 300 + 50 * j);
            EXPECT_EQ(line.p2.y(), 350 + 50 * j);
            EXPECT_LE(line.bounds.width(), right - 200 - 10 + 1);
            if (form == PLeft) {
                EXPECT_NEAR(line.bounds.left(), 205, 1);
            } else if (form == PCenter) {
                EXPECT_NEAR(line.bounds.center().x(), (200 + right) / 2.0, 1);
            } else {
                EXPECT_NEAR(line.bounds.right(), right - 5, 1.5);
            }
        }
    }
}

TEST_F(PrintLayout, LinesAreFilledCharacterByCharacter)
{
    // Room for four characters and a bit: 4 + 4 + 2.
    const float width = BoxFor("あ", 4.5);
    PrintString(doc, 0, 0, width, 3, kTen, PLeft, PYoko);
    const QList<TPrintOp> lines = Texts();
    EXPECT_EQ(TextsOf(lines), (QStringList{"あいうえ", "おかきく", "けこ"}));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].p1.y(), 200);
    EXPECT_EQ(lines[2].p2.y(), 300);
}

TEST_F(PrintLayout, CharacterWiderThanTheBoxGetsALineOfItsOwn)
{
    PrintString(doc, 0, 0, 0.1f, 3, "あいう", PCenter, PYoko);
    EXPECT_EQ(TextsOf(Texts()), (QStringList{"あ", "い", "う"}));
}

TEST_F(PrintLayout, FittingTextIsPlacedByItsForm)
{
    const QString text = "合計";
    const float tw = doc.TextWidth(text) / 100.0f;
    // The box 100 .. 500; texts keep 5 units from the ends of their box.
    struct Case {
        TPrintForm form;
        double left, right; // expected drawn extent, tenths
    } cases[] = {
        {PLeft, 105, 105 + tw * 100},
        {PCenter, 300 - tw * 50, 300 + tw * 50},
        {PRight, 495 - tw * 100, 495},
        {PEven, 105, 495},
        {PEven2, 145, 455},
    };
    for (const Case &c : cases) {
        TPrintDocument page;
        page.BeginDoc();
        page.SetFontSize(10.5);
        PrintString(page, 1, 1, 5, 2, text, c.form, PYoko);
        ASSERT_EQ(page.PageOps(1).size(), 1) << int(c.form);
        const TPrintOp &op = page.PageOps(1).first();
        EXPECT_NEAR(op.bounds.left(), c.left, 1.5) << int(c.form);
        EXPECT_NEAR(op.bounds.right(), c.right, 1.5) << int(c.form);
        EXPECT_NEAR(op.bounds.center().y(), 150, 1) << int(c.form);
    }
}

TEST_F(PrintLayout, TwoPartNumberSplitsAtThePointAndRestoresTheFont)
{
    const int height = doc.FontHeight();
    PrintString(doc, 1, 1, 2.2f, 2, "1234.5", P2Num, PYoko);
    const QList<TPrintOp> texts = Texts();
    ASSERT_EQ(TextsOf(texts), (QStringList{"1234", ".5"}));
    // Whole part: lower half, flush left; fraction from the point: upper half, flush right;
    // both within the box less its margins.
    EXPECT_EQ(texts[0].p1, QPoint(100, 150));
    EXPECT_EQ(texts[0].p2.y(), 200);
    EXPECT_NEAR(texts[0].bounds.left(), 105, 0.5);
    EXPECT_EQ(texts[1].p1.y(), 100);
    EXPECT_EQ(texts[1].p2.y(), 150);
    EXPECT_NEAR(texts[1].bounds.right(), 215, 0.5);
    for (const TPrintOp &op : texts) {
        EXPECT_LE(op.bounds.width(), 110 + 0.5) << op.text.toStdString();
        const int points = int(std::lround(op.font.height * 72.0 / 254.0));
        EXPECT_GE(points, 5);
        EXPECT_LE(points, 20);
    }
    // The short fraction is set larger than the longer whole part.
    EXPECT_GT(texts[1].font.height, texts[0].font.height);
    EXPECT_EQ(doc.FontHeight(), height);
}

// ---- PrintString, vertical -----------------------------------------------------------

TEST_F(PrintLayout, VerticalTextStacksCentredCharactersFromItsStart)
{
    // The column 1 .. 6 cm; the start and the end keep 0.05 cm from its edges.
    const QString text = "印鑑欄";
    const int cell = doc.TextHeight("印");
    const float th = 3 * cell / 100.0f;
    struct Case {
        TPrintForm form;
        float top; // cm
    } cases[] = {{PLeft, 1.05f}, {PCenter, 1 + (5 - th) / 2}, {PRight, 5.95f - th}};
    for (const Case &c : cases) {
        TPrintDocument page;
        page.BeginDoc();
        page.SetFontSize(10.5);
        PrintString(page, 2, 1, 3, 6, text, c.form, PTate);
        const QList<TPrintOp> chars = page.PageOps(1);
        ASSERT_EQ(TextsOf(chars), (QStringList{"印", "鑑", "欄"})) << int(c.form);
        EXPECT_NEAR(chars[0].p1.y(), c.top * 100, 1) << int(c.form);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(chars[i].bounds.center().x(), 250, 1) << int(c.form);
            if (i > 0) {
                EXPECT_NEAR(chars[i].p1.y() - chars[i - 1].p1.y(), cell, 1) << int(c.form);
            }
        }
    }

    // The spread forms hand the whole column to the vertical spreading of the surface.
    PrintString(doc, 2, 1, 3, 6, text, PEven, PTate);
    PrintString(doc, 2, 1, 3, 6, text, PEven2, PTate);
    const QList<TPrintOp> spread = Texts();
    ASSERT_EQ(spread.size(), 2);
    EXPECT_EQ(spread[0].text, text);
    EXPECT_EQ(spread[0].p1, QPoint(200, 100));
    EXPECT_EQ(spread[0].p2, QPoint(300, 600));
    EXPECT_EQ(spread[1].p1, QPoint(200, 150));
    EXPECT_EQ(spread[1].p2, QPoint(300, 550));
}

// ---- PrintStringFit ------------------------------------------------------------------

TEST_F(PrintLayout, FitNeverOverflowsAndShortTextKeepsItsWidthAndPlace)
{
    // The box is the text's room (factor: text width / room) and 5 units of margin at
    // each end.
    struct Case {
        TPrintForm form;
        double factor;
        double left, right; // expected extent as a share of the room (0 .. 1)
    } cases[] = {
        {PLeft, 3, 0, 1},     {PCenter, 3, 0, 1},         {PRight, 3, 0, 1},   {PEven, 3, 0, 1},
        {P2Num, 3, 0, 1},     {PLeft, 0.5, 0, 0.5},       {PCenter, 0.5, 0.25, 0.75},
        {PRight, 0.5, 0.5, 1}, {P2Num, 0.5, 0.5, 1},      {PEven, 0.5, 0, 1},  {PRight, 0.95, 0.05, 1},
    };
    for (const Case &c : cases) {
        TPrintDocument page;
        page.BeginDoc();
        page.SetFontSize(10.5);
        const double room = page.TextWidth(kTen) / c.factor;
        const float width = float((room + 10) / 100);
        PrintStringFit(page, 1, 1, 1 + width, 2, kTen, c.form, PYoko);
        ASSERT_EQ(page.PageOps(1).size(), 1);
        const TPrintOp &op = page.PageOps(1).first();
        SCOPED_TRACE(QString("form %1 factor %2").arg(int(c.form)).arg(c.factor).toStdString());
        EXPECT_NEAR(op.bounds.left(), 105 + c.left * room, 1.5);
        EXPECT_NEAR(op.bounds.right(), 105 + c.right * room, 1.5);
        if (c.factor < 1 && c.form != PEven) {
            EXPECT_DOUBLE_EQ(op.scaleX, 1.0);
        }
    }

    // PEven2 spreads over the box less 10 % at each end, less the margins.
    PrintStringFit(doc, 1, 1, 5, 2, kTen, PEven2, PYoko);
    const TPrintOp even2 = Texts().last();
    EXPECT_NEAR(even2.bounds.left(), 145, 0.5);
    EXPECT_NEAR(even2.bounds.right(), 455, 0.5);

    // Vertical writing: a long column is condensed into the box height less its margins;
    // a short one keeps its natural height at the top, the middle or the bottom.
    PrintStringFit(doc, 1, 1, 2, 1 + BoxFor(kTen, 0.2), kTen, PCenter, PTate);
    const TPrintOp column = Texts().last();
    EXPECT_LT(column.scaleY, 1.0);
    EXPECT_NEAR(column.bounds.top(), 105, 1);
    EXPECT_NEAR(column.bounds.bottom(), column.p2.y() - 5, 1);

    const double th = 3 * doc.TextHeight("印");
    const struct {
        TPrintForm form;
        double top;
    } columns[] = {{PLeft, 105}, {PCenter, 350 - th / 2}, {PRight, 595 - th}};
    for (const auto &c : columns) {
        PrintStringFit(doc, 2, 1, 3, 6, "印鑑欄", c.form, PTate);
        const TPrintOp op = Texts().last();
        EXPECT_DOUBLE_EQ(op.scaleY, 1.0) << int(c.form);
        EXPECT_NEAR(op.bounds.top(), c.top, 1) << int(c.form);
        EXPECT_NEAR(op.bounds.height(), th, 1) << int(c.form);
    }
}

// ---- SaitekiFontSize -----------------------------------------------------------------

TEST_F(PrintLayout, BestFontSizeIsTheSizeReachedAsTheFontReportsIt)
{
    // From 20 pt down by 0.1 pt to the first size at which the text is no wider than the
    // width; the answer is that size in whole points as the font reports it (its height
    // rounded back to points), 5 to 20. "1234" is two ems wide: at 0.40 cm the size
    // reached is 5.8 pt (height 20), reported as 6; at 0.46 cm 6.6 pt (23), reported as 7.
    const int height = doc.FontHeight();
    struct Case {
        const char *text;
        float width; // cm
        int size;
    } cases[] = {
        {"1", 10, 20},                    // fits at the largest size
        {"", 0.1f, 20},                   // nothing to fit
        {"あいうえおかきくけこ", 0.5f, 5}, // fits at none
        {"1234", 0.40f, 6},
        {"1234", 0.42f, 6},               // 6.0 pt, height 21
        {"1234", 0.46f, 7},
        {"1234", 1.42f, 20},              // 20.0 pt, height 71
        {"1234", 1.40f, 20},              // 19.9 pt, height 70
        {"あいうえお", 2.5f, 14},         // 14.3 pt, height 50
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SaitekiFontSize(doc, c.text, c.width), c.size) << c.text << " in " << c.width << " cm";
        EXPECT_EQ(doc.FontHeight(), height) << c.text; // 10.5 pt exactly, not 10 or 11
    }
}
