#pragma once
// A share handle through which a client's easy handles share their connection cache, their DNS
// cache and their TLS sessions, so that a warm host needs no new connection. libcurl asks for
// a lock per kind of shared data; each kind has its own mutex, held only inside libcurl's own
// short critical sections. It must outlive every easy handle that uses it.
#include <curl/curl.h>

#include <array>
#include <memory>
#include <mutex>

namespace zuno::online::curl {

class ShareHandle {
    struct Key {
        explicit Key() = default;
    };

  public:
    // Null when libcurl cannot make the handle or refuses a shared kind.
    static std::unique_ptr<ShareHandle> make();
    // For `make` only: Key cannot be named outside the class.
    explicit ShareHandle(Key) {}
    ~ShareHandle();
    ShareHandle(const ShareHandle&) = delete;
    ShareHandle& operator=(const ShareHandle&) = delete;

    CURLSH* get() const noexcept { return share_; }

  private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self);
    static void unlock(CURL*, curl_lock_data data, void* self);

    CURLSH* share_ = nullptr;
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

}  // namespace zuno::online::curl
