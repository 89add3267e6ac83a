#pragma once
// SHA-256 through a small crypto library that uses the processor's own
// instructions for it: several times cheaper than a portable implementation on
// every page stream and every row that a stamp digests.

#include <QByteArray>
#include <QByteArrayView>

namespace engine {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(QByteArrayView data);
    // The digest of everything added, in lower-case hex; nothing may be added after.
    QByteArray hex();

private:
    struct Context;
    Context *m_ctx;
    QByteArray m_hex;
};

} // namespace engine
