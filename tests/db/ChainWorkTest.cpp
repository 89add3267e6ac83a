// Translating a long || or arithmetic chain must cost work in proportion to its
// length. Counted as the bytes the translation asks of the allocator: writing each
// operator's call around the text so far would ask for the chain once per term.
//
// The counter replaces malloc in this executable only; a sanitizer build keeps its
// own allocator, and the test is skipped there.

#include "EmbeddedDatabase.h"

#include <QStringList>
#include <atomic>
#include <cstddef>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define DESOSSA_COUNTS_ALLOCATIONS 0
#else
#define DESOSSA_COUNTS_ALLOCATIONS 1
extern "C" void *__libc_malloc(size_t);
extern "C" void *__libc_calloc(size_t, size_t);
extern "C" void *__libc_realloc(void *, size_t);
extern "C" void __libc_free(void *);

namespace {
std::atomic<unsigned long long> requested{0};
}

extern "C" void *malloc(size_t size)
{
    requested.fetch_add(size, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void *calloc(size_t count, size_t size)
{
    requested.fetch_add(count * size, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void *realloc(void *p, size_t size)
{
    requested.fetch_add(size, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
extern "C" void free(void *p) { __libc_free(p); }
#endif

namespace {

#if DESOSSA_COUNTS_ALLOCATIONS
// Bytes requested while translating a chain of `terms` operands joined by `op`.
double bytesPerTerm(int terms, const QString &op, const QString &operand)
{
    QStringList parts(terms, operand);
    const QString sql = "SELECT " + parts.join(op) + " FROM DUAL";
    const unsigned long long before = requested.load();
    try {
        db::translate(sql);
    } catch (const db::Error &) {  // SQLite's own bounds may refuse a long chain: the work is what counts
    }
    return double(requested.load() - before) / terms;
}
#endif

TEST(LongChains, TranslateInWorkProportionalToTheirLength)
{
#if DESOSSA_COUNTS_ALLOCATIONS
    const struct {
        const char *op;
        const char *operand;
    } chains[] = {{" || ", "'ab'"}, {" + ", "1.5"}, {" * ", "2"}, {" || ", "NULL"}, {" - ", "3 || 'x'"}};
    for (const auto &c : chains) {
        SCOPED_TRACE(c.op + std::string(c.operand));
        const double shortChain = bytesPerTerm(1000, c.op, c.operand);
        const double longChain = bytesPerTerm(16000, c.op, c.operand);
        // Linear work keeps the cost of a term; quadratic work multiplies it by the length ratio (16).
        EXPECT_LT(longChain, 3 * shortChain) << shortChain << " bytes per term at 1,000 terms, " << longChain
                                             << " at 16,000";
    }
#else
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
}

} // namespace
