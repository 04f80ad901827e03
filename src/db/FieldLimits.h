#pragma once
// The widths of the text columns of the schema, and the check every store makes before it
// writes, so a too-long text gets a clear message instead of a database error.
#include "common/AppError.h"

#include <QString>

constexpr int kNameLength = 32;  // names: materials, shipping names, classes, companies, contacts
constexpr int kUnitLength = 16;  // units
constexpr int kListLength = 256; // TAB-joined lists of a supplier
constexpr int kEnergyLength = 256; // a month's meter line (Energy.Data)
constexpr int kGozaiLength = 128;  // a member's previous-year line (GozaiSyukka.Data)

// Raises an error naming the field and its limit when text is longer than limit characters.
// Characters are counted as the database counts them (a surrogate pair is one).
inline void CheckLength(const QString &field, const QString &text, int limit)
{
    const auto length = text.toUcs4().size();
    if (length > limit)
        throw AppError(QStringLiteral("「%1」は %2 文字以内にしてください（%3 文字あります）。")
                           .arg(field)
                           .arg(limit)
                           .arg(length));
}
