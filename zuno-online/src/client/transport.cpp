/*
 * Carries out single HTTPS GETs with libcurl and sorts each outcome into one `HopResult`.
 * `run_hop` borrows an easy handle from the pool, sets it up afresh, and lets libcurl call back
 * into a `HopState` on its own stack. The header callback judges the status and the stated size,
 * the body callback collects bytes up to the limit, and the progress callback watches the stop
 * token. Once the transfer ends, `run_hop` reads that state together with libcurl's return code.
 * Hops may run side by side: the pool has a mutex, the counters are atomic, and connections are
 * reused through the common share handle.
 */
#include "client/transport.hpp"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <string_view>

#include "client/header_value.hpp"
#include "lib/curl/curl_global.hpp"
#include "lib/curl/url_parts.hpp"

namespace zuno::online::detail {
namespace {

// Limits only the handles kept for reuse, not the hops running at once: `take_handle` makes a new
// one whenever the pool is empty.
constexpr std::size_t kIdleHandles = 16;
// Idle connections the shared cache keeps (libcurl's default is 5). Fifty callers over the eight
// hosts still found a warm connection only from about this many on; idle ones cost a socket.
constexpr long kCachedConnections = 256;
constexpr std::size_t kContentTypeChars = 200;

// What one hop's callbacks learn, reset at the start of each response.
struct HopState {
    const HopRequest* request = nullptr;
    CURL* easy = nullptr;
    // Set by any header line, even one of an interim answer; `fault_of` uses it to tell a lost
    // answer from a connection that never came about.
    bool headers_seen = false;
    std::optional<std::string> retry_after;
    std::optional<std::string> content_type;
    std::optional<std::string> location;
    std::string body;
    // Set when a callback ended the transfer on purpose.
    std::optional<HopResult::Kind> decided;
    OnlineError decided_error = OnlineError::failed();
    // Stays 0 until the headers of a response with status 200 or above are complete.
    long status = 0;
};

// Line ends go first, then blanks on both sides: " 120 \r\n" becomes "120", and a value of blanks
// alone becomes empty.
std::string_view trimmed_value(std::string_view value) {
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) {
        value.remove_suffix(1);
    }
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// Header names compare without regard to ASCII case, but only the received line is lowered, so
// `name` must be given in lower case. The size check comes first and keeps the look at the colon
// inside the line.
bool names_header(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line[name.size()] != ':') {
        return false;
    }
    return std::equal(name.begin(), name.end(), line.begin(), [](char want, char got) {
        return want == ((got >= 'A' && got <= 'Z') ? static_cast<char>(got - 'A' + 'a') : got);
    });
}

bool is_redirect_status(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// At the blank line that ends a response's headers: decides whether the body is read.
bool accept_headers(HopState& state) {
    long status = 0;
    curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200) {
        return true;  // an interim answer or a proxy's reply: the real one follows
    }
    state.status = status;
    if (is_redirect_status(status)) {
        state.decided = HopResult::Kind::Redirect;
        return false;
    }
    if (status == 429 || status == 503) {
        state.decided = HopResult::Kind::RateLimited;
        return false;
    }
    if (status > 299) {
        state.decided = HopResult::Kind::Refused;
        state.decided_error = OnlineError::status(static_cast<std::uint16_t>(status));
        return false;
    }
    // The value stays negative when the response states no length. Such a body passes here and is
    // held to the limit by `on_body` as it arrives.
    curl_off_t stated = -1;
    curl_easy_getinfo(state.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &stated);
    if (stated >= 0 && static_cast<std::uint64_t>(stated) > state.request->max_bytes) {
        state.decided = HopResult::Kind::Refused;
        state.decided_error = OnlineError::too_large(state.request->max_bytes);
        return false;
    }
    return true;
}

// libcurl hands over one complete header line per call. Returning anything but `length` makes it
// end the transfer with a write error, which is how a decision taken at the headers stops the body
// from being read.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<HopState*>(user);
    const std::size_t length = size * count;
    const std::string_view line(data, length);
    state.headers_seen = true;
    // A status line opens a new response, so values kept from an interim answer or a proxy's reply
    // must not leak into the one that follows.
    if (line.starts_with("HTTP/")) {
        state.retry_after.reset();
        state.content_type.reset();
        state.location.reset();
        return length;
    }
    if (line == "\r\n" || line == "\n") {
        return accept_headers(state) ? length : 0;
    }
    // The first header of each name wins and later repeats are ignored. The offsets skip the name
    // and its colon: "retry-after:" is 12 characters long.
    if (!state.retry_after && names_header(line, "retry-after")) {
        state.retry_after = std::string(trimmed_value(line.substr(12)));
    } else if (!state.content_type && names_header(line, "content-type")) {
        state.content_type = std::string(trimmed_value(line.substr(13)));
    } else if (!state.location && names_header(line, "location")) {
        state.location = std::string(trimmed_value(line.substr(9)));
    }
    return length;
}

// Collects the body piece by piece; as with headers, a return value other than `length` ends the
// transfer.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<HopState*>(user);
    const std::size_t length = size * count;
    if (state.decided) {
        return 0;
    }
    // Checked before appending, so the body never grows past the limit. With a limit of 10 and 8
    // bytes held, a piece of 2 fits while a piece of 3 is refused and the 8 bytes are dropped.
    if (state.body.size() + length > state.request->max_bytes) {
        state.decided = HopResult::Kind::Refused;
        state.decided_error = OnlineError::too_large(state.request->max_bytes);
        state.body.clear();
        return 0;
    }
    // Reserves once, before the first bytes, and never more than the limit, however large the
    // caller's estimate is.
    if (state.body.empty() && state.request->reserve_bytes > 0) {
        state.body.reserve(static_cast<std::size_t>(
            std::min(state.request->reserve_bytes, state.request->max_bytes)));
    }
    state.body.append(data, length);
    if (state.request->progress) {
        state.request->progress(state.body.size());
    }
    return length;
}

// A non-zero return makes libcurl abort the transfer. It calls this even while no data flows, so a
// stop request is also noticed on a stalled connection.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& state = *static_cast<HopState*>(user);
    return state.request->stop.stop_requested() ? 1 : 0;
}

// The Content-Type a response carries: none for a byte outside 0x20-0x7E other than tab, else
// its first 200 characters.
std::optional<std::string> kept_content_type(const std::optional<std::string>& raw) {
    if (!raw) {
        return std::nullopt;
    }
    if (!is_header_value(*raw)) {
        return std::nullopt;
    }
    return raw->substr(0, kContentTypeChars);
}

// Rounds up and keeps the result at 1 or more, because libcurl reads 0 as "no timeout" or "use the
// default" instead of "at once": 0.4 ms becomes 1. The upper bound fits a `long` of 32 bits.
long curl_timeout_ms(Duration span) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(span).count();
    return static_cast<long>(std::clamp<std::int64_t>(ms, 1, 0x7FFFFFFF));
}

// The listed codes settle the matter by themselves. The others are sorted by what the handle
// recorded, so this must run before the handle is reset or given back.
TransportFault fault_of(CURLcode code, CURL* easy, bool headers_seen) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return TransportFault::Timeout;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return TransportFault::NotConnected;
        default:
            break;
    }
    curl_off_t app_connect = 0;
    curl_easy_getinfo(easy, CURLINFO_APPCONNECT_TIME_T, &app_connect);
    // No TLS session and no byte of an answer: the connection was never established.
    return app_connect == 0 && !headers_seen ? TransportFault::NotConnected : TransportFault::Other;
}

}  // namespace

// The global initialisation has to come before the share handle, which is already a libcurl
// object. Null when either step fails.
std::unique_ptr<Transport> Transport::make(HandleSetup setup) {
    if (!curl::ensure_curl_global()) {
        return nullptr;
    }
    auto share = curl::ShareHandle::make();
    if (!share) {
        return nullptr;
    }
    return std::make_unique<Transport>(Key{}, std::move(share), std::move(setup));
}

Transport::Transport(Key, std::unique_ptr<curl::ShareHandle> share, HandleSetup setup)
    : share_(std::move(share)), setup_(std::move(setup)) {}

Transport::~Transport() = default;

// Takes the handle returned last, or makes a new one once the lock is released. A pooled handle
// still carries options of its previous hop, and the result is empty when libcurl cannot make one.
curl::EasyHandle Transport::take_handle() {
    {
        std::lock_guard lock(pool_mutex_);
        if (!idle_.empty()) {
            curl::EasyHandle handle = std::move(idle_.back());
            idle_.pop_back();
            return handle;
        }
    }
    return curl::make_easy_handle();
}

// When the pool is full the handle is not stored, and its owner cleans it up.
void Transport::give_back(curl::EasyHandle handle) {
    std::lock_guard lock(pool_mutex_);
    if (idle_.size() < kIdleHandles) {
        idle_.push_back(std::move(handle));
    }
}

// Stands in for libcurl's own socket call in order to count. Attempts are counted, including those
// where `socket` fails, and the close-on-exec flag keeps the descriptor out of programs this
// process starts.
curl_socket_t Transport::open_socket(void* self, curlsocktype, curl_sockaddr* address) {
    static_cast<Transport*>(self)->opened_sockets_.fetch_add(1);
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

HopResult Transport::run_hop(const HopRequest& request) {
    // A fresh result already means `Transport` with fault `Other`, so the early returns below
    // report a failed hop without setting anything.
    HopResult result;
    curl::EasyHandle handle = take_handle();
    if (!handle) {
        return result;
    }
    CURL* easy = handle.get();
    // Clears the options of the previous hop, while connections that are still open survive a
    // reset.
    curl_easy_reset(easy);
    HopState state;
    state.request = &request;
    state.easy = easy;

    // libcurl keeps only a pointer to this list, so it must outlive the transfer.
    curl::HeaderList headers;
    if (request.accept) {
        const std::string line = "Accept: " + *request.accept;
        headers.reset(curl_slist_append(nullptr, line.c_str()));
        if (!headers) {
            give_back(std::move(handle));
            return result;
        }
    }
    bool set = true;
    // After the first failure the remaining options are skipped, and the transfer never starts
    // with only part of its settings. `curl_easy_setopt` is variadic, so each value must already
    // have the exact type libcurl expects, hence the `1L` and the casts.
    auto option = [&](CURLoption name, auto value) {
        set = set && curl_easy_setopt(easy, name, value) == CURLE_OK;
    };
    option(CURLOPT_URL, request.url.c_str());
    option(CURLOPT_HTTPGET, 1L);
    option(CURLOPT_PROTOCOLS_STR, "https");
    option(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Redirects are left to the caller, who receives the target as a result of its own kind.
    option(CURLOPT_FOLLOWLOCATION, 0L);
    option(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    option(CURLOPT_SSL_VERIFYPEER, 1L);
    option(CURLOPT_SSL_VERIFYHOST, 2L);
    option(CURLOPT_USERAGENT, request.user_agent.c_str());
    option(CURLOPT_HTTPHEADER, headers.get());
    option(CURLOPT_TIMEOUT_MS, curl_timeout_ms(request.timeout));
    option(CURLOPT_CONNECTTIMEOUT_MS, curl_timeout_ms(request.connect_timeout));
    // Keeps libcurl from using signals for timeouts, which would be unsafe with several threads.
    option(CURLOPT_NOSIGNAL, 1L);
    option(CURLOPT_SHARE, share_->get());
    option(CURLOPT_MAXCONNECTS, kCachedConnections);
    option(CURLOPT_OPENSOCKETFUNCTION, &Transport::open_socket);
    option(CURLOPT_OPENSOCKETDATA, static_cast<void*>(this));
    option(CURLOPT_HEADERFUNCTION, &on_header);
    option(CURLOPT_HEADERDATA, static_cast<void*>(&state));
    option(CURLOPT_WRITEFUNCTION, &on_body);
    option(CURLOPT_WRITEDATA, static_cast<void*>(&state));
    option(CURLOPT_XFERINFOFUNCTION, &on_progress);
    option(CURLOPT_XFERINFODATA, static_cast<void*>(&state));
    // Without this libcurl would not call `on_progress`, and a stop request would go unnoticed.
    option(CURLOPT_NOPROGRESS, 0L);
    if (!set) {
        give_back(std::move(handle));
        return result;
    }
    // Runs last so that it can override the options set above.
    if (setup_) {
        setup_(easy);
    }

    const CURLcode code = curl_easy_perform(easy);
    long connects = 0;
    // Zero when the hop ran on a connection that was already open.
    curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
    if (connects > 0) {
        new_connections_.fetch_add(static_cast<std::uint64_t>(connects));
    }
    result.status = static_cast<std::uint16_t>(std::clamp<long>(state.status, 0, 999));

    // A stop outranks a decision made by a callback, but a transfer that finished despite the
    // request keeps its result.
    if (request.stop.stop_requested() && code != CURLE_OK) {
        result.kind = HopResult::Kind::Stopped;
    } else if (state.decided) {
        // Decisions are looked at before `code`, since ending the transfer from a callback makes
        // libcurl report an error that says nothing of the reason.
        result.kind = *state.decided;
        result.error = state.decided_error;
        if (result.kind == HopResult::Kind::RateLimited) {
            result.retry_after = std::move(state.retry_after);
        } else if (result.kind == HopResult::Kind::Redirect) {
            // The transfer was ended at the headers, before libcurl works out the redirect
            // address; the Location value is read against this hop's address instead.
            auto target = state.location ? curl::resolve_reference(request.url, *state.location)
                                         : std::unexpected(curl::UrlParseFailure::Invalid);
            // A redirect that cannot be followed becomes a refusal: a 302 without a Location, or
            // with one that does not resolve, is reported as status 302.
            if (!target) {
                result.kind = HopResult::Kind::Refused;
                result.error = OnlineError::status(result.status);
            } else {
                result.redirect_target = std::move(*target);
            }
        }
    } else if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200 && status <= 299) {
            result.kind = HopResult::Kind::Body;
            result.status = static_cast<std::uint16_t>(status);
            result.body = std::move(state.body);
            result.content_type = kept_content_type(state.content_type);
        } else {
            result.kind = HopResult::Kind::Transport;
            result.fault = TransportFault::Other;
        }
    } else {
        result.kind = HopResult::Kind::Transport;
        result.fault = fault_of(code, easy, state.headers_seen);
    }
    // The handle goes back without its per-hop pointers into this frame.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    give_back(std::move(handle));
    return result;
}

}  // namespace zuno::online::detail
