// Velmora's entry point; see CommandLine for the options it reads.
#include "app/startup/program.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
