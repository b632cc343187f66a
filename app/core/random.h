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
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7fffu);
    }
    int below(int n) { return n > 0 ? next() % n : 0; }
    unsigned int state() const { return m_state; }

private:
    uint32_t m_state;
};

namespace Random {

constexpr int kMax = RandomStream::kMax;

void seed(unsigned int value);
int next();               // 0 .. kMax
int below(int n);         // next() mod n; 0 when n <= 0
// Where the sequence stands, so two runs can be compared number for number.
unsigned int state();

}  // namespace Random

namespace DecorRandom {

void seed(unsigned int value);
int below(int n);  // 0 .. n-1; 0 when n <= 0
unsigned int state();

}  // namespace DecorRandom
