/*
 * Parses the command line of a run without the main menu and runs one action: help, version, a
 * database check, a sample year, a report export or a truck-scale CSV import into the arrivals.
 * RunCommandLine registers every option on one QCommandLineParser, then tests the actions in a
 * fixed order and runs only the first one set. Every exception an action throws is caught there
 * and printed as one line on standard error with exit code 1; success returns 0. QuietCommandLine
 * installs the handlers that turn a message-box error into an AppError, so such errors also reach
 * that catch.
 */
#include "tools/CommandLine.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/PlantPeriod.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "input/ArrivalsImport.h"
#include "platform/MessageBox.h"
#include "tools/DemoData.h"
#include "tools/Export.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <Version.h>

#include <cstring>

namespace {

// Replaces every newline with a space and trims the ends, so "a\nb\n" becomes "a b" and a
// multi-line error still prints as one line.
QString OneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

// Writes the flattened message after the program name on standard error and returns exit code 1,
// so a caller can end with return Fail(...).
int Fail(const QString &message)
{
    QTextStream(stderr) << "pMelsuto: " << Readable(OneLine(message), 500) << Qt::endl;
    return 1;
}

// A --db value as the engine needs it: local files with their full path.
QString DatabaseArgument(const QString &value)
{
    // A server path passes unchanged; a local name is made absolute against the current directory,
    // so "data.db" run in /work becomes /work/data.db.
    return IsServerPath(value) ? value : QFileInfo(value).absoluteFilePath();
}

// The database of an export: the given file, or the stored one. It must exist already; an
// export never creates an empty database.
void UseDatabaseForExport(const QString &file)
{
    // An empty argument falls back to the stored path; if that is empty too, the run stops. Only
    // local files are checked for existence; a server path is taken as given.
    SetDataPath(file.isEmpty() ? StoredDataPath() : file);
    if (DataPath().isEmpty())
        throw AppError(QStringLiteral("データベースファイルが設定されていません。"));
    if (!IsServerPath(DataPath()) && !QFileInfo::exists(DataPath()))
        throw AppError(QStringLiteral("データベース %1 がありません。").arg(DataPath()));
}

// "YYYY-MM": the plant month of this run.
void SetPlantMonth(const QString &text)
{
    // Appending "-01" lets a month parse as a date: "2024-07" gives 2024-07-01, while "2024-13" or
    // "July" gives an invalid date and throws.
    const QDate month = QDate::fromString(text + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!month.isValid())
        throw AppError(QStringLiteral("--period は YYYY-MM で指定してください: %1").arg(text));
    PutPlantMonth(month);
}

// "YYYY-MM-DD": the plant year of this run, that day to the closing day a year later.
void SetPlantYearStart(const QString &text)
{
    // Only a full date parses: "2024-04" alone is invalid and throws.
    const QDate start = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!start.isValid())
        throw AppError(QStringLiteral("--year-start は YYYY-MM-DD で指定してください: %1").arg(text));
    PutPlantYearFrom(start);
}

// The options of --demo-data; the year start "YYYY-MM-DD". Nothing is stored.
DemoOptions DemoOptionsOf(const QCommandLineParser &parser, const QCommandLineOption &yearStart,
                          const QCommandLineOption &members, const QCommandLineOption &materials,
                          const QCommandLineOption &daysPerMonth)
{
    // Options left unset keep the defaults of DemoOptions. No range is checked here; MakeDemoData
    // checks the values.
    DemoOptions options;
    if (parser.isSet(yearStart)) {
        options.yearStart = QDate::fromString(parser.value(yearStart), QStringLiteral("yyyy-MM-dd"));
        if (!options.yearStart.isValid())
            throw AppError(QStringLiteral("--year-start は YYYY-MM-DD で指定してください: %1").arg(parser.value(yearStart)));
    }
    // Parses an option that was given into value. Text that is not a whole number, such as "3.5"
    // or "three", throws with the option's first name, e.g. "--members 3.5".
    const auto number = [&](const QCommandLineOption &option, int &value) {
        if (!parser.isSet(option))
            return;
        bool ok = false;
        value = parser.value(option).toInt(&ok);
        if (!ok)
            throw AppError(QStringLiteral("--%1 は整数で指定してください: %2")
                               .arg(option.names().constFirst(), parser.value(option)));
    };
    number(members, options.members);
    number(materials, options.materials);
    number(daysPerMonth, options.daysPerMonth);
    return options;
}

// --import-arrivals and its options.
struct ImportArrivalsOptions {
    QCommandLineOption file{QStringLiteral("import-arrivals"),
                            QStringLiteral("Take a truck scale's CSV file into the arrivals (needs --map). On any line in "
                                           "error nothing is stored and each error is listed."),
                            QStringLiteral("FILE.csv")};
    QCommandLineOption map{QStringLiteral("map"),
                           QStringLiteral("Columns of --import-arrivals, counted from 1: "
                                          "date=N,material=N,supplier=N,member=N,quantity=N."),
                           QStringLiteral("COLUMNS")};
    QCommandLineOption header{QStringLiteral("header"), QStringLiteral("The file's first line is a header.")};
    QCommandLineOption encoding{QStringLiteral("encoding"),
                                QStringLiteral("Encoding of the file: auto (default), utf-8 or cp932."),
                                QStringLiteral("ENC")};
    QCommandLineOption scale{QStringLiteral("scale"),
                             QStringLiteral("Factor for the quantities, e.g. 0.001 from kg to t (default 1)."),
                             QStringLiteral("F")};
    QCommandLineOption mode{QStringLiteral("mode"),
                            QStringLiteral("add (default): added to what a day's cell holds; replace: instead of it."),
                            QStringLiteral("MODE")};
    QCommandLineOption again{QStringLiteral("again"), QStringLiteral("Import a file whose content was imported before.")};

    // Must run before parse: QCommandLineParser rejects options it does not know, so without this
    // every import run would fail at parsing.
    void AddTo(QCommandLineParser &parser) const { parser.addOptions({file, map, header, encoding, scale, mode, again}); }
};

// Checks every option before opening the database, then reads the CSV, previews each line and
// stores only when no line has an error and file.hash matches no earlier import, unless --again is
// given. Returns the exit code.
int ImportArrivals(const QCommandLineParser &parser, const ImportArrivalsOptions &o, const QString &database)
{
    if (!parser.isSet(o.map))
        return Fail(QStringLiteral("--import-arrivals needs --map date=N,material=N,supplier=N,member=N,quantity=N"));
    TImportMapping mapping;
    mapping.SetColumns(parser.value(o.map));
    mapping.header = parser.isSet(o.header);
    // An unset --encoding reads as an empty string; empty and "auto" both leave mapping.encoding
    // as TImportMapping sets it.
    const QString encoding = parser.value(o.encoding);
    if (encoding == QLatin1String("utf-8"))
        mapping.encoding = TCsvEncoding::Utf8;
    else if (encoding == QLatin1String("cp932"))
        mapping.encoding = TCsvEncoding::Cp932;
    else if (!encoding.isEmpty() && encoding != QLatin1String("auto"))
        return Fail(QStringLiteral("--encoding は auto、utf-8、cp932 のどれかにしてください: %1").arg(encoding));
    if (parser.isSet(o.scale))
        mapping.scale = TImportScale::Parse(parser.value(o.scale));
    // Only "replace" changes the mode; an empty value or "add" keeps the mapping's own mode, and
    // anything else fails before the database is touched.
    const QString mode = parser.value(o.mode);
    if (mode == QLatin1String("replace"))
        mapping.mode = TImportMode::Replace;
    else if (!mode.isEmpty() && mode != QLatin1String("add"))
        return Fail(QStringLiteral("--mode は add か replace にしてください: %1").arg(mode));

    // An empty database argument means the stored database; a missing local file throws instead of
    // creating an empty one.
    UseDatabaseForExport(database);
    CheckDatabaseFile(DataPath()); // a database from before the import gains its table
    const QString path = parser.value(o.file);
    const TCsvFile file = ReadCsvFile(path, mapping.encoding);
    const TImportPreview preview = PreviewImport(file, mapping);
    // One bad line rejects the whole file: each failing line is listed as path:line: error and the
    // run ends with code 1 before StoreImport.
    if (preview.ErrorCount() > 0) {
        QTextStream err(stderr);
        for (const TImportLine &line : preview.lines)
            if (!line.Ok())
                err << path << ":" << line.line << ": " << line.error << Qt::endl;
        err << "pMelsuto: " << preview.ErrorCount() << " 行にエラーがあるため何も保存していません。" << Qt::endl;
        return 1;
    }
    if (!parser.isSet(o.again)) {
        if (const std::optional<TImportRecord> earlier = PreviousImport(file.hash))
            return Fail(PreviousImportText(*earlier) + QStringLiteral("もう一度取り込むには --again を付けてください。"));
    }
    // Passes --again through, so a repeated import is stored as an intended repeat rather than
    // refused.
    const TImportResult result = StoreImport(file, preview, mapping.mode, {.again = parser.isSet(o.again)});
    QTextStream(stdout) << ImportSummary(result) << Qt::endl;
    return 0;
}

} // namespace

void QuietCommandLine()
{
    // Offscreen is set only when the caller has not chosen a platform, so an explicit
    // QT_QPA_PLATFORM is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        // Debug, info and warning messages are dropped; only critical and fatal ones reach
        // standard error.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            QTextStream(stderr) << message << Qt::endl;
    });
    // Nobody is there to read a message box: an error a screen would show ends the run
    // with that error; information is written out.
    SetMessageHandler([](MessageKind kind, const QString &text) {
        // The throw leaves the action that showed the box and is caught in RunCommandLine, which
        // prints it as the run's one-line error.
        if (kind == MessageKind::Error)
            throw AppError(text);
        QTextStream(stdout) << text << Qt::endl;
    });
}

bool IsCommandLineRun(int argc, char **argv)
{
    // Starts at 1 to skip the program path. Any argument beginning with "--", wherever it stands,
    // selects a command-line run; "-x" or a plain file name does not.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) == 0)
            return true;
    return false;
}

int RunCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Materials books of an asphalt-mixing plant."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Print the version and exit."));
    const QCommandLineOption checkDb(QStringLiteral("check-db"),
                                     QStringLiteral("Check the database, creating the file and missing tables."));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("Database file for this run only (default: the stored one)."),
                                QStringLiteral("FILE"));
    const QCommandLineOption exportReport(QStringLiteral("export"),
                                          QStringLiteral("Write a report to --out: ") + ExportableReports().join(QStringLiteral(" or ")),
                                          QStringLiteral("REPORT"));
    const QCommandLineOption period(QStringLiteral("period"),
                                    QStringLiteral("Plant month for --export (this run only; no setting changes)."),
                                    QStringLiteral("YYYY-MM"));
    const QCommandLineOption yearStart(QStringLiteral("year-start"),
                                       QStringLiteral("First day of the plant year: for --export (this run only), or of the "
                                                      "sample year of --demo-data (default 2024-04-01, not stored)."),
                                       QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption supplier(QStringLiteral("supplier"),
                                      QStringLiteral("Supplier of --export tsukiawase (this run only): its sheet; "
                                                     "without it the sheets of every supplier of the month."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Output file of --export: .tsv, .xlsx or .pdf."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption demoData(QStringLiteral("demo-data"),
                                      QStringLiteral("Create FILE (a new file) holding a sample plant year. "
                                                     "No setting changes."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption members(QStringLiteral("members"),
                                     QStringLiteral("JV members of --demo-data, 1 to 10 (default 3)."), QStringLiteral("K"));
    const QCommandLineOption materials(QStringLiteral("materials"),
                                       QStringLiteral("Materials of --demo-data, 10 to 100 (default 12)."),
                                       QStringLiteral("N"));
    const QCommandLineOption daysPerMonth(QStringLiteral("days-per-month"),
                                          QStringLiteral("Arrival days a month of --demo-data, 1 to 31 "
                                                         "(default: every working day)."),
                                          QStringLiteral("D"));
    const QCommandLineOption help(QStringLiteral("help"), QStringLiteral("Show this help."));
    parser.addOptions({version, checkDb, db, exportReport, period, yearStart, supplier, out, demoData, members,
                       materials, daysPerMonth, help});
    const ImportArrivalsOptions importArrivals;
    importArrivals.AddTo(parser);

    // Fails on an unknown option or an option missing its value, before any action runs.
    if (!parser.parse(arguments))
        return Fail(parser.errorText());
    // Help and version are answered before any action, even when action options are given with
    // them.
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(version)) {
        QTextStream(stdout) << "Ver." << MELSUTO_VERSION << Qt::endl;
        return 0;
    }
    // Only the first action set runs, in this order: check-db, demo-data, export, import-arrivals.
    // For example, "--check-db --export r" only checks the database.
    try {
        if (parser.isSet(checkDb)) {
            // With --db, that file is checked at its absolute path; without it, CheckDB works on
            // the stored database. Either way the whole database is then read back, so an
            // unreadable table fails the check.
            if (parser.isSet(db)) {
                SetDataPath(DatabaseArgument(parser.value(db)));
                CheckDatabaseFile(DataPath());
            } else {
                CheckDB();
            }
            ReadWholeDatabase(DataPath());
            QTextStream(stdout) << DataPath() << ": OK" << Qt::endl;
            return 0;
        }
        if (parser.isSet(demoData)) {
            // --demo-data ignores --db. A server path passes DatabaseArgument unchanged, but
            // MakeDemoData refuses it.
            const QString file = DatabaseArgument(parser.value(demoData));
            MakeDemoData(file, DemoOptionsOf(parser, yearStart, members, materials, daysPerMonth));
            QTextStream(stdout) << file << ": OK" << Qt::endl;
            return 0;
        }
        if (parser.isSet(exportReport)) {
            // Checked before the settings overlay exists or the database is opened, so a missing
            // --out changes nothing.
            if (!parser.isSet(out))
                return Fail(QStringLiteral("--export needs --out FILE"));
            // The month, the year and whatever the report screen writes hold for this run
            // only: the stored settings stay as they are.
            const TSettingsOverlay ownSettings;
            UseDatabaseForExport(parser.isSet(db) ? DatabaseArgument(parser.value(db)) : QString());
            if (parser.isSet(period))
                SetPlantMonth(parser.value(period));
            if (parser.isSet(yearStart))
                SetPlantYearStart(parser.value(yearStart));
            // The supplier of the reconciliation sheets: the one given, or none (every
            // supplier of the month), never the one last chosen on the screen.
            PutKeyValue(SettingName::Supplier, parser.value(supplier));
            ExportReport(parser.value(exportReport), parser.value(out));
            return 0;
        }
        if (parser.isSet(importArrivals.file))
            return ImportArrivals(parser, importArrivals, parser.isSet(db) ? DatabaseArgument(parser.value(db)) : QString());
    } catch (const std::exception &e) {
        // An AppError thrown by the message handler also ends up here, so a box the screen would
        // show becomes the run's one error line.
        return Fail(ErrorText(e));
    }
    // Reached when no action option was given, e.g. only --db or --period, and ends with code 1.
    return Fail(QStringLiteral("nothing to do: see --help"));
}
