#include "client/opac/opac_windows.h"

#include "client/opac/browse_form.h"

namespace halvex {
namespace {

std::shared_ptr<IOPACWindows>& Installed()
{
    static std::shared_ptr<IOPACWindows> windows = std::make_shared<TNoOPACWindows>();
    return windows;
}

}  // namespace

void SetOPACWindows(std::shared_ptr<IOPACWindows> windows)
{
    Installed() = windows ? std::move(windows) : std::make_shared<TNoOPACWindows>();
}

IOPACWindows& GetOPACWindows() { return *Installed(); }

void TNoOPACWindows::OpenBrowse(TConnection* connection, const std::string& term, const std::string& displayText,
                                int useAttribute)
{
    TOPACBrowseForm::OpenBrowse(connection, term, displayText, useAttribute);
}

}  // namespace halvex

#include "client/opac/refine_search_form.h"

namespace halvex {

void TNoOPACWindows::OpenRefineSearch(TConnection* connection, const std::string& queryText,
                                      const std::string& resultSetName)
{
    TRefineSearchForm::Execute(connection, queryText, resultSetName);
}

}  // namespace halvex
