#pragma once
// The registry of generators: the rows of the output kinds in their fixed
// order, each filled at program start by the module that builds its
// generator. The Print, Save and E-mail commands ask it for the generators
// that accept their data set. Every call makes new generators, in row order,
// so no command sees the data set, formatter or option another left behind.

#include <functional>
#include <string>
#include <vector>

#include "client/output/export/format_generator.h"

namespace halvex {

using TGeneratorMaker = std::function<IFormatGeneratorPtr()>;

class TPSEGeneratorFactory {
public:
    TPSEGeneratorFactory() = delete;

    // The generators that accept the data set, one new instance each, in row
    // order; empty rows are passed over.
    static std::vector<IFormatGeneratorPtr> GetRegisteredGenerators(const TExportDataSet& dataSet);
    // The 48 row names (generator classes) in order.
    static const std::vector<std::string>& RowNames();
    // Fills the row of that name; raises EInvalidArgument for a name that is
    // no row. A later call replaces the maker.
    static void RegisterGenerator(const std::string& rowName, TGeneratorMaker maker);
    // Empties every row (program end, tests).
    static void ClearRegisteredGenerators();
    static bool IsRegistered(const std::string& rowName);
};

}  // namespace halvex
