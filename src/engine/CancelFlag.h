#pragma once

#include <atomic>
#include <cstddef>

// A caller's flag for stopping long work early. Loops over rows ask at every step; the flag is
// read only once in a few thousand steps.
class CancelFlag {
public:
    explicit CancelFlag(const std::atomic_bool* flag = nullptr) : flag_(flag) {}
    bool raised() const { return flag_ && flag_->load(std::memory_order_relaxed); }
    bool raisedAt(std::size_t step) const { return (step & 4095) == 0 && raised(); }

private:
    const std::atomic_bool* flag_;
};
