#include "startup/startup_steps.hpp"
#include "text/lossy_utf8.hpp"

namespace zuno::store::startup {

DatabaseFile DatabaseFile::from(const std::filesystem::path& path) {
    DatabaseFile file;
    file.path = path;
    file.folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    file.name = path.has_filename() ? text::lossy_utf8(path.filename().native())
                                    : std::string("library.db");
    return file;
}

}  // namespace zuno::store::startup
