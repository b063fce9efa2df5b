#pragma once
// Filter directives: comma-separated items, each a bare level ("info"), a target with a level
// ("zuno_lib=debug") or a bare target (every level of that target). A target covers itself and
// every target below it at "::" boundaries ("zuno_lib" covers "zuno_lib::logger", not
// "zuno_library"); the longest matching target decides, else the bare level, else ERROR.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/log.hpp"
#include "zuno/domain/log_level.hpp"

namespace zuno::core::logger {

// 0 lets nothing through; otherwise the most verbose log::Level let through (1 = error ... 5).
using LevelFilter = std::uint8_t;

class Filter {
  public:
    // Every item must parse (the environment's filter); nullopt when one does not, or when the
    // text holds no item at all.
    static std::optional<Filter> parse_strict(std::string_view text);
    // Items that do not parse are skipped (the settings' directive texts).
    static Filter parse_lenient(std::string_view text);

    bool enabled(domain::log::Level level, std::string_view target) const;
    // The most verbose level any target may reach.
    LevelFilter max_level() const;

  private:
    struct Directive {
        std::string target;  // empty: the bare level
        LevelFilter level;
    };
    static std::optional<Directive> parse_item(std::string_view item);

    std::vector<Directive> targets_;
    std::optional<LevelFilter> base_;
};

// The directive text for a setting: base level, then the level of the three core targets.
// Debug and Trace keep the base at info.
std::string directives_for(domain::LogLevel level);

// The directives used before the settings are read.
inline constexpr std::string_view kDefaultDirectives =
    "info,zuno_lib=info,zuno_store=info,zuno_domain=info";

}  // namespace zuno::core::logger
