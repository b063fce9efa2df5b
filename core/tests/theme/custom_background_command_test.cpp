// select_custom_background through the headless host with the scripted open dialog, over
// pictures made by the test: what is stored is a fresh JPEG within the bounds, under a new
// random id, and nothing is stored for a refused picture, a cancel or a failed write.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "covers/picture_fixtures.hpp"
#include "theme/theme_dialog_rig.hpp"
#include "zuno/core/covers/background_image.hpp"
#include "zuno/core/covers/decode_image.hpp"

namespace zuno::core::theme {
namespace {

namespace stdfs = std::filesystem;
using testing::file_bytes;
using testing::folder_snapshot;
using testing::put_file;

// The rig and the pictures are made once and shared by the tests of this suite, while the
// backgrounds folder is emptied before each one. A test that changes the rig has to put it back
// itself or rely on the reset in SetUp.
class CustomBackgroundCommand : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        rig_ = new testing::ThemeDialogRig();
        pictures_ = new covers::testing::PictureMaker();
        pictures_->make_all({
            {"uhd.png", "color=c=navy:s=3840x2160"},
            {"8k.jpg", "color=c=teal:s=7680x4320"},
            {"strip.png", "color=c=olive:s=4000x100"},
            {"alpha.png", "color=c=red@0.3:s=64x64,format=rgba", "-pix_fmt rgba"},
            {"too-wide.png", "color=c=gray:s=8193x16"},
            {"gif.png", "color=c=red:s=16x16", "-f gif"},
            {"png.jpg", "color=c=green:s=32x32", "-f image2 -c:v png"},
        });
        // The target is a picture that is accepted under its own name, so a refusal can only be
        // due to the link.
        stdfs::create_symlink(pictures_->folder() / "uhd.png", pictures_->folder() / "link.png");
    }
    static void TearDownTestSuite() {
        delete pictures_;
        pictures_ = nullptr;
        delete rig_;
        rig_ = nullptr;
    }
    // remove_all also removes a plain file, so the folder comes back even after the test that puts
    // a file in its place.
    void SetUp() override {
        rig().reset();
        stdfs::remove_all(rig().backgrounds());
        stdfs::create_directories(rig().backgrounds());
    }
    static testing::ThemeDialogRig& rig() { return *rig_; }
    static stdfs::path picture(const char* name) { return pictures_->folder() / name; }
    // Runs the whole command with the dialog scripted to choose this path, and returns the
    // command's answer, be it an id or an error.
    ipc::InvokeOutcome pick(const stdfs::path& path) {
        return rig().with_dialog(dialogs::DialogStep::choose(path), "select_custom_background");
    }

    // Raw pointers because the objects must live from SetUpTestSuite to TearDownTestSuite, across
    // the separate fixture object that each test gets.
    static testing::ThemeDialogRig* rig_;
    static covers::testing::PictureMaker* pictures_;
};

testing::ThemeDialogRig* CustomBackgroundCommand::rig_ = nullptr;
covers::testing::PictureMaker* CustomBackgroundCommand::pictures_ = nullptr;

// The form of a random (version 4) UUID in lower case: the third group starts with 4 and the
// fourth with 8, 9, a or b. regex_match takes the whole string, so a path or further characters
// around the id do not pass.
bool is_background_id(const std::string& id) {
    static const std::regex form(
        "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.jpg");
    return std::regex_match(id, form);
}

// The larger side decides the scale: 7680x4320 is halved to 3840x2160, and 4000x100 is scaled by
// 3840/4000, which gives a height of 96. Pictures already within the bounds are not enlarged.
TEST_F(CustomBackgroundCommand, PicturesAreStoredAsJpegsWithinTheBounds) {
    struct Case {
        const char* why;
        const char* name;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"3,840 x 2,160 keeps its size", "uhd.png", 3840, 2160},
        {"7,680 x 4,320 is halved", "8k.jpg", 3840, 2160},
        {"4,000 x 100 keeps its aspect", "strip.png", 3840, 96},
        {"a PNG named .jpg is taken by its content", "png.jpg", 32, 32},
        {"transparency is dropped", "alpha.png", 64, 64},
    };
    for (const auto& c : cases) {
        const auto outcome = pick(picture(c.name));
        ASSERT_TRUE(outcome.resolved()) << c.why << ": " << outcome.json;
        const std::string id = outcome.value();
        EXPECT_TRUE(is_background_id(id)) << c.why << ": " << id;
        // The answered id is also the file's name, with no further folder in between.
        const auto stored = file_bytes(rig().backgrounds() / id);
        // Looks at the stored bytes, since the .jpg ending of the id would not show that a PNG had
        // been copied unchanged.
        EXPECT_EQ(covers::sniff_image_format(stored), covers::ImageFormat::Jpeg) << c.why;
        auto decoded = covers::decode_image_limited(stored, covers::BACKGROUND_IMAGE_LIMITS);
        ASSERT_TRUE(decoded) << c.why;
        EXPECT_EQ(decoded->width, c.width) << c.why;
        EXPECT_EQ(decoded->height, c.height) << c.why;
        // The source is pure red at 0.3 opacity. Blended onto black, red would fall to about 77;
        // blended onto white, green would rise to about 179. The two limits rule out both and
        // leave room for JPEG loss.
        if (std::string_view(c.name) == "alpha.png") {
            // The colour is kept as it is, not blended onto a backdrop.
            EXPECT_GT(decoded->pixels[0], 200) << c.why;
            EXPECT_LT(decoded->pixels[1], 60) << c.why;
        }
    }
    // One file for each case, so no temporary or second file stays behind.
    EXPECT_EQ(folder_snapshot(rig().backgrounds()).size(), std::size(cases));
}

TEST_F(CustomBackgroundCommand, RefusedPicturesStoreNothing) {
    struct Case {
        const char* why;
        stdfs::path path;
        const char* message;
    };
    // The first two files can be read but are refused for what they hold. The link is refused at
    // the reading step, hence the other message under the same code.
    const Case cases[] = {
        {"8,193 pixels wide", picture("too-wide.png"),
         "The selected background is not a safe image"},
        {"a GIF, whatever its name", picture("gif.png"),
         "The selected background is not a safe image"},
        {"a link to a good picture", picture("link.png"),
         "The selected background could not be read within the size limit"},
    };
    for (const auto& c : cases) {
        const auto outcome = pick(c.path);
        EXPECT_EQ(rig().code_of(outcome), "BACKGROUND_IMAGE_REJECTED") << c.why << outcome.json;
        EXPECT_EQ(rig().message_of(outcome), c.message) << c.why;
        EXPECT_EQ(rig().severity_of(outcome), "warning") << c.why;
    }
    EXPECT_TRUE(folder_snapshot(rig().backgrounds()).empty());
}

TEST_F(CustomBackgroundCommand, CancelStoresNothingAndEachPickGetsItsOwnId) {
    const auto cancelled =
        rig().with_dialog(dialogs::DialogStep::cancel(), "select_custom_background");
    EXPECT_TRUE(cancelled.resolved());
    // A cancel is a normal answer of null, not an error.
    EXPECT_EQ(cancelled.json, "null");
    EXPECT_TRUE(folder_snapshot(rig().backgrounds()).empty());

    const auto path_error =
        rig().with_dialog(dialogs::DialogStep::no_local_path(), "select_custom_background");
    EXPECT_EQ(rig().code_of(path_error), "DIALOG_PATH_ERROR");
    EXPECT_EQ(rig().message_of(path_error), "Failed to process selected file path");

    // The same picture twice: an id made from the name or the content would come out equal.
    const std::string first = pick(picture("png.jpg")).value();
    const std::string second = pick(picture("png.jpg")).value();
    EXPECT_TRUE(is_background_id(first)) << first;
    EXPECT_TRUE(is_background_id(second)) << second;
    EXPECT_NE(first, second);
    EXPECT_EQ(folder_snapshot(rig().backgrounds()).size(), 2u) << "two files";
}

TEST_F(CustomBackgroundCommand, AFailedWriteStoresNothing) {
    stdfs::remove_all(rig().backgrounds());
    // With a plain file where the folder should be, no file can be created below it. The picture
    // itself is a good one, so the failure belongs to the write.
    put_file(rig().backgrounds(), "a file where the folder was");
    const auto outcome = pick(picture("png.jpg"));
    EXPECT_EQ(rig().code_of(outcome), "BACKGROUND_COPY_FAILED") << outcome.json;
    EXPECT_EQ(rig().message_of(outcome), "Failed to copy the background into the app folder");
    EXPECT_EQ(rig().severity_of(outcome), "high");
    // The failed write must not replace or remove what stands in its way.
    EXPECT_EQ(file_bytes(rig().backgrounds()), "a file where the folder was");
}

TEST_F(CustomBackgroundCommand, ATaskThatDoesNotFinishStoresNothing) {
    // Makes the task fail instead of the picture. It is switched back before the checks, because
    // the rig outlives this test.
    rig().fail_tasks(true);
    const auto outcome = pick(picture("png.jpg"));
    rig().fail_tasks(false);
    // The same code as for a refused picture; the message and the severity, "high" instead of
    // "warning", tell the two apart.
    EXPECT_EQ(rig().code_of(outcome), "BACKGROUND_IMAGE_REJECTED");
    EXPECT_EQ(rig().message_of(outcome), "The theme task failed");
    EXPECT_EQ(rig().severity_of(outcome), "high");
    EXPECT_TRUE(folder_snapshot(rig().backgrounds()).empty());
}

}  // namespace
}  // namespace zuno::core::theme
