// Layout helpers for fill-in forms, drawn on a print document.
#include "reports/Print.h"

#include "common/Acelib.h"
#include "platform/PrintDocument.h"

#include <QStringList>

#include <algorithm>

float PrinterOffsetX = 0;
float PrinterOffsetY = 0;

namespace {

// Surface coordinates. The arithmetic stays in single precision, like the form values:
// 1.15 cm is 115 tenths, not 114 from the binary value's tail.
int SX(float x)
{
    const float tenths = AJX(x) * 100.0f;
    return static_cast<int>(tenths);
}

int SY(float y)
{
    const float tenths = AJY(y) * 100.0f;
    return static_cast<int>(tenths);
}

// Text sizes measured on the surface, in centimetres.
float WidthCm(const TPrintDocument &doc, const QString &text)
{
    return doc.TextWidth(text) / 100.0f;
}

// The height of a column of characters, in tenths of a millimetre.
int SumOfHeights(const TPrintDocument &doc, const QStringList &chars)
{
    int sum = 0;
    for (const QString &c : chars)
        sum += doc.TextHeight(c);
    return sum;
}

// Lines of at most width cm, filled character by character. A character wider than the
// width on its own still makes a line of its own (never an empty line).
QStringList BreakIntoLines(const TPrintDocument &doc, const QString &text, float width)
{
    QStringList lines;
    QString line;
    for (const QString &c : TextCharacters(text)) {
        if (!line.isEmpty() && (doc.TextWidth(line) + doc.TextWidth(c)) / 100.0f > width) {
            lines.append(line);
            line.clear();
        }
        line += c;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// The two-part number: the digits before the first "." at the bottom left, the "." and
// what follows at the top right, each as large as fits the width.
void PrintTwoPartNumber(TPrintDocument &doc, float X1, float Y1, float X2, float Y2, const QString &text)
{
    const float W = X2 - X1;
    const float middle = (Y1 + Y2) / 2;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    const QString fraction = dot < 0 ? QString() : text.mid(dot);
    const int savedHeight = doc.FontHeight();
    if (!whole.isEmpty()) {
        doc.SetFontSize(SaitekiFontSize(doc, whole, W));
        PrintString(doc, X1, middle, X2, Y2, whole, PLeft, PYoko);
    }
    if (!fraction.isEmpty()) {
        doc.SetFontSize(SaitekiFontSize(doc, fraction, W));
        PrintString(doc, X1, Y1, X2, middle, fraction, PRight, PYoko);
    }
    doc.SetFontHeight(savedHeight);
}

// One horizontal line placed in the box by form. The surface keeps it off the box's
// edges and condenses a line too wide for the box.
void PrintLineOfText(TPrintDocument &doc, float X1, float Y1, float X2, float Y2, const QString &text,
                     TPrintForm form)
{
    const float W = X2 - X1;
    switch (form) {
    case PLeft:
        doc.TextRectLC(SX(X1), SX(X2), SY(Y1), SY(Y2), text);
        break;
    case PCenter:
        doc.TextRectCC(SX(X1), SX(X2), SY(Y1), SY(Y2), text);
        break;
    case PRight:
        doc.TextRectRC(SX(X1), SX(X2), SY(Y1), SY(Y2), text);
        break;
    case PEven:
        doc.TextRectJust(SX(X1), SX(X2), SY(Y1), SY(Y2), text);
        break;
    case PEven2:
        doc.TextRectJust(SX(X1 + 0.1f * W), SX(X2 - 0.1f * W), SY(Y1), SY(Y2), text);
        break;
    case P2Num:
        PrintTwoPartNumber(doc, X1, Y1, X2, Y2, text);
        break;
    }
}

// One part in vertical writing. A column placed at the top or the bottom keeps the
// surface's text margin from that edge; margins are taken on the surface's scale, in
// tenths, where they are exact.
void PrintColumn(TPrintDocument &doc, float X1, float Y1, float X2, float Y2, const QString &text, TPrintForm form)
{
    const float W = X2 - X1;
    const float H = Y2 - Y1;
    if (form == PEven) {
        doc.TextRectJustTate(SX(X1), SX(X2), SY(Y1), SY(Y2), text);
        return;
    }
    if (form == PEven2) {
        doc.TextRectJustTate(SX(X1), SX(X2), SY(Y1 + 0.1f * H), SY(Y2 - 0.1f * H), text);
        return;
    }
    const QStringList chars = TextCharacters(text);
    const int th = SumOfHeights(doc, chars);
    const int margin = static_cast<int>(TPrintDocument::TextMarginFor(SY(Y2) - SY(Y1)));
    int y = SY(Y1) + margin;
    if (form == PCenter || form == P2Num)
        y = SY(Y1 + (H - th / 100.0f) / 2);
    else if (form == PRight)
        y = SY(Y2) - margin - th;
    for (const QString &c : chars) {
        doc.TextOut(SX(X1 + (W - WidthCm(doc, c)) / 2), y, c);
        y += doc.TextHeight(c);
    }
}

} // namespace

float AJX(float x)
{
    return x - PrinterOffsetX;
}

float AJY(float y)
{
    return y - PrinterOffsetY;
}

int PCount(const QString &text)
{
    // Separators are taken left to right without overlap, as the parts are split: three
    // backslashes in a row are one separator and a backslash.
    return static_cast<int>(text.split(PartSeparator).size());
}

void PrintBox(TPrintDocument &doc, float X1, float Y1, float X2, float Y2)
{
    doc.MoveTo(SX(X1), SY(Y1));
    doc.LineTo(SX(X2), SY(Y1));
    doc.LineTo(SX(X2), SY(Y2));
    doc.LineTo(SX(X1), SY(Y2));
    doc.LineTo(SX(X1), SY(Y1));
}

void PrintLine(TPrintDocument &doc, float X1, float Y1, float X2, float Y2)
{
    doc.MoveTo(SX(X1), SY(Y1));
    doc.LineTo(SX(X2), SY(Y2));
}

void PrintString(TPrintDocument &doc, float X1, float Y1, float X2, float Y2, const QString &text, TPrintForm form,
                 TPOrientation orientation)
{
    const float W = X2 - X1;
    const float H = Y2 - Y1;

    if (const int n = PCount(text); n >= 2) {
        for (int k = 1; k <= n; ++k) {
            const QString part = GetSeparatedStr(text, PartSeparator, k);
            if (orientation == PYoko)
                PrintString(doc, X1, Y1 + (k - 1) * H / n, X2, Y1 + k * H / n, part, form, orientation);
            else
                PrintString(doc, X1 + (k - 1) * W / n, Y1, X1 + k * W / n, Y2, part, form, orientation);
        }
        return;
    }

    if (orientation == PTate) {
        PrintColumn(doc, X1, Y1, X2, Y2, text, form);
        return;
    }

    if (WidthCm(doc, text) <= W || form == P2Num) {
        PrintLineOfText(doc, X1, Y1, X2, Y2, text, form);
        return;
    }
    const QStringList lines = BreakIntoLines(doc, text, W);
    if (lines.size() < 2) {
        // Nothing to break: a single character wider than the box.
        PrintLineOfText(doc, X1, Y1, X2, Y2, text, form);
        return;
    }
    const int m = static_cast<int>(lines.size());
    for (int j = 0; j < m; ++j)
        PrintString(doc, X1, Y1 + j * H / m, X2, Y1 + (j + 1) * H / m, lines.at(j), form, orientation);
}

void PrintStringFit(TPrintDocument &doc, float X1, float Y1, float X2, float Y2, const QString &text,
                    TPrintForm form, TPOrientation orientation)
{
    if (orientation == PYoko) {
        // The surface condenses a line too wide for its box and leaves a shorter one at
        // its natural width.
        PrintLineOfText(doc, X1, Y1, X2, Y2, text, form == P2Num ? PRight : form);
        return;
    }
    if (form == PEven || form == PEven2) {
        PrintColumn(doc, X1, Y1, X2, Y2, text, form); // spread over the box as it is
        return;
    }
    // The column's box, in tenths: its characters (condensed to the box) and the margins
    // at both ends, at the top, in the middle or at the bottom.
    const int top = SY(Y1), bottom = SY(Y2);
    const int margin = static_cast<int>(TPrintDocument::TextMarginFor(bottom - top));
    const int length = std::min(SumOfHeights(doc, TextCharacters(text)) + 2 * margin, bottom - top);
    int from = top;
    if (form == PCenter)
        from = top + (bottom - top - length) / 2;
    else if (form == PRight || form == P2Num)
        from = bottom - length;
    doc.TextRectJustTate(SX(X1), SX(X2), from, from + length, text);
}

int SaitekiFontSize(TPrintDocument &doc, const QString &text, float width)
{
    // The whole font height is kept, so a size between whole points survives too.
    const int savedHeight = doc.FontHeight();
    int tenthsOfPoint = 200;
    doc.SetFontSize(tenthsOfPoint / 10.0);
    while (WidthCm(doc, text) > width && tenthsOfPoint > 50) {
        --tenthsOfPoint;
        doc.SetFontSize(tenthsOfPoint / 10.0);
    }
    // The size in whole points as the font reports it at the size reached (rounded, so
    // it may be a little wider than the width; the text boxes condense it to fit).
    const int size = doc.FontSize();
    doc.SetFontHeight(savedHeight);
    return size;
}
