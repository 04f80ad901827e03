#pragma once
// The folder chooser ("フォルダーの選択"): the system's folder dialog with a title and a
// preset folder, giving the folder the user confirms.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

class TFolderDialog {
public:
    // No folder yet; the title "フォルダーの選択".
    explicit TFolderDialog(QWidget *owner = nullptr);

    QString Directory() const { return FDirectory; }
    void SetDirectory(const QString &directory) { FDirectory = directory; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString &title) { FTitle = title; }
    QWidget *Owner() const { return m_owner; }

    // Shows the chooser, opened on Directory() when that folder exists and at the top of
    // the file system otherwise. True when the user confirmed a folder: Directory() is
    // then its path (kept as it was when the choice has no path in the file system).
    // False when cancelled, Directory() unchanged.
    bool Execute();

    // What Execute asks instead of the system dialog: nothing for a cancel, else the
    // confirmed folder's path (empty text when it has none). Tests install one; an empty
    // chooser restores the system dialog. Returns the chooser it replaces.
    using Chooser = std::function<std::optional<QString>(const TFolderDialog &dialog)>;
    static Chooser SetChooser(Chooser chooser);

private:
    std::optional<QString> AskSystem() const;

    QWidget *m_owner;
    QString FDirectory;
    QString FTitle;
};
