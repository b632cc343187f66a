#include "app/core/random.h"

#include <cstdint>

namespace Random {
namespace {
// A linear congruential generator: tiny state, identical sequences on every
// platform and compiler, which is what replays and tests need.
uint32_t g_state = 1;
}  // namespace

void seed(unsigned int value) { g_state = value; }

int next() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7fffu);
}

unsigned int state() { return g_state; }

int below(int n) { return n > 0 ? next() % n : 0; }

}  // namespace Random
