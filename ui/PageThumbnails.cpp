#include "PageThumbnails.h"

#include "PageStore.h"
#include "Render.h"

#include <QIcon>
#include <QPainter>

TPageThumbnails::TPageThumbnails(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TPageThumbnails::setPages(const engine::PageStore *pages)
{
    beginResetModel();
    m_pages = pages;
    m_pictures.clear();
    endResetModel();
}

QSize TPageThumbnails::pictureSize() const
{
    const engine::PageModel *model = m_pages ? &m_pages->document() : nullptr;
    const double ratio = model && model->pageWidth > 0 ? model->pageHeight / model->pageWidth : 297.0 / 210.0;
    return {width, qRound(width * ratio)};
}

int TPageThumbnails::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_pages ? 0 : m_pages->pageCount();
}

QVariant TPageThumbnails::data(const QModelIndex &index, int role) const
{
    if (!m_pages || !index.isValid() || index.row() >= m_pages->pageCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::number(index.row() + 1);
    if (role == Qt::DecorationRole) {
        // The same picture when selected: a tint would hide the page.
        const auto icon = [](const QPixmap &picture) {
            QIcon result(picture);
            result.addPixmap(picture, QIcon::Selected);
            return result;
        };
        if (QPixmap *cached = m_pictures.object(index.row()))
            return icon(*cached);
        const QSize size = pictureSize();
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const engine::PageModel &model = m_pages->withPage(index.row());
        engine::renderPage(model, index.row(), painter, size.width() / model.pageWidth);
        painter.setPen(Qt::gray);
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
        painter.end();
        auto *picture = new QPixmap(QPixmap::fromImage(image));
        const QPixmap result = *picture;
        m_pictures.insert(index.row(), picture);
        return icon(result);
    }
    return {};
}
