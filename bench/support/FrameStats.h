#pragma once
// Frame times gathered over a benchmark and the figures read from them: median, 99th percentile and
// frames per second; and the process's peak resident memory.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include <sys/resource.h>

namespace bench_support {

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    void Add(double seconds) {
        frames_.push_back(seconds);
        total_ += seconds;
    }
    std::size_t count() const { return frames_.size(); }
    double total() const { return total_; }
    // The q-quantile (0..1) by the nearest rank; 0 without frames.
    double Quantile(double q) {
        if (frames_.empty()) return 0.0;
        std::sort(frames_.begin(), frames_.end());
        const auto rank = static_cast<std::size_t>(q * static_cast<double>(frames_.size() - 1) + 0.5);
        return frames_[std::min(rank, frames_.size() - 1)];
    }
    double Median() { return Quantile(0.5); }
    double P99() { return Quantile(0.99); }
    double Max() { return Quantile(1.0); }
    double Fps() const { return total_ > 0.0 ? static_cast<double>(frames_.size()) / total_ : 0.0; }

private:
    std::vector<double> frames_;
    double total_ = 0.0;
};

inline double Seconds(FrameStats::Clock::time_point since) {
    return std::chrono::duration<double>(FrameStats::Clock::now() - since).count();
}

// The largest resident set of this process so far, in megabytes.
inline double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace bench_support
