#pragma once
// The note of an item or holdings record: a MARC record on the server whose
// 035 $a is "OVELNOTEI" (item) or "OVELNOTEH" (holdings) and the id with at
// least nine digits. The manager searches that key under use 12, shows the
// note in the record view's MARC page, and when there is none opens a new
// note in the editor, if the caller may edit, or says there is none.

#include <memory>
#include <string>

#include "client/opac/search/titles_search_manager.h"

namespace halvex {

class TMARCRec;

// Where new notes are edited (the editor manager of the cataloguing
// editor); nothing until that module plugs itself in. It writes the note
// key into the new record's 035.
class INoteEditorManager {
public:
    virtual ~INoteEditorManager() = default;
    virtual void CreateItemNoteRecord(TMARCRec* templateRecord, int itemId) = 0;
    virtual void CreateHoldingsNoteRecord(TMARCRec* templateRecord, int holdingsId) = 0;
};
void SetNoteEditorManager(std::shared_ptr<INoteEditorManager> manager);
INoteEditorManager* GetNoteEditorManager();

class TNotesSearchManager : public TTitlesSearchManager {
public:
    static constexpr const char* kItemNotePrefix = "OVELNOTEI";
    static constexpr const char* kHoldingsNotePrefix = "OVELNOTEH";

    // On the connection handler's current connection; nullptr without one.
    static std::shared_ptr<TNotesSearchManager> CreateForItem(TMARCRec* templateRecord, bool mayEdit, int itemId);
    static std::shared_ptr<TNotesSearchManager> CreateForHoldings(TMARCRec* templateRecord, bool mayEdit,
                                                                  int holdingsId);
    // Raises Exception "TNotesSearchManager constructor: received invalid
    // note record. Cannot show the record." without a first 035 $a.
    static std::shared_ptr<TNotesSearchManager> CreateForNote(const TMARCRec& noteRecord);
    // The same on a given connection.
    static std::shared_ptr<TNotesSearchManager> CreateForItem(TConnection* connection, TMARCRec* templateRecord,
                                                              bool mayEdit, int itemId);
    static std::shared_ptr<TNotesSearchManager> CreateForHoldings(TConnection* connection, TMARCRec* templateRecord,
                                                                  bool mayEdit, int holdingsId);
    static std::shared_ptr<TNotesSearchManager> CreateForNote(TConnection* connection, const TMARCRec& noteRecord);

    // The prefix and the id, zero-padded to nine digits.
    static std::string NoteKey(const std::string& prefix, int id);
    // The id of a key: -1 without a prefix or when the rest is no number.
    static int IdOfKey(const std::string& key);

    TNotesSearchManager(TAPISearchPtr search, TMARCRec* templateRecord, bool mayEdit, int id, bool itemNote,
                        bool holdingsNote);

    void ShowResults(bool showFlag) override;
    void ShowSingle() override;

    int GetId() const { return id_; }
    bool IsItemNote() const { return itemNote_; }
    bool IsHoldingsNote() const { return holdingsNote_; }
    bool MayEdit() const { return mayEdit_; }

private:
    static std::shared_ptr<TNotesSearchManager> Create(TConnection* connection, const std::string& key,
                                                       TMARCRec* templateRecord,
                                                       bool mayEdit, int id, bool itemNote, bool holdingsNote);

    TMARCRec* template_;  // not owned
    int id_;
    bool itemNote_;
    bool holdingsNote_;
    bool mayEdit_;
};

}  // namespace halvex
