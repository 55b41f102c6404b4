#pragma once
// A read-only view of an XML text: the document is parsed without network
// access, without loading external DTDs and without expanding entities, and
// shown indented. A text that is no well-formed XML is shown as it stands.

#include <string>

#include "platform/ui/std_ctrls.h"

namespace halvex::ui {

// The text the view shows for an XML text; parsing errors give the text itself.
std::string FormatXmlForView(const std::string& xml, bool* wellFormed = nullptr);

class TXmlView : public TMemo {
public:
    explicit TXmlView(TComponent* owner);
    void SetXml(const std::string& xml);
    const std::string& GetXml() const { return xml_; }
    bool IsWellFormed() const { return wellFormed_; }

private:
    std::string xml_;
    bool wellFormed_ = false;
};

}  // namespace halvex::ui
