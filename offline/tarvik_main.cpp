// Tarvik, the offline circulation program.

#include "offline/tarvik_program.h"

int main(int argc, char** argv) { return halvex::tarvik::RunTarvik(argc, argv); }
