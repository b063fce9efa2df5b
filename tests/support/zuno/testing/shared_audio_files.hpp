#pragma once
// Audio files that tests only read (they copy them into their own trees), made once per build
// tree: in the test data folder (ZUNO_TEST_DATA) under a name keyed by the recipes and the
// fixture script, so that a changed recipe or script makes new files. A test program run
// without ZUNO_TEST_DATA makes them in a temporary folder of its own.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "zuno/testing/audio_files.hpp"
#include "zuno/testing/made_once.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace zuno::testing {

class SharedAudioFiles {
  public:
    // `stem` names the set in the test data folder.
    SharedAudioFiles(const std::string& stem, const nlohmann::json& recipes) {
        const auto data = test_data_folder();
        if (!data) {
            own_.emplace(stem);
            make_audio_files(own_->path(), recipes);
            path_ = own_->path();
            return;
        }
        std::ifstream script(source_folder() / "tests/support/fixtures/make_audio_files.py",
                             std::ios::binary);
        const std::string script_text{std::istreambuf_iterator<char>(script),
                                      std::istreambuf_iterator<char>()};
        if (script_text.empty())
            throw std::runtime_error("cannot read the audio fixture script");
        KeyDigest key;
        key.add(recipes.dump()).add(script_text);
        path_ = made_once(*data, stem, key.hex(), [&](const std::filesystem::path& folder) {
            make_audio_files(folder, recipes);
        });
    }
    SharedAudioFiles(const SharedAudioFiles&) = delete;
    SharedAudioFiles& operator=(const SharedAudioFiles&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::optional<TempFolder> own_;
    std::filesystem::path path_;
};

}  // namespace zuno::testing
