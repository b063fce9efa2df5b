/*
 * Puts the store's online cache functions behind the response cache interface of the online
 * client. Each call passes its arguments on unchanged and turns a store error into its code as
 * text, so callers of the interface need no store types.
 */
#include "zuno/core/online/store_response_cache.hpp"

#include <string>
#include <utility>

#include "zuno/store/online_cache.hpp"

namespace zuno::core::online {
namespace {

std::string code_of(const store::StoreError& error) {
    return std::string(store::store_error_code(error));
}

class StoreResponseCache final : public zuno::online::ResponseCacheStore {
  public:
    explicit StoreResponseCache(store::Store store) : store_(std::move(store)) {}

    // Failure and absence stay apart: a store error comes back as the unexpected value, an empty
    // optional as a success.
    std::expected<std::optional<std::string>, std::string> get(std::string_view key,
                                                               std::int64_t now_ms,
                                                               std::int64_t ahead_ms) override {
        auto blob = store::online_cache_get(store_, key, now_ms, ahead_ms);
        if (!blob) {
            return std::unexpected(code_of(blob.error()));
        }
        // The result is local to this call, so its content can be moved out instead of copied.
        return std::move(*blob);
    }

    std::expected<void, std::string> put(std::string_view key, std::string_view blob,
                                         std::int64_t fetched_at_ms, std::int64_t ttl_s) override {
        if (auto stored = store::online_cache_put(store_, key, blob, fetched_at_ms, ttl_s);
            !stored) {
            return std::unexpected(code_of(stored.error()));
        }
        return {};
    }

    std::expected<void, std::string> forget(std::string_view key) override {
        if (auto forgotten = store::online_cache_forget(store_, key); !forgotten) {
            return std::unexpected(code_of(forgotten.error()));
        }
        return {};
    }

  private:
    store::Store store_;
};

}  // namespace

// The class is local to this file, so callers get it only through the interface pointer, which
// owns the store handed in.
std::shared_ptr<zuno::online::ResponseCacheStore> make_store_response_cache(store::Store store) {
    return std::make_shared<StoreResponseCache>(std::move(store));
}

}  // namespace zuno::core::online
