// The date field (TEditDate).
#include "shell/EditDate.h"

#include "common/Acelib.h"

TEditDate::TEditDate(QWidget *parent) : QLineEdit(parent), fVAlue(EmptyDate())
{
}

void TEditDate::SetDate(const QDate &x)
{
    // A date at or before the empty date shows as empty text, while fVAlue keeps it.
    fVAlue = x.isValid() ? x : EmptyDate();
    setText(fVAlue > EmptyDate() ? DateToStr(fVAlue) : QString());
}

QDate TEditDate::GetDate() const
{
    return VbDateValue(text());
}
