#pragma once
// The plant-date frame: the month selector ("◀" month caption "▶") that the main menu and
// most screens show. Its month is the settings value "プラント期間"; stepping it also rolls
// the plant year "プラント年度" when the month leaves the year.
#include <QDate>
#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

class TFrame6 : public QFrame {
    Q_OBJECT
public:
    explicit TFrame6(QWidget *parent = nullptr);

    // Shows the month of value and stores it as the plant period (first to last day).
    void SetDate(const QDate &value);
    QDate PlantDate() const { return fDate; }
    void SetPlantDate(const QDate &value) { SetDate(value); }

    QString Caption() const;
    QPushButton *PreviousButton() const { return m_previous; }
    QPushButton *NextButton() const { return m_next; }

    // What "◀" and "▶" do.
    void StepPrevious() { Step(-1); }
    void StepNext() { Step(+1); }

    // Runs before each step, for screens that first ask whether to save the month shown.
    // An exception it raises cancels the step.
    std::function<void()> BeforeStep;

signals:
    // After a step by "◀" or "▶", for screens that show the month's data.
    void Stepped();

private:
    void Step(int months);
    // Shows the month of day without storing anything.
    void ShowMonth(const QDate &day);

    QDate fDate;
    QLabel *m_caption;
    QPushButton *m_previous;
    QPushButton *m_next;
};
