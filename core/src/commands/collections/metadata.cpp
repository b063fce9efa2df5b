// metadata_override_state, metadata_override_set and metadata_override_clear: tag edits kept in
// the library database, never written to a music file.
#include <array>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ipc/store_command.hpp"
#include "zuno/core/commands/collections/collection_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/collections.hpp"
#include "zuno/core/ipc/events/emitters.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/metadata_edit.hpp"
#include "zuno/store/metadata_edits.hpp"
#include "zuno/store/override_check.hpp"

namespace zuno::core::ipc {
namespace {

// Three commands that summarise, set and clear metadata overrides for a list of track ids. Values
// and fields are converted from wire types to store types on the way in, and back again for the
// summary. Setting checks every edit before the first write, and clearing can be limited to chosen
// fields. Both writers reply with the store's count and send the library event, not a collections
// one, when it is above 0. This limit also sizes the table that finds repeated fields.
constexpr std::size_t kMaxEditFields = 9;

// The wire's fields are the store's, in the same order.
store::OverrideField stored_field(domain::MetadataFieldDto field) {
    // The cast carries the bare number across and the compiler checks nothing: an enumerator added
    // or moved in only one of the two enums would silently turn an edit of one field into an edit
    // of another.
    return static_cast<store::OverrideField>(field);
}
domain::MetadataFieldDto wire_field(store::OverrideField field) {
    // The reverse of stored_field, resting on the same matching order.
    return static_cast<domain::MetadataFieldDto>(field);
}

store::OverrideValue stored_value(const domain::MetadataValueDto& value) {
    switch (value.index()) {
        case domain::MetadataValueDto::Text:
            return store::OverrideText{std::get<domain::MetadataValueDto::Text>(value)};
        case domain::MetadataValueDto::List:
            return store::OverrideList{std::get<domain::MetadataValueDto::List>(value)};
        // Widens the wire number to 64 bits. A number without a value stays one, so it is still a
        // Number edit and not a missing edit.
        case domain::MetadataValueDto::Number: {
            const auto& number = std::get<domain::MetadataValueDto::Number>(value);
            return store::OverrideNumber{number ? std::optional<std::int64_t>(*number)
                                                : std::nullopt};
        }
        // Covers Flag, the one kind left. A new kind in the wire type needs its own case above, or
        // std::get throws here.
        default:
            return store::OverrideFlag{std::get<domain::MetadataValueDto::Flag>(value)};
    }
}

// A number outside the wire's 32 bits goes as a number without a value.
domain::MetadataValueDto wire_value(const store::OverrideValue& value) {
    using domain::MetadataValueDto;
    if (const auto* text = std::get_if<store::OverrideText>(&value)) {
        return MetadataValueDto(std::in_place_index<MetadataValueDto::Text>, text->value);
    }
    if (const auto* list = std::get_if<store::OverrideList>(&value)) {
        return MetadataValueDto(std::in_place_index<MetadataValueDto::List>, list->values);
    }
    if (const auto* number = std::get_if<store::OverrideNumber>(&value)) {
        std::optional<std::int32_t> narrow;
        // The range is tested on the 64-bit value, before the cast could change it: 2,147,483,647
        // goes through, 2,147,483,648 leaves narrow empty.
        if (number->value && *number->value >= std::numeric_limits<std::int32_t>::min() &&
            *number->value <= std::numeric_limits<std::int32_t>::max()) {
            narrow = static_cast<std::int32_t>(*number->value);
        }
        return MetadataValueDto(std::in_place_index<MetadataValueDto::Number>, narrow);
    }
    // Reached only when the three tests above fail, so std::get must find a flag; any other kind
    // would throw.
    return MetadataValueDto(std::in_place_index<MetadataValueDto::Flag>,
                            std::get<store::OverrideFlag>(value).value);
}

// Keeps two cases apart: no value at all stays nullopt, while a stored number without a value
// becomes a present Number that is empty.
std::optional<domain::MetadataValueDto> wire_value(const std::optional<store::OverrideValue>& v) {
    if (!v) {
        return std::nullopt;
    }
    return wire_value(*v);
}

// 1 to 9 edits, no field twice, each value passing the override check: the checked values, or
// the first failure.
std::expected<std::vector<std::pair<store::OverrideField, store::OverrideValue>>, domain::AppError>
checked_edits(const std::vector<domain::MetadataEditDto>& edits) {
    if (edits.empty() || edits.size() > kMaxEditFields) {
        return std::unexpected(invalid_argument("edits"));
    }
    // Indexed by the field's number, without a bounds check, so the fields must be numbered 0 to
    // 8. A tenth field needs a larger kMaxEditFields.
    std::array<bool, kMaxEditFields> seen{};
    for (const auto& edit : edits) {
        auto& field_seen = seen[static_cast<std::size_t>(edit.field)];
        // With fields 2, 5, 2 the third edit finds its slot already set, and the whole list is
        // refused.
        if (field_seen) {
            return std::unexpected(invalid_argument("edits"));
        }
        field_seen = true;
    }
    std::vector<std::pair<store::OverrideField, store::OverrideValue>> checked;
    checked.reserve(edits.size());
    // A second pass, so a repeated field is reported before any bad value, wherever the two stand
    // in the list.
    for (const auto& edit : edits) {
        const auto field = stored_field(edit.field);
        auto value = store::check_override_value(field, stored_value(edit.value));
        if (!value) {
            // The check's own error is dropped: every refused value gives the caller the same
            // invalid-override error.
            return std::unexpected(
                store::store_error_to_app_error(store::StoreError::invalid_override()));
        }
        // What is kept is the value the check returned, not the one the caller sent.
        checked.emplace_back(field, std::move(*value));
    }
    return checked;
}

CommandResult metadata_override_state(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto ids = call.arg(cmd::metadata_override_state::ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    if (auto valid = validate_id_list(*ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    auto summaries = store::summarize_metadata_fields(*(*state)->store, *ids);
    if (!summaries) {
        return std::unexpected(store::store_error_to_app_error(std::move(summaries.error())));
    }
    std::vector<domain::MetadataFieldStateDto> fields;
    fields.reserve(summaries->size());
    for (const auto& summary : *summaries) {
        // Filled by position, so the order must follow the members of MetadataFieldStateDto. Value
        // and tag are both optional and are converted separately.
        fields.push_back({wire_field(summary.field), wire_value(summary.value),
                          wire_value(summary.tag), summary.overridden});
    }
    return JsonReply{domain::wire::write_json(fields)};
}

CommandResult metadata_override_set(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto ids = call.arg(cmd::metadata_override_set::ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    auto edits = call.arg(cmd::metadata_override_set::edits);
    if (!edits) {
        return std::unexpected(edits.error());
    }
    if (auto valid = validate_id_list(*ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // One bad edit refuses the request before the store is called, so the good edits beside it are
    // not written either.
    auto checked = checked_edits(*edits);
    if (!checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto changed = store::set_metadata_edits(*(*state)->store, *ids, *checked);
    if (!changed) {
        return std::unexpected(store::store_error_to_app_error(std::move(changed.error())));
    }
    if (*changed > 0) {
        events::emit_library_changed(call.app());
    }
    return json_value(nlohmann::json(*changed));
}

CommandResult metadata_override_clear(CommandCall& call) {
    auto state = call.state<AppState>();
    if (!state) {
        return std::unexpected(state.error());
    }
    auto ids = call.arg(cmd::metadata_override_clear::ids);
    if (!ids) {
        return std::unexpected(ids.error());
    }
    auto fields = call.arg(cmd::metadata_override_clear::fields);
    if (!fields) {
        return std::unexpected(fields.error());
    }
    if (auto valid = validate_id_list(*ids); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    // Missing fields and an empty list stay different: without the argument, chosen and then
    // filter remain nullopt, while an empty list becomes a present filter with no fields.
    std::optional<std::vector<store::OverrideField>> chosen;
    if (*fields) {
        // Only the length is limited here. Unlike checked_edits, this accepts an empty list and
        // repeated fields.
        if ((*fields)->size() > kMaxEditFields) {
            return std::unexpected(invalid_argument("fields"));
        }
        chosen.emplace();
        for (const auto field : **fields) {
            chosen->push_back(stored_field(field));
        }
    }
    std::optional<std::span<const store::OverrideField>> filter;
    if (chosen) {
        // The span borrows chosen's storage, so chosen must stay alive and unchanged until
        // clear_metadata_edits returns.
        filter = std::span<const store::OverrideField>(*chosen);
    }
    auto changed = store::clear_metadata_edits(*(*state)->store, *ids, filter);
    if (!changed) {
        return std::unexpected(store::store_error_to_app_error(std::move(changed.error())));
    }
    if (*changed > 0) {
        events::emit_library_changed(call.app());
    }
    // The count is sent even when it is 0, which lets the caller tell that nothing was cleared.
    return json_value(nlohmann::json(*changed));
}

}  // namespace

void register_metadata_commands(IpcRouter& router) {
    register_store_command(router, "metadata_override_state", &metadata_override_state);
    register_store_command(router, "metadata_override_set", &metadata_override_set);
    register_store_command(router, "metadata_override_clear", &metadata_override_clear);
}

}  // namespace zuno::core::ipc
