/*
 * Lets a test run the update commands from check to install and then read back what each step did.
 * A test calls build_for_commands first, since offer, settled and make_ready all use the service
 * it creates. offer() publishes a manifest that matches the given bytes and runs the check through
 * the host; settled() then waits for a download to end, while make_ready() skips the download and
 * puts the service straight into Ready. What came out is read from update_events(), outside(),
 * opened_ and updates_files(). FakePkexec stands apart and takes the place of the system's program
 * on PATH for as long as it lives.
 */
#pragma once
// The update commands through the headless host: the update service against the loopback
// update host (its manifest signed at test time), over a real library.db for the settings, with
// `update:changed` going to the host's recorded events, a scripted dialog service, the quiet
// period on a manual clock, the online confirmations beside it, and the install's reach outside
// the program recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "helpers/manual_clock.hpp"
#include "update_rig.hpp"
#include "zuno/core/commands/online/online_commands.hpp"
#include "zuno/core/commands/update/update_commands.hpp"
#include "zuno/core/dialogs/scripted_dialog_service.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/headless_host.hpp"
#include "zuno/core/online/build_online_context.hpp"
#include "zuno/core/online/confirm_gate.hpp"
#include "zuno/core/settings/settings_service.hpp"
#include "zuno/core/update/update_download.hpp"
#include "zuno/core/update/update_install.hpp"
#include "zuno/online/update/sha256_digest.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::update::test_rig {

// Lower-case hex with the high half of each byte first: 0xa3 gives '3' for 0xa3 & 0x0f after 'a'
// for 0xa3 >> 4, so "a3". A SHA-256 digest of 32 bytes becomes 64 characters.
inline std::string hex_of(const zuno::online::Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const auto byte : digest) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0x0f]);
    }
    return out;
}

// Used for the manifest entry, the download route and the file in the updates folder, so the three
// agree.
inline constexpr std::string_view kDebName = "Zuno_1.5.0_amd64.deb";

// A signed manifest of 1.5.0 whose files are `body` as the .deb (unless left out) and a
// Windows setup program of the same bytes.
inline std::string download_manifest(const std::string& body, bool with_deb = true) {
    json files = json::object();
    // Size and hash come from the body itself, so a download that delivers exactly these bytes
    // passes verification; a test of a bad download serves other bytes than it gave here.
    const json entry = {{"size", body.size()}, {"sha256", hex_of(zuno::online::sha256_of(body))}};
    files["windows-x86_64-nsis"] = entry;
    files["windows-x86_64-nsis"]["name"] = "Zuno_1.5.0_x64-setup.exe";
    // Without this entry the version is still announced, but there is no file for a .deb install.
    if (with_deb) {
        files["linux-x86_64-deb"] = entry;
        files["linux-x86_64-deb"]["name"] = std::string(kDebName);
    }
    return json{{"schema", 1},
                {"version", "1.5.0"},
                {"date", "2026-12-01"},
                {"notes", "Fixes."},
                {"files", files}}
        .dump();
}

inline std::string download_path(std::string_view name) {
    return std::string(kDownloadsPath) + std::string(name);
}

// A `pkexec` of the test's own, first on PATH: it writes its arguments, one a line, then a line
// "--", to `calls`, and exits with the code in `exit-code` (0 when there is none).
class FakePkexec {
  public:
    FakePkexec() {
        const auto script = folder_.path() / "pkexec";
        // The stream is a temporary, closed at the end of the statement. The script is thus
        // complete on disk, and no longer open for writing, before anything runs it.
        std::ofstream(script)
            << "#!/bin/sh\n"
               "here=$(dirname \"$0\")\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$here/calls\"\n"
               "printf -- '--\\n' >> \"$here/calls\"\n"
               "code=$(cat \"$here/exit-code\" 2>/dev/null || echo 0)\n"
               "exit \"$code\"\n";
        // A newly written file has no execute permission, and without it the search through PATH
        // would pass the script over.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer getenv returned. The optional
        // keeps an unset PATH apart from an empty one, so the destructor can restore either.
        saved_path_ = path != nullptr ? std::optional<std::string>(path) : std::nullopt;
        ::setenv("PATH",
                 (folder_.path().string() + ":" + saved_path_.value_or("/usr/bin:/bin")).c_str(),
                 1);
    }
    // PATH belongs to the whole process, so it is put back here. This body runs before folder_ is
    // destroyed, so PATH does not point at a deleted folder.
    ~FakePkexec() {
        if (saved_path_) {
            ::setenv("PATH", saved_path_->c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
    }
    FakePkexec(const FakePkexec&) = delete;
    FakePkexec& operator=(const FakePkexec&) = delete;

    // Applies to every later run until it is called again, because the script reads the file each
    // time it starts.
    void exit_with(int code) { std::ofstream(folder_.path() / "exit-code") << code << "\n"; }
    // Each run's arguments.
    std::vector<std::vector<std::string>> calls() const {
        // Rebuilds the runs from the script's lines: "a", "b", "--" become one run {a, b}. With no
        // file, because nothing was run, the list is empty. Lines without a closing "--" are not
        // returned, so a run still being written does not show up half done.
        std::vector<std::vector<std::string>> runs;
        std::ifstream in(folder_.path() / "calls");
        std::vector<std::string> current;
        for (std::string line; std::getline(in, line);) {
            if (line == "--") {
                runs.push_back(std::move(current));
                // A moved-from vector has no promised content; clearing it makes sure the next run
                // starts empty.
                current.clear();
            } else {
                current.push_back(line);
            }
        }
        return runs;
    }

  private:
    testing::TempFolder folder_{"zuno-pkexec"};
    std::optional<std::string> saved_path_;
};

class UpdateCommandsRig : public UpdateRig {
  protected:
    UpdateCommandsRig() {
        auto opened = store::open_store(folder_.path() / "library.db");
        if (!opened) {
            // Thrown because a constructor cannot use ASSERT, which returns from the function, and
            // nothing below works without a store.
            throw std::runtime_error(opened.error().debug());
        }
        store_ = opened->store;
        sql_.emplace(folder_.path() / "library.db");
        // Writes every settings group with its defaults, so the database and the SettingsService
        // built next start from the same values.
        for (std::size_t i = 0; i < domain::kSettingsGroupCount; ++i) {
            EXPECT_TRUE(persist_settings_group(store_, domain::Settings{},
                                               static_cast<domain::SettingsGroup>(i)));
        }
        settings_ = std::make_shared<SettingsService>(
            store_, domain::Settings{}, ipc::events::make_app_event_sink(host_.app()));
        state_ = std::make_shared<ipc::AppState>();
        state_->store = std::make_shared<const store::Store>(store_);
        state_->settings = settings_;
        state_->safe_mode = safe_mode_;
        state_->online = online::build_online_context(store_, settings_, state_->safe_mode);
        host_.app().states().manage(state_);
        // States are looked up by type, so the scripted service is registered under its interface
        // type. dialogs_ keeps the concrete type for the tests to script.
        host_.app().states().manage(std::shared_ptr<dialogs::DialogService>(dialogs_));
        host_.app().states().manage(std::make_shared<online::ConfirmGate>(confirm_clock_));
        ipc::UpdateCommandOptions options;
        options.open_link = [this](const std::string& uri) -> std::expected<void, std::string> {
            // Recorded before the failure is decided, so a test sees the link that was tried even
            // when opening it fails.
            opened_.push_back(uri);
            if (open_failure_) {
                return std::unexpected(*open_failure_);
            }
            return {};
        };
        options.download_page = "https://pelmark.app/apps/zuno";
        ipc::register_update_commands(host_.router(), host_.runtime().blocking(),
                                      std::move(options));
        ipc::register_online_commands(host_.router(), host_.runtime().blocking());
    }
    ~UpdateCommandsRig() override {
        // The runtime stops first, because a command still running on it may use the store. Only
        // then are the SQL connection and the store's pools closed, and the base's folder with the
        // database goes last.
        host_.runtime().shutdown(std::chrono::seconds(5));
        sql_.reset();
        store::close_store_pools(store_);
    }

    // Builds the service with `update:changed` reaching the host, and the install's reach
    // recorded: the relaunch and the exit status, in order.
    std::shared_ptr<UpdateService> build_for_commands(UpdateServiceParts p) {
        // Wraps the notifier already in the parts: the capture takes the old one before the
        // assignment replaces it, so notified() keeps working beside the host's events.
        p.notifier = [recorded = p.notifier,
                      emit = ipc::events::update_status_listener(host_.app())](UpdateStatusDto s) {
            // Passes a copy, and so has to come before the line that moves the status away.
            recorded(s);
            emit(std::move(s));
        };
        build(std::move(p));
        // Set after build(), which creates the service; before this the commands' state holds no
        // update service.
        state_->updates = service;
        InstallSeams seams;
        // Both outside effects only leave a line in one shared list, so a test can check their
        // order as well as whether they happened, and the test process goes on running.
        seams.start_relaunch = [this] { record_outside("relaunch"); };
        seams.request_exit = [this](int status) {
            record_outside("exit " + std::to_string(status));
        };
        service->set_install_seams(std::move(seams));
        return service;
    }
    std::shared_ptr<UpdateService> build_for_commands() { return build_for_commands(parts()); }

    // The signed manifest of `body` and the download's replies; then a check makes the update
    // available.
    void offer(const std::string& body, json download_replies, bool with_deb = true) {
        // Needs a service from build_for_commands. The ASSERTs below only leave this function, so
        // a test that must not go on after a failed offer has to check for that itself.
        const std::string manifest = download_manifest(body, with_deb);
        serve(manifest, keys_->sign(manifest, std::string(kLabel)));
        service_->route(std::string(kHost), download_path(kDebName), std::move(download_replies));
        const auto checked = host_.invoke("update_check");
        ASSERT_TRUE(checked.resolved()) << checked.json;
        ASSERT_EQ(checked.value()["phase"], "available") << checked.json;
    }
    void offer(const std::string& body) {
        // The plain case: the host delivers exactly the bytes the manifest describes.
        offer(body, json::array({{{"status", 200}, {"body", body}}}));
    }
    static json body_reply(const std::string& body) {
        return json::array({{{"status", 200}, {"body", body}}});
    }
    std::size_t download_hits() {
        return service_->hit_count(std::string(kHost), download_path(kDebName));
    }

    // Waits until the phase is one of the download's ends.
    UpdateStatusDto settled() {
        // Ready or Failed left over from an earlier step meets this wait at once, so call it after
        // the new download has changed the phase.
        EXPECT_TRUE(testing::eventually([&] {
            const auto phase = update_status_snapshot(*service).phase;
            return phase == UpdatePhase::Ready || phase == UpdatePhase::Failed;
        }));
        // The phase can change shortly before the lock is released. Waiting for both lets the next
        // command claim the lock instead of finding it held.
        EXPECT_TRUE(testing::eventually([&] { return !service->check_lock().held(); }));
        return update_status_snapshot(*service);
    }
    std::filesystem::path updates_folder() const { return folders_->local / "updates"; }
    std::vector<std::string> updates_files() const {
        std::vector<std::string> names;
        // With the error code a missing folder gives an empty list instead of an exception. The
        // order of the names is not fixed, so a test with several files has to sort them.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(updates_folder(), ec)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    // A verified download waiting in `updates`, as a download leaves it.
    std::filesystem::path make_ready(const std::string& body,
                                     std::string name = std::string(kDebName)) {
        std::filesystem::create_directories(updates_folder());
        const auto path = updates_folder() / name;
        // Closed at the end of the statement, so the whole file is on disk before the state says
        // Ready.
        std::ofstream(path, std::ios::binary) << body;
        // Changes the state without a notification, so no event comes from this step. Size and
        // hash are those of the body; a test can alter the file afterwards to make the two
        // disagree.
        service->with_state([&](UpdateState& state) {
            state.phase = UpdatePhase::Ready;
            state.downloaded = path;
            state.downloaded_file =
                zuno::online::UpdateFile{name, body.size(), zuno::online::sha256_of(body)};
        });
        return path;
    }
    // Keeps the order in which the host recorded the events, and leaves out the other events the
    // same host receives, such as those of the settings.
    std::vector<json> update_events() {
        std::vector<json> events;
        for (const auto& event : host_.events()) {
            if (event.name == "update:changed") {
                events.push_back(json::parse(event.json));
            }
        }
        return events;
    }
    std::vector<std::string> outside() const {
        // The list is copied while the lock is held, so the caller can read its copy while an
        // install on another thread adds to the original.
        const std::lock_guard lock(outside_mutex_);
        return outside_;
    }

    store::Store store_;
    std::optional<zuno::testing::SqlFile> sql_;
    ipc::HeadlessHost host_;
    std::shared_ptr<ipc::AppState> state_;
    std::shared_ptr<dialogs::ScriptedDialogService> dialogs_ =
        std::make_shared<dialogs::ScriptedDialogService>();
    std::shared_ptr<zuno::testing::ManualClock> confirm_clock_ =
        std::make_shared<zuno::testing::ManualClock>();
    std::vector<std::string> opened_;
    // Empty means that links open; a text makes every open fail with it.
    std::optional<std::string> open_failure_;

  private:
    void record_outside(std::string what) {
        const std::lock_guard lock(outside_mutex_);
        outside_.push_back(std::move(what));
    }
    // Mutable so that the const outside() can take the lock.
    mutable std::mutex outside_mutex_;
    std::vector<std::string> outside_;
};

}  // namespace zuno::core::update::test_rig
