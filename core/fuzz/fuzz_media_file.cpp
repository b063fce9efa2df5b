// Fuzzes reading one audio file: the input is written to a file whose name hints at a
// container chosen by the first byte, then read; the record must keep its bounds.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "fuzz_main.hpp"
#include "zuno/core/mediascan/read_media_file.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace {

// Turns each input into a real file, since the reader takes a path, and checks what comes back.
// The first byte picks the name and also stays in the file's content. A failed read must carry one
// of two known error codes; a successful one must keep its text, comment and cover within fixed
// sizes.
constexpr std::array<const char*, 8> kNames = {"f.mp3", "f.flac", "f.m4a", "f.ogg",
                                               "f.wav", "f.wv",   "f.aac", "f.bin"};

const std::filesystem::path& work_folder() {
    // Built once, on first use; the process id keeps fuzzers running side by side apart.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("zuno-fuzz-media-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

}  // namespace

void check_input(std::string_view bytes) {
    // A first byte of 102 gives 102 % 8 = 6, "f.aac"; empty input gives "f.mp3".
    const std::size_t pick = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
    const auto path = work_folder() / kNames[pick % kNames.size()];
    {
        // The block closes the stream, so all bytes are written before the read.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const std::vector<std::string> separators = {";", " / "};
    const auto media = zuno::core::mediascan::read_media_file(path, separators);
    std::filesystem::remove(path);
    if (!media) {
        const auto code = media.error().code();
        FUZZ_REQUIRE(code == "ERROR_OPEN_FILE" || code == "ERROR_PARSE_METADATA");
        return;
    }
    namespace text = zuno::domain::text;
    for (const std::string* name : {&media->title, &media->artist, &media->album,
                                    &media->album_artist}) {
        // A name must not be empty even when the file has no tags.
        FUZZ_REQUIRE(!name->empty() && name->size() <= 4'096);
    }
    FUZZ_REQUIRE(!media->comment || media->comment->size() <= 1'048'576);
    FUZZ_REQUIRE(!media->cover_image || media->cover_image->size() <= 20'971'520);
    FUZZ_REQUIRE(media->size_bytes == static_cast<std::int64_t>(bytes.size()));
    FUZZ_REQUIRE(text::is_valid_utf8(media->album));
}
