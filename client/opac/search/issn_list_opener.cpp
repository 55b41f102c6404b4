/*
 * Forwards each request for the ISSN list of titles to a replaceable callback; while none is set,
 * the request does nothing.
 */
#include <utility>

#include "client/opac/opac_windows.h"

namespace halvex {
namespace {

TISSNListOpener& Opener()
{
    static TISSNListOpener opener;
    return opener;
}

}  // namespace

void SetISSNListOfTitlesOpener(TISSNListOpener opener) { Opener() = std::move(opener); }

void TNoOPACWindows::ShowISSNListOfTitles(const std::shared_ptr<ISearchManager>& manager)
{
    if (Opener()) Opener()(manager);
}

}  // namespace halvex
