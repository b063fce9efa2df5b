#pragma once
// A text builder over a fixed buffer, for the crash paths that may run in a signal handler: no
// allocation, and what does not fit is cut off (the buffer always stays terminated).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zuno::core::app::panic {

class FixedText {
  public:
    FixedText(char* data, std::size_t capacity) : data_(data), cap_(capacity) { data_[0] = '\0'; }

    void push_back(char c) noexcept {
        if (len_ + 1 < cap_) {
            data_[len_++] = c;
            data_[len_] = '\0';
        }
    }
    void append(std::string_view s) noexcept {
        for (char c : s) {
            push_back(c);
        }
    }
    void append_number(std::uint64_t n, int min_digits = 1) noexcept {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n != 0 || count < min_digits);
        while (count > 0) {
            push_back(digits[--count]);
        }
    }

    std::string_view view() const noexcept { return {data_, len_}; }
    const char* c_str() const noexcept { return data_; }
    std::size_t size() const noexcept { return len_; }

  private:
    char* data_;
    std::size_t cap_;
    std::size_t len_ = 0;
};

}  // namespace zuno::core::app::panic
