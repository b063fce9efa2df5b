#pragma once
// Which reader opens an audio file: the kind its extension names, replaced by the kind its
// first bytes show. The content test skips an ID3v2 tag by its header's size and then looks
// at each of the next 1,024 bytes for a container signature or for two MPEG audio or ADTS
// frame headers in a row. Ogg is told apart by its first packet; Ogg FLAC, Matroska, TTA and
// DSF are recognised as kinds no reader of ours opens.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "zuno/core/lib/taglib/tag_view.hpp"
#include "zuno/fs/read_budget.hpp"

namespace zuno::core::mediascan {

inline constexpr std::size_t kMaxJunkBytes = 1'024;

// The kind of the lower-cased extension, or none for one not in the list.
std::optional<taglib::ContainerKind> container_from_extension(const std::filesystem::path& path);

// The kind the bytes at the start of the file show (after an ID3v2 tag), or none.
std::optional<taglib::ContainerKind> container_from_head(std::span<const std::byte> head);

// The extension's kind, replaced by the content's; Other when neither knows. Reads through
// `budget`; a failing read is the error.
std::expected<taglib::ContainerKind, std::error_code> guess_container(
    const std::filesystem::path& path, fs::ReadBudget& budget, std::uint64_t length);

}  // namespace zuno::core::mediascan
