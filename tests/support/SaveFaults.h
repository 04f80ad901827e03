#pragma once
// A save refused by the database at each of its statements in turn: for every n the screen
// is opened on the same stored rows, typed into and saved while the n-th statement (or
// commit) of the save fails. Each time the user must see one error naming the cause, the
// stored rows must be as before (or, for a failure after the save's commit, as a save
// leaves them, never anything in between), the screen must still show what was typed
// (and still count as changed), and the next save must store what an undisturbed save
// stores.
//
// The same for a grid filled afresh from the database (Refill): when a read fails at that
// moment the screen must go on showing what it showed, lest the next save store an emptied
// grid under the month the caption names.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace SaveFaults {

struct Case {
    QString name;
    // Makes the database file (and the settings) every run starts from; called once.
    std::function<void(const QString &file)> prepare;
    // Opens the screen on the program's database and types into it.
    std::function<std::unique_ptr<QWidget>()> openAndType;
    // Saves as the user does.
    std::function<void(QWidget &)> save;
    // The stored rows the save replaces.
    std::function<QList<QStringList>()> stored;
    // What the screen shows of the typing: a failure must not change it.
    std::function<QStringList(QWidget &)> shown;
    // The user's next try after a failure, when it is not save itself.
    std::function<void(QWidget &)> saveAgain = {};
    // The screen closes after a failure too (the data copy does).
    bool closesOnFailure = false;
};

// The failure points tried for a save of that many statements: every one up to 60, else
// the first and last 20 and every fifth in between.
QList<int> FailurePoints(int statements);

// Runs the case once undisturbed, then once for every failure point; returns the number of
// statements of the save (and fails the test wherever a check fails).
int Check(const Case &c);

// A grid filled afresh from the database (a month or year step, another material, the
// redisplay after a save) while the n-th statement of it fails, for every n: the user sees
// one error naming the cause; the screen still shows what it showed (the month or year it
// names, the figures, whether they count as edited); the stored rows are as before (or,
// when the refill follows a save of its own, as that save leaves them); and the next save
// stores what a save before the refill stores.
struct Refill {
    QString name;
    std::function<void(const QString &file)> prepare;
    // Opens the screen on the program's database (and types into it).
    std::function<std::unique_ptr<QWidget>()> open;
    // Fills the grid afresh as the user does, answering every question on the way.
    std::function<void(QWidget &)> refill;
    // The stored rows a save replaces.
    std::function<QList<QStringList>()> stored;
    // What the screen shows: the month or year it names and the figures.
    std::function<QStringList(QWidget &)> shown;
    // Saves as the user does.
    std::function<void(QWidget &)> save;
};

// Runs the refill once undisturbed, then once for every failure point; returns the number
// of statements of the refill.
int Check(const Refill &c);

} // namespace SaveFaults
