#pragma once
// A byte budget in front of an open file: every read is counted, seeks are free. Once the
// budget is spent every further read fails with "tag read budget exhausted", so one reader of
// one file can pull at most that many bytes from the disk whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <system_error>

namespace zuno::fs {

// The bytes one reading of one audio file may read: 128 MiB.
inline constexpr std::uint64_t kTagReadBudgetBytes = 134'217'728;

// The error of a spent budget; its message is "tag read budget exhausted".
std::error_code read_budget_exhausted() noexcept;

// Where the bytes come from: reads at a position, short only at the end of the data.
class ReadSource {
  public:
    virtual ~ReadSource() = default;
    // Up to out.size() bytes at `offset`; 0 at or past the end.
    virtual std::expected<std::size_t, std::error_code> read_at(std::uint64_t offset,
                                                                std::span<std::byte> out) = 0;
};

// `pread` on a descriptor the caller keeps open; EINTR is retried and a read is repeated until
// it is whole or reaches the end.
class DescriptorSource final : public ReadSource {
  public:
    explicit DescriptorSource(int fd) : fd_(fd) {}
    std::expected<std::size_t, std::error_code> read_at(std::uint64_t offset,
                                                        std::span<std::byte> out) override;

  private:
    int fd_;
};

class ReadBudget {
  public:
    ReadBudget(ReadSource& source, std::uint64_t budget) : source_(source), left_(budget) {}

    // An empty request answers 0 and costs nothing; a spent budget fails; otherwise reads at
    // most min(out.size(), left) bytes and takes what was read from the budget. A failing read
    // of the source is passed on and costs nothing.
    std::expected<std::size_t, std::error_code> read_at(std::uint64_t offset,
                                                        std::span<std::byte> out);

    std::uint64_t left() const { return left_; }

  private:
    ReadSource& source_;
    std::uint64_t left_;
};

}  // namespace zuno::fs
