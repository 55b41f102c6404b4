#pragma once
// The fixed record categories of the ISSN register, kept as one digit at
// leader/07 of every register record.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/boxed.h"

namespace halvex {

struct TISSNCategory {
    int32_t Code;
    std::string Abbreviation;
    std::string Name;
};

class TISSNCategoryList {
public:
    // The nine categories in their fixed order (there is no code 7).
    static const std::vector<TISSNCategory>& Categories();
    // "(<code>) <name>" per category.
    static std::vector<std::string> CodedNames();
    // nullptr when no category has that code.
    static const TISSNCategory* FindByCode(int32_t code);

    // The coded names into a string list (list boxes, combos).
    template <class TList>
    static void AddCodedNames(TList& list)
    {
        for (const std::string& name : CodedNames()) list.Add(name);
    }
    // Every name with a code object (the code as decimal text) attached; the
    // objects go to codes, which the caller keeps as long as the list.
    template <class TList>
    static void AddNames(TList& list, std::vector<std::unique_ptr<TCode>>& codes)
    {
        for (const TISSNCategory& category : Categories()) {
            codes.push_back(std::make_unique<TCode>(std::to_string(category.Code)));
            list.AddObject(category.Name, codes.back().get());
        }
    }
};

}  // namespace halvex
