/*
 * Imports weighing-system CSV files into the stored arrivals of materials. The bytes are decoded
 * as UTF-8 or CP932 (detected or chosen) and split into records by ParseCsv. TImportMapping's
 * column numbers then turn the records into lines, which PreviewImport parses and checks against
 * the masters read by TImportMasters. StoreImport sums the good lines per material, day, member
 * and supplier, merges those sums with the stored arrivals of the days covered, rewrites those
 * days and records the file's hash, all in one transaction that commits only at the end. The hash
 * lets a second import of the same bytes be refused unless the caller asks for it again.
 */
#include "input/ArrivalsImport.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/RegistryUtility.h"
#include "db/RowStores.h"
#include "db/uFDC.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

// The settings value holding the import screen's last choices.
const QString kMappingSetting = QStringLiteral("プラント計量取込");

// The longest file name the record keeps (its column's length).
constexpr int kFileNameLength = 256;

// These texts are what ToSetting stores, and FromSetting matches against the same texts, so
// changing one makes stored choices unreadable.
const char *EncodingKey(TCsvEncoding encoding)
{
    switch (encoding) {
    case TCsvEncoding::Utf8:
        return "utf-8";
    case TCsvEncoding::Cp932:
        return "cp932";
    case TCsvEncoding::Auto:
        break;
    }
    return "auto";
}

QString EncodingName(TCsvEncoding encoding)
{
    // Any value but Cp932, Auto included, is named UTF-8; DecodeCsv calls this only after Auto has
    // been resolved.
    return encoding == TCsvEncoding::Cp932 ? QStringLiteral("CP932 (Shift_JIS)") : QStringLiteral("UTF-8");
}

QStringDecoder Decoder(TCsvEncoding encoding)
{
    if (encoding != TCsvEncoding::Cp932)
        return QStringDecoder(QStringDecoder::Utf8);
    // Windows' Shift_JIS, with the NEC and IBM extensions weighing systems print.
    QStringDecoder decoder("windows-31j");
    // An invalid decoder means this Qt build lacks the codec; reading then stops with an AppError
    // in Japanese.
    if (!decoder.isValid())
        throw AppError(QStringLiteral("この PC では CP932 (Shift_JIS) のファイルを読めません。"));
    return decoder;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Whether the bytes read in the encoding without a fault.
bool Reads(const QByteArray &bytes, TCsvEncoding encoding)
{
    // A fresh decoder per call, so no state left by an earlier decode affects hasError.
    QStringDecoder decoder = Decoder(encoding);
    const QString text = decoder.decode(bytes);
    // The CP932 converter puts a replacement character where a byte does not read.
    return !decoder.hasError() && (encoding == TCsvEncoding::Utf8 || !text.contains(QChar::ReplacementCharacter));
}

// __int128 as decimal digits.
std::string Digits(unsigned __int128 n)
{
    // Builds the number from its least significant digit up by inserting at the front; the
    // do-while makes zero come out as "0". std::to_string has no 128-bit overload.
    std::string s;
    do {
        s.insert(s.begin(), char('0' + int(n % 10)));
        n /= 10;
    } while (n != 0);
    return s;
}

// Keys of the mapping's columns, in the order the command line and the settings name them.
struct ColumnKey {
    const char *key;
    int TImportMapping::*column;
};
// This order fixes the first five fields of the stored setting and the indexes FromSetting reads
// them by.
const ColumnKey kColumnKeys[] = {{"date", &TImportMapping::date},
                                 {"material", &TImportMapping::material},
                                 {"supplier", &TImportMapping::supplier},
                                 {"member", &TImportMapping::member},
                                 {"quantity", &TImportMapping::quantity}};

} // namespace

// ---- The factor and the mapping --------------------------------------------------------

TImportScale TImportScale::Parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)(?:\\.(\\d+))?$"));
    const QString plain = HalfWidth(text).trimmed();
    const QRegularExpressionMatch m = pattern.match(plain);
    const auto refuse = [&] {
        return AppError(QStringLiteral("単位の倍率は 0 より大きい小数で指定してください（例 0.001）: %1").arg(text));
    };
    if (!m.hasMatch())
        throw refuse();
    QString whole = m.captured(1);
    QString places = m.captured(2);
    while (places.endsWith(QLatin1Char('0')))
        places.chop(1);
    QString digits = whole + places;
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // At most nine significant digits and nine decimal places, which keeps digits × numerator in
    // ParseImportQuantity below 10^27, well inside 128 bits.
    if (digits.isEmpty() || digits.size() > 9 || places.size() > 9)
        throw refuse();
    // Trailing zeros of a whole number go into the exponent, so 1000 is 1 × 10^3.
    int exponent = -int(places.size());
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
        ++exponent;
    }
    // Worked examples: "0.0010" gives places "001", digits "1" and exponent -3, so {1, -3}; "1000"
    // gives digits "1000" at exponent 0, three zeros move into the exponent, so {1, 3}; "0" and
    // "0.000" leave no digits and are refused.
    return {digits.toLongLong(), exponent};
}

QString TImportScale::ToString() const
{
    // Rebuilds decimal text from numerator and exponent through Decimal, for the setting that
    // FromSetting hands back to Parse.
    return Decimal{false, std::to_string(numerator), exponent}.ToPlainText();
}

void TImportMapping::Check() const
{
    // Each of the five columns must be 1 or more and no two may share a number; the error names
    // the first failing key in kColumnKeys order.
    QList<int> used;
    for (const ColumnKey &k : kColumnKeys) {
        const int column = this->*k.column;
        if (column < 1)
            throw AppError(QStringLiteral("%1 の列を指定してください。").arg(QLatin1String(k.key)));
        if (used.contains(column))
            throw AppError(QStringLiteral("%1 列目が二つの項目に指定されています。").arg(column));
        used << column;
    }
}

void TImportMapping::SetColumns(const QString &text)
{
    // Every column is reset first, so a key missing from the text stays 0 and the Check at the end
    // rejects it; a key named twice keeps its last value.
    for (const ColumnKey &k : kColumnKeys)
        this->*k.column = 0;
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = item.section(QLatin1Char('='), 0, 0).trimmed();
        bool ok = false;
        // Example: "member=4" gives key "member" and column 4; an item with no '=' has an empty
        // right part, so toInt fails and the item is refused.
        const int column = item.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
        const auto known = std::find_if(std::begin(kColumnKeys), std::end(kColumnKeys),
                                        [&](const ColumnKey &k) { return key == QLatin1String(k.key); });
        if (known == std::end(kColumnKeys) || !ok || column < 1)
            throw AppError(QStringLiteral("--map の指定が読めません: %1（date=N,material=N,supplier=N,member=N,quantity=N、"
                                          "N は 1 から数えた列）")
                               .arg(item));
        this->*known->column = column;
    }
    Check();
}

QString TImportMapping::ToSetting() const
{
    QStringList items;
    for (const ColumnKey &k : kColumnKeys)
        items << QString::number(this->*k.column);
    // Nine tab-joined fields: the five columns in kColumnKeys order, the header flag, the encoding
    // key, the factor text and the mode word.
    items << (header ? QStringLiteral("1") : QStringLiteral("0")) << QLatin1String(EncodingKey(encoding))
          << scale.ToString() << (mode == TImportMode::Replace ? QStringLiteral("replace") : QStringLiteral("add"));
    return items.join(kTab);
}

TImportMapping TImportMapping::FromSetting(const QString &text)
{
    const QStringList items = text.split(kTab);
    TImportMapping mapping;
    // Anything but exactly the nine fields ToSetting writes, such as an empty setting (one item
    // after the split), gives the default mapping.
    if (items.size() != 9)
        return mapping;
    try {
        for (int i = 0; i < 5; ++i)
            mapping.*kColumnKeys[i].column = std::max(0, items[i].toInt());
        mapping.header = items[5] == QLatin1String("1");
        // An unknown encoding key leaves the default encoding in place.
        for (TCsvEncoding e : {TCsvEncoding::Auto, TCsvEncoding::Utf8, TCsvEncoding::Cp932})
            if (items[6] == QLatin1String(EncodingKey(e)))
                mapping.encoding = e;
        // A bad stored factor makes Parse throw, and the catch then discards the whole stored
        // mapping, not just the factor.
        mapping.scale = TImportScale::Parse(items[7]);
        // Any mode text but "replace" means Add.
        mapping.mode = items[8] == QLatin1String("replace") ? TImportMode::Replace : TImportMode::Add;
    } catch (const AppError &) {
        return TImportMapping();
    }
    return mapping;
}

TImportMapping StoredImportMapping()
{
    return TImportMapping::FromSetting(GetKeyValue(kMappingSetting));
}

void StoreImportMapping(const TImportMapping &mapping)
{
    PutKeyValue(kMappingSetting, mapping.ToSetting());
}

// ---- Reading the file ------------------------------------------------------------------

TCsvEncoding DetectEncoding(const QByteArray &bytes)
{
    // A BOM, or bytes that decode as valid UTF-8, count as UTF-8; everything else is taken as
    // CP932 without checking that it reads. A file of pure ASCII therefore comes out as UTF-8.
    if (bytes.startsWith(kUtf8Bom) || Reads(bytes, TCsvEncoding::Utf8))
        return TCsvEncoding::Utf8;
    return TCsvEncoding::Cp932;
}

QString DecodeCsv(const QByteArray &bytes, TCsvEncoding encoding)
{
    if (encoding == TCsvEncoding::Auto)
        encoding = DetectEncoding(bytes);
    // The BOM is stripped whatever the encoding, so the first field of the first record never
    // begins with it.
    const QByteArray body = bytes.startsWith(kUtf8Bom) ? bytes.mid(kUtf8Bom.size()) : bytes;
    if (!Reads(body, encoding)) {
        // Name the first line that does not read (a line break is never part of a
        // character in either encoding).
        const QList<QByteArray> lines = body.split('\n');
        int line = 1;
        // Counting from 1, the loop stops at the first line that fails on its own, or at the last
        // line when each line reads alone.
        while (line < lines.size() && Reads(lines[line - 1], encoding))
            ++line;
        throw AppError(QStringLiteral("ファイルを %1 として読めません（%2 行目）。文字コードを選び直してください。")
                           .arg(EncodingName(encoding))
                           .arg(line));
    }
    return Decoder(encoding).decode(body);
}

QList<TCsvRecord> ParseCsv(const QString &text)
{
    QList<TCsvRecord> records;
    TCsvRecord record;
    QString field;
    bool quoted = false;     // inside a quoted part of the field
    bool fieldStart = true;  // nothing of the field read yet
    int line = 1;
    record.line = 1;
    // Closes the current field and record. A record whose fields are all blank after trimming is
    // dropped, so empty lines and lines of bare commas leave no record but still advance the line
    // count.
    const auto endRecord = [&] {
        record.fields << field;
        const bool blank = std::all_of(record.fields.begin(), record.fields.end(),
                                       [](const QString &f) { return f.trimmed().isEmpty(); });
        if (!blank)
            records.append(record);
        record = TCsvRecord();
        field.clear();
        fieldStart = true;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Inside quotes everything but a quote is text, commas and line breaks included; a break
        // only advances the count, so later records keep their physical line numbers.
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one quote, so "a""b" reads as a"b; a single quote
                // ends the quoted part, and any text after it is appended to the same field.
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted part only before any non-space text of the field; in 12"3 the
        // quote is kept as an ordinary character.
        if (c == QLatin1Char('"') && fieldStart) {
            field.clear(); // spaces before an opening quote are no part of the text
            quoted = true;
            fieldStart = false;
        } else if (c == QLatin1Char(',')) {
            record.fields << field;
            field.clear();
            fieldStart = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR, LF and CRLF each end one record; CRLF is consumed as one break so it adds one
            // line, not two.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRecord();
            // record.line is the physical line on which the next record begins, counting the
            // breaks inside quoted fields.
            record.line = ++line;
        } else {
            field += c;
            if (!c.isSpace())
                fieldStart = false;
        }
    }
    // The last record needs no final break. Text ending in a break leaves nothing pending and adds
    // no record, while an unclosed quote still flushes what was read.
    if (!field.isEmpty() || !record.fields.isEmpty() || quoted)
        endRecord();
    return records;
}

TCsvFile ReadCsvBytes(const QString &fileName, const QByteArray &bytes, TCsvEncoding encoding)
{
    TCsvFile file;
    file.fileName = fileName;
    // The hash covers the raw bytes, BOM included, so the same file under another name is
    // recognised by PreviousImport, but the same content saved in another encoding is not.
    file.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    // The detected encoding is kept even when the caller forces one, so the file carries both the
    // detected and the used encoding.
    file.detected = DetectEncoding(bytes);
    file.used = encoding == TCsvEncoding::Auto ? file.detected : encoding;
    file.records = ParseCsv(DecodeCsv(bytes, file.used));
    return file;
}

TCsvFile ReadCsvFile(const QString &path, TCsvEncoding encoding)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("ファイル %1 を開けません: %2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("ファイル %1 を読めません: %2").arg(path, f.errorString()));
    // Only the file name, without its folder, goes into the result and later into the import
    // record.
    return ReadCsvBytes(QFileInfo(path).fileName(), bytes, encoding);
}

// ---- Fields ------------------------------------------------------------------------------

QDate ParseImportDate(const QString &text)
{
    const QString plain = HalfWidth(text).trimmed();
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    // Eight digits are read as year, month and day before any other form; an impossible
    // combination gives an invalid QDate, which PreviewImport reports as not a date.
    if (const QRegularExpressionMatch m = compact.match(plain); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QDate date = VbDateValue(plain);
    // VbDateValue's EmptyDate result becomes an invalid QDate, so callers test only isValid.
    return date == EmptyDate() ? QDate() : date;
}

std::optional<Currency> ParseImportQuantity(const QString &text, const TImportScale &scale)
{
    // Optional sign, then digits grouped by commas in threes or not grouped at all, then an
    // optional fraction: "1,234.5" and "-.5" match, while "12,34" does not.
    static const QRegularExpression pattern(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+|\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = pattern.match(HalfWidth(text).trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2).remove(QLatin1Char(','));
    QString places = m.captured(3);
    if (whole.isEmpty() && places.isEmpty())
        return std::nullopt; // no digit at all: "", "-", "."
    while (places.endsWith(QLatin1Char('0')))
        places.chop(1);
    QString digits = whole + places;
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return Currency();
    // More than 18 significant digits is refused, which also keeps toULongLong within range.
    if (digits.size() > 18)
        return std::nullopt; // beyond any quantity Currency holds
    // digits × 10^-places × numerator × 10^exponent, exactly, rounded once.
    const unsigned __int128 product = (unsigned __int128)digits.toULongLong() * (unsigned __int128)scale.numerator;
    // Worked example with factor {1, -3}: "1,234.5" gives whole "1234", places "5", digits
    // "12345", product 12345 at exponent -4, i.e. 1.2345, which rounding to four places leaves as
    // it is. With factor 1, "0.00005" is 5 at exponent -5 and rounds half-even to zero.
    const Decimal rounded = Decimal{m.captured(1) == QLatin1String("-"), Digits(product),
                                    scale.exponent - int(places.size())}
                                .Rounded(4, RoundMode::HalfEven);
    // Rounding can still leave more digits than the 18 the raw value takes, for a large factor.
    if (rounded.digits.size() > 18)
        return std::nullopt;
    const qint64 raw = std::stoll(rounded.digits);
    const Currency value = Currency::FromRaw(rounded.negative ? -raw : raw);
    if (!IsStorableFigure(value.ToDouble()))
        return std::nullopt;
    return value;
}

// ---- Checking the lines --------------------------------------------------------------------

TImportMasters::TImportMasters(Fdc &fdc) : m_pairs(fdc)
{
    // The first material bearing a name stands for it.
    const auto q = fdc.NewQuery();
    // Ordering by ID decides which material counts as the first bearer of a name.
    q->SetSql({QStringLiteral("select ID, Zairyomei from Zairyo order by ID")});
    for (q->Open(); !q->Eof(); q->Next()) {
        const QString name = q->FieldByName(QStringLiteral("Zairyomei")).AsString();
        if (!m_materials.contains(name))
            m_materials.insert(name, q->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    q->Close();
}

void TImportMasters::Check(TImportLine &line) const
{
    // The checks run in a fixed order and stop at the first failure, so each line carries one
    // error: material, supplier, member, supplier handles material, then supplier serves member.
    if (!m_materials.contains(line.material)) {
        line.error = QStringLiteral("材料名「%1」は登録されていません").arg(line.material);
        return;
    }
    if (!m_pairs.HasSupplier(line.supplier)) {
        line.error = QStringLiteral("仕入先「%1」は登録されていません").arg(line.supplier);
        return;
    }
    const int memberId = m_pairs.MemberId(line.member);
    if (memberId == 0) {
        line.error = QStringLiteral("構成員「%1」は登録されていません").arg(line.member);
        return;
    }
    if (!m_pairs.SupplierHandles(line.supplier, line.material)) {
        line.error = QStringLiteral("仕入先「%1」は材料「%2」を扱っていません").arg(line.supplier, line.material);
        return;
    }
    // Each material's columns are worked out once and kept in m_columns across lines, although
    // Check is const.
    auto columns = m_columns.find(line.material);
    if (columns == m_columns.end())
        columns = m_columns.insert(line.material, m_pairs.Columns(line.material));
    // The arrivals screen shows a pair's figures in the first column of that pair.
    const auto column = std::find_if(columns->begin(), columns->end(), [&](const TArrivalColumn &c) {
        // The line has only the supplier's name, so the match is by name; supplierId is then taken
        // from the matched column, which with suppliers of the same name means the first such
        // column in key order.
        return c.memberId == memberId && c.supplier == line.supplier;
    });
    if (column == columns->end()) {
        line.error = QStringLiteral("仕入先「%1」は構成員「%2」に納入していません").arg(line.supplier, line.member);
        return;
    }
    // The IDs are filled in only when every check passed; a failing line keeps its error and no
    // IDs.
    line.zairyoId = m_materials.value(line.material);
    line.memberId = memberId;
    line.supplierId = column->supplierId;
}

int TImportPreview::ErrorCount() const
{
    return int(std::count_if(lines.begin(), lines.end(), [](const TImportLine &l) { return !l.Ok(); }));
}

QStringList TImportPreview::ErrorTexts() const
{
    QStringList texts;
    for (const TImportLine &line : lines)
        if (!line.Ok())
            texts << QStringLiteral("%1 行目: %2").arg(line.line).arg(line.error);
    return texts;
}

QString TImportPreview::ErrorListText(int limit) const
{
    const QStringList texts = ErrorTexts();
    // Example with limit 20 and 25 errors: twenty error lines followed by "ほか 5 行".
    QString text = texts.mid(0, limit).join(QLatin1Char('\n'));
    if (texts.size() > limit)
        text += QStringLiteral("\nほか %1 行").arg(texts.size() - limit);
    return text;
}

TImportPreview PreviewImport(const TCsvFile &file, const TImportMapping &mapping, const TImportMasters &masters)
{
    // A bad mapping throws before any record is looked at.
    mapping.Check();
    TImportPreview preview;
    // The largest column number used; a record with fewer fields cannot supply every item.
    const int highest = std::max({mapping.date, mapping.material, mapping.supplier, mapping.member, mapping.quantity});
    // With a header, the first record is skipped; because blank lines were dropped while parsing,
    // that is the first non-blank line.
    for (qsizetype r = mapping.header ? 1 : 0; r < file.records.size(); ++r) {
        const TCsvRecord &record = file.records[r];
        TImportLine line;
        line.line = record.line;
        line.fields = record.fields;
        if (record.fields.size() < highest) {
            line.error = QStringLiteral("列が足りません（%1 列あるはずが %2 列です）").arg(highest).arg(record.fields.size());
            preview.lines.append(line);
            continue;
        }
        const QString dateText = record.fields[mapping.date - 1];
        line.date = ParseImportDate(dateText);
        line.material = record.fields[mapping.material - 1];
        line.supplier = record.fields[mapping.supplier - 1];
        line.member = record.fields[mapping.member - 1];
        const QString quantityText = record.fields[mapping.quantity - 1];
        const std::optional<Currency> quantity = ParseImportQuantity(quantityText, mapping.scale);
        // A bad date is reported before a bad quantity, and the masters are consulted only when
        // both read.
        if (!line.date.isValid())
            line.error = QStringLiteral("日付ではありません: 「%1」").arg(dateText);
        else if (!quantity)
            line.error = QStringLiteral("数量が数値ではありません: 「%1」").arg(quantityText);
        else {
            line.quantity = *quantity;
            masters.Check(line);
        }
        if (line.Ok())
            preview.totals[{line.date, line.material}] += line.quantity;
        preview.lines.append(line);
    }
    return preview;
}

TImportPreview PreviewImport(const TCsvFile &file, const TImportMapping &mapping)
{
    // The connection of its own is freed when fdc leaves scope; nothing is written, so nothing is
    // committed.
    Fdc fdc = FdcCreate(DataPath());
    return PreviewImport(file, mapping, TImportMasters(fdc));
}

// ---- Storing -------------------------------------------------------------------------------

std::optional<TImportRecord> PreviousImport(const QByteArray &hash, Fdc *session)
{
    // Uses the caller's connection when one is passed, as StoreImport does, so the lookup runs in
    // the import's transaction.
    FdcSession s(session);
    const auto q = s.NewQuery();
    // Newest first; only the first row is read, so the most recent import of this content is the
    // one reported.
    q->SetSql({QStringLiteral("select Nichiji, FileName, Kensu from KeiryouTorikomi where Hash = :A order by Nichiji desc")});
    // The hash is hexadecimal text, so reading its bytes as Latin-1 keeps it unchanged.
    q->SetText(Param::A, QString::fromLatin1(hash));
    q->Open();
    if (q->Eof())
        return std::nullopt;
    return TImportRecord{q->FieldByName(QStringLiteral("Nichiji")).AsDateTime(),
                         q->FieldByName(QStringLiteral("FileName")).AsString(),
                         q->FieldByName(QStringLiteral("Kensu")).AsInteger()};
}

QString PreviousImportText(const TImportRecord &record)
{
    return QStringLiteral("このファイルと同じ内容は %1 に %2（%3 行）として取り込み済みです。")
        .arg(record.at.toString(QStringLiteral("yyyy/MM/dd HH:mm")), record.fileName)
        .arg(record.lines);
}

QString ImportSummary(const TImportResult &result)
{
    QString text = QStringLiteral("%1 行を取り込みました（%2〜%3、%4 件、合計 %5）。")
                       .arg(result.lines)
                       .arg(DateToStr(result.from), DateToStr(result.to))
                       .arg(result.cells)
                       .arg(result.total.ToString());
    if (result.skipped > 0)
        text += QStringLiteral("エラーの %1 行は取り込んでいません。").arg(result.skipped);
    return text;
}

namespace {

// A cell of the arrivals: day, member and supplier of one material.
using Cell = std::tuple<QDate, int, int>;

// One stored arrival.
struct StoredArrival {
    Cell cell;
    Currency value;
    double stored; // as the column holds it, to write back unchanged
};

// The stored arrivals of the days from..to, per material: one pass over the table for
// all the materials of the file.
std::map<int, QList<StoredArrival>> ReadStored(Fdc &fdc, const QDate &from, const QDate &to)
{
    std::map<int, QList<StoredArrival>> stored;
    const auto q = fdc.NewQuery();
    q->SetSql({QStringLiteral("select ZairyoID, Hiduke, KouseiID, ShiiresakiID, InValue from Nyuka"),
               QStringLiteral("where Hiduke between :A and :B")});
    q->SetDate(Param::A, from);
    q->SetDate(Param::B, to);
    for (q->Open(); !q->Eof(); q->Next()) {
        // The value is read both as Currency for summing and as the stored double, so rows this
        // import leaves alone are written back with exactly the number they held.
        const FdcField value = q->FieldByName(QStringLiteral("InValue"));
        stored[q->FieldByName(QStringLiteral("ZairyoID")).AsInteger()].append(
            {{q->FieldByName(QStringLiteral("Hiduke")).AsDate(), q->FieldByName(QStringLiteral("KouseiID")).AsInteger(),
              q->FieldByName(QStringLiteral("ShiiresakiID")).AsInteger()},
             value.AsCurrency(),
             value.AsFloat()});
    }
    q->Close();
    return stored;
}

// Writes the material's cells between the first and the last day they name: the cells
// of the file get their sums (added to what they held, or instead of it), every other
// stored arrival in those days stays as it is.
void StoreMaterial(Fdc &fdc, int zairyoId, const std::map<Cell, Currency> &sums, const QList<StoredArrival> &stored,
                   TImportMode mode)
{
    // sums is a std::map ordered by (day, member, supplier), so its first and last keys hold the
    // earliest and latest day; StoreImport creates an entry only for a stored line, so sums is
    // never empty here.
    const QDate from = std::get<0>(sums.begin()->first);
    const QDate to = std::get<0>(sums.rbegin()->first);
    std::map<Cell, Currency> held;
    QList<TNyukaRow> rows;
    for (const StoredArrival &arrival : stored) {
        const auto &[day, kouseiId, shiiresakiId] = arrival.cell;
        // The stored rows cover the whole file's range; those outside this material's own range
        // are skipped because ReplaceNyuka touches only from..to.
        if (day < from || day > to)
            continue;
        // Several stored rows of one cell add up in held and end up as the single row written
        // below.
        if (sums.contains(arrival.cell))
            held[arrival.cell] += arrival.value;
        else
            rows.append({day, kouseiId, shiiresakiId, arrival.stored});
    }
    for (const auto &[cell, sum] : sums) {
        // Add example: a stored 2.5 and a file sum of 1.25 give 3.75; Replace gives 1.25.
        // held[cell] is zero when nothing was stored.
        const Currency value = mode == TImportMode::Add ? held[cell] + sum : sum;
        rows.append({std::get<0>(cell), std::get<1>(cell), std::get<2>(cell), value.ToDouble()});
    }
    ReplaceNyuka(zairyoId, from, to, rows, &fdc);
}

void RecordImport(Fdc &fdc, const TCsvFile &file, int lines)
{
    const auto q = fdc.NewQuery();
    // The next ID is one past the largest, or 1 for an empty table, read inside the import's
    // transaction.
    q->SetSql({QStringLiteral("select coalesce(max(ID), 0) + 1 as N from KeiryouTorikomi")});
    q->Open();
    const int id = q->FieldByName(QStringLiteral("N")).AsInteger();
    // The select is closed before the same query is reused for the insert.
    q->Close();
    q->SetSql({QStringLiteral("insert into KeiryouTorikomi (ID, Hash, FileName, Nichiji, Kensu) values (:A, :B, :C, :D, :E)")});
    q->SetInteger(Param::A, id);
    q->SetText(Param::B, QString::fromLatin1(file.hash));
    // The name is cut to the column's length.
    q->SetText(Param::C, file.fileName.left(kFileNameLength));
    q->SetDateTime(Param::D, QDateTime::currentDateTime());
    q->SetInteger(Param::E, lines);
    q->ExecSQL();
}

} // namespace

TImportResult StoreImport(const TCsvFile &file, const TImportPreview &preview, TImportMode mode,
                          const TImportOptions &options)
{
    const int errors = preview.ErrorCount();
    // Without skipErrors any bad line stops the import; with it, the bad lines are left out and
    // counted in skipped.
    if (errors > 0 && !options.skipErrors)
        throw AppError(QStringLiteral("エラーの行が %1 行あるため取り込みませんでした。\n%2")
                           .arg(errors)
                           .arg(preview.ErrorListText(20)));

    TImportResult result;
    result.skipped = errors;
    std::map<int, std::map<Cell, Currency>> sums; // per material
    for (const TImportLine &line : preview.lines) {
        if (!line.Ok())
            continue;
        sums[line.zairyoId][{line.date, line.memberId, line.supplierId}] += line.quantity;
        result.total += line.quantity;
        // from and to track the earliest and latest day among the good lines.
        result.from = result.from.isValid() ? std::min(result.from, line.date) : line.date;
        result.to = std::max(result.to, line.date);
        ++result.lines;
    }
    // This is checked before any connection is opened.
    if (result.lines == 0)
        throw AppError(QStringLiteral("取り込める行がありません。"));

    Fdc fdc = FdcCreate(DataPath());
    if (!options.again) {
        // Unless the caller asks for it again, the same bytes imported before stop the import
        // before anything is written.
        if (const std::optional<TImportRecord> earlier = PreviousImport(file.hash, &fdc))
            throw AppError(PreviousImportText(*earlier)
                           + QStringLiteral("\n同じ計量を二度加算しないよう、取り込みませんでした。"));
    }
    // All stored arrivals of the range are read in one pass before any material is rewritten.
    const std::map<int, QList<StoredArrival>> stored = ReadStored(fdc, result.from, result.to);
    for (const auto &[zairyoId, cells] : sums) {
        const auto held = stored.find(zairyoId);
        StoreMaterial(fdc, zairyoId, cells, held == stored.end() ? QList<StoredArrival>() : held->second, mode);
        result.cells += int(cells.size());
    }
    // The record is written in the same transaction as the arrivals, so arrivals and record are
    // committed together; if anything throws before Commit, nothing is made permanent.
    RecordImport(fdc, file, result.lines);
    fdc.Commit();
    return result;
}
