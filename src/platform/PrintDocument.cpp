/*
 * Records a print document as pages of drawing operations and plays them back onto any QPainter:
 * the preview on screen, a PDF file, or a system print queue. Callers set the pen, font and page
 * settings. Drawing calls then append TPrintOp entries to the current page, which is created when
 * needed; all coordinates are tenths of a millimetre. Text is measured and drawn with fonts fixed
 * at a large reference pixel size and scaled by transforms, so the widths computed while recording
 * match what Render later paints. Print either writes a numbered PDF into the user's documents
 * folder, or writes a temporary PDF and submits it through CUPS with the paper, tray and copies as
 * job options.
 */
#include "platform/PrintDocument.h"

#include "common/AppError.h"
#include "common/SafeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextBoundaryFinder>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <memory>

// The printer name that selects writing a PDF file instead of sending to a CUPS queue;
// IsPdfPrinter compares against it without regard to case.
const QString TPrintDocument::PdfPrinterName = QStringLiteral("PDF");

namespace {

// Texts are laid out and drawn with the font at this pixel size and scaled down to the
// wanted height. At this size hinting and the rounding of advances to 1/64 pixel make no
// measurable difference, so a text measures the same whatever device it lands on.
constexpr double kRefPixels = 1000.0;

// Spread characters move closer (negative gaps) while their room is at least this share
// of their natural length; in less room they are condensed.
constexpr double kCondenseBelow = 0.85;

// PDF resolution: ten device units per tenth of a millimetre.
constexpr int kPdfDpi = 2540;

// The report faces and the installed faces that draw them. Names are compared after
// compatibility folding (full-width letters to ASCII) with blanks removed.
QStringList FamiliesFor(const QString &name)
{
    QString key = name.normalized(QString::NormalizationForm_KC).toUpper();
    key.remove(QLatin1Char(' '));
    key.remove(QChar(0x3000));
    // Each known face maps to families in order of preference; Qt takes characters an earlier
    // family lacks from a later one. The proportional variants fall back to the fixed-pitch face
    // of the same style.
    if (key == QStringLiteral("MSゴシック") || key == QStringLiteral("MSGOTHIC"))
        return {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")};
    if (key == QStringLiteral("MSPゴシック") || key == QStringLiteral("MSPGOTHIC"))
        return {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                QStringLiteral("IPAGothic")};
    if (key == QStringLiteral("MS明朝") || key == QStringLiteral("MSMINCHO"))
        return {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")};
    if (key == QStringLiteral("MSP明朝") || key == QStringLiteral("MSPMINCHO"))
        return {QStringLiteral("IPAPMincho"), QStringLiteral("IPA P明朝"),
                QStringLiteral("IPAMincho")};
    // A blank name gets the Gothic face alone, never an empty family name.
    if (name.trimmed().isEmpty())
        return {QStringLiteral("IPAGothic")};
    // Anything else by its own name, with the Gothic face for the characters it lacks.
    return {name, QStringLiteral("IPAGothic")};
}

// A face at the reference size with its metrics. Faces live for the whole program and are
// only used from the GUI thread.
struct Face {
    // The metrics are kept beside the font so that measuring never rebuilds them. All values are
    // at kRefPixels, and callers multiply them by Scale().
    QFont font;
    QFontMetricsF metrics;
    double ascent; // baseline below the top of the cell
    double cell;   // the cell's height: the em square

    // The cell is the em square, as a CJK face designs its characters: for the IPA faces
    // the ascent is 0.88 em and the descent 0.12 em, so the letters fill it exactly.
    explicit Face(const QFont &f)
        : font(f), metrics(f), ascent(std::min(metrics.ascent(), kRefPixels)),
          cell(kRefPixels)
    {
    }
};

// Returns one face shared by every op with the same name, bold and italic. Height is not part of
// the key because every face is built at the reference size and scaled afterwards. Returned
// references stay valid when the hash grows, because each entry lives behind a shared_ptr and
// entries are never removed.
const Face &FaceOf(const TPrintFont &pf)
{
    static QHash<QString, std::shared_ptr<Face>> cache;
    // The unit separator keeps the name from running into the two flag characters.
    const QString key = pf.name + QLatin1Char('\x1f') + QLatin1Char(pf.bold ? 'B' : '-')
                        + QLatin1Char(pf.italic ? 'I' : '-');
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return **it;
    QFont font;
    font.setFamilies(FamiliesFor(pf.name));
    // A pixel size rather than a point size, so the metrics do not depend on the resolution of any
    // device.
    font.setPixelSize(int(kRefPixels));
    // No hinting, no kerning and outline glyphs keep advances proportional to size, so scaled
    // measurements equal scaled drawing.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
    font.setBold(pf.bold);
    font.setItalic(pf.italic);
    auto face = std::make_shared<Face>(font);
    cache.insert(key, face);
    return *face;
}

// Converts reference pixels to the font's height in tenths of a millimetre; a height of 35 tenths
// gives 0.035.
double Scale(const TPrintFont &pf)
{
    return pf.height / kRefPixels;
}

// Marks that lie along the line of writing and are therefore turned a quarter when the
// writing runs downwards.
bool TurnedInVertical(const QString &ch)
{
    static const QString marks = QStringLiteral(
        "ー―—‐－～〜…‥＝（）「」『』【】〔〕［］｛｝＜＞《》〈〉");
    // Only a one-code-unit string can match, so a grapheme made of several code units is never
    // turned.
    return ch.size() == 1 && marks.contains(ch.at(0));
}

// Turns a title into a file-name stem. Path separators, characters not allowed in file names and
// control characters become underscores.
QString SafeFileStem(const QString &title)
{
    QString stem = title.trimmed();
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    stem.replace(bad, QStringLiteral("_"));
    // Empty stems and stems that would make a hidden file get a prefix: "" becomes "印刷" and
    // ".list" becomes "印刷.list".
    if (stem.isEmpty() || stem.startsWith(QLatin1Char('.')))
        stem.prepend(QStringLiteral("印刷"));
    return stem;
}

// Owns one destination from cupsGetNamedDest and frees it on leaving scope, including when an
// exception is thrown.
struct CupsDest {
    cups_dest_t *dest = nullptr;
    ~CupsDest() { cupsFreeDests(1, dest); }
};

// Accumulates job options. cupsAddOption may reallocate the array, so both the returned count and
// the pointer are stored back on each call.
struct CupsOptions {
    int count = 0;
    cups_option_t *options = nullptr;
    void Add(const QString &name, const QString &value)
    {
        count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count,
                              &options);
    }
    ~CupsOptions() { cupsFreeOptions(count, options); }
};

bool IsPdfPrinter(const QString &name)
{
    return name.compare(TPrintDocument::PdfPrinterName, Qt::CaseInsensitive) == 0;
}

// The printer an empty name means: the system's default queue, else the built-in one.
QString DefaultPrinter()
{
    CupsDest d;
    // With a null name, CUPS returns the user's or the system's default destination, or null when
    // there is none.
    d.dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!d.dest)
        return TPrintDocument::PdfPrinterName;
    QString name = QString::fromUtf8(d.dest->name);
    // An instance is written after a slash, the same form that Print splits again into queue and
    // instance.
    if (d.dest->instance)
        name += QLatin1Char('/') + QString::fromUtf8(d.dest->instance);
    return name;
}

} // namespace

QString UserDocumentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to Documents under the home folder when Qt reports no documents location or a
    // relative one.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return QDir::homePath() + QStringLiteral("/Documents");
    return folder;
}

// ---- Document ----------------------------------------------------------------------

TPrintDocument::TPrintDocument() = default;

// Starts over with one empty, open page and the pen at the origin. Font, pen, paper and the other
// settings are kept.
void TPrintDocument::BeginDoc()
{
    m_pages.clear();
    m_pages.append(QList<TPrintOp>());
    m_pageOpen = true;
    m_penPos = QPoint();
}

// When nothing has been recorded yet, an empty first page is added before the new one, so the new
// page becomes page 2.
void TPrintDocument::NewPage()
{
    if (m_pages.isEmpty())
        m_pages.append(QList<TPrintOp>());
    m_pages.append(QList<TPrintOp>());
    m_pageOpen = true;
}

void TPrintDocument::EndDoc()
{
    // Only closes the page. The next drawing call opens a further page through CurrentPage.
    m_pageOpen = false;
}

int TPrintDocument::PageCount() const
{
    return int(m_pages.size());
}

// The page that drawing calls append to. If the document was ended or never begun, a new page is
// opened here, so drawing after EndDoc lands on a page of its own.
QList<TPrintOp> &TPrintDocument::CurrentPage()
{
    if (!m_pageOpen || m_pages.isEmpty()) {
        m_pages.append(QList<TPrintOp>());
        m_pageOpen = true;
    }
    return m_pages.last();
}

const QList<TPrintOp> &TPrintDocument::PageOps(int page) const
{
    // Out-of-range pages yield one shared empty list, so Render draws a blank page for them.
    static const QList<TPrintOp> none;
    if (page < 1 || page > m_pages.size())
        return none;
    return m_pages.at(page - 1);
}

// ---- Settings ----------------------------------------------------------------------

void TPrintDocument::SetOrientation(QPageLayout::Orientation orientation)
{
    m_orientation = orientation;
}

void TPrintDocument::SetCopies(int copies)
{
    // Zero or negative counts become one copy.
    m_copies = std::max(1, copies);
}

void TPrintDocument::SetPrinterName(const QString &name)
{
    // Trimmed so that a blank name reliably means the default printer in Print.
    m_printer = name.trimmed();
}

void TPrintDocument::SetPaperName(const QString &name)
{
    m_paper = name.trimmed();
}

void TPrintDocument::SetBinName(const QString &name)
{
    m_bin = name.trimmed();
}

void TPrintDocument::SetTitle(const QString &title)
{
    m_title = title;
}

// Resolves a paper name in three steps: the self-describing pattern, then printer-description
// keys, then Qt's size names. An empty or unknown name gives A4.
QPageSize TPrintDocument::PageSizeForName(const QString &paperName)
{
    const QString name = paperName.trimmed();
    if (name.isEmpty())
        return QPageSize(QPageSize::A4);

    // Self-describing names of the printing service: class_name_WxHmm or ..._WxHin.
    static const QRegularExpression described(
        QStringLiteral("^[a-z]+_[^_]*_([0-9.]+)x([0-9.]+)(mm|in)$"),
        QRegularExpression::CaseInsensitiveOption);
    // "iso_a4_210x297mm" gives 210 x 297 mm, and "na_letter_8.5x11in" gives 8.5 x 11 inches.
    // FuzzyMatch lets Qt pick a standard size for near-standard dimensions.
    if (const auto m = described.match(name); m.hasMatch()) {
        const bool inch = m.captured(3).compare(QStringLiteral("in"), Qt::CaseInsensitive) == 0;
        const QSizeF size(m.captured(1).toDouble(), m.captured(2).toDouble());
        if (size.width() > 0 && size.height() > 0)
            return QPageSize(size, inch ? QPageSize::Inch : QPageSize::Millimeter, QString(),
                             QPageSize::FuzzyMatch);
    }

    // Printer-description keys ("A4", "B4" meaning JIS B4, "Letter", "A4.Transverse"...)
    // and the sizes' own names ("JIS B5").
    // Keys win over names: "B4" is the key of JIS B4 but the name of ISO B4.
    const QString bare = name.section(QLatin1Char('.'), 0, 0);
    // Every key is tried before any name, so "B4" reaches the JIS size by its key before the ISO
    // size's name could match. Keys compare against the part before a dot ("A4.Transverse" is
    // looked up as "A4"); names compare against the whole name.
    for (const bool byKey : {true, false}) {
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            const auto sizeId = QPageSize::PageSizeId(id);
            if (sizeId == QPageSize::Custom)
                continue;
            if (byKey ? QPageSize::key(sizeId).compare(bare, Qt::CaseInsensitive) == 0
                      : QPageSize::name(sizeId).compare(name, Qt::CaseInsensitive) == 0)
                return QPageSize(sizeId);
        }
    }
    return QPageSize(QPageSize::A4);
}

QPageLayout TPrintDocument::PageLayout() const
{
    // Zero margins: ops are positioned on the whole sheet, with the origin at the paper's corner.
    return QPageLayout(PageSizeForName(m_paper), m_orientation, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QSize TPrintDocument::PageSizeTenths() const
{
    // Orientation is applied here, so A4 gives 2100 x 2970 tenths in portrait and 2970 x 2100 in
    // landscape.
    const QSizeF mm = PageLayout().fullRect(QPageLayout::Millimeter).size();
    return QSize(qRound(mm.width() * 10), qRound(mm.height() * 10));
}

// ---- Font --------------------------------------------------------------------------

void TPrintDocument::SetFontName(const QString &name)
{
    m_font.name = name;
}

void TPrintDocument::SetFontSize(double points)
{
    // Points to tenths: 254 tenths per inch over 72 points per inch. For example, 10.5 pt gives
    // 37.04, which rounds to 37.
    SetFontHeight(int(std::lround(points * 254.0 / 72.0)));
}

int TPrintDocument::FontSize() const
{
    // The reverse conversion: 37 tenths give 10.49, so 10.5 pt reads back as 10.
    return int(std::lround(m_font.height * 72.0 / 254.0));
}

void TPrintDocument::SetFontHeight(int tenths)
{
    // At least one tenth, which also keeps Scale() above zero.
    m_font.height = std::max(1, tenths);
}

void TPrintDocument::SetFontColor(const QColor &color)
{
    m_font.color = color;
}

void TPrintDocument::SetFontBold(bool bold)
{
    m_font.bold = bold;
}

void TPrintDocument::SetFontItalic(bool italic)
{
    m_font.italic = italic;
}

// ---- Pen and lines -----------------------------------------------------------------

void TPrintDocument::SetLineWidth(int tenths)
{
    // Zero is kept and drawn by Render as a one-device-pixel hairline.
    m_pen.width = std::max(0, tenths);
}

void TPrintDocument::SetLineStyle(Qt::PenStyle style)
{
    m_pen.style = style;
}

void TPrintDocument::SetLineColor(const QColor &color)
{
    m_pen.color = color;
}

void TPrintDocument::MoveTo(int x, int y)
{
    m_penPos = QPoint(x, y);
}

void TPrintDocument::LineTo(int x, int y)
{
    // Continues from the end of the last Line, or from the point given by MoveTo, because Line
    // moves the pen position to its end.
    Line(m_penPos.x(), m_penPos.y(), x, y);
}

void TPrintDocument::Line(int x1, int y1, int x2, int y2)
{
    TPrintOp op;
    op.kind = TPrintOpKind::Line;
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.pen = m_pen;
    CurrentPage().append(op);
    m_penPos = op.p2;
}

// Takes its arguments as x1, x2, y1, y2. The corners may come in either order, since Render
// normalises the rectangle.
void TPrintDocument::RectLine(int x1, int x2, int y1, int y2)
{
    TPrintOp op;
    op.kind = TPrintOpKind::Rect;
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.pen = m_pen;
    CurrentPage().append(op);
}

// ---- Pictures ----------------------------------------------------------------------

void TPrintDocument::DrawImage(int x1, int x2, int y1, int y2, const QImage &image)
{
    TPrintOp op;
    op.kind = TPrintOpKind::Image;
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    // The image is stretched to fill the rectangle between the two corners.
    op.image = image;
    CurrentPage().append(op);
}

// ---- Measurement -------------------------------------------------------------------

double TPrintDocument::TextWidthF(const QString &text) const
{
    if (text.isEmpty())
        return 0.0;
    // Measured with the same face that Render draws with, at the reference size, and then scaled,
    // so the widths agree with the drawing.
    return FaceOf(m_font).metrics.horizontalAdvance(text) * Scale(m_font);
}

int TPrintDocument::TextWidth(const QString &text) const
{
    return int(std::lround(TextWidthF(text)));
}

double TPrintDocument::TextHeightF(const QString &) const
{
    // Every text is one em high whatever its characters, so the argument is unused; a height of 35
    // tenths gives 1000 × 0.035 = 35.
    return FaceOf(m_font).cell * Scale(m_font);
}

int TPrintDocument::TextHeight(const QString &text) const
{
    return int(std::lround(TextHeightF(text)));
}

// ---- Text --------------------------------------------------------------------------

void TPrintDocument::AddText(TPrintOp op)
{
    op.kind = TPrintOpKind::Text;
    // The current font is copied into the op, so later font changes leave recorded text unchanged.
    op.font = m_font;
    CurrentPage().append(std::move(op));
}

void TPrintDocument::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    TPrintOp op;
    // (x, y) is the top of the text cell; Render puts the baseline one ascent below it.
    op.p1 = op.p2 = QPoint(x, y);
    op.text = text;
    op.runs.append({text, QPointF(x, y)});
    op.bounds = QRectF(x, y, TextWidthF(text), TextHeightF(text));
    AddText(std::move(op));
}

double TPrintDocument::TextMarginFor(double boxLength)
{
    // The margin is at most TextMargin and at most a quarter of the box, so half of the box always
    // stays for the text. A box 40 long gets at most 10 at each end, and a negative length counts
    // as 0.
    return std::min(double(TextMargin), std::max(boxLength, 0.0) / 4.0);
}

namespace {

enum class HAlign { Left, Centre, Right };

// The part of the box from a to b (either order) that a text may fill: the box less its
// margins at both ends.
struct Room {
    double from;
    double length;
};

Room RoomIn(int a, int b)
{
    const double length = std::abs(b - a);
    const double margin = TPrintDocument::TextMarginFor(length);
    // Either order of a and b works: a=100, b=20 with margin m gives a start of 20+m and a length
    // of 80−2m.
    return {std::min(a, b) + margin, length - 2.0 * margin};
}

} // namespace

// Text longer than the room is squeezed horizontally through scaleX and never wrapped. Shorter
// text keeps its width and is placed at the left, centre or right of the room. Vertically it is
// always centred on the box.
static void TextRectAligned(TPrintDocument &doc, int x1, int x2, int y1, int y2,
                            const QString &text, HAlign align, TPrintOp &op)
{
    const Room room = RoomIn(x1, x2);
    const double natural = doc.TextWidthF(text);
    // Natural width 300 in a room of 200 gives a scale of 0.667 and a drawn width of 200.
    const double scale = natural > room.length ? room.length / natural : 1.0;
    const double w = natural * scale;
    const double h = doc.TextHeightF(text);
    const double top = (y1 + y2) / 2.0 - h / 2.0;
    double left = room.from;
    if (align == HAlign::Centre)
        left = room.from + (room.length - w) / 2.0;
    else if (align == HAlign::Right)
        left = room.from + room.length - w;
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.text = text;
    op.scaleX = scale;
    op.runs.append({text, QPointF(left, top)});
    op.bounds = QRectF(left, top, w, h);
}

void TPrintDocument::TextRectLC(int x1, int x2, int y1, int y2, const QString &text)
{
    if (text.isEmpty())
        return;
    TPrintOp op;
    TextRectAligned(*this, x1, x2, y1, y2, text, HAlign::Left, op);
    AddText(std::move(op));
}

void TPrintDocument::TextRectCC(int x1, int x2, int y1, int y2, const QString &text)
{
    if (text.isEmpty())
        return;
    TPrintOp op;
    TextRectAligned(*this, x1, x2, y1, y2, text, HAlign::Centre, op);
    AddText(std::move(op));
}

void TPrintDocument::TextRectRC(int x1, int x2, int y1, int y2, const QString &text)
{
    if (text.isEmpty())
        return;
    TPrintOp op;
    TextRectAligned(*this, x1, x2, y1, y2, text, HAlign::Right, op);
    AddText(std::move(op));
}

namespace {

// How characters of total natural length `natural` are placed along a room of length
// `room`: the glyph scale along the line and the gap between neighbouring cells.
struct Spread {
    double scale = 1.0;
    double gap = 0.0;
};

// Below kCondenseBelow of the natural length, the glyphs are scaled down and touch each other.
// Otherwise they keep their size and the spare room, or the shortfall, is split over the count−1
// gaps. Room 90 for natural 100 and 3 characters gives gaps of −5; room 80 gives scale 0.8 and no
// gap.
Spread SpreadOver(double room, double natural, qsizetype count)
{
    Spread s;
    // Nothing measurable to place: no scaling and no gaps.
    if (natural <= 0.0)
        return s;
    if (room < kCondenseBelow * natural)
        s.scale = std::max(room, 0.0) / natural;
    else if (count > 1)
        s.gap = (room - natural) / double(count - 1);
    return s;
}

} // namespace

// Spreads the characters, one run per grapheme, from the start of the room to its end, measuring
// each character on its own.
void TPrintDocument::TextRectJust(int x1, int x2, int y1, int y2, const QString &text)
{
    const QStringList chars = TextCharacters(text);
    if (chars.isEmpty())
        return;
    const Room room = RoomIn(x1, x2);
    const double left = room.from;
    const double h = TextHeightF(text);
    const double top = (y1 + y2) / 2.0 - h / 2.0;

    QList<double> widths;
    double natural = 0.0;
    for (const QString &c : chars) {
        widths.append(TextWidthF(c));
        natural += widths.last();
    }
    const Spread s = SpreadOver(room.length, natural, chars.size());

    TPrintOp op;
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.text = text;
    op.scaleX = s.scale;
    // A single character cannot be spread, so it is centred on the box instead, and still
    // condensed if it is too long.
    if (chars.size() == 1) {
        const double w = natural * s.scale;
        const double x = (x1 + x2) / 2.0 - w / 2.0;
        op.runs.append({chars.first(), QPointF(x, top)});
        op.bounds = QRectF(x, top, w, h);
    } else {
        double x = left;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            op.runs.append({chars.at(i), QPointF(x, top)});
            x += widths.at(i) * s.scale + s.gap;
        }
        // The bounds run from the room's start to the drawn right edge of the last glyph.
        const double drawnRight = op.runs.last().pos.x() + widths.last() * s.scale;
        op.bounds = QRectF(left, top, drawnRight - left, h);
    }
    AddText(std::move(op));
}

// The vertical counterpart. Characters are stacked down the column, centred on the box's
// horizontal middle, and spread between y1 and y2 by the same rule. Marks listed in
// TurnedInVertical are drawn rotated.
void TPrintDocument::TextRectJustTate(int x1, int x2, int y1, int y2, const QString &text)
{
    const QStringList chars = TextCharacters(text);
    if (chars.isEmpty())
        return;
    const Room room = RoomIn(y1, y2);
    const double top = room.from;
    const double centreX = (x1 + x2) / 2.0;
    const double cellHeight = TextHeightF(text);

    // Each character's footprint: across (horizontal) and along (vertical) the column.
    QList<double> across, along;
    QList<bool> turned;
    double natural = 0.0;
    for (const QString &c : chars) {
        const bool turn = TurnedInVertical(c);
        const double w = TextWidthF(c);
        turned.append(turn);
        // A turned mark takes its advance along the column and a cell height across it. An upright
        // character takes a full cell along the column and its advance across.
        across.append(turn ? cellHeight : w);
        along.append(turn ? w : cellHeight);
        natural += along.last();
    }
    const Spread s = SpreadOver(room.length, natural, chars.size());

    TPrintOp op;
    op.p1 = QPoint(x1, y1);
    op.p2 = QPoint(x2, y2);
    op.text = text;
    // Condensing here acts on the vertical axis, so scaleY carries it and scaleX stays 1.
    op.scaleY = s.scale;
    double y = chars.size() == 1 ? (y1 + y2) / 2.0 - along.first() * s.scale / 2.0 : top;
    double minX = centreX, maxX = centreX;
    const double firstTop = y;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const double x = centreX - across.at(i) / 2.0;
        op.runs.append({chars.at(i), QPointF(x, y), turned.at(i)});
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + across.at(i));
        // No gap follows the last character, so the bounds end at its bottom edge.
        y += along.at(i) * s.scale + (i + 1 < chars.size() ? s.gap : 0.0);
    }
    op.bounds = QRectF(minX, firstTop, maxX - minX, y - firstTop);
    AddText(std::move(op));
}

// ---- Rendering ---------------------------------------------------------------------

void TPrintDocument::Render(QPainter &painter, int page, double scale, bool screen) const
{
    // Ops are in tenths. The paper transform maps them to device units through scale, applied on
    // top of whatever transform the caller had already set.
    const QList<TPrintOp> &ops = PageOps(page);
    const QTransform base = painter.worldTransform();
    const QTransform paper = QTransform::fromScale(scale, scale) * base;
    // The linear size of one tenth in device units, taken as the square root of the area scale. At
    // 0.2 screen pixels per tenth it is 0.2, so on screen any line under five tenths becomes a
    // hairline.
    const double deviceScale = std::sqrt(std::abs(paper.determinant()));

    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setBrush(Qt::NoBrush);
    // Antialiasing is off on screen, so lines land on whole pixels. PDF and printer output get
    // smooth lines.
    painter.setRenderHint(QPainter::Antialiasing, !screen);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    for (const TPrintOp &op : ops) {
        switch (op.kind) {
        case TPrintOpKind::Line:
        case TPrintOpKind::Rect: {
            QPen pen(op.pen.color);
            pen.setStyle(op.pen.style);
            // Square ends close the corners of frames drawn line by line; dashes keep
            // their own length.
            pen.setCapStyle(op.pen.style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap);
            pen.setJoinStyle(Qt::MiterJoin);
            // Zero width always means a hairline. On screen, lines narrower than one device pixel
            // become hairlines too.
            if (op.pen.width == 0 || (screen && op.pen.width * deviceScale < 1.0)) {
                pen.setWidth(0); // one device pixel
                pen.setCosmetic(true);
                // A hairline's dashes would be counted in device pixels; keep them as
                // long as those of a line one tenth (or its own width) wide.
                if (op.pen.style != Qt::SolidLine && op.pen.style != Qt::NoPen) {
                    // Dash patterns are in units of pen width, and a cosmetic zero-width pen reads
                    // them as device pixels. Each length is therefore multiplied by the device
                    // size of the line's width: a 2-tenth dashed line at scale 0.2 gets a factor
                    // of 0.4.
                    QList<qreal> pattern = pen.dashPattern();
                    for (qreal &length : pattern)
                        length *= std::max(op.pen.width, 1) * deviceScale;
                    pen.setDashPattern(pattern);
                }
            } else {
                // A width in tenths, scaled together with the geometry by the paper transform.
                pen.setWidthF(op.pen.width);
            }
            // Set again for each op, because text runs replace the world transform.
            painter.setWorldTransform(paper);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (op.kind == TPrintOpKind::Line)
                painter.drawLine(op.p1, op.p2);
            else
                painter.drawRect(QRectF(QPointF(op.p1), QPointF(op.p2)).normalized());
            break;
        }
        case TPrintOpKind::Image: {
            // save/restore keeps the smooth-pixmap hint from reaching the ops that follow.
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.setWorldTransform(paper);
            painter.drawImage(QRectF(QPointF(op.p1), QPointF(op.p2)).normalized(), op.image);
            painter.restore();
            break;
        }
        case TPrintOpKind::Text: {
            const Face &face = FaceOf(op.font);
            const double k = Scale(op.font);
            painter.setFont(face.font);
            painter.setPen(op.font.color);
            for (const TPrintRun &run : op.runs) {
                QTransform t;
                if (!run.rotated) {
                    t.translate(run.pos.x(), run.pos.y());
                    // The run position is in tenths; k maps reference pixels to tenths, times the
                    // condensing factors.
                    t.scale(k * op.scaleX, k * op.scaleY);
                    painter.setWorldTransform(t * paper);
                    // Drawing at the ascent puts the top edge of the cell at the run position.
                    painter.drawText(QPointF(0, face.ascent), run.text);
                } else {
                    // A turned mark is handled in three steps. The origin moves to the centre of
                    // its footprint, the axes are rotated a quarter clockwise, and the glyph is
                    // drawn centred there. scaleY is applied to the glyph's length, because after
                    // rotation its length runs down the column.
                    const double advance = face.metrics.horizontalAdvance(run.text);
                    const double across = face.cell * k * op.scaleX;
                    const double along = advance * k * op.scaleY;
                    t.translate(run.pos.x() + across / 2.0, run.pos.y() + along / 2.0);
                    t.rotate(90);
                    t.scale(k * op.scaleY, k * op.scaleX);
                    painter.setWorldTransform(t * paper);
                    // This point puts the centre of the glyph's cell on the rotated origin.
                    painter.drawText(QPointF(-advance / 2.0, -face.cell / 2.0 + face.ascent),
                                     run.text);
                }
            }
            break;
        }
        }
    }
    painter.restore();
}

// ---- Output ------------------------------------------------------------------------

namespace {

void WritePdf(const TPrintDocument &doc, QIODevice *device, const QString &shownPath)
{
    QPdfWriter writer(device);
    // One tenth of a millimetre becomes ten PDF units, so the Render scale below is 2540 / 254 =
    // 10.
    writer.setResolution(kPdfDpi);
    writer.setPageLayout(doc.PageLayout());
    writer.setTitle(doc.Title());
    writer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    // Failures are thrown as AppError naming shownPath, which may differ from the device's own
    // name.
    if (!painter.begin(&writer))
        throw AppError(QStringLiteral("PDFファイル「%1」を作れません。").arg(shownPath));
    const double scale = kPdfDpi / 254.0;
    // An empty document still produces one page, drawn blank because PageOps has no ops for it.
    const int pages = std::max(1, doc.PageCount());
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        doc.Render(painter, page, scale);
    }
    if (!painter.end())
        throw AppError(QStringLiteral("PDFファイル「%1」を書けません。").arg(shownPath));
}

} // namespace

void TPrintDocument::SavePdf(const QString &path) const
{
    // The lambda writes the PDF onto the device that WriteWhole hands it; path is used only in
    // error messages.
    WriteWhole(path, [this, &path](QIODevice &file) { WritePdf(*this, &file, path); });
}

// Returns where the output went: the native path of the PDF written, or the name of the printer
// the job went to. Failures are thrown as AppError.
QString TPrintDocument::Print() const
{
    // A document that was never begun has no pages. After BeginDoc it has at least one, even if
    // that page is empty.
    if (m_pages.isEmpty())
        throw AppError(QStringLiteral("印刷するページがありません。"));

    // A blank name means the default CUPS queue, or the PDF printer when there is no default.
    const QString printer = m_printer.isEmpty() ? DefaultPrinter() : m_printer;

    if (IsPdfPrinter(printer)) {
        const QString folder = UserDocumentsFolder();
        if (!QDir().mkpath(folder))
            throw AppError(QStringLiteral("プリンタ「%1」: フォルダ「%2」を作れません。")
                               .arg(printer, QDir::toNativeSeparators(folder)));
        // The stem is the title plus a timestamp to the second. Another file written within the
        // same second gets _2, _3 and so on, up to _999.
        const QString stem = SafeFileStem(m_title) + QLatin1Char('_')
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
        for (int n = 1; n < 1000; ++n) {
            const QString path = QDir(folder).filePath(
                n == 1 ? stem + QStringLiteral(".pdf")
                       : QStringLiteral("%1_%2.pdf").arg(stem).arg(n));
            QFile file(path);
            if (file.exists())
                continue;
            // NewOnly: a file that appeared in the meantime is never overwritten.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                // The open failed because the file appeared after the exists check, so the next
                // number is tried. Any other failure is reported.
                if (file.exists())
                    continue;
                throw AppError(QStringLiteral("プリンタ「%1」: ファイル「%2」を作れません。\n%3")
                                   .arg(printer, QDir::toNativeSeparators(path), file.errorString()));
            }
            // A partly written file is removed before the error propagates.
            try {
                WritePdf(*this, &file, path);
            } catch (...) {
                file.remove();
                throw;
            }
            file.close();
            // close() flushes the buffers. An error at that point means the PDF is incomplete, so
            // the file is removed.
            if (file.error() != QFileDevice::NoError) {
                file.remove();
                throw AppError(QStringLiteral("プリンタ「%1」: ファイル「%2」を書けません。")
                                   .arg(printer, QDir::toNativeSeparators(path)));
            }
            return QDir::toNativeSeparators(path);
        }
        // All 999 names were taken.
        throw AppError(QStringLiteral("プリンタ「%1」: フォルダ「%2」に新しいファイルを作れません。")
                           .arg(printer, QDir::toNativeSeparators(folder)));
    }

    // A system printer: the document goes as a PDF print job with the paper, source and
    // copies as job options. The page itself carries the orientation.
    const QString queue = printer.section(QLatin1Char('/'), 0, 0);
    // "office/duplex" gives the queue "office" and the instance "duplex". Without a slash the
    // instance is empty and null is passed.
    const QString instance = printer.section(QLatin1Char('/'), 1);
    CupsDest dest;
    dest.dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(),
                                 instance.isEmpty() ? nullptr : instance.toUtf8().constData());
    if (!dest.dest)
        throw AppError(QStringLiteral("プリンタ「%1」が見つかりません。").arg(printer));

    // The temporary file is removed when pdf leaves scope, which happens only after cupsPrintFile
    // has returned.
    QTemporaryFile pdf(QDir::tempPath() + QStringLiteral("/print-XXXXXX.pdf"));
    if (!pdf.open())
        throw AppError(QStringLiteral("プリンタ「%1」: 一時ファイルを作れません。\n%2")
                           .arg(printer, pdf.errorString()));
    WritePdf(*this, &pdf, pdf.fileName());
    // Flushed so that the whole PDF is on disk before CUPS reads the file by name.
    pdf.flush();

    CupsOptions options;
    // The destination's own saved options go first. cupsAddOption replaces an existing name, so
    // media, InputSlot and copies below override them.
    for (int i = 0; i < dest.dest->num_options; ++i)
        options.Add(QString::fromUtf8(dest.dest->options[i].name),
                    QString::fromUtf8(dest.dest->options[i].value));
    // With no paper set, the key of A4 is sent, the size PageSizeForName gives for an empty name.
    // Otherwise the paper name is sent unchanged.
    options.Add(QStringLiteral("media"),
                m_paper.isEmpty() ? QPageSize::key(PageSizeForName(m_paper).id()) : m_paper);
    // An empty or AUTO bin adds no InputSlot, leaving the choice of tray to the printer.
    if (!m_bin.isEmpty() && m_bin.compare(QStringLiteral("AUTO"), Qt::CaseInsensitive) != 0)
        options.Add(QStringLiteral("InputSlot"), m_bin);
    options.Add(QStringLiteral("copies"), QString::number(m_copies));

    const QString title = m_title.isEmpty() ? QStringLiteral("印刷") : m_title;
    // cupsPrintFile returns the job id, or 0 on failure with the reason in cupsLastErrorString.
    const int job = cupsPrintFile(dest.dest->name, QFile::encodeName(pdf.fileName()).constData(),
                                  title.toUtf8().constData(), options.count, options.options);
    if (job == 0)
        throw AppError(QStringLiteral("プリンタ「%1」に印刷できません。\n%2")
                           .arg(printer, QString::fromUtf8(cupsLastErrorString())));
    return printer;
}

// Splits text into grapheme clusters, so a base letter with combining marks, or a surrogate pair,
// stays one item. Empty text gives an empty list.
QStringList TextCharacters(const QString &text)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // toNextBoundary returns −1 at the end. A boundary at the current start adds nothing, because
    // end > start fails.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            out.append(text.mid(start, end - start));
        start = end;
    }
    return out;
}
