#pragma once
// The print preview: a window showing one page of a print document at a time on a grey
// desk, with buttons to print, turn pages and zoom. It works on its own copy of the
// document, so the report that opened it may rebuild or drop its document meanwhile.
//
// Keys: PageUp / PageDown turn pages, Home / End go to the first / last page, Ctrl+P
// prints, Ctrl++ / Ctrl+- zoom, Escape closes. At whole-page zoom the mouse wheel turns
// pages; Ctrl+wheel zooms.
#include "platform/PrintDocument.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QStatusBar;
class TPreviewPage;

class TPreviewWindow : public QDialog {
    Q_OBJECT
public:
    enum class ZoomMode { WholePage, PageWidth, Fixed };

    explicit TPreviewWindow(const TPrintDocument &document, QWidget *parent = nullptr);
    ~TPreviewWindow() override;

    // Opens a preview on a copy of document: maximised, whole page. Show returns at once
    // (the window deletes itself when closed); ShowModal returns when it is closed.
    static TPreviewWindow *Show(const TPrintDocument &document, QWidget *parent = nullptr);
    static void ShowModal(const TPrintDocument &document, QWidget *parent = nullptr);

    const TPrintDocument &Document() const { return m_document; }

    int CurrentPage() const { return m_page; } // 1-based; 0 when the document is empty
    int PageCount() const { return m_document.PageCount(); }
    QString PageLabel() const;                 // "n / N" as the toolbar shows it
    void SetPage(int page);                    // clamped to 1 .. PageCount
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();

    ZoomMode Zoom() const { return m_zoomMode; }
    double Scale() const { return m_scale; }   // screen pixels per tenth of a millimetre
    void ZoomIn();
    void ZoomOut();
    void ZoomWholePage();
    void ZoomPageWidth();

    // Prints the document (TPrintDocument::Print) and shows where it went in the status
    // bar; errors go to the error display. Returns where it went, empty on failure.
    QString PrintDocument();
    QString StatusText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetScale(double scale);
    void ApplyZoomMode();
    void UpdateControls();

    TPrintDocument m_document;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::WholePage;
    double m_scale = 0.2;

    QScrollArea *m_scroll = nullptr;
    TPreviewPage *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QStatusBar *m_status = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    QAction *m_print = nullptr;
};
