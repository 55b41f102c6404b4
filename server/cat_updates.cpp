/*
 * Reads the private options of an Update out of its decoded BER qualifier, checks and converts the
 * MARC records that come with it, and keeps notes about records in three tables beside the
 * catalogue's own. The checks and conversions work on text alone and touch no database. The
 * functions that keep, mark or find something pass a lambda to TCatalogue::WithDatabase, which
 * runs it at once under the catalogue's lock. Each of those lambdas calls EnsureTables first, so
 * no call has to come before another.
 */
#include "server/cat_updates.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <ctime>

#include "client/protocol/xar_pdu.h"
#include "server/catalogue.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

constexpr const char* kQualifierOid = "1.2.840.10003.10.1000.24.2";

const TBERValue& Slot(const TBERValue& value, size_t index) { return SlotOf(value, index); }
int TagTypeOf(const TBERValue& element) { return static_cast<int>(Slot(element, 0).GetInt()); }
// Gives -1 when the tag is absent or isn't the numeric alternative, so such an element can't match
// a tag number asked for here.
int TagOf(const TBERValue& element)
{
    const TBERValue& tag = Slot(element, 1);
    return tag.IsPresent() && tag.GetChoice() == 2 ? static_cast<int>(tag.GetAlternative().GetInt()) : -1;
}
const TBERValue& ContentOf(const TBERValue& element) { return Slot(element, 3); }
// Looks at elements of tag type 4 alone and takes the first match; a repeated tag further on is
// ignored. The pointer leads into the list, so it lives no longer than the decoded value.
const TBERValue* FindElement(const TBERValue& list, int tag)
{
    for (const TBERValue& element : list.Items())
        if (TagTypeOf(element) == 4 && TagOf(element) == tag) return &element;
    return nullptr;
}
// The nested elements of an element whose content is itself a list, else nullptr. TextIn and IntIn
// accept that nullptr, so a caller can pass the result straight on.
const TBERValue* Children(const TBERValue& element)
{
    const TBERValue& content = ContentOf(element);
    if (!content.IsPresent() || content.GetChoice() != 6) return nullptr;
    const TBERValue& list = Slot(content.GetAlternative(), 0);
    return list.IsPresent() ? &list : nullptr;
}
// Three outcomes: nullopt when the element or its content is absent, the text when the content is
// one of the two text alternatives, and an empty string when the element holds some other kind of
// content.
std::optional<std::string> TextIn(const TBERValue* list, int tag)
{
    const TBERValue* element = list ? FindElement(*list, tag) : nullptr;
    if (!element || !ContentOf(*element).IsPresent()) return std::nullopt;
    const int kind = ContentOf(*element).GetChoice();
    if (kind == -27 || kind == -4) return ContentOf(*element).GetAlternative().GetText();
    return std::string();
}
// Stricter than TextIn: content of another kind counts as absent and gives nullopt.
std::optional<int64_t> IntIn(const TBERValue* list, int tag)
{
    const TBERValue* element = list ? FindElement(*list, tag) : nullptr;
    if (!element || !ContentOf(*element).IsPresent() || ContentOf(*element).GetChoice() != -2) return std::nullopt;
    return ContentOf(*element).GetAlternative().GetInt();
}

// Finds the word anywhere in the field's data, whatever the subfield; the case must match.
bool IsLoadOptions(const TIsoField& field) { return field.Tag == "999" && field.Data.find("LOADOPT") != std::string::npos; }

// Cheap to repeat, as existing tables are left alone. deletions has no key, so one record number
// may have several rows; the other two hold at most one row a record.
void EnsureTables(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS deletions(record INTEGER NOT NULL, reason TEXT NOT NULL,"
                   " user TEXT NOT NULL, at TEXT NOT NULL)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS xml_records(record INTEGER PRIMARY KEY, xml TEXT NOT NULL)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS acq_orders(record INTEGER PRIMARY KEY)").Run();
}

std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }
// xmlGetProp hands over a copy that must be freed here, and null for a missing attribute, which
// Text turns into an empty string.
std::string Attribute(xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = Text(value);
    xmlFree(value);
    return text;
}
// Collects the text of all descendants too, so markup nested inside a subfield adds its text.
std::string Content(xmlNode* node)
{
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = Text(value);
    xmlFree(value);
    return text;
}
// libxml2 keeps a declared namespace prefix apart from the name, so marc:record and record both
// match. The type test passes over the text nodes between elements.
bool Named(xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && Text(node->name) == name;
}

}  // namespace

TCatQualifier ReadCatQualifier(const TBERValue& qualifier)
{
    TCatQualifier result;
    // Anything but the decoded private qualifier leaves the defaults: no flag set, no option
    // present.
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != kQualifierOid || qualifier.GetEncoding() != 0 ||
        qualifier.IsRawContent())
        return result;
    const TBERValue& list = qualifier.GetContent();
    // Masked stays empty unless a boolean was sent, so "not mentioned" remains distinct from
    // false.
    if (const TBERValue* masked = FindElement(list, 1);
        masked && ContentOf(*masked).IsPresent() && ContentOf(*masked).GetChoice() == -1)
        result.Masked = ContentOf(*masked).GetAlternative().GetBool();
    // For these two flags the presence of the element is what counts; its content isn't read.
    result.ValidateOnly = FindElement(list, 17) != nullptr;
    result.FRBR = FindElement(list, 2) != nullptr;
    result.LoadOptions = TextIn(&list, 34);
    if (auto reason = TextIn(&list, 32)) result.DeletionReason = *reason;
    // Once the range element is there both fields are set, with "" and 0 for a part that is
    // missing; without it both stay empty.
    if (const TBERValue* range = FindElement(list, 18)) {
        const TBERValue* inner = Children(*range);
        result.RangeStart = TextIn(inner, 19).value_or("");
        result.RangeCount = IntIn(inner, 20).value_or(0);
    }
    return result;
}

std::string RecordTypeCodeOf(const std::string& iso)
{
    // The code reads octet 6, so a text of six octets or fewer falls back to the code for titles.
    if (iso.size() <= 6) return "101";
    switch (iso[6]) {
    case 'u':
    case 'v':
    case 'x':
    case 'y':
        return "104";
    case 'z':
        return "102";
    case 'q':
        return "137";
    default:
        return "101";
    }
}

// Checks in a fixed order and returns at the first broken rule. Types 102 and 137 have no required
// field here, just the rules for all fields.
std::string ValidateCatRecord(const std::string& iso)
{
    const std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record || record->Leader.size() != 24) return "the record is no ISO 2709 record";
    const std::string type = RecordTypeCodeOf(iso);
    if (type == "101" && record->Subfield("245", 'a').empty()) return "a title needs a 245 with subfield a";
    if (type == "104" && !record->Find("004")) return "a holdings record needs an 004";
    for (const TIsoField& field : record->Fields) {
        // Tags compare as text: "008" sorts before "010", and control fields have no indicators to
        // check.
        if (field.Tag < "010") continue;
        if (field.Data.size() < 2) return "field " + field.Tag + " has no indicators";
        for (int i = 0; i < 2; ++i) {
            const unsigned char c = static_cast<unsigned char>(field.Data[i]);
            if (!(std::isdigit(c) || std::islower(c) || c == ' '))
                return "field " + field.Tag + " has an invalid indicator";
        }
        // Nothing after the two indicators, or nothing but subfield delimiters, counts as empty:
        // "10" followed by a lone delimiter fails.
        if (field.Data.size() <= 2 || field.Data.find_first_not_of('\x1f', 2) == std::string::npos)
            return "field " + field.Tag + " is empty";
    }
    return "";
}

std::string StripLoadOptions(const std::string& iso)
{
    std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record) return iso;
    const size_t before = record->Fields.size();
    std::erase_if(record->Fields, IsLoadOptions);
    // The record is rebuilt when a field really went; otherwise the caller gets its own octets
    // back, not a newly laid out copy.
    return record->Fields.size() == before ? iso : BuildIso(*record);
}

// Parses the text, finds the record element and copies its leader and fields into a TIsoRecord for
// BuildIso. On failure error holds the reason; on success it is left as it was.
std::optional<std::string> MarcXmlToIso(const std::string& xml, std::string& error)
{
    // No network, no entity expansion, no DTD: the text is the client's.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "record.xml", nullptr, options);
    if (!doc) {
        error = "the XML record is not well-formed";
        return std::nullopt;
    }
    std::optional<std::string> result;
    xmlNode* root = xmlDocGetRootElement(doc);
    // Of a collection the first record is taken and the others are passed over.
    if (root && Named(root, "collection"))
        for (xmlNode* child = root->children; child; child = child->next)
            if (Named(child, "record")) {
                root = child;
                break;
            }
    // Tested before a field is read: a document type declaration of any kind makes a subset, and
    // that alone refuses the record.
    if (doc->intSubset || doc->extSubset) {
        error = "the XML record may not have a document type";
    } else if (!root || !Named(root, "record")) {
        error = "the XML holds no MARCXML record";
    } else {
        TIsoRecord record;
        for (xmlNode* node = root->children; node; node = node->next) {
            if (Named(node, "leader")) {
                record.Leader = Content(node);
            } else if (Named(node, "controlfield")) {
                record.Fields.push_back({Attribute(node, "tag"), Content(node)});
            } else if (Named(node, "datafield")) {
                std::string indicators = Attribute(node, "ind1") + Attribute(node, "ind2");
                indicators.resize(2, ' ');
                std::vector<std::pair<char, std::string>> subfields;
                for (xmlNode* sub = node->children; sub; sub = sub->next)
                    if (Named(sub, "subfield")) {
                        const std::string code = Attribute(sub, "code");
                        subfields.emplace_back(code.empty() ? ' ' : code[0], Content(sub));
                    }
                record.Fields.push_back({Attribute(node, "tag"), DataField(indicators, subfields)});
            }
        }
        // ISO 2709 has a leader of 24 characters and directory entries with three-character tags,
        // so other sizes can't be written.
        bool tagsOk = true;
        for (const TIsoField& field : record.Fields) tagsOk = tagsOk && field.Tag.size() == 3;
        if (record.Leader.size() != 24 || !tagsOk)
            error = "the MARCXML record needs a 24-character leader and three-character tags";
        else
            result = BuildIso(record);
    }
    // Each path after a successful parse arrives here, so the tree is freed once; result holds
    // copies and outlives it.
    xmlFreeDoc(doc);
    return result;
}

// Adds a row and replaces none, so a number deleted twice keeps both reasons. The id isn't looked
// up: the record may be gone already.
void KeepDeletionReason(TCatalogue& catalogue, int64_t id, const std::string& reason, const std::string& user)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement(db, "INSERT INTO deletions(record, reason, user, at) VALUES(?, ?, ?, ?)")
            .Bind(1, id)
            .Bind(2, reason)
            .Bind(3, user)
            .Bind(4, UtcTimestamp())
            .Run();
    });
}

void MarkTitleOrdered(TCatalogue& catalogue, int64_t id)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement(db, "INSERT OR IGNORE INTO acq_orders(record) VALUES(?)").Bind(1, id).Run();
    });
}

void MarkDemoOrders(TCatalogue& catalogue)
{
    if (catalogue.HasRecord(kDemoOrderedTitle)) MarkTitleOrdered(catalogue, kDemoOrderedTitle);
}

// The row's existence is the whole answer. TCatalogue::DeleteRecord doesn't look at this table, so
// a caller that must respect orders asks here first.
bool IsTitleOnOrder(TCatalogue& catalogue, int64_t id)
{
    bool ordered = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement statement(db, "SELECT 1 FROM acq_orders WHERE record = ?");
        statement.Bind(1, id);
        ordered = statement.Step();
    });
    return ordered;
}

std::optional<std::string> FindDeletionReason(TCatalogue& catalogue, int64_t id)
{
    std::optional<std::string> reason;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        // The highest rowid is the row added last, so the latest of several reasons wins.
        TStatement statement(db, "SELECT reason FROM deletions WHERE record = ? ORDER BY rowid DESC LIMIT 1");
        statement.Bind(1, id);
        if (statement.Step()) reason = statement.Text(0);
    });
    return reason;
}

// One XML text a record, the newer replacing the older. StoreRecord doesn't write this table, so
// the caller adds the XML itself once it has the record's id.
void KeepRecordXml(TCatalogue& catalogue, int64_t id, const std::string& xml)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement(db, "INSERT OR REPLACE INTO xml_records(record, xml) VALUES(?, ?)").Bind(1, id).Bind(2, xml).Run();
    });
}

std::optional<std::string> FindRecordXml(TCatalogue& catalogue, int64_t id)
{
    std::optional<std::string> xml;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement statement(db, "SELECT xml FROM xml_records WHERE record = ?");
        statement.Bind(1, id);
        if (statement.Step()) xml = statement.Text(0);
    });
    return xml;
}

}  // namespace halvex::server
