#pragma once
// The type-size records of the binding-list model as comparable texts:
// "type/size qel+participant copies qel+participant issues".

#include <string>
#include <vector>

#include "client/acqz/binding/binding_summary.h"

namespace halvex::binding_test {

inline std::vector<std::string> PairTexts(const TBindingTypeSizeList& list)
{
    std::vector<std::string> out;
    for (const auto& r : list)
        out.push_back(r->GetTypeName() + "/" + r->GetSizeName() + " " + std::to_string(r->GetQelCopies()) + "+" +
                      std::to_string(r->GetParticipantCopies()) + " " + std::to_string(r->GetQelIssues()) + "+" +
                      std::to_string(r->GetParticipantIssues()));
    return out;
}

}  // namespace halvex::binding_test
