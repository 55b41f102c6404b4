#pragma once
// Titles waiting in a record state (a cataloguer saved them in a workflow
// state; they stay in the catalogue): the bibliographic record of their brief
// and full OPAC records, (4, 81), is then an Update task package
// (1.2.840.10003.5.106) whose description is the state number and whose
// Update carries the record, as a holdings record in a state is carried.
// State 0 takes the title out of its state.
// Demo: a title in state 1 ("New") kept by alice (035 $a "hxvr0001").

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"

namespace halvex::server {

class TCatalogue;

inline constexpr const char* kStateDemoTitle = "hxvr0001";

void SetTitleRecordState(TCatalogue& catalogue, int64_t id, int state, const std::string& user);
// 0 when the title is in no state.
int TitleRecordState(TCatalogue& catalogue, int64_t id);
// Puts the task package in place of the plain record of a title in a state
// in its OPAC record's element list.
void MarkTitleInState(TCatalogue& catalogue, int64_t id, TBERValue& elements);
// Adds the demo title once; answers its number.
int64_t AddDemoStateTitle(TCatalogue& catalogue);

}  // namespace halvex::server
