// cover_options, cover_online_find, cover_online_apply, cover_choose_file and cover_revert.
// cover_choose_file holds the one native-dialog turn from before its dialog until its answer,
// the read, the cover task and the store write included.
#include "zuno/core/commands/online/cover_online_commands.hpp"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/dialog_command_run.hpp"
#include "zuno/core/cover_online/cover_choice.hpp"
#include "zuno/core/cover_online/cover_search.hpp"
#include "zuno/core/dialogs/dialog_service.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/covers.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/locale/locale.hpp"
#include "zuno/core/runtime/blocking_pool.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/store/covers.hpp"

namespace zuno::core::ipc {
namespace {

constexpr std::string_view kCoverChosenPathMessage = "Failed to process the selected file path";

// Shared by the commands that start a cover task. The pool is held by reference, so it must
// outlive the registrations and the pending dialog callbacks.
struct CoverCommands {
    runtime::BlockingPool& blocking;
};

// What every cover command needs of the application state.
struct CoverCall {
    // An owning handle, so a dialog callback that copies it can still use the state after the
    // command has returned.
    std::shared_ptr<AppState> state;
    // Already checked by validate_id when it comes from cover_call.
    std::int64_t album_id = 0;
};

// The common start of the five commands, with the command type supplying its own album_id
// argument. It checks the state, then the argument, then the id, then the store, and the first
// failure is the one reported.
template <class Command>
std::expected<CoverCall, CommandFailure> cover_call(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto album_id = call.arg(Command::album_id);
    if (!album_id) {
        return std::unexpected(std::move(album_id.error()));
    }
    if (auto checked = validate_id(*album_id, "album_id"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // Tested here once, so the commands can dereference the store without a test of their own.
    if (!(*state)->store) {
        return std::unexpected(PlainRejection{missing_state_text("store", call.command())});
    }
    return CoverCall{*state, *album_id};
}

// Needed by three of the commands. It is kept apart from cover_call so that choosing a file and
// reverting also work without the online part.
std::expected<std::reference_wrapper<online::OnlineContext>, CommandFailure> cover_online_context(
    CommandCall& call, const AppState& state) {
    if (!state.online) {
        return std::unexpected(PlainRejection{missing_state_text("online", call.command())});
    }
    // A reference wrapper, because std::expected cannot hold a plain reference. It points into the
    // state, so the caller must hold on to its CoverCall while using it.
    return std::ref(*state.online);
}

// Pairs the pool with the cover storage of the state. The task points to the pool and does not own
// it.
cover_online::CoverTask cover_task_of(const CoverCommands& commands, const AppState& state) {
    return cover_online::CoverTask{&commands.blocking, state.covers};
}

// No hash becomes null, which the caller sees as an album without a set cover.
JsonReply cover_hash_reply(const std::optional<std::string>& hash) {
    return hash ? json_value(nlohmann::json(*hash)) : json_null();
}

// The answer of a command that may have set a cover: the event first, once something was set.
CommandResult chosen_cover_reply(const AppHandle& app,
                                 std::expected<std::optional<std::string>, domain::AppError> set) {
    // Three cases are told apart. An error is passed on, an empty optional is a success that set
    // nothing and gives null without an event, and a hash gives the event and then the hash.
    if (!set) {
        return std::unexpected(std::move(set.error()));
    }
    if (*set) {
        events::emit_library_changed(app);
    }
    return cover_hash_reply(*set);
}

// Reads the choices for an album and changes nothing, so it sends no event and needs no cover
// task.
CommandResult cover_options(CommandCall& call) {
    auto cover = cover_call<cmd::cover_options>(call);
    if (!cover) {
        return std::unexpected(std::move(cover.error()));
    }
    auto context = cover_online_context(call, *cover->state);
    if (!context) {
        return std::unexpected(std::move(context.error()));
    }
    auto options = cover_online::cover_options_of(*cover->state->store, *context, cover->album_id);
    if (!options) {
        return std::unexpected(std::move(options.error()));
    }
    return JsonReply{domain::wire::write_json(*options)};
}

// Searches for covers and answers what was found. It receives a cover task but sends no library
// event, because a cover is chosen through the apply command.
CommandResult cover_online_find(CommandCall& call, const CoverCommands& commands) {
    auto cover = cover_call<cmd::cover_online_find>(call);
    if (!cover) {
        return std::unexpected(std::move(cover.error()));
    }
    auto context = cover_online_context(call, *cover->state);
    if (!context) {
        return std::unexpected(std::move(context.error()));
    }
    auto found = cover_online::find_album_covers(
        *cover->state->store, *context, cover_task_of(commands, *cover->state), cover->album_id);
    if (!found) {
        return std::unexpected(std::move(found.error()));
    }
    return JsonReply{domain::wire::write_json(*found)};
}

// Sets the online picture that the caller names as the cover of the album. The reply and the event
// follow the common rule of chosen_cover_reply.
CommandResult cover_online_apply(CommandCall& call, const CoverCommands& commands) {
    auto cover = cover_call<cmd::cover_online_apply>(call);
    if (!cover) {
        return std::unexpected(std::move(cover.error()));
    }
    auto image_text = call.arg(cmd::cover_online_apply::image_id);
    if (!image_text) {
        return std::unexpected(std::move(image_text.error()));
    }
    // The id arrives as text and must parse before anything else is tried. A malformed one is
    // therefore an argument error even when the online part is missing.
    const auto image_id = cover_online::parse_cover_image_id(*image_text);
    if (!image_id) {
        return std::unexpected(invalid_argument("image_id"));
    }
    auto context = cover_online_context(call, *cover->state);
    if (!context) {
        return std::unexpected(std::move(context.error()));
    }
    return chosen_cover_reply(
        call.app(), cover_online::apply_online_cover(*cover->state->store, *context,
                                                     cover_task_of(commands, *cover->state),
                                                     cover->album_id, *image_id));
}

// Serves the dialog title and the filter name. The text follows the language set at the time of
// the call, with English for a key that the table lacks.
std::string cover_dialog_text(const AppState& state, std::string_view key) {
    const auto& table = locale::current_locale_table(SettingsLanguage(*state.settings));
    return std::string(locale::locale_text_or_english(table, key));
}

// On the blocking pool, once a file was chosen: the path, the read, the cover task, the write.
CommandResult use_chosen_picture(const AppHandle& app, const AppState& state,
                                 const CoverCommands& commands, std::int64_t album_id,
                                 const dialogs::DialogEntry& entry) {
    // An entry that gives no path ends here, before the album or the store is touched.
    auto path = dialogs::dialog_path_result(entry, kCoverChosenPathMessage);
    if (!path) {
        return std::unexpected(std::move(path.error()));
    }
    // Reading the file, making the cover and writing the store all happen in this one call, and
    // its result is answered like that of an online cover.
    return chosen_cover_reply(
        app, cover_online::use_picture_file(*state.store, cover_task_of(commands, state), album_id,
                                            *path));
}

// Takes the shared pointer and not a reference like its neighbours, because the dialog's answer
// and the pool job come after this call has returned and must keep the commands alive.
CommandResult cover_choose_file(CommandCall& call, const std::shared_ptr<CoverCommands>& commands) {
    auto cover = cover_call<cmd::cover_choose_file>(call);
    if (!cover) {
        return std::unexpected(std::move(cover.error()));
    }
    auto dialog_service = call.state<dialogs::DialogService>("dialogs");
    if (!dialog_service) {
        return std::unexpected(std::move(dialog_service.error()));
    }
    // The same flag as for the lyrics dialogs, so one native dialog at a time is open across both
    // families. It is taken last, after the checks that can return an error.
    auto turn =
        dialogs::take_dialog_turn(call.app().states().find_or_create<dialogs::NativeDialogFlag>());
    if (!turn) {
        return json_null();  // another native dialog is open
    }
    // The run now owns the turn and the deferred reply. From here on each path has to end in
    // run->finish, and an error can no longer be returned.
    auto run = std::make_shared<DialogCommandRun>(call.defer(), std::move(*turn), json_null());
    // Title and filter name are both translated. The filter just narrows what the dialog offers,
    // and the chosen file is judged later when it is read.
    auto request = dialogs::add_dialog_filter(
        dialogs::OpenDialogRequest{cover_dialog_text(*cover->state, "dialogs.cover_file"), {}},
        cover_dialog_text(*cover->state, "dialogs.image_filter"),
        std::vector<std::string>{"jpg", "jpeg", "png", "webp"});
    (*dialog_service)
        ->pick_open_file(
            std::move(request), [run, commands, app = call.app(), state = cover->state,
                                 album_id = cover->album_id](dialogs::DialogAnswer answer) {
                // No file was chosen. The answer is null, the same as for a busy dialog turn, so
                // the caller cannot tell the two apart.
                if (!answer) {
                    run->finish(json_null());
                    return;
                }
                // Copies of the handles go into the job, so the application state and the commands
                // last until the picture has been stored and answered.
                const bool posted = commands->blocking.post([run, commands, app, state, album_id,
                                                             entry = std::move(*answer)] {
                    // An exception becomes the general cover task error. Unlike in the lyrics
                    // commands, its message is not attached.
                    try {
                        run->finish(use_chosen_picture(app, *state, *commands, album_id, entry));
                    } catch (...) {
                        run->finish(std::unexpected(cover_online::cover_task_failed()));
                    }
                });
                // The pool took no job, so nobody else will answer, and the same error is given
                // from here.
                if (!posted) {
                    run->finish(std::unexpected(cover_online::cover_task_failed()));
                }
            });
    return json_null();  // not sent: the reply is deferred
}

// Takes back the choice made for an album and answers the hash that applies afterwards, or null.
// It works on the store alone, so it needs neither the online part nor a cover task.
CommandResult cover_revert(CommandCall& call) {
    auto cover = cover_call<cmd::cover_revert>(call);
    if (!cover) {
        return std::unexpected(std::move(cover.error()));
    }
    // The error is passed on as it comes, without the conversion that other store calls need.
    auto reverted = store::revert_album_cover(*cover->state->store, cover->album_id);
    if (!reverted) {
        return std::unexpected(std::move(reverted.error()));
    }
    // Also for an album without a choice, without a cover, or that does not exist.
    events::emit_library_changed(call.app());
    return cover_hash_reply(*reverted);
}

}  // namespace

void register_cover_online_commands(IpcRouter& router, runtime::BlockingPool& blocking) {
    // One shared instance for the three commands that need the pool. The options and the revert
    // are registered as plain functions because the call gives them all they use.
    auto commands = std::make_shared<CoverCommands>(CoverCommands{blocking});
    router.register_command(cmd::cover_options::command_name, &cover_options, BodyPool::Blocking);
    router.register_command(
        cmd::cover_online_find::command_name,
        [commands](CommandCall& call) { return cover_online_find(call, *commands); },
        BodyPool::Blocking);
    router.register_command(
        cmd::cover_online_apply::command_name,
        [commands](CommandCall& call) { return cover_online_apply(call, *commands); },
        BodyPool::Blocking);
    router.register_command(
        cmd::cover_choose_file::command_name,
        [commands](CommandCall& call) { return cover_choose_file(call, commands); },
        BodyPool::Blocking);
    router.register_command(cmd::cover_revert::command_name, &cover_revert, BodyPool::Blocking);
}

}  // namespace zuno::core::ipc
