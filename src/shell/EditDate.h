#pragma once
// The date field: a one-line text field holding a date "yyyy/mm/dd", empty for the empty
// date. What it is worth is read from its text, so typing into it changes the date.
#include <QDate>
#include <QLineEdit>

class TEditDate : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditDate(QWidget *parent = nullptr);

    // Shows x as "yyyy/mm/dd"; the empty date (1899/12/30) or an earlier or invalid date
    // empties the field.
    void SetDate(const QDate &x);
    // The text read as a date (a time after it is dropped); text that is not a date,
    // empty text included, gives the empty date. Never throws.
    QDate GetDate() const;

    QDate Date() const { return GetDate(); }
    // The value last given to SetDate.
    QDate GivenDate() const { return fVAlue; }

private:
    QDate fVAlue;
};
