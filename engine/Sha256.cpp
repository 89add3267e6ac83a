#include "Sha256.h"

#include <nettle/sha2.h>

#include <stdexcept>

namespace engine {

struct Sha256::Context {
    sha256_ctx ctx;
};

Sha256::Sha256() : m_ctx(new Context)
{
    sha256_init(&m_ctx->ctx);
}

Sha256::~Sha256() { delete m_ctx; }

void Sha256::add(QByteArrayView data)
{
    if (!m_hex.isEmpty())
        throw std::logic_error("SHA-256 already finished");
    sha256_update(&m_ctx->ctx, size_t(data.size()), reinterpret_cast<const uint8_t *>(data.data()));
}

QByteArray Sha256::hex()
{
    if (m_hex.isEmpty()) {
        uint8_t d[SHA256_DIGEST_SIZE];
        sha256_digest(&m_ctx->ctx, sizeof d, d);
        m_hex = QByteArray(reinterpret_cast<const char *>(d), int(sizeof d)).toHex();
    }
    return m_hex;
}

} // namespace engine
