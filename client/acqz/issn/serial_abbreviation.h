#pragma once
// Title-word abbreviations of the ISSN register (database "DEFAULT-ZAZIV"):
// the server record of one word with its abbreviation, languages and
// comment; the server's language list (general parameter 8120) and its
// codes; and the rows the abbreviation window lists, a browse entry or a
// search result, behind one interface.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_record.h"

namespace halvex {

class IParameterSource;
class TConnection;
class TXarEntry;
class TXarScanResponse;
class TXarTaggedElement;

inline constexpr const char* kAbbreviationDatabase = "DEFAULT-ZAZIV";

class TSerialAbbreviationRecord;

// Walks the language elements (tag 4) of a record.
class TSerialAbbreviationLanguageIterator {
public:
    explicit TSerialAbbreviationLanguageIterator(TSerialAbbreviationRecord& record);

    void First() { index_ = 0; }
    void Next() { ++index_; }
    void Skip(int count) { index_ += count; }
    bool IsDone() const;
    // The current language id, 0 when it does not read; both assert that
    // the iterator is not done.
    int32_t GetLanguage() const;
    void SetLanguage(int32_t id);
    // A new, empty language element right after the last one (child n + 1
    // of the root, the schema identifier being child 0), made current.
    void Append();
    // Frees the current element; the next one becomes current.
    void DeleteCurrent();

private:
    TSerialAbbreviationRecord& record_;
    size_t index_ = 0;
};

class TSerialAbbreviationRecord : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;
    // An empty record with its schema identifier.
    static TPartialPtr<TSerialAbbreviationRecord> Create();

    int32_t GetId() const;  // 0 when absent
    void SetId(int32_t id);
    // The id as text; a text that is no integer stores -1.
    std::string GetRecordId() override { return std::to_string(GetId()); }
    void SetRecordId(const std::string& text) override;

    // Every setter removes the element and, for a value that is not empty,
    // appends a new one at the end.
    std::string GetWord() const;
    void SetWord(const std::string& word);
    std::string GetAbbreviation() const;
    void SetAbbreviation(const std::string& abbreviation);
    std::string GetComment() const;
    void SetComment(const std::string& comment);
    // As the server sends them.
    std::string GetDateCreated() const;
    std::string GetDateModified() const;

    // A new iterator on the first language.
    std::unique_ptr<TSerialAbbreviationLanguageIterator> GetLanguages();
    std::vector<int32_t> GetLanguageIds();

private:
    friend class TSerialAbbreviationLanguageIterator;
    std::vector<TXarTaggedElement*>& LanguageElements();
    std::string Text(int tag) const;
    void SetText(int tag, const std::string& value);

    std::vector<TXarTaggedElement*> languageElements_;
    bool languagesCollected_ = false;
};

// The record class joins the schema table. Idempotent.
void RegisterSerialAbbreviationRecordClass();

struct TLanguage : TObject {
    int32_t Id = -1;
    std::string Code;
    std::string Name;
};

class TDBLanguages {
public:
    // Parameter 8120 ([id, code, name] a row); a row that does not read is
    // left out; empty without a connection or the parameter.
    explicit TDBLanguages(IParameterSource* connection);
    const std::vector<std::unique_ptr<TLanguage>>& GetLanguages() const { return languages_; }
    // The default language (id -1, empty texts) when no language has the id.
    const TLanguage& FindLanguage(int32_t id) const;
    // "<name> (<code>)" in parameter order, the language attached.
    template <class TList>
    void AddDisplayNames(TList& list) const
    {
        for (const auto& language : languages_)
            list.AddObject(language->Name + " (" + language->Code + ")", language.get());
    }

private:
    std::vector<std::unique_ptr<TLanguage>> languages_;
    TLanguage default_;
};

class TLanguageFormatter {
public:
    explicit TLanguageFormatter(IParameterSource* connection) : languages_(connection) {}
    // The codes from the iterator's position to the end, ", " between them;
    // an id no language has gives an empty code.
    std::string FormatLanguages(TSerialAbbreviationLanguageIterator& languages) const;
    const TDBLanguages& GetLanguages() const { return languages_; }

private:
    TDBLanguages languages_;
};

// One row of the abbreviation window.
class IAbbreviationRow {
public:
    virtual ~IAbbreviationRow() = default;
    virtual std::string GetWord() = 0;
    virtual std::string GetAbbreviation() = 0;
    virtual std::string GetLanguages(IParameterSource* connection) = 0;
    virtual std::string GetComment() = 0;
    // The full record, nullptr when the server does not find it; the row
    // keeps it.
    virtual TSerialAbbreviationRecord* GetRecord(TConnection* connection) = 0;
};

// An entry of a browse of the list, read from the term's information.
class TLSTWABrowseRecord : public IAbbreviationRow {
public:
    explicit TLSTWABrowseRecord(const TXarEntry& entry);

    std::string GetWord() override { return word_; }
    std::string GetAbbreviation() override { return abbreviation_; }
    // An id that is no integer shows as it stands.
    std::string GetLanguages(IParameterSource* connection) override;
    std::string GetComment() override { return comment_; }
    // Searched by the entry's key (use 6058), once.
    TSerialAbbreviationRecord* GetRecord(TConnection* connection) override;

    const std::string& GetKey() const { return key_; }
    const std::vector<std::string>& GetLanguageIds() const { return languageIds_; }

private:
    std::string key_, word_, abbreviation_, comment_;
    std::vector<std::string> languageIds_;
    TPartialPtr<TXarRecord> record_;
    bool searched_ = false;
};

class TLSTWABrowseRecords {
public:
    // The response stays the caller's.
    explicit TLSTWABrowseRecords(const TXarScanResponse& response) : response_(response) {}
    int GetCount() const;
    // nullptr when the response has no such entry.
    std::shared_ptr<IAbbreviationRow> GetRow(int index) const;

private:
    const TXarScanResponse& response_;
};

// A search result; the record stays the search's.
class TSerialAbbreviationResultRecord : public IAbbreviationRow {
public:
    explicit TSerialAbbreviationResultRecord(TSerialAbbreviationRecord& record) : record_(record) {}
    std::string GetWord() override;
    std::string GetAbbreviation() override;
    std::string GetLanguages(IParameterSource* connection) override;
    std::string GetComment() override;
    TSerialAbbreviationRecord* GetRecord(TConnection*) override { return &record_; }

private:
    TSerialAbbreviationRecord& record_;
};

}  // namespace halvex
