#pragma once
// The windows the holdings view opens that live in other modules: a new
// item in "Item Information", the holdings' requests, the notes of the
// holdings and their items. Claims, routing lists, reminders, spine labels
// and unlisted parts keep the view's defaults until their modules exist.

namespace halvex {

void InstallHoldingsViewServices();
void RemoveHoldingsViewServices();

}  // namespace halvex
