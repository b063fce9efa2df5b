#pragma once
// The theme commands that show native dialogs, through the headless host over a real
// library.db: the scripted dialog service answers, the program's folders lie in the rig's
// temporary folder, and a seam makes a theme task throw. One rig serves a whole suite; each test
// starts with a fresh theme store (empty import slot, token counter at 1) and a themes folder
// that holds the built-in files only.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "library/hosted_roots_rig.hpp"
#include "zuno/core/commands/app/app_commands.hpp"
#include "zuno/core/commands/ledger/ledger_commands.hpp"
#include "zuno/core/commands/theme/theme_commands.hpp"
#include "zuno/core/dialogs/dialog_turn.hpp"
#include "zuno/core/theme/theme_store.hpp"
#include "zuno/testing/eventually.hpp"

namespace zuno::core::theme::testing {

namespace stdfs = std::filesystem;

inline std::string file_bytes(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void put_file(const stdfs::path& path, std::string_view bytes) {
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every entry under a folder by its relative path: its bytes, or a mark for a folder.
inline std::map<std::string, std::string> folder_snapshot(const stdfs::path& folder) {
    std::map<std::string, std::string> out;
    std::error_code error;
    if (!stdfs::is_directory(folder, error)) {
        out["<not a folder>"] = file_bytes(folder);
        return out;
    }
    for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
        const auto relative = stdfs::relative(entry.path(), folder).string();
        out[relative] = entry.is_directory() ? "<folder>" : file_bytes(entry.path());
    }
    return out;
}

class ThemeDialogRig {
  public:
    explicit ThemeDialogRig(domain::LibrarySettings library = domain::library_settings_default())
        : rig_("en", std::move(library)) {
        auto folders = std::make_shared<ipc::AppFolders>(*rig_.roots.syncer().folders);
        folders->themes = folders->config / "themes";
        folders->logs = rig_.roots.disk().parent_path() / "logs";
        stdfs::create_directories(folders->logs);
        stdfs::create_directories(folders->config / "backgrounds");
        rig_.state->folders = folders;
        ipc::register_theme_commands(
            rig_.host.router(), rig_.host.runtime().blocking(),
            ipc::ThemeCommandOptions{[failing = failing_](std::string_view) {
                if (failing->load())
                    throw std::runtime_error("seam: the task throws");
            }});
        ipc::register_app_commands(rig_.host.router(), {});
        ipc::register_ledger_commands(rig_.host.router());
    }

    // A fresh store and a themes folder of the built-in files only; no dialog held.
    void reset() {
        while (dialogs().answer_held(std::nullopt)) {
        }
        failing_->store(false);
        const auto themes = config() / "themes";
        stdfs::remove_all(themes);
        stdfs::create_directories(themes);
        rig_.state->themes = std::make_shared<ThemeStore>(rig_.state->folders);
        extract_builtin_themes(*rig_.state->themes);
    }

    ipc::InvokeOutcome call(std::string_view command,
                            nlohmann::json args = nlohmann::json::object()) {
        return rig_.call(command, std::move(args));
    }
    std::string code_of(const ipc::InvokeOutcome& outcome) { return rig_.code_of(outcome); }
    static std::string message_of(const ipc::InvokeOutcome& outcome) {
        return outcome.resolved() ? "" : outcome.value().value("message", outcome.json);
    }
    static std::string severity_of(const ipc::InvokeOutcome& outcome) {
        return outcome.resolved() ? "" : outcome.value().value("severity", "");
    }

    // The command with the dialog answering `step`.
    ipc::InvokeOutcome with_dialog(dialogs::DialogStep step, std::string_view command,
                                   nlohmann::json args = nlohmann::json::object()) {
        dialogs().push(std::move(step));
        return call(command, std::move(args));
    }
    ipc::InvokeOutcome import_file(const stdfs::path& path) {
        return with_dialog(dialogs::DialogStep::choose(path), "theme_import_open");
    }
    ipc::InvokeOutcome confirm(std::uint32_t token) {
        return call("theme_import_confirm", {{"token", token}});
    }

    // A command whose dialog is held open until the test answers it.
    struct Pending {
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        std::shared_ptr<ipc::ReplyKind> kind = std::make_shared<ipc::ReplyKind>();
        std::shared_ptr<std::string> json = std::make_shared<std::string>();
    };
    Pending start_held(std::string_view command, nlohmann::json args = nlohmann::json::object()) {
        const auto before = dialogs().held();
        dialogs().push(dialogs::DialogStep::hold());
        Pending pending;
        rig_.host.router().invoke({std::string(command),
                                   std::move(args),
                                   {},
                                   [pending](ipc::ReplyKind kind, std::string text) {
                                       *pending.kind = kind;
                                       *pending.json = std::move(text);
                                       *pending.done = true;
                                   }});
        EXPECT_TRUE(zuno::testing::eventually(
            [&] {
                rig_.host.main_thread().run_pending();
                return dialogs().held() == before + 1;
            },
            std::chrono::seconds(30)));
        return pending;
    }
    bool wait_for(const Pending& pending) {
        return rig_.host.main_thread().run_until([&] { return pending.done->load(); },
                                                 std::chrono::seconds(60));
    }

    // Whether the one-dialog turn is free now.
    bool turn_is_free() {
        return !rig_.host.app().states().find_or_create<dialogs::NativeDialogFlag>()->open.load();
    }

    void fail_tasks(bool on) { failing_->store(on); }

    dialogs::ScriptedDialogService& dialogs() { return *rig_.dialogs; }
    ThemeStore& store() { return *rig_.state->themes; }
    stdfs::path config() const { return rig_.state->folders->config; }
    stdfs::path themes() const { return config() / "themes"; }
    stdfs::path backgrounds() const { return config() / "backgrounds"; }
    library::testing::HostedRootsRig& hosted() { return rig_; }
    // A folder outside every folder the program protects.
    stdfs::path outside(const stdfs::path& relative) const { return rig_.roots.folder(relative); }

  private:
    library::testing::HostedRootsRig rig_;
    std::shared_ptr<std::atomic<bool>> failing_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace zuno::core::theme::testing
