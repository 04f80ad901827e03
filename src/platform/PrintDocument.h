#pragma once
// The program's print document. A report draws on it page by page in whole tenths of a
// millimetre measured from the top-left corner of the paper; every call is recorded as a
// drawing operation that carries the state it needs (font, colour, pen). The records are
// then rendered the same way to the screen preview, to a PDF file and to a printer, so a
// text measures and lands identically on all three.
//
// Typical use by a report:
//
//     TPrintDocument doc;
//     doc.SetPrinterName(printer); doc.SetPaperName(paper); doc.SetBinName(bin);
//     doc.SetOrientation(QPageLayout::Landscape);
//     doc.SetTitle(QStringLiteral("入荷量日報"));
//     doc.BeginDoc();
//     doc.SetFontName(QStringLiteral("ＭＳ ゴシック"));
//     doc.SetFontSize(11);
//     doc.RectLine(100, 2870, 100, 2000);
//     doc.TextRectCC(500, 1500, 100, 200, QStringLiteral("4 月　入荷量月報"));
//     doc.EndDoc();
//     doc.Print();           // or TPreviewWindow::Show(doc)
//
// Pages are numbered from 1. Drawing with no page open (before BeginDoc, after EndDoc)
// opens a page first, so nothing drawn is ever lost.
#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

// The font of a text record.
struct TPrintFont {
    QString name = QStringLiteral("ＭＳ ゴシック"); // the face as the report names it
    int height = 35;                                // em height, tenths of a millimetre (10 pt)
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;

    bool operator==(const TPrintFont &) const = default;
};

// The pen of a line or rectangle record.
struct TPrintPen {
    int width = 1;                 // tenths of a millimetre; 0 is the thinnest the device draws
    Qt::PenStyle style = Qt::SolidLine;
    QColor color = Qt::black;

    bool operator==(const TPrintPen &) const = default;
};

enum class TPrintOpKind {
    Line, // a straight line from p1 to p2
    Rect, // a rectangle outline with corners p1 and p2
    Text, // a text, drawn as one or more runs
    Image, // a picture scaled to fill the box p1 .. p2
};

// A piece of text drawn in one go: the whole text of a TextOut, or one character of a
// spread (justified) text.
struct TPrintRun {
    QString text;
    QPointF pos;          // top-left corner of the run's cell, tenths of a millimetre
    bool rotated = false; // turned a quarter clockwise about its cell centre (dashes,
                          // brackets and the long vowel mark in vertical writing)
};

// One recorded drawing operation.
struct TPrintOp {
    TPrintOpKind kind = TPrintOpKind::Line;

    // Line: start and end. Rect: the corners (x1, y1) and (x2, y2) as given.
    // Text: the top-left and bottom-right corners of the box the call named (for
    // TextOut both are the given point).
    QPoint p1;
    QPoint p2;
    TPrintPen pen; // Line and Rect

    // Text only.
    QString text;        // the whole text as the caller gave it
    TPrintFont font;
    double scaleX = 1.0; // horizontal condensing of the glyphs (a text too wide for its box)
    double scaleY = 1.0; // vertical condensing of the glyphs (a column too long for its box)
    QList<TPrintRun> runs;
    QRectF bounds;       // the area the drawn cells cover, tenths of a millimetre

    // Image only.
    QImage image;
};

class TPrintDocument {
public:
    // The built-in printer that writes a PDF file into the user's documents folder
    // instead of printing on paper (matched ignoring letter case).
    static const QString PdfPrinterName;

    TPrintDocument();

    // ---- Document -------------------------------------------------------------------

    // Starts a new empty document with page 1 open. Font, pen and the settings below are
    // kept.
    void BeginDoc();
    // Closes the current page and opens the next one; font and pen carry over.
    void NewPage();
    // Closes the last page. The document can then be printed, saved or shown.
    void EndDoc();
    int PageCount() const;

    // ---- Settings -------------------------------------------------------------------

    // Portrait or landscape, for every page of the document.
    void SetOrientation(QPageLayout::Orientation orientation);
    QPageLayout::Orientation Orientation() const { return m_orientation; }
    // Copies printed by Print(); below 1 counts as 1. The built-in "PDF" printer writes
    // one file whatever the number.
    void SetCopies(int copies);
    int Copies() const { return m_copies; }
    // Printer, paper and paper source by the names the printing service reports. An empty
    // printer name prints on the system's default printer, or on "PDF" when there is none.
    void SetPrinterName(const QString &name);
    QString PrinterName() const { return m_printer; }
    QString GetPrinterName() const { return m_printer; }
    // Paper: "A4", "A3", "B4" (JIS), "B5" (JIS), "Letter", "Legal", ..., or the printing
    // service's self-describing names such as "iso_a4_210x297mm" or "na_letter_8.5x11in".
    // A name this document does not recognise lays the pages out on A4 (and is still
    // passed to the printer as given). Default "A4".
    void SetPaperName(const QString &name);
    QString PaperName() const { return m_paper; }
    QString GetPaperName() const { return m_paper; }
    // Paper source; empty or "AUTO" lets the printer choose.
    void SetBinName(const QString &name);
    QString BinName() const { return m_bin; }
    QString GetBinName() const { return m_bin; }
    // Title of the preview window, of the print job and stem of the built-in printer's
    // file name ("入荷量日報" gives "入荷量日報_20240401_093015.pdf").
    void SetTitle(const QString &title);
    QString Title() const { return m_title; }

    // Size of one page in tenths of a millimetre, orientation applied (A4 landscape is
    // 2970 × 2100).
    QSize PageSizeTenths() const;
    QPageLayout PageLayout() const; // the paper with zero margins and the orientation
    static QPageSize PageSizeForName(const QString &paperName);

    // ---- Font -----------------------------------------------------------------------

    // "ＭＳ ゴシック" (and "ＭＳ Ｐゴシック") draw with IPA Gothic, "ＭＳ 明朝" (and
    // "ＭＳ Ｐ明朝") with IPA Mincho; any other name is looked up as a font family.
    void SetFontName(const QString &name);
    QString FontName() const { return m_font.name; }
    // Height = round(points × 254 / 72) tenths of a millimetre: 10.5 pt gives 37.
    void SetFontSize(double points);
    // The size in whole points as the font reports it: round(height × 72 / 254).
    int FontSize() const;
    void SetFontHeight(int tenths);
    int FontHeight() const { return m_font.height; }
    void SetFontColor(const QColor &color);
    QColor FontColor() const { return m_font.color; }
    void SetFontBold(bool bold);
    bool FontBold() const { return m_font.bold; }
    void SetFontItalic(bool italic);
    bool FontItalic() const { return m_font.italic; }
    const TPrintFont &Font() const { return m_font; }

    // ---- Pen and lines --------------------------------------------------------------

    // Pen width in tenths of a millimetre; 0 draws the thinnest line the device can.
    // Default 1 (0.1 mm). LineWidth and PenWidth are the same setting.
    void SetLineWidth(int tenths);
    void SetPenWidth(int tenths) { SetLineWidth(tenths); }
    int LineWidth() const { return m_pen.width; }
    int PenWidth() const { return m_pen.width; }
    void SetLineStyle(Qt::PenStyle style);
    Qt::PenStyle LineStyle() const { return m_pen.style; }
    void SetLineColor(const QColor &color);
    QColor LineColor() const { return m_pen.color; }

    // The pen position for LineTo.
    void MoveTo(int x, int y);
    // A line from the pen position to (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    void Line(int x1, int y1, int x2, int y2);
    // Rectangle outline; NOTE the argument order x1, x2, y1, y2.
    void RectLine(int x1, int x2, int y1, int y2);

    // ---- Text (background always transparent) ---------------------------------------

    // A text drawn into a box keeps this distance (0.5 mm) from both ends of the box
    // along its line, so that it never touches the lines drawn on the box's edges; the
    // box's coordinates stay as given. A box shorter than four margins keeps a quarter of
    // its length at each end instead, so half of it always holds the text.
    static constexpr int TextMargin = 5;
    static double TextMarginFor(double boxLength);

    // The text with the top-left corner of its cell at (x, y).
    void TextOut(int x, int y, const QString &text);
    // One line in the box x1..x2, y1..y2, vertically centred, within the box less its
    // margins: left-aligned, centred, flush right. A text wider than that is condensed
    // horizontally to fit it exactly, so it never runs over the box's edges.
    void TextRectLC(int x1, int x2, int y1, int y2, const QString &text);
    void TextRectCC(int x1, int x2, int y1, int y2, const QString &text);
    void TextRectRC(int x1, int x2, int y1, int y2, const QString &text);
    // Characters spread evenly over the box width less its margins, vertically centred:
    // the first cell starts at x1 + margin, the last ends at x2 - margin. With "room"
    // that width:
    //  - room at least the text's natural width: the gaps between the characters widen;
    //  - room 85 % to 100 % of the natural width: the gaps become negative, characters
    //    move closer (into their side bearings) at natural size, still spanning the room;
    //  - room below 85 %: the glyphs are condensed horizontally to room / natural width
    //    and set without gaps, so the drawn width equals the room.
    // A single character is centred in the box (condensed by the same 85 % rule).
    void TextRectJust(int x1, int x2, int y1, int y2, const QString &text);
    // Vertical writing: characters upright, stacked top to bottom, each centred
    // horizontally in the box, spread evenly over the box height less its margins with
    // the same rule as TextRectJust applied to the sum of the characters' heights
    // (condensing is vertical). Dashes, brackets and the long vowel mark are turned a
    // quarter. A single character is centred.
    void TextRectJustTate(int x1, int x2, int y1, int y2, const QString &text);

    // ---- Pictures ---------------------------------------------------------------------

    // A picture (a chart, say) scaled to fill the box x1..x2, y1..y2 exactly, smoothly.
    void DrawImage(int x1, int x2, int y1, int y2, const QImage &image);

    // ---- Measurement in the current font (tenths of a millimetre) --------------------

    // The natural width of the text as drawn, rounded to whole tenths (F: unrounded).
    int TextWidth(const QString &text) const;
    double TextWidthF(const QString &text) const;
    // The height of a line of text: the font's em height, which for the IPA faces is
    // exactly their ascent plus descent, so it equals FontHeight up to rounding. An
    // empty text measures like one line.
    int TextHeight(const QString &text) const;
    double TextHeightF(const QString &text) const;

    // ---- Records ----------------------------------------------------------------------

    // The operations of page (1-based) in drawing order; an empty list for no such page.
    const QList<TPrintOp> &PageOps(int page) const;

    // ---- Output -----------------------------------------------------------------------

    // Draws page (1-based) on the painter. The painter's current transform is taken as
    // the paper's top-left corner; scale is device units per tenth of a millimetre.
    // With screen set, lines are kept at least one device pixel wide and drawn without
    // anti-aliasing so they stay crisp at small zoom.
    void Render(QPainter &painter, int page, double scale = 1.0, bool screen = false) const;

    // Writes every page into a PDF file (vector text, fonts embedded). Throws AppError
    // when the file cannot be written.
    void SavePdf(const QString &path) const;

    // Prints every page on the chosen printer with its paper, paper source and copies,
    // without showing anything. Returns where it went: the written file path for the
    // built-in "PDF" printer (a new file in the documents folder, never overwriting one),
    // otherwise the printer's name. Throws AppError naming the printer when the printing
    // service refuses the job or there is nothing to print.
    QString Print() const;

private:
    QList<TPrintOp> &CurrentPage();
    void AddText(TPrintOp op);

    QList<QList<TPrintOp>> m_pages;
    bool m_pageOpen = false;

    TPrintFont m_font;
    TPrintPen m_pen;
    QPoint m_penPos;

    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    int m_copies = 1;
    QString m_printer;
    QString m_paper = QStringLiteral("A4");
    QString m_bin;
    QString m_title;
};

// The user's documents folder as the desktop names it: XDG_DOCUMENTS_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Documents. A name there that is not an absolute
// path names no folder (it would land wherever the program was started): ~/Documents too.
QString UserDocumentsFolder();

// The characters of a text as the reader sees them, in order: a base letter with its
// marks, or a surrogate pair, counts as one. Text is spread and stacked by these.
QStringList TextCharacters(const QString &text);
