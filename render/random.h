#pragma once

#include <cstdint>

namespace veve {

/// The pseudo-random generator of the frosting and the sponge effect: a 32-bit linear
/// congruential state that starts at 0 and is never seeded from the clock, so a fresh run
/// always frosts the same way. The program owns its generators and hands them to the passes
/// and sessions that draw from them.
class Random {
public:
    /// An integer 0 .. n - 1: the state steps first, then the upper 32 bits of state x n.
    int next(int n)
    {
        state_ = state_ * 134775813u + 1u;
        return static_cast<int>(
            (static_cast<std::uint64_t>(state_) * static_cast<std::uint32_t>(n)) >> 32);
    }
    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t s) { state_ = s; }

private:
    std::uint32_t state_ = 0;
};

} // namespace veve
