/*
 * Carries subjects, places, index terms, genres and people between the title model and a MARC
 * record, and runs these builders together with those for the descriptive fields. Each WriteField
 * deletes its tag and writes it again from the model, so a value that was not read into the model
 * first is lost on a write. To change an existing record, call ReadRecord, edit the model it
 * returns, then call UpdateRecord. The builders keep no state of their own; the record and the
 * model hold it all. The 659 place halves are read here and removed by DeletePairs, and neither
 * CreateRecord nor UpdateRecord writes them.
 */
#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy/title_bib_converter.h"

#include <algorithm>

#include "client/cat/kamsy/cataloging_source_field_builder.h"
#include "client/cat/kamsy/title_bib_description_builders.h"
#include "client/cat/kamsy/title_bib_relationship_field_builder.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

namespace title_access {

template <class I>
std::vector<std::shared_ptr<I>> Items(const IList& list)
{
    std::vector<std::shared_ptr<I>> items;
    for (int i = 0; i < list.Count(); ++i)
        if (auto item = Supports<I>(list.GetItem(i))) items.push_back(std::move(item));
    return items;
}

// A field from an item's data when it has some, else from its texts; no
// field for an item with neither.
TMARCTag* InsertHeading(TMARCRec& record, const char* tag, const char* indicators, const std::string& data,
                        const std::string& text)
{
    // The text is trimmed for this test and the data is not, so a heading of blanks alone counts
    // as empty. Callers must expect a null result.
    if (data.empty() && kamsy_text::Trim(text).empty()) return nullptr;
    TMARCTag* field = record.InsertTag(tag, indicators, "");
    // The data brings its own subfields. The caller gets the field back in either case and has to
    // check the data again before it sets subfields from the texts.
    if (!data.empty()) field->SetData(data);
    return field;
}

}  // namespace title_access

namespace ta = title_access;

// ---- 650

void TTitleBibSubjectTopicalTermFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    // Removing the old fields first makes this a replacement; without it a second write would
    // double each subject.
    record.DeleteTags(650);
    for (const auto& subject : ta::Items<ITitleBibSubjectHeading>(*fields.GetSubjectHeadings())) {
        // Subjects that are not editable belong to the 653 builder, which makes the opposite test,
        // so a subject is never written to both tags.
        if (!subject->IsEditable()) continue;
        TMARCTag* tag = ta::InsertHeading(record, "650", " 0", subject->GetHeadingData(), subject->GetHeading());
        // When the data filled the field, $a must be left alone: the heading is the text of all
        // subfields, so "Regattas Wales" would land in $a in front of the $x that already holds
        // "Wales".
        if (tag && subject->GetHeadingData().empty()) tag->SetSubfield('a', 0, subject->GetHeading());
    }
}

void TTitleBibSubjectTopicalTermFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    // FindTag counts occurrences of the tag from 0 and gives null past the last one, which ends
    // the loop.
    for (int i = 0; const TMARCTag* tag = record.FindTag(650, i); ++i) {
        const std::string text = tag->GetAllSubfieldsText();
        // The joined text is for showing and the data keeps the subfield structure, so a later
        // write can restore $a and $x. The true marks the subject as editable and sends it back to
        // a 650.
        if (!text.empty()) fields.AddSubjectHeading(text, "", true, tag->GetData());
    }
}

// ---- 651

void TTitleBibGeographicNameFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(651);
    for (const auto& place : ta::Items<ITitleBibIndexedValue>(*fields.GetPlaces())) {
        TMARCTag* tag = ta::InsertHeading(record, "651", " 0", place->GetData(), place->GetText());
        // As with subjects, the plain text is used only where no data has filled the field.
        if (tag && place->GetData().empty()) tag->SetSubfield('a', 0, place->GetText());
    }
}

void TTitleBibGeographicNameFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    for (int i = 0; const TMARCTag* tag = record.FindTag(651, i); ++i) {
        const std::string text = tag->GetAllSubfieldsText();
        // The data goes in beside the text, so "Cardiff Wales" can be written again as $a Cardiff
        // and $z Wales.
        if (!text.empty()) fields.AddPlace(text, tag->GetData());
    }
}

// ---- 653

void TTitleBibIndexTermFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(653);
    for (const auto& subject : ta::Items<ITitleBibSubjectHeading>(*fields.GetSubjectHeadings())) {
        // The mirror of the test in the 650 builder; both read the same subject list.
        if (subject->IsEditable()) continue;
        TMARCTag* tag = record.InsertTag("653", "  ", "");
        tag->SetSubfield('a', 0, subject->GetHeading());
        // The second $a is written even when the subheading is empty, so a term read from a single
        // $a goes back with an empty one behind it.
        tag->SetSubfield('a', 1, subject->GetSubheading());
    }
}

void TTitleBibIndexTermFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    // The two $a are told apart by position, heading first. The false marks the subject as not
    // editable, which is what brings it back to a 653 on an update.
    for (int i = 0; const TMARCTag* tag = record.FindTag(653, i); ++i)
        fields.AddSubjectHeading(tag->GetSubfield('a', 0), tag->GetSubfield('a', 1), false, tag->GetData());
}

// ---- 655

void TTitleBibIndexTermGenreFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(655);
    // The comparison is exact, case included.
    for (const auto& form : ta::Items<ITitleBibListValue>(*fields.GetFormsOfTitle()))
        if (form->GetValue() != "Non-specific")
            record.InsertTag("655", " 0", "")->SetSubfield('a', 0, kamsy_text::WithFullStop(form->GetValue()));
}

void TTitleBibIndexTermGenreFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    // Trimming comes first, because a blank after the full stop would otherwise hide it:
    // "Documentary. " becomes "Documentary." and then "Documentary".
    for (int i = 0; const TMARCTag* tag = record.FindTag(655, i); ++i)
        fields.AddFormOfTitle(kamsy_text::WithoutFullStop(kamsy_text::Trim(tag->GetSubfield('a', 0))));
}

// ---- 659

std::string PlacePairCode(const std::string& code) { return code.empty() ? code : code.substr(0, code.size() - 1); }

// Keeps the shortened code as the key, so the halves "1E" and "1W" both get the key "1".
TPlaceEntry::TPlaceEntry(std::string text, bool english, const std::string& code)
    : text_(std::move(text)), english_(english), key_(PlacePairCode(code))
{
}

// Takes a full $9 and shortens it the same way as the entry does; passing a key already shortened
// would cut off one character too many.
TPlaceEntryMatch::TPlaceEntryMatch(const std::string& code) : key_(PlacePairCode(code)) {}

bool TPlaceEntryMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    // An item of another type gives null here and counts as no match.
    const auto entry = Supports<IPlaceEntry>(item);
    return entry && entry->GetKey() == key_;
}

// Pairs the halves in one pass, whatever their order and whatever lies between them. A half waits
// in the pending list until one with the same key turns up; the pairs enter the model in the order
// they are completed.
void TTitleBibIndexTermLocalFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    const IListPtr pending = TStdTypedListFactory::CreateList<IPlaceEntry>();
    for (int i = 0; const TMARCTag* tag = record.FindTag(659, i); ++i) {
        const std::string text = tag->GetSubfield('a', 0);
        const std::string code = tag->GetSubfield('9', 0);
        // A half without a code has no key to pair by.
        if (code.empty()) continue;
        TPlaceEntryMatch match(code);
        const IStdIteratorPtr found = FindIf(pending->BeginIterator(), pending->EndIterator(), match);
        if (!found->IsEqual(pending->EndIterator())) {
            const auto partner = Supports<IPlaceEntry>(found->GetValue());
            // The partner is fetched before the erase, since the iterator gives access to it. Once
            // erased it cannot be paired a second time.
            pending->Erase(found);
            // The waiting half decides which name is English. The code stored is that of the half
            // just read: "2W" followed by "2E" gives a pair with the code "2E".
            if (partner->IsEnglish())
                fields.AddPlaceInfo(partner->GetText(), text, code);
            else
                fields.AddPlaceInfo(text, partner->GetText(), code);
        } else {
            pending->Append(std::make_shared<TPlaceEntry>(text, kamsy_text::Contains(code, "E"), code));
        }
    }
}

void TTitleBibIndexTermLocalFieldBuilder::DeletePairs(TMARCRec& record, const std::vector<std::string>& pairCodes)
{
    // Runs from the last field to the first, because a deletion shifts the numbers of the fields
    // behind it.
    for (int i = record.CountTags(659) - 1; i >= 0; --i) {
        const std::string code = record.FindTag(659, i)->GetSubfield('9', 0);
        // The test for an empty code keeps fields without a $9 even if an empty pair code is
        // passed in.
        if (!code.empty() && std::find(pairCodes.begin(), pairCodes.end(), PlacePairCode(code)) != pairCodes.end())
            record.DeleteTag(659, i);
    }
}

// ---- 700

void TTitleBibAddedEntryPersonalNameFieldBuilder::WriteField(TMARCRec& record, const ITitleBibFields& fields)
{
    record.DeleteTags(700);
    for (const auto& person : ta::Items<ITitleBibPersonalNameEntry>(*fields.GetPersonalNames())) {
        // The three texts are joined just to see whether any of them holds something; the joined
        // string is not stored.
        TMARCTag* tag = ta::InsertHeading(record, "700", "1 ", person->GetData(),
                                          person->GetName() + person->GetTitle() + person->GetDates());
        // Data that filled the field already holds the name parts and further subfields such as
        // $4.
        if (!tag || !person->GetData().empty()) continue;
        tag->SetSubfield('a', 0, person->GetName());
        // Empty parts are set as well, so a person without a title gets a bare $c.
        tag->SetSubfield('c', 0, person->GetTitle());
        tag->SetSubfield('d', 0, person->GetDates());
    }
}

void TTitleBibAddedEntryPersonalNameFieldBuilder::ReadField(ITitleBibFields& fields, const TMARCRec& record)
{
    for (int i = 0; const TMARCTag* tag = record.FindTag(700, i); ++i)
        fields.AddPersonalName(tag->GetSubfield('a', 0), tag->GetSubfield('c', 0), tag->GetSubfield('d', 0),
                               tag->GetData());
}

// ---- the converter

void TTitleBibConverter::SetLeader(TMARCRec& record)
{
    // Positions 0-4 and 12-16 are missing on purpose: they hold the record length and the base
    // address, which depend on the finished record.
    const struct {
        int Position;  // from 0
        char Value;
    } leader[] = {{5, 'n'},  {6, 'g'},  {7, 'm'},  {8, ' '},  {9, ' '},  {10, '2'}, {11, '2'},
                  {17, '5'}, {18, 'a'}, {19, ' '}, {20, '4'}, {21, '5'}, {22, '0'}, {23, '0'}};
    // SetLeaderChar counts from 1, so position 5 is passed as 6.
    for (const auto& at : leader) record.SetLeaderChar(at.Position + 1, at.Value);
}

namespace title_converter {

// The fields create and update both write, up to the 556.
void WriteDescription(TMARCRec& record, const ITitleBibFields& fields)
{
    TTitleBibDateFieldBuilder::WriteField(record, fields);
    // Takes no model: the field does not depend on what the user entered.
    TCatalogingSourceFieldBuilder::Build(record);
    TTitleBibTitleFieldBuilder::WriteField(record, fields);
    TTitleBibRealTitleFieldBuilder::WriteField(record, fields);
    TTitleBibEditionFieldBuilder::WriteField(record, fields);
    TTitleBibPublicationFieldBuilder::WriteField(record, fields);
    TTitleBibPlaytimeFieldBuilder::WriteField(record, fields);
    // Adds the title level where the record has no 351; a level already there stays, which matters
    // on an update.
    TTitleBibOrganizationFieldBuilder::WriteField(record);
    TTitleBibSeriesFieldBuilder::WriteField(record, fields);
    TTitleBibGeneralNoteFieldBuilder::WriteField(record, fields);
    TTitleBibContentsNoteFieldBuilder::WriteField(record, fields);
    TTitleBibCreditsFieldBuilder::WriteField(record, fields);
    TTitleBibParticipantFieldBuilder::WriteField(record, fields);
    TTitleBibSummaryFieldBuilder::WriteField(record, fields);
    TTitleBibOriginalVersionFieldBuilder::WriteField(record, fields);
    // Replaces the dubbing or subtitling note and leaves other 546 notes in place.
    TTitleBibLanguageNoteFieldBuilder::WriteField(record, fields);
    TTitleBibRelatedMaterialFieldBuilder::WriteField(record, fields);
    TTitleBibSubjectTopicalTermFieldBuilder::WriteField(record, fields);
    TTitleBibGeographicNameFieldBuilder::WriteField(record, fields);
}

}  // namespace title_converter

// The reel record may be null, and then no link is written.
TPartialPtr<TMARCRec> TTitleBibConverter::CreateRecord(const ITitleBibFields& fields, const TMARCRec* reelRecord)
{
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    SetLeader(*record);
    title_converter::WriteDescription(*record, fields);
    TTitleBibIndexTermGenreFieldBuilder::WriteField(*record, fields);
    TTitleBibAddedEntryPersonalNameFieldBuilder::WriteField(*record, fields);
    TTitleBibRelationshipFieldBuilder::WriteField(record.get(), reelRecord);
    return record;
}

void TTitleBibConverter::UpdateRecord(TMARCRec& record, const ITitleBibFields& fields)
{
    SetLeader(record);
    title_converter::WriteDescription(record, fields);
    // Deletes the 653 fields and writes back those the model holds, so the model must come from
    // ReadRecord of this same record or its index terms are lost.
    TTitleBibIndexTermFieldBuilder::WriteField(record, fields);
    TTitleBibIndexTermGenreFieldBuilder::WriteField(record, fields);
    TTitleBibAddedEntryPersonalNameFieldBuilder::WriteField(record, fields);
}

// Runs the readers one after another over a fresh model. The 008 has no reader in the list; the
// date comes from the 260. The 650 reader stands before the 653 reader, which puts editable
// subjects ahead of index terms in their shared list. All entries need the same signature, or the
// type of the list cannot be deduced.
ITitleBibFieldsPtr TTitleBibConverter::ReadRecord(const TMARCRec& record)
{
    auto fields = std::make_shared<TTitleBibFields>();
    for (void (*read)(ITitleBibFields&, const TMARCRec&) : {
             &TTitleBibTitleFieldBuilder::ReadField, &TTitleBibRealTitleFieldBuilder::ReadField,
             &TTitleBibEditionFieldBuilder::ReadField, &TTitleBibPublicationFieldBuilder::ReadField,
             &TTitleBibPlaytimeFieldBuilder::ReadField, &TTitleBibSeriesFieldBuilder::ReadField,
             &TTitleBibGeneralNoteFieldBuilder::ReadField, &TTitleBibContentsNoteFieldBuilder::ReadField,
             &TTitleBibCreditsFieldBuilder::ReadField, &TTitleBibParticipantFieldBuilder::ReadField,
             &TTitleBibSummaryFieldBuilder::ReadField, &TTitleBibOriginalVersionFieldBuilder::ReadField,
             &TTitleBibLanguageNoteFieldBuilder::ReadField, &TTitleBibRelatedMaterialFieldBuilder::ReadField,
             &TTitleBibSubjectTopicalTermFieldBuilder::ReadField, &TTitleBibGeographicNameFieldBuilder::ReadField,
             &TTitleBibIndexTermFieldBuilder::ReadField, &TTitleBibIndexTermGenreFieldBuilder::ReadField,
             &TTitleBibIndexTermLocalFieldBuilder::ReadField,
             &TTitleBibAddedEntryPersonalNameFieldBuilder::ReadField})
        read(*fields, record);
    return fields;
}

}  // namespace halvex
