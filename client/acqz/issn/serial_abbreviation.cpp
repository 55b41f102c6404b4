/*
 * Reads, edits and fetches title-word abbreviation records, which are GRS-1 trees whose fields are
 * elements of tag type 4. The record's getters and setters work straight on the tree; languages
 * may repeat, so they go through an iterator over a list of pointers that the record shares with
 * it. Browse rows show the texts of a scan entry and search for the full record only when asked.
 * Language ids become codes through a table read from a server parameter.
 */
#include "client/acqz/issn/serial_abbreviation.h"

#include <charconv>
#include <stdexcept>

#include "client/parameters/parameter_manager.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/search_messages.h"
#include "utilities/exceptions.h"
#include "client/protocol/present_messages.h"

namespace halvex {
namespace {

constexpr int kTagType = 4;
constexpr int kTagId = 1, kTagWord = 2, kTagAbbreviation = 3, kTagLanguage = 4, kTagComment = 5, kTagCreated = 6,
              kTagModified = 7;
constexpr int32_t kLanguagesParameter = 8120;
constexpr int kUseKey = 6058;
constexpr const char* kGRS1Syntax = "1.2.840.10003.5.105";

// Accepts a text only if all of it is a number: "12" passes, while "12a", " 12" and an empty text
// fail. After "12a" value holds 12 all the same, so callers must look at the result first.
bool StrictInt(const std::string& text, int32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty();
}

std::string JoinCodes(const std::vector<std::string>& codes)
{
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i) text += (i ? ", " : "") + codes[i];
    return text;
}

}  // namespace

// Keeps a reference to the record and must not outlive it.
TSerialAbbreviationLanguageIterator::TSerialAbbreviationLanguageIterator(TSerialAbbreviationRecord& record)
    : record_(record)
{
}

bool TSerialAbbreviationLanguageIterator::IsDone() const { return index_ >= record_.LanguageElements().size(); }

int32_t TSerialAbbreviationLanguageIterator::GetLanguage() const
{
    HX_ASSERT(!IsDone(), "TSerialAbbreviationLanguageIterator: no current language");
    // Content that does not read as a number gives 0.
    return TGRS1TagAdapter::VariantToInteger(0, record_.LanguageElements()[index_]->GetContent());
}

void TSerialAbbreviationLanguageIterator::SetLanguage(int32_t id)
{
    HX_ASSERT(!IsDone(), "TSerialAbbreviationLanguageIterator: no current language");
    record_.LanguageElements()[index_]->SetContent(ElementValue(id));
}

// Adds an empty language element and makes it the current one, so that SetLanguage can fill it
// next.
void TSerialAbbreviationLanguageIterator::Append()
{
    // Collects the list before the tree changes. Collected later, it would already hold the new
    // element, and the push_back below would enter it twice.
    std::vector<TXarTaggedElement*>& elements = record_.LanguageElements();
    TXarTaggedElement* root = record_.GetRoot();
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(kTagType);
    element->SetTagValue(ElementValue(kTagLanguage));
    element->SetContent(ElementValue(std::string()));
    // The root's children after index n move behind the new element.
    const int at = static_cast<int>(elements.size()) + 1;
    // With two languages at is 3: children 0 to 2 stay, the new element becomes child 3, and the
    // former children from 3 on follow in their old order. Removing at the same index each time
    // walks through them, as the rest move up.
    std::vector<std::unique_ptr<TXarTaggedElement>> after;
    while (root->GetChildCount() > at) after.push_back(root->RemoveElement(root->GetChild(at)));
    TXarTaggedElement* added = root->AddElement(std::move(element));
    for (auto& child : after) root->AddElement(std::move(child));
    elements.push_back(added);
    index_ = elements.size() - 1;
}

// Leaves the iterator on the element after the deleted one: deleting index 1 of three makes the
// third current. Calling Next after it would skip that one.
void TSerialAbbreviationLanguageIterator::DeleteCurrent()
{
    if (IsDone()) return;
    std::vector<TXarTaggedElement*>& elements = record_.LanguageElements();
    // Frees the element first and then drops its pointer, so the list keeps no pointer to a freed
    // element.
    TXarTaggedElement::Free(elements[index_]);
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(index_));
}

TPartialPtr<TSerialAbbreviationRecord> TSerialAbbreviationRecord::Create()
{
    RegisterSerialAbbreviationRecordClass();
    auto record = MakePartial<TSerialAbbreviationRecord>(kGRS1Syntax, TBERValue::SequenceOf());
    // Writes the schema into element (1, 1), the GRS-1 schema identifier, with the same OID under
    // which the record class is registered.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(17)), 1, 1, -1, false, record->GetRoot());
    return record;
}

int32_t TSerialAbbreviationRecord::GetId() const
{
    // A record without an id answers 0, whereas SetRecordId marks an unreadable one with -1.
    return TGRS1TagAdapter::GetInteger(0, kTagType, kTagId, -1, false, GetRoot());
}

void TSerialAbbreviationRecord::SetId(int32_t id)
{
    TGRS1TagAdapter::SetValue(ElementValue(id), kTagType, kTagId, -1, false, GetRoot());
}

void TSerialAbbreviationRecord::SetRecordId(const std::string& text)
{
    int32_t id = -1;
    // "17" sets 17; "17x" and an empty text set -1, not the part that could be read.
    SetId(StrictInt(text, id) ? id : -1);
}

std::string TSerialAbbreviationRecord::Text(int tag) const
{
    return TGRS1TagAdapter::GetString("", kTagType, tag, -1, false, GetRoot());
}

void TSerialAbbreviationRecord::SetText(int tag, const std::string& value)
{
    // An empty text is stored as a value without content, not as an empty string.
    TGRS1TagAdapter::SetValue(value.empty() ? ElementValue() : ElementValue(value), kTagType, tag, -1, false,
                              GetRoot());
}

std::string TSerialAbbreviationRecord::GetWord() const { return Text(kTagWord); }
void TSerialAbbreviationRecord::SetWord(const std::string& word) { SetText(kTagWord, word); }
std::string TSerialAbbreviationRecord::GetAbbreviation() const { return Text(kTagAbbreviation); }
void TSerialAbbreviationRecord::SetAbbreviation(const std::string& abbreviation)
{
    SetText(kTagAbbreviation, abbreviation);
}
std::string TSerialAbbreviationRecord::GetComment() const { return Text(kTagComment); }
void TSerialAbbreviationRecord::SetComment(const std::string& comment) { SetText(kTagComment, comment); }
std::string TSerialAbbreviationRecord::GetDateCreated() const { return Text(kTagCreated); }
std::string TSerialAbbreviationRecord::GetDateModified() const { return Text(kTagModified); }

// Collects the language elements on the first call and then returns the same list. The tree owns
// the elements. Append and DeleteCurrent change tree and list together; a language element added
// to or removed from the root in another way would leave the list out of date.
std::vector<TXarTaggedElement*>& TSerialAbbreviationRecord::LanguageElements()
{
    if (!languagesCollected_) {
        // A flag of its own, since an empty list can also mean that the record has no languages.
        languagesCollected_ = true;
        TXarTaggedElement* root = GetRoot();
        for (int i = 0; i < root->GetChildCount(); ++i) {
            TXarTaggedElement* child = root->GetChild(i);
            if (child->GetTagType() == kTagType && TGRS1TagAdapter::VariantToInteger(-1, child->GetTagValue()) ==
                                                       kTagLanguage)
                languageElements_.push_back(child);
        }
    }
    return languageElements_;
}

std::unique_ptr<TSerialAbbreviationLanguageIterator> TSerialAbbreviationRecord::GetLanguages()
{
    // A new iterator has its own place but works on the record's shared list, so a deletion
    // through one shifts what another points at.
    return std::make_unique<TSerialAbbreviationLanguageIterator>(*this);
}

std::vector<int32_t> TSerialAbbreviationRecord::GetLanguageIds()
{
    std::vector<int32_t> ids;
    for (auto it = GetLanguages(); !it->IsDone(); it->Next()) ids.push_back(it->GetLanguage());
    return ids;
}

void RegisterSerialAbbreviationRecordClass()
{
    // The initializer of a static local runs once, even with several threads, so this may be
    // called before each use.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TSerialAbbreviationRecord>(SchemaOid(17));
        return true;
    }();
    (void)registered;
}

TDBLanguages::TDBLanguages(IParameterSource* connection)
{
    // Without a connection or the parameter the table stays empty, and FindLanguage then answers
    // with default_ for every id.
    if (!connection) return;
    const std::unique_ptr<TConfigurationParameter> parameter =
        connection->GetConfigurationParameter(0, kLanguagesParameter);
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        try {
            // An empty cell throws and so ends the row. The language enters the table only after
            // its three cells are read, so no half-filled one gets in.
            auto cell = [&](int column) {
                const TParameterValue value = parameter->GetValue({row, column});
                if (value.IsEmpty()) throw std::runtime_error("missing cell");
                return value;
            };
            auto language = std::make_unique<TLanguage>();
            language->Id = cell(0).AsInteger();
            language->Code = cell(1).AsString();
            language->Name = cell(2).AsString();
            languages_.push_back(std::move(language));
        } catch (const std::exception&) {
            // A row that does not read is left out.
        }
    }
}

const TLanguage& TDBLanguages::FindLanguage(int32_t id) const
{
    // If an id occurs twice, the first row counts. The reference returned lives no longer than the
    // table.
    for (const auto& language : languages_)
        if (language->Id == id) return *language;
    return default_;
}

std::string TLanguageFormatter::FormatLanguages(TSerialAbbreviationLanguageIterator& languages) const
{
    std::vector<std::string> codes;
    // Advances the caller's iterator to its end; a second call with the same one gives an empty
    // text.
    for (; !languages.IsDone(); languages.Next()) codes.push_back(languages_.FindLanguage(languages.GetLanguage()).Code);
    return JoinCodes(codes);
}

TLSTWABrowseRecord::TLSTWABrowseRecord(const TXarEntry& entry)
{
    // Sorts the texts of the entry by their OID. Only the language may repeat and is collected;
    // for the others a later text replaces an earlier one, and unknown OIDs are ignored.
    for (const auto& [oid, text] : entry.GetInformation()) {
        if (oid == "1.2.840.10003.1.1000.24.2") key_ = text;
        else if (oid == "1.2.840.10003.1.1000.24.5") word_ = text;
        else if (oid == "1.2.840.10003.1.1000.24.6") abbreviation_ = text;
        else if (oid == "1.2.840.10003.1.1000.24.7") languageIds_.push_back(text);
        else if (oid == "1.2.840.10003.1.1000.24.8") comment_ = text;
    }
}

std::string TLSTWABrowseRecord::GetLanguages(IParameterSource* connection)
{
    // The table is built anew on each call, from the connection given.
    const TDBLanguages languages(connection);
    std::vector<std::string> codes;
    for (const std::string& text : languageIds_) {
        int32_t id = 0;
        // An id that is a number becomes its code; other text is shown as it came.
        codes.push_back(StrictInt(text, id) ? languages.FindLanguage(id).Code : text);
    }
    return JoinCodes(codes);
}

// Searches by the row's key on the first call with a connection and keeps the result. The pointer
// returned belongs to the row, and is null when nothing was found or the record is of another
// class.
TSerialAbbreviationRecord* TLSTWABrowseRecord::GetRecord(TConnection* connection)
{
    if (!searched_ && connection) {
        // Set before the search, so that one that finds nothing or fails is not repeated. A call
        // without a connection leaves it unset, and a later call can still search.
        searched_ = true;
        RegisterSerialAbbreviationRecordClass();
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kAbbreviationDatabase, 1, kUseKey, key_);
        // Asks for GRS-1 records, the form this record class reads, and so has to come before
        // Execute.
        search->GetSearchRequest().SetString(5, kGRS1Syntax);
        search->Execute();
        if (search->GetResultCount() > 0) record_ = search->ExtractRecord(1);
    }
    return dynamic_cast<TSerialAbbreviationRecord*>(record_.get());
}

int TLSTWABrowseRecords::GetCount() const { return response_.GetEntryCount(); }

std::shared_ptr<IAbbreviationRow> TLSTWABrowseRecords::GetRow(int index) const
{
    if (index < 0 || index >= response_.GetEntryCount()) return nullptr;
    // Builds a new row on each call, so a record fetched through one row is not shared with
    // another for the same index.
    return std::make_shared<TLSTWABrowseRecord>(*response_.GetEntry(index));
}

std::string TSerialAbbreviationResultRecord::GetWord() { return record_.GetWord(); }
std::string TSerialAbbreviationResultRecord::GetAbbreviation() { return record_.GetAbbreviation(); }
std::string TSerialAbbreviationResultRecord::GetComment() { return record_.GetComment(); }

std::string TSerialAbbreviationResultRecord::GetLanguages(IParameterSource* connection)
{
    // Builds the language table for this call alone, and takes a fresh iterator because formatting
    // uses it up.
    const TLanguageFormatter formatter(connection);
    auto languages = record_.GetLanguages();
    return formatter.FormatLanguages(*languages);
}

}  // namespace halvex
