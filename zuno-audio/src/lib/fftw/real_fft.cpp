/*
 * Computes forward real-to-complex transforms with FFTW: fill input(), call execute(), then read
 * output(). The plan is tied to the two buffers allocated with it, so they stay in place for the
 * object's life.
 */
#include "lib/fftw/real_fft.hpp"

#include <fftw3.h>

#include <mutex>

namespace zuno::audio::fftw {
namespace {
std::mutex& planner_lock() {
    static std::mutex lock;  // FFTW's planner state is process-wide
    return lock;
}
}  // namespace

std::unique_ptr<RealFft> RealFft::create(std::size_t size) {
    // Declared before the guard, so an early return unlocks first; the destructor takes the same
    // non-recursive lock and would otherwise deadlock.
    std::unique_ptr<RealFft> fft(new RealFft());
    std::lock_guard guard(planner_lock());
    fft->size_ = size;
    fft->in_ = fftwf_alloc_real(size);
    fft->out_ = fftwf_alloc_complex(size / 2 + 1);
    if (!fft->in_ || !fft->out_) {
        return nullptr;
    }
    // FFTW_ESTIMATE plans without running trial transforms.
    fft->plan_ = fftwf_plan_dft_r2c_1d(static_cast<int>(size), fft->in_,
                                       static_cast<fftwf_complex*>(fft->out_), FFTW_ESTIMATE);
    if (!fft->plan_) {
        return nullptr;
    }
    return fft;
}

RealFft::~RealFft() {
    std::lock_guard guard(planner_lock());
    if (plan_) {
        fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
    }
    fftwf_free(in_);
    fftwf_free(out_);
}

std::span<const std::complex<float>> RealFft::output() const {
    // FFTW's complex is two floats, laid out like std::complex<float>; 2048 samples give 1025
    // bins.
    return {reinterpret_cast<const std::complex<float>*>(out_), size_ / 2 + 1};
}

void RealFft::execute() {
    fftwf_execute(static_cast<fftwf_plan>(plan_));
}

}  // namespace zuno::audio::fftw
