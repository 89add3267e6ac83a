#include "PageViewer.h"

#include "PageStore.h"
#include "Render.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

// The page with its free space around it, inside the scroll box.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(TPageViewer *viewer)
        : QWidget(viewer)
        , m_viewer(viewer)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        const engine::PageStore *model = m_viewer->m_model;
        if (!model || m_viewer->m_page < 1)
            return;
        const QImage &page = m_viewer->pageImage();
        painter.drawImage(TPageViewer::gap, TPageViewer::gap, page);
    }

private:
    TPageViewer *m_viewer;
};

TPageViewer::TPageViewer(QWidget *parent)
    : QScrollArea(parent)
{
    setWidget(new PageCanvas(this));
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    setPalette(palette);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    relayout();
}

void TPageViewer::setModel(const engine::PageStore *model)
{
    m_model = model;
    m_cache = QImage();
    m_page = 0;
    relayout();
    if (pageCount() > 0)
        gotoPage(1);
}

int TPageViewer::pageCount() const { return m_model ? m_model->pageCount() : 0; }

void TPageViewer::gotoPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    const bool changed = page != m_page;
    m_page = page;
    widget()->update();
    if (changed) {
        showPageStatus();
        emit pageChanged(m_page);
    }
}

void TPageViewer::showPageStatus()
{
    setStatus(m_countKnown ? QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount())
                           : QStringLiteral("Página %1 de …").arg(m_page));
}

void TPageViewer::setPageCountKnown(bool known)
{
    m_countKnown = known;
    if (m_page < 1)
        return;
    m_cache = QImage();
    widget()->update();
    showPageStatus();
}

void TPageViewer::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    relayout();
}

void TPageViewer::setZoomPercentage(int percentage)
{
    m_percentage = std::max(1, percentage);
    m_mode = ZoomMode::Percentage;
    relayout();
}

void TPageViewer::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

void TPageViewer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_mode != ZoomMode::Percentage)
        relayout();
}

void TPageViewer::relayout()
{
    const double pageWidth = m_model ? m_model->document().pageWidth : 210;
    const double pageHeight = m_model ? m_model->document().pageHeight : 297;
    const QSize room = viewport()->size() - QSize(2 * gap, 2 * gap);
    switch (m_mode) {
    case ZoomMode::PageWidth:
        m_scale = std::max(1, room.width()) / pageWidth;
        break;
    case ZoomMode::WholePage:
        m_scale = std::min(std::max(1, room.width()) / pageWidth, std::max(1, room.height()) / pageHeight);
        break;
    case ZoomMode::Percentage:
        // 100 % is the page's real size on a screen of the usual density.
        m_scale = logicalDpiX() / 25.4 * m_percentage / 100.0;
        break;
    }
    const QSize size(qRound(pageWidth * m_scale) + 2 * gap, qRound(pageHeight * m_scale) + 2 * gap);
    widget()->resize(size);
    widget()->update();
}

const QImage &TPageViewer::pageImage()
{
    if (m_cache.isNull() || m_cachePage != m_page || m_cacheScale != m_scale) {
        const engine::PageModel &model = m_model->withPage(m_page - 1);
        m_cache = QImage(qRound(model.pageWidth * m_scale), qRound(model.pageHeight * m_scale),
                         QImage::Format_RGB32);
        m_cache.fill(Qt::white);
        QPainter painter(&m_cache);
        engine::renderPage(model, m_page - 1, painter, m_scale);
        m_cachePage = m_page;
        m_cacheScale = m_scale;
    }
    return m_cache;
}
