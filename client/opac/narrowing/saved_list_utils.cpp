/*
 * Turns the saved-list answer into a TSavedListInfo in one forward pass, or tells whether it is
 * the notFound failure. Both entry points make their own TReader over the XML and pull nodes until
 * Next() gives false, so nothing is shared between calls. Parse keeps no element stack: it
 * remembers the latest start tag that had a body and judges the nodes after it by that name. The
 * order of elements therefore matters, above all that the list type comes before the entries.
 */
#include "client/opac/narrowing/saved_list_utils.h"

#include <libxml/xmlreader.h>

#include <cstdlib>

namespace halvex {
namespace {

// No DTD loading, no entity expansion, no network; errors stay quiet.
constexpr int kReaderOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Owns the libxml2 reader and frees it once, hence no copying. The accessors pass reader_ on
// without a null check, so call them only after Next() has returned true.
class TReader {
public:
    explicit TReader(const std::string& xml)
        : reader_(xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", kReaderOptions))
    {
    }
    ~TReader()
    {
        if (reader_) xmlFreeTextReader(reader_);
    }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    // The next node; false at the end, on an error, and at a document type
    // (which the service never sends).
    bool Next()
    {
        // xmlTextReaderRead gives 1 for a node, 0 at the end and -1 on an error, so a broken
        // document simply ends the caller's loop.
        if (!reader_ || xmlTextReaderRead(reader_) != 1) return false;
        return Type() != XML_READER_TYPE_DOCUMENT_TYPE && Type() != XML_READER_TYPE_ENTITY_REFERENCE;
    }
    int Type() const { return xmlTextReaderNodeType(reader_); }
    bool IsEmpty() const { return xmlTextReaderIsEmptyElement(reader_) == 1; }
    std::string Name() const { return Text(xmlTextReaderConstLocalName(reader_)); }
    std::string Value() const { return Text(xmlTextReaderConstValue(reader_)); }
    std::string Attribute(const char* name) const
    {
        // This call returns an allocated string, unlike the Const calls above, so it is copied and
        // then released with xmlFree. A missing attribute comes back null and ends up as "".
        xmlChar* value = xmlTextReaderGetAttribute(reader_, reinterpret_cast<const xmlChar*>(name));
        std::string text = Text(value);
        xmlFree(value);
        return text;
    }
    std::string FirstAttribute() const
    {
        if (xmlTextReaderAttributeCount(reader_) <= 0) return "";
        xmlChar* value = xmlTextReaderGetAttributeNo(reader_, 0);
        std::string text = Text(value);
        xmlFree(value);
        return text;
    }

private:
    static std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }
    xmlTextReaderPtr reader_;
};

// A count below 1, or one that is no number, counts as one copy.
int CountOf(const std::string& text)
{
    // Nine digits reach at most 999999999, which fits an int, so atoi cannot overflow. "12" gives
    // 12, while "0", "-3" and "1234567890" give 1.
    if (text.empty() || text.size() > 9) return 1;
    for (char c : text)
        if (c < '0' || c > '9') return 1;
    const int count = std::atoi(text.c_str());
    return count < 1 ? 1 : count;
}

}  // namespace

bool TSavedListUtils::IsNotFound(const std::string& xml)
{
    TReader reader(xml);
    while (reader.Next())
        if (reader.Type() == XML_READER_TYPE_ELEMENT && reader.IsEmpty() && reader.Name() == "failure" &&
            reader.FirstAttribute() == "notFound")
            return true;
    return false;
}

std::unique_ptr<TSavedListInfo> TSavedListUtils::Parse(const std::string& xml)
{
    auto info = std::make_unique<TSavedListInfo>();
    TReader reader(xml);
    // End tags do not reset this; it changes only at the next element that has a body.
    std::string lastStart;
    // Once set it stays set, so a timestamp inside an entry cannot replace the list's own.
    bool entries = false;
    while (reader.Next()) {
        const int type = reader.Type();
        if (type == XML_READER_TYPE_ELEMENT && !reader.IsEmpty()) {
            const std::string name = reader.Name();
            lastStart = name;
            if (name == "savedList") {
                info->Name = reader.Attribute("name");
                info->Workflow = reader.Attribute("workflow");
                info->WithdrawalType = reader.Attribute("withdrawalType");
            } else if (name == "entries") {
                entries = true;
            } else if (name == "entry") {
                // ListType must already be read here; an entry that comes before the type's text
                // adds nothing.
                if (info->ListType == "copy" || info->ListType == "patron") {
                    if (info->Workflow != "withdrawal" || reader.Attribute("readyForDeletion") == "true")
                        info->Items.emplace_back(reader.Attribute("barcode"), CountOf(reader.Attribute("count")));
                } else if (info->ListType == "bib") {
                    info->Items.emplace_back(reader.Attribute("id"), 0);
                }
            }
        } else if (type == XML_READER_TYPE_ELEMENT) {
            // In <savedList><location id="5"/> the latest start tag with a body is savedList, so
            // LocationId becomes "5".
            if (lastStart == "savedList" && reader.Name() == "location") info->LocationId = reader.Attribute("id");
            if (lastStart == "type") info->TypeId = reader.Attribute("id");
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) {
            // Whitespace-only text has node types of its own in libxml2, so indentation after the
            // type does not overwrite it.
            if (lastStart == "type") info->ListType = reader.Value();
            if (lastStart == "timestamp" && !entries) info->Timestamp = reader.Value();
        }
    }
    return info;
}

}  // namespace halvex
