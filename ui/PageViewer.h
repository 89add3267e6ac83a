#pragma once
// The preview's page viewer: shows one page of a page model at a zoom, with
// free space around it, in a scroll box. Reports the page on view and a
// status text.

#include <QScrollArea>
#include <QImage>

namespace engine {
class PageStore;
}

class TPageViewer : public QScrollArea {
    Q_OBJECT

public:
    enum class ZoomMode { PageWidth, WholePage, Percentage };

    explicit TPageViewer(QWidget *parent = nullptr);

    // The pages to show (not owned); null shows nothing. Pages are read from
    // the store as they are shown.
    void setModel(const engine::PageStore *model);
    const engine::PageStore *model() const { return m_model; }
    int pageCount() const;

    // 1-based; 0 while there are no pages.
    int absolutePageNo() const { return m_page; }
    // Shows a page; numbers outside the document go to its first or last page.
    void gotoPage(int page);
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage() { gotoPage(pageCount()); }

    void setZoomMode(ZoomMode mode);
    void setZoomPercentage(int percentage); // also selects the percentage mode
    ZoomMode zoomMode() const { return m_mode; }
    int zoomPercentage() const { return m_percentage; }
    // Device pixels per millimetre of the page as shown.
    double scale() const { return m_scale; }

    // While the pages are still being laid out the count is not known: the
    // status reads "Página N de …". Known again, it shows the count and the
    // page is drawn afresh (its footer gets the count too).
    void setPageCountKnown(bool known);

    QString status() const { return m_status; }
    void setStatus(const QString &status);

    // Free space around the page, in pixels.
    static constexpr int gap = 30;

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class PageCanvas;
    void relayout();
    const QImage &pageImage();

    const engine::PageStore *m_model = nullptr;
    int m_page = 0;
    ZoomMode m_mode = ZoomMode::PageWidth;
    int m_percentage = 100;
    bool m_countKnown = true;
    void showPageStatus();
    double m_scale = 1;
    QString m_status;
    QImage m_cache; // the page on view at the current scale
    int m_cachePage = 0;
    double m_cacheScale = 0;
};
