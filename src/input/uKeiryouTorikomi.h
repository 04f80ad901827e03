#pragma once
// The truck-scale import screen ("計量データ取込"): a CSV file, its columns mapped, every line previewed and checked, then taken into the arrivals.
#include "input/ArrivalsImport.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TfKeiryouTorikomi : public QDialog {
    Q_OBJECT
public:
    // Opens with the choices of the last import (settings value) and no file.
    explicit TfKeiryouTorikomi(QWidget *parent = nullptr);

    // Reads the file and shows its first lines and the preview. Throws when it cannot be
    // read; the screen then shows no file.
    void OpenFile(const QString &path);
    // The choices on the screen.
    TImportMapping Mapping() const;
    void SetMapping(const TImportMapping &mapping);
    // The lines as last checked (empty without a file or with a mapping that does not
    // read).
    const TImportPreview &Preview() const { return m_preview; }

    // "取込": stores the good lines when every line is good, or when the user chose to
    // skip the lines in error and agrees to the list of them; a file imported before is
    // stored only when the user confirms. On success the summary is shown and the screen
    // closes accepted.
    void Import();

    QLineEdit *FileEdit() const { return m_fileEdit; }
    QComboBox *ColumnBox(int i) const { return m_columnBoxes[i]; } // date, material, supplier, member, quantity
    QCheckBox *HeaderBox() const { return m_header; }
    QComboBox *EncodingBox() const { return m_encoding; }
    QLineEdit *ScaleEdit() const { return m_scale; }
    QRadioButton *AddButton() const { return m_add; }
    QRadioButton *ReplaceButton() const { return m_replace; }
    QCheckBox *SkipErrorsBox() const { return m_skipErrors; }
    QTableWidget *FirstLines() const { return m_firstLines; }
    QTableWidget *Lines() const { return m_lines; }
    QTableWidget *Totals() const { return m_totals; }
    QLabel *Summary() const { return m_summary; }
    QPushButton *ImportButton() const { return m_importButton; }

private:
    void ChooseFile();
    // Reads the file again in the chosen encoding (the detected one for "自動").
    void Reread();
    // Checks the lines with the screen's choices and shows them; keeps the choices.
    void Refresh();
    void ShowFirstLines();
    void ShowPreview();
    bool Ask(const QString &text);

    QString m_path;
    std::optional<TCsvFile> m_file;
    TImportPreview m_preview;
    bool m_filling = false; // the controls are being set, not changed by the user

    QLineEdit *m_fileEdit = nullptr;
    QComboBox *m_columnBoxes[5] = {};
    QCheckBox *m_header = nullptr;
    QComboBox *m_encoding = nullptr;
    QLineEdit *m_scale = nullptr;
    QRadioButton *m_add = nullptr;
    QRadioButton *m_replace = nullptr;
    QCheckBox *m_skipErrors = nullptr;
    QTableWidget *m_firstLines = nullptr;
    QTableWidget *m_lines = nullptr;
    QTableWidget *m_totals = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_importButton = nullptr;
};
