/*
 * Gives the lyrics feature its online client, or null when the app has no online context or the
 * gate gives none, and the error that stands for the feature being off.
 */
#include "zuno/core/lyrics_online/lyrics_online_client.hpp"

#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/online/online_errors.hpp"
#include "zuno/core/online/online_gate.hpp"

namespace zuno::core::lyrics_online {

std::shared_ptr<::zuno::online::OnlineClient> lyrics_online_client(const ipc::AppState& state) {
    if (!state.online) {
        return nullptr;
    }
    return online::online_client_if_enabled(*state.online, online::OnlineFeature::Lyrics);
}

domain::AppError lyrics_online_off_error() {
    return online::lyrics_online_error(::zuno::online::OnlineError::disabled());
}

}  // namespace zuno::core::lyrics_online
