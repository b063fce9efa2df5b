/*
 * Fills a buffer from the Linux kernel's random source, and ends the process when that source
 * fails, so a caller never gets a partly filled buffer.
 */
#include "zuno/domain/random_bytes.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace zuno::domain {

void fill_random_bytes(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    // An empty span skips the loop, without a system call.
    while (done < out.size()) {
        const ssize_t got = ::getrandom(out.data() + done, out.size() - done, 0);
        if (got < 0) {
            // A signal interrupted the call before any byte was written, so the same range is
            // asked for again.
            if (errno == EINTR) {
                continue;
            }
            std::abort();
        }
        // The kernel may deliver fewer bytes than asked; the next round continues behind them.
        done += static_cast<std::size_t>(got);
    }
}

}  // namespace zuno::domain
