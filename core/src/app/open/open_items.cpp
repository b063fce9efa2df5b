// The body of an open request's task: folders asked about in turn, files admitted as opened
// files, and the play queue replaced with them.
#include <string>
#include <utility>

#include "app/open/open_steps.hpp"
#include "zuno/core/app/open/open_label.hpp"
#include "zuno/core/external/admit_external_files.hpp"
#include "zuno/core/external/external_file_registry.hpp"
#include "zuno/core/playback/playback_links.hpp"
#include "zuno/core/playback/steps/queue_steps.hpp"
#include "zuno/core/settings/settings_language.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app::open {
namespace {

namespace log = domain::log;

// What the items of one request gather as they are taken in order.
struct OpenWork {
    // Paths to play, in the order of the items.
    std::vector<std::filesystem::path> files;
    // Counts folders that took a turn, including those skipped or cancelled.
    std::size_t folders_asked = 0;
    // The path the queue's label is made from: the first folder chosen to play, or the only file.
    std::optional<std::filesystem::path> label_source;
};

// Picks the language for every dialog of the request; English when there are no settings.
const locale::LocaleTable& request_table(const ipc::AppState& state) {
    if (!state.settings) {
        return locale::english_table();
    }
    return locale::current_locale_table(SettingsLanguage(*state.settings));
}

// Shown and let go: the request does not wait for it to close.
void show_open_failed(const ipc::AppHandle& app, const locale::LocaleTable& table,
                      std::size_t failed) {
    auto service = app.states().find<dialogs::DialogService>();
    if (!service) {
        return;
    }
    dialogs::MessageDialogRequest request;
    request.kind = dialogs::MessageKind::Warning;
    request.buttons = dialogs::MessageButtons::Ok;
    request.title = std::string(locale::locale_text_or_english(table, "dialogs.open_failed_title"));
    const auto count = std::to_string(failed);
    request.body = locale::locale_format(table, "dialogs.open_failed_body", {{"count", count}});
    service->show_message(std::move(request), [](dialogs::MessageAnswer) {});
}

// Flattens the items into one list, with a folder's files standing where the folder stood: a.flac,
// a folder holding x.flac and y.flac, then b.flac gives a, x, y, b. Each folder question is
// answered before the next item is taken.
void take_items(const ipc::AppHandle& app, OpenPipeline& pipeline, const ipc::AppState& state,
                const locale::LocaleTable& table, const std::vector<OpenItem>& items,
                OpenWork& work) {
    for (const auto& item : items) {
        if (item.kind == OpenItemKind::File) {
            work.files.push_back(item.path);
            continue;
        }
        // Past the limit only folders are dropped; files later in the list are still taken.
        if (work.folders_asked >= kMaxFolderQuestions) {
            continue;
        }
        // Counted first: a folder that proves unusable still takes its turn.
        ++work.folders_asked;
        auto played = handle_open_folder(app, pipeline, state, item.path, table);
        if (!played) {
            continue;
        }
        work.files.insert(work.files.end(), std::make_move_iterator(played->files.begin()),
                          std::make_move_iterator(played->files.end()));
        // The first played folder names the queue; later ones only add files.
        if (!work.label_source) {
            work.label_source = std::move(played->folder);
        }
    }
}

}  // namespace

// Works in stages, each leaving early when nothing remains: collect the files, admit them to get
// ids, report the ones that failed, then play the rest. An error is returned only when playback
// itself reports one; run_open_request logs it.
std::expected<void, domain::AppError> open_items(const ipc::AppHandle& app, OpenPipeline& pipeline,
                                                 const std::vector<OpenItem>& items) {
    const auto state = app.states().find<ipc::AppState>();
    if (!state) {
        log::info(kOpenTarget, "Files were opened before startup finished; ignored");
        return {};
    }
    const auto& table = request_table(*state);
    OpenWork work;
    take_items(app, pipeline, *state, table, items, work);
    if (work.files.empty()) {
        return {};
    }
    // A single file handed over directly names the queue. A folder that held one file keeps the
    // folder's name, and several loose files leave the label empty.
    if (work.files.size() == 1 && !work.label_source) {
        work.label_source = work.files.front();
    }
    // Stays empty when there is no registry or the admission task failed, so every file then
    // counts as failed.
    std::vector<std::int64_t> ids;
    if (state->external_files) {
        auto admitted = await_blocking(*pipeline.runtime, [&] {
            return external::admit_external_files(work.files, *state->external_files,
                                                  pipeline.read_media);
        });
        if (admitted) {
            ids = std::move(*admitted);
        }
    }
    // With 5 files and 3 ids, 2 are reported. The subtraction is unsigned and relies on admission
    // giving no more than one id per file.
    const auto failed = work.files.size() - ids.size();
    if (failed > 0) {
        show_open_failed(app, table, failed);
    }
    // The warning has been shown by now, so a request with no admitted file ends without touching
    // the queue.
    if (ids.empty()) {
        return {};
    }
    domain::PlaySource source{domain::PlaySourceKind::External, std::nullopt,
                              open_source_label(work.label_source)};
    auto links = playback::playback_links(*state);
    // The source is moved from inside the task, so it must not be used after this call.
    auto played = await_blocking(*pipeline.runtime, [&] {
        return playback::queue_steps::play_queue_from(app, links, ids, 0, std::move(source));
    });
    // Only the failed task is logged here; an error from playback is passed on and logged by the
    // caller.
    if (!played) {
        log::warn(kOpenTarget, "Could not open the files", {{"error", "the playback task failed"}});
        return {};
    }
    return *played;
}

}  // namespace zuno::core::app::open
