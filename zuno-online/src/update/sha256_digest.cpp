/*
 * Computes SHA-256 digests through OpenSSL, either piece by piece or for one text at once. The
 * OpenSSL context is kept behind a private struct and freed with its owner.
 */
#include "zuno/online/update/sha256_digest.hpp"

#include <openssl/evp.h>

#include <new>
#include <stdexcept>

namespace zuno::online {

struct Sha256::Context {
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> handle;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    context_->handle.reset(EVP_MD_CTX_new());
    if (!context_->handle) {
        throw std::bad_alloc();
    }
    // OpenSSL reports success as 1. After a throw here the context is still freed, since context_
    // is already a complete member.
    if (EVP_DigestInit_ex(context_->handle.get(), EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 is not available");
    }
}

Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) {
    if (!bytes.empty()) {
        EVP_DigestUpdate(context_->handle.get(), bytes.data(), bytes.size());
    }
}

// Finalizing ends the computation: OpenSSL needs a new initialization before more data, so an
// object yields one digest.
Sha256Digest Sha256::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_->handle.get(), digest.data(), &length);
    return digest;
}

Sha256Digest sha256_of(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

}  // namespace zuno::online
