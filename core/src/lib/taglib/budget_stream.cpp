/*
 * Serves TagLib's reads from a read budget. readBlock clips a request to the file length,
 * read_into takes what the buffer holds and asks the budget for the rest, and seek only moves the
 * position. A failure shows in error(), not in the returned bytes, so the caller has to check it
 * afterwards.
 */
#include "lib/taglib/budget_stream.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zuno::core::taglib {

// The length is capped at the largest long because length() and tell() return long.
BudgetStream::BudgetStream(fs::ReadBudget& budget, std::uint64_t length, std::string name)
    : budget_(budget)
    , length_(std::min<std::uint64_t>(length, std::numeric_limits<long>::max()))
    , name_(std::move(name)) {
    buffer_.reserve(kStreamBufferBytes);
}

bool BudgetStream::fill_buffer(std::uint64_t offset) {
    // The inner min keeps an offset past the end from wrapping the subtraction: with length 10000,
    // offset 8192 leaves 1808 bytes and offset 12000 leaves none.
    buffer_.resize(static_cast<std::size_t>(
        std::min<std::uint64_t>(kStreamBufferBytes, length_ - std::min(length_, offset))));
    buffer_start_ = offset;
    auto read = budget_.read_at(offset, buffer_);
    if (!read) {
        // An empty buffer matches no offset in read_into, so a failed fill is not served later.
        buffer_.clear();
        error_ = error_.value_or(read.error());
        return false;
    }
    buffer_.resize(*read);
    return true;
}

bool BudgetStream::read_into(TagLib::ByteVector& out, std::uint64_t offset, std::size_t count) {
    const std::uint64_t buffer_end = buffer_start_ + buffer_.size();
    // With bytes 0 to 8191 buffered, 500 bytes at 8000 take 192 here and the other 308 from 8192
    // on.
    if (offset >= buffer_start_ && offset < buffer_end) {
        const auto from = static_cast<std::size_t>(offset - buffer_start_);
        const std::size_t take = std::min<std::size_t>(count, buffer_.size() - from);
        out.append(TagLib::ByteVector(reinterpret_cast<const char*>(buffer_.data() + from),
                                      static_cast<unsigned>(take)));
        offset += take;
        count -= take;
    }
    if (count == 0) {
        return true;
    }
    if (count >= kStreamBufferBytes) {
        // A large block goes straight to the file, whole.
        const unsigned had = out.size();
        out.resize(had + static_cast<unsigned>(count));
        auto read = budget_.read_at(
            offset, std::span(reinterpret_cast<std::byte*>(out.data() + had), count));
        if (!read) {
            out.resize(had);
            error_ = error_.value_or(read.error());
            return false;
        }
        out.resize(had + static_cast<unsigned>(*read));
        return true;
    }
    if (!fill_buffer(offset)) {
        return false;
    }
    const std::size_t take = std::min(count, buffer_.size());
    out.append(TagLib::ByteVector(reinterpret_cast<const char*>(buffer_.data()),
                                  static_cast<unsigned>(take)));
    return true;
}

TagLib::ByteVector BudgetStream::readBlock(unsigned long length) {
    TagLib::ByteVector out;
    // seek may leave the position past the end, where length_ - position_ would wrap.
    if (position_ >= length_ || length == 0) {
        return out;
    }
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(length, length_ - position_));
    read_into(out, position_, count);
    position_ += out.size();
    return out;
}

// A target before the start becomes 0; with length 10000, -128 from End gives 9872.
void BudgetStream::seek(long offset, Position position) {
    long base = 0;
    if (position == Current) {
        base = static_cast<long>(position_);
    } else if (position == End) {
        base = static_cast<long>(length_);
    }
    const long target = base + offset;
    position_ = target < 0 ? 0 : static_cast<std::uint64_t>(target);
}

}  // namespace zuno::core::taglib
