#pragma once
// What the record model needs of the window layer's help: one current help
// file for the application and a call that shows a topic of it.

#include <string>

#include "utilities/object.h"

namespace halvex {

class IHelpService : public virtual IInterface {
public:
    virtual std::string GetHelpFile() const = 0;
    virtual void SetHelpFile(const std::string& fileName) = 0;
    // Shows the topic with the help context of the current file; false when
    // there is no help to show.
    virtual bool ShowHelpContext(int context) = 0;
};

}  // namespace halvex
