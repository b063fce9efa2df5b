// The wire declaration of the interface log's level.
#include "zuno/domain/ui_log_level.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

template <>
struct Declare<UiLogLevel> {
    static const auto& get() {
        // The wire knows two levels, written warn and error after renaming. A less serious level
        // would need both an enumerator and a variant here before the interface could send it.
        static const auto d =
            choice<UiLogLevel>("UiLogLevel", "zuno_lib::ipc::diagnostics")
                .doc({"How serious a line from the interface is."})
                .rename_all(Rename::CamelCase)
                .variants({variant(UiLogLevel::Warn, "Warn"), variant(UiLogLevel::Error, "Error")});
        return d;
    }
};

ZUNO_WIRE_DEFINE_CHOICE_CODEC(UiLogLevel)

}  // namespace zuno::domain::wire
