#pragma once
// Puts the generated files into their folder. A file whose bytes are already there is left
// untouched, so that what depends on it is not rebuilt for nothing.
#include <expected>
#include <filesystem>
#include <span>
#include <string>

#include "bindings_writer.hpp"

namespace zuno::bindings {

std::expected<void, std::string> update_generated_folder(const std::filesystem::path& folder,
                                                         std::span<const GeneratedFile> files);

}  // namespace zuno::bindings
