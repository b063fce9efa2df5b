/*
 * Appends a section for each log file in the order logger::list_log_files returns them, up to
 * kLogFilesRead files. A limited window at the end of the file is read, a partial first line is
 * dropped, and the rest is rendered line by line through render_log_line. A file that cannot be
 * read keeps its heading with a short note below it, and the loop goes on to the next one.
 */
#include "diagnostics/log_section.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <expected>
#include <system_error>

#include "zuno/core/diagnostics/diagnostics_text.hpp"
#include "zuno/core/logger/log_files.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/strip_invisible_chars.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::diagnostics {
namespace {

constexpr std::string_view kDiagnosticsTarget = "zuno_lib::diagnostics";

// Owns the descriptor and closes it on all return paths of read_log_window. Copying is deleted
// because two owners would close the same descriptor twice.
class ReadOnlyFile {
  public:
    // O_CLOEXEC keeps the descriptor from passing to a program started through exec while the file
    // is open.
    explicit ReadOnlyFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }

  private:
    int fd_;
};

std::string os_error_text(int error) {
    return std::error_code(error, std::system_category()).message();
}

struct LogWindow {
    std::string bytes;
    bool cut = false;  // the file was larger than the window
};

// The last 2 MiB of the file, as far as it can be read; an error text when it cannot.
std::expected<LogWindow, std::string> read_log_window(const std::filesystem::path& path) {
    ReadOnlyFile file(path);
    if (!file.is_open()) {
        // `errno` is turned into text before `file` is destroyed, as closing the descriptor could
        // overwrite it.
        return std::unexpected(os_error_text(errno));
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) {
        return std::unexpected(os_error_text(errno));
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    LogWindow window;
    // With a 2 MiB window, a 5 MiB file is read from offset 3 MiB and marked as cut; a file of
    // exactly 2 MiB is read from its start and is not.
    if (size > kLogReadWindow) {
        window.cut = true;
        if (::lseek(file.fd(), static_cast<off_t>(size - kLogReadWindow), SEEK_SET) < 0) {
            return std::unexpected(os_error_text(errno));
        }
    }
    window.bytes.resize(kLogReadWindow);
    std::size_t filled = 0;
    // `read` may deliver fewer bytes than asked for, so it is repeated until the window is full or
    // the file ends. The loop does not rely on `size`, so a log that grows or shrinks after
    // `fstat` still ends it properly.
    while (filled < kLogReadWindow) {
        const auto got = ::read(file.fd(), window.bytes.data() + filled, kLogReadWindow - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(os_error_text(errno));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    // Drops the unused tail of the buffer, which would otherwise show up as null bytes after the
    // last line.
    window.bytes.resize(filled);
    return window;
}

std::string display_name(const std::filesystem::path& path) {
    return domain::strip_invisible_chars(domain::text::utf8_lossy(path.filename().native()));
}

void append_rendered_lines(std::string& text, std::string_view window,
                           const redact::RedactionSet& set) {
    std::size_t start = 0;
    while (start < window.size()) {
        auto end = window.find('\n', start);
        // The last line may lack a line feed. It then runs to the end of the window, and `start`
        // lands one past the end, which stops the loop.
        if (end == std::string_view::npos) {
            end = window.size();
        }
        auto line = window.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (domain::text::trim_white_space(line).empty()) {
            continue;
        }
        // The whole line is rendered before the cut, because a shortened JSON line would no longer
        // parse and would lose its field rules.
        const auto rendered = render_log_line(line, set);
        text += domain::text::first_code_points(rendered, kLogLineChars);
        text += '\n';
    }
}

}  // namespace

void append_log_sections(std::string& text, const std::filesystem::path& logs_folder,
                         const redact::RedactionSet& set) {
    auto files = logger::list_log_files(logs_folder);
    if (files.size() > kLogFilesRead) {
        // Keeps the entries at the front, so the list's order decides which files are shown.
        files.resize(kLogFilesRead);
    }
    for (const auto& file : files) {
        const auto name = display_name(file.path);
        text += "\n== Log " + name + " (most recent part) ==\n";
        auto window = read_log_window(file.path);
        if (!window) {
            domain::log::warn(kDiagnosticsTarget, "Skipping an unreadable log file",
                              {{"error", window.error()}, {"file", name}});
            text += "(could not be read)\n";
            continue;
        }
        std::string_view bytes(window->bytes);
        // A cut window usually starts inside a line, so everything up to the first line feed goes:
        // `lf"}`, a line feed and `next` leave `next`. This happens before the UTF-8 conversion,
        // so a character split by the window's edge goes too. Without a line feed nothing is
        // rendered below the heading.
        if (window->cut) {
            const auto first_feed = bytes.find('\n');
            bytes = first_feed == std::string_view::npos ? std::string_view()
                                                         : bytes.substr(first_feed + 1);
        }
        append_rendered_lines(text, domain::text::utf8_lossy(bytes), set);
    }
}

}  // namespace zuno::core::diagnostics
