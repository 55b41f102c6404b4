#pragma once
// The captions of the search indexes by search kind and use attribute
// ("SearchAttributes<kind><use>", "SearchAttributesAcqKW<use>") and the
// keyword operator words, as the search-types data module carries them.
// The search-attribute lookups below the windows read this table once the
// module is made; the module itself is TSearchTypesDataModule.

#include "utilities/message_lookup.h"
#include "utilities/singleton.h"

namespace halvex {

// Section "SearchTypesDataModule" of the language table; the texts in the
// module's order with their native captions.
class TSearchTypesMessages : public TSingletonObject, public TMessageTable {
public:
    TSearchTypesMessages();
};

}  // namespace halvex
