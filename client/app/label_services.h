#pragma once
// The labels of the output module where the other modules ask for them: the
// registration office's publisher labels, the saved lists' spine labels, CD
// inserts, patron address labels and withdrawals, and "Label Printing
// Progress" for the patron address labels.

namespace halvex {

void InstallLabelServices();
void RemoveLabelServices();

}  // namespace halvex
