/*
 * Builds the three-page window in which a reel holdings record is entered or edited, and moves
 * values between its controls, the plain model and the MARC record. The constructor makes the
 * controls first, then loads their value lists; only after that may an opener show a reel's number
 * or a stored record. Two tables tie combo boxes to a list section and to the model's getter and
 * setter, so showing and saving walk the same entries. Saving collects the controls into a fresh
 * model and hands it to the converter. After a holdings record made from a reel is saved, the reel
 * loses its own 852.
 */
#include "client/cat/kamsy/reel_holdings_form.h"

#include <iterator>
#include <utility>

#include "client/cat/kamsy/kamsy_form_controls.h"
#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy/reel_holdings_converter.h"
#include "client/cat/kamsy_marc_adapter.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/module_actions.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace reel_holdings_form {

// The status, format and location lists come from this file; the laboratories and both tables of
// combo boxes use the one below.
constexpr const char* kRecordLists = "REELBIB.TXT";
constexpr const char* kHoldingsLists = "REELHOLD.TXT";

using namespace ui;
using kamsy_controls::Caption;
using kamsy_controls::Group;
using kamsy_controls::Memo;
using kamsy_controls::Named;

TComboBox* Combo(TComponent* owner, const char* name)
{
    auto* combo = Named<TComboBox>(owner, name);
    // csDropDown leaves the text editable, so a value that is not in the list can be typed.
    // BuildFields has to allow for that.
    combo->SetStyle(TComboBoxStyle::csDropDown);
    return combo;
}

// The condition combo boxes of the second page: the model's property, the
// caption and the list.
struct TConditionCombo {
    // A pointer to member, since the tables exist before any window does; it is resolved against a
    // window with this->*Combo.
    TComboBox* TReelHoldingsForm::*Combo;
    const char* Name;
    const char* Caption;
    // Several boxes may name the same section, as those on "REELHOLD_GC" do; each still gets a
    // value choice of its own.
    const char* Section;
    // Get and Set must belong to the same property, or a value shown from one would be saved into
    // another.
    std::string (IReelHoldingsFields::*Get)() const;
    void (IReelHoldingsFields::*Set)(const std::string&);
};

// The component takes its name from the member, and one property name gives both getter and
// setter, so the pair can't drift apart and a misspelt name does not compile.
#define HALVEX_RH_COMBO(combo, property, caption, section) \
    {&TReelHoldingsForm::combo, #combo, caption, section, &IReelHoldingsFields::Get##property, &IReelHoldingsFields::Set##property}
// The order here is the order on the page: BuildScreen2 fills the first grid column from the top
// and then the second, so moving an entry moves its box.
const TConditionCombo kConditions[] = {
    HALVEX_RH_COMBO(InspectionCombo, Inspection, "Inspection:", "REELHOLD_IN"),
    HALVEX_RH_COMBO(GeneralCondCombo, GeneralCondition, "General Cond:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(BaseCombo, Base, "Base:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(WindCombo, Wind, "Wind:", "REELHOLD_WD"),
    HALVEX_RH_COMBO(OilCombo, Oil, "Oil:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(DirtCombo, Dirt, "Dirt:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(CrinkleCombo, Crinkle, "Crinkle:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(HypoCombo, Hypo, "Hypo:", "REELHOLD_HO"),
    HALVEX_RH_COMBO(MouldCombo, Mould, "Mould:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(StretchCombo, Stretch, "Stretch:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(VinegarCombo, Vinegar, "Vinegar", "REELHOLD_VR"),
    HALVEX_RH_COMBO(WaterCombo, Water, "Water", "REELHOLD_GC"),
    HALVEX_RH_COMBO(LeaderCombo, Leader, "Leader:", "REELHOLD_LR"),
    HALVEX_RH_COMBO(BrittlenessCombo, Brittleness, "Brittleness:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(DyeFadingCombo, DyeFading, "Dye Fading:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(InstabilityCombo, Instability, "Instability:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(CurlingCombo, Curling, "Curling:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(BucklingCombo, Buckling, "Buckling:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(PerfQualityCombo, PerfQuality, "Perf Quality:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(PerfTypeCombo, PerfType, "Perf Type:", "REELHOLD_PT"),
    HALVEX_RH_COMBO(EmulsionCombo, Emulsion, "Emulsion:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(ShrinkageCombo, Shrinkage, "Shrinkage:", "REELHOLD_GC"),
    HALVEX_RH_COMBO(SoundQualityCombo, SoundQuality, "Sound Quality:", "REELHOLD_SQ"),
    HALVEX_RH_COMBO(DropoutCombo, Dropout, "Dropout:", "REELHOLD_DO"),
    HALVEX_RH_COMBO(SpliceQualityCombo, SpliceQuality, "Splice Quality:", "REELHOLD_GC"),
};

// The other combo boxes of REELHOLD.TXT, in the same terms.
const TConditionCombo kSources[] = {
    HALVEX_RH_COMBO(AcquiredCreatedCombo, AcquiredCreated, "Acquired Created:", "REELHOLD_AC"),
    HALVEX_RH_COMBO(PaidForCombo, PaidFor, "Paid For:", "REELHOLD_PF"),
    HALVEX_RH_COMBO(Track1Combo, Track1, "Track 1:", "REELHOLD_TR"),
    HALVEX_RH_COMBO(Track2Combo, Track2, "Track 2:", "REELHOLD_TR"),
    HALVEX_RH_COMBO(Track3Combo, Track3, "Track 3:", "REELHOLD_TR"),
    HALVEX_RH_COMBO(Track4Combo, Track4, "Track 4:", "REELHOLD_TR"),
};
#undef HALVEX_RH_COMBO

}  // namespace reel_holdings_form

namespace rhf = reel_holdings_form;

// A null connection is allowed: the window then works over the current module's connection.
TReelHoldingsForm::TReelHoldingsForm(ui::TComponent* owner, TConnection* connection)
    : TKamsyHoldingsForm(owner), recordLists_(std::make_shared<TTemplateFieldManager>()),
      holdingsLists_(std::make_shared<TTemplateFieldManager>())
{
    using namespace ui;
    SetUniqueName("ReelHoldingsForm");
    SetCaption("Edit Reel Holdings");
    SetPosition(TPosition::poScreenCenter);
    SetMinSize(671, 505);
    SetConnection(connection ? connection : CurrentModuleConnection());

    ReelHoldingsPageControl = rhf::Named<TPageControl>(this, "ReelHoldingsPageControl");
    // The three pages have to be built before LoadValueLists, which dereferences the combo boxes
    // and the list box they create.
    BuildScreen1();
    BuildScreen2();
    BuildScreen3();
    auto& column = SetColumnLayout();
    column.Add(ReelHoldingsPageControl, 1);
    AddButtonRow(column);

    LoadValueLists();
    StartDates();
    MaskedCheckBox->SetChecked(true);
    ReelHoldingsPageControl->SetActivePageIndex(0);
    SetActiveControl(ArchiveStatusCombo);

    // With key preview the form sees a key before the focused control does, which lets FormKeyDown
    // turn pages from inside any box or memo.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnShow = [this](TObject*) { BringToFront(); };
}

TReelHoldingsForm::~TReelHoldingsForm() = default;

void TReelHoldingsForm::BuildScreen1()
{
    using namespace ui;
    Screen1Sheet = AddSheet(ReelHoldingsPageControl, "Screen1Sheet", 1);
    auto& page = Screen1Sheet->SetRowLayout();
    BuildReelNumber(page.AddColumn(), TComboBoxStyle::csDropDown, "End num:");

    auto& right = page.AddColumn();
    LabsUsedListBox = rhf::Named<TListBox>(this, "LabsUsedListBox");
    // Space picks a laboratory, the arrows only move.
    LabsUsedListBox->SetMultiSelect(true);
    LabsUsedListBox->SetExtendedSelect(false);
    LabsUsedListBox->SetMinSize(220, 120);
    right.Add(rhf::Caption(this, "Labs Used:", LabsUsedListBox));
    right.Add(LabsUsedListBox, 1);
    AcquiredCreatedCombo = rhf::Combo(this, "AcquiredCreatedCombo");
    PaidForCombo = rhf::Combo(this, "PaidForCombo");
    auto& sources = right.AddForm();
    sources.AddRow(rhf::Caption(this, "Acquired Created:", AcquiredCreatedCombo), AcquiredCreatedCombo);
    sources.AddRow(rhf::Caption(this, "Paid For:", PaidForCombo), PaidForCombo);
}

void TReelHoldingsForm::BuildScreen2()
{
    using namespace ui;
    Screen2Sheet = AddSheet(ReelHoldingsPageControl, "Screen2Sheet", 2);
    auto& page = Screen2Sheet->SetRowLayout();

    auto& left = page.AddColumn();
    auto* tracks = rhf::Group(this, "SoundTrackInfoGroupBox", "Sound Track Info");
    auto& trackRows = tracks->SetFormLayout();
    // Entries 2 to 5 of kSources are the four tracks; 0 and 1, the two sources, stand on the first
    // page. An entry put in before the tracks would shift these bounds.
    for (int i = 2; i < 6; ++i) {
        // A reference to the form's own member, so the assignment below sets the member that
        // LoadValueLists and Choice use later.
        TComboBox*& combo = this->*rhf::kSources[i].Combo;
        combo = rhf::Combo(this, rhf::kSources[i].Name);
        trackRows.AddRow(rhf::Caption(this, rhf::kSources[i].Caption, combo), combo);
    }
    left.Add(tracks);
    left.Add(BuildDateInfo());
    left.AddStretch();

    // The condition in two columns, the number of splices last.
    auto& grid = page.AddGrid();
    const int count = static_cast<int>(std::size(rhf::kConditions));
    // One cell is added for the splices and the half is rounded up. With the 25 entries of the
    // table this is 27 / 2 = 13: entries 0-12 fill the first column, 13-24 rows 0-11 of the
    // second.
    const int perColumn = (count + 2) / 2;
    for (int i = 0; i < count; ++i) {
        const rhf::TConditionCombo& entry = rhf::kConditions[i];
        TComboBox*& combo = this->*entry.Combo;
        combo = rhf::Combo(this, entry.Name);
        // Each column of entries takes two grid columns, caption and box, hence the factor of 2:
        // entry 13, Brittleness, goes to row 0, column 2, with its box in column 3.
        const int column = (i / perColumn) * 2, row = i % perColumn;
        grid.Add(rhf::Caption(this, entry.Caption, combo), row, column);
        grid.Add(combo, row, column + 1);
    }
    ApproxNoEdit = rhf::Named<TEdit>(this, "ApproxNoEdit");
    // The remainder is the first free row of the second column: 25 % 13 = 12, right below Splice
    // Quality in row 11.
    grid.Add(rhf::Caption(this, "Approx. No:", ApproxNoEdit), count % perColumn, 2);
    grid.Add(ApproxNoEdit, count % perColumn, 3);
}

void TReelHoldingsForm::BuildScreen3()
{
    using namespace ui;
    Screen3Sheet = AddSheet(ReelHoldingsPageControl, "Screen3Sheet", 3);
    auto& page = Screen3Sheet->SetColumnLayout();
    OtherTechnicalNotesMemo = rhf::Memo(this, "OtherTechnicalNotesMemo");
    ReasonforArchiveDuplicationMemo = rhf::Memo(this, "ReasonforArchiveDuplicationMemo");
    page.Add(rhf::Caption(this, "Other Technical Notes:", OtherTechnicalNotesMemo));
    page.Add(OtherTechnicalNotesMemo, 1);
    page.Add(rhf::Caption(this, "Reason for Archive Duplication:", ReasonforArchiveDuplicationMemo));
    page.Add(ReasonforArchiveDuplicationMemo, 1);
}

// ---- filling

void TReelHoldingsForm::LoadValueLists()
{
    const auto add = [this](auto& control, ITemplateFieldManagerPtr lists, const char* section) {
        // choices_ owns the value choices. The plain pointers handed back stay good while the
        // vector grows, because growth moves the owning pointers and not the objects they point
        // to.
        choices_.push_back(std::make_unique<TKamsyValueChoice>(control, std::move(lists), section));
        return choices_.back().get();
    };
    reelFormat_ = add(*ReelFormatCombo, recordLists_, "REELBIB_FO");
    archiveStatus_ = add(*ArchiveStatusCombo, recordLists_, "REELBIB_AS");
    location_ = add(*LocationCombo, recordLists_, "REELBIB_LO");
    TTemplateManager recordFile(rhf::kRecordLists);
    // At this point only the choices for the first file have been added, so the loop may run over
    // all of them. Adding one for the other file above this line would load it from the wrong
    // place.
    for (const auto& choice : choices_) choice->Load(recordFile);

    // Marks where the choices of the second file begin, so that the later loop leaves those
    // already loaded alone.
    const size_t first = choices_.size();
    labs_ = add(*LabsUsedListBox, holdingsLists_, "REELHOLD_LU");
    // Each choice is also filed under its combo box, which is how ShowFields and BuildFields get
    // from a table entry to its choice.
    for (const rhf::TConditionCombo& entry : rhf::kSources)
        comboChoices_[this->*entry.Combo] = add(*(this->*entry.Combo), holdingsLists_, entry.Section);
    for (const rhf::TConditionCombo& entry : rhf::kConditions)
        comboChoices_[this->*entry.Combo] = add(*(this->*entry.Combo), holdingsLists_, entry.Section);
    TTemplateManager holdingsFile(rhf::kHoldingsLists);
    for (size_t i = first; i < choices_.size(); ++i) choices_[i]->Load(holdingsFile);
    // Every combo box on its first entry; the laboratories unpicked.
    for (const auto& choice : choices_)
        if (choice.get() != labs_) choice->SelectFirst();
}

// Meant for boxes from the two tables only: at() throws std::out_of_range for another one, such as
// ReelFormatCombo, whose choice is kept in reelFormat_.
TKamsyValueChoice* TReelHoldingsForm::Choice(ui::TComboBox* combo) const { return comboChoices_.at(combo); }

void TReelHoldingsForm::ShowReelNumber(const TMARCRec& reelBib)
{
    // A reel without an 852 has no number to show, and the controls keep what the constructor gave
    // them.
    if (!reelBib.FindTag(852, 0)) return;
    const std::string status = kamsy_text::Trim(TKamsyMARCAdapter::GetShelfMarkPart1(&reelBib));
    // The code is shown only if the list describes it; for an unknown or empty one the box stays
    // on its first entry. The same holds for the format below.
    if (!recordLists_->GetDescription("REELBIB_AS", status).empty()) archiveStatus_->ShowCode(status);
    const std::string format = kamsy_text::Trim(TKamsyMARCAdapter::GetShelfMarkPart2(&reelBib));
    if (!recordLists_->GetDescription("REELBIB_FO", format).empty()) reelFormat_->ShowCode(format);
    // The location goes in as text without a look-up, since it is a description and not a code
    // that the record holds; BuildFields saves it the same way.
    location_->ShowText(TKamsyMARCAdapter::GetShelfMarkPart3(&reelBib));
    EndNumberField->SetCaption(TKamsyMARCAdapter::GetShelfMarkPart4(&reelBib));
    PartNumberEdit->SetText(TKamsyMARCAdapter::GetMaterialsSpecified(&reelBib));
}

void TReelHoldingsForm::ShowFields(const IReelHoldingsFields& fields)
{
    // As in ShowReelNumber, a code that the list does not describe leaves the box as the
    // constructor set it.
    if (!recordLists_->GetDescription("REELBIB_AS", fields.GetArchiveStatus()).empty())
        archiveStatus_->ShowCode(fields.GetArchiveStatus());
    if (!recordLists_->GetDescription("REELBIB_FO", fields.GetReelFormat()).empty())
        reelFormat_->ShowCode(fields.GetReelFormat());
    location_->ShowText(fields.GetLocation());
    ShowPlaces(fields);
    const IListPtr labs = fields.GetLabsUsed();
    // One call for each stored laboratory, as the list box can have several picked at once. An
    // item that does not support the interface is skipped.
    for (int i = 0; i < labs->Count(); ++i)
        if (const auto lab = Supports<ILabsUsedFormat>(labs->GetItem(i))) labs_->ShowText(lab->GetName());
    for (const auto* table : {&rhf::kSources[0], &rhf::kConditions[0]}) {
        // The loop variable is a plain pointer and carries no length, so the size is chosen by
        // comparing addresses: 6 entries for kSources, 25 for kConditions. A third table would
        // need its own case here and in BuildFields.
        const size_t count = table == rhf::kSources ? std::size(rhf::kSources) : std::size(rhf::kConditions);
        for (size_t i = 0; i < count; ++i)
            Choice(this->*table[i].Combo)->ShowText((fields.*table[i].Get)());
    }
    ShowDates(fields);
    ApproxNoEdit->SetText(fields.GetApproxNo());
    OtherTechnicalNotesMemo->SetText(fields.GetOtherTechnicalNotes());
    ReasonforArchiveDuplicationMemo->SetText(fields.GetReasonForArchiveDuplication());
}

// ---- keys

void TReelHoldingsForm::FormKeyDown(ui::TKey& key, ui::TShiftState shift)
{
    // One control for each page, in page order, so the array has to follow the sheets when a page
    // is added or moved.
    ui::TControl* const first[] = {ArchiveStatusCombo, Track1Combo, OtherTechnicalNotesMemo};
    TurnPage(key, shift, ReelHoldingsPageControl, first);
}

// ---- saving

IReelHoldingsFieldsPtr TReelHoldingsForm::BuildFields() const
{
    // Starts from an empty model, so whatever is not set below stays empty and does not carry over
    // from the record being edited.
    auto fields = std::make_shared<TReelHoldingsFields>();
    // A status or format typed that the list lacks has no code.
    if (const std::string code = archiveStatus_->GetValue().Code; !code.empty()) fields->SetArchiveStatus(code);
    if (const std::string code = reelFormat_->GetValue().Code; !code.empty()) fields->SetReelFormat(code);
    // The location is saved as its description, while status and format above are saved as codes.
    // All three end up in the same 852 $j.
    fields->SetLocation(location_->GetValue().Description);
    ReadPlaces(*fields);
    for (const TKamsyListValue& lab : labs_->GetValues()) fields->AddLabUsed(lab.Description);
    for (const auto* table : {&rhf::kSources[0], &rhf::kConditions[0]}) {
        const size_t count = table == rhf::kSources ? std::size(rhf::kSources) : std::size(rhf::kConditions);
        // The description is taken as it stands, "?" included; leaving unrecorded values out of
        // the record is the converter's work.
        for (size_t i = 0; i < count; ++i)
            ((*fields).*table[i].Set)(Choice(this->*table[i].Combo)->GetValue().Description);
    }
    ReadDates(*fields);
    fields->SetApproxNo(ApproxNoEdit->GetText());
    fields->SetOtherTechnicalNotes(OtherTechnicalNotesMemo->GetText());
    fields->SetReasonForArchiveDuplication(ReasonforArchiveDuplicationMemo->GetText());
    return fields;
}

TPartialPtr<TMARCRec> TReelHoldingsForm::CreateRecord()
{
    // The reel is null unless the window was opened by NewFromReelBib. The converter accepts that
    // and then writes neither a 004 nor a 007.
    return TReelHoldingsConverter().CreateRecord(*BuildFields(), reelBibRecord_.get());
}

void TReelHoldingsForm::UpdateRecord(TMARCRec& record)
{
    // The reel plays no part in an update: the converter works on the stored record's own 007 and
    // leaves its 004 and 008 alone.
    const IReelHoldingsFieldsPtr fields = BuildFields();
    TReelHoldingsConverter().UpdateRecord(record, *fields);
}

void TReelHoldingsForm::RecordSaved(TConnection* answeredOn, const std::string& /*id*/, const std::string& /*type*/)
{
    // Only a window opened from a reel has anything more to do; for an edited record the work ends
    // here.
    if (!reelBibRecord_) return;
    TConnection* connection = GetObjectConnection(reelBibRecord_.get());
    // The reel's own connection comes first, then the one that answered the save, then the
    // window's. With none of them the reel is left as it is.
    if (!connection) connection = answeredOn ? answeredOn : GetConnection();
    if (!connection) return;
    // The reel as stored now, not the copy taken when the window opened:
    // whatever was saved to it since stays.
    const std::string controlNumber = TMARCGeneralAdapter::GetControlNumber(reelBibRecord_.get());
    // The application owns this form, so it would outlive the function if it were not freed at the
    // end. The search and the update both report into it, and their messages are shown together.
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(connection);
    const ISearchConnectionPtr on = SearchConnectionOf(*connection);
    TCommandRecord fetched;
    TRecordSearch search(controlNumber, false, "DEFAULT", 12101);
    // A failed search gives a null pointer here and an answer without a record one on the next
    // line; either way the update is skipped. The pointers lead into fetched, which therefore has
    // to stay in scope until the clone is made.
    TXarRecord* found = search.Execute(on, *messages, fetched) ? fetched.XarRecord() : nullptr;
    TMARCRec* stored = found ? found->GetMARCRecord() : nullptr;
    if (stored) {
        // The fetched record belongs to the search's answer, so the change is made on a copy,
        // which is then tied to the connection again.
        TPartialPtr<TMARCRec> reel = stored->Clone();
        reel->SetOwner(connection);
        // Takes out the reel number that ShowReelNumber read into the window; the new holdings
        // record now carries it in its own 852.
        reel->DeleteTag(852, 0);
        TRecordESUpdate update(2, reel.get(), controlNumber);
        TCommandRecord saved;
        update.Execute(on, *messages, saved);
    }
    messages->ShowIfNotEmpty();
    // A save without a message leaves no window behind.
    TMsgDispForm::FreeIfNotShown(messages->GetReporter());
}

// ---- openers

TReelHoldingsForm* TReelHoldingsForm::NewFromReelBib(const TMARCRec& reelBib, TConnection* connection)
{
    // Without a connection given, the reel's own is used; if it has none either, the constructor
    // falls back to the current module's.
    if (!connection) connection = GetObjectConnection(&reelBib);
    auto* form = ui::Create<TReelHoldingsForm>(&ui::Application(), connection);
    // This has to follow the construction, which sets each combo box to its first entry and would
    // otherwise overwrite the number.
    form->ShowReelNumber(reelBib);
    // The window keeps a copy because it stays open after this call, while the reel belongs to the
    // caller.
    form->reelBibRecord_ = reelBib.Clone();
    // The converter fetches the accession over the reel's connection, so a copy without an owner
    // would give "z" as the way of acquisition in the 008. RecordSaved looks here first as well.
    if (TConnection* on = form->GetConnection()) form->reelBibRecord_->SetOwner(on);
    form->Show();
    return form;
}

TReelHoldingsForm* TReelHoldingsForm::EditRecord(TPartialPtr<TMARCRec> record)
{
    if (!record) return nullptr;
    // The values and the connection are both read before the record is moved into the window
    // below; afterwards the local pointer must not be used.
    const IReelHoldingsFieldsPtr fields = TReelHoldingsConverter().ReadRecord(*record);
    TConnection* connection = GetObjectConnection(record.get());
    auto* form = ui::Create<TReelHoldingsForm>(&ui::Application(), connection);
    form->TakeStoredRecord(std::move(record));
    // Comes after the construction, so that the stored values replace the first entries and
    // starting dates set there. No reel is attached, which is why a later save leaves the reel
    // untouched.
    form->ShowFields(*fields);
    form->Show();
    return form;
}

}  // namespace halvex
