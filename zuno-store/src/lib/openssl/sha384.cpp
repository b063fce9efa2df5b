#include "lib/openssl/sha384.hpp"

#include <cstdlib>
#include <memory>

#include <openssl/evp.h>

namespace zuno::store::openssl {
namespace {

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

Sha384 sha384(std::span<const unsigned char> bytes) {
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    Sha384 digest{};
    unsigned int size = 0;
    // The digest cannot fail short of memory exhaustion; the migration list cannot do without it.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha384(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1 || size != digest.size()) {
        std::abort();
    }
    return digest;
}

}  // namespace zuno::store::openssl
