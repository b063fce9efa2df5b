/*
 * Reports whether the given directory holds an entry whose name starts with renderD, such as
 * renderD128; a directory that is missing or cannot be read counts as having none.
 */
#include "zuno/core/app/web_compositing.hpp"

#include <string>
#include <system_error>

namespace zuno::core::app {

bool gpu_render_node_present(const std::filesystem::path& dri) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dri, ec);
    if (ec) {
        return false;
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            return false;
        }
        if (it->path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

}  // namespace zuno::core::app
