#pragma once
// Barcodes that name more than one patron or item: the server interrupts the
// exchange with an access-control challenge (format 1.2.840.10003.8.1000.24.2)
// holding a GRS-1 record of the candidates, schema .13.1000.24.31 for
// patrons and .32 for items. The record shows the candidates in a choice
// window and answers with the chosen one's identifier, or declines (prompt
// 101 with an empty text), and hands back the server's next message.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/connection/access_control_mediator.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/xar_message.h"

namespace halvex {

inline constexpr const char* kDuplicateBarcodeChallengeOid = "1.2.840.10003.8.1000.24.2";

// One candidate: a deep copy of its subtree.
class TDuplicateCandidate : public TObject {
public:
    // nullptr raises EXarInvalidData with the class's message.
    TDuplicateCandidate(const TXarTaggedElement* element, const char* nilMessage);
    std::string GetIdentifier() const;   // (4, 4)
    std::string GetInstitution() const;  // (4, 2)

protected:
    std::string TextOf(int tag) const;

private:
    std::unique_ptr<TXarTaggedElement> element_;
};

class TDuplicatePatronRecord : public TDuplicateCandidate {
public:
    explicit TDuplicatePatronRecord(const TXarTaggedElement* element);
    std::string GetName() const { return TextOf(101); }
};

class TDuplicateItemRecord : public TDuplicateCandidate {
public:
    explicit TDuplicateItemRecord(const TXarTaggedElement* element);
    std::string GetTitle() const { return TextOf(201); }
    std::string GetCallNumber() const { return TextOf(202); }
};

class TDuplicateBarcodeRecord;

// A list iterator over a record's candidates of one kind.
template <class TCandidate>
class TDuplicateIterator {
public:
    TDuplicateIterator(TDuplicateBarcodeRecord& record, std::vector<std::unique_ptr<TCandidate>>& list, int tag)
        : record_(record), list_(list), tag_(tag)
    {
    }
    void First() { position_ = 0; }
    void Next() { ++position_; }
    void Skip(int count) { position_ += count; }
    bool IsDone() const { return position_ >= list_.size(); }
    int Count() const { return static_cast<int>(list_.size()); }
    // Asserts "Assertion failure" when done.
    TCandidate& Current() const;
    // From the current position to the first whose name (patrons) or call
    // number (items) is text; false at the end (the iterator is then done).
    bool FindNext(const std::string& text);
    // A new empty candidate element after the current position (append: at
    // the end), in the record and in the list.
    TCandidate& Append();
    TCandidate& Insert();
    void DeleteCurrent();

private:
    TCandidate& AddAt(size_t index);

    TDuplicateBarcodeRecord& record_;
    std::vector<std::unique_ptr<TCandidate>>& list_;
    int tag_;
    size_t position_ = 0;
};

using TDuplicatePatronIterator = TDuplicateIterator<TDuplicatePatronRecord>;
using TDuplicateItemIterator = TDuplicateIterator<TDuplicateItemRecord>;

class TDuplicateBarcodeRecord : public TXarGenericRecord, public IRecordId, public IChallengeAnswerer {
public:
    using TXarGenericRecord::TXarGenericRecord;

    // IRecordId: the barcode in question (root tag 1).
    std::string GetRecordId() override;
    void SetRecordId(const std::string& text) override;

    TDuplicatePatronIterator GetPatronIterator();
    TDuplicateItemIterator GetItemIterator();

    // Shows the choice, sends the answer, returns what the server sent back.
    virtual std::unique_ptr<TXarMessage> Answer(ISessionConnection& connection) = 0;
    std::unique_ptr<TXarMessage> AnswerChallenge(ISessionConnection& connection) override { return Answer(connection); }

    // Sends the chosen identifier, or the refusal when chosen is empty.
    static std::unique_ptr<TXarMessage> SendAnswer(ISessionConnection& connection, const std::string& chosen);

private:
    template <class>
    friend class TDuplicateIterator;
    template <class TCandidate>
    void Build(std::vector<std::unique_ptr<TCandidate>>& list, int tag, bool& built);
    // A new empty (4, tag) element before the one of occurrence `before`
    // (appended when there is none).
    TXarTaggedElement* NewCandidateElement(int tag, int before);

    std::vector<std::unique_ptr<TDuplicatePatronRecord>> patrons_;
    std::vector<std::unique_ptr<TDuplicateItemRecord>> items_;
    bool patronsBuilt_ = false;
    bool itemsBuilt_ = false;
};

class TDuplicatePatronBarcodeRecord : public TDuplicateBarcodeRecord {
public:
    using TDuplicateBarcodeRecord::TDuplicateBarcodeRecord;
    std::unique_ptr<TXarMessage> Answer(ISessionConnection& connection) override;
};

class TDuplicateItemBarcodeRecord : public TDuplicateBarcodeRecord {
public:
    using TDuplicateBarcodeRecord::TDuplicateBarcodeRecord;
    std::unique_ptr<TXarMessage> Answer(ISessionConnection& connection) override;
};

// The two records in the schema table and the challenge format in the
// record classes. Idempotent.
void RegisterDuplicateBarcodeRecordClasses();

}  // namespace halvex
