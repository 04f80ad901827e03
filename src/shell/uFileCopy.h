#pragma once
// The data copy dialog (title "fFileCopy"): a backup copy of the database file into a
// folder the user chooses; the last target is kept in "プラントバックアップ先".
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TfFileCopy : public QDialog {
    Q_OBJECT
public:
    // Source: DataPath(); target: the stored "プラントバックアップ先".
    explicit TfFileCopy(QWidget *parent = nullptr);

    QRadioButton *BackupOption() const { return m_backup; }
    QLineEdit *SourceEdit() const { return m_source; }
    QLineEdit *TargetEdit() const { return m_target; }
    QPushButton *SourceButton() const { return m_sourceButton; }
    QPushButton *TargetButton() const { return m_targetButton; }
    QPushButton *RunButton() const { return m_run; }
    QPushButton *CloseButton() const { return m_close; }

    // The button beside the target: the folder chooser, preset to the stored target; a
    // confirmed folder makes the target that folder plus the source's file name, which
    // is stored. A cancel changes nothing.
    void ChooseTarget();
    // "実行": CopyDatabaseFile from the source field to the target field (a typed target
    // is used, not stored). A failure is shown in the error box. The dialog closes
    // either way: Accepted after a copy, Rejected after a failure.
    void Run();

private:
    QRadioButton *m_backup = nullptr;
    QLineEdit *m_source = nullptr;
    QLineEdit *m_target = nullptr;
    QPushButton *m_sourceButton = nullptr;
    QPushButton *m_targetButton = nullptr;
    QPushButton *m_run = nullptr;
    QPushButton *m_close = nullptr;
};

// Copies the database file source to the new file target and checks that the copy opens
// as a database of this program. Throws AppError, with the file named, and leaves no
// target behind when
//  - target already exists (it is never overwritten),
//  - either path names a database on a server (host:path),
//  - source is missing or unreadable, or target cannot be created or written,
//  - any process has source open: another instance of the program, the command line, or
//    a connection of this process (the engine holds a shared lock on an open database
//    file; the copy holds the file exclusively while it reads, so nobody writes to it
//    half-way through),
//  - the copy does not open as a database with the program's tables.
void CopyDatabaseFile(const QString &source, const QString &target);
