#pragma once

#include <cstdint>
#include <random>

namespace kelto {

// The thread's random numbers; tests seed it to get repeatable draws.
class RandomSource {
public:
    RandomSource() : m_engine(std::random_device{}()) {}
    explicit RandomSource(std::uint32_t seed) : m_engine(seed) {}

    // Uniform integer in [0, bound); bound must be positive.
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_engine); }
    // Uniform real in [0, 1).
    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
    void seed(std::uint32_t value) { m_engine.seed(value); }

private:
    std::mt19937 m_engine;
};

}  // namespace kelto
