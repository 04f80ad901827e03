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

float HeightCm(const TPrintDocument &doc, const QString &text)
{
    return doc.TextHeight(text) / 100.0f;
}

float SumOfHeightsCm(const TPrintDocument &doc, const QStringList &chars)
{
    float sum = 0;
    for (const QString &c : chars)
        sum += HeightCm(doc, c);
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

// One horizontal line placed in the box by form; tw is its width in cm.
void PrintLineOfText(TPrintDocument &doc, float X1, float Y1, float X2, float Y2, const QString &text,
                     TPrintForm form, float tw)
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
        doc.TextRectLC(SX(X2 - tw), SX(X2), SY(Y1), SY(Y2), text);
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

// One part in vertical writing.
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
    const float th = SumOfHeightsCm(doc, chars);
    float y = Y1;
    if (form == PCenter || form == P2Num)
        y = Y1 + (H - th) / 2;
    else if (form == PRight)
        y = Y2 - th;
    for (const QString &c : chars) {
        doc.TextOut(SX(X1 + (W - WidthCm(doc, c)) / 2), SY(y), c);
        y += HeightCm(doc, c);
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

    const float tw = WidthCm(doc, text);
    if (tw <= W || form == P2Num) {
        PrintLineOfText(doc, X1, Y1, X2, Y2, text, form, tw);
        return;
    }
    const QStringList lines = BreakIntoLines(doc, text, W);
    if (lines.size() < 2) {
        // Nothing to break: a single character wider than the box.
        PrintLineOfText(doc, X1, Y1, X2, Y2, text, form, tw);
        return;
    }
    const int m = static_cast<int>(lines.size());
    for (int j = 0; j < m; ++j)
        PrintString(doc, X1, Y1 + j * H / m, X2, Y1 + (j + 1) * H / m, lines.at(j), form, orientation);
}

void PrintStringFit(TPrintDocument &doc, float X1, float Y1, float X2, float Y2, const QString &text,
                    TPrintForm form, TPOrientation orientation)
{
    const float W = X2 - X1;
    const float H = Y2 - Y1;
    if (orientation == PYoko) {
        const float tw = std::min(WidthCm(doc, text), W);
        float left = X1, right = X2;
        switch (form) {
        case PLeft:
            right = X1 + tw;
            break;
        case PCenter:
            left = X1 + (W - tw) / 2;
            right = left + tw;
            break;
        case PRight:
        case P2Num:
            left = X2 - tw;
            break;
        case PEven:
            break;
        case PEven2:
            left = X1 + 0.1f * W;
            right = X2 - 0.1f * W;
            break;
        }
        doc.TextRectJust(SX(left), SX(right), SY(Y1), SY(Y2), text);
        return;
    }
    const float th = std::min(SumOfHeightsCm(doc, TextCharacters(text)), H);
    float top = Y1, bottom = Y2;
    switch (form) {
    case PLeft:
        bottom = Y1 + th;
        break;
    case PCenter:
        top = Y1 + (H - th) / 2;
        bottom = top + th;
        break;
    case PRight:
    case P2Num:
        top = Y2 - th;
        break;
    case PEven:
        break;
    case PEven2:
        top = Y1 + 0.1f * H;
        bottom = Y2 - 0.1f * H;
        break;
    }
    doc.TextRectJustTate(SX(X1), SX(X2), SY(top), SY(bottom), text);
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
    // The whole size at or below the size reached: rounding 16.8 pt up to 17 would hand
    // back a size at which the text is wider than the width again.
    const int size = std::clamp(tenthsOfPoint / 10, 5, 20);
    doc.SetFontHeight(savedHeight);
    return size;
}
