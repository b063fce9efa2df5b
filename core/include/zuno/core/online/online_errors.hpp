#pragma once
// The online error of a feature's lookup as the application's error: its text, severity
// warning, no context, the code by kind. One rule; each feature module has its name for it, so
// the site the error records names the feature.
#include <source_location>

#include "zuno/domain/app_error.hpp"
#include "zuno/online/client/online_error.hpp"

namespace zuno::core::online {

domain::AppError cover_online_error(const zuno::online::OnlineError& error,
                                    std::source_location site = std::source_location::current());
domain::AppError artist_info_error(const zuno::online::OnlineError& error,
                                   std::source_location site = std::source_location::current());
domain::AppError lyrics_online_error(const zuno::online::OnlineError& error,
                                     std::source_location site = std::source_location::current());
domain::AppError match_error(const zuno::online::OnlineError& error,
                             std::source_location site = std::source_location::current());

}  // namespace zuno::core::online
