#pragma once
// The drop-down box with text that every screen uses for names from the database.
#include <QComboBox>

#include <functional>

// A drop-down box with text whose list is filled afresh each time it opens, and which
// tells only of entries chosen from that list: text typed into the box, even when it
// spells an entry, is not a choice.
class TDropDownBox : public QComboBox {
    Q_OBJECT
public:
    using ListSource = std::function<QStringList()>;

    explicit TDropDownBox(ListSource source, QWidget *parent = nullptr);

    // Replaces the entries with the source's list; the text in the box stays as it is.
    void Fill();

    void showPopup() override;
    void hidePopup() override;

signals:
    void Chosen(const QString &entry);

private:
    ListSource m_source;
    // Set while the list closes; an activation in that moment came from the list.
    bool m_listClosing = false;
};
