/*
 * Decides whether a run is a command-line run and carries it out without the main window.
 * IsCommandLineRun reads the raw arguments and QuietCommandLine prepares the environment, so both
 * must run before the application object exists; RunCommandLine then parses the options with that
 * object's arguments. Help wins over version, and both win over --check-db; --db only takes effect
 * together with --check-db. Every failure is one line on standard error and exit status 1.
 */
#include "shell/CommandLine.h"

#include "common/AppError.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <Version.h>

#include <cstring>

namespace {

QString OneLine(QString text)
{
    // Keeps a multi-line error on one line of standard error: "a\nb " becomes "a b".
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

int Fail(const QString &message)
{
    QTextStream(stderr) << "pMelsuto: " << OneLine(message) << Qt::endl;
    return 1;
}

// A --db value as the engine needs it: local files with their full path.
QString DatabaseArgument(const QString &value)
{
    // Server paths pass through unchanged; a relative file name is made absolute against the
    // working folder, so "books" run in /home/u becomes /home/u/books.
    return IsServerPath(value) ? value : QFileInfo(value).absoluteFilePath();
}

} // namespace

void QuietCommandLine()
{
    // Only when the user has not chosen a platform; offscreen lets the run go without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Debug, info and warning messages are dropped, so standard output carries only the run's own
    // results.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            QTextStream(stderr) << message << Qt::endl;
    });
}

bool IsCommandLineRun(int argc, char **argv)
{
    // argv[0] is skipped; any argument starting with "--", even an unknown one, makes a
    // command-line run, which then fails in the parser.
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
    const QCommandLineOption help(QStringLiteral("help"), QStringLiteral("Show this help."));
    parser.addOptions({version, checkDb, db, help});

    if (!parser.parse(arguments))
        return Fail(parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(version)) {
        QTextStream(stdout) << "Ver." << MELSUTO_VERSION << Qt::endl;
        return 0;
    }
    try {
        // With --db the data path is pointed at the given file before it is checked; without it,
        // CheckDB works on the stored path. Either way DataPath() is what the OK line reports.
        if (parser.isSet(checkDb)) {
            if (parser.isSet(db)) {
                SetDataPath(DatabaseArgument(parser.value(db)));
                CheckDatabaseFile(DataPath());
            } else {
                CheckDB();
            }
            QTextStream(stdout) << DataPath() << ": OK" << Qt::endl;
            return 0;
        }
    } catch (const std::exception &e) {
        return Fail(ErrorText(e));
    }
    // Reached when no action option was given, for example --db alone.
    return Fail(QStringLiteral("nothing to do: see --help"));
}
