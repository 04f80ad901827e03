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
    explicit Pristine(const Case &c) : m_stem(QStringLiteral("faults"))
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        m_file = TestEnv::NewDatabasePath(m_stem);
        c.prepare(m_file);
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
    const Pristine start(c);

    // Undisturbed: how many statements the save runs, and what it stores and shows.
    start.Restore();
    std::unique_ptr<QWidget> screen = c.openAndType();
    const QList<QStringList> before = c.stored();
    FailNthStatement(0);
    c.save(*screen);
    const int statements = FailNthStatement(0);
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
    const QList<QStringList> saved = c.stored();
    const QStringList shownSaved = c.shown(*screen);
    EXPECT_NE(saved, before) << "the typing stores nothing new";
    EXPECT_GT(statements, 0);
    screen.reset();

    const auto saveAgain = c.saveAgain ? c.saveAgain : c.save;
    bool landed = false; // an earlier failure came after the save was committed
    for (const int n : FailurePoints(statements)) {
        SCOPED_TRACE(QStringLiteral("statement %1 of %2 refused").arg(n).arg(statements).toStdString());
        start.Restore();
        screen = c.openAndType();
        const QStringList typed = c.shown(*screen);
        const bool changed = Changed(*screen);
        FailNthStatement(n);
        c.save(*screen);
        EXPECT_GE(FailNthStatement(0), n);

        EXPECT_TRUE(TestEnv::TakeOneError().contains(
            QStringLiteral("（試験）%1 番目の処理をデータベースが拒みました。").arg(n)));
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

} // namespace SaveFaults
