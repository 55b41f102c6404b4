// halvex-convert RULES INPUT OUTPUT: converts the first ISO 2709 record of
// INPUT by the rule file RULES and writes the MARC 21 record to OUTPUT.
// Exit status 0 when OUTPUT was written; 1 when the record could not be read
// or written, 2 when the rules could not be (or the call was wrong). The
// reason goes to standard error; OUTPUT is then left as it was.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "converter/conversion_rules.h"

namespace {

bool ReadAll(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace halvex::converter;
    if (argc != 4) {
        std::cerr << "usage: halvex-convert RULES INPUT OUTPUT\n";
        return 2;
    }
    std::string ruleText, input;
    if (!ReadAll(argv[1], ruleText)) {
        std::cerr << "The rule file cannot be read: " << argv[1] << "\n";
        return 2;
    }
    TConversionRules rules;
    try {
        rules = ParseConversionRules(ruleText);
    } catch (const std::exception& e) {
        std::cerr << "The rule file is not valid: " << e.what() << "\n";
        return 2;
    }
    if (!ReadAll(argv[2], input)) {
        std::cerr << "The record file cannot be read: " << argv[2] << "\n";
        return 1;
    }
    std::string error;
    const std::vector<TRecord> records = halvex::validator::ReadRecords(input, error);
    if (records.empty()) {
        std::cerr << "The record cannot be read: " << (error.empty() ? "the file holds no record" : error) << "\n";
        return 1;
    }
    std::string written;
    try {
        written = WriteRecord(ConvertRecord(rules, records.front()));
    } catch (const std::exception& e) {
        std::cerr << "The record cannot be written: " << e.what() << "\n";
        return 1;
    }
    // Written beside the output and renamed over it, so that a reader never
    // sees half a record.
    const std::string temporary = std::string(argv[3]) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << written;
        if (!out.flush()) {
            std::remove(temporary.c_str());
            std::cerr << "The output cannot be written: " << argv[3] << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[3]) != 0) {
        std::remove(temporary.c_str());
        std::cerr << "The output cannot be written: " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
