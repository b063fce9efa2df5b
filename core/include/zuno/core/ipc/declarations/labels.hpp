/*
 * Declares the commands that manage labels and attach them to tracks or albums. The ids that
 * `label_list` and `label_create` hand out are what the other commands take to change, delete or
 * assign a label. Assignment and usage work on a whole selection at once, with a `target` that
 * says what kind of thing the ids stand for.
 */
#pragma once
// Labels.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/ipc/command_declaration.hpp"
#include "zuno/core/ipc/placeholder_types.hpp"
#include "zuno/domain/labels.hpp"

namespace zuno::core::ipc::cmd {

struct label_list : Command<"label_list", Registered::Async, RunsOn::Async,
                            AnswersOrError<std::vector<domain::LabelDto>>> {
    using Args = ArgList<>;
    static constexpr std::array<std::string_view, 1> docs{
        "Every label, in creation order, with how many tracks and albums carry it.",
    };
};

// Answers with the whole new label, so the caller has its id without a second `label_list`.
struct label_create
    : Command<"label_create", Registered::Async, RunsOn::Async, AnswersOrError<domain::LabelDto>> {
    static constexpr Arg<std::string, "name"> name{};
    static constexpr Arg<std::string, "color"> color{};
    using Args = ArgList<decltype(name), decltype(color)>;
    static constexpr std::array<std::string_view, 3> docs{
        "Create a label. `color` is a palette token (gray, red, orange, amber, green, teal,",
        "blue, violet, pink). `LABEL_NAME_TAKEN` when the name is in use (case does not",
        "matter).",
    };
};

// Gives nothing back on success, so a caller that needs the new state has to use what it sent or
// read `label_list` again.
struct label_update : Command<"label_update", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    // An empty optional means "leave as it is", which is not the same as an empty string: that is
    // a value and counts as a new name.
    static constexpr Arg<std::optional<std::string>, "name"> name{};
    static constexpr Arg<std::optional<std::string>, "color"> color{};
    using Args = ArgList<decltype(id), decltype(name), decltype(color)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Rename and/or recolour a label; a field left `null` stays as it is.",
    };
};

struct label_delete : Command<"label_delete", Registered::Async, RunsOn::Async, FallibleNothing> {
    static constexpr Arg<std::int64_t, "id"> id{};
    using Args = ArgList<decltype(id)>;
    static constexpr std::array<std::string_view, 1> docs{
        "Delete a label and take it off everything it was on. Music files are never touched.",
    };
};

// Adds and removes in one call. With two ids, one label in `add` and one in `remove`, at most four
// assignments can change, and the count returned is lower when some need no change.
struct label_assign
    : Command<"label_assign", Registered::Async, RunsOn::Async, AnswersOrError<std::int64_t>> {
    // Track ids and album ids are plain integers that can overlap, so `target` has to match the
    // kind of `ids`. One call cannot mix the two kinds.
    static constexpr Arg<placeholder::LabelTargetDto, "target"> target{};
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    // These are label ids, while `ids` above holds tracks or albums. All three lists have the same
    // type, so the compiler does not notice when they are swapped.
    static constexpr Arg<std::vector<std::int64_t>, "add"> add{};
    static constexpr Arg<std::vector<std::int64_t>, "remove"> remove{};
    using Args = ArgList<decltype(target), decltype(ids), decltype(add), decltype(remove)>;
    static constexpr std::array<std::string_view, 2> docs{
        "Put the labels in `add` on, and take the labels in `remove` off, every track or",
        "album in `ids`. Unknown ids are skipped. Returns how many assignments changed.",
    };
};

// For a selection of three ids, a count of 3 means all carry the label, 1 or 2 means some do, and
// a label absent from the answer is on none.
struct label_usage : Command<"label_usage", Registered::Async, RunsOn::Async,
                             AnswersOrError<std::vector<placeholder::LabelUsageDto>>> {
    static constexpr Arg<placeholder::LabelTargetDto, "target"> target{};
    static constexpr Arg<std::vector<std::int64_t>, "ids"> ids{};
    using Args = ArgList<decltype(target), decltype(ids)>;
    static constexpr std::array<std::string_view, 2> docs{
        "How many of `ids` carry each label (labels on none of them are left out): the",
        "picker's all / some / none state for a selection.",
    };
};

using LabelsCommands =
    CommandList<label_list, label_create, label_update, label_delete, label_assign, label_usage>;

}  // namespace zuno::core::ipc::cmd
