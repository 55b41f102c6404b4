#pragma once
// The language table from its text form: a tab-separated file whose first
// line names the columns (Form_Name, Component_Name, Property_Name,
// Index_No, Native and one column per language) and whose every further line
// is one row. In a field "\n" stands for a line break (CR LF in the table),
// "\t" for a tab and "\\" for a backslash. Empty lines and lines starting
// with "#" are skipped.

#include <string>

namespace halvex::tools {

// Writes the table (named tableName) into a new database file at dbPath,
// replacing one that is there. Returns an error text, empty on success.
std::string BuildLanguageTable(const std::string& tsvText, const std::string& dbPath,
                               const std::string& tableName = "HLANG");

}  // namespace halvex::tools
