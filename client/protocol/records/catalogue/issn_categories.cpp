/*
 * Holds the category table and the two lookups built on it, so the list texts and the search by
 * code cannot drift apart.
 */
#include "client/protocol/records/catalogue/issn_categories.h"

namespace halvex {

const std::vector<TISSNCategory>& TISSNCategoryList::Categories()
{
    // Built on the first call and kept until the program ends, so pointers from FindByCode stay
    // valid.
    static const std::vector<TISSNCategory> categories = {
        {0, "fre", "Free"},      {1, "leg", "Legacy"},     {2, "val", "Validation Request"},
        {3, "wrk", "Work"},      {4, "reg", "Register"},   {5, "can", "Cancelled"},
        {6, "sup", "Suppressed"}, {8, "req", "Request"},   {9, "cnd", "Candidate"},
    };
    return categories;
}

std::vector<std::string> TISSNCategoryList::CodedNames()
{
    std::vector<std::string> names;
    for (const TISSNCategory& category : Categories())
        names.push_back("(" + std::to_string(category.Code) + ") " + category.Name);
    return names;
}

const TISSNCategory* TISSNCategoryList::FindByCode(int32_t code)
{
    // Searched by code, because position and code part after 6: code 8 sits at index 7.
    for (const TISSNCategory& category : Categories())
        if (category.Code == code) return &category;
    return nullptr;
}

}  // namespace halvex
