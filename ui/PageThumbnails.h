#pragma once
// Small pictures of the pages beside the preview, drawn when first shown.

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>

namespace engine {
class PageStore;
}

class TPageThumbnails : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TPageThumbnails(QObject *parent = nullptr);

    // The pages (not owned); null: none.
    void setPages(const engine::PageStore *pages);
    // Width of a picture in pixels; the height follows the page.
    static constexpr int width = 110;
    QSize pictureSize() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const engine::PageStore *m_pages = nullptr;
    mutable QCache<int, QPixmap> m_pictures{400};
};
