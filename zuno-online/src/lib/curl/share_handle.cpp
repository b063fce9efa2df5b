/*
 * Makes a libcurl share object and lends it this object's mutexes. libcurl calls back into lock
 * and unlock with the object's own address as user data, and the kind of shared data picks the
 * mutex.
 */
#include "lib/curl/share_handle.hpp"

namespace zuno::online::curl {

std::unique_ptr<ShareHandle> ShareHandle::make() {
    auto handle = std::make_unique<ShareHandle>(Key{});
    handle->share_ = curl_share_init();
    if (handle->share_ == nullptr) {
        return nullptr;
    }
    CURLSH* share = handle->share_;
    // The chain stops at the first refusal. The lock callbacks go in before any kind is shared,
    // and the address passed as user data stays good because moving the unique_ptr does not move
    // the object.
    const bool ready =
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &ShareHandle::lock) == CURLSHE_OK &&
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &ShareHandle::unlock) == CURLSHE_OK &&
        curl_share_setopt(share, CURLSHOPT_USERDATA, handle.get()) == CURLSHE_OK &&
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) == CURLSHE_OK &&
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) == CURLSHE_OK &&
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) == CURLSHE_OK;
    // On refusal the local handle is destroyed here, which also cleans up the share.
    return ready ? std::move(handle) : nullptr;
}

ShareHandle::~ShareHandle() {
    // Members are destroyed after this body, so the mutexes are still alive if the cleanup calls
    // the lock callbacks.
    if (share_ != nullptr) {
        curl_share_cleanup(share_);
    }
}

void ShareHandle::lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<ShareHandle*>(self)->locks_.at(static_cast<std::size_t>(data)).lock();
}

void ShareHandle::unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<ShareHandle*>(self)->locks_.at(static_cast<std::size_t>(data)).unlock();
}

}  // namespace zuno::online::curl
