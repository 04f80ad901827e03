#pragma once
// The date picker ("日付・時刻の設定"): a month grid with year and month steps and a time
// field. Callers set DateTime, show it modally and, when it closed with "登録", take
// DateTime again.
#include <QDateTime>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

class TfCalendar : public QDialog {
    Q_OBJECT
public:
    explicit TfCalendar(QWidget *parent = nullptr);

    // Shows dt's month with dt's day selected, the time as "HH:MM" and the month as the
    // title "yyyy年mm月".
    void SetDateTime(const QDateTime &dt);
    // The selected day at the time typed in the time field; throws AppError when the
    // time field does not hold a time.
    QDateTime ReadDateTime() const;
    QDateTime DateTime() const { return ReadDateTime(); }

    // "<<", "<", ">", ">>": the selected day moved by a number of months (a year is
    // twelve). A day the target month lacks becomes its last day (31 January + one month
    // is the 29th or 28th of February). Nothing moves when the time field holds no time.
    void StepMonths(int months);
    // "今日": the current date and time.
    void ShowToday();

    QCalendarWidget *Calendar() const { return m_calendar; }
    QString Title() const;
    QLineEdit *TimeField() const { return m_time; }
    QPushButton *Button(const QString &caption) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildLayout();

    QDateTime fDateTime;
    QLabel *m_title = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QLineEdit *m_time = nullptr;
    QList<QPushButton *> m_buttons;
};
