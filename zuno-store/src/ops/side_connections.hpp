#pragma once
// The connections of the side reader pool free now, for a read spread over several beside one
// of the reader pool: at most `most`, down to none while other spread reads hold them.
#include <cstddef>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "zuno/store/store.hpp"

namespace zuno::store::ops {

struct SideConnections {
    std::vector<ReaderPool::Lease> leases;
    std::vector<sqlite::Connection*> connections;  // those of `leases`, in their order
};

inline SideConnections free_side_connections(const Store& store, std::size_t most) {
    SideConnections side;
    while (store.side_reader && side.leases.size() < most) {
        auto taken = store.side_reader->try_acquire();
        if (!taken)
            break;
        side.connections.push_back(&**taken);
        side.leases.push_back(std::move(*taken));
    }
    return side;
}

}  // namespace zuno::store::ops
