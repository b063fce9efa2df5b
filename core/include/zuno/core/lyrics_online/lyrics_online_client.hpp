#pragma once
// The switch step of the online lyrics commands: the online client they may use now, or none
// when online lyrics may not be used (safe mode, the online master switch or the Lyrics switch
// off, or no online client built). The automatic lookup then answers "off"; a manual search or
// pick fails with `lyrics_online_off_error`.
#include <memory>

#include "zuno/domain/app_error.hpp"

namespace zuno::online {
class OnlineClient;
}
namespace zuno::core::ipc {
struct AppState;
}

namespace zuno::core::lyrics_online {

// `online_client_if_enabled` for the lyrics feature; none without the online state.
std::shared_ptr<::zuno::online::OnlineClient> lyrics_online_client(const ipc::AppState& state);

// `ONLINE_DISABLED`, warning, "online features are switched off".
domain::AppError lyrics_online_off_error();

}  // namespace zuno::core::lyrics_online
