#include "zuno/core/lyrics_online/lyrics_online_client.hpp"

#include "zuno/online/client/online_app_error.hpp"

namespace zuno::core::lyrics_online {

std::shared_ptr<::zuno::online::OnlineClient> lyrics_online_client(const ipc::AppState& /*state*/) {
    return nullptr;
}

domain::AppError lyrics_online_off_error() {
    return online::online_error_to_app_error(online::OnlineError::disabled());
}

}  // namespace zuno::core::lyrics_online
