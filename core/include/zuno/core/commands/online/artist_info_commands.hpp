#pragma once
// The artist page's online information: artist_info_get (what is stored, never online),
// artist_info_fetch (a lookup when due or forced) and artist_info_set_hidden (the user's hide
// mark). Each answers the artist's information after it; the fetch that stored an answer and
// every set_hidden emit `library:changed` before answering. They run on the blocking pool and
// reach the store, the settings, the online context and the cover store through the
// application state.
#include <memory>

#include "zuno/core/ipc/ipc_router.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/online/client/wall_clock.hpp"

namespace zuno::core::ipc {

struct ArtistInfoCommandOptions {
    // The wall clock of the stored times and the 30-day rule; the system's when null.
    std::shared_ptr<const zuno::online::Clock> clock;
};

// The picture of a lookup is stored by a job of its own on `blocking`, which must outlive the
// router.
void register_artist_info_commands(IpcRouter& router, runtime::BlockingPool& blocking,
                                   ArtistInfoCommandOptions options = {});

}  // namespace zuno::core::ipc
