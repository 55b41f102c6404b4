/*
 * Turns raw ISO 2709 bytes into record objects whose class is picked by the record syntax
 * identifier. Loading from a file runs in a fixed order: the raw bytes are cut out of the file,
 * the kind is read from the leader, the kind decides the syntax, the syntax selects the class, and
 * the parsed record is then marked with its place in the file. The class descriptors are constants
 * shared by all calls, so callers receive pointers they do not own. Counting records is separate
 * and parses nothing.
 */
#include "client/protocol/records/marc_rec_factory.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "client/protocol/records/iso2709.h"

namespace halvex {

namespace {

// Gives each concrete class a creator with the same signature, so that a descriptor can hold it as
// a plain function pointer.
template <class T>
TPartialPtr<TMARCRec> CreateOf(const std::string& recordSyntaxOid) {
    return MakePartial<T>(recordSyntaxOid);
}

const TMARCRecClassInfo kMARCRecClass{"TMARCRec", &CreateOf<TMARCRec>};
const TMARCRecClassInfo kMARC21IssnRecClass{"TMARC21IssnRec", &CreateOf<TMARC21IssnRec>};
const TMARCRecClassInfo kCatMARCRecClass{"TCatMARCRec", &CreateOf<TCatMARCRec>};
const TMARCRecClassInfo kSweMARCRecClass{"TSweMARCRec", &CreateOf<TSweMARCRec>};
const TMARCRecClassInfo kUNIMARCRecClass{"TUNIMARCRec", &CreateOf<TUNIMARCRec>};

[[noreturn]] void RaiseMissingFile(const std::string& fileName) {
    throw Exception(GetIso2709Message("TMARCRec", "FileDoesNotExist") + "\n\r" + fileName);
}

}  // namespace

// These overrides keep a copy in the class of its source; a subclass without one would inherit its
// parent's and produce the parent's class.
TPartialPtr<TMARCRec> TMARC21IssnRec::CreateInstance(const std::string& oid) const { return CreateOf<TMARC21IssnRec>(oid); }
TPartialPtr<TMARCRec> TCatMARCRec::CreateInstance(const std::string& oid) const { return CreateOf<TCatMARCRec>(oid); }
TPartialPtr<TMARCRec> TSweMARCRec::CreateInstance(const std::string& oid) const { return CreateOf<TSweMARCRec>(oid); }
TPartialPtr<TMARCRec> TUNIMARCRec::CreateInstance(const std::string& oid) const { return CreateOf<TUNIMARCRec>(oid); }

// The match is on the exact string. Any other syntax, an empty one included, falls back to the
// general class instead of failing.
TMARCRecClass TMARCRecFactory::GetRecordClass(const std::string& syntax) {
    if (syntax == kMARC21IssnRecordSyntax) return &kMARC21IssnRecClass;
    if (syntax == kCATMARCRecordSyntax) return &kCatMARCRecClass;
    if (syntax == kSweMARCRecordSyntax) return &kSweMARCRecClass;
    if (syntax == kUNIMARCRecordSyntax) return &kUNIMARCRecClass;
    return &kMARCRecClass;
}

TPartialPtr<TMARCRec> TMARCRecFactory::CreateRecord(std::string_view isoData, const std::string& syntax) {
    auto record = GetRecordClass(syntax)->Create(syntax);
    ParseRecord(*record, isoData);
    return record;
}

std::string TMARCRecFactory::ReadRawRecord(const std::string& fileName, std::int64_t offset,
                                           std::int64_t* recordStart) {
    if (!std::filesystem::exists(fileName)) RaiseMissingFile(fileName);
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EFileError("Cannot open '" + fileName + "'");
    if (offset < 0) offset = 0;
    in.seekg(offset);
    std::int64_t start = offset;
    // Skips blanks, line ends and other control bytes between records: with offset 100 and CR LF
    // there, start becomes 102.
    for (int c; (c = in.get()) != std::char_traits<char>::eof() && c < '!';) ++start;
    // Reaching the end of the file sets the fail state, and seekg would do nothing until it is
    // cleared.
    in.clear();
    in.seekg(start);
    char head[5];
    in.read(head, 5);
    const std::string headText(head, static_cast<std::size_t>(in.gcount()));
    // Fewer than five bytes must be refused even if they are all digits. Starting from -1 ensures
    // that, as no digit can lift the value to zero: "9" gives -10 + 9 = -1.
    std::int64_t length = headText.size() == 5 ? 0 : -1;
    for (char c : headText) {
        if (c < '0' || c > '9') {
            length = -1;
            break;
        }
        length = length * 10 + (c - '0');
    }
    if (length < 0)
        throw ReadError("The record length indicated in a MARC record leader (" + headText + ") is invalid.");
    in.clear();
    in.seekg(start);
    std::string raw(static_cast<std::size_t>(length), '\0');
    in.read(raw.data(), length);
    // A file that ends early yields a shorter string, not an error.
    raw.resize(static_cast<std::size_t>(in.gcount()));
    if (recordStart) *recordStart = start;
    return raw;
}

// Looks at leader/06 and takes the first set that holds it, so the order of the tests matters if
// sets overlap. Data under seven bytes counts as 'a'.
int TMARCRecFactory::GetRawRecordKind(std::string_view isoData) {
    const char c = isoData.size() > 6 ? isoData[6] : 'a';
    const TGlobals& globals = Globals();
    if (InCharSet(globals.GetAuthorityTypes(), c)) return kRecordKindAuthority;
    if (InCharSet(globals.GetHoldingsTypes(), c)) return kRecordKindHoldings;
    if (InCharSet(globals.GetItemTypes(), c)) return kRecordKindItem;
    if (InCharSet(globals.GetCommunityTypes(), c)) return kRecordKindCommunity;
    if (InCharSet(globals.GetPatronTypes(), c)) return kRecordKindPatron;
    if (InCharSet(globals.GetNoteTypes(), c)) return kRecordKindNote;
    return kRecordKindBib;
}

TPartialPtr<TMARCRec> TMARCRecFactory::LoadRecordFromFile(const std::string& fileName, std::int64_t offset) {
    std::int64_t start = offset;
    const std::string raw = ReadRawRecord(fileName, offset, &start);
    // Only kinds numbered up to authority follow the configured bibliographic format.
    const std::string syntax = GetRawRecordKind(raw) > kRecordKindAuthority
                                   ? std::string(kMARC21RecordSyntax)
                                   : Globals().GetRecordSyntaxOid(Globals().GetBibliographicMARCFormat());
    auto record = CreateRecord(raw, syntax);
    if (start > std::numeric_limits<std::int32_t>::max())
        throw EFileError("Record offset " + std::to_string(start) + " is beyond what a record file can hold.");
    // The record's own first byte, not the offset asked for: writing the
    // record back must replace its bytes and keep the bytes before it.
    record->SetFileOffset(static_cast<std::int32_t>(start));
    // Set after parsing, because a change to the record model clears this flag.
    record->SetSavedToFile(true);
    record->SetFileName(fileName);
    record->SetSourceFileName(fileName);
    record->SetInFile(true);
    return record;
}

// Counts record terminators, so a last record without one is left out; an unreadable file gives 0.
std::int64_t TMARCRecFactory::CountRecords(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return 0;
    std::int64_t count = 0;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last block is usually short and ends the stream, yet its bytes still have to be
        // counted.
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i)
            if (buffer[static_cast<std::size_t>(i)] == '\x1D') ++count;
        if (n == 0) break;
    }
    return count;
}

}  // namespace halvex
