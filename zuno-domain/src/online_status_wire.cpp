// The wire declaration of the online status.
#include "zuno/domain/online_status.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// enabled and offline are independent: the switch can be on while a recent failure to connect
// makes requests fail fast for a while. By its doc text cache_bytes saturates at u32::MAX, so a
// sum above 4294967295 would show as that number.
template <>
struct Declare<OnlineStatusDto> {
    static const auto& get() {
        // Built on the first call and kept until the program ends, so callers may hold on to the
        // reference.
        static const auto d =
            record<OnlineStatusDto>("OnlineStatusDto", "zuno_lib::online")
                .doc({"What the Settings → Online screen shows next to the switches."})
                .rename_all(Rename::CamelCase)
                .fields(field(&OnlineStatusDto::enabled, "enabled")
                            .doc({"The master switch, as the network layer sees it."}),
                        field(&OnlineStatusDto::offline, "offline")
                            .doc({"A request just failed to connect: requests fail fast for a "
                                  "short while."}),
                        field(&OnlineStatusDto::cache_entries, "cache_entries")
                            .doc({"Rows in the online cache."}),
                        field(&OnlineStatusDto::cache_bytes, "cache_bytes")
                            .doc({"Bytes stored in the online cache (capped well below "
                                  "`u32::MAX`; saturates if not)."}));
        return d;
    }
};

ZUNO_WIRE_DEFINE_RECORD_CODEC(OnlineStatusDto)

}  // namespace zuno::domain::wire
