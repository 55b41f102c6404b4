/*
 * Holds the replaceable services of the heading windows in function-local statics, each reached
 * through one accessor. The setters swap what the static holds, and the getters return whatever is
 * installed at that moment. For the adapter and the manager null brings back a default object, so
 * there is always one to call; an empty search function sends searches to the titles search
 * manager.
 */
#include "client/opac/headings/heading_seams.h"

#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

// The range takes in 663, 664, 665 and 666; 667 and 670 are not note tags here.
bool IsNoteTag(int tag) { return tag == 260 || tag == 360 || (tag >= 663 && tag <= 666) || tag == 680 || tag == 681; }

class TDefaultAuthorityMARCAdapter : public IAuthorityMARCAdapter {
public:
    bool HasNotes(const TMARCRec& record) override
    {
        // Stops at the first note field; places where GetTag gives null are skipped.
        for (int i = 0; i < record.GetTagCount(); ++i)
            if (const TMARCTag* tag = record.GetTag(i); tag && IsNoteTag(tag->GetTagNumber())) return true;
        return false;
    }
    void AddNotes(const TMARCRec& record, IAuthorityNotesReceiver& receiver) override
    {
        // Notes arrive in record order, one call for each field, so a repeated 680 gives several
        // calls.
        for (int i = 0; i < record.GetTagCount(); ++i) {
            const TMARCTag* tag = record.GetTag(i);
            if (!tag || !IsNoteTag(tag->GetTagNumber())) continue;
            receiver.AddNote(tag->GetTagNumber(), tag->GetLetterSubfieldsText());
        }
    }
};

// Answers false to both questions, so a caller that asks first never offers an action; the actions
// themselves do nothing.
class TNoBibHeadingManager : public IBibHeadingManager {
public:
    bool HasEditor() override { return false; }
    bool CanReplaceHeading() override { return false; }
    void AddAuthority(const TMARCRec&, bool) override {}
    void ReplaceHeading(const TMARCRec&) override {}
};

// Built on first use, so code that runs during program start can call it whatever the order of
// static initialisation.
std::shared_ptr<IAuthorityMARCAdapter>& Adapter()
{
    static std::shared_ptr<IAuthorityMARCAdapter> adapter = std::make_shared<TDefaultAuthorityMARCAdapter>();
    return adapter;
}

std::shared_ptr<IBibHeadingManager>& Manager()
{
    static std::shared_ptr<IBibHeadingManager> manager = std::make_shared<TNoBibHeadingManager>();
    return manager;
}

TSearchHandOver& HandOver()
{
    static TSearchHandOver handOver;
    return handOver;
}

}  // namespace

void SetAuthorityMARCAdapter(std::shared_ptr<IAuthorityMARCAdapter> adapter)
{
    // Null becomes a fresh default, because the getter dereferences the pointer without a test.
    Adapter() = adapter ? std::move(adapter) : std::make_shared<TDefaultAuthorityMARCAdapter>();
}
// The reference lasts only while the adapter is installed or owned elsewhere, so fetch it anew
// instead of keeping it.
IAuthorityMARCAdapter& GetAuthorityMARCAdapter() { return *Adapter(); }

void SetBibHeadingManager(std::shared_ptr<IBibHeadingManager> manager)
{
    Manager() = manager ? std::move(manager) : std::make_shared<TNoBibHeadingManager>();
}
IBibHeadingManager& GetBibHeadingManager() { return *Manager(); }

void SetHeadingSearchHandOver(TSearchHandOver handOver) { HandOver() = std::move(handOver); }

void HandOverHeadingSearch(TAPISearchPtr search)
{
    // An empty function counts as not installed. The search is moved on either path, so only one
    // of them may run.
    if (HandOver()) {
        HandOver()(std::move(search), true);
        return;
    }
    TTitlesSearchManager::Create(std::move(search), false, -1)->ShowResults(true);
}

}  // namespace halvex
