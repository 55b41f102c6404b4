/*
 * Routes an archive record to the window of its level and falls back to other editors when no
 * window takes it. The level is worked out from the record and looked up in a map of openers, and
 * the opener found is handed the record itself. The joined editors object asks the registry first
 * and the other editors second. It shares the registry with its maker, so an opener changed later
 * counts from the next record on. New records go through a second map, keyed by the kind of
 * creation instead of the level.
 */
#include "client/cat/kamsy/kamsy_levels.h"

#include "client/cat/kamsy/accession_bib_edit_form.h"
#include "client/cat/kamsy/reel_bib_form.h"
#include "client/cat/kamsy/title_bib_form.h"
#include "client/cat/kamsy/reel_holdings_form.h"
#include "client/cat/kamsy/viewing_reel_holdings_form.h"
#include "client/cat/kamsy_marc_adapter.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

namespace {

class TArchiveRecordEditors : public IRecordEditors {
public:
    TArchiveRecordEditors(std::shared_ptr<IRecordEditors> others, TKamsyLevelRegistryPtr levels)
        : others_(std::move(others)), levels_(std::move(levels))
    {
    }
    void ShowPatronEditor(TPartialPtr<TMARCRec> record, int mode) override
    {
        if (others_) others_->ShowPatronEditor(std::move(record), mode);
    }
    bool EditArchiveRecord(TPartialPtr<TMARCRec>& record) override
    {
        // A false from the registry leaves the record in place, so it can still be offered to the
        // others. After true it has been moved into a window and must not be touched here.
        if (levels_ && levels_->EditRecord(record)) return true;
        return others_ && others_->EditArchiveRecord(record);
    }
    void AddInstitution(TMARCRec& record) override
    {
        if (others_) others_->AddInstitution(record);
    }

private:
    std::shared_ptr<IRecordEditors> others_;
    TKamsyLevelRegistryPtr levels_;
};

}  // namespace

TKamsyLevel GetKamsyLevel(const TMARCRec* record)
{
    // The tests can overlap, so their order is part of the result: a record with "Title level." in
    // its 351 and leader/17 "1" is a Title, not ReelHoldings.
    if (TKamsyMARCAdapter::IsAccessionLevel(record)) return TKamsyLevel::Accession;
    if (TKamsyMARCAdapter::IsReelLevel(record)) return TKamsyLevel::Reel;
    if (TKamsyMARCAdapter::IsTitleLevel(record)) return TKamsyLevel::Title;
    if (TKamsyMARCAdapter::IsEncodingLevel1(record)) return TKamsyLevel::ReelHoldings;
    if (TKamsyMARCAdapter::IsEncodingLevelUnknown(record)) return TKamsyLevel::ViewingReelHoldings;
    return TKamsyLevel::None;
}

void TKamsyLevelRegistry::SetEditOpener(TKamsyLevel level, TKamsyEditOpener opener)
{
    // An empty opener is erased, not stored, so finding an entry is enough to know that it can be
    // called; calling an empty std::function would throw.
    if (opener)
        editors_[level] = std::move(opener);
    else
        editors_.erase(level);
}

void TKamsyLevelRegistry::SetCreateOpener(TArchiveCreation kind, TKamsyCreateOpener opener)
{
    if (opener)
        creators_[kind] = std::move(opener);
    else
        creators_.erase(kind);
}

bool TKamsyLevelRegistry::HasEditOpener(TKamsyLevel level) const { return editors_.count(level) > 0; }

bool TKamsyLevelRegistry::HasCreateOpener(TArchiveCreation kind) const { return creators_.count(kind) > 0; }

bool TKamsyLevelRegistry::EditRecord(TPartialPtr<TMARCRec>& record)
{
    if (!record) return false;
    // The level is read before the record is moved below. find() is used because operator[] would
    // insert an empty opener and make HasEditOpener answer true.
    const auto opener = editors_.find(GetKamsyLevel(record.get()));
    if (opener == editors_.end()) return false;
    opener->second(std::move(record));
    return true;
}

void TKamsyLevelRegistry::Create(TArchiveCreation kind, TConnection* connection, const TMARCRec& record)
{
    // Unlike editing, creation leaves the record with the caller, and the caller is not told
    // whether an opener was there.
    const auto opener = creators_.find(kind);
    if (opener != creators_.end()) opener->second(connection, record);
}

TKamsyLevelRegistryPtr MakeKamsyLevelRegistry()
{
    // Each level's window adds its openers here as it is built.
    auto registry = std::make_shared<TKamsyLevelRegistry>();
    registry->SetEditOpener(TKamsyLevel::Accession,
                            [](TPartialPtr<TMARCRec> record) { TAccessionBibEditForm::EditRecord(std::move(record)); });
    registry->SetEditOpener(TKamsyLevel::Reel,
                            [](TPartialPtr<TMARCRec> record) { TReelBibForm::EditRecord(std::move(record)); });
    // The openers take the connection first and the forms take it last, hence the swapped
    // arguments. The record passed is the one to start from: here an accession, for a title or
    // reel holdings a reel, for viewing reel holdings a title.
    registry->SetCreateOpener(TArchiveCreation::ReelBib, [](TConnection* connection, const TMARCRec& accession) {
        TReelBibForm::NewFromAccession(accession, connection);
    });
    registry->SetEditOpener(TKamsyLevel::Title,
                            [](TPartialPtr<TMARCRec> record) { TTitleBibForm::EditRecord(std::move(record)); });
    registry->SetCreateOpener(TArchiveCreation::TitleBib, [](TConnection* connection, const TMARCRec& reel) {
        TTitleBibForm::NewForReel(reel, connection);
    });
    registry->SetEditOpener(TKamsyLevel::ReelHoldings, [](TPartialPtr<TMARCRec> record) {
        TReelHoldingsForm::EditRecord(std::move(record));
    });
    registry->SetCreateOpener(TArchiveCreation::ReelHoldings, [](TConnection* connection, const TMARCRec& reel) {
        TReelHoldingsForm::NewFromReelBib(reel, connection);
    });
    registry->SetEditOpener(TKamsyLevel::ViewingReelHoldings, [](TPartialPtr<TMARCRec> record) {
        TViewingReelHoldingsForm::EditRecord(std::move(record));
    });
    registry->SetCreateOpener(TArchiveCreation::ViewingReelHoldings, [](TConnection* connection, const TMARCRec& title) {
        TViewingReelHoldingsForm::NewFromTitle(title, connection);
    });
    return registry;
}

std::shared_ptr<IRecordEditors> JoinArchiveRecordEditors(std::shared_ptr<IRecordEditors> others,
                                                         TKamsyLevelRegistryPtr levels)
{
    return std::make_shared<TArchiveRecordEditors>(std::move(others), std::move(levels));
}

}  // namespace halvex
