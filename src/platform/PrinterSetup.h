#pragma once
// The printer set-up: which printer, paper and paper source the next print document goes
// to, chosen by name among what the system's printing service offers, plus the built-in
// printer "PDF" that writes the document as a PDF file.
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

class TPrinterSetup {
public:
    // The built-in printer. Always last in GetPrinterList; a system queue of the same name
    // (any letter case) is hidden behind it.
    static const QString PdfPrinter;
    // The paper source that lets the printer choose, and the only one of "PDF".
    static const QString AutoBin;

    // Starts on the default printer with its default paper and source.
    TPrinterSetup();

    // The installed printers (system queues, without lpoptions instances) in the order
    // the printing service reports them, then "PDF".
    QStringList GetPrinterList() const;
    // The paper names of the current printer. A printer that cannot be asked (not
    // reachable, reports no media) offers the common sizes that "PDF" offers.
    QStringList GetPaperList() const;
    // The paper sources of the current printer; "AUTO" alone when it reports none.
    QStringList GetBinList() const;

    // Makes name the current printer and resets paper and source to its defaults. A name
    // that is not in GetPrinterList (empty text too) selects the default printer: the
    // system's default queue, else "PDF". Names are matched ignoring letter case; the
    // getter reports the name as the list spells it.
    void SetPrinterName(const QString &name);
    QString GetPrinterName() const { return m_printer; }

    // Makes name the current paper; one not in GetPaperList selects the printer's default
    // paper, else "A4" when the printer offers it, else its first.
    void SetPaperName(const QString &name);
    QString GetPaperName() const { return m_paper; }

    // Makes name the current paper source; one not in GetBinList selects the printer's
    // default source, else its first, else "AUTO".
    void SetBinName(const QString &name);
    QString GetBinName() const { return m_bin; }

    bool IsPdf() const { return m_printer == PdfPrinter; }

    // Size of the current paper as the printer describes it (A4 when it does not).
    QPageSize GetPageSize() const;

    // The system's default printer, else "PDF".
    static QString DefaultPrinterName();

private:
    QString m_printer;
    QString m_paper;
    QString m_bin;
    QSizeF m_paperSize; // millimetres
};
