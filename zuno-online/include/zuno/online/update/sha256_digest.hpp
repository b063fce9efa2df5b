#pragma once
// SHA-256 over bytes fed in pieces, for the downloaded update's check against its manifest.
// An owner of one OpenSSL digest context: made once, fed any number of pieces, finished once.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace zuno::online {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
  public:
    Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    ~Sha256();

    void update(std::string_view bytes);
    // The digest of everything fed so far; the object is spent afterwards.
    Sha256Digest finish();

  private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// The digest of `bytes` in one call.
Sha256Digest sha256_of(std::string_view bytes);

}  // namespace zuno::online
