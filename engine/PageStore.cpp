/*
 * Each page becomes one compressed record in the scratch file, and m_index keeps the record's
 * offset and size. page() also adds an empty slot to m_model.pages, so both lists stay the same
 * length and one index serves both. withPage() loads a record into its slot and empties the slot
 * least recently asked for, while replay() hands records straight to the consumer and leaves the
 * slots alone. The counted items are stored with the page, so "page N of M" can be filled when it
 * is read.
 */
#include "PageStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <type_traits>
#include <unistd.h>

namespace engine {

static_assert(std::is_trivially_copyable_v<Primitive>, "pages are stored as the bytes of their primitives");

namespace {

[[noreturn]] void scratchFailed()
{
    throw std::runtime_error("Não foi possível gravar as páginas da visualização no disco temporário.");
}

// A file of our own in the temporary folder that no other process can reach by
// name: O_TMPFILE where the file system has it, else created and unlinked at once.
int openScratch()
{
    const QByteArray dir = QFile::encodeName(QDir::tempPath());
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
#endif
    // Also reached when O_TMPFILE fails. mkostemp overwrites the six X's in place, so the unlink
    // below gets the real name.
    QByteArray name = dir + "/.desossa_paginas-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        scratchFailed();
    ::unlink(name.constData());
    return fd;
}

template <class T>
void put(QByteArray &out, const T *data, size_t count)
{
    out.append(reinterpret_cast<const char *>(data), qsizetype(count * sizeof(T)));
}

// Copies `count` values out and moves `in` past them, so the calls in load() must follow the order
// of the put() calls in page().
template <class T>
void get(const char *&in, const char *end, std::vector<T> &into, size_t count)
{
    if (size_t(end - in) < count * sizeof(T))
        throw std::runtime_error("Página da visualização ilegível no disco temporário.");
    into.resize(count);
    if (count)
        std::memcpy(into.data(), in, count * sizeof(T));
    in += count * sizeof(T);
}

} // namespace

PageStore::PageStore() = default;

PageStore::~PageStore()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PageStore::clear()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_end = 0;
    m_index = {};
    m_finished = false;
    m_model = PageModel();
    m_resident = {};
}

// Copies the document's header but not its pages, which m_model tracks itself. The lists are
// copied only when their length differs, which saves copying the images again with each page.
void PageStore::takeDocument(const PageModel &document)
{
    m_model.pageWidth = document.pageWidth;
    m_model.pageHeight = document.pageHeight;
    m_model.documentName = document.documentName;
    // Layout only appends to these.
    if (m_model.faces.size() != document.faces.size())
        m_model.faces = document.faces;
    if (m_model.images.size() != document.images.size())
        m_model.images = document.images;
    if (m_model.elementNames.size() != document.elementNames.size())
        m_model.elementNames = document.elementNames;
}

void PageStore::page(const PageModel &document, Page &&page, int, std::span<const int> countItems)
{
    takeDocument(document);
    if (m_fd < 0)
        m_fd = openScratch();
    // These counts head the record and tell load() how much to read. glyphX has no count of its
    // own, so it must be as long as glyphs.
    const std::int32_t counts[] = {std::int32_t(page.items.size()), std::int32_t(page.glyphs.size()),
                                   std::int32_t(page.text.size()), std::int32_t(countItems.size())};
    QByteArray raw;
    raw.reserve(qsizetype(sizeof counts + page.items.size() * sizeof(Primitive) + page.glyphs.size() * 8
                          + size_t(page.text.size()) * 2 + countItems.size() * 4));
    put(raw, counts, 4);
    put(raw, page.items.data(), page.items.size());
    put(raw, page.glyphs.data(), page.glyphs.size());
    put(raw, page.glyphX.data(), page.glyphX.size());
    put(raw, page.text.constData(), size_t(page.text.size()));
    put(raw, countItems.data(), countItems.size());
    // Mostly repeated texts and coordinates: the fastest level shrinks them
    // several times over for little time.
    const QByteArray packed = qCompress(raw, 1);
    for (qsizetype done = 0; done < packed.size();) {
        // pwrite may take fewer bytes than asked, so the loop goes on from `done`. m_end moves
        // only after the whole record is down: a failed write leaves the index unchanged, and the
        // next page starts at the same offset.
        const ssize_t n = ::pwrite(m_fd, packed.constData() + done, size_t(packed.size() - done), m_end + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            scratchFailed();
        done += n;
    }
    m_index.push_back({m_end, std::int32_t(packed.size())});
    m_end += packed.size();
    m_model.pages.emplace_back();
}

void PageStore::finish(const PageModel &document, int)
{
    takeDocument(document);
    m_finished = true;
    // Pages on view were filled with "de …": read again with the count.
    for (int index : m_resident)
        m_model.pages[size_t(index)] = Page();
    m_resident.clear();
}

Page PageStore::load(int index, std::vector<int> &countItems) const
{
    const Entry &e = m_index[size_t(index)];
    QByteArray packed(e.size, Qt::Uninitialized);
    for (qsizetype done = 0; done < packed.size();) {
        const ssize_t n = ::pread(m_fd, packed.data() + done, size_t(packed.size() - done), e.offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("Não foi possível ler as páginas da visualização no disco temporário.");
        done += n;
    }
    // qUncompress gives an empty array for damaged data; the first get() then throws, as it
    // expects 16 bytes of counts.
    const QByteArray raw = qUncompress(packed);
    const char *in = raw.constData();
    const char *end = in + raw.size();
    std::vector<std::int32_t> counts;
    get(in, end, counts, 4);
    Page page;
    get(in, end, page.items, size_t(counts[0]));
    get(in, end, page.glyphs, size_t(counts[1]));
    get(in, end, page.glyphX, size_t(counts[1]));
    std::vector<char16_t> text;
    get(in, end, text, size_t(counts[2]));
    page.text = QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
    get(in, end, countItems, size_t(counts[3]));
    return page;
}

const PageModel &PageStore::withPage(int index) const
{
    // An index outside the stored pages loads nothing and still returns the document.
    if (index < 0 || index >= pageCount())
        return m_model;
    const auto at = std::find(m_resident.begin(), m_resident.end(), index);
    if (at != m_resident.end()) {
        // Moves the page to the young end: with 0, 1, 2, 3 held, asking for 0 leaves 1, 2, 3, 0,
        // and asking for 7 next drops page 1.
        m_resident.erase(at);
        m_resident.push_back(index);
        return m_model;
    }
    std::vector<int> countItems;
    // Loaded before any slot changes, so a failed read leaves the resident pages as they were.
    Page page = load(index, countItems);
    const int count = m_finished ? pageCount() : 0;
    for (int item : countItems)
        fillPageNumber(page, page.items[size_t(item)], SystemVariableKind::PageNofM, index + 1, count);
    m_model.pages[size_t(index)] = std::move(page);
    m_resident.push_back(index);
    while (int(m_resident.size()) > kResident) {
        m_model.pages[size_t(m_resident.front())] = Page();
        m_resident.erase(m_resident.begin());
    }
    return m_model;
}

int PageStore::residentPages() const
{
    return int(m_resident.size());
}

QString PageStore::dump() const
{
    QString out;
    for (int n = 0; n < pageCount(); ++n)
        dumpPage(withPage(n), n, out);
    return out;
}

void PageStore::replay(PageConsumer &consumer, int first, int last) const
{
    // A range left empty by the clamping hands over no page but still calls finish. Pages 3 to 5
    // of 10 keep the numbers 3, 4 and 5, and finish gets 10.
    first = std::max(first, 1);
    last = std::min(last, pageCount());
    for (int number = first; number <= last; ++number) {
        std::vector<int> countItems;
        Page page = load(number - 1, countItems);
        consumer.page(m_model, std::move(page), number, countItems);
    }
    consumer.finish(m_model, pageCount());
}

} // namespace engine
