#pragma once
// Audio fixture files made once per build tree and shared by every test process that asks for
// the same set: each test is a process of its own, so a set made in one is kept for the others
// in the build tree's test data folder (ZUNO_TEST_DATA, set by CTest), keyed by its recipes and
// the fixture script, so that a changed recipe or script makes the files again (made_once).
// The files are read-only to the tests: a test that changes one works on its own copy.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "zuno/testing/audio_files.hpp"
#include "zuno/testing/made_once.hpp"

namespace zuno::testing {

struct SharedAudioFiles {
    std::filesystem::path folder;  // the files, by the recipes' names
    nlohmann::json manifest;       // as make_audio_files answers it
};

namespace shared_audio_detail {

inline std::string whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline constexpr std::string_view kManifestName = ".manifest.json";

}  // namespace shared_audio_detail

// The files of `recipes` (see make_audio_files) under the set `name`, made now unless this build
// tree already holds them for the same recipes and script.
inline SharedAudioFiles shared_audio_files(const std::string& name, const nlohmann::json& recipes) {
    namespace detail = shared_audio_detail;
    const auto data = test_data_folder();
    if (!data) {
        throw std::runtime_error("ZUNO_TEST_DATA is not set: run the test through CTest");
    }
    const auto script = source_folder() / "tests/support/fixtures/make_audio_files.py";
    KeyDigest key;
    key.add(recipes.dump()).add(detail::whole_file(script));
    const auto folder =
        made_once(*data / "audio", name, key.hex(), [&](const std::filesystem::path& partial) {
            const auto manifest = make_audio_files(partial, recipes);
            std::ofstream out(partial / detail::kManifestName);
            out << manifest.dump();
            if (!out.flush()) {
                throw std::runtime_error("cannot write the manifest in " + partial.string());
            }
        });
    return {folder, nlohmann::json::parse(detail::whole_file(folder / detail::kManifestName))};
}

}  // namespace zuno::testing
