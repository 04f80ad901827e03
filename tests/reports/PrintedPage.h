#pragma once
// Checks of a printed report page made on the operations its print document records.
#include <QStringList>

class TPrintDocument;

// The texts of the page whose cells come closer than gap (tenths of a millimetre) to the
// ink of a ruled line or frame beside, above or below them, or that a line crosses; each
// as "text: distance". Glyphs lie inside their cells, so the ink keeps at least as far.
QStringList TextsNearLines(const TPrintDocument &doc, int page, double gap);
