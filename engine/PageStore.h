#pragma once
// Pages of a streamed layout kept out of memory: each page is written,
// compressed, to a scratch file as it comes, and read back when it is looked
// at. Only the few pages last looked at stay in memory, so a preview of
// thousands of pages holds what it shows, not what it laid out.
//
// The scratch file has no name: it is unlinked as soon as it is created, so
// the system reclaims it when the store goes or the process dies however it dies.

#include "Layout.h"
#include "PageModel.h"

#include <cstdint>
#include <vector>

namespace engine {

class PageStore : public PageConsumer {
public:
    PageStore();
    ~PageStore() override;
    PageStore(const PageStore &) = delete;
    PageStore &operator=(const PageStore &) = delete;

    // Throws std::runtime_error (Portuguese message) when the scratch file
    // cannot be created or written.
    void page(const PageModel &document, Page &&page, int number, std::span<const int> countItems) override;
    void finish(const PageModel &document, int pageCount) override;

    // Pages stored so far; once finished, the report's count.
    int pageCount() const { return int(m_index.size()); }
    bool finished() const { return m_finished; }

    // Sizes, name, faces, images and element names; pages not to be relied on.
    const PageModel &document() const { return m_model; }
    // The document (sizes, faces, images, element names) with page `index`
    // (0-based) in memory, its "page N of M" filled ("de …" until the count
    // is known). Other pages may be empty; the reference to the page stays
    // good until the next call.
    const PageModel &withPage(int index) const;
    // Pages now held in memory.
    int residentPages() const;

    // Hands pages [first, last] (1-based, inclusive) to `consumer` as layout
    // did, with their "page N of M" items still to fill, then finishes it with
    // the whole count: a writer gives the same output as from the layout.
    void replay(PageConsumer &consumer, int first, int last) const;

    // dumpPageModel's lines for every page, read one at a time.
    QString dump() const;

    // Drops every page and the scratch file.
    void clear();

    // How many pages stay in memory after being looked at.
    static constexpr int kResident = 4;

private:
    struct Entry {
        std::int64_t offset = 0;
        std::int32_t size = 0;
    };
    void takeDocument(const PageModel &document);
    Page load(int index, std::vector<int> &countItems) const;

    int m_fd = -1;
    std::int64_t m_end = 0;
    std::vector<Entry> m_index;
    bool m_finished = false;
    mutable PageModel m_model;          // header, and the resident pages
    mutable std::vector<int> m_resident; // oldest first
};

} // namespace engine
