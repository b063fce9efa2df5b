/*
 * Runs the label operations against the store and translates what comes back. Store failures go
 * through store_error_to_app_error, while expected refusals such as a taken name become label
 * errors with their own codes. Names, colors and ids are passed on without checks here, and no
 * state is held between calls.
 */
#include "zuno/core/labels/labels.hpp"

#include <algorithm>

#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/store/labels.hpp"

namespace zuno::core::labels {
namespace {

// Applied to the names handed to callers only; the stored name is not changed by listing.
constexpr std::size_t kListedNameBytes = 160;

domain::AppError limit_reached() {
    return {"LABEL_LIMIT_REACHED", domain::Severity::Warning, "The label limit was reached"};
}
domain::AppError name_taken() {
    return {"LABEL_NAME_TAKEN", domain::Severity::Warning, "A label with this name already exists"};
}
domain::AppError not_found() {
    return {"LABEL_NOT_FOUND", domain::Severity::Warning, "This label no longer exists"};
}

// Merges several lambdas into one callable, so that std::visit picks the handler by the type of
// the alternative.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};

}  // namespace

std::expected<std::vector<domain::LabelDto>, domain::AppError> list_labels(
    const store::Store& store) {
    auto listed = store::list_labels(store);
    if (!listed) {
        return std::unexpected(store::store_error_to_app_error(std::move(listed.error())));
    }
    for (auto& label : *listed) {
        label.name = domain::clean_display_text(std::move(label.name), kListedNameBytes);
    }
    // The list is moved into a new result because listed carries the store's error type, not
    // AppError.
    return std::move(*listed);
}

// The store reports only the new id, so the label is then looked up in a fresh listing. The caller
// thus gets the same cleaned name and fields that list_labels would show.
std::expected<domain::LabelDto, domain::AppError> create_label(const store::Store& store,
                                                               std::string_view name,
                                                               std::string_view color) {
    auto outcome = store::create_label(store, name, color);
    if (!outcome) {
        return std::unexpected(store::store_error_to_app_error(std::move(outcome.error())));
    }
    if (std::holds_alternative<store::LabelLimitReached>(*outcome)) {
        return std::unexpected(limit_reached());
    }
    if (std::holds_alternative<store::LabelNameTaken>(*outcome)) {
        return std::unexpected(name_taken());
    }
    // Limit and name conflicts have returned by now. A further alternative in the variant would
    // compile here but make std::get throw, so it needs its own branch above.
    const auto id = std::get<store::LabelCreated>(*outcome).id;
    // The labels:: qualifier matters: the argument's type also brings store::list_labels into an
    // unqualified lookup, and that function takes the same argument.
    auto listed = labels::list_labels(store);
    if (!listed) {
        return std::unexpected(std::move(listed.error()));
    }
    auto it = std::find_if(listed->begin(), listed->end(),
                           [id](const domain::LabelDto& label) { return label.id == id; });
    // The listing is a separate store call, so a label deleted in between is reported as not
    // found.
    if (it == listed->end()) {
        return std::unexpected(not_found());
    }
    return std::move(*it);
}

std::expected<void, domain::AppError> update_label(const store::Store& store, std::int64_t id,
                                                   std::optional<std::string_view> name,
                                                   std::optional<std::string_view> color) {
    auto outcome = store::update_label(store, id, name, color);
    if (!outcome) {
        return std::unexpected(store::store_error_to_app_error(std::move(outcome.error())));
    }
    // There is no catch-all handler, so a new store outcome stops the build here until it is given
    // a meaning.
    return std::visit(
        Overloaded{
            [](store::LabelUpdated) -> std::expected<void, domain::AppError> { return {}; },
            [](store::LabelNotFound) -> std::expected<void, domain::AppError> {
                return std::unexpected(not_found());
            },
            [](store::LabelNameTaken) -> std::expected<void, domain::AppError> {
                return std::unexpected(name_taken());
            },
        },
        *outcome);
}

std::expected<void, domain::AppError> delete_label(const store::Store& store, std::int64_t id) {
    auto deleted = store::delete_label(store, id);
    if (!deleted) {
        return std::unexpected(store::store_error_to_app_error(std::move(deleted.error())));
    }
    // A count of 0 means nothing had this id, so deleting the same label twice gives
    // LABEL_NOT_FOUND the second time.
    if (*deleted == 0) {
        return std::unexpected(not_found());
    }
    return {};
}

std::expected<std::uint64_t, domain::AppError> assign_labels(const store::Store& store,
                                                             domain::LabelTargetDto target,
                                                             std::span<const std::int64_t> ids,
                                                             std::span<const std::int64_t> add,
                                                             std::span<const std::int64_t> remove) {
    // The store's count is returned unchanged, and a count of 0 is a success here, unlike in
    // delete_label.
    auto changed = store::assign_labels(store, target, ids, add, remove);
    if (!changed) {
        return std::unexpected(store::store_error_to_app_error(std::move(changed.error())));
    }
    return *changed;
}

std::expected<std::vector<domain::LabelUsageDto>, domain::AppError> label_usage(
    const store::Store& store, domain::LabelTargetDto target, std::span<const std::int64_t> ids) {
    auto counts = store::label_usage_counts(store, target, ids);
    if (!counts) {
        return std::unexpected(store::store_error_to_app_error(std::move(counts.error())));
    }
    return std::move(*counts);
}

}  // namespace zuno::core::labels
