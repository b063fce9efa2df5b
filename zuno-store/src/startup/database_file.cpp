/*
 * Splits the database path into folder and name: music.db gives folder "." and name music.db, and
 * a path ending in a slash gets the name library.db.
 */
#include "startup/display_path.hpp"
#include "startup/startup_steps.hpp"

namespace zuno::store::startup {

DatabaseFile DatabaseFile::from(const std::filesystem::path& path) {
    DatabaseFile file;
    file.path = path;
    file.folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    file.name = path.has_filename() ? domain::text::utf8_lossy(path.filename().native())
                                    : std::string("library.db");
    return file;
}

}  // namespace zuno::store::startup
