#include "client/protocol/records/iso2709.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "utilities/block_pool.h"

namespace halvex {

namespace {

constexpr std::size_t kLeaderSize = 24;
constexpr std::size_t kEntrySize = 12;

std::shared_ptr<IParseIssueReporter>& ReporterSlot() {
    static std::shared_ptr<IParseIssueReporter> reporter;
    return reporter;
}

struct TDefaultText {
    const char* Key;
    const char* Text;
};

constexpr TDefaultText kDefaultTexts[] = {
    {"FileDoesNotExist", "The specified file does not exist."},
    {"RecordLengthDoesNotMatch", "Record length does not match the length specified in the record leader."},
    {"NoSeparatorAt_RecordEnd", "Record does not have a record separator at the end."},
    {"RecordToShortToHaveCompleteLeader", "Record is too short to have a complete leader."},
    {"DirectoryContainsInvalidTagNumber", "Record directory contains an invalid tag number."},
    {"DirectoryContainsInvalidFieldLength", "Record directory contains an invalid field length."},
    {"DirectoryContainsInvalidFieldStartingAddress", "Record directory contains an invalid field starting address."},
    {"FieldBeyondEndOfRecord", "Record directory indicates the existence of a tag beyond the end of the record."},
    {"NoFieldSeparator", "There is no field separator where the record directory indicates a field should begin."},
    {"BaseAddressDoesNotMatchDirectory",
     "Record base address of data does not match the end of the record directory; the fields are read from the "
     "directory's end."},
    {"NoFieldSeparatorAtFieldEnd",
     "There is no field separator where the record directory indicates a field should end."},
    {"DataAfterLastField", "Record has data between its last field and the record separator."},
    {"TagTooLarge", "Tag length exceeds maximum bytes by"},
    {"RecordTooLarge", "Record length exceeds maximum bytes by"},
};

// Only decimal digits count: a sign, blanks or hex would let "-001" become a
// negative offset. -1 for anything else, an empty text included.
int DigitsValue(std::string_view data, std::size_t pos, std::size_t count) {
    if (pos >= data.size()) return -1;
    if (count > data.size() - pos) count = data.size() - pos;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = data[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// value in decimal with "0" before it up to width characters, appended to
// text (the zeros go before a minus sign too).
void AppendPadded(std::string& text, std::int64_t value, int width) {
    if (value < 0) {
        const std::string number = std::to_string(value);
        for (int i = static_cast<int>(number.size()); i < width; ++i) text += '0';
        text += number;
        return;
    }
    char digits[48];
    int n = 0;
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n < width && n < static_cast<int>(sizeof digits)) digits[sizeof digits - 1 - n++] = '0';
    if (n < width) text.append(static_cast<std::size_t>(width - n), '0');
    text.append(digits + sizeof digits - n, static_cast<std::size_t>(n));
}

// value in exactly width digits, for the directory's numbers that fit it.
void AppendDigits(std::string& text, std::int64_t value, int width) {
    static constexpr std::int64_t kLimit[] = {1, 10, 100, 1000, 10000, 100000};
    if (value < 0 || width > 5 || value >= kLimit[width]) return AppendPadded(text, value, width);
    char digits[5];
    for (int i = width; i-- > 0; value /= 10) digits[i] = static_cast<char>('0' + value % 10);
    text.append(digits, static_cast<std::size_t>(width));
}

// The reader's subfield split (as the tag factory does it): a delimiter with
// no code after it ends the field, content before the first delimiter is
// subfield a.
void RestoreUntrimmedSubfields(TMARCTag& tag, std::string_view content) {
    std::size_t p = 0;
    if (!content.empty() && content[0] != kSubfieldMark) p = 2;
    int index = 0;
    const int count = tag.GetSubfieldCount();
    while (p < content.size() && index < count) {
        std::size_t start = p;
        if (content[p] == kSubfieldMark) {
            if (p + 1 >= content.size()) break;
            start = p + 2;
        }
        std::size_t end = content.find(kSubfieldMark, start);
        if (end == std::string_view::npos) end = content.size();
        const std::string_view raw = content.substr(start, end - start);
        if (raw.size() != tag.GetRawSubfieldAt(index).size()) {
            const char code = tag.GetSubfieldCodeAt(index);
            tag.DeleteSubfieldAt(index);
            tag.InsertSubfieldAt(index, std::string(1, code), std::string(raw));
        }
        ++index;
        p = end;
    }
}

// Whether any subfield's data begins or ends with a blank, which the tag
// factory trims (most fields have none, and the check is cheap).
bool HasBlankAtSubfieldEdge(std::string_view content) {
    if (content.size() > 2 && content[0] != kSubfieldMark && content[2] == ' ') return true;
    if (!content.empty() && content.back() == ' ') return true;
    for (std::size_t i = content.find(kSubfieldMark); i != std::string_view::npos;
         i = content.find(kSubfieldMark, i + 1)) {
        if (i > 2 && content[i - 1] == ' ') return true;
        if (i + 2 < content.size() && content[i + 2] == ' ') return true;
    }
    return false;
}

// Whether tags of the class are control fields (TRawTag or a class made
// from it): cheaper than asking the tag itself.
bool IsControlFieldClass(TMARCTagClass cls) {
    for (; cls; cls = cls->Parent)
        if (cls == &TRawTag::ClassInfo) return true;
    return false;
}

// A reader's text: in the section of the record's class, named only when
// there is something to say.
std::string RecordMessage(const TMARCRec& record, const char* key) {
    return GetIso2709Message(record.ClassName(), key);
}

void ReadLeader(TMARCRec& record, std::string_view data) {
    if (data.size() < kLeaderSize) throw ReadError(RecordMessage(record, "RecordToShortToHaveCompleteLeader"));
    record.SetLeader(std::string(data.substr(0, kLeaderSize)));
}

// The numbers of a directory entry; -1 where the text has other than digits.
struct TEntryNumbers {
    int Tag;
    int Length;
    int Start;
};

// DigitsValue for count digits that lie wholly in the text.
template <int Count>
int FixedDigits(const char* text) {
    int value = 0;
    bool other = false;
    for (int i = 0; i < Count; ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        other |= digit > 9;
        value = value * 10 + static_cast<int>(digit);
    }
    return other ? -1 : value;
}

// Where the directory really ends: the first entry position that holds 0x1E,
// every entry before it complete and with digits for length and start (so
// that a field terminator in the data area is not taken for it). npos when
// there is no such end. The numbers of the entries looked at go to numbers.
std::size_t ScanDirectory(std::string_view data, std::vector<TEntryNumbers>& numbers) {
    numbers.clear();
    for (std::size_t p = kLeaderSize; p < data.size(); p += kEntrySize) {
        if (data[p] == kFieldTerminator) return p;
        if (data.size() - p < kEntrySize) break;
        const char* entry = data.data() + p;
        const TEntryNumbers n{FixedDigits<3>(entry), FixedDigits<4>(entry + 3), FixedDigits<5>(entry + 7)};
        if (n.Length < 0 || n.Start < 0) break;
        numbers.push_back(n);
    }
    return std::string_view::npos;
}

// The fields of a record read in a quiet load, kept as they were read: their
// tags are made when the record first needs one, and a record whose tags
// were never needed is written back from its text.
class TIso2709PendingTags final : public IPendingTags {
public:
    struct TEntry {
        TMARCTagClass Class;  // chosen at reading, as the reader would have
        std::uint32_t First;  // the content's first byte in the text
        std::uint32_t Length;  // without the field terminator
        std::int32_t Tag;
    };

    TIso2709PendingTags(std::shared_ptr<const std::string> text, int entries) : text_(std::move(text)) {
        entries_.reserve(static_cast<std::size_t>(entries));
    }

    int Count() const override { return static_cast<int>(entries_.size()); }
    void Add(const TEntry& entry) { entries_.push_back(entry); }
    const std::string& Text() const { return *text_; }
    // The directory and the fields lie as the writer lays them out.
    void SetLaidOutAsWritten() { laidOut_ = true; }

    void MakeTags(TMARCRec& record) override {
        record.ReserveTags(Count());
        try {
            for (const TEntry& e : entries_) {
                const std::string_view content = std::string_view(*text_).substr(e.First, e.Length);
                bool untrimmed = false;
                auto tag = TMARCTagFactory::CreateTagForLoad(record, e.Class, e.Tag, content, untrimmed, text_);
                if (!untrimmed && !IsControlFieldClass(tag->GetClass()) && HasBlankAtSubfieldEdge(content))
                    RestoreUntrimmedSubfields(*tag, content);
                record.AppendTagObject(std::move(tag));
            }
        } catch (const Exception& e) {
            TParseMessenger::Error(e.Message(), *text_);
        }
    }

    // Whether the writer would write the fields' bytes as they were read:
    // plain control fields, and plain data fields with both indicators and
    // every byte in a subfield.
    bool WritesAsRead() const {
        if (!laidOut_) return false;
        const std::string_view text = *text_;
        for (const TEntry& e : entries_) {
            if (e.Class == &TRawTag::ClassInfo) continue;
            if (e.Class != &TMARCDataFieldTag::ClassInfo) return false;
            const std::string_view content = text.substr(e.First, e.Length);
            if (content.size() < 2 || content[0] == kSubfieldMark || content[0] == '\0' || content[1] == '\0')
                return false;
            if (content.size() == 2) continue;
            if (content[2] != kSubfieldMark) return false;
            // The reader's split; only a delimiter with no code after it is lost.
            std::size_t kept = 2;
            for (std::size_t p = 2; p < content.size();) {
                if (p + 1 >= content.size()) break;
                std::size_t end = content.find(kSubfieldMark, p + 2);
                if (end == std::string_view::npos) end = content.size();
                kept += end - p;
                p = end;
            }
            if (kept != content.size()) return false;
        }
        return true;
    }

private:
    std::shared_ptr<const std::string> text_;  // the whole record
    std::vector<TEntry> entries_;
    bool laidOut_ = false;
};

// quiet: the record is in a quiet load (TMARCRec::BeginQuietLoad), so plain
// data fields can be filled directly, or the fields kept for later.
void ReadDirectoryAndFields(TMARCRec& record, std::string_view data, bool quiet) {
    if (record.GetPendingTags()) record.SetPendingTags(nullptr);
    while (record.GetTagCount() > 0) record.DeleteTagAt(record.GetTagCount() - 1);
    const std::size_t length = data.size();
    int base = DigitsValue(data, 12, 5);
    if (base < 0) {
        std::string message = "'";
        message.append(data.substr(12, 5));
        throw EConvertError(message + "' is not a valid integer value");
    }
    // Other systems write wrong base addresses (0, one entry short, past the
    // end): read the fields from where the directory really ends instead of
    // losing them, and say so. A base that leaves room for no entry while no
    // directory end can be found would lose them silently: said too.
    // Kept between records, so that a file of them reuses the room (a
    // reading inside an issue report has its own).
    thread_local std::vector<TEntryNumbers> kept;
    thread_local bool keptInUse = false;
    std::vector<TEntryNumbers> own;
    std::vector<TEntryNumbers>& numbers = keptInUse ? own : kept;
    struct TInUse {
        bool& Flag;
        const bool Was;
        ~TInUse() { Flag = Was; }
    } inUse{keptInUse, keptInUse};
    keptInUse = true;
    const std::size_t directoryEnd = ScanDirectory(data, numbers);
    bool laidOut = directoryEnd != std::string_view::npos && directoryEnd + 1 == static_cast<std::size_t>(base);
    if (directoryEnd != std::string_view::npos ? directoryEnd + 1 != static_cast<std::size_t>(base)
                                               : base <= static_cast<int>(kLeaderSize + kEntrySize)) {
        TParseMessenger::Warning(RecordMessage(record, "BaseAddressDoesNotMatchDirectory"), std::string(data));
        if (directoryEnd != std::string_view::npos) base = static_cast<int>(directoryEnd + 1);
    }
    if (static_cast<int>(length) < base - 1)
        throw ReadError(RecordMessage(record, "RecordToShortToHaveCompleteDirectory"));
    const int entries = base > 36 ? (base - 25) / 12 : 0;
    laidOut = laidOut && base == 25 + 12 * entries;
    const TTagClassContext context = quiet ? TMARCTagFactory::GetTagClassContext(&record) : TTagClassContext{};
    // The fields' tags wait until they are needed, unless the kind of the
    // record changes with them.
    TIso2709PendingTags* pending = nullptr;
    std::shared_ptr<const std::string> text;
    if (quiet && !context.KindPerField && entries > 0) {
        auto kept = std::make_unique<TIso2709PendingTags>(
            std::allocate_shared<const std::string>(TBlockAllocator<std::string>(), data), entries);
        pending = kept.get();
        record.SetPendingTags(std::move(kept));
    } else {
        record.ReserveTags(entries);
        // In a quiet load the plain fields read their content from one copy
        // of the record's data area, not from a copy each.
        if (quiet && entries > 0)
            text = std::allocate_shared<const std::string>(
                TBlockAllocator<std::string>(), data.substr(std::min(static_cast<std::size_t>(base), length)));
    }
    // Where the last field ends: bytes between it and the record terminator
    // belong to no field.
    std::size_t dataEnd = std::min(static_cast<std::size_t>(base), length);
    std::size_t nextStart = 0;
    for (int i = 0; i < entries; ++i) {
        const std::size_t p = kLeaderSize + kEntrySize * static_cast<std::size_t>(i);  // 0-based entry start
        const bool scanned = static_cast<std::size_t>(i) < numbers.size();
        const int tagNumber = scanned ? numbers[static_cast<std::size_t>(i)].Tag : DigitsValue(data, p, 3);
        const int fieldLength = scanned ? numbers[static_cast<std::size_t>(i)].Length : DigitsValue(data, p + 3, 4);
        if (fieldLength < 0) throw ReadError(RecordMessage(record, "DirectoryContainsInvalidFieldLength"));
        const int start = scanned ? numbers[static_cast<std::size_t>(i)].Start : DigitsValue(data, p + 7, 5);
        if (start < 0) throw ReadError(RecordMessage(record, "DirectoryContainsInvalidFieldStartingAddress"));
        // The field's first byte (0-based); the byte before it must end the field before.
        const std::size_t first = static_cast<std::size_t>(base) + static_cast<std::size_t>(start);
        if (first + static_cast<std::size_t>(fieldLength) > length)
            throw ReadError(RecordMessage(record, "FieldBeyondEndOfRecord"));
        if (first == 0 || data[first - 1] != kFieldTerminator)
            throw ReadError(RecordMessage(record, "NoFieldSeparator"));
        // A length the directory cannot state (over 9999 bytes, written with
        // its lowest four digits) ends the field early: the field is read as
        // stated, but not silently.
        if (fieldLength == 0 || data[first + static_cast<std::size_t>(fieldLength) - 1] != kFieldTerminator) {
            TParseMessenger::Warning(RecordMessage(record, "NoFieldSeparatorAtFieldEnd") + " '" +
                                         std::string(data.substr(p, 3)) + "'",
                                     std::string(data));
            laidOut = false;
        }
        laidOut = laidOut && static_cast<std::size_t>(start) == nextStart;
        nextStart = static_cast<std::size_t>(start) + static_cast<std::size_t>(fieldLength);
        dataEnd = std::max(dataEnd, first + static_cast<std::size_t>(fieldLength));
        if (tagNumber < 0) {
            // Other systems' local fields ("FMT", "CAT"): the rest of the record is still good.
            TParseMessenger::Warning(RecordMessage(record, "DirectoryContainsInvalidTagNumber") + " '" +
                                         std::string(data.substr(p, 3)) + "'",
                                     std::string(data));
            laidOut = false;
            continue;
        }
        const std::size_t contentLength = fieldLength > 0 ? static_cast<std::size_t>(fieldLength) - 1 : 0;
        TMARCTagClass known = nullptr;
        if (pending) {
            known = TMARCTagFactory::GetTagClass(context, tagNumber, data.substr(first, contentLength));
            if (record.GetPendingTags() == pending) {
                pending->Add({known, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(contentLength),
                              tagNumber});
                continue;
            }
            // The class read the tags before the field (a repository link
            // typed by an earlier one), which made them: the rest are made
            // as they are read.
            pending = nullptr;
            text = std::allocate_shared<const std::string>(
                TBlockAllocator<std::string>(), data.substr(std::min(static_cast<std::size_t>(base), length)));
        }
        const std::string_view content = text ? std::string_view(*text).substr(static_cast<std::size_t>(start), contentLength)
                                              : data.substr(first, contentLength);
        bool untrimmed = false;
        auto tag = !quiet  ? TMARCTagFactory::CreateTagFromText(&record, tagNumber, std::string(content))
                   : known ? TMARCTagFactory::CreateTagForLoad(record, known, tagNumber, content, untrimmed, text)
                           : TMARCTagFactory::CreateTagForLoad(record, context, tagNumber, content, untrimmed, text);
        if (!untrimmed && !IsControlFieldClass(tag->GetClass()) && HasBlankAtSubfieldEdge(content))
            RestoreUntrimmedSubfields(*tag, content);
        record.AppendTagObject(std::move(tag));
    }
    const std::size_t recordEnd = length > 0 && data.back() == kRecordTerminator ? length - 1 : length;
    // (A base inside the leader read no data area to speak of.)
    if (base > static_cast<int>(kLeaderSize) && dataEnd < recordEnd) {
        TParseMessenger::Warning(RecordMessage(record, "DataAfterLastField"), std::string(data));
        laidOut = false;
    }
    if (pending && laidOut && recordEnd + 1 == length && static_cast<std::size_t>(base) + nextStart == recordEnd)
        pending->SetLaidOutAsWritten();
}

}  // namespace

void TParseMessenger::Warning(const std::string& message, const std::string& data) {
    Report(Globals().GetUnitMessage("TParseMessenger", "Warning", "Warning") + ": " + message, data);
}

void TParseMessenger::Error(const std::string& message, const std::string& data) {
    Report(Globals().GetUnitMessage("TParseMessenger", "Error", "Error") + ": " + message, data);
}

void TParseMessenger::Report(const std::string& issue, const std::string& data) {
    if (const auto& reporter = ReporterSlot()) reporter->Report(issue, data);
}

std::string TParseMessenger::FormatRecordText(const std::string& data) {
    const TGlobals& globals = Globals();
    std::string text = globals.GetUnitMessage("TParseMessenger", "Leader", "Leader") + ":\n   " +
                       data.substr(0, kLeaderSize) + "\n\n";
    if (data.size() > kLeaderSize && data[kLeaderSize] != kFieldTerminator) {
        text += globals.GetUnitMessage("TParseMessenger", "Directory", "Directory") + ":\n";
        std::size_t end = data.find(kFieldTerminator, kLeaderSize);
        if (end == std::string::npos) end = data.size();
        for (std::size_t p = kLeaderSize; p + kEntrySize <= end; p += kEntrySize)
            text += "   " + data.substr(p, 3) + " " + data.substr(p + 3, 4) + " " + data.substr(p + 7, 5) + "\n";
    }
    text += "\n";
    std::size_t field = data.find(kFieldTerminator);
    if (field != std::string::npos) {
        text += globals.GetUnitMessage("TParseMessenger", "Fields", "Fields") + ":\n";
        for (std::size_t next; (next = data.find(kFieldTerminator, field + 1)) != std::string::npos; field = next)
            text += "   " + data.substr(field + 1, next - field - 1) + "\n";
    }
    return text;
}

void TParseMessenger::SetReporter(std::shared_ptr<IParseIssueReporter> reporter) {
    ReporterSlot() = std::move(reporter);
}

const std::shared_ptr<IParseIssueReporter>& TParseMessenger::GetReporter() { return ReporterSlot(); }

std::string GetIso2709Message(const std::string& section, const std::string& key) {
    std::string defaultText = key;
    if (section == "TMARCRec") {
        for (const TDefaultText& entry : kDefaultTexts)
            if (key == entry.Key) defaultText = entry.Text;
    }
    return Globals().GetUnitMessage(section, key, defaultText);
}

void ParseRecord(TMARCRec& record, std::string_view data) {
    const std::size_t length = data.size();
    if (DigitsValue(data, 0, 5) != static_cast<int>(length))
        TParseMessenger::Warning(RecordMessage(record, "RecordLengthDoesNotMatch"), std::string(data));
    if (data.empty() || data.back() != kRecordTerminator)
        TParseMessenger::Warning(RecordMessage(record, "NoSeparatorAt_RecordEnd"), std::string(data));

    record.SetFileLength(static_cast<std::int32_t>(length > 0x7FFFFFFF ? 0x7FFFFFFF : length));
    record.SetFileName("");
    record.SetSourceFileName("");
    record.SetFileOffset(0);
    record.SetRecordNumberInFile(0);
    record.SetUpdateAction(0);
    record.SetSavedToFile(false);
    record.SetSavedToDatabase(false);
    record.SetInDatabase(false);
    record.SetInFile(false);
    record.SetIsWorkform(false);

    try {
        ReadLeader(record, data);
        // The saved flags are already cleared above, so a load that nobody
        // else observes need not notify.
        struct TQuietLoad {
            TMARCRec& Record;
            const bool Quiet;
            ~TQuietLoad() {
                if (Quiet) Record.EndQuietLoad();
            }
        } load{record, record.BeginQuietLoad()};
        ReadDirectoryAndFields(record, data, load.Quiet);
    } catch (const Exception& e) {
        TParseMessenger::Error(e.Message(), std::string(data));
    }
}

std::string BuildRecordText(const TMARCRec& record, bool dummyData) {
    // A record whose tags were never made is as it was read: its text is
    // what the tags would write, with the leader as it is now.
    if (const auto* pending = dynamic_cast<const TIso2709PendingTags*>(record.GetPendingTags());
        pending && !dummyData && pending->Text().size() <= static_cast<std::size_t>(kMaxRecordLength) &&
        pending->WritesAsRead()) {
        const std::string& read = pending->Text();
        const std::string leader = record.GetLeader();
        std::string text;
        text.reserve(read.size());
        AppendDigits(text, static_cast<std::int64_t>(read.size()), 5);
        text.append(leader, 5, 7);
        text.append(read, 12, 5);
        text.append(leader, 17, 7);
        text.append(read, kLeaderSize, std::string::npos);
        return text;
    }
    // Kept between calls: writing a file of records reuses their room.
    thread_local std::string directory;
    thread_local std::string fields;
    directory.clear();
    fields.clear();
    directory.reserve(static_cast<std::size_t>(record.GetTagCount()) * kEntrySize);
    std::int64_t start = 0;
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag& tag = *record.GetTag(i);
        const std::size_t fieldStart = fields.size();
        fields += tag.GetFieldPrefix();
        tag.AppendFieldData(fields, dummyData);
        const std::size_t fieldLength = fields.size() - fieldStart;
        if (fieldLength > static_cast<std::size_t>(kMaxFieldLength)) {
            char number[16];
            std::snprintf(number, sizeof number, "%-3d", tag.GetTagNumber());
            throw Exception(std::string(number) + " " + GetIso2709Message("TMARCRec", "TagTooLarge") + ": " +
                            std::to_string(fieldLength - kMaxFieldLength));
        }
        const int number = tag.GetTagNumber();
        if (number >= 0 && number < 1000)
            AppendDigits(directory, number, 3);  // GetTagCode's text
        else
            directory += tag.GetTagCode();
        AppendDigits(directory, static_cast<std::int64_t>(fieldLength), 4);
        AppendDigits(directory, start, 5);
        start += static_cast<std::int64_t>(fieldLength);
    }
    const std::size_t total = kLeaderSize + directory.size() + fields.size() + 2;
    if (total > static_cast<std::size_t>(kMaxRecordLength))
        throw RecFileExceedsMaxSizeException(GetIso2709Message("TMARCRec", "RecordTooLarge") + ": " +
                                             std::to_string(total - kMaxRecordLength));
    const std::string leader = record.GetLeader();
    std::string text;
    text.reserve(total);
    AppendDigits(text, static_cast<std::int64_t>(total), 5);
    text.append(leader, 5, 7);
    AppendDigits(text, static_cast<std::int64_t>(directory.size() + 25), 5);
    text.append(leader, 17, 7);
    text += directory;
    text += fields;
    text += kFieldTerminator;
    text += kRecordTerminator;
    return text;
}

}  // namespace halvex
