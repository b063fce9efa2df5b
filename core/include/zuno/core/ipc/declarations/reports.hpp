/*
 * Describes three small groups of commands: adopting the folder of a file opened from outside,
 * reading and dismissing the report of a crash, and preparing a contact message. The crash report
 * stays available until it is dismissed, so reading it does not use it up. The contact pair takes
 * the same request type, once to show the draft and once to open it in the mail program.
 */
#pragma once
// Files opened from outside, the crash report and the contact form.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/crash_report_dto.hpp"

namespace zuno::core::ipc::cmd {

struct external_add_folder
    : Command<"external_add_folder", Registered::Async, RunsOn::Async, FallibleNothing> {
    // A temporary id, so it is of no use as a lasting library id: after the scan the same file
    // appears as a normal track.
    static constexpr Arg<std::int64_t, "track_id"> track_id{};
    using Args = ArgList<decltype(track_id)>;
    static constexpr std::array<std::string_view, 4> docs{
        "Add the folder an opened file lives in to the library. The webview names the",
        "external track by its temporary id; the folder comes from the registry, never from",
        "the webview. The library then scans it like any other root, and the file shows up as",
        "a normal track there.",
    };
};

// Having no crash to report is a successful answer with an empty optional, apart from the error
// case. Repeated calls give the same report until crash_report_dismiss is called.
struct crash_report_get : Command<"crash_report_get", Registered::Async, RunsOn::Async,
                                  AnswersOrError<std::optional<domain::CrashReportDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 2> docs{
        "The crash the previous run ended in, until it is dismissed. `None` when there was",
        "none.",
    };
};

struct crash_report_dismiss
    : Command<"crash_report_dismiss", Registered::Sync, RunsOn::Sync, NoResult> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "The prompt was answered or closed: it does not come back this session.",
    };
};

// Takes the same ContactRequest as contact_open_mail; passing the same request to both keeps the
// text on screen in step with the text in the mail program.
struct contact_draft : Command<"contact_draft", Registered::Async, RunsOn::Async,
                               AnswersOrError<placeholder::ContactDraft>> {
    static constexpr Arg<placeholder::ContactRequest, "request"> request{};
    using Args = ArgList<decltype(request)>;
    static constexpr std::array<std::string_view, 2> docs{
        "The draft the form shows: the address, the subject and the body, exactly as the mail",
        "program will receive them.",
    };
};

// Success does not prove that a mail window appeared, let alone that anything was sent, so the
// form must not report the message as delivered.
struct contact_open_mail
    : Command<"contact_open_mail", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<placeholder::ContactRequest, "request"> request{};
    using Args = ArgList<decltype(request)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Open the draft in the mail program. Nothing is sent from here. Whether a mail",
        "program really opened cannot be known on every system, so the form always shows the",
        "address and lets the user copy the message too.",
    };
};

using ReportsCommands = CommandList<external_add_folder, crash_report_get, crash_report_dismiss,
                                    contact_draft, contact_open_mail>;

}  // namespace zuno::core::ipc::cmd
