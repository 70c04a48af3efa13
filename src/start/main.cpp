// Program entry.
#include "start/program.h"

// Passes the arguments to programMain and returns its exit status unchanged.
int main(int argc, char** argv) { return programMain(argc, argv); }
