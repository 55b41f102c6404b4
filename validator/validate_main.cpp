// halvex-validate RECORD RULES RESULT: checks the ISO 2709 records of RECORD
// against the rule file RULES and writes the findings to RESULT, one a line,
// or the single line "No errors". With several records each finding starts
// with "Record <n>: ". Exit status 0 when RESULT was written (findings or
// not), 2 when it could not be.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "validator/validation_rules.h"

namespace {

bool ReadAll(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace halvex::validator;
    if (argc != 4) {
        std::cerr << "usage: halvex-validate RECORD RULES RESULT\n";
        return 2;
    }
    std::vector<std::string> lines;
    std::string recordText, ruleText;
    if (!ReadAll(argv[1], recordText)) {
        lines.push_back(std::string("The record file cannot be read: ") + argv[1]);
    } else if (!ReadAll(argv[2], ruleText)) {
        lines.push_back(std::string("The rule file cannot be read: ") + argv[2]);
    } else {
        try {
            const TRuleSet rules = ParseRules(ruleText);
            std::string error;
            const std::vector<TRecord> records = ReadRecords(recordText, error);
            for (std::size_t i = 0; i < records.size(); ++i)
                for (const std::string& finding : Check(rules, records[i]))
                    lines.push_back(records.size() > 1 ? "Record " + std::to_string(i + 1) + ": " + finding : finding);
            if (!error.empty()) lines.push_back("The record cannot be read: " + error);
            if (records.empty() && error.empty()) lines.push_back("The record file holds no record.");
        } catch (const std::exception& e) {
            lines.push_back(std::string("The rule file is not valid: ") + e.what());
        }
    }
    if (lines.empty()) lines.push_back("No errors");
    // Written beside the result and renamed over it, so that a reader never
    // sees half a result.
    const std::string temporary = std::string(argv[3]) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) out << line << "\n";
        if (!out.flush()) return 2;
    }
    if (std::rename(temporary.c_str(), argv[3]) != 0) {
        std::remove(temporary.c_str());
        return 2;
    }
    return 0;
}
