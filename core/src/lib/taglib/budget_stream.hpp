#pragma once
// The tag reader's view of an opened audio file: read-only, through an 8 KiB buffer, in front
// of a read budget. Seeks are free. A read is cut only at the end of the file or of the
// budget: TagLib reads a whole ID3v2 tag or FLAC metadata block in one call, and a shorter
// answer would lose the frames after the cut or mark the file invalid. The first failing read
// is kept, so the caller can tell a spent budget from a file TagLib refused.
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <taglib/tiostream.h>

#include "zuno/fs/read_budget.hpp"

namespace zuno::core::taglib {

inline constexpr std::size_t kStreamBufferBytes = 8'192;

class BudgetStream final : public TagLib::IOStream {
  public:
    // `length` is the file's size as its metadata gave it; `name` names it in TagLib's logs.
    BudgetStream(fs::ReadBudget& budget, std::uint64_t length, std::string name);

    TagLib::FileName name() const override { return name_.c_str(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position position) override;
    long tell() const override { return static_cast<long>(position_); }
    long length() override { return static_cast<long>(length_); }
    void truncate(long) override {}

    // The first read that failed (the budget's "tag read budget exhausted" or the file's).
    const std::optional<std::error_code>& error() const { return error_; }

  private:
    // Appends up to `count` bytes at `offset` to `out`; false after a failure.
    bool read_into(TagLib::ByteVector& out, std::uint64_t offset, std::size_t count);
    bool fill_buffer(std::uint64_t offset);

    fs::ReadBudget& budget_;
    std::uint64_t length_;
    std::string name_;
    std::uint64_t position_ = 0;
    std::vector<std::byte> buffer_;
    std::uint64_t buffer_start_ = 0;
    std::optional<std::error_code> error_;
};

}  // namespace zuno::core::taglib
