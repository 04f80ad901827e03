#pragma once
// The folder chooser ("フォルダーの選択"): the toolkit's folder dialog with a title and a
// preset folder, giving the folder the user confirms. Also what every file and folder
// chooser of the program shares: where it opens, and its texts in Japanese.
#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

// The folder a chooser opens on: preset when it is an existing folder, else the folder of
// the program's database when that exists, else the home folder.
QString ChooserStartFolder(const QString &preset = QString());

// Makes a chooser of the toolkit the program's own: titled, opened on startFolder, and
// all in Japanese and in full. Always the toolkit's widget dialog, whose texts come from
// its Japanese translation but for the detail view's size, type and date columns (the
// file system model's English names and the system's short dates): those are worded as
// the program words them, each column as wide as its texts, in a window that shows them.
void PrepareChooser(QFileDialog &dialog, const QString &title, const QString &startFolder);

class TFolderDialog {
public:
    // No folder yet; the title "フォルダーの選択".
    explicit TFolderDialog(QWidget *owner = nullptr);

    QString Directory() const { return FDirectory; }
    void SetDirectory(const QString &directory) { FDirectory = directory; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString &title) { FTitle = title; }
    QWidget *Owner() const { return m_owner; }

    // Shows the chooser, opened on ChooserStartFolder(Directory()). True when the user
    // confirmed a folder: Directory() is then its path (kept as it was when the choice
    // has no path in the file system). False when cancelled, Directory() unchanged.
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
