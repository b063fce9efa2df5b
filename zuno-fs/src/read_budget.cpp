/*
 * Reads bytes at given offsets from a descriptor, and caps how many may be read in total.
 * ReadBudget hands each request to its source, cut down to what is left, and charges the bytes
 * that came back. Once nothing is left, reads fail with an error from a category of their own.
 */
#include "zuno/fs/read_budget.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace zuno::fs {
namespace {

class ReadBudgetCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "read budget"; }
    std::string message(int) const override { return "tag read budget exhausted"; }
};

const ReadBudgetCategory kReadBudgetCategory;

}  // namespace

std::error_code read_budget_exhausted() noexcept {
    // The value must not be 0, which std::error_code treats as no error.
    return {1, kReadBudgetCategory};
}

std::expected<std::size_t, std::error_code> DescriptorSource::read_at(std::uint64_t offset,
                                                                      std::span<std::byte> out) {
    std::size_t have = 0;
    while (have < out.size()) {
        const ssize_t n =
            ::pread(fd_, out.data() + have, out.size() - have, static_cast<off_t>(offset + have));
        if (n > 0) {
            have += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            return std::unexpected(std::error_code(errno, std::generic_category()));
        }
    }
    return have;
}

std::expected<std::size_t, std::error_code> ReadBudget::read_at(std::uint64_t offset,
                                                                std::span<std::byte> out) {
    if (out.empty()) {
        return 0;
    }
    if (left_ == 0) {
        return std::unexpected(read_budget_exhausted());
    }
    // With 100 bytes left, a request for 150 yields at most 100 and no error; if all 100 arrive,
    // the next non-empty read fails. A short count therefore need not mean the end of the source.
    const auto allowed = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), left_));
    auto read = source_.read_at(offset, out.first(allowed));
    if (read) {
        left_ -= *read;
    }
    return read;
}

}  // namespace zuno::fs
