// halvex_language_table <table.tsv> <HLANG.DB> [table name]
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/language_table/language_table_build.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: halvex_language_table <table.tsv> <database> [table name]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error = halvex::tools::BuildLanguageTable(text.str(), argv[2], argc == 4 ? argv[3] : "HLANG");
    if (!error.empty()) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    return 0;
}
