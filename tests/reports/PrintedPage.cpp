/*
 * Finds the texts on a page that come too close to ruled lines. Every line, and each edge of every
 * rectangle, becomes a rule carrying half its pen width. Each text cell is then measured against
 * each horizontal or vertical rule that overlaps it across the rule, and texts whose closest rule
 * is nearer than gap are reported.
 */
#include "PrintedPage.h"

#include "platform/PrintDocument.h"

#include <QLineF>

#include <algorithm>

namespace {

// Half the pen width is kept so distances reach the edge of the ink, not the pen's centre.
struct Rule {
    QLineF line;
    double halfWidth;
};

// The distance from a span lo..hi of one axis to the position p on it; 0 when p lies
// within the span.
double Outside(double lo, double hi, double p)
{
    return p < lo ? lo - p : p > hi ? p - hi : 0.0;
}

// Whether the rule's extent along the other axis overlaps the open span lo..hi.
bool Overlaps(double a, double b, double lo, double hi)
{
    // Spans that only touch at an end do not overlap.
    return std::max(a, b) > lo && std::min(a, b) < hi;
}

} // namespace

QStringList TextsNearLines(const TPrintDocument &doc, int page, double gap)
{
    QList<Rule> rules;
    for (const TPrintOp &op : doc.PageOps(page)) {
        const double half = op.pen.width / 2.0;
        if (op.kind == TPrintOpKind::Line) {
            rules.append({QLineF(op.p1, op.p2), half});
        } else if (op.kind == TPrintOpKind::Rect) {
            // The corners go round the rectangle, so the four edges close the frame.
            const QPointF a = op.p1, b(op.p2.x(), op.p1.y()), c = op.p2, d(op.p1.x(), op.p2.y());
            for (const QLineF &edge : {QLineF(a, b), QLineF(b, c), QLineF(c, d), QLineF(d, a)})
                rules.append({edge, half});
        }
    }

    QStringList near;
    for (const TPrintOp &op : doc.PageOps(page)) {
        if (op.kind != TPrintOpKind::Text)
            continue;
        const QRectF cell = op.bounds;
        // Starting at gap leaves out a text with no rule nearer than gap.
        double closest = gap;
        for (const Rule &rule : rules) {
            const QLineF &l = rule.line;
            double distance = gap;
            // A vertical rule at x 100 with half width 1.5 beside a cell starting at 105 gives 5 -
            // 1.5 = 3.5. A rule crossing the cell gives minus its half width. Slanted rules keep
            // gap and never count.
            if (l.x1() == l.x2() && Overlaps(l.y1(), l.y2(), cell.top(), cell.bottom()))
                distance = Outside(cell.left(), cell.right(), l.x1()) - rule.halfWidth;
            else if (l.y1() == l.y2() && Overlaps(l.x1(), l.x2(), cell.left(), cell.right()))
                distance = Outside(cell.top(), cell.bottom(), l.y1()) - rule.halfWidth;
            closest = std::min(closest, distance);
        }
        if (closest < gap)
            near.append(QStringLiteral("%1: %2").arg(op.text).arg(closest));
    }
    return near;
}
