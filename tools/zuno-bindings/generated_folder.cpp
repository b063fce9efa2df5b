/*
 * Makes the folder if needed, then takes the files in order and writes those whose bytes differ
 * from what is on disk. The first failure ends the run with a message, and files written before it
 * stay written.
 */
#include "generated_folder.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

#include "zuno/fs/atomic_write.hpp"

namespace zuno::bindings {

namespace {

// A file that cannot be opened counts as different, so a missing one gets written. Binary mode
// keeps line endings untranslated, which a comparison of bytes needs.
bool holds(const std::filesystem::path& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string present((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    return present == text;
}

}  // namespace

std::expected<void, std::string> update_generated_folder(const std::filesystem::path& folder,
                                                         std::span<const GeneratedFile> files) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        return std::unexpected(
            fmt::format("cannot make the folder {}: {}", folder.string(), made.message()));
    }
    for (const auto& file : files) {
        const auto path = folder / file.name;
        if (holds(path, file.text)) {
            continue;
        }
        if (auto written = fs::write_via_temp_file(path, file.text); !written) {
            return std::unexpected(
                fmt::format("cannot write {}: {}", path.string(), written.error().display()));
        }
    }
    return {};
}

}  // namespace zuno::bindings
