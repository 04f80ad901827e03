#pragma once
// The unsaved-changes prompt ("確認") that the input screens show before edited data would
// be left behind: "はい" saves, "いいえ" (or closing the window) leaves without saving.
#include <QDialog>

class QLabel;
class QPushButton;

class TForm16 : public QDialog {
    Q_OBJECT
public:
    explicit TForm16(QWidget *parent = nullptr);

    QPushButton *YesButton() const { return m_yes; } // "はい": Accepted, the default button
    QPushButton *NoButton() const { return m_no; }   // "いいえ": Rejected
    QLabel *Picture() const { return m_picture; }
    QString Line1() const;
    QString Line2() const;

private:
    QLabel *m_picture = nullptr;
    QLabel *m_line1 = nullptr;
    QLabel *m_line2 = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};

// Shows the prompt modally over parent; true when the user answered "はい".
bool AskToSave(QWidget *parent);
