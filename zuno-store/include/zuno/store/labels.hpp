#pragma once
// The labels themselves (`labels`): the list with usage counts, create, update and delete; and
// their assignments to tracks and albums (`label_tracks`, `label_albums`). Blocking calls; the
// writes run on the writer, the reads on a reader.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "zuno/domain/labels.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store {

inline constexpr std::int64_t kLabelLimit = 100;

// Every label by `position`, then `id`, with its direct track and album assignment counts; the
// names as stored. "DB_LABELS_READ_FAILED".
std::expected<std::vector<domain::LabelDto>, StoreError> list_labels(const Store& store);

struct LabelCreated {
    std::int64_t id = 0;
};
struct LabelNameTaken {};
struct LabelLimitReached {};
struct LabelUpdated {};
struct LabelNotFound {};

using CreateLabelOutcome = std::variant<LabelCreated, LabelNameTaken, LabelLimitReached>;
using UpdateLabelOutcome = std::variant<LabelUpdated, LabelNotFound, LabelNameTaken>;

// In one transaction: the limit (100 labels), then the name (another label with it, ignoring
// ASCII letter case), then the insert at the position after the highest. `name` is cleaned and
// `color` a palette token. "DB_LABELS_WRITE_FAILED".
std::expected<CreateLabelOutcome, StoreError> create_label(const Store& store,
                                                           std::string_view name,
                                                           std::string_view color);

// In one transaction: the label must exist, a new name must be free among the other labels;
// an absent name or colour stays as it is. "DB_LABELS_WRITE_FAILED".
std::expected<UpdateLabelOutcome, StoreError> update_label(const Store& store, std::int64_t id,
                                                           std::optional<std::string_view> name,
                                                           std::optional<std::string_view> color);

// Deletes the label and, through the foreign keys, its assignments; gives the rows deleted (0
// when no label has the id). "DB_LABELS_WRITE_FAILED".
std::expected<std::uint64_t, StoreError> delete_label(const Store& store, std::int64_t id);

// In one transaction on the writer: puts every existing label of `add` on every existing item of
// `ids` (already there: ignored), then takes every label of `remove` off them, so a label in both
// ends off. Works on the target's own link table only. Gives the rows the two statements inserted
// plus deleted (changes made by triggers not counted); 0 without touching the database when `ids`
// is empty or both lists are. "DB_LABELS_WRITE_FAILED".
std::expected<std::uint64_t, StoreError> assign_labels(const Store& store,
                                                       domain::LabelTargetDto target,
                                                       std::span<const std::int64_t> ids,
                                                       std::span<const std::int64_t> add,
                                                       std::span<const std::int64_t> remove);

// For each label on at least one of `ids` in the target's own link table, how many distinct ids
// carry it, by label id. "DB_LABELS_READ_FAILED".
std::expected<std::vector<domain::LabelUsageDto>, StoreError> label_usage_counts(
    const Store& store, domain::LabelTargetDto target, std::span<const std::int64_t> ids);

}  // namespace zuno::store
