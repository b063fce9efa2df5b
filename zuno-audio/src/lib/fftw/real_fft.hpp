#pragma once
// A 2048-point (any size) single-precision real-input FFT plan with its own aligned buffers.
// FFTW's planner is not thread-safe: plans are made and destroyed under one lock; executing
// a plan needs none.
#include <complex>
#include <cstddef>
#include <memory>
#include <span>

namespace zuno::audio::fftw {

class RealFft {
  public:
    // Null when FFTW cannot plan.
    static std::unique_ptr<RealFft> create(std::size_t size);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    std::span<float> input() { return {in_, size_}; }
    // size/2 + 1 bins, valid after execute().
    std::span<const std::complex<float>> output() const;
    void execute();

  private:
    RealFft() = default;
    std::size_t size_ = 0;
    float* in_ = nullptr;
    void* out_ = nullptr;
    void* plan_ = nullptr;
};

}  // namespace zuno::audio::fftw
