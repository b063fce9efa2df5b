// The question asked for a handed folder and its two actions.
#include <string>
#include <utility>

#include "app/open/open_steps.hpp"
#include "zuno/core/app/open/dropped_folder.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/library/library_folder_checks.hpp"
#include "zuno/core/library/library_roots.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::app::open {
namespace {

namespace log = domain::log;

// What the question needs to know about a folder. add_offered decides both which buttons are shown
// and how the answer is read, so the two must come from the same value.
struct ResolvedFolder {
    std::filesystem::path canonical;
    bool add_offered = false;
};

// On the blocking pool: the canonical folder, and whether it may become a library root.
std::optional<ResolvedFolder> resolve_for_question(OpenPipeline& pipeline,
                                                   const std::filesystem::path& folder) {
    auto canonical = resolve_dropped_folder(folder);
    if (!canonical) {
        return std::nullopt;
    }
    // Stays empty when the pipeline has no home_folder function; the system folder check then runs
    // without a home.
    std::optional<std::filesystem::path> home;
    if (pipeline.home_folder) {
        home = pipeline.home_folder();
    }
    // Worked out before the next line moves the path away.
    const bool system = library::is_system_folder(*canonical, home);
    return ResolvedFolder{std::move(*canonical), !system};
}

// Builds the dialog in one of two shapes, with or without the offer to add the folder. The path is
// shown through a lossy UTF-8 conversion, so a name that is not valid text can still be displayed.
dialogs::MessageDialogRequest folder_question(const locale::LocaleTable& table,
                                              const ResolvedFolder& folder) {
    dialogs::MessageDialogRequest request;
    request.kind = dialogs::MessageKind::Information;
    request.title = std::string(locale::locale_text_or_english(table, "dialogs.drop_folder_title"));
    const auto shown = domain::text::utf8_lossy(folder.canonical.native());
    request.body = locale::locale_format(table, "dialogs.drop_folder_body", {{"folder", shown}});
    const auto caption = [&table](std::string_view key) {
        return std::string(locale::locale_text_or_english(table, key));
    };
    // Captions follow the order of the buttons: Yes adds, No plays, Cancel leaves. In the other
    // shape Ok plays. drop_folder_choice relies on this pairing, so change both together.
    if (folder.add_offered) {
        request.buttons = dialogs::MessageButtons::YesNoCancel;
        request.captions = {caption("dialogs.drop_folder_add"), caption("dialogs.drop_folder_play"),
                            caption("dialogs.drop_folder_cancel")};
    } else {
        request.buttons = dialogs::MessageButtons::OkCancel;
        request.captions = {caption("dialogs.drop_folder_play"),
                            caption("dialogs.drop_folder_cancel")};
    }
    return request;
}

// Registers the folder on the blocking pool and announces the change only when that succeeded.
// Each failure is logged and ends here; the caller is not told.
void add_folder_to_library(const ipc::AppHandle& app, OpenPipeline& pipeline,
                           const ipc::AppState& state, const std::filesystem::path& folder) {
    if (!state.store || !state.library_sync) {
        log::warn(kOpenTarget, "Could not add the dropped folder",
                  {{"error", "the library is not available"}});
        return;
    }
    // Capturing by reference works because await_blocking does not return before the task has
    // finished.
    auto added = await_blocking(*pipeline.runtime, [&] {
        return library::register_library_root(*state.store, *state.library_sync, folder);
    });
    // Two layers: the outer optional is empty when the task itself failed, the inner result
    // carries the error of the registration.
    if (!added) {
        log::warn(kOpenTarget, "Could not add the dropped folder",
                  {{"error", "the blocking task failed"}});
        return;
    }
    if (!*added) {
        log::warn(kOpenTarget, "Could not add the dropped folder",
                  {{"error", added->error().display()}});
        return;
    }
    ipc::events::emit_library_changed(app);
}

}  // namespace

// Blocks the calling thread until the dialog is answered or its callback is destroyed.
dialogs::MessageAnswer await_message_answer(dialogs::DialogService* service,
                                            dialogs::MessageDialogRequest request) {
    if (service == nullptr) {
        return dialogs::MessageAnswer::Closed;
    }
    // std::promise can only be moved; the shared pointer lets the callback be copied.
    auto promise = std::make_shared<std::promise<dialogs::MessageAnswer>>();
    // The future must be taken before the promise is moved into the callback below.
    auto answer = promise->get_future();
    // The callback holds the only reference: let go uncalled, it breaks the promise.
    service->show_message(std::move(request),
                          [promise = std::move(promise)](dialogs::MessageAnswer given) {
                              try {
                                  promise->set_value(given);
                              } catch (const std::future_error&) {
                                  // A second answer is ignored.
                              }
                          });
    try {
        // Throws future_error when the promise was broken, which is turned into Closed and so ends
        // as Cancel in drop_folder_choice.
        return answer.get();
    } catch (const std::future_error&) {
        return dialogs::MessageAnswer::Closed;
    }
}

// Resolves and walks the folder on the blocking pool, while the question is waited for on the
// task's own thread. Everything after the first step uses the canonical path, not the one handed
// in.
std::optional<FolderPlay> handle_open_folder(const ipc::AppHandle& app, OpenPipeline& pipeline,
                                             const ipc::AppState& state,
                                             const std::filesystem::path& folder,
                                             const locale::LocaleTable& table) {
    auto resolved =
        await_blocking(*pipeline.runtime, [&] { return resolve_for_question(pipeline, folder); });
    // Empty outside when the task failed, empty inside when the path could not be made canonical.
    if (!resolved || !*resolved) {
        return std::nullopt;  // vanished or unreadable: skipped without a message
    }
    const ResolvedFolder& chosen = **resolved;
    auto service = app.states().find<dialogs::DialogService>();
    const auto answer = await_message_answer(service.get(), folder_question(table, chosen));
    switch (drop_folder_choice(answer, chosen.add_offered)) {
        case DropFolderChoice::Add:
            add_folder_to_library(app, pipeline, state, chosen.canonical);
            // Adding does not also play the folder, and a failed add returns the same as a
            // successful one.
            return std::nullopt;
        case DropFolderChoice::Cancel:
            return std::nullopt;
        case DropFolderChoice::Play:
            break;
    }
    auto walked =
        await_blocking(*pipeline.runtime, [&] { return collect_folder_audio(chosen.canonical); });
    // Filled with the folder first, so a walk whose task failed still returns a play, only with no
    // files.
    FolderPlay play{{}, chosen.canonical};
    if (walked) {
        if (walked->cut_short) {
            log::info(kOpenTarget, "The dropped folder was cut short",
                      {{"folder", domain::text::utf8_lossy(chosen.canonical.native())}});
        }
        play.files = std::move(walked->files);
    }
    return play;
}

}  // namespace zuno::core::app::open
