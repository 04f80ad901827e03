#pragma once
// The period dialog ("期間の確認"): the plant year "プラント年度" and the plant period
// "プラント期間" set directly, with any start day, each start TAB end.
#include <QDateTime>
#include <QDialog>

#include <functional>

class QPushButton;
class TEditDate;

// A yes/no question to the user (a message box with "はい" and "いいえ", "いいえ" the
// default); true for "はい". A test installs a handler that answers instead of a person.
using QuestionHandler = std::function<bool(const QString &text)>;
// Replaces the handler (an empty one restores the real message box); returns the old one.
QuestionHandler SetQuestionHandler(QuestionHandler handler);
bool AskYesNo(QWidget *parent, const QString &text);

class TfSetTerm : public QDialog {
    Q_OBJECT
public:
    enum class Field { YearStart, YearEnd, PeriodStart, PeriodEnd };

    // Fills the four fields from "プラント年度" and "プラント期間". A stored date that cannot
    // be read leaves its field empty, so the dialog still opens to put it right.
    explicit TfSetTerm(QWidget *parent = nullptr);

    TEditDate *Edit(Field field) const;
    QPushButton *CalendarButton(Field field) const;
    QPushButton *RegisterButton() const { return m_register; }
    QPushButton *CloseButton() const { return m_close; }

    // A calendar button: the date picker opened on the field's date; on "登録" Picked.
    void OpenCalendar(Field field);
    // The picked date and time, cut to the day, goes into the field; a new year start
    // also sets the year end (NendoSimebi), a new period start the period end
    // (NextSimebi). When that end cannot be computed nothing changes.
    void Picked(Field field, const QDateTime &picked);

    // "登録": stores both values as the fields show them and closes. A field whose text is
    // not a date would be stored as 1899/12/30; the user is asked first, and "いいえ" stores
    // nothing and leaves the dialog open.
    void Register();

private:
    void BuildLayout();

    TEditDate *m_edits[4] = {};
    QPushButton *m_buttons[4] = {};
    QPushButton *m_register = nullptr;
    QPushButton *m_close = nullptr;
};
