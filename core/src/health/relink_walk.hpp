#pragma once
// The walk of a relink search: depth first over one folder, each folder before its contents,
// entries in the order the system lists them. Every item it gives is one the search counts: the
// start itself (level 0), each sub-folder, file and link, and each failure (a folder that cannot
// be listed, an entry that cannot be read). Entries whose name begins with "." are left out and
// never entered; links are reported, never followed; folders deeper than the limit are reported
// but not entered. The kind comes from the listing where it can, the size only when asked.
#include <dirent.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zuno::core::health {

enum class RelinkWalkKind : std::uint8_t { Error, Folder, Link, Other };

class RelinkWalk {
  public:
    // `start` is walked as given; entries are at most `max_depth` levels below it.
    RelinkWalk(std::string start, std::size_t max_depth);
    RelinkWalk(const RelinkWalk&) = delete;
    RelinkWalk& operator=(const RelinkWalk&) = delete;

    // Moves to the next item; false when the walk is over.
    bool next();

    RelinkWalkKind kind() const { return kind_; }
    std::size_t level() const { return level_; }
    // The item's path: the start, then the start joined with the names below it. For a folder
    // that cannot be listed, that folder's path.
    const std::string& path() const { return path_; }
    // The item's own name in its folder; the whole path for the start.
    const std::string& name() const { return level_ == 0 ? path_ : name_; }
    // The item's length in bytes from its metadata, links not followed; none when it cannot be
    // read.
    std::optional<std::uint64_t> size();

  private:
    struct DirCloser {
        void operator()(DIR* dir) const noexcept { ::closedir(dir); }
    };
    using DirHandle = std::unique_ptr<DIR, DirCloser>;
    struct Frame {
        DirHandle dir;
        std::string path;
        std::size_t level = 0;  // the folder's own level
    };

    bool enter_pending_folder();
    bool read_entry();

    std::vector<Frame> stack_;
    std::size_t max_depth_;
    bool started_ = false;
    bool enter_next_ = false;  // the folder just given is entered at the next step
    RelinkWalkKind kind_ = RelinkWalkKind::Error;
    std::size_t level_ = 0;
    std::string path_;
    std::string name_;  // the entry's name in the folder on top of the stack
    std::optional<std::optional<std::uint64_t>> size_;
};

}  // namespace zuno::core::health
