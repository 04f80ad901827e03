#pragma once
// Layout helpers for fill-in forms: a form is described in centimetres on the sheet and
// drawn on a print document (tenths of a millimetre) shifted by the page offsets: frames,
// lines, and texts fitted into boxes, horizontally or in vertical writing.
#include <QString>

class TPrintDocument;

// The page offsets in centimetres, 0 until a caller sets them. A form position (x, y)
// lands at ((x - PrinterOffsetX) * 100, (y - PrinterOffsetY) * 100) tenths of a
// millimetre, each truncated toward zero. To centre a form W x H cm on A4 portrait:
// PrinterOffsetX = (W - 21.0) / 2, PrinterOffsetY = (H - 29.7) / 2.
extern float PrinterOffsetX;
extern float PrinterOffsetY;

enum TPrintForm {
    PLeft,   // left-aligned
    PCenter, // centred
    PRight,  // flush right
    PEven,   // characters spread evenly over the box
    PEven2,  // spread evenly over the box less 10 % at each end
    P2Num,   // two-part number: digits before "." low left, "." and after high right
};

enum TPOrientation {
    PYoko, // horizontal writing
    PTate, // vertical writing, characters stacked top to bottom
};

// Inside a text, the two characters "\\" separate parts printed as separate lines
// (horizontal writing) or columns (vertical writing).
inline const QString PartSeparator = QStringLiteral("\\\\");

float AJX(float x); // x - PrinterOffsetX
float AJY(float y); // y - PrinterOffsetY

// The number of parts of text: occurrences of "\\" + 1.
int PCount(const QString &text);

// Frame from (X1, Y1) to (X2, Y2) drawn as one pen path: (X1, Y1), (X2, Y1), (X2, Y2),
// (X1, Y2) and back to (X1, Y1).
void PrintBox(TPrintDocument &doc, float X1, float Y1, float X2, float Y2);
void PrintLine(TPrintDocument &doc, float X1, float Y1, float X2, float Y2);

// Text fitted into the box in the document's current font. Parts go to equal slices of
// the box; a horizontal part wider than the box is broken into lines character by
// character, each line in an equal slice of the box height. Every line keeps the
// document's text margin from the box's left and right edges, condensed where it is
// wider than the box less the margins (a single character wider than the box too), and
// a vertical PLeft or PRight column keeps it from the top or bottom edge. P2Num in
// vertical writing places like PCenter.
void PrintString(TPrintDocument &doc, float X1, float Y1, float X2, float Y2, const QString &text, TPrintForm form,
                 TPOrientation orientation);

// Text squeezed into the box: one line (or column) never longer than the box less the
// document's text margins at its ends, a short text keeping its natural width and
// alignment. P2Num places like PRight here, and in vertical writing PRight puts the text
// at the bottom of the box.
void PrintStringFit(TPrintDocument &doc, float X1, float Y1, float X2, float Y2, const QString &text,
                    TPrintForm form, TPOrientation orientation);

// The font size, from 20 pt down to 5 pt in steps of 0.1 pt, at which text is first no
// wider than width (cm), or 5 pt when it fits at none, in whole points as the document's
// font reports it (rounded: at the size returned the text may be a little wider than the
// width). The document's font is left exactly as it was.
int SaitekiFontSize(TPrintDocument &doc, const QString &text, float width);
