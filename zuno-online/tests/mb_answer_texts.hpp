#pragma once
// Recording answers written for the tests: a small recording whose members and whose one
// release's members a case can extend or replace, and the search answer around recordings.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::online::mb_texts {

inline constexpr std::string_view kRecordingId = "5b11f4ce-a62d-471e-81fc-a69a8278c7da";
inline constexpr std::string_view kReleaseId = "0d9c1b3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e";
inline constexpr std::string_view kArtistId = "a74b1b7f-71a5-4011-9441-d0b5e4122711";

// A release object with the given members after its id.
inline std::string release(std::string_view members = "") {
    std::string text = "{\"id\":\"" + std::string(kReleaseId) + "\"";
    if (!members.empty())
        text += "," + std::string(members);
    return text + "}";
}

// A usable recording: id, title "Song", one credit "Alpha", and the members given after them.
inline std::string recording(std::string_view members = "") {
    std::string text = "{\"id\":\"" + std::string(kRecordingId) +
                       "\",\"title\":\"Song\",\"artist-credit\":[{\"name\":\"Alpha\"}]";
    if (!members.empty())
        text += "," + std::string(members);
    return text + "}";
}

// The same recording with one release of the given members.
inline std::string recording_with_release(std::string_view release_members) {
    return recording("\"releases\":[" + release(release_members) + "]");
}

inline std::string search(const std::vector<std::string>& recordings) {
    std::string text = "{\"count\":" + std::to_string(recordings.size()) + ",\"recordings\":[";
    for (std::size_t i = 0; i < recordings.size(); ++i)
        text += (i == 0 ? "" : ",") + recordings[i];
    return text + "]}";
}

// A file of tests/fixtures/mb (the tests run in the component's folder).
inline std::string fixture(std::string_view name) {
    std::ifstream file("tests/fixtures/mb/" + std::string(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace zuno::online::mb_texts
