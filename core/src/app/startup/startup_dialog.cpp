/*
 * Reports a failed start and ends the process with status 1, so it does not return to its caller.
 * The failure is logged first, before any text is built or display is needed, then shown in a
 * dialog.
 */
#include "zuno/core/app/startup_dialog.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/gtk/display.hpp"
#include "zuno/domain/log.hpp"

namespace zuno::core::app {

void startup_error_dialog(const StartupError& error,
                          const std::optional<std::filesystem::path>& logs_folder,
                          const std::function<void()>& before_exit,
                          std::function<void()>* close_while_shown) {
    namespace log = domain::log;
    log::error(kFatalTarget, "Zuno failed to start", {{"error", fatal_error_summary(error)}});
    const auto language = preferred_ui_language(process_environment());
    // `tag` is a view into `language`, which must therefore live until the table has been chosen.
    std::optional<std::string_view> tag;
    if (language) {
        tag = *language;
    }
    const FatalDialogText text =
        fatal_dialog_text(error, logs_folder, fatal_dialog_locale_table(tag));
    if (platform::gtk::show_error_message(text.title, text.body, close_while_shown)) {
        log::info(kFatalTarget, "Startup error dialog closed");
    } else {
        std::fprintf(stderr,
                     "zuno_player: no display is available, so the start-up failure is "
                     "reported here.\n\n%s\n\n%s\n",
                     text.title.c_str(), text.body.c_str());
    }
    // The last chance for the caller's clean-up, since `_Exit` runs neither destructors nor
    // `atexit` handlers.
    if (before_exit) {
        before_exit();
    }
    // Flushes every open output stream, because `_Exit` need not write out buffered data.
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace zuno::core::app
