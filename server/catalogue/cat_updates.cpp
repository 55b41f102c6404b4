/*
 * Interprets what a cataloguing client sends with an update and keeps the side data that goes with
 * it. Action qualifiers become plain options, MARCXML and MODS become ISO 2709, and records are
 * checked, stripped of load options and compared with the catalogue for duplicates. Most functions
 * take the record as octets and parse it anew, so they share no state in memory. What must last
 * goes into three SQLite tables, which the functions that use them create on demand. The caller
 * joins the steps together and decides what a finding or a match leads to.
 */
#include "server/catalogue/cat_updates.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iterator>

#include "client/protocol/xar_pdu.h"
#include "server/catalogue.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

constexpr const char* kQualifierOid = "1.2.840.10003.10.1000.24.2";

// The readers below see an element as a sequence: slot 0 is the tag type, slot 1 the tag and slot
// 3 the content.
const TBERValue& Slot(const TBERValue& value, size_t index) { return SlotOf(value, index); }
int TagTypeOf(const TBERValue& element) { return static_cast<int>(Slot(element, 0).GetInt()); }
int TagOf(const TBERValue& element)
{
    // A tag that is absent or no number gives -1, a value no lookup here asks for.
    const TBERValue& tag = Slot(element, 1);
    return tag.IsPresent() && tag.GetChoice() == 2 ? static_cast<int>(tag.GetAlternative().GetInt()) : -1;
}
const TBERValue& ContentOf(const TBERValue& element) { return Slot(element, 3); }
const TBERValue* FindElement(const TBERValue& list, int tag)
{
    // The first match wins when a tag is repeated, and tags of a type other than 4 are passed
    // over. The pointer returned refers into the list, so the list must outlive it.
    for (const TBERValue& element : list.Items())
        if (TagTypeOf(element) == 4 && TagOf(element) == tag) return &element;
    return nullptr;
}
// Gives the nested list of an element whose content is choice 6, else null. TextIn and IntIn
// accept null, so callers can pass the result straight on.
const TBERValue* Children(const TBERValue& element)
{
    const TBERValue& content = ContentOf(element);
    if (!content.IsPresent() || content.GetChoice() != 6) return nullptr;
    const TBERValue& list = Slot(content.GetAlternative(), 0);
    return list.IsPresent() ? &list : nullptr;
}
// Has three outcomes: nullopt when the element or its content is missing, the text for choices -27
// and -4, and an empty string for content of another kind. Callers can thus tell an option that
// was sent without text from one that was not sent.
std::optional<std::string> TextIn(const TBERValue* list, int tag)
{
    const TBERValue* element = list ? FindElement(*list, tag) : nullptr;
    if (!element || !ContentOf(*element).IsPresent()) return std::nullopt;
    const int kind = ContentOf(*element).GetChoice();
    if (kind == -27 || kind == -4) return ContentOf(*element).GetAlternative().GetText();
    return std::string();
}
// Stricter than TextIn: content of a kind other than choice -2 counts as missing.
std::optional<int64_t> IntIn(const TBERValue* list, int tag)
{
    const TBERValue* element = list ? FindElement(*list, tag) : nullptr;
    if (!element || !ContentOf(*element).IsPresent() || ContentOf(*element).GetChoice() != -2) return std::nullopt;
    return ContentOf(*element).GetAlternative().GetInt();
}

// The marker may stand anywhere in the field's data. A 999 without it is an ordinary field and
// stays in the record.
bool IsLoadOptions(const TIsoField& field) { return field.Tag == "999" && field.Data.find("LOADOPT") != std::string::npos; }

// Run by each function that touches these tables before its own statement, so no set-up call has
// to come first. A record may have several rows in deletions, which has no key, but one at most in
// the other two tables.
void EnsureTables(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS deletions(record INTEGER NOT NULL, reason TEXT NOT NULL,"
                   " user TEXT NOT NULL, at TEXT NOT NULL)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS xml_records(record INTEGER PRIMARY KEY, xml TEXT NOT NULL)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS acq_orders(record INTEGER PRIMARY KEY)").Run();
}

std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }
std::string Attribute(xmlNode* node, const char* name)
{
    // xmlGetProp returns a copy the caller must free, or null when the attribute is missing. Text
    // makes a string of either before the copy is freed.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = Text(value);
    xmlFree(value);
    return text;
}
std::string Content(xmlNode* node)
{
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = Text(value);
    xmlFree(value);
    return text;
}
bool Named(xmlNode* node, const char* name)
{
    // libxml2 keeps the namespace prefix apart from the name, so "marc:record" also matches
    // "record". The type test keeps out text nodes and comments.
    return node->type == XML_ELEMENT_NODE && Text(node->name) == name;
}

}  // namespace

TCatQualifier ReadCatQualifier(const TBERValue& qualifier)
{
    TCatQualifier result;
    // A qualifier that is absent, of another kind or not decoded yields the defaults, as if no
    // option had been sent.
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != kQualifierOid || qualifier.GetEncoding() != 0 ||
        qualifier.IsRawContent())
        return result;
    const TBERValue& list = qualifier.GetContent();
    // Masked is set only from a boolean, so false stays distinct from not sent.
    if (const TBERValue* masked = FindElement(list, 1);
        masked && ContentOf(*masked).IsPresent() && ContentOf(*masked).GetChoice() == -1)
        result.Masked = ContentOf(*masked).GetAlternative().GetBool();
    // For these two flags the element's presence decides; its content is not read.
    result.ValidateOnly = FindElement(list, 17) != nullptr;
    result.FRBR = FindElement(list, 2) != nullptr;
    result.LoadOptions = TextIn(&list, 34);
    if (auto reason = TextIn(&list, 32)) result.DeletionReason = *reason;
    // Once the element is there, ImportFile holds a value even if the name is missing (""). A
    // missing position stays -1, since 0 is the first record.
    if (const TBERValue* import = FindElement(list, 14)) {
        const TBERValue* inner = Children(*import);
        result.ImportFile = TextIn(inner, 15).value_or("");
        result.ImportPosition = IntIn(inner, 16).value_or(-1);
    }
    // Handled like the import file: a range without a start or count gives "" and 0, while no
    // range at all leaves both fields unset.
    if (const TBERValue* range = FindElement(list, 18)) {
        const TBERValue* inner = Children(*range);
        result.RangeStart = TextIn(inner, 19).value_or("");
        result.RangeCount = IntIn(inner, 20).value_or(0);
    }
    return result;
}

std::string RecordTypeCodeOf(const std::string& iso)
{
    // The code is read from the raw octets without parsing, so index 6 needs at least seven of
    // them. A leader beginning "00000nam" has 'a' there and gives "101".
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

std::string ValidateCatRecord(const std::string& iso)
{
    const std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record || record->Leader.size() != 24) return "the record is no ISO 2709 record";
    // The required fields depend on the type: the 245 test is for titles and the 004 test for
    // holdings. Authority and community records go straight to the field checks.
    const std::string type = RecordTypeCodeOf(iso);
    if (type == "101" && record->Subfield("245", 'a').empty()) return "a title needs a 245 with subfield a";
    if (type == "104" && !record->Find("004")) return "a holdings record needs an 004";
    for (const TIsoField& field : record->Fields) {
        // Tags compare as text, so "008" sorts before "010". Control fields have no indicators or
        // subfields and are skipped.
        if (field.Tag < "010") continue;
        if (field.Data.size() < 2) return "field " + field.Tag + " has no indicators";
        for (int i = 0; i < 2; ++i) {
            const unsigned char c = static_cast<unsigned char>(field.Data[i]);
            if (!(std::isdigit(c) || std::islower(c) || c == ' '))
                return "field " + field.Tag + " has an invalid indicator";
        }
        // The data proper starts at position 2, after the indicators. Two blanks followed by
        // nothing but delimiters count as empty.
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
    // The count tells whether a field was removed. Only then is the record built again.
    return record->Fields.size() == before ? iso : BuildIso(*record);
}

std::vector<std::string> LoadOptionsTexts(const std::string& iso)
{
    std::vector<std::string> texts;
    const std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record) return texts;
    for (const TIsoField& field : record->Fields) {
        if (!IsLoadOptions(field)) continue;
        const size_t first = field.Data.find('\x1f');
        // Cutting at the first delimiter drops the indicators; a field without a delimiter is kept
        // whole. Two blanks, 0x1F, "a LOADOPT", 0x1F, "v 1" come out as "$a LOADOPT$v 1".
        std::string text = first == std::string::npos ? field.Data : field.Data.substr(first);
        std::replace(text.begin(), text.end(), '\x1f', '$');
        texts.push_back(std::move(text));
    }
    return texts;
}

namespace {

// The text of a node's element children named name, trimmed, in order.
std::vector<std::string> ChildTexts(xmlNode* parent, const char* name)
{
    std::vector<std::string> texts;
    for (xmlNode* child = parent->children; child; child = child->next)
        if (Named(child, name)) {
            std::string text = Content(child);
            const size_t first = text.find_first_not_of(" \t\r\n");
            const size_t last = text.find_last_not_of(" \t\r\n");
            // A child of white space alone still adds an empty entry. FirstOf and Joined skip such
            // entries.
            texts.push_back(first == std::string::npos ? "" : text.substr(first, last - first + 1));
        }
    return texts;
}

std::string FirstOf(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (!text.empty()) return text;
    return "";
}

std::string Joined(const std::vector<std::string>& texts, const char* separator)
{
    std::string joined;
    for (const std::string& text : texts) {
        // Empty parts leave no stray separator: "A", "" and "B" joined with ", " give "A, B".
        if (text.empty()) continue;
        if (!joined.empty()) joined += separator;
        joined += text;
    }
    return joined;
}

// Copies leader, control fields and data fields in document order, ignoring other elements. The
// leader and tags are tested once the whole record is read.
std::optional<std::string> MarcRecordToIso(xmlNode* root, std::string& error)
{
    TIsoRecord record;
    for (xmlNode* node = root->children; node; node = node->next) {
        if (Named(node, "leader")) {
            record.Leader = Content(node);
        } else if (Named(node, "controlfield")) {
            record.Fields.push_back({Attribute(node, "tag"), Content(node)});
        } else if (Named(node, "datafield")) {
            std::string indicators = Attribute(node, "ind1") + Attribute(node, "ind2");
            // DataField gets exactly two indicator characters: ind1="1" without an ind2 gives "1"
            // and a blank.
            indicators.resize(2, ' ');
            std::vector<std::pair<char, std::string>> subfields;
            for (xmlNode* sub = node->children; sub; sub = sub->next)
                if (Named(sub, "subfield")) {
                    const std::string code = Attribute(sub, "code");
                    // A missing code becomes a blank, which keeps a NUL octet out of the record.
                    subfields.emplace_back(code.empty() ? ' ' : code[0], Content(sub));
                }
            record.Fields.push_back({Attribute(node, "tag"), DataField(indicators, subfields)});
        }
    }
    bool tagsOk = true;
    for (const TIsoField& field : record.Fields) tagsOk = tagsOk && field.Tag.size() == 3;
    // An ISO 2709 directory entry has room for three tag characters, so a tag of another length
    // would shift the entries after it.
    if (record.Leader.size() != 24 || !tagsOk) {
        error = "the MARCXML record needs a 24-character leader and three-character tags";
        return std::nullopt;
    }
    return BuildIso(record);
}

// MODS elements may come in any order. Fields are therefore gathered as they turn up, names are
// held back until their number is known, and a sort puts the tags in order at the end.
std::optional<std::string> ModsRecordToIso(xmlNode* root, std::string& error)
{
    TIsoRecord record;
    // MODS has no leader, so a fixed one is used. Its 'a' at position 6 makes RecordTypeCodeOf
    // answer "101".
    record.Leader = "00000nam a2200000 a 4500";
    std::string title;
    std::vector<std::string> names;
    std::vector<std::pair<char, std::string>> imprint;
    std::vector<TIsoField> fields;
    for (xmlNode* node = root->children; node; node = node->next) {
        if (Named(node, "titleInfo")) {
            // The first title with text wins; a later titleInfo is read only while none has been
            // found.
            if (title.empty()) title = FirstOf(ChildTexts(node, "title"));
        } else if (Named(node, "name")) {
            const std::string name = Joined(ChildTexts(node, "namePart"), ", ");
            if (!name.empty()) names.push_back(name);
        } else if (Named(node, "originInfo") && imprint.empty()) {
            // An originInfo that yields no part leaves imprint empty, so the next one is tried.
            // After the first that yields something, the rest are passed over.
            std::string place;
            for (xmlNode* child = node->children; child; child = child->next)
                if (Named(child, "place") && place.empty()) place = FirstOf(ChildTexts(child, "placeTerm"));
            const std::pair<char, std::string> parts[] = {
                {'a', place}, {'b', FirstOf(ChildTexts(node, "publisher"))}, {'c', FirstOf(ChildTexts(node, "dateIssued"))}};
            // Missing parts are left out: a record with just a date gets a 260 with $c alone.
            for (const auto& part : parts)
                if (!part.second.empty()) imprint.push_back(part);
        } else if (Named(node, "identifier")) {
            const std::string type = Attribute(node, "type");
            const std::string value = FirstOf({Content(node)});
            if (!value.empty() && (type == "isbn" || type == "issn"))
                fields.push_back({type == "isbn" ? "020" : "022", DataField("  ", {{'a', value}})});
        } else if (Named(node, "subject")) {
            for (const std::string& topic : ChildTexts(node, "topic"))
                if (!topic.empty()) fields.push_back({"650", DataField(" 4", {{'a', topic}})});
        }
    }
    if (title.empty()) {
        error = "the MODS record has no titleInfo/title";
        return std::nullopt;
    }
    // The first name becomes the 100 and later ones 700s. The 245's first indicator follows from
    // that: "1" when there is a 100, "0" when the title stands alone.
    for (size_t i = 0; i < names.size(); ++i) fields.push_back({i == 0 ? "100" : "700", DataField("1 ", {{'a', names[i]}})});
    fields.push_back({"245", DataField(names.empty() ? "00" : "10", {{'a', title}})});
    if (!imprint.empty()) fields.push_back({"260", DataField("  ", imprint)});
    // The sort must be stable, so that several 650s or 700s keep the order they had in the MODS
    // record.
    std::stable_sort(fields.begin(), fields.end(), [](const TIsoField& a, const TIsoField& b) { return a.Tag < b.Tag; });
    record.Fields = std::move(fields);
    return BuildIso(record);
}

// Lives on MarcXmlToIso's stack and is reached through the parser context's _private pointer while
// the parse runs.
struct TFirstXmlError {
    int Line = 0;
    std::string Message;
};

void KeepFirstXmlError(void* data, xmlErrorPtr error)
{
    auto* context = static_cast<xmlParserCtxt*>(data);
    auto* first = context ? static_cast<TFirstXmlError*>(context->_private) : nullptr;
    // A message already kept blocks later ones, and warnings lie below XML_ERR_ERROR.
    if (!first || !error || !first->Message.empty() || error->level < XML_ERR_ERROR) return;
    first->Line = error->line;
    first->Message = error->message ? error->message : "";
    // libxml2 ends its messages with a newline, which would break the one-line reason built from
    // them.
    while (!first->Message.empty() && (first->Message.back() == '\n' || first->Message.back() == '\r'))
        first->Message.pop_back();
}

xmlNode* FirstChildNamed(xmlNode* parent, const char* name)
{
    for (xmlNode* child = parent->children; child; child = child->next)
        if (Named(child, name)) return child;
    return nullptr;
}

}  // namespace

std::optional<std::string> MarcXmlToIso(const std::string& xml, std::string& error)
{
    // No network, no entity expansion, no DTD: the text is the client's.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlParserCtxt* context = xmlNewParserCtxt();
    if (!context) {
        error = "the XML parser could not be made";
        return std::nullopt;
    }
    // The first error says what is wrong; those after it follow from it.
    TFirstXmlError first;
    // Both pointers must be in place before the parse starts, since the handler is called during
    // it.
    context->_private = &first;
    context->sax->serror = KeepFirstXmlError;
    xmlDoc* doc = xmlCtxtReadMemory(context, xml.data(), static_cast<int>(xml.size()), "record.xml", nullptr, options);
    // The document does not depend on the context, so the context can go on both paths. The
    // document itself is freed once it has been converted.
    xmlFreeParserCtxt(context);
    if (!doc) {
        error = "the XML record is not well-formed: line " + std::to_string(first.Line) + ": " +
                (first.Message.empty() ? std::string("no document") : first.Message);
        return std::nullopt;
    }
    std::optional<std::string> result;
    xmlNode* root = xmlDocGetRootElement(doc);
    // A collection is reduced to its first record and further ones are not read. The root becomes
    // null when there is none, hence the null tests below.
    if (root && Named(root, "collection")) root = FirstChildNamed(root, "record");
    else if (root && Named(root, "modsCollection")) root = FirstChildNamed(root, "mods");
    // This test stands before the conversions, so a record with a document type is refused without
    // being converted.
    if (doc->intSubset || doc->extSubset)
        error = "the XML record may not have a document type";
    else if (root && Named(root, "record"))
        result = MarcRecordToIso(root, error);
    else if (root && Named(root, "mods"))
        result = ModsRecordToIso(root, error);
    else
        error = "the XML holds no MARCXML or MODS record";
    xmlFreeDoc(doc);
    return result;
}

// ---- The record loader

std::vector<std::string> LoadOptionFieldData(const std::string& iso)
{
    // Unlike LoadOptionsTexts this keeps the indicators and the 0x1F delimiters, the form
    // ReadRecordLoadOptions splits on.
    std::vector<std::string> data;
    if (const std::optional<TIsoRecord> record = ParseIso(iso))
        for (const TIsoField& field : record->Fields)
            if (IsLoadOptions(field)) data.push_back(field.Data);
    return data;
}

// Splits each text at 0x1F and reads the first character of a subfield as its letter. The
// subfields "v 1", "x 020&022" and "s 2" give Validation 1, one duplicate test and
// NonDuplicateAction 2. A repeated v, b or s overrides the earlier one, while each x adds a test.
TRecordLoadOptions ReadRecordLoadOptions(const std::vector<std::string>& texts)
{
    TRecordLoadOptions options;
    auto number = [](const std::string& value) -> std::optional<int> {
        // Six digits at most keep stoi within int, and a sign or letter makes the value unset
        // instead of raising an exception.
        if (value.empty() || value.size() > 6 || !std::all_of(value.begin(), value.end(), ::isdigit)) return std::nullopt;
        return std::stoi(value);
    };
    for (const std::string& text : texts) {
        size_t at = text.find('\x1f');
        while (at != std::string::npos) {
            const size_t next = text.find('\x1f', at + 1);
            const std::string subfield = text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            // Must move on before the continue below, or an empty subfield would repeat the loop
            // forever.
            at = next;
            if (subfield.empty()) continue;
            std::string value = subfield.substr(1);
            const size_t first = value.find_first_not_of(' ');
            // Removes the blank after the letter and those at the end: "v 1" gives "1".
            value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(' ') - first + 1);
            switch (subfield[0]) {
            case 'v':
                // A value above 2 or no number leaves the option as it was, so a bad v keeps the
                // default of 0.
                if (const auto v = number(value); v && *v <= 2) options.Validation = *v;
                break;
            case 'b':
                if (const auto b = number(value)) options.RecordState = *b;
                break;
            case 'x':
                if (!value.empty()) options.DuplicateTests.push_back(value);
                break;
            case 's':
                if (const auto s = number(value); s && *s <= 2) options.NonDuplicateAction = *s;
                break;
            default:
                break;
            }
        }
    }
    return options;
}

namespace {

// The first ISSN check the text fails: 0 length, 1 hyphen, 2 digits, 3
// check digit; -1 when it passes.
int FailedIssnCheck(const std::string& issn)
{
    // The order matters: the length test makes index 4 valid, and the later tests rely on eight
    // characters being left once the hyphen is cut out.
    if (issn.size() != 9) return 0;
    if (issn[4] != '-') return 1;
    const std::string digits = issn.substr(0, 4) + issn.substr(5);
    for (size_t i = 0; i < 8; ++i) {
        const unsigned char c = static_cast<unsigned char>(digits[i]);
        if (!std::isdigit(c) && !(i == 7 && (c == 'X' || c == 'x'))) return 2;
    }
    int sum = 0;
    // The first seven digits are weighted 8 down to 2. For 0378-5955 the sum is 160, the remainder
    // by 11 is 6, and 11 - 6 gives the check digit 5.
    for (size_t i = 0; i < 7; ++i) sum += (digits[i] - '0') * static_cast<int>(8 - i);
    // The outer remainder turns 11 into 0 when the sum divides evenly.
    const int check = (11 - sum % 11) % 11;
    const char expected = check == 10 ? 'X' : static_cast<char>('0' + check);
    return std::toupper(static_cast<unsigned char>(digits[7])) == expected ? -1 : 3;
}

// 0 not an ISBN, 1 wrong check digit, -1 good.
int FailedIsbnCheck(const std::string& text)
{
    // A qualifier after the number is cut off, so "0306406152 (pbk.)" is judged by its number
    // alone.
    const std::string word = text.substr(0, text.find(' '));
    std::string isbn;
    for (char c : word)
        if (c != '-') isbn += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool ten = isbn.size() == 10, thirteen = isbn.size() == 13;
    if (!ten && !thirteen) return 0;
    // An X stands for 10 and is accepted only as the last character of a ten-character number.
    for (size_t i = 0; i < isbn.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(isbn[i])) && !(ten && i == 9 && isbn[i] == 'X')) return 0;
    int sum = 0;
    if (ten) {
        // The weights run from 10 down to 1, check digit included. 0306406152 sums to 132, which
        // is 12 times 11, so it passes.
        for (size_t i = 0; i < 10; ++i) sum += (isbn[i] == 'X' ? 10 : isbn[i] - '0') * static_cast<int>(10 - i);
        return sum % 11 == 0 ? -1 : 1;
    }
    // The weights alternate 1 and 3, starting with 1. 9780306406157 sums to 100 and passes.
    for (size_t i = 0; i < 13; ++i) sum += (isbn[i] - '0') * (i % 2 ? 3 : 1);
    return sum % 10 == 0 ? -1 : 1;
}

// The subfields of a data field's data (after its indicators).
std::vector<std::pair<char, std::string>> Subfields(const std::string& data)
{
    std::vector<std::pair<char, std::string>> subfields;
    size_t at = data.find('\x1f');
    while (at != std::string::npos) {
        const size_t next = data.find('\x1f', at + 1);
        const std::string part = data.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        // A delimiter with nothing after it gives a blank code and empty text, so it is still seen
        // as an empty subfield.
        subfields.emplace_back(part.empty() ? ' ' : part[0], part.empty() ? "" : part.substr(1));
        at = next;
    }
    return subfields;
}

// True for an empty string too. Only spaces count as blank, not tabs.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The value a duplicate test compares for a tag; empty when the record has none.
std::string DuplicateKey(const TIsoRecord& record, const std::string& tag)
{
    // A 001 is a control field without subfields, so its whole data is the value.
    if (tag == "001") {
        const TIsoField* control = record.Find("001");
        return control ? control->Data : "";
    }
    return record.Subfield(tag, 'a');
}

// Maps a tag to the index that is searched for it. With -1 for other tags FindDuplicate gives up
// the test.
int UseOfDuplicateTag(const std::string& tag)
{
    if (tag == "001" || tag == "035") return kUseLocalNumber;
    if (tag == "010") return kUseLccn;
    if (tag == "020") return kUseIsbn;
    if (tag == "022") return kUseIssn;
    return -1;
}

}  // namespace

std::vector<TValidationFinding> ValidationFindings(const std::string& iso)
{
    std::vector<TValidationFinding> findings;
    const std::optional<TIsoRecord> record = ParseIso(iso);
    // Octets that do not parse give an empty list, so an empty result alone does not show that
    // they are a record.
    if (!record) return findings;
    int titles = 0;
    bool titleWithoutA = false;
    for (const TIsoField& field : record->Fields) {
        if (field.Tag != "245") continue;
        ++titles;
        bool hasA = false;
        // A $a of blanks counts as missing.
        for (const auto& [code, text] : Subfields(field.Data)) hasA = hasA || (code == 'a' && !IsBlank(text));
        titleWithoutA = titleWithoutA || !hasA;
    }
    if (titles == 0) findings.push_back({290000, true, "245"});
    if (titles > 1) findings.push_back({290011, true, "245"});
    // One such 245 is enough and the finding is added once. It cannot appear beside 290000, as
    // without a 245 the flag stays false.
    if (titleWithoutA) findings.push_back({290018, false, "245"});
    for (const TIsoField& field : record->Fields) {
        if (field.Tag != "022" && field.Tag != "020") continue;
        for (const auto& [code, text] : Subfields(field.Data)) {
            // A blank $a is left to the empty-subfield rules further down. Skipping it here also
            // means find_first_not_of finds a character below, without which substr would throw.
            if (code != 'a' || IsBlank(text)) continue;
            if (field.Tag == "022") {
                std::string issn = text;
                while (!issn.empty() && issn.back() == ' ') issn.pop_back();
                issn.erase(0, issn.find_first_not_of(' '));
                if (const int check = FailedIssnCheck(issn); check >= 0)
                    findings.push_back({220000 + 33 * check, true, "022"});
            } else if (const int check = FailedIsbnCheck(text.substr(text.find_first_not_of(' '))); check >= 0) {
                findings.push_back({check == 0 ? 100012 : 100013, true, "020"});
            }
        }
    }
    for (const TIsoField& field : record->Fields) {
        if (field.Tag < "010") continue;
        const std::vector<std::pair<char, std::string>> subfields = Subfields(field.Data);
        bool anyText = false, anyEmpty = false;
        for (const auto& [code, text] : subfields) {
            if (IsBlank(text)) anyEmpty = true;
            else anyText = true;
        }
        // A field gets at most one of the two warnings. 100486 also covers a field without
        // subfields, and 100485 needs text in one subfield and none in another.
        if (!anyText) findings.push_back({100486, false, field.Tag});
        else if (anyEmpty) findings.push_back({100485, false, field.Tag});
    }
    return findings;
}

// Runs one search per tag and keeps the records found by all of them. The incoming record is not
// excluded by number, so a stored copy of it can be the match.
int64_t FindDuplicate(TCatalogue& catalogue, const std::string& iso, const std::string& tags)
{
    const std::optional<TIsoRecord> incoming = ParseIso(iso);
    if (!incoming) return -1;
    std::vector<std::string> list;
    // "020&022" gives two tags. The <= lets a trailing "&" yield an empty tag, which has no index
    // and so makes the test find nothing.
    for (size_t at = 0; at <= tags.size();) {
        const size_t amp = tags.find('&', at);
        list.push_back(tags.substr(at, amp == std::string::npos ? std::string::npos : amp - at));
        if (amp == std::string::npos) break;
        at = amp + 1;
    }
    // Unset means no tag has been searched yet, which differs from an empty set, where an earlier
    // tag matched nothing.
    std::optional<TRecordIds> candidates;
    for (const std::string& tag : list) {
        const int use = UseOfDuplicateTag(tag);
        const std::string key = DuplicateKey(*incoming, tag);
        // One tag without an index or a usable value ends the whole test, since the remaining tags
        // alone would match too much.
        if (use < 0 || NormalizeTerm(key, use).empty()) return -1;
        TTermQuery query;
        query.Use = use;
        query.Phrase = true;
        query.Term = key;
        TRecordIds found;
        try {
            found = catalogue.Search(query);
        } catch (const ESearchError&) {
            // A search that fails counts as no match, so the error does not reach the caller.
            return -1;
        }
        // The index finds words; the whole value must be the same.
        std::erase_if(found, [&](int64_t id) {
            // Both values are normalised for the same index before they are compared. A hit whose
            // record does not parse is dropped.
            const std::optional<TIsoRecord> other = ParseIso(catalogue.GetRecord(id));
            return !other || NormalizeTerm(DuplicateKey(*other, tag), use) != NormalizeTerm(key, use);
        });
        if (candidates) {
            TRecordIds both;
            // set_intersection needs both lists in ascending order, and taking front() as the
            // lowest number relies on the same order. {3, 7, 9} and {7, 9} leave {7, 9}, so 7 is
            // returned.
            std::set_intersection(candidates->begin(), candidates->end(), found.begin(), found.end(),
                                  std::back_inserter(both));
            candidates = std::move(both);
        } else {
            candidates = std::move(found);
        }
    }
    return candidates && !candidates->empty() ? candidates->front() : -1;
}

void KeepDeletionReason(TCatalogue& catalogue, int64_t id, const std::string& reason, const std::string& user)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        // Adds a row at each call, so a number that is deleted twice keeps both reasons.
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
        // The record is the table's key, so marking a title a second time changes nothing.
        TStatement(db, "INSERT OR IGNORE INTO acq_orders(record) VALUES(?)").Bind(1, id).Run();
    });
}

void MarkDemoOrders(TCatalogue& catalogue)
{
    // Without the title no row is written, which would otherwise put a number on order that no
    // record has.
    if (catalogue.HasRecord(kDemoOrderedTitle)) MarkTitleOrdered(catalogue, kDemoOrderedTitle);
}

bool IsTitleOnOrder(TCatalogue& catalogue, int64_t id)
{
    bool ordered = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement statement(db, "SELECT 1 FROM acq_orders WHERE record = ?");
        statement.Bind(1, id);
        // Step tells whether a row came back; the row's content does not matter. The flag is
        // captured by reference to carry the answer out of the callback.
        ordered = statement.Step();
    });
    return ordered;
}

std::optional<std::string> FindDeletionReason(TCatalogue& catalogue, int64_t id)
{
    std::optional<std::string> reason;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        // The highest rowid is the row added last, so the newest reason is returned.
        TStatement statement(db, "SELECT reason FROM deletions WHERE record = ? ORDER BY rowid DESC LIMIT 1");
        statement.Bind(1, id);
        if (statement.Step()) reason = statement.Text(0);
    });
    return reason;
}

void KeepRecordXml(TCatalogue& catalogue, int64_t id, const std::string& xml)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        // Saving a record again replaces its XML, so the table holds the latest text alone.
        TStatement(db, "INSERT OR REPLACE INTO xml_records(record, xml) VALUES(?, ?)").Bind(1, id).Bind(2, xml).Run();
    });
}

std::optional<std::string> FindRecordXml(TCatalogue& catalogue, int64_t id)
{
    // Stays unset when no XML was kept for the number, which differs from a kept empty text.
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
