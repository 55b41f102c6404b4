#pragma once
// The windows the holdings view opens that live in other modules: a new
// item in "Item Information", the holdings' requests, the notes of the
// holdings and their items, and the holdings spine labels. Claims, routing
// lists, reminders and unlisted parts keep the view's defaults until their
// modules exist.

namespace halvex {

void InstallHoldingsViewServices();
void RemoveHoldingsViewServices();

}  // namespace halvex
