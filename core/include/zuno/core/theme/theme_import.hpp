#pragma once
// A theme file from elsewhere, in two steps: the import read checks a picked file and keeps its
// theme waiting in the store's one import slot, answering a preview; the confirm saves the
// waiting theme under an id that is free at that moment. Nothing is written before the confirm.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/core/theme/theme_store.hpp"
#include "zuno/core/theme/theme_store_error.hpp"
#include "zuno/domain/theme/theme_import_preview.hpp"

namespace zuno::core::theme {

using ThemeImportPreview = domain::ThemeImportPreview;

// The most characters of a picked file's name that the preview shows.
inline constexpr std::size_t kImportSourceNameChars = 100;

// The last component of `path` as text for display: bad sequences become U+FFFD, control and
// invisible formatting characters are removed, then it is cut to 100 characters. Empty when the
// path has no last component.
std::string import_source_name(const std::filesystem::path& path);

// Blocking. Opens the file without following a link (a link, FIFO, folder or device is "not a
// readable regular file"), reads at most 256 KiB ("file is too large" past it, "read failed"),
// parses it, picks the save-as id, then takes a token and puts the theme in the slot, dropping
// what waited there. Every failure leaves the slot and the token counter as they were.
std::expected<ThemeImportPreview, ThemeStoreError> open_theme_import(
    ThemeStore& store, const std::filesystem::path& path);

// Blocking. Saves the theme waiting under `token` under the id that is free now (renaming it
// "<name> (<n>)" when the id had to change) and answers that id; the slot is emptied only if it
// still holds this token. ImportExpired when nothing waits under the token; on a failed save
// the import keeps waiting.
std::expected<std::string, ThemeStoreError> confirm_theme_import(ThemeStore& store,
                                                                 std::uint32_t token);

// Empties the import slot, whatever it holds.
void discard_theme_import(ThemeStore& store);

}  // namespace zuno::core::theme
