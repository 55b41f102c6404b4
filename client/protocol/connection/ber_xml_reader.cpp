/*
 * Turns an XML file into a list of BER element trees. The text is wrapped in one extra root and
 * walked with a streaming libxml2 reader, whose start, empty and end tags drive a builder. The
 * builder keeps the open elements on a stack; when the last one closes, the finished tree is taken
 * out before the next element starts. Attribute values live outside the loop and carry over from
 * element to element. A failure discards the trees read so far, since the list is returned only
 * after the end of the file.
 */
#include "client/protocol/connection/ber_xml_reader.h"

#include <libxml/xmlreader.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <utility>

#include "client/protocol/ber/ber_tag.h"

namespace halvex {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The whole text must be one decimal number: "+5" gives 5, while "", "+", "5x" and values beyond
// 64 bits raise EConvertError. The plus is skipped by hand because std::from_chars does not accept
// it.
std::int64_t ParseInteger(const std::string& text, const char* what)
{
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end)
        throw EConvertError("'" + text + "' is not a valid " + what);
    return value;
}

// A tag that does not read becomes -1 and reading goes on, unlike a bad integer value, which
// raises.
std::int64_t ParseTag(const std::string& text)
{
    try {
        return ParseInteger(text, "integer value");
    } catch (const EConvertError&) {
        return -1;
    }
}

// The cast wraps modulo 2^32, so the -1 of an unreadable tag becomes 4294967295.
uint32_t TagNumber(std::int64_t tag)
{
    return static_cast<uint32_t>(tag);
}

// One attribute's text, or nullopt-like "absent" flag.
bool ReadAttribute(xmlTextReaderPtr reader, const char* name, std::string& out)
{
    // libxml2 returns an allocated string, so it is freed once copied. An absent attribute leaves
    // out untouched.
    xmlChar* value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return false;
    out = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return true;
}

// Keeps the first error and ignores warnings and later errors. The trailing white space is cut so
// that the text can end an exception message.
void CollectError(void* arg, const char* message, xmlParserSeverities severity, xmlTextReaderLocatorPtr)
{
    auto* text = static_cast<std::string*>(arg);
    if ((severity == XML_PARSER_SEVERITY_ERROR || severity == XML_PARSER_SEVERITY_VALIDITY_ERROR) && text->empty() &&
        message != nullptr)
    {
        *text = message;
        while (!text->empty() && std::isspace(static_cast<unsigned char>(text->back()))) text->pop_back();
    }
}

}  // namespace

std::string HexToOctets(const std::string& hex)
{
    std::string out;
    // Holds the first digit of a pair, or -1 when none is waiting. For "1D" it becomes 1, then 1 *
    // 16 + 13 gives octet 29. White space may even split a pair, but a digit left over at the end
    // raises.
    int high = -1;
    for (char c : hex) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            throw EConvertError("'" + hex + "' is not a valid hex value");
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) throw EConvertError("'" + hex + "' is not a valid hex value");
    return out;
}

TBERWrapper::TBERWrapper(std::unique_ptr<TBERTag> tag) : tag_(std::move(tag))
{
    if (!tag_) throw EInvalidArgument("TBERWrapper: nil tag");
}

TBERWrapper::~TBERWrapper() = default;

TBERBuilder::TBERBuilder() = default;
TBERBuilder::~TBERBuilder() = default;

IBERWrapperPtr TBERBuilder::GetRoot()
{
    if (!open_.empty() || !root_) return nullptr;
    // Moving the root out leaves the builder empty, so a second call gives nullptr until another
    // tree is complete.
    return std::make_shared<TBERWrapper>(std::move(root_));
}

void TBERBuilder::BeginConstructed(std::uint8_t tagClass, std::int64_t tag)
{
    std::unique_ptr<TBERTag> element = TBERTag::CreateConstructed(TagNumber(tag), tagClass);
    // Taken before ownership moves to root_ or to the parent. The entries of open_ own nothing;
    // they point into the tree that hangs from root_.
    TBERTag* raw = element.get();
    if (open_.empty())
        root_ = std::move(element);
    else
        open_.back()->AddChild(std::move(element));
    open_.push_back(raw);
}

// The value is converted before the check for an open element, so a bad integer raises even for a
// primitive that would then be dropped.
void TBERBuilder::AddPrimitive(std::uint8_t tagClass, const std::string& typeName, const std::string& value,
                               std::int64_t tag)
{
    const uint32_t number = TagNumber(tag);
    std::unique_ptr<TBERTag> element;
    if (typeName == "integer") {
        const std::int64_t n = ParseInteger(value, "integer value");
        // 2147483647 still takes the 32-bit form; 2147483648 goes to CreateInt64.
        element = n >= INT32_MIN && n <= INT32_MAX ? TBERTag::CreateInteger(number, static_cast<int32_t>(n), tagClass)
                                                   : TBERTag::CreateInt64(number, n, tagClass);
    } else if (typeName == "string") {
        element = TBERTag::CreateString(number, value, tagClass);
    } else if (typeName == "hex") {
        element = TBERTag::CreateString(number, HexToOctets(value), tagClass);
    } else if (typeName == "oid") {
        element = TBERTag::CreateOID(number, value, tagClass);
    } else if (typeName == "biginteger") {
        element = TBERTag::CreateBigInt(number, value, tagClass);
    } else if (typeName == "null") {
        element = TBERTag::CreateNull(number, tagClass);
    } else if (typeName == "bitstring") {
        std::string bits;
        // One letter per bit: 'y' in either case stays 'y' and any other character becomes 'n', so
        // "Yx1" gives "ynn".
        for (char c : value) bits.push_back(std::tolower(static_cast<unsigned char>(c)) == 'y' ? 'y' : 'n');
        element = TBERTag::CreateBitString(number, bits, tagClass);
    } else if (typeName == "boolean") {
        element = TBERTag::CreateBoolean(number, Lower(value) == "true", tagClass);
    } else {
        return;  // an unknown type makes no element
    }
    // A primitive outside every element has no message to join.
    if (open_.empty()) return;
    open_.back()->AddChild(std::move(element));
}

void TBERBuilder::EndConstructed()
{
    if (!open_.empty()) open_.pop_back();
}

std::vector<IBERWrapperPtr> TBERXMLHandler::ReadFile(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw EFileError("Cannot open the session file " + fileName);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw EFileError("Cannot read the session file " + fileName);

    // The messages are the outermost elements, several of them: XML allows
    // one root, so the text is read inside a root of our own (after the XML
    // declaration, which must stay first). A document type declaration then
    // no longer stands where XML allows one and is refused.
    size_t bodyStart = 0;
    // The byte order mark goes first; otherwise the declaration would not be found at offset 0 and
    // the mark would end up inside the added root.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (text.compare(0, 5, "<?xml") == 0) {
        const size_t end = text.find("?>");
        if (end == std::string::npos) throw EFileError("The session file " + fileName + " cannot be read");
        // For a text starting with <?xml version="1.0"?> the end is found at 19, so the body
        // starts at 21; without a declaration it starts at 0.
        bodyStart = end + 2;
    }
    const std::string wrapped = text.substr(0, bodyStart) + "<halvex-replay>" + text.substr(bodyStart) +
                                "</halvex-replay>";

    // No network, no entity substitution, no DTD loading.
    xmlTextReaderPtr reader = xmlReaderForMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, nullptr,
                                                 XML_PARSE_NONET | XML_PARSE_NOCDATA);
    if (reader == nullptr) throw EFileError("Cannot open the session file " + fileName);
    std::string error;
    // The handler writes into error through this pointer, so error has to stay alive as long as
    // the reader is in use.
    xmlTextReaderSetErrorHandler(reader, CollectError, &error);

    std::vector<IBERWrapperPtr> trees;
    TBERBuilder builder;
    // Attributes an element leaves out keep the previous element's values.
    std::int64_t tag = -1;
    std::uint8_t tagClass = BER_UNIVERSAL;
    std::string typeName;
    std::string value;
    auto readAttributes = [&] {
        std::string attribute;
        if (ReadAttribute(reader, "tag", attribute)) tag = ParseTag(attribute);
        if (ReadAttribute(reader, "class", attribute)) tagClass = attribute == "context" ? BER_CONTEXT : BER_UNIVERSAL;
        if (ReadAttribute(reader, "type", attribute)) typeName = attribute;
        if (ReadAttribute(reader, "value", attribute)) value = attribute;
    };

    try {
        int rc;
        while ((rc = xmlTextReaderRead(reader)) == 1) {
            const int type = xmlTextReaderNodeType(reader);
            // Both tags of the added root are at depth 0. Skipping them hides it from the builder,
            // so each outermost element of the file closes as a tree of its own.
            if (xmlTextReaderDepth(reader) == 0) continue;  // our own root
            if (type == XML_READER_TYPE_ELEMENT) {
                // The reader reports no end node for <a/>, so such an element is finished at once.
                // <a></a> does not count as empty and becomes a constructed element without
                // children.
                const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
                readAttributes();
                if (empty) {
                    builder.AddPrimitive(tagClass, typeName, value, tag);
                } else {
                    builder.BeginConstructed(tagClass, tag);
                }
            } else if (type == XML_READER_TYPE_END_ELEMENT) {
                builder.EndConstructed();
                if (builder.IsComplete())
                    if (IBERWrapperPtr root = builder.GetRoot()) trees.push_back(std::move(root));
            }
        }
        // The reader gives 0 at a regular end and -1 on a parse error; a collected error text
        // alone also rejects the file.
        if (rc != 0 || !error.empty())
            throw EFileError("The session file " + fileName + " cannot be read: " +
                             (error.empty() ? std::string("not well-formed") : error));
    } catch (...) {
        // The reader is a C object without a destructor, so it is freed on this path too. The
        // exception goes on unchanged, including an EConvertError from a bad value.
        xmlFreeTextReader(reader);
        throw;
    }
    xmlFreeTextReader(reader);
    return trees;
}

std::shared_ptr<IBERXMLHandler> TBERXMLHandlerFactory::CreateHandler()
{
    return std::make_shared<TBERXMLHandler>();
}

}  // namespace halvex
