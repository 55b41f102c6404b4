#pragma once
// The bracketed heading-type text of a browse line, and the switch that
// shows the second-language form of subject headings.

#include <string>

#include "utilities/object.h"

namespace halvex {

class IAuthorityHeadingTypeTranslator : public virtual IInterface {
public:
    // Code: the heading-type character; AuthorityType and TitleKind are the
    // entry's values (-1 when absent); UseAttribute the browse's.
    virtual std::string Translate(char code, int authorityType, int useAttribute, int titleKind) = 0;
};

class TAuthorityHeadingTypeTranslator : public IAuthorityHeadingTypeTranslator {
public:
    std::string Translate(char code, int authorityType, int useAttribute, int titleKind) override;
};

class TMultiLingualSubjectHeadingsFlag {
public:
    // General parameter 147 of the current connection holds an integer other
    // than 0.
    static bool IsSet();
};

}  // namespace halvex
