#pragma once
// A value kept on the heap with the meaning of a plain member: copies copy the value, two compare
// equal when their values do, and one that was never written reads as a default value without
// holding any memory. It keeps a large member that is mostly empty (the scan's extras of a track
// record) from weighing on every record that carries it.
#include <memory>
#include <utility>

namespace zuno::domain {

template <class T>
class HeapValue {
  public:
    HeapValue() = default;
    HeapValue(const T& value) : value_(std::make_unique<T>(value)) {}
    HeapValue(T&& value) : value_(std::make_unique<T>(std::move(value))) {}
    HeapValue(const HeapValue& other) : value_(copy_of(other)) {}
    HeapValue(HeapValue&&) noexcept = default;
    HeapValue& operator=(const HeapValue& other) {
        if (this != &other)
            value_ = copy_of(other);
        return *this;
    }
    HeapValue& operator=(HeapValue&&) noexcept = default;
    ~HeapValue() = default;

    // Reading an empty one reads a default value.
    const T& operator*() const { return value_ ? *value_ : default_value(); }
    const T* operator->() const { return &**this; }
    // Writing makes the value first when there is none.
    T& operator*() {
        if (!value_)
            value_ = std::make_unique<T>();
        return *value_;
    }
    T* operator->() { return &**this; }

    friend bool operator==(const HeapValue& a, const HeapValue& b) { return *a == *b; }

  private:
    static std::unique_ptr<T> copy_of(const HeapValue& other) {
        return other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
    }
    static const T& default_value() {
        static const T value{};
        return value;
    }

    std::unique_ptr<T> value_;
};

}  // namespace zuno::domain
