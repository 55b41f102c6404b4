// The staff client.

#include "client/app/install_check.h"
#include "client/app/program_start.h"

// The switch combined with further arguments starts the program normally, without the check.
int main(int argc, char** argv) {
    if (halvex::IsInstallCheckRequested(argc, argv)) return halvex::RunInstallCheck(argc, argv);
    return halvex::RunProgram(argc, argv);
}
