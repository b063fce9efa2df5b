// The settings' accelerator texts in GTK's form, one row per form the settings accept.
#include <gtest/gtest.h>

#include "zuno/core/integration/shortcuts/accelerator_text.hpp"

namespace zuno::core::integration::shortcuts {
namespace {

// The gtk field holds the whole expected answer: a text for a form that translates, or nullopt for
// one that must be refused.
struct TextCase {
    const char* why;
    const char* settings;
    std::optional<std::string> gtk;
};

TEST(AcceleratorText, EachAcceptedFormTranslatesAndAnUnknownMediaNameDoesNot) {
    const TextCase cases[] = {
        {"a letter is lower case after the modifiers", "Ctrl+Alt+P", "<Control><Alt>p"},
        {"a digit", "Ctrl+Shift+5", "<Control><Shift>5"},
        {"Super", "Super+W", "<Super>w"},
        {"a function key alone", "F13", "F13"},
        {"a media key from the table", "MediaPlayPause", "XF86AudioPlay"},
        {"a media key with a modifier", "Shift+MediaNextTrack", "<Shift>XF86AudioNext"},
        {"a named key goes through for GTK's parser", "Ctrl+Home", "<Control>Home"},
        {"a media name outside the table", "MediaFoo", std::nullopt},
        {"a modifier the settings do not know", "Meta+P", std::nullopt},
        {"a trailing plus leaves no key", "Ctrl+", std::nullopt},
    };
    // Comparing the two optionals checks both outcomes in one line: "Ctrl+Alt+P" must give
    // "<Control><Alt>p", while "Ctrl+" must give nullopt. An answer holding an empty string would
    // not pass for nullopt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(gtk_accelerator_text(c.settings), c.gtk);
    }
}

}  // namespace
}  // namespace zuno::core::integration::shortcuts
