// Velmora's entry point. No command-line arguments are read.
#include "app/program.h"

int main() { return runProgram(); }
