#pragma once
// The notes of an acquisitions object (order header and line, receipt,
// invoice and its lines, payment, credit): its own notes, which the user
// changes and the save requests write back, and the family priority notes
// of related objects, shown read only and never written. On the wire a note
// is { [1] date-time, [2] id, [3] text, [4] priority (above 0: yes),
// [5] kind, [6] transmit to vendor (above 0: yes) } and the attached notes
// { [1] own notes, [2] family notes }, each chain optional.
//
// A list's own inserts keep priority notes first, the most recent first
// within each group; lists read from the server keep its order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/shared/acq_common_routines.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

// 1 order, 2 order line, 3 receipt, 4 invoice, 5 invoice line, 6 payment, 7 credit.
class TXarAcqzNoteRecord : public TObject {
public:
    // EInvalidPointer "TXarAcqzNoteRecord: nil constructor data" for nullptr.
    explicit TXarAcqzNoteRecord(const TBERValue* data);
    // All but Changed; an empty note without a source.
    static std::unique_ptr<TXarAcqzNoteRecord> CreateCopy(const TXarAcqzNoteRecord* source);

    // Text always, priority 1 or 0; date and id only for a note that has not
    // changed (and has them); never the kind; the transmit flag only when
    // asked for.
    TBERValue ToProtocol(bool includeTransmit) const;

    TDateTime NoteDate = 0;
    int32_t NoteId = -1;
    std::string Text;
    bool Priority = false;
    int32_t Kind = -1;
    bool TransmitToVendor = false;
    bool Changed = false;

private:
    TXarAcqzNoteRecord() = default;
    friend class TXarAcqzNoteList;
};

// The display name of the note's kind; empty for another kind.
std::string GetNoteKindName(const TXarAcqzNoteRecord& note);

class TXarAcqzNoteList : public TObject, public IAcqNoteList {
public:
    // One note per chain element; an empty list for nullptr or an absent chain.
    explicit TXarAcqzNoteList(const TBERValue* chain = nullptr);
    // Every note copied, all unchanged.
    static std::unique_ptr<TXarAcqzNoteList> CreateCopy(const TXarAcqzNoteList& source);

    int GetCount() const override { return static_cast<int>(notes_.size()); }
    // ERangeError "TXarAcqzNotes: Data out of range" outside 0..Count-1.
    TXarAcqzNoteRecord& GetNote(int index) const;
    // Count when every note is a priority note.
    int FirstNonPriorityIndex() const;
    // A new changed note of today: at 0 when priority, else after the priority notes.
    void AddNote(const std::string& text, bool priority, bool transmit);
    // Re-files a note whose text and flag the caller changed; returns index.
    int UpdateNote(bool priority, int index);
    // ERangeError "TXarAcqzNoteList: Index out of range." outside 0..Count-1.
    void DeleteNote(int index);

    TBERValue BuildWireNote(int index, bool flag) const override { return GetNote(index).ToProtocol(flag); }

private:
    void Insert(std::unique_ptr<TXarAcqzNoteRecord> note);
    std::vector<std::unique_ptr<TXarAcqzNoteRecord>> notes_;
};

class TXarAcqzAttachedNotes : public TObject, public IAcqAttachedNotes, public IXarAcqzAttachedNotes {
public:
    // Own notes: the chain's, else empty; family notes only when sent.
    explicit TXarAcqzAttachedNotes(const TBERValue* data = nullptr);
    static std::unique_ptr<TXarAcqzAttachedNotes> CreateCopy(const TXarAcqzAttachedNotes& source);

    TXarAcqzNoteList& GetNotes() const { return *notes_; }
    // nullptr when the server sent none.
    TXarAcqzNoteList* GetFamilyNotes() const { return familyNotes_.get(); }
    void DropFamilyNotes() { familyNotes_.reset(); }

    const IAcqNoteList* GetHeaderNotes() const override { return notes_.get(); }

    // What the letters print: the own notes.
    int GetNoteCount() const override { return notes_->GetCount(); }
    std::string GetNoteText(int index) const override { return notes_->GetNote(index).Text; }
    bool IsTransmitToVendor(int index) const override { return notes_->GetNote(index).TransmitToVendor; }

private:
    std::unique_ptr<TXarAcqzNoteList> notes_;
    std::unique_ptr<TXarAcqzNoteList> familyNotes_;
};

}  // namespace halvex
