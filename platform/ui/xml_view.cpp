#include "platform/ui/xml_view.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace halvex::ui {
namespace {

// The parser must not print its complaints on the program's standard error.
void QuietXmlErrors(void*, const char*, ...) {}

}  // namespace

std::string FormatXmlForView(const std::string& xml, bool* wellFormed)
{
    if (wellFormed) *wellFormed = false;
    if (xml.empty()) return {};
    xmlGenericErrorFunc quiet = QuietXmlErrors;
    initGenericErrorDefaultFunc(&quiet);
    // No XML_PARSE_NOENT (entities stay references), no XML_PARSE_DTDLOAD or
    // XML_PARSE_DTDATTR (nothing outside the text is read), no network.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, options);
    initGenericErrorDefaultFunc(nullptr);
    if (!doc) return xml;
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &out, &size, "UTF-8", 1);
    std::string text = out ? std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(size)) : xml;
    xmlFree(out);
    xmlFreeDoc(doc);
    if (wellFormed) *wellFormed = true;
    return text;
}

TXmlView::TXmlView(TComponent* owner) : TMemo(owner)
{
    SetReadOnly(true);
    SetWordWrap(false);
    SetScrollBars(TScrollStyle::ssBoth);
}

void TXmlView::SetXml(const std::string& xml)
{
    xml_ = xml;
    SetText(FormatXmlForView(xml, &wellFormed_));
}

}  // namespace halvex::ui
