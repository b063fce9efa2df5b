/*
 * Builds the store's errors and turns them into text, codes and application errors. The factories
 * fix what each kind carries: a path for `Open` and `Io`, a code for `Failed`, neither for the
 * others. display() gives a sentence without the cause, debug() adds the cause's text, and the
 * conversion at the end joins code, severity and sentence and hangs the cause chain below them. A
 * new kind needs a case in the switches here, or it gets their fallback.
 */
#include "zuno/store/store_error.hpp"

#include <fmt/format.h>

namespace zuno::store {

StoreError StoreError::open(std::string path, Cause source) {
    return StoreError(StoreErrorKind::Open, std::move(path), {}, std::move(source));
}
StoreError StoreError::inspect(Cause source) {
    return StoreError(StoreErrorKind::Inspect, {}, {}, std::move(source));
}
StoreError StoreError::migrate(Cause source) {
    return StoreError(StoreErrorKind::Migrate, {}, {}, std::move(source));
}
StoreError StoreError::backup(Cause source) {
    return StoreError(StoreErrorKind::Backup, {}, {}, std::move(source));
}
StoreError StoreError::io(std::string path, Cause source) {
    return StoreError(StoreErrorKind::Io, std::move(path), {}, std::move(source));
}
StoreError StoreError::query(Cause source) {
    return StoreError(StoreErrorKind::Query, {}, {}, std::move(source));
}
StoreError StoreError::rules(Cause source) {
    return StoreError(StoreErrorKind::Rules, {}, {}, std::move(source));
}
// Holds the reason in two forms: its text as the cause, for messages, and the value itself in
// `rules_error_`. The overload above takes a ready cause and leaves `rules_error_` untouched.
StoreError StoreError::rules(domain::SmartRulesError reason) {
    StoreError error(StoreErrorKind::Rules, {}, {}, make_cause(reason.display()));
    error.rules_error_ = reason;
    return error;
}
// Has a null cause, which debug() tests for before it reads the text.
StoreError StoreError::invalid_override() {
    return StoreError(StoreErrorKind::InvalidOverride, {}, {}, nullptr);
}
StoreError StoreError::failed(std::string_view code, Cause source) {
    return StoreError(StoreErrorKind::Failed, {}, code, std::move(source));
}

// Makes one link of a cause chain, with `source` as the link below it. Links are shared and
// constant, so several errors can hold the same chain.
StoreError::Cause make_cause(std::string text, StoreError::Cause source) {
    return std::make_shared<const domain::ErrorCause>(std::move(text), std::move(source));
}

std::string_view store_error_kind_name(StoreErrorKind kind) {
    switch (kind) {
        case StoreErrorKind::Open:
            return "Open";
        case StoreErrorKind::Inspect:
            return "Inspect";
        case StoreErrorKind::Migrate:
            return "Migrate";
        case StoreErrorKind::Backup:
            return "Backup";
        case StoreErrorKind::Io:
            return "Io";
        case StoreErrorKind::Query:
            return "Query";
        case StoreErrorKind::Rules:
            return "Rules";
        case StoreErrorKind::InvalidOverride:
            return "InvalidOverride";
        case StoreErrorKind::Failed:
            return "Failed";
    }
    // The switch has no default label, so compilers can warn about a kind without a case; this
    // return serves a value that matches none.
    return "Failed";
}

// Leaves the cause out, because the application error carries it as a separate link. The path or
// code is the only variable part: `Io` on "/m/a.db" reads "file operation failed for '/m/a.db'".
std::string StoreError::display() const {
    switch (kind_) {
        case StoreErrorKind::Open:
            return fmt::format("could not open the database at '{}'", path_);
        case StoreErrorKind::Inspect:
            return "could not inspect the existing database";
        case StoreErrorKind::Migrate:
            return "database migration failed";
        case StoreErrorKind::Backup:
            return "could not back up the database before migrating";
        case StoreErrorKind::Io:
            return fmt::format("file operation failed for '{}'", path_);
        case StoreErrorKind::Query:
            return "database query failed";
        case StoreErrorKind::Rules:
            return "invalid smart playlist rules";
        case StoreErrorKind::InvalidOverride:
            return "invalid metadata edit";
        case StoreErrorKind::Failed:
            return fmt::format("database operation failed ({})", code_);
    }
    return "database operation failed";
}

std::string StoreError::debug() const {
    // A missing cause becomes empty text, so a query error without one prints as "Query()".
    std::string cause = source_ ? source_->text() : "";
    auto name = store_error_kind_name(kind_);
    switch (kind_) {
        case StoreErrorKind::Open:
        case StoreErrorKind::Io:
            // Doubled braces print as single ones and `{:?}` quotes and escapes the path, giving
            // for example: Open { path: "/m/a.db", source: disk full }.
            return fmt::format("{} {{ path: {:?}, source: {} }}", name, path_, cause);
        case StoreErrorKind::Failed:
            return fmt::format("{} {{ code: {:?}, source: {} }}", name, code_, cause);
        case StoreErrorKind::InvalidOverride:
            return std::string(name);
        default:
            return fmt::format("{}({})", name, cause);
    }
}

// Several kinds share a code, so the code alone does not tell a failed open from a failed file
// operation; kind() does. A failed backup counts as a migration failure, since the copy is made
// for the migration. `Failed` passes on the code it was built with.
std::string_view store_error_code(const StoreError& error) {
    switch (error.kind()) {
        case StoreErrorKind::Open:
        case StoreErrorKind::Inspect:
        case StoreErrorKind::Io:
            return "DB_CONNECTION_FAILED";
        case StoreErrorKind::Migrate:
        case StoreErrorKind::Backup:
            return "DB_MIGRATION_FAILED";
        case StoreErrorKind::Query:
            return "DB_SCHEMA_FAILED";
        case StoreErrorKind::Rules:
            return "SMART_RULES_INVALID";
        case StoreErrorKind::InvalidOverride:
            return "METADATA_OVERRIDE_INVALID";
        case StoreErrorKind::Failed:
            return error.code();
    }
    return "DB_SCHEMA_FAILED";
}

namespace {

// Failures to open, inspect, move, copy or migrate the database rank as critical, a failed query
// or operation as high, and refused rules or edits as a warning.
domain::Severity store_error_severity(StoreErrorKind kind) {
    switch (kind) {
        case StoreErrorKind::Open:
        case StoreErrorKind::Inspect:
        case StoreErrorKind::Io:
        case StoreErrorKind::Migrate:
        case StoreErrorKind::Backup:
            return domain::Severity::Critical;
        case StoreErrorKind::Query:
        case StoreErrorKind::Failed:
            return domain::Severity::High;
        case StoreErrorKind::Rules:
        case StoreErrorKind::InvalidOverride:
            return domain::Severity::Warning;
    }
    return domain::Severity::High;
}

}  // namespace

domain::AppError store_error_to_app_error(StoreError error, std::source_location site) {
    domain::AppError app(store_error_code(error), store_error_severity(error.kind()),
                         error.display(), site);
    // The sentence becomes the first link, above the original cause. A failed query therefore
    // reads, from the top: the application error, "database query failed", then the text SQLite
    // gave.
    auto cause = make_cause(error.display(), error.source());
    return attach_error_source(std::move(app), std::move(cause));
}

}  // namespace zuno::store
