#include "Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

struct Sha256::Context {
    EVP_MD_CTX *md;
};

Sha256::Sha256() : m_ctx(new Context{EVP_MD_CTX_new()})
{
    if (!m_ctx->md || EVP_DigestInit_ex(m_ctx->md, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(m_ctx->md);
        delete m_ctx;
        throw std::runtime_error("SHA-256 unavailable");
    }
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_ctx->md);
    delete m_ctx;
}

void Sha256::add(QByteArrayView data)
{
    if (!m_hex.isEmpty())
        throw std::logic_error("SHA-256 already finished");
    if (EVP_DigestUpdate(m_ctx->md, data.data(), size_t(data.size())) != 1)
        throw std::runtime_error("SHA-256 failed");
}

QByteArray Sha256::hex()
{
    if (m_hex.isEmpty()) {
        unsigned char d[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_DigestFinal_ex(m_ctx->md, d, &n) != 1)
            throw std::runtime_error("SHA-256 failed");
        m_hex = QByteArray(reinterpret_cast<const char *>(d), int(n)).toHex();
    }
    return m_hex;
}

} // namespace engine
