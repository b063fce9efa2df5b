#include "zuno/core/app/open/open_label.hpp"

#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::app::open {
namespace {

constexpr std::size_t kLabelCharacters = 100;
constexpr std::size_t kLabelBytes = 160;

}  // namespace

std::string open_source_label(const std::optional<std::filesystem::path>& source) {
    if (!source) {
        return {};
    }
    const auto name = source->filename();
    if (name.empty()) {
        return {};  // the file-system root
    }
    // The stem keeps ".hidden" and ".." whole and drops only the last extension.
    const auto text = domain::text::utf8_lossy(name.stem().native());
    return domain::clean_display_text(
        std::string(domain::text::first_code_points(text, kLabelCharacters)), kLabelBytes);
}

}  // namespace zuno::core::app::open
