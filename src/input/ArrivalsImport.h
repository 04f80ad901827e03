#pragma once
// Taking a truck scale's day file (CSV) into the arrivals, without windows: reading the
// file (quotes as spreadsheets write them, UTF-8 with or without BOM or CP932), mapping its
// columns, checking every line against the master data as the arrivals screen would see
// it, summing the lines per day, material, member and supplier, and storing the sums into
// Nyuka (added to or replacing what each cell holds) together with a record of the file,
// all in one transaction.
//
// A quantity is read as an exact decimal and multiplied by the unit factor exactly, then
// rounded once to the four places of Currency; sums are exact. So 12,345 kg × 0.001 is
// 12.345 and a month of lines adds up to the sum of its figures.
#include "common/Currency.h"
#include "input/ArrivalColumns.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class Fdc;

enum class TCsvEncoding { Auto, Utf8, Cp932 };
enum class TImportMode { Add, Replace };

// The unit factor: numerator × 10^exponent (0.001 is 1 × 10^-3).
struct TImportScale {
    qint64 numerator = 1;
    int exponent = 0;
    // "0.001", "1", "1000"; a positive decimal of at most 9 significant digits and 9
    // places. Anything else throws AppError.
    static TImportScale Parse(const QString &text);
    QString ToString() const;
    friend bool operator==(const TImportScale &, const TImportScale &) = default;
};

// Which column (counted from 1) holds what, and how the file is read and stored.
struct TImportMapping {
    int date = 0;
    int material = 0;
    int supplier = 0;
    int member = 0;
    int quantity = 0;
    bool header = false;
    TCsvEncoding encoding = TCsvEncoding::Auto;
    TImportScale scale;
    TImportMode mode = TImportMode::Add;

    // Every column given (1 or more) and none given twice; else AppError.
    void Check() const;
    // The mapping as kept in the settings, and read back (a value that does not read
    // gives the defaults: nothing mapped, no header, automatic encoding, factor 1, add).
    QString ToSetting() const;
    static TImportMapping FromSetting(const QString &text);
    // "date=1,material=3,supplier=4,member=5,quantity=8"; AppError when a key or a
    // number is wrong or a column is missing.
    void SetColumns(const QString &text);
    friend bool operator==(const TImportMapping &, const TImportMapping &) = default;
};

// The mapping the import screen last used, and keeping it for the next file.
TImportMapping StoredImportMapping();
void StoreImportMapping(const TImportMapping &mapping);

// One record of a CSV file: the line of the file it starts on (from 1) and its fields.
struct TCsvRecord {
    int line = 0;
    QStringList fields;
};

// A file's text and records.
struct TCsvFile {
    QString fileName; // the name without folders
    QByteArray hash;  // SHA-256 of the bytes, hex
    TCsvEncoding detected = TCsvEncoding::Utf8; // what Auto reads it as
    TCsvEncoding used = TCsvEncoding::Utf8;
    QList<TCsvRecord> records; // blank lines left out
};

// What Auto makes of the bytes: UTF-8 when they start with its BOM or read as UTF-8
// throughout, else CP932.
TCsvEncoding DetectEncoding(const QByteArray &bytes);
// The bytes as text in that encoding (a BOM dropped); AppError naming the line when they
// do not read in it.
QString DecodeCsv(const QByteArray &bytes, TCsvEncoding encoding);
// The records of the text: fields split at commas, a field in double quotes may hold
// commas, line breaks and doubled quotes; lines without any text are left out.
QList<TCsvRecord> ParseCsv(const QString &text);
// Reads and parses a file; AppError when it cannot be read.
TCsvFile ReadCsvFile(const QString &path, TCsvEncoding encoding);
TCsvFile ReadCsvBytes(const QString &fileName, const QByteArray &bytes, TCsvEncoding encoding);

// Field readers, as the import takes them. Full-width digits and signs count as ASCII.
// A date "2024/04/01", "2024/4/1", "2024-04-01" (optionally followed by a time) or
// "20240401"; anything else gives a null QDate.
QDate ParseImportDate(const QString &text);
// A decimal number with optional sign and thousands separators ("12,345.6"), times the
// factor, rounded once to four places; nullopt when it is not such a number or leaves the
// range of Currency.
std::optional<Currency> ParseImportQuantity(const QString &text, const TImportScale &scale);

// One line's outcome.
struct TImportLine {
    int line = 0; // in the file
    QStringList fields;
    QDate date;
    QString material;
    QString supplier;
    QString member;
    Currency quantity;
    QString error; // empty: OK
    // Where it goes when OK.
    int zairyoId = 0;
    int memberId = 0;
    int supplierId = 0;
    bool Ok() const { return error.isEmpty(); }
};

// The lines of a file checked against the master data.
struct TImportPreview {
    QList<TImportLine> lines; // the header line is not among them
    // The quantity of the good lines per day and material.
    QMap<std::pair<QDate, QString>, Currency> totals;
    int ErrorCount() const;
    // One text per line in error: "12 行目: 材料名「…」は登録されていません".
    QStringList ErrorTexts() const;
    // The first limit of them, one a line, and how many more there are.
    QString ErrorListText(int limit) const;
};

// The master data as the import checks against it, read once.
class TImportMasters {
public:
    explicit TImportMasters(Fdc &fdc);
    // Fills in the line's master IDs, or why it cannot be stored: a material, supplier or
    // member no master record bears (names compared exactly), or a supplier that does not
    // handle the material or deliver for the member, so the arrivals screen has no column
    // for the pair.
    void Check(TImportLine &line) const;
    const TArrivalColumns &Pairs() const { return m_pairs; }

private:
    TArrivalColumns m_pairs;
    QHash<QString, int> m_materials; // name -> ID of the first material bearing it
    mutable QHash<QString, QList<TArrivalColumn>> m_columns; // per material, when first asked
};

// Every record of the file (but a header) read through the mapping and checked.
TImportPreview PreviewImport(const TCsvFile &file, const TImportMapping &mapping, const TImportMasters &masters);
// The same, reading the master data from DataPath().
TImportPreview PreviewImport(const TCsvFile &file, const TImportMapping &mapping);

// An import recorded earlier.
struct TImportRecord {
    QDateTime at;
    QString fileName;
    int lines = 0;
};
// The earlier import of a file with this content, if any (the latest).
std::optional<TImportRecord> PreviousImport(const QByteArray &hash, Fdc *session = nullptr);
// "2024/05/01 10:20 に weigh.csv（25 行）として取り込み済みです。"
QString PreviousImportText(const TImportRecord &record);

struct TImportOptions {
    bool skipErrors = false; // store the good lines even when some are in error
    bool again = false;      // store a file imported before
};

// What was stored.
struct TImportResult {
    int lines = 0;   // good lines taken
    int skipped = 0; // lines in error left out
    int cells = 0;   // day-material-member-supplier cells written
    QDate from, to;  // the days they fall on
    Currency total;
};
// "25 行を取り込みました（2024/04/01〜2024/04/30、12 件、合計 123.456）。"
QString ImportSummary(const TImportResult &result);

// Stores the good lines of the preview into Nyuka on DataPath(), each cell's sum added to
// or replacing what the cell holds (cells the file does not name stay as they are), and
// records the file: all in one transaction. Refused (AppError, nothing stored) when a line
// is in error and skipErrors is not set, when no line is good, or when the file was
// imported before and again is not set.
TImportResult StoreImport(const TCsvFile &file, const TImportPreview &preview, TImportMode mode,
                          const TImportOptions &options);
