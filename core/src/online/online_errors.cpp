/*
 * Gives four kinds of online lookup their own error conversion, though all pass through
 * online_error_to_app_error and give the same result for the same input.
 */
#include "zuno/core/online/online_errors.hpp"

#include "zuno/online/client/online_app_error.hpp"

namespace zuno::core::online {

// Forwards `site` unchanged, as the other three do, so the conversion receives the location the
// caller supplied.
domain::AppError cover_online_error(const zuno::online::OnlineError& error,
                                    std::source_location site) {
    return zuno::online::online_error_to_app_error(error, site);
}

domain::AppError artist_info_error(const zuno::online::OnlineError& error,
                                   std::source_location site) {
    return zuno::online::online_error_to_app_error(error, site);
}

domain::AppError lyrics_online_error(const zuno::online::OnlineError& error,
                                     std::source_location site) {
    return zuno::online::online_error_to_app_error(error, site);
}

domain::AppError match_error(const zuno::online::OnlineError& error, std::source_location site) {
    return zuno::online::online_error_to_app_error(error, site);
}

}  // namespace zuno::core::online
