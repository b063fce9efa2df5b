#include "lib/curl/curl_global.hpp"

#include <curl/curl.h>

namespace zuno::online::curl {

bool ensure_curl_global() {
    // A function-local static: its initialisation runs once, and other threads wait for it.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}

}  // namespace zuno::online::curl
