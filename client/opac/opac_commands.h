#pragma once
// Menu commands of the OPAC (tags 100-199) and the parameter lists every
// login preloads for the OPAC and the other modules.

#include <cstdint>
#include <functional>
#include <vector>

namespace halvex {
namespace ui { class TComponent; }
class TConnection;

// Tag 100-149: OpenOPACSearchPage(tag); 163: the location change; any other
// tag, or no component, is ignored.
void HandleOPACCommand(ui::TComponent* sender);

// Needs a current connection ("NoConnection" of "OPACCmd" otherwise); then
// the search window turns to the page and search type of the command.
void OpenOPACSearchPage(int command);

// The search window's entry (it arrives with the window) and the location
// change of the connection windows, both installed at program start.
void SetOPACSearchPageOpener(std::function<void(int command)> opener);
void SetOPACLocationChanger(std::function<void()> changer);

// One parameter request of the kind (0 general, 1 acquisitions, 2
// circulation) for the numbers, in order and without repeats, sent and
// waited for; the values reach the connection's cache on the way. A reply of
// another kind is shown ("Received <class> in place of expected Parameter
// response").
void LoadParameterList(TConnection& connection, int kind, const std::vector<int32_t>& numbers);

using TParameterListLoader = std::function<void(TConnection& connection, int kind, const std::vector<int32_t>& numbers)>;
// After each login: the four lists (general, circulation, acquisitions, the
// filter lists), then the connection is marked as loaded. An exception is
// shown, skips the rest and leaves the mark clear.
void LoadOPACParameters(TConnection& connection, const TParameterListLoader& loader = LoadParameterList);

// The numbers of the four lists, in the order they are asked for.
struct TOPACParameterList {
    int Kind;
    std::vector<int32_t> Numbers;
};
const std::vector<TOPACParameterList>& OPACParameterLists();

}  // namespace halvex
