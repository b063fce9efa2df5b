#pragma once
// One owner for each libcurl object the client makes: easy handles, header lists and URL
// handles. Each is a unique_ptr with the matching cleanup function; none is ever copied.
#include <curl/curl.h>

#include <memory>

namespace zuno::online::curl {

struct EasyDeleter {
    void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct HeaderListDeleter {
    void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

struct UrlDeleter {
    void operator()(CURLU* url) const noexcept { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Text that libcurl allocated, freed with curl_free.
struct CurlTextDeleter {
    void operator()(char* text) const noexcept { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// Adopts a new easy handle; empty when libcurl could not make one.
inline EasyHandle make_easy_handle() {
    return EasyHandle(curl_easy_init());
}
inline UrlHandle make_url_handle() {
    return UrlHandle(curl_url());
}

}  // namespace zuno::online::curl
