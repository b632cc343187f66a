// The one process-wide pseudo-random generator of the game. It gives integers
// from 0 to 32767; boards seed it from the clock when they are built, tests and
// the simulator seed it themselves so a game replays exactly.
#pragma once

namespace Random {

constexpr int kMax = 32767;

void seed(unsigned int value);
int next();               // 0 .. kMax
int below(int n);         // next() mod n; 0 when n <= 0
// Where the sequence stands, so two runs can be compared number for number.
unsigned int state();

}  // namespace Random
