#pragma once
// A write on the writer that touches only tables the catalogue index never reads (the saved
// playback session's): its one commit is carried over, so an index current before it stays
// current and the screens keep answering from it instead of their statements until the index
// would have been read again. A body that commits more than once, or a commit of anything else
// in between, leaves the index behind as any commit does (see `CatalogIndex::carry_over`).
#include <string_view>
#include <utility>

#include "ops/operation.hpp"
#include "zuno/store/catalog_index.hpp"

namespace zuno::store::ops {

template <class F>
auto write_outside_index(const Store& store, std::string_view code, F&& body) {
    return write(store, code, [&](sqlite::Connection& connection) {
        // Taken while the writer is held, so no other commit of it comes between.
        const std::uint64_t before = store.index ? store.index->commit_count() : 0;
        auto result = std::forward<F>(body)(connection);
        if (result && store.index)
            store.index->carry_over(before);
        return result;
    });
}

}  // namespace zuno::store::ops
