// The game's pseudo-random generators, both giving integers from 0 to 32767.
// Random is the rules' generator: boards seed it from the clock when they are
// built, tests, the simulator and replays seed it themselves, and only the
// rules draw from it, so a board's balls follow from its seed and the player's
// moves alone. DecorRandom feeds what only decorates (dragons, flyers,
// particles, sparkles), so switching the dragons or the particles on or off
// changes no ball the player gets.
#pragma once

#include <cstdint>

// A linear congruential generator: tiny state, identical sequences on every
// platform and compiler, which is what replays and tests need.
class RandomStream {
public:
    static constexpr int kMax = 32767;

    explicit RandomStream(uint32_t seed = 1) : m_state(seed) {}
    void seed(unsigned int value) { m_state = value; }
    int next() {
        m_state = m_state * kMultiplier + kIncrement;
        return static_cast<int>((m_state >> 16) & 0x7fffu);
    }
    int below(int n) { return n > 0 ? next() % n : 0; }
    // The state after count calls of next(), reached in a few steps by
    // composing the generator's affine map with itself, for draws whose
    // numbers nobody uses (an unwatched board's sparks).
    void skip(unsigned int count) {
        uint32_t multiplier = kMultiplier;
        uint32_t increment = kIncrement;
        uint32_t totalMultiplier = 1u;
        uint32_t totalIncrement = 0u;
        for (; count > 0; count >>= 1) {
            if (count & 1u) {
                totalMultiplier *= multiplier;
                totalIncrement = totalIncrement * multiplier + increment;
            }
            increment *= multiplier + 1u;
            multiplier *= multiplier;
        }
        m_state = m_state * totalMultiplier + totalIncrement;
    }
    unsigned int state() const { return m_state; }

private:
    static constexpr uint32_t kMultiplier = 214013u;
    static constexpr uint32_t kIncrement = 2531011u;
    uint32_t m_state;
};

namespace Random {

constexpr int kMax = RandomStream::kMax;

void seed(unsigned int value);
int next();               // 0 .. kMax
int below(int n);         // next() mod n; 0 when n <= 0
void skip(unsigned int count);  // as count calls of next(), faster
// Where the sequence stands, so two runs can be compared number for number.
unsigned int state();

}  // namespace Random

namespace DecorRandom {

void seed(unsigned int value);
int below(int n);  // 0 .. n-1; 0 when n <= 0
unsigned int state();

}  // namespace DecorRandom
