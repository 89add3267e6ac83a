#pragma once
// TCF_Preview7: the print preview. Execute(report) shows it maximised and
// modal; the pages are generated once, when the page field first takes the
// focus (which it does on opening), and stay for paging, zoom and printing,
// kept out of memory in a page store: only the pages looked at are held.
// An error while generating is shown and leaves the window open: the next
// entry into the page field tries again.

#include "PageStore.h"

#include <QDialog>
#include <limits>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;
class TPageThumbnails;
class TPageViewer;

namespace engine {
class Report;
}

namespace Ui {
class TCF_Preview7;
}

class TCF_Preview7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Preview7(QWidget *parent = nullptr);
    ~TCF_Preview7() override;

    // Attaches the report and shows the window modally; returns when the
    // user closes it.
    void Execute(engine::Report &report);
    // Attaches the report without showing the window.
    void setReport(engine::Report &report) { m_report = &report; }

    // True once the pages have been generated.
    bool Executed = false;
    const engine::PageStore &pages() const { return m_pages; }

    TPageViewer *ppViewer1 = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QComboBox *AdrockComboBox1 = nullptr;
    QLabel *L_Status = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;

    // The handlers (errors go to the error box).
    void NumEdit1Enter();
    void NumEdit1Exit();
    void AdrockComboBox1Change();
    void B_ImprimeClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Closing while the pages are laid out cancels the layout; the window
    // closes once it has stopped.
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void NumEdit1KeyDown(const QKeyEvent *event);
    void generate();
    // Shows a page; a number beyond the end shows the last. While the pages
    // are laid out, one not yet there shows as soon as it is (kLastPage: when
    // the count is known).
    void showPage(int page);
    static constexpr int kLastPage = std::numeric_limits<int>::max();

    std::unique_ptr<Ui::TCF_Preview7> ui;
    engine::Report *m_report = nullptr;
    engine::PageStore m_pages;
    bool m_generating = false;
    bool m_closeRequested = false;
    int m_pendingPage = 0;  // asked for before it was laid out
    bool m_generationPosted = false;
    // The Esc being handled closed the zoom list, not the window.
    bool m_escClosedList = false;
    TPageThumbnails *m_thumbnails = nullptr;
};
