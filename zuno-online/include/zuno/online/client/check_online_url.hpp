#pragma once
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zuno/online/client/online_error.hpp"
#include "zuno/online/client/online_request.hpp"

namespace zuno::online {

using QueryPair = std::pair<std::string, std::string>;

// Builds a request from an absolute base address, path segments and query pairs: one trailing
// "/" of the base is dropped, each segment follows a "/" path-segment encoded (an empty segment,
// "." or ".." is refused), the pairs follow form encoded after "?" (or "&" after an existing
// query), and a fragment of the base stays last. No `timeout`, 1 MiB, no `accept`. The scheme
// and the host are not judged here: sending does that.
std::expected<OnlineRequest, OnlineError> check_online_url(std::string_view base,
                                                           const std::vector<std::string>& segments,
                                                           const std::vector<QueryPair>& query);

}  // namespace zuno::online
