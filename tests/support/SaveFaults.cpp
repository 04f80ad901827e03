#include "SaveFaults.h"

#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/InputScreen.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace SaveFaults {

namespace {

QByteArray Bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The database file and the settings every run of a case starts from.
class Pristine {
public:
    explicit Pristine(const std::function<void(const QString &file)> &prepare) : m_stem(QStringLiteral("faults"))
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        m_file = TestEnv::NewDatabasePath(m_stem);
        prepare(m_file);
        m_settings = Bytes(SettingsLocation());
    }

    // A copy of the database made the program's, and the settings as they were.
    void Restore() const
    {
        const QString copy = TestEnv::NewDatabasePath(m_stem);
        ASSERT_TRUE(QFile::copy(m_file, copy));
        SetDataPath(copy);
        QFile settings(SettingsLocation());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(m_settings);
    }

private:
    QString m_stem;
    QString m_file;
    QByteArray m_settings;
};

// Whether the screen marks its figures as edited since the last save.
bool Changed(QWidget &screen)
{
    auto *input = qobject_cast<TInputScreen *>(&screen);
    return input && input->Changed();
}

// Runs act undisturbed: no message may come up; returns how many statements it ran.
int Undisturbed(const std::function<void()> &act)
{
    FailNthStatement(0);
    act();
    const int statements = FailNthStatement(0);
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
    EXPECT_GT(statements, 0);
    return statements;
}

// Runs act with its n-th statement refused: the user must see one error naming the cause.
void Refused(int n, const std::function<void()> &act)
{
    FailNthStatement(n);
    act();
    EXPECT_GE(FailNthStatement(0), n);
    EXPECT_TRUE(TestEnv::TakeOneError().contains(
        QStringLiteral("（試験）%1 番目の処理をデータベースが拒みました。").arg(n)));
}

} // namespace

QList<int> FailurePoints(int statements)
{
    QList<int> points;
    for (int n = 1; n <= statements; ++n)
        if (statements <= 60 || n <= 20 || n > statements - 20 || n % 5 == 0)
            points.append(n);
    return points;
}

int Check(const Case &c)
{
    SCOPED_TRACE(c.name.toStdString());
    const Pristine start(c.prepare);

    // Undisturbed: how many statements the save runs, and what it stores and shows.
    start.Restore();
    std::unique_ptr<QWidget> screen = c.openAndType();
    const QList<QStringList> before = c.stored();
    const int statements = Undisturbed([&] { c.save(*screen); });
    const QList<QStringList> saved = c.stored();
    const QStringList shownSaved = c.shown(*screen);
    EXPECT_NE(saved, before) << "the typing stores nothing new";
    screen.reset();

    const auto saveAgain = c.saveAgain ? c.saveAgain : c.save;
    bool landed = false; // an earlier failure came after the save was committed
    for (const int n : FailurePoints(statements)) {
        SCOPED_TRACE(QStringLiteral("statement %1 of %2 refused").arg(n).arg(statements).toStdString());
        start.Restore();
        screen = c.openAndType();
        const QStringList typed = c.shown(*screen);
        const bool changed = Changed(*screen);
        Refused(n, [&] { c.save(*screen); });
        const QList<QStringList> rows = c.stored();
        if (rows == before) {
            EXPECT_FALSE(landed) << "an earlier failure point left the save stored, this later one did not";
            EXPECT_EQ(Changed(*screen), changed);
        } else {
            EXPECT_EQ(rows, saved) << "stored rows neither as before nor as saved";
            landed = true;
        }
        const QStringList now = c.shown(*screen);
        EXPECT_TRUE(now == typed || now == shownSaved)
            << "shown: " << testing::PrintToString(now) << "\ntyped: " << testing::PrintToString(typed);
        EXPECT_NE(screen->isVisible(), c.closesOnFailure);

        saveAgain(*screen);
        EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
        EXPECT_EQ(c.stored(), saved);
        screen.reset();
    }
    return statements;
}

int Check(const Refill &c)
{
    SCOPED_TRACE(c.name.toStdString());
    const Pristine start(c.prepare);

    // Undisturbed: what a save of the screen as opened stores, and the refill's statements.
    start.Restore();
    std::unique_ptr<QWidget> screen = c.open();
    Undisturbed([&] { c.save(*screen); });
    const QList<QStringList> saved = c.stored();
    screen.reset();
    start.Restore();
    screen = c.open();
    const QStringList opened = c.shown(*screen);
    const int statements = Undisturbed([&] { c.refill(*screen); });
    EXPECT_NE(c.shown(*screen), opened) << "the refill shows nothing new";
    screen.reset();

    for (const int n : FailurePoints(statements)) {
        SCOPED_TRACE(QStringLiteral("statement %1 of %2 refused").arg(n).arg(statements).toStdString());
        start.Restore();
        screen = c.open();
        const QList<QStringList> before = c.stored();
        const QStringList shown = c.shown(*screen);
        const bool changed = Changed(*screen);
        Refused(n, [&] { c.refill(*screen); });
        EXPECT_EQ(c.shown(*screen), shown);
        // Unchanged, or saved by the refill's own save before its reading failed.
        const QList<QStringList> rows = c.stored();
        if (rows == before) {
            EXPECT_EQ(Changed(*screen), changed);
        } else {
            EXPECT_EQ(rows, saved) << "stored rows neither as before nor as saved";
            EXPECT_FALSE(Changed(*screen));
        }

        c.save(*screen);
        EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
        EXPECT_EQ(c.stored(), saved);
        screen.reset();
    }
    return statements;
}

} // namespace SaveFaults
