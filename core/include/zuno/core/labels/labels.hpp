#pragma once
// The label operations behind the label commands: each store outcome becomes the reply value or
// the command's AppError. Blocking calls (they wait on the store).
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zuno/domain/app_error.hpp"
#include "zuno/domain/labels.hpp"
#include "zuno/store/store.hpp"

namespace zuno::core::labels {

// The list by position, each name cleaned for display and held to 160 bytes.
std::expected<std::vector<domain::LabelDto>, domain::AppError> list_labels(
    const store::Store& store);

// Creates the label (a cleaned name, a palette token) and gives it as the list now shows it.
// LABEL_LIMIT_REACHED at 100 labels (tested before the name), LABEL_NAME_TAKEN, and, after the
// commit, LABEL_NOT_FOUND when the label is gone from the list or DB_LABELS_READ_FAILED.
std::expected<domain::LabelDto, domain::AppError> create_label(const store::Store& store,
                                                               std::string_view name,
                                                               std::string_view color);

// LABEL_NOT_FOUND or LABEL_NAME_TAKEN; nothing to change still succeeds.
std::expected<void, domain::AppError> update_label(const store::Store& store, std::int64_t id,
                                                   std::optional<std::string_view> name,
                                                   std::optional<std::string_view> color);

// LABEL_NOT_FOUND when no label has the id.
std::expected<void, domain::AppError> delete_label(const store::Store& store, std::int64_t id);

// Puts `add` on and takes `remove` off every item of `ids` in one transaction; gives how many
// assignments changed. DB_LABELS_WRITE_FAILED.
std::expected<std::uint64_t, domain::AppError> assign_labels(const store::Store& store,
                                                             domain::LabelTargetDto target,
                                                             std::span<const std::int64_t> ids,
                                                             std::span<const std::int64_t> add,
                                                             std::span<const std::int64_t> remove);

// How many of `ids` carry each label directly, by label id. DB_LABELS_READ_FAILED.
std::expected<std::vector<domain::LabelUsageDto>, domain::AppError> label_usage(
    const store::Store& store, domain::LabelTargetDto target, std::span<const std::int64_t> ids);

}  // namespace zuno::core::labels
