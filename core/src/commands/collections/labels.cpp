// label_list, label_create, label_update, label_delete, label_assign and label_usage.
#include <optional>
#include <string>

#include "ipc/store_command.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/labels.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/core/labels/labels.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::ipc {
namespace {

// Six commands that list, create, edit, delete, assign and count labels. Each reads its arguments,
// validates them, and only then calls the labels functions on the store, whose errors are passed
// on unconverted. Successful create, update and delete calls always send the Labels event, while
// assigning sends it only when its count is above 0. The two commands that take target ids answer
// an empty list themselves, without asking the store.
CommandResult label_list(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto listed = labels::list_labels(*(*state)->store);
    if (!listed) {
        return std::unexpected(std::move(listed.error()));
    }
    return json_value(domain::wire::to_json(*listed));
}

CommandResult label_create(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto name = call.arg(cmd::label_create::name);
    if (!name) {
        return std::unexpected(name.error());
    }
    auto color = call.arg(cmd::label_create::color);
    if (!color) {
        return std::unexpected(color.error());
    }
    // The name is checked before the colour, so a request with both wrong reports the name. From
    // here on the validated results are used, not the raw arguments.
    auto clean_name = validate_label_name(*name);
    if (!clean_name) {
        return std::unexpected(std::move(clean_name.error()));
    }
    auto token = validate_label_color(*color);
    if (!token) {
        return std::unexpected(std::move(token.error()));
    }
    auto created = labels::create_label(*(*state)->store, *clean_name, *token);
    if (!created) {
        return std::unexpected(std::move(created.error()));
    }
    // There is no count to test here: success means a label was created, so the event goes out
    // every time. The created label is also the reply.
    events::emit_collections_changed(call.app(), events::CollectionScope::Labels);
    return json_value(domain::wire::to_json(*created));
}

CommandResult label_update(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg(cmd::label_update::id);
    if (!id) {
        return std::unexpected(id.error());
    }
    auto name = call.arg(cmd::label_update::name);
    if (!name) {
        return std::unexpected(name.error());
    }
    auto color = call.arg(cmd::label_update::color);
    if (!color) {
        return std::unexpected(color.error());
    }
    if (auto valid = validate_id(*id, "label id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // Two layers are in play: name itself says whether the argument could be read, and *name
    // whether the caller gave one. A name that was not given stays nullopt on its way to
    // update_label, while one that was given must pass the same check as in label_create.
    std::optional<std::string> clean_name;
    if (*name) {
        auto cleaned = validate_label_name(**name);
        if (!cleaned) {
            return std::unexpected(std::move(cleaned.error()));
        }
        clean_name = std::move(*cleaned);
    }
    // This is only a view. The checked result ends with the inner block, so the characters behind
    // it must live elsewhere, at least until update_label returns.
    std::optional<std::string_view> token;
    if (*color) {
        auto checked = validate_label_color(**color);
        if (!checked) {
            return std::unexpected(std::move(checked.error()));
        }
        token = *checked;
    }
    // A call with neither name nor colour is not cut short: it reaches update_label with two empty
    // optionals.
    auto updated = labels::update_label(*(*state)->store, *id, clean_name, token);
    if (!updated) {
        return std::unexpected(std::move(updated.error()));
    }
    // Sent after every successful update, since update_label's result is used here only for
    // success or failure.
    events::emit_collections_changed(call.app(), events::CollectionScope::Labels);
    return json_null();
}

CommandResult label_delete(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto id = call.arg(cmd::label_delete::id);
    if (!id) {
        return std::unexpected(id.error());
    }
    // The id's form is checked first, so a malformed one never reaches delete_label.
    if (auto valid = validate_id(*id, "label id"); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto deleted = labels::delete_label(*(*state)->store, *id); !deleted) {
        return std::unexpected(std::move(deleted.error()));
    }
    events::emit_collections_changed(call.app(), events::CollectionScope::Labels);
    return json_null();
}

CommandResult label_assign(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto target = call.arg(cmd::label_assign::target);
    if (!target) {
        return std::unexpected(target.error());
    }
    auto ids = call.arg(cmd::label_assign::ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    auto add = call.arg(cmd::label_assign::add);
    if (!add) {
        return std::unexpected(add.error());
    }
    auto remove = call.arg(cmd::label_assign::remove);
    if (!remove) {
        return std::unexpected(remove.error());
    }
    // All three lists are validated before the shortcut below, so a bad id in one list is reported
    // even when another list is empty and nothing would be done.
    if (auto valid = validate_collection_ids(*ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = validate_label_ids(*add); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    if (auto valid = validate_label_ids(*remove); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // Nothing to do without targets, or with neither labels to add nor to remove: ids 7 with both
    // label lists empty replies 0, and so does an empty ids list with label 3 to add. One
    // non-empty label list is enough to go on.
    if (ids->empty() || (add->empty() && remove->empty())) {
        return json_value(nlohmann::json(0));
    }
    auto changed = labels::assign_labels(*(*state)->store, *target, *ids, *add, *remove);
    if (!changed) {
        return std::unexpected(std::move(changed.error()));
    }
    // Assigning can succeed without changing anything; then the reply is 0 and no event follows.
    if (*changed > 0) {
        events::emit_collections_changed(call.app(), events::CollectionScope::Labels);
    }
    return json_value(nlohmann::json(static_cast<std::int64_t>(*changed)));
}

CommandResult label_usage(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto target = call.arg(cmd::label_usage::target);
    if (!target) {
        return std::unexpected(target.error());
    }
    auto ids = call.arg(cmd::label_usage::ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    if (auto valid = validate_collection_ids(*ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // The reply keeps its list form for no targets: an empty array, not null. The check above
    // still runs first.
    if (ids->empty()) {
        return json_value(nlohmann::json::array());
    }
    auto counts = labels::label_usage(*(*state)->store, *target, *ids);
    if (!counts) {
        return std::unexpected(std::move(counts.error()));
    }
    return json_value(domain::wire::to_json(*counts));
}

}  // namespace

// The handlers keep nothing between calls, so plain function pointers are enough; whatever they
// share lives in the app state.
void register_label_commands(IpcRouter& router) {
    register_store_command(router, "label_list", &label_list);
    register_store_command(router, "label_create", &label_create);
    register_store_command(router, "label_update", &label_update);
    register_store_command(router, "label_delete", &label_delete);
    register_store_command(router, "label_assign", &label_assign);
    register_store_command(router, "label_usage", &label_usage);
}

}  // namespace zuno::core::ipc
