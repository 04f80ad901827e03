#include "platform/DropDownBox.h"

#include <QTimer>

TDropDownBox::TDropDownBox(ListSource source, QWidget *parent) : QComboBox(parent), m_source(std::move(source))
{
    setEditable(true);
    // Return in the box neither adds the text to the list nor completes it to an entry.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(16);
    // The box also activates an entry whose text was merely typed (on Return or when it
    // loses focus); only an activation while the list closes is a choice.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_listClosing && index >= 0)
            emit Chosen(itemText(index));
    });
}

void TDropDownBox::Fill()
{
    // The source may ask the user something first; the box keeps showing its text meanwhile.
    const QStringList items = m_source();
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    clear();
    addItems(items);
    setCurrentIndex(findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    setEditText(text);
}

void TDropDownBox::showPopup()
{
    Fill();
    QComboBox::showPopup();
}

void TDropDownBox::hidePopup()
{
    // A choice from the list activates its entry right after the list has closed, in the
    // same turn of the event loop; a list closed with Escape activates nothing.
    m_listClosing = true;
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] { m_listClosing = false; });
}
