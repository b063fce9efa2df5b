// online_match_start, online_match_stop, online_match_status, online_match_review,
// online_match_accept, online_match_reject.
#include <memory>
#include <utility>

#include "zuno/core/commands/online/online_match_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/matching.hpp"
#include "zuno/core/mb_match/match_review.hpp"
#include "zuno/core/mb_match/match_runner.hpp"
#include "zuno/domain/mb_match.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::ipc {
namespace {

// Gives the caller its own shared pointer, so the runner stays alive for the whole command. A
// failed state lookup and a state without a runner yield different errors.
std::expected<std::shared_ptr<mb_match::MatchRunner>, CommandFailure> runner_of(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!(*state)->match_runner) {
        return std::unexpected(PlainRejection{missing_state_text("match_runner", call.command())});
    }
    return (*state)->match_runner;
}

// The store is handed out as const, also to accept and reject; their decision goes through
// decide_match.
std::expected<std::shared_ptr<const store::Store>, CommandFailure> store_of(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    if (!(*state)->store) {
        return std::unexpected(PlainRejection{missing_state_text("store", call.command())});
    }
    return (*state)->store;
}

// Replies with the value start() returns, and an error from it becomes the command's failure.
CommandResult online_match_start(CommandCall& call) {
    auto runner = runner_of(call);
    if (!runner) {
        return std::unexpected(runner.error());
    }
    auto started = (*runner)->start();
    if (!started) {
        return std::unexpected(std::move(started.error()));
    }
    return json_value(nlohmann::json(*started));
}

// Replies null as soon as stop() returns. The reply does not tell whether a run was under way.
CommandResult online_match_stop(CommandCall& call) {
    auto runner = runner_of(call);
    if (!runner) {
        return std::unexpected(runner.error());
    }
    (*runner)->stop();
    return json_null();
}

// Reads the status through the runner rather than through store_of, so it is rejected when the
// state has no runner, even if a store is there.
CommandResult online_match_status(CommandCall& call) {
    auto runner = runner_of(call);
    if (!runner) {
        return std::unexpected(runner.error());
    }
    auto status = mb_match::read_match_status(**runner);
    if (!status) {
        return std::unexpected(std::move(status.error()));
    }
    return JsonReply{domain::wire::write_json(*status)};
}

// The arguments are read in the order kind, offset, limit, and the first that fails ends the
// command before the store is queried. Offset and limit go on to match_review_page as decoded.
CommandResult online_match_review(CommandCall& call) {
    auto store = store_of(call);
    if (!store) {
        return std::unexpected(store.error());
    }
    auto kind = call.arg(cmd::online_match_review::kind);
    if (!kind) {
        return std::unexpected(kind.error());
    }
    auto offset = call.arg(cmd::online_match_review::offset);
    if (!offset) {
        return std::unexpected(offset.error());
    }
    auto limit = call.arg(cmd::online_match_review::limit);
    if (!limit) {
        return std::unexpected(limit.error());
    }
    auto page = mb_match::match_review_page(**store, *kind, *offset, *limit);
    if (!page) {
        return std::unexpected(std::move(page.error()));
    }
    return JsonReply{domain::wire::write_json(*page)};
}

// Accept and reject each declare their own track_id and mbid arguments, so Command selects which
// declarations are read, while decision selects what is done with them. Both arguments must decode
// before decide_match is called, so a bad mbid leaves the match undecided.
template <class Command>
CommandResult decide(CommandCall& call, mb_match::MatchDecision decision) {
    auto store = store_of(call);
    if (!store) {
        return std::unexpected(store.error());
    }
    auto track_id = call.arg(Command::track_id);
    if (!track_id) {
        return std::unexpected(track_id.error());
    }
    auto mbid = call.arg(Command::mbid);
    if (!mbid) {
        return std::unexpected(mbid.error());
    }
    auto decided = mb_match::decide_match(**store, decision, *track_id, *mbid);
    if (!decided) {
        return std::unexpected(std::move(decided.error()));
    }
    // The value decide_match returns is passed to the page unchanged.
    return json_value(nlohmann::json(*decided));
}

}  // namespace

// Start and stop name no pool, as they only signal the runner. The four others wait for a status
// read, a review page or a decision, so they ask for the blocking pool.
void register_match_commands(IpcRouter& router) {
    router.register_command(cmd::online_match_start::command_name, &online_match_start);
    router.register_command(cmd::online_match_stop::command_name, &online_match_stop);
    router.register_command(cmd::online_match_status::command_name, &online_match_status,
                            BodyPool::Blocking);
    router.register_command(cmd::online_match_review::command_name, &online_match_review,
                            BodyPool::Blocking);
    router.register_command(
        cmd::online_match_accept::command_name,
        [](CommandCall& call) {
            // The template argument and the decision are chosen separately and must agree:
            // accept's arguments paired with Reject would compile and carry out the opposite of
            // what was asked.
            return decide<cmd::online_match_accept>(call, mb_match::MatchDecision::Accept);
        },
        BodyPool::Blocking);
    router.register_command(
        cmd::online_match_reject::command_name,
        [](CommandCall& call) {
            return decide<cmd::online_match_reject>(call, mb_match::MatchDecision::Reject);
        },
        BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
