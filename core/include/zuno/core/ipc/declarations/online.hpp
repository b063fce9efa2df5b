/*
 * Declares the commands around the online master switch and the cache of online answers. Switching
 * on goes in a fixed order: `online_enable` first, then `online_enable_background`, each behind a
 * native dialog that the webview cannot answer for the user. Switching off is not declared here,
 * since it goes through `update_settings`.
 */
#pragma once
// The online master switch and cache.
#include <array>
#include <cstdint>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"

namespace zuno::core::ipc::cmd {

// Shows the state in the network layer, which can be failing fast after a lost connection even
// though the switch is on.
struct online_status : Command<"online_status", Registered::Async, RunsOn::Async,
                               AnswersOrError<placeholder::OnlineStatusDto>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "The master switch as the network layer sees it, whether it is failing fast after a",
        "lost connection, and the size of the online cache.",
    };
};

// The count is of cache entries, not bytes. Only stored answers go, so they can be asked for again
// later.
struct online_clear_cache : Command<"online_clear_cache", Registered::Async, RunsOn::Async,
                                    AnswersOrError<std::uint32_t>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "\"Clear online cache\": forget every answer stored from an online service. Returns how",
        "many entries went. Never touches music files, playlists or anything the user made.",
    };
};

// Takes no arguments, so a caller can neither pass a confirmation along nor use it to switch off.
// `false` covers a refusal, the quiet minute after one and a dialog already open, and the caller
// cannot tell these apart.
struct online_enable
    : Command<"online_enable", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 7> docs{
        "Switch online features on, after a native confirmation that names who is contacted",
        "and what is sent. `update_settings` refuses to turn the master switch on (a",
        "compromised webview must not be able to), so this is the only way in. Returns",
        "whether online features are on now: `false` when the user said no (it stays quiet",
        "for a minute after that), or another dialog was already open. Turning it off needs",
        "no confirmation and goes through `update_settings`. Every feature switch starts off:",
        "they are chosen after the master switch is on, as the screen shows them.",
    };
};

// The quiet minute is shared: after a no to `online_enable`, this one stays quiet for that minute
// too, and the other way round. A quick `false` therefore need not mean the user saw a dialog.
struct online_enable_background
    : Command<"online_enable_background", Registered::Async, RunsOn::Async, AnswersOrError<bool>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 6> docs{
        "Ask, in a native dialog, to let Zuno look the library up in the background, and",
        "switch `online.background` on when the user agrees. `update_settings` refuses that",
        "change, so that a compromised webview cannot start a library-wide crawl. Needs",
        "online features on already. Returns whether background lookups are on now. Shares",
        "the quiet minute after a no and the one-dialog-at-a-time rule with `online_enable`.",
        "Turning it off needs no confirmation.",
    };
};

using OnlineCommands =
    CommandList<online_status, online_clear_cache, online_enable, online_enable_background>;

}  // namespace zuno::core::ipc::cmd
