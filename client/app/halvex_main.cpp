// The staff client.

#include "client/app/program_start.h"

int main(int argc, char** argv) { return halvex::RunProgram(argc, argv); }
