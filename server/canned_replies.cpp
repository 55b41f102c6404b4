/*
 * Reads a small line-based text format and keeps the BER replies it describes, ready for lookup by
 * package OID or by subsystem and operation. A line is split into tokens, the reply's table gives
 * a record with its mandatory fields at neutral defaults, and the "<tag>=<value>" tokens then
 * overwrite single slots. The finished replies go into two maps, which the two lookup methods only
 * read, so loading comes first. Helpers report a bad line by throwing without a position, and the
 * loader adds the source name and line number.
 */
#include "server/canned_replies.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"

namespace halvex::server {
namespace {

// Bounds both the walk through wrapper SEQUENCEs and the recursion that builds defaults, so tables
// that lead back to themselves still end.
constexpr int kMaxDepth = 24;
constexpr uint8_t kContextClass = 2;
constexpr const char* kBib1 = "1.2.840.10003.4.1";

// Carries only the reason; LoadText catches it and rethrows it as ECannedReplyError with the
// position.
struct TLineError {
    std::string Text;
};

// Splits at white space outside quotes. A quote may open in the middle of a token, so 3="a b" is
// one token: 3=, the mark \x01, then a b. A pair of quotes with nothing between still leaves the
// mark, which is how an empty string differs from no value.
std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string token;
    bool quoted = false, inToken = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a backslash takes the next character as it stands, so \" does not
            // close the string and \n gives a plain n. Outside quotes a backslash is an ordinary
            // character.
            if (c == '\\' && i + 1 < line.size()) token += line[++i];
            else if (c == '"') quoted = false;
            else token += c;
            continue;
        }
        if (c == '"') {
            // Quotes stay as one mark at the start so that "1" and 1 differ.
            quoted = inToken = true;
            token += '\x01';
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inToken) tokens.push_back(token);
            token.clear();
            inToken = false;
        } else {
            token += c;
            inToken = true;
        }
    }
    if (quoted) throw TLineError{"unterminated quote"};
    if (inToken) tokens.push_back(token);
    return tokens;
}

// Accepts only a whole token in the int32 range: "12x" fails because not all of it is used. The
// exceptions of std::stoll are swallowed so that every failure ends in the one throw below, which
// names what was being read.
int ParseInt(const std::string& text, const std::string& what)
{
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used == text.size() && value >= INT32_MIN && value <= INT32_MAX) return static_cast<int>(value);
    } catch (const std::exception&) {
    }
    throw TLineError{what + " is no number: " + text};
}

TBERValue DiagnosticRecord(int condition, const std::string& addInfo)
{
    TBERValue diag = TBERValue::Sequence(ber_tables::T5);
    diag[0] = TBERValue::Text(kBib1, TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    if (!addInfo.empty()) diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    // A negative discriminant stands for a universal tag, here 16 for SEQUENCE; DefaultValue uses
    // the same sign rule.
    return TBERValue::Choice(-16, std::move(diag));
}

// Compares the table's address, not its contents, so an equal table defined elsewhere would not
// match.
bool IsDiagRecChoice(const TTagEntry& entry)
{
    return entry.Kind == TTagKind::TTbChoice && entry.Table == &ber_tables::T6;
}

// Turns the text after the equals sign into a value of the slot's kind. Quoting has to agree with
// the kind: 5="7" fits a string slot and 5=7 an integer slot, never the other way round. Each case
// that finds no fit breaks out to the common throw at the end.
TBERValue FieldValue(const TTagEntry& entry, const std::string& text)
{
    const bool quoted = !text.empty() && text[0] == '\x01';
    switch (entry.Kind) {
    case TTagKind::TTbBool:
        if (text == "true" || text == "false") return TBERValue::Boolean(text == "true");
        break;
    case TTagKind::TTbInt:
    case TTagKind::TTbInt64:
        if (!quoted) return TBERValue::Integer(ParseInt(text, "the value"), entry.Kind);
        break;
    case TTagKind::TTbString:
    case TTagKind::TTbPChar:
    case TTagKind::TTbOctStr:
    case TTagKind::TTbOctets:
        if (quoted) return TBERValue::Text(text.substr(1), entry.Kind);
        break;
    case TTagKind::TTBSeqOf:
        if (text == "[]") return TBERValue::SequenceOf();  // an empty list of any element
        // "diag:" followed by a condition makes a list with one diagnostic record; substr(5) drops
        // the prefix, so diag:224 gives condition 224.
        if (entry.Element && IsDiagRecChoice(*entry.Element) && text.rfind("diag:", 0) == 0)
            return TBERValue::SequenceOf({DiagnosticRecord(ParseInt(text.substr(5), "the condition"), "")});
        // A list such as [3,5] is cut to 3,5 and split at the commas; empty items are skipped. It
        // must be written without spaces, since Tokens would break it in two.
        if (entry.Element && entry.Element->Kind == TTagKind::TTbInt && text.size() >= 2 && text.front() == '[' &&
            text.back() == ']') {
            std::vector<TBERValue> items;
            std::istringstream list(text.substr(1, text.size() - 2));
            for (std::string item; std::getline(list, item, ',');)
                if (!item.empty()) items.push_back(TBERValue::Integer(ParseInt(item, "a list item")));
            return TBERValue::SequenceOf(std::move(items));
        }
        break;
    case TTagKind::TTbChoice:
        if (IsDiagRecChoice(entry) && text.rfind("diag:", 0) == 0)
            return DiagnosticRecord(ParseInt(text.substr(5), "the condition"), "");
        break;
    default:
        break;
    }
    // The mark is replaced by a visible quote so that the message shows the value much as it was
    // written.
    throw TLineError{std::string("no ") + TagKindName(entry.Kind) + " value: " +
                     (quoted ? "\"" + text.substr(1) + "\"" : text)};
}

// The innermost SEQUENCE of a reply: wrapper SEQUENCEs of one SEQUENCE
// field are filled in on the way.
TBERValue* Innermost(TBERValue& value, const TTagTable*& table)
{
    // The table reference moves along with the pointer, so on return it describes the sequence
    // returned and slot numbers must be looked up in it. The result points into the value passed
    // in and is good only while that value stays in place.
    TBERValue* at = &value;
    for (int depth = 0; table->Count == 1 && (*table)[0].Kind == TTagKind::TTbSeq && depth < kMaxDepth; ++depth) {
        const TTagTable* inner = (*table)[0].Table;
        (*at)[0] = DefaultValue((*table)[0]);
        at = &(*at)[0];
        table = inner;
    }
    return at;
}

// Sets "<tag>=<value>" fields; returns the slot of a diag=<tag> given.
int SetFields(TBERValue& sequence, const TTagTable& table, const std::vector<std::string>& tokens, size_t from,
              bool allowDiag)
{
    // Stays -1 when no diag= token is seen; with several, the last one counts.
    int diagnosticSlot = -1;
    for (size_t i = from; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        // Only the first equals sign separates, so a value may contain more of them.
        const size_t equals = token.find('=');
        if (equals == std::string::npos) throw TLineError{"a field is <tag>=<value>: " + token};
        const std::string key = token.substr(0, equals);
        const std::string value = token.substr(equals + 1);
        const bool diag = key == "diag";
        if (diag && !allowDiag) throw TLineError{"diag= only on a fallback line"};
        const int tag = ParseInt(diag ? value : key, "the tag");
        // table.Count doubles as "not found", since it is one past the last valid slot.
        size_t slot = table.Count;
        for (size_t s = 0; s < table.Count; ++s)
            if (table[s].TagNumber == tag && table[s].TagClass == kContextClass) slot = s;
        if (slot == table.Count) throw TLineError{"the reply has no field [" + std::to_string(tag) + "]"};
        // Here the value is a tag, not content. Its slot is checked to hold a diagnostic or a list
        // of them and then only remembered; the record itself is left unchanged.
        if (diag) {
            const TTagEntry& entry = table[slot];
            const bool list = entry.Kind == TTagKind::TTBSeqOf && entry.Element && IsDiagRecChoice(*entry.Element);
            if (!list && !IsDiagRecChoice(entry)) throw TLineError{"field [" + value + "] holds no diagnostic"};
            diagnosticSlot = static_cast<int>(slot);
            continue;
        }
        sequence[slot] = FieldValue(table[slot], value);
    }
    return diagnosticSlot;
}

// The table numbers do not rise with the subsystem numbers: 4 and 5 are crossed, and so are 6 and
// 7. A null result means the subsystem has no private family.
const TTagTable* SubsystemTable(int subsystem)
{
    switch (subsystem) {
    case 4:
        return &ber_tables::T479;
    case 5:
        return &ber_tables::T478;
    case 6:
        return &ber_tables::T481;
    case 7:
        return &ber_tables::T480;
    default:
        return nullptr;
    }
}

}  // namespace

// Builds the plainest value for a table entry, recursing through SEQUENCE and CHOICE. Past the
// depth limit it gives an empty value instead of recursing on.
TBERValue DefaultValue(const TTagEntry& entry, int depth)
{
    if (depth > kMaxDepth) return TBERValue();
    switch (entry.Kind) {
    case TTagKind::TTbInt:
    case TTagKind::TTbInt64:
        return TBERValue::Integer(0, entry.Kind);
    case TTagKind::TTbBool:
        return TBERValue::Boolean(false);
    case TTagKind::TTbNull:
        return TBERValue::Null();
    case TTagKind::TTbBits:
        return TBERValue::Text("n", entry.Kind);
    case TTagKind::TTbBigInt:
        return TBERValue::Text("0", entry.Kind);
    case TTagKind::TTbPOID:
    case TTagKind::TTbOID:
        return TBERValue::Text("1.2.840.10003", entry.Kind);
    case TTagKind::TTbOctets:
    case TTagKind::TTbPChar:
    case TTagKind::TTbString:
    case TTagKind::TTbOctStr:
        return TBERValue::Text("", entry.Kind);
    case TTagKind::TTbExt:
        return TBERValue::ExternalOctets("1.2.840.10003.5.101", "");
    case TTagKind::TTbIntList:
        return TBERValue::IntList({});
    case TTagKind::TTbStrList:
        return TBERValue::StrList({});
    case TTagKind::TTBSeqOf:
        return TBERValue::SequenceOf();
    case TTagKind::TTbSeq: {
        TBERValue sequence = TBERValue::Sequence(*entry.Table);
        // Optional fields are not filled in; they appear in a reply only when a line sets them.
        for (size_t i = 0; i < entry.Table->Count; ++i)
            if (!(*entry.Table)[i].Optional) sequence[i] = DefaultValue((*entry.Table)[i], depth + 1);
        return sequence;
    }
    case TTagKind::TTbChoice: {
        if (!entry.Table || entry.Table->Count == 0) return TBERValue();
        const TTagEntry& first = (*entry.Table)[0];
        // The first alternative is taken. Universal tags are negated to keep them apart from the
        // others: universal 16 becomes -16, while context tag 2 stays 2.
        const int32_t discriminant = first.TagClass == 0 ? -first.TagNumber : first.TagNumber;
        return TBERValue::Choice(discriminant, DefaultValue(first, depth + 1));
    }
    default:
        return TBERValue();
    }
}

void TCannedReplies::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ECannedReplyError("Cannot read the canned-reply file " + path);
    LoadText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), path);
}

// Adds to what is already loaded; a later line with the same key replaces the earlier reply. When
// a line fails, the lines before it stay in effect.
void TCannedReplies::LoadText(const std::string& text, const std::string& sourceName)
{
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // true line of the text.
        ++number;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            const std::vector<std::string> tokens = Tokens(line);
            if (tokens[0] == "es") {
                if (tokens.size() < 3) throw TLineError{"es <package OID> <operation status> [fields]"};
                const TExternalType* type = FindExternalType(tokens[1]);
                if (!type || type->Content.Kind != TTagKind::TTbChoice || !type->Content.Table)
                    throw TLineError{"no package type " + tokens[1]};
                const TTagTable& choice = *type->Content.Table;
                const TTagEntry* result = nullptr;
                // The reply is the alternative with context tag 2; the same 2 is the discriminant
                // when the value is wrapped below.
                for (size_t i = 0; i < choice.Count; ++i)
                    if (choice[i].TagNumber == 2 && choice[i].TagClass == kContextClass) result = &choice[i];
                if (!result || result->Kind != TTagKind::TTbSeq) throw TLineError{"the package has no task package"};
                TPackageReply reply;
                reply.OperationStatus = ParseInt(tokens[2], "the operation status");
                if (reply.OperationStatus < 1 || reply.OperationStatus > 3)
                    throw TLineError{"the operation status is 1, 2 or 3"};
                TBERValue outer = DefaultValue(*result);
                const TTagTable* table = result->Table;
                // Fields on the line address the innermost sequence, so its tags are used without
                // naming the wrappers. The pointer reaches into outer, which may be moved only
                // after SetFields is done.
                TBERValue* inner = Innermost(outer, table);
                SetFields(*inner, *table, tokens, 3, false);
                reply.Result = TBERValue::Choice(2, std::move(outer));
                packages_[tokens[1]] = std::move(reply);
            } else if (tokens[0] == "pdu") {
                if (tokens.size() < 4) throw TLineError{"pdu <subsystem> <operation> <reply operation> [fields]"};
                const int subsystem = ParseInt(tokens[1], "the subsystem");
                const TTagTable* family = SubsystemTable(subsystem);
                if (!family) throw TLineError{"the private families are 4 to 7"};
                const bool fallback = tokens[2] == "*";
                // -1 is the key under which a "*" line is stored, and FindPdu falls back to it.
                const int operation = fallback ? -1 : ParseInt(tokens[2], "the operation");
                TPduReply reply;
                reply.ReplyOperation = ParseInt(tokens[3], "the reply operation");
                const TTagEntry* entry = nullptr;
                for (size_t i = 0; i < family->Count; ++i)
                    if ((*family)[i].TagNumber == reply.ReplyOperation) entry = &(*family)[i];
                if (!entry || entry->Kind != TTagKind::TTbSeq)
                    throw TLineError{"subsystem " + tokens[1] + " has no operation " + tokens[3]};
                // Unlike a package, this record is not searched for wrappers: the tags on the line
                // belong to the operation's own table.
                reply.Record = DefaultValue(*entry);
                const int slot = SetFields(reply.Record, *entry->Table, tokens, 4, fallback);
                if (fallback && slot < 0) throw TLineError{"a fallback names its diagnostic field (diag=<tag>)"};
                // Reached only on a fallback line, because SetFields rejects diag= elsewhere. The
                // flag records whether the slot takes a list of diagnostics or a single one.
                if (slot >= 0) {
                    reply.DiagnosticSlot = static_cast<size_t>(slot);
                    reply.DiagnosticList = (*entry->Table)[reply.DiagnosticSlot].Kind == TTagKind::TTBSeqOf;
                }
                pdus_[{subsystem, operation}] = std::move(reply);
            } else {
                throw TLineError{"a line is \"es ...\" or \"pdu ...\""};
            }
        } catch (const TLineError& e) {
            throw ECannedReplyError(sourceName + ":" + std::to_string(number) + ": " + e.Text);
        }
    }
}

// Matches the OID exactly as spelled in the loaded text. The pointer refers to the stored entry,
// so copy the reply before changing or keeping it; null means none was loaded.
const TCannedReplies::TPackageReply* TCannedReplies::FindPackage(const std::string& oid) const
{
    const auto found = packages_.find(oid);
    return found == packages_.end() ? nullptr : &found->second;
}

// An exact entry wins over the subsystem's "*" entry. The flag is also true when neither exists,
// so test the pointer for null before relying on it.
const TCannedReplies::TPduReply* TCannedReplies::FindPdu(int subsystem, int operation, bool& fallback) const
{
    auto found = pdus_.find({subsystem, operation});
    fallback = found == pdus_.end();
    if (fallback) found = pdus_.find({subsystem, -1});
    return found == pdus_.end() ? nullptr : &found->second;
}

// Gives other code the same descent. It resets each wrapped sequence to defaults on the way, so
// call it before filling in fields, not after.
TBERValue* InnermostSequence(TBERValue& value, const TTagTable*& table) { return Innermost(value, table); }

}  // namespace halvex::server
