#include "app/core/random.h"

namespace {
// Both start from 1 until seeded: the windows before the first board show the
// same dragons on every start, which screenshots rely on.
RandomStream g_rules;
RandomStream g_decoration;
}  // namespace

namespace Random {

void seed(unsigned int value) { g_rules.seed(value); }
int next() { return g_rules.next(); }
int below(int n) { return g_rules.below(n); }
void skip(unsigned int count) { g_rules.skip(count); }
unsigned int state() { return g_rules.state(); }

}  // namespace Random

namespace DecorRandom {

void seed(unsigned int value) { g_decoration.seed(value); }
int below(int n) { return g_decoration.below(n); }
unsigned int state() { return g_decoration.state(); }

}  // namespace DecorRandom
