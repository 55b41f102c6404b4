/*
 * Parses an XML file into a libxml2 tree and hands out each record element in it as a complete
 * UTF-8 document of its own. Load reads the bytes and passes them to LoadText, which replaces the
 * tree in doc_ or leaves it null and puts the reason in error_. ForEachRecord then walks the tree
 * in document order until the callback returns false. The tree itself is not changed, so it can be
 * walked again with another element name.
 */
#include "client/cat/import/xml_record_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace halvex {

namespace {

struct TFirstError {
    int Line = 0;
    std::string Message;
};

// The first error says what is wrong; those after it follow from it.
void KeepFirstError(void* data, xmlErrorPtr error)
{
    // libxml2 passes the parser context as data, and LoadText has put its TFirstError in _private.
    // Warnings are passed over, and a message already kept blocks later ones.
    auto* context = static_cast<xmlParserCtxt*>(data);
    auto* first = context ? static_cast<TFirstError*>(context->_private) : nullptr;
    if (!first || !error || !first->Message.empty() || error->level < XML_ERR_ERROR) return;
    first->Line = error->line;
    first->Message = error->message ? error->message : "";
    while (!first->Message.empty() && (first->Message.back() == '\n' || first->Message.back() == '\r'))
        first->Message.pop_back();
}

std::string NameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

std::string QualifiedName(const xmlNode* node)
{
    if (node->ns && node->ns->prefix) return reinterpret_cast<const char*>(node->ns->prefix) + (":" + NameOf(node));
    return NameOf(node);
}

bool IsRecordElement(const xmlNode* node, const std::string& elementName)
{
    // "record" matches both record and marc:record, whatever the namespace, while "marc:record"
    // matches that prefix only.
    if (node->type != XML_ELEMENT_NODE) return false;
    // A name given with its prefix names that prefix's element only.
    if (elementName.find(':') != std::string::npos) return QualifiedName(node) == elementName;
    return NameOf(node) == elementName;
}

// The first entity reference below node (an entity the file declares
// itself: it is not expanded); nullptr when none.
const xmlNode* FindEntityReference(const xmlNode* node)
{
    if (!node) return nullptr;
    // Only elements have a properties list. The walk starts at the document node, where reading
    // that field would be wrong.
    if (node->type == XML_ELEMENT_NODE)
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
            for (const xmlNode* part = attribute->children; part; part = part->next)
                if (part->type == XML_ENTITY_REF_NODE) return part;
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ENTITY_REF_NODE) return child;
        if (child->type == XML_ELEMENT_NODE)
            if (const xmlNode* found = FindEntityReference(child)) return found;
    }
    return nullptr;
}

std::string RecordDocument(xmlNode* node)
{
    // Works on a deep copy, so the loaded tree stays whole and Visit can go on to the next
    // sibling.
    xmlDoc* out = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNode* copy = xmlDocCopyNode(node, out, 1);
    xmlDocSetRootElement(out, copy);
    // Every declaration in scope of the record, also those it does not use
    // itself (a prefix in an attribute's value).
    if (xmlNs** inScope = xmlGetNsList(node->doc, node)) {
        // A prefix the copy already knows is skipped, so that it is not declared twice. Only the
        // array is freed; the declarations belong to the loaded tree.
        for (xmlNs** ns = inScope; *ns; ++ns)
            if (!xmlSearchNs(out, copy, (*ns)->prefix)) xmlNewNs(copy, (*ns)->href, (*ns)->prefix);
        xmlFree(inScope);
    }
    xmlBuffer* buffer = xmlBufferCreate();
    std::string element;
    if (xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL)) {
        xmlSaveTree(save, copy);
        // Closing flushes the output into the buffer, so it has to come before the content is
        // read.
        xmlSaveClose(save);
        element.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                       static_cast<size_t>(xmlBufferLength(buffer)));
    }
    xmlBufferFree(buffer);
    xmlFreeDoc(out);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + element + "\r\n";
}

int Visit(xmlNode* node, const std::string& elementName, const std::function<bool(const std::string&)>& visit,
          bool& stop)
{
    int count = 0;
    for (xmlNode* child = node->children; child && !stop; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (IsRecordElement(child, elementName)) {
            // An element without child nodes is not a record. Blanks are kept, so one holding only
            // white space is.
            if (!child->children) continue;
            // Counted before the callback runs: a stop at the third of five records returns 3. A
            // matching element nested in a record is not visited by itself.
            ++count;
            if (!visit(RecordDocument(child))) stop = true;
        } else {
            count += Visit(child, elementName, visit, stop);
        }
    }
    return count;
}

}  // namespace

TXMLRecordFile::~TXMLRecordFile()
{
    if (doc_) xmlFreeDoc(doc_);
}

bool TXMLRecordFile::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error_ = "Cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error_ = "Cannot read " + path;
        return false;
    }
    return LoadText(text.str(), path);
}

bool TXMLRecordFile::LoadText(const std::string& text, const std::string& name)
{
    if (doc_) xmlFreeDoc(doc_);
    doc_ = nullptr;
    error_.clear();
    xmlParserCtxt* context = xmlNewParserCtxt();
    if (!context) {
        error_ = "The XML reader could not be made.";
        return false;
    }
    TFirstError first;
    // Set before parsing starts. The pointer refers to a local variable, so the context is freed
    // before this method returns.
    context->_private = &first;
    context->sax->serror = KeepFirstError;
    // No network, no DTD loaded, no entities substituted; blanks kept.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    doc_ = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), name.c_str(), nullptr, options);
    xmlFreeParserCtxt(context);
    if (!doc_) {
        error_ = "line " + std::to_string(first.Line) + ": " + (first.Message.empty() ? "no XML document" : first.Message);
        return false;
    }
    // RecordDocument builds documents without the file's DTD, so a reference left in a record
    // would lose its declaration. Such a file is refused as a whole.
    if (const xmlNode* reference = FindEntityReference(reinterpret_cast<xmlNode*>(doc_))) {
        // A reference in an attribute has the line of its element.
        long line = xmlGetLineNo(reference);
        for (const xmlNode* up = reference->parent; line <= 0 && up; up = up->parent)
            if (up->type == XML_ELEMENT_NODE) line = xmlGetLineNo(up);
        error_ = "line " + std::to_string(line) + ": the entity &" + NameOf(reference) +
                 "; is not expanded";
        xmlFreeDoc(doc_);
        doc_ = nullptr;
        return false;
    }
    return true;
}

int TXMLRecordFile::ForEachRecord(const std::string& elementName,
                                  const std::function<bool(const std::string& document)>& visit) const
{
    if (!doc_) return 0;
    bool stop = false;
    // Starting at the document node lets the root element itself be a record.
    return Visit(reinterpret_cast<xmlNode*>(doc_), elementName, visit, stop);
}

}  // namespace halvex
