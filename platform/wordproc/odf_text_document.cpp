/*
 * Edits an OpenDocument text package in memory: a zip or a folder is split into raw byte parts
 * plus a parsed content.xml tree, the edit methods change that tree in place, and SaveAs writes it
 * out and zips it with the other parts. Loading has to succeed first, and a new load drops the
 * former document even when it fails. Bookmarks, tables and cells are looked up afresh by walking
 * the tree in each call, so no node pointer is kept between calls. Loading and saving leave a
 * message in error_ on failure, while the edit methods only return false.
 */
#include "platform/wordproc/odf_text_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace halvex {

// Outside the anonymous namespace: the document's Impl holds them.
namespace odf_detail {
// One part of the package: Name is its path inside the package, Data its raw bytes, which stay
// unparsed while held here.
struct TEntry {
    std::string Name;
    std::string Data;
};
}  // namespace odf_detail

namespace {

// Lookups compare these URIs and not prefixes, so a document that binds other prefixes to them is
// matched just the same.
constexpr const char* kTextNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kOfficeNamespace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kStyleNamespace = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr const char* kFoNamespace = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
constexpr const char* kTableNamespace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kSvgNamespace = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";
// The cell style of the tables built at bookmarks.
constexpr const char* kTableCellStyle = "HalvexTableCell";
constexpr const char* kStyles = "styles.xml";
// The paragraph style of the page breaks between appended documents.
constexpr const char* kPageBreakStyle = "HalvexPageBreak";
// The one part kept as a tree. It is left out of Entries, so SaveAs has to add it separately.
constexpr const char* kContent = "content.xml";
constexpr const char* kMimeType = "mimetype";

using odf_detail::TEntry;

// A null node, a text node or an element without a namespace gives false, so walks over siblings
// and parents can pass whatever they meet.
bool IsElement(const xmlNode* node, const char* ns, const char* local)
{
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), local) == 0;
}

bool IsTextElement(const xmlNode* node, const char* local) { return IsElement(node, kTextNamespace, local); }

// The first child element of the kind.
xmlNode* ChildOf(xmlNode* parent, const char* ns, const char* local)
{
    // A null parent gives null, so calls can be nested: looking for text inside body yields null
    // when either level is missing.
    for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next)
        if (IsElement(child, ns, local)) return child;
    return nullptr;
}

// A missing attribute gives an empty string. xmlGetNsProp returns an allocated copy, which is why
// it is freed once the std::string is made.
std::string StyleNameOf(const xmlNode* node)
{
    xmlChar* value = xmlGetNsProp(node, BAD_CAST "name", BAD_CAST kStyleNamespace);
    std::string name = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return name;
}

// The namespace of the href declared on the root, declared there when missing.
xmlNs* NamespaceOn(xmlNode* root, const char* href, const char* prefix)
{
    // A declaration already in scope wins, whatever its prefix; the prefix argument counts only
    // when a new one has to be made. As new ones sit on the root, elements anywhere below can
    // share the pointer.
    if (xmlNs* ns = xmlSearchNsByHref(root->doc, root, BAD_CAST href)) return ns;
    return xmlNewNs(root, BAD_CAST href, BAD_CAST prefix);
}

std::string NameOf(const xmlNode* node)
{
    xmlChar* value = xmlGetNsProp(node, BAD_CAST "name", BAD_CAST kTextNamespace);
    std::string name = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return name;
}

// The elements of the kind in document order.
void Collect(xmlNode* node, const char* local, std::vector<xmlNode*>& found)
{
    // The walk covers the following siblings of node too, not just its subtree, so a caller
    // passing an inner node gets matches from its later neighbours as well.
    for (xmlNode* child = node; child; child = child->next) {
        if (IsTextElement(child, local)) found.push_back(child);
        if (child->children) Collect(child->children, local, found);
    }
}

// A node counts as containing itself, and a null node is contained in nothing.
bool Contains(const xmlNode* ancestor, const xmlNode* node)
{
    for (const xmlNode* up = node; up; up = up->parent)
        if (up == ancestor) return true;
    return false;
}

// The node after this one and its subtree, in document order.
xmlNode* NextAfter(xmlNode* node)
{
    // Climbs until some ancestor has a following sibling. From the last run of one paragraph it
    // therefore reaches the next paragraph, and it gives null at the end of the tree.
    for (; node; node = node->parent)
        if (node->next) return node->next;
    return nullptr;
}

// Every element of the namespace and name under node, in document order.
void CollectElements(xmlNode* node, const char* ns, const char* local, std::vector<xmlNode*>& found)
{
    // The children of a match are searched too, so a table nested in a cell is listed after the
    // table around it and takes a number of its own in SetTableCellText.
    for (xmlNode* child = node; child; child = child->next) {
        if (IsElement(child, ns, local)) found.push_back(child);
        if (child->children) CollectElements(child->children, ns, local, found);
    }
}

// The plain text of a paragraph (spaces, tabs and breaks as characters).
std::string ParagraphText(const xmlNode* node)
{
    std::string text;
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE && child->content) text += reinterpret_cast<const char*>(child->content);
        else if (IsTextElement(child, "s")) text += ' ';
        else if (IsTextElement(child, "tab")) text += '\t';
        else if (child->type == XML_ELEMENT_NODE) text += ParagraphText(child);
    }
    return text;
}

// ns and href have to name the same namespace: href is used for the search, ns for the new
// element. A mismatch would add another element on each call.
xmlNode* ChildOrNew(xmlNode* parent, xmlNs* ns, const char* local, const char* href)
{
    if (xmlNode* found = ChildOf(parent, href, local)) return found;
    return xmlNewChild(parent, ns, BAD_CAST local, nullptr);
}

// The letter look on one part (content.xml or styles.xml).
void FormatPart(xmlDocPtr doc, bool isStyles, const std::string& font, const std::string& spaceAfter,
                const std::string& sideMargin)
{
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root) return;
    xmlNs* office = NamespaceOn(root, kOfficeNamespace, "office");
    xmlNs* style = NamespaceOn(root, kStyleNamespace, "style");
    xmlNs* fo = NamespaceOn(root, kFoNamespace, "fo");
    xmlNs* svg = NamespaceOn(root, kSvgNamespace, "svg");
    xmlNode* faces = ChildOf(root, kOfficeNamespace, "font-face-decls");
    // The new element goes ahead of everything else under the root, because OpenDocument expects
    // font declarations before the styles that use them.
    if (!faces) {
        faces = xmlNewDocNode(doc, office, BAD_CAST "font-face-decls", nullptr);
        if (root->children) xmlAddPrevSibling(root->children, faces);
        else xmlAddChild(root, faces);
    }
    bool declared = false;
    for (xmlNode* face = faces->children; face; face = face->next)
        if (IsElement(face, kStyleNamespace, "font-face") && StyleNameOf(face) == font) declared = true;
    // A face already declared under this name is left as it is, so formatting twice adds no second
    // declaration.
    if (!declared) {
        xmlNode* face = xmlNewChild(faces, style, BAD_CAST "font-face", nullptr);
        xmlNewNsProp(face, style, BAD_CAST "name", BAD_CAST font.c_str());
        // The quotes keep a family name with spaces together: Times New Roman is written as 'Times
        // New Roman'.
        xmlNewNsProp(face, svg, BAD_CAST "font-family", BAD_CAST("'" + font + "'").c_str());
    }
    std::vector<xmlNode*> found;
    // Only styles that already name a font are rewritten. The others go on inheriting theirs,
    // which the default paragraph style set further down supplies.
    CollectElements(root, kStyleNamespace, "text-properties", found);
    for (xmlNode* node : found)
        if (xmlHasNsProp(node, BAD_CAST "font-name", BAD_CAST kStyleNamespace))
            xmlSetNsProp(node, style, BAD_CAST "font-name", BAD_CAST font.c_str());
    found.clear();
    CollectElements(root, kStyleNamespace, "paragraph-properties", found);
    // Unlike the font, these values are set on each element found, present before or not, since
    // xmlSetNsProp replaces or adds. The strings are written as given, so they need a unit, such
    // as 0.2cm.
    for (xmlNode* node : found) {
        xmlSetNsProp(node, fo, BAD_CAST "line-height", BAD_CAST "100%");
        xmlSetNsProp(node, fo, BAD_CAST "margin-bottom", BAD_CAST spaceAfter.c_str());
    }
    found.clear();
    // Left and right page margins belong to the page layout, not to paragraphs; the top and bottom
    // ones are left alone.
    CollectElements(root, kStyleNamespace, "page-layout-properties", found);
    for (xmlNode* node : found) {
        xmlSetNsProp(node, fo, BAD_CAST "margin-left", BAD_CAST sideMargin.c_str());
        xmlSetNsProp(node, fo, BAD_CAST "margin-right", BAD_CAST sideMargin.c_str());
    }
    // Default styles belong in styles.xml only, so the pass over content.xml ends here.
    if (!isStyles) return;
    // The default paragraph style carries the font and spacing to every
    // paragraph whose own style says nothing of them.
    xmlNode* styles = ChildOf(root, kOfficeNamespace, "styles");
    if (!styles) {
        styles = xmlNewDocNode(doc, office, BAD_CAST "styles", nullptr);
        // faces cannot be null here, as it was created above when missing. Placing the element
        // right after it keeps the order OpenDocument expects.
        xmlAddNextSibling(faces, styles);
    }
    xmlNode* fallback = nullptr;
    // Default styles exist per family, for instance for tables or graphics, so only the one whose
    // family is paragraph is taken.
    for (xmlNode* child = styles->children; child; child = child->next)
        if (IsElement(child, kStyleNamespace, "default-style")) {
            xmlChar* family = xmlGetNsProp(child, BAD_CAST "family", BAD_CAST kStyleNamespace);
            if (family && std::strcmp(reinterpret_cast<const char*>(family), "paragraph") == 0) fallback = child;
            xmlFree(family);
        }
    if (!fallback) {
        fallback = xmlNewChild(styles, style, BAD_CAST "default-style", nullptr);
        xmlNewNsProp(fallback, style, BAD_CAST "family", BAD_CAST "paragraph");
    }
    // The loops above reached only elements that existed. These calls cover a default style that
    // lacked them, and the font is set here even if the style named none before.
    xmlNode* paragraph = ChildOrNew(fallback, style, "paragraph-properties", kStyleNamespace);
    xmlSetNsProp(paragraph, fo, BAD_CAST "line-height", BAD_CAST "100%");
    xmlSetNsProp(paragraph, fo, BAD_CAST "margin-bottom", BAD_CAST spaceAfter.c_str());
    xmlNode* text = ChildOrNew(fallback, style, "text-properties", kStyleNamespace);
    xmlSetNsProp(text, style, BAD_CAST "font-name", BAD_CAST font.c_str());
}

}  // namespace

// Owns the parsed tree: nodes handed out by Root and All belong to Content and die with it.
// Replacing impl_ frees the former document.
struct TOdfTextDocument::Impl {
    std::vector<TEntry> Entries;  // every part but content.xml as read
    xmlDocPtr Content = nullptr;

    ~Impl()
    {
        if (Content) xmlFreeDoc(Content);
    }
    // Null before a successful load. All then returns an empty list, so the bookmark methods find
    // nothing instead of touching a missing tree.
    xmlNode* Root() const { return Content ? xmlDocGetRootElement(Content) : nullptr; }
    // The result is a snapshot of pointers. Freeing a node while looping over it leaves the
    // entries for that node and its descendants dangling, so the callers return or stop using them
    // after such a removal.
    std::vector<xmlNode*> All(const char* local) const
    {
        std::vector<xmlNode*> found;
        if (xmlNode* root = Root()) Collect(root, local, found);
        return found;
    }
};

TOdfTextDocument::TOdfTextDocument() : impl_(std::make_unique<Impl>()) {}
TOdfTextDocument::~TOdfTextDocument() = default;

bool TOdfTextDocument::Open(const std::string& path)
{
    // The former document goes before the new one is tried, so after a failed load no old parts
    // can mix with new ones.
    impl_ = std::make_unique<Impl>();
    error_.clear();
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        error_ = "cannot open " + path;
        return false;
    }
    std::string content;
    bool found = false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && error_.empty(); ++i) {
        zip_stat_t stat;
        // libzip marks in valid which fields it filled in, so the size and name are used only when
        // their flags are set.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            !(stat.valid & ZIP_STAT_NAME)) {
            error_ = "unreadable entry in " + path;
            break;
        }
        const std::string name = stat.name;
        // Checked before the buffer is allocated, so an entry declaring a huge size costs no
        // memory. content.xml has the plain limit, other parts four times as much.
        if (stat.size > kMaxContentBytes * 4 || (name == kContent && stat.size > kMaxContentBytes)) {
            error_ = name + " is too large";
            break;
        }
        std::string data(size_t(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        const zip_int64_t read = file ? zip_fread(file, data.data(), stat.size) : -1;
        if (file) zip_fclose(file);
        // An entry that could not be opened counts as -1 and a short read as fewer bytes; both
        // differ from the declared size and end the load.
        if (read != zip_int64_t(stat.size)) {
            error_ = "cannot read " + name;
            break;
        }
        if (name == kContent) {
            content = std::move(data);
            found = true;
        } else {
            impl_->Entries.push_back({name, std::move(data)});
        }
    }
    // Closes the archive without writing. The loop leaves by break instead of return so that this
    // also runs after an error.
    zip_discard(archive);
    if (!error_.empty()) return false;
    if (!found) {
        error_ = "no content.xml in " + path;
        return false;
    }
    return TakeContent(content);
}

bool TOdfTextDocument::OpenParts(const std::string& folder)
{
    namespace fs = std::filesystem;
    impl_ = std::make_unique<Impl>();
    error_.clear();
    std::error_code failed;
    if (!fs::is_directory(folder, failed)) {
        error_ = "cannot open " + folder;
        return false;
    }
    std::string content;
    bool found = false;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, failed), end; !failed && it != end; it.increment(failed))
        if (it->is_regular_file(failed)) files.push_back(it->path());
    // Directory iteration has no fixed order. Sorting makes the part order, and with it the order
    // in the saved package, the same on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Package names are relative to the folder and use forward slashes on each platform, for
        // example Pictures/a.png, so they match names read from a zip.
        const std::string name = file.lexically_relative(folder).generic_string();
        const uintmax_t size = fs::file_size(file, failed);
        // In a folder each part is held to the limit of content.xml, not to the fourfold one that
        // Open allows for other parts.
        if (failed || size > kMaxContentBytes) {
            error_ = name + " is too large";
            return false;
        }
        std::ifstream in(file, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (name == kContent) {
            content = std::move(data);
            found = true;
        } else {
            impl_->Entries.push_back({name, std::move(data)});
        }
    }
    if (!found) {
        error_ = "no content.xml in " + folder;
        return false;
    }
    return TakeContent(content);
}

// Shared last step of both loaders. They have already held the size to kMaxContentBytes, and the
// cast to int relies on that limit fitting an int. The parser's own messages are switched off, so
// callers learn of a failure through error_.
bool TOdfTextDocument::TakeContent(const std::string& content)
{
    // No entity expansion, no DTD loading, no network.
    impl_->Content = xmlReadMemory(content.data(), int(content.size()), kContent, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!impl_->Content || !impl_->Root()) {
        error_ = "content.xml is not well-formed";
        return false;
    }
    return true;
}

std::vector<std::string> TOdfTextDocument::GetBookmarkNames() const
{
    std::vector<std::string> names;
    // Point bookmarks come first and ranges after them, so the list is not in document order. Ends
    // are not read, as they repeat the name of their start.
    std::vector<xmlNode*> marks = impl_->All("bookmark");
    for (xmlNode* start : impl_->All("bookmark-start")) marks.push_back(start);
    for (xmlNode* mark : marks) {
        const std::string name = NameOf(mark);
        // A name used by several marks is listed once, at the place of its first find.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

bool TOdfTextDocument::SetBookmarkText(const std::string& name, const std::string& text)
{
    // Point bookmarks are tried before ranges, so if both share a name the point gets the text.
    for (xmlNode* point : impl_->All("bookmark"))
        if (NameOf(point) == name) {
            // A point encloses nothing to replace, so calls add up: setting A and then B leaves BA
            // after the mark. xmlNewText takes plain characters, and signs such as & or < are
            // escaped when the tree is written.
            xmlAddNextSibling(point, xmlNewText(BAD_CAST text.c_str()));
            return true;
        }
    for (xmlNode* start : impl_->All("bookmark-start")) {
        if (NameOf(start) != name) continue;
        // Without a matching end there is no range to clear: end stays null, the removal loop is
        // skipped and the text is simply put after the start.
        xmlNode* end = nullptr;
        for (xmlNode* candidate : impl_->All("bookmark-end"))
            if (NameOf(candidate) == name) end = candidate;
        // Everything after the start up to the end goes, in document order;
        // nodes that hold the end (a range across paragraphs) keep their
        // part from the end on.
        for (xmlNode* node = end ? NextAfter(start) : nullptr; node && node != end;) {
            // Take a range from the middle of paragraph 1 to the middle of paragraph 2. The rest
            // of paragraph 1 is removed, then paragraph 2 turns out to hold the end, so the walk
            // steps into it and removes only what precedes the end. Both paragraphs remain. The
            // walk relies on the end standing after the start.
            if (Contains(node, end)) {
                node = node->children;
                continue;
            }
            // The successor is taken first, because NextAfter reads links that are gone once the
            // node is freed. Unlinking comes before freeing, since xmlFreeNode does not detach a
            // node from its neighbours.
            xmlNode* next = NextAfter(node);
            xmlUnlinkNode(node);
            xmlFreeNode(node);
            node = next;
        }
        // The text goes between start and end, and both marks survive, so a later call finds the
        // same range and replaces this text.
        xmlAddNextSibling(start, xmlNewText(BAD_CAST text.c_str()));
        return true;
    }
    return false;
}

bool TOdfTextDocument::RemoveBookmarkParagraph(const std::string& name)
{
    std::vector<xmlNode*> marks = impl_->All("bookmark");
    for (xmlNode* start : impl_->All("bookmark-start")) marks.push_back(start);
    for (xmlNode* mark : marks) {
        if (NameOf(mark) != name) continue;
        // Climbs to the nearest enclosing paragraph or heading. A mark outside of both has none,
        // and the call then fails with the tree unchanged.
        xmlNode* paragraph = mark;
        while (paragraph && !IsTextElement(paragraph, "p") && !IsTextElement(paragraph, "h")) paragraph = paragraph->parent;
        if (!paragraph) return false;
        // A range that ends in a later paragraph loses its end with the start.
        for (xmlNode* end : impl_->All("bookmark-end"))
            if (NameOf(end) == name && !Contains(paragraph, end)) {
                // An end inside the paragraph goes with it below; only one elsewhere is freed
                // here, so no end is left without its start. The later paragraphs of such a range
                // stay.
                xmlUnlinkNode(end);
                xmlFreeNode(end);
            }
        xmlUnlinkNode(paragraph);
        xmlFreeNode(paragraph);
        // Only the first match is handled, which also matters because the paragraph may have held
        // other marks of the list, now freed.
        return true;
    }
    return false;
}

bool TOdfTextDocument::AppendDocument(const TOdfTextDocument& other)
{
    xmlNode* root = impl_->Root();
    xmlNode* otherRoot = other.impl_->Root();
    if (!root || !otherRoot) return false;
    xmlNode* text = ChildOf(ChildOf(root, kOfficeNamespace, "body"), kOfficeNamespace, "text");
    xmlNode* otherText = ChildOf(ChildOf(otherRoot, kOfficeNamespace, "body"), kOfficeNamespace, "text");
    // Both sides need a text body. This is checked before anything is changed, so a refusal leaves
    // the document as it was.
    if (!text || !otherText) return false;

    xmlNs* office = NamespaceOn(root, kOfficeNamespace, "office");
    xmlNs* style = NamespaceOn(root, kStyleNamespace, "style");
    xmlNs* textNs = NamespaceOn(root, kTextNamespace, "text");
    xmlNode* styles = ChildOf(root, kOfficeNamespace, "automatic-styles");
    if (!styles) {
        styles = xmlNewDocNode(impl_->Content, office, BAD_CAST "automatic-styles", nullptr);
        xmlNode* before = ChildOf(root, kOfficeNamespace, "body");
        // Automatic styles have to stand before the body in OpenDocument, so the new element is
        // not simply appended to the root.
        xmlAddPrevSibling(before, styles);
    }
    std::vector<std::string> names;
    for (xmlNode* child = styles->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) names.push_back(StyleNameOf(child));
    // The style is made on the first append and found by name on later ones, so several appended
    // documents share it.
    if (std::find(names.begin(), names.end(), kPageBreakStyle) == names.end()) {
        xmlNode* breakStyle = xmlNewChild(styles, style, BAD_CAST "style", nullptr);
        xmlNewNsProp(breakStyle, style, BAD_CAST "name", BAD_CAST kPageBreakStyle);
        xmlNewNsProp(breakStyle, style, BAD_CAST "family", BAD_CAST "paragraph");
        xmlNode* properties = xmlNewChild(breakStyle, style, BAD_CAST "paragraph-properties", nullptr);
        xmlNewNsProp(properties, NamespaceOn(root, kFoNamespace, "fo"), BAD_CAST "break-before", BAD_CAST "page");
        names.push_back(kPageBreakStyle);
    }
    if (xmlNode* otherStyles = ChildOf(otherRoot, kOfficeNamespace, "automatic-styles"))
        for (xmlNode* child = otherStyles->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            const std::string name = StyleNameOf(child);
            // Styles are compared by name only. If both documents have a P1, the one here stays,
            // and appended paragraphs that refer to P1 take its look.
            if (std::find(names.begin(), names.end(), name) != names.end()) continue;
            // The copy belongs to this document's tree, so other stays unchanged and can be freed
            // independently.
            xmlNode* copy = xmlDocCopyNode(child, impl_->Content, 1);
            if (copy) xmlAddChild(styles, copy);
            names.push_back(name);
        }

    // An empty paragraph carries the break, so the appended paragraphs keep their own styles
    // untouched.
    xmlNode* pageBreak = xmlNewChild(text, textNs, BAD_CAST "p", nullptr);
    xmlNewNsProp(pageBreak, textNs, BAD_CAST "style-name", BAD_CAST kPageBreakStyle);
    for (xmlNode* child = otherText->children; child; child = child->next) {
        // The sequence and field declarations belong to the first document.
        if (IsTextElement(child, "sequence-decls") || IsTextElement(child, "variable-decls")) continue;
        xmlNode* copy = xmlDocCopyNode(child, impl_->Content, 1);
        if (!copy) continue;
        xmlAddChild(text, copy);
        std::vector<xmlNode*> marks;
        for (const char* kind : {"bookmark", "bookmark-start", "bookmark-end"}) Collect(copy, kind, marks);
        // Bookmarks inside the copied content are dropped, so lookups by name go on finding those
        // of the first document. A bookmark that is itself a direct child of the body text stays.
        for (xmlNode* mark : marks) {
            if (mark == copy) continue;
            xmlUnlinkNode(mark);
            xmlFreeNode(mark);
        }
    }
    // Copied nodes may refer to namespaces declared in the other document; this ties them to
    // declarations within this tree.
    xmlReconciliateNs(impl_->Content, root);
    return true;
}

bool TOdfTextDocument::InsertTableAtBookmark(const std::string& name,
                                             const std::vector<std::vector<std::string>>& rows, int columns,
                                             bool headerFromParagraph)
{
    std::vector<xmlNode*> marks = impl_->All("bookmark");
    for (xmlNode* start : impl_->All("bookmark-start")) marks.push_back(start);
    xmlNode* paragraph = nullptr;
    for (xmlNode* mark : marks)
        if (NameOf(mark) == name) {
            paragraph = mark;
            break;
        }
    while (paragraph && !IsTextElement(paragraph, "p") && !IsTextElement(paragraph, "h")) paragraph = paragraph->parent;
    // Nothing has been changed up to here, so an unknown bookmark leaves the document without new
    // styles.
    if (!paragraph) return false;

    xmlNode* root = impl_->Root();
    xmlNs* office = NamespaceOn(root, kOfficeNamespace, "office");
    xmlNs* style = NamespaceOn(root, kStyleNamespace, "style");
    xmlNs* fo = NamespaceOn(root, kFoNamespace, "fo");
    xmlNs* table = NamespaceOn(root, kTableNamespace, "table");
    xmlNs* textNs = NamespaceOn(root, kTextNamespace, "text");
    xmlNode* styles = ChildOf(root, kOfficeNamespace, "automatic-styles");
    if (!styles) {
        styles = xmlNewDocNode(impl_->Content, office, BAD_CAST "automatic-styles", nullptr);
        xmlAddPrevSibling(ChildOf(root, kOfficeNamespace, "body"), styles);
    }
    bool haveCellStyle = false;
    for (xmlNode* child = styles->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && StyleNameOf(child) == kTableCellStyle) haveCellStyle = true;
    // One cell style serves all tables built here, so a second table adds none.
    if (!haveCellStyle) {
        xmlNode* cellStyle = xmlNewChild(styles, style, BAD_CAST "style", nullptr);
        xmlNewNsProp(cellStyle, style, BAD_CAST "name", BAD_CAST kTableCellStyle);
        xmlNewNsProp(cellStyle, style, BAD_CAST "family", BAD_CAST "table-cell");
        xmlNode* properties = xmlNewChild(cellStyle, style, BAD_CAST "table-cell-properties", nullptr);
        xmlNewNsProp(properties, fo, BAD_CAST "border", BAD_CAST "0.5pt solid #000000");
        xmlNewNsProp(properties, fo, BAD_CAST "padding", BAD_CAST "0.1cm");
    }

    std::vector<std::vector<std::string>> all;
    // Read now because the paragraph may be freed at the end. It is an allocated copy, or null
    // when the paragraph names no style.
    xmlChar* paragraphStyle = xmlGetNsProp(paragraph, BAD_CAST "style-name", BAD_CAST kTextNamespace);
    if (headerFromParagraph) {
        std::vector<std::string> header;
        std::string text = ParagraphText(paragraph);
        // Splits at each bar and keeps empty pieces: "Item|Qty|" gives Item, Qty and an empty
        // cell, since the last search starts at the end of the string and finds no bar. Text
        // without a bar gives a single cell.
        for (size_t from = 0;;) {
            const size_t bar = text.find('|', from);
            header.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        all.push_back(std::move(header));
    }
    all.insert(all.end(), rows.begin(), rows.end());
    std::vector<xmlNode*> tables;
    CollectElements(root, kTableNamespace, "table", tables);
    xmlNode* built = xmlNewDocNode(impl_->Content, table, BAD_CAST "table", nullptr);
    // The new table is not in the tree yet, so with two tables present it becomes HalvexTable3.
    // Nested tables are counted too.
    xmlNewNsProp(built, table, BAD_CAST "name", BAD_CAST("HalvexTable" + std::to_string(tables.size() + 1)).c_str());
    xmlNode* column = xmlNewChild(built, table, BAD_CAST "table-column", nullptr);
    // A single column element with a repeat count describes all the columns.
    xmlNewNsProp(column, table, BAD_CAST "number-columns-repeated", BAD_CAST std::to_string(columns).c_str());
    for (const std::vector<std::string>& values : all) {
        xmlNode* row = xmlNewChild(built, table, BAD_CAST "table-row", nullptr);
        // columns alone sets the row width. With 3 columns, a row of two values gets a third cell
        // with an empty paragraph, and a fourth value would be left out.
        for (int c = 0; c < columns; ++c) {
            xmlNode* cell = xmlNewChild(row, table, BAD_CAST "table-cell", nullptr);
            xmlNewNsProp(cell, table, BAD_CAST "style-name", BAD_CAST kTableCellStyle);
            xmlNewNsProp(cell, office, BAD_CAST "value-type", BAD_CAST "string");
            xmlNode* p = xmlNewChild(cell, textNs, BAD_CAST "p", nullptr);
            // xmlNewNsProp copies the value, so the one string serves each cell and is freed once
            // after the loop.
            if (paragraphStyle) xmlNewNsProp(p, textNs, BAD_CAST "style-name", paragraphStyle);
            if (size_t(c) < values.size() && !values[size_t(c)].empty()) xmlAddChild(p, xmlNewText(BAD_CAST values[size_t(c)].c_str()));
        }
    }
    xmlFree(paragraphStyle);
    xmlAddNextSibling(paragraph, built);
    // The paragraph has become the header row, so it goes, and its bookmark with it. It is freed
    // only now because the table was placed relative to it. Otherwise it stays above the table,
    // and a second call on the bookmark puts its table directly below it, above the earlier one.
    if (headerFromParagraph) {
        xmlUnlinkNode(paragraph);
        xmlFreeNode(paragraph);
    }
    return true;
}

namespace {

int RepeatOf(const xmlNode* node, const char* attribute)
{
    xmlChar* value = xmlGetNsProp(node, BAD_CAST attribute, BAD_CAST kTableNamespace);
    int repeat = 1;
    if (value) {
        const std::string text = reinterpret_cast<const char*>(value);
        xmlFree(value);
        // A missing, empty, non-numeric or zero count means 1. At most seven digits are accepted,
        // so the largest value is 9999999 and std::stoi cannot overflow.
        if (!text.empty() && text.size() < 8 && std::all_of(text.begin(), text.end(), ::isdigit))
            repeat = std::max(1, std::stoi(text));
    }
    return repeat;
}

// Elements and attributes hold pointers to their namespace, not its name. They have to be
// redirected before the declaration is freed, or they would point at released memory.
void UseNamespace(xmlNode* node, xmlNs* from, xmlNs* to)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (node->ns == from) node->ns = to;
        for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
            if (attribute->ns == from) attribute->ns = to;
        UseNamespace(node->children, from, to);
    }
}

// A copy placed in the tree drops the namespace declarations it brought
// along that the tree already declares, so it reads as the original does.
void DropCopiedNamespaces(xmlNode* node)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        // link addresses the pointer that holds the current declaration, so the first one is taken
        // out of the list in the same way as a later one.
        for (xmlNs** link = &node->nsDef; *link;) {
            xmlNs* declared = *link;
            // The search starts at the parent, because starting at the node would find the very
            // declaration under test.
            xmlNs* outer = node->parent ? xmlSearchNsByHref(node->doc, node->parent, declared->href) : nullptr;
            // The prefix has to match as well, since otherwise the elements would be written with
            // another prefix than the original's.
            if (!outer || !xmlStrEqual(outer->prefix, declared->prefix)) {
                link = &declared->next;
                continue;
            }
            UseNamespace(node, declared, outer);
            *link = declared->next;
            declared->next = nullptr;
            xmlFreeNs(declared);
        }
        DropCopiedNamespaces(node->children);
    }
}

xmlNode* PlacedCopy(xmlNode* node, bool before)
{
    xmlNode* copy = xmlDocCopyNode(node, node->doc, 1);
    if (before) xmlAddPrevSibling(node, copy);
    else xmlAddNextSibling(node, copy);
    // A copy placed before the node has that node as its next sibling. The namespace walk follows
    // next, so without cutting the link it would run on into the original and its neighbours.
    xmlNode* next = copy->next;
    copy->next = nullptr;  // only the copy's own subtree
    DropCopiedNamespaces(copy);
    copy->next = next;
    return copy;
}

// The one row or cell at offset of a repeated one, the others kept as
// repeated neighbours before and after it.
xmlNode* SplitRepeated(xmlNode* node, const char* attribute, int offset)
{
    const int repeat = RepeatOf(node, attribute);
    if (repeat == 1) return node;
    const auto withRepeat = [attribute](xmlNode* copy, int count) {
        // The old attribute has to go first, as xmlNewNsProp adds without looking for one of the
        // same name. A count of 1 is expressed by having no attribute.
        xmlUnsetNsProp(copy, copy->ns, BAD_CAST attribute);
        if (count > 1) xmlNewNsProp(copy, copy->ns, BAD_CAST attribute, BAD_CAST std::to_string(count).c_str());
    };
    // With repeat 5 and offset 2, a copy standing for 2 goes before, one for 5 - 2 - 1 = 2 goes
    // after, and the node itself becomes the single third one. Copies are taken before the caller
    // edits the node, so they keep the old content.
    if (offset > 0) withRepeat(PlacedCopy(node, true), offset);
    if (repeat - offset - 1 > 0) withRepeat(PlacedCopy(node, false), repeat - offset - 1);
    withRepeat(node, 1);
    return node;
}

// The element at place index (from 1) among the children named local of
// parent (and of its groups named in groups), counting repeats.
xmlNode* NthRepeated(xmlNode* parent, const char* local, const char* attribute,
                     const std::vector<const char*>& groups, int index)
{
    for (xmlNode* child = parent->children; child; child = child->next) {
        bool group = false;
        for (const char* name : groups) group = group || IsElement(child, kTableNamespace, name);
        if (group) {
            // The recursive call counts on its own copy of index, so the rows of a group without
            // the wanted place are deducted afterwards. With one header row and index 3, the
            // search goes on with index 2 behind the group.
            if (xmlNode* found = NthRepeated(child, local, attribute, groups, index)) return found;
            for (xmlNode* inner = child->children; inner; inner = inner->next)
                if (IsElement(inner, kTableNamespace, local)) index -= RepeatOf(inner, attribute);
            continue;
        }
        // A cell hidden under a merged neighbour still takes up its column, so it is counted to
        // keep the numbers in line with the grid.
        if (!IsElement(child, kTableNamespace, local) &&
            !(std::string(local) == "table-cell" && IsElement(child, kTableNamespace, "covered-table-cell")))
            continue;
        const int repeat = RepeatOf(child, attribute);
        // With repeats 4 and 3 and index 5, the first element leaves index 1, so the second is
        // split at offset 0. The split changes the tree but not what it displays.
        if (index <= repeat) return SplitRepeated(child, attribute, index - 1);
        index -= repeat;
    }
    return nullptr;
}

}  // namespace

bool TOdfTextDocument::SetTableCellText(int table, int row, int column, const std::string& text)
{
    xmlNode* root = impl_->Root();
    // Tables, rows and columns are numbered from 1.
    if (!root || table < 1 || row < 1 || column < 1) return false;
    std::vector<xmlNode*> tables;
    CollectElements(root, kTableNamespace, "table", tables);
    if (size_t(table) > tables.size()) return false;
    // A row that stands for several is split here, so the edit reaches only the requested one.
    xmlNode* line = NthRepeated(tables[size_t(table) - 1], "table-row", "number-rows-repeated",
                                {"table-header-rows", "table-rows", "table-row-group"}, row);
    xmlNode* cell = line ? NthRepeated(line, "table-cell", "number-columns-repeated", {}, column) : nullptr;
    // A covered cell displays nothing of its own, so text for it is refused.
    if (!cell || !IsElement(cell, kTableNamespace, "table-cell")) return false;
    // The cell's first paragraph keeps its style for the new text.
    xmlChar* style = nullptr;
    if (xmlNode* first = ChildOf(cell, kTextNamespace, "p"))
        style = xmlGetNsProp(first, BAD_CAST "style-name", BAD_CAST kTextNamespace);
    // All content of the cell goes, including bookmarks and nested tables, and removing a nested
    // table shifts the numbers of the tables after it.
    while (xmlNode* child = cell->children) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
    xmlNs* textNs = NamespaceOn(root, kTextNamespace, "text");
    // The cell keeps one paragraph even for an empty text, with the earlier style if there was
    // one.
    xmlNode* p = xmlNewChild(cell, textNs, BAD_CAST "p", nullptr);
    if (style) xmlNewNsProp(p, textNs, BAD_CAST "style-name", style);
    xmlFree(style);
    if (!text.empty()) xmlAddChild(p, xmlNewText(BAD_CAST text.c_str()));
    return true;
}

bool TOdfTextDocument::ApplyLetterFormat(const std::string& fontName, const std::string& spaceAfter,
                                         const std::string& sideMargin)
{
    if (!impl_->Content) return false;
    auto part = std::find_if(impl_->Entries.begin(), impl_->Entries.end(),
                             [](const TEntry& entry) { return entry.Name == kStyles; });
    // A missing or unparsable styles.xml ends the call before either part is touched, so the two
    // cannot end up formatted differently.
    if (part == impl_->Entries.end()) return false;
    xmlDocPtr styles = xmlReadMemory(part->Data.data(), int(part->Data.size()), kStyles, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!styles || !xmlDocGetRootElement(styles)) {
        if (styles) xmlFreeDoc(styles);
        return false;
    }
    // The styles tree lives only during this call and goes back into its entry as bytes, whereas
    // the content tree is changed in place and written out on saving.
    FormatPart(styles, true, fontName, spaceAfter, sideMargin);
    FormatPart(impl_->Content, false, fontName, spaceAfter, sideMargin);
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(styles, &bytes, &size, "UTF-8");
    part->Data.assign(reinterpret_cast<const char*>(bytes), size_t(size));
    xmlFree(bytes);
    xmlFreeDoc(styles);
    return true;
}

std::string TOdfTextDocument::ContentXml() const
{
    if (!impl_->Content) return {};
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(impl_->Content, &bytes, &size, "UTF-8");
    std::string xml(reinterpret_cast<const char*>(bytes), size_t(size));
    xmlFree(bytes);
    return xml;
}

std::string TOdfTextDocument::StylesXml() const
{
    // Reads the stored bytes, so the result includes the changes of ApplyLetterFormat once that
    // has run.
    for (const TEntry& entry : impl_->Entries)
        if (entry.Name == kStyles) return entry.Data;
    return {};
}

bool TOdfTextDocument::SaveAs(const std::string& path)
{
    error_.clear();
    if (!impl_->Content) {
        error_ = "no document";
        return false;
    }
    const std::string content = ContentXml();
    // The package is built beside the target and renamed at the end, so a failed save leaves an
    // existing file at path whole.
    const std::string partial = path + ".part";
    int code = 0;
    zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        error_ = "cannot write " + path;
        return false;
    }
    auto add = [&](const std::string& name, const std::string& data) {
        // With the last argument 0, libzip neither copies nor frees the bytes and reads them only
        // in zip_close. The entries and the local content therefore have to stay alive and
        // unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over the source when adding succeeds; only after a failure does it
            // still have to be freed here.
            if (source) zip_source_free(source);
            return false;
        }
        return zip_set_file_compression(archive, zip_uint64_t(index),
                                        name == kMimeType ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0;
    };
    bool ok = true;
    // The mimetype entry first and uncompressed, as readers look for it.
    for (const TEntry& entry : impl_->Entries)
        if (entry.Name == kMimeType) ok = ok && add(entry.Name, entry.Data);
    for (const TEntry& entry : impl_->Entries)
        if (entry.Name != kMimeType) ok = ok && add(entry.Name, entry.Data);
    // ok && stops further adding after the first failure. content.xml comes last, freshly written
    // from the tree.
    ok = ok && add(kContent, content);
    if (!ok) zip_discard(archive);
    else if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        ok = false;
    }
    if (!ok) {
        std::remove(partial.c_str());
        error_ = "cannot write " + path;
        return false;
    }
    std::error_code failed;
    // Both names are in the same folder, so this is a plain rename that replaces an existing file,
    // with errors reported through failed instead of an exception.
    std::filesystem::rename(partial, path, failed);
    if (failed) {
        std::remove(partial.c_str());
        error_ = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<std::string> TOdfTextDocument::GetBookmarkParagraphText(const std::string& name) const
{
    // No value means no document, no such bookmark or no paragraph around it; an empty string
    // means the paragraph exists but holds no text.
    if (!impl_->Content) return std::nullopt;
    std::vector<xmlNode*> marks = impl_->All("bookmark");
    for (xmlNode* start : impl_->All("bookmark-start")) marks.push_back(start);
    for (xmlNode* mark : marks) {
        if (NameOf(mark) != name) continue;
        xmlNode* paragraph = mark;
        while (paragraph && !IsTextElement(paragraph, "p") && !IsTextElement(paragraph, "h")) paragraph = paragraph->parent;
        if (!paragraph) return std::nullopt;
        // Gives the text of the whole paragraph, not just of the bookmarked range.
        return ParagraphText(paragraph);
    }
    return std::nullopt;
}

std::string MapWordTemplateName(const std::string& name)
{
    // Shorter names cannot hold the ending, and the subtraction below would wrap around for them.
    if (name.size() < 4) return name;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    // The ending is compared without regard to case: Letter.DOT becomes Letter.odt, while
    // Letter.dotx ends in dotx and is returned unchanged.
    return tail == ".dot" ? name.substr(0, name.size() - 4) + ".odt" : name;
}

}  // namespace halvex
