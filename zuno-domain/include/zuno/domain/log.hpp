#pragma once
// Logging facade: call sites name a level, a target ("zuno_store::startup"), a message and
// ordered fields. The core installs the real sink at start-up; until then records go nowhere.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace zuno::domain::log {

enum class Level : std::uint8_t { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// Upper-case name as it appears in a log line ("ERROR", "WARN", ...).
std::string_view level_name(Level level);

using FieldValue = std::variant<std::string, std::int64_t, std::uint64_t, double, bool>;

struct Field {
    std::string name;
    FieldValue value;

    Field(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Field(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
    Field(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    Field(std::string n, bool v) : name(std::move(n)), value(v) {}
    Field(std::string n, double v) : name(std::move(n)), value(v) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) Field(std::string n, I v)
        : name(std::move(n)) {
        if constexpr (std::is_signed_v<I>) {
            value = static_cast<std::int64_t>(v);
        } else {
            value = static_cast<std::uint64_t>(v);
        }
    }
};

struct Record {
    Level level;
    std::string target;
    std::string message;
    std::vector<Field> fields;
};

// The receiver of records. `enabled` is asked first so that disabled calls cost little.
class Sink {
  public:
    virtual ~Sink() = default;
    virtual bool enabled(Level level, std::string_view target) const = 0;
    virtual void write(Record record) = 0;
};

// Installs the process-wide sink (nullptr removes it) and returns the previous one.
std::shared_ptr<Sink> install_sink(std::shared_ptr<Sink> sink);
std::shared_ptr<Sink> current_sink();

// A fast gate in front of the sink: calls more verbose than this level return at once, before
// the sink is asked or even loaded. install_sink opens the gate fully (Trace); a sink that knows
// its filter narrows it afterwards. nullopt closes it for every level.
void set_max_level(std::optional<Level> level);

bool enabled(Level level, std::string_view target);
void write(Level level, std::string_view target, std::string message,
           std::vector<Field> fields = {});

inline void error(std::string_view target, std::string message, std::vector<Field> fields = {}) {
    write(Level::Error, target, std::move(message), std::move(fields));
}
inline void warn(std::string_view target, std::string message, std::vector<Field> fields = {}) {
    write(Level::Warn, target, std::move(message), std::move(fields));
}
inline void info(std::string_view target, std::string message, std::vector<Field> fields = {}) {
    write(Level::Info, target, std::move(message), std::move(fields));
}
inline void debug(std::string_view target, std::string message, std::vector<Field> fields = {}) {
    write(Level::Debug, target, std::move(message), std::move(fields));
}
inline void trace(std::string_view target, std::string message, std::vector<Field> fields = {}) {
    write(Level::Trace, target, std::move(message), std::move(fields));
}

}  // namespace zuno::domain::log
