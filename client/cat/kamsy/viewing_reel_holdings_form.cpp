/*
 * Builds the three-page viewing-copy window and carries its values between the controls, the plain
 * fields model and the MARC record. Opening a stored copy reads the record into fields and the
 * fields into controls. Saving goes the other way: BuildFields makes a fresh model from the
 * controls, and the converter turns it into a new record or applies it to the stored one.
 * BuildFields also sets item_, which RecordSaved reads together with newCopy_ to decide whether
 * the copy gets an item. The value choices must be loaded before fields are shown or built.
 */
#include "client/cat/kamsy/viewing_reel_holdings_form.h"

#include <utility>

#include "client/cat/kamsy/kamsy_form_controls.h"
#include "client/cat/kamsy/view_reel_holdings_converter.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/shell/module_actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

namespace viewing_form {

constexpr const char* kValueLists = "VIEWHOLD.TXT";

using namespace ui;
using kamsy_controls::Caption;
using kamsy_controls::Group;
using kamsy_controls::Memo;
using kamsy_controls::Named;

// Pick-only: a value the list lacks gets an entry of its own.
TComboBox* Combo(TComponent* owner, const char* name)
{
    auto* combo = Named<TComboBox>(owner, name);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    return combo;
}

}  // namespace viewing_form

namespace vf = viewing_form;

// The order of the steps matters: the pages create the combos, LoadValueLists then binds to them,
// and the openers fill in a stored copy only after construction. A null connection falls back to
// the module's current one.
TViewingReelHoldingsForm::TViewingReelHoldingsForm(ui::TComponent* owner, TConnection* connection)
    : TKamsyHoldingsForm(owner), lists_(std::make_shared<TTemplateFieldManager>())
{
    using namespace ui;
    SetUniqueName("ViewingReelHoldingsForm");
    SetCaption("Edit Viewing Reel Holdings");
    SetPosition(TPosition::poScreenCenter);
    SetConnection(connection ? connection : CurrentModuleConnection());

    ViewReelHoldingsPageControl = vf::Named<TPageControl>(this, "ViewReelHoldingsPageControl");
    BuildScreen1();
    BuildScreen2();
    BuildScreen3();
    auto& column = SetColumnLayout();
    column.Add(ViewReelHoldingsPageControl, 1);
    AddButtonRow(column);

    LoadValueLists();
    StartDates();
    // Every viewing copy is saved masked.
    MaskedCheckBox->SetChecked(true);
    MaskedCheckBox->SetEnabled(false);
    ViewReelHoldingsPageControl->SetActivePageIndex(0);
    SetActiveControl(ArchiveStatusCombo);

    // Key preview lets the form see a key before the focused control does, so FormKeyDown can turn
    // pages from inside an edit or memo.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { FormKeyDown(key, shift); };
    // In front and active, the focus on the archive status.
    OnShow = [this](TObject*) { BringToFront(); };
}

TViewingReelHoldingsForm::~TViewingReelHoldingsForm() = default;

void TViewingReelHoldingsForm::BuildScreen1()
{
    using namespace ui;
    Screen1Sheet = AddSheet(ViewReelHoldingsPageControl, "Screen1Sheet", 1);
    auto& page = Screen1Sheet->SetRowLayout();
    // Pick-only, as every list of this window.
    BuildReelNumber(page.AddColumn(), TComboBoxStyle::csDropDownList, "End Num:");

    auto& right = page.AddColumn();
    auto& details = right.AddForm();
    FootageEdit = vf::Named<TEdit>(this, "FootageEdit");
    ApproxCheckBox = vf::Named<TCheckBox>(this, "ApproxCheckBox");
    ApproxCheckBox->SetCaption("Approx.");
    // The check box shares this row because it qualifies the number: 1200 with the box ticked is
    // stored as 1200 [approx.].
    auto& footage = details.AddBoxRow(vf::Caption(this, "Footage:", FootageEdit));
    footage.Add(FootageEdit);
    footage.Add(ApproxCheckBox);
    MinEdit = vf::Named<TEdit>(this, "MinEdit");
    SecEdit = vf::Named<TEdit>(this, "SecEdit");
    // The minutes are a total and may pass 59: the converter writes 75 and 5 as 011505.
    auto& time = details.AddBoxRow(vf::Caption(this, "Running Time:", MinEdit));
    time.Add(MinEdit);
    auto* between = new TLabel(this);
    between->SetCaption(" : ");
    time.Add(between);
    time.Add(SecEdit);
    auto* hint = new TLabel(this);
    hint->SetCaption("Min:Sec");
    time.Add(hint);
    PlaySpeedCombo = vf::Combo(this, "PlaySpeedCombo");
    StereoMonoCombo = vf::Combo(this, "StereoMonoCombo");
    DolbyCombo = vf::Combo(this, "DolbyCombo");
    AspectRatioEdit = vf::Named<TEdit>(this, "AspectRatioEdit");
    details.AddRow(vf::Caption(this, "Play Speed:", PlaySpeedCombo), PlaySpeedCombo);
    details.AddRow(vf::Caption(this, "Stereo-Mono:", StereoMonoCombo), StereoMonoCombo);
    details.AddRow(vf::Caption(this, "Dolby:", DolbyCombo), DolbyCombo);
    details.AddRow(vf::Caption(this, "Aspect Ratio:", AspectRatioEdit), AspectRatioEdit);
    right.AddStretch();
}

void TViewingReelHoldingsForm::BuildScreen2()
{
    using namespace ui;
    Screen2Sheet = AddSheet(ViewReelHoldingsPageControl, "Screen2Sheet", 2);
    auto& page = Screen2Sheet->SetRowLayout();

    auto& left = page.AddColumn();
    SoundQualityCombo = vf::Combo(this, "SoundQualityCombo");
    PreservedCombo = vf::Combo(this, "PreservedCombo");
    auto& states = left.AddForm();
    states.AddRow(vf::Caption(this, "Sound Quality:", SoundQualityCombo), SoundQualityCombo);
    states.AddRow(vf::Caption(this, "Preserved:", PreservedCombo), PreservedCombo);
    ActionTakenMemo = vf::Memo(this, "ActionTakenMemo");
    ActionRequiredMemo = vf::Memo(this, "ActionRequiredMemo");
    OtherTechnicalNotesMemo = vf::Memo(this, "OtherTechnicalNotesMemo");
    // The first pair must keep its explicit type, because the braced pairs after it take their
    // type from it.
    for (const auto& [text, memo] : {std::pair<const char*, TMemo*>{"Action Taken:", ActionTakenMemo},
                                     {"Action Required:", ActionRequiredMemo},
                                     {"Other Technical Notes:", OtherTechnicalNotesMemo}}) {
        left.Add(vf::Caption(this, text, memo));
        left.Add(memo, 1);
    }

    auto& right = page.AddColumn();
    right.Add(BuildDateInfo());
    right.AddStretch();
}

void TViewingReelHoldingsForm::BuildScreen3()
{
    using namespace ui;
    Screen3Sheet = AddSheet(ViewReelHoldingsPageControl, "Screen3Sheet", 3);
    auto& page = Screen3Sheet->SetColumnLayout();
    ReasonForArchiveDupMemo = vf::Memo(this, "ReasonForArchiveDupMemo");
    NotesMemo = vf::Memo(this, "NotesMemo");
    page.Add(vf::Caption(this, "Reason for Archive Duplication:", ReasonForArchiveDupMemo));
    page.Add(ReasonForArchiveDupMemo, 1);
    page.Add(vf::Caption(this, "Notes:", NotesMemo));
    page.Add(NotesMemo, 1);
    auto* host = vf::Group(this, "HostInfoGroupBox", "Host Info");
    // These two edits also decide about the item: BuildFields allows one only while both are
    // empty.
    HostBibIdEdit = vf::Named<TEdit>(this, "HostBibIdEdit");
    HostReelItemEdit = vf::Named<TEdit>(this, "HostReelItemEdit");
    auto& ids = host->SetFormLayout();
    ids.AddRow(vf::Caption(this, "Host Bib Id:", HostBibIdEdit), HostBibIdEdit);
    ids.AddRow(vf::Caption(this, "Host Reel Item Barcode:", HostReelItemEdit), HostReelItemEdit);
    page.Add(host);
}

// ---- filling

void TViewingReelHoldingsForm::LoadValueLists()
{
    // Pairs each combo with its section of the list file. The combos of the first two pages must
    // exist by now, since their pointers are copied here.
    const std::pair<ui::TComboBox*, const char*> sections[] = {
        {ArchiveStatusCombo, "VIEWHOLD_AS"}, {ReelFormatCombo, "VIEWHOLD_FO"}, {LocationCombo, "VIEWHOLD_LO"},
        {PlaySpeedCombo, "VIEWHOLD_PS"},     {StereoMonoCombo, "VIEWHOLD_SM"}, {DolbyCombo, "VIEWHOLD_DO"},
        {SoundQualityCombo, "VIEWHOLD_SQ"},  {PreservedCombo, "VIEWHOLD_PR"}};
    for (const auto& [combo, section] : sections) {
        // choices_ owns the objects and comboChoices_ only points at them. Each has its own heap
        // allocation, so the pointers stay valid while the vector grows.
        choices_.push_back(std::make_unique<TKamsyValueChoice>(*combo, lists_, section));
        comboChoices_[combo] = choices_.back().get();
    }
    TTemplateManager file(vf::kValueLists);
    for (const auto& choice : choices_) choice->Load(file);
    // Gives each list a starting entry once all sections are loaded. ShowFields runs later, so a
    // stored copy's values are put over these.
    for (const auto& choice : choices_) choice->SelectFirst();
}

void TViewingReelHoldingsForm::ShowFields(const IViewReelHoldingsFields& fields)
{
    // Status and format are kept as codes, unlike the six texts below. A code without a
    // description in the list is passed over, and the combo stays as LoadValueLists left it.
    if (!lists_->GetDescription("VIEWHOLD_AS", fields.GetArchiveStatus()).empty())
        comboChoices_[ArchiveStatusCombo]->ShowCode(fields.GetArchiveStatus());
    if (!lists_->GetDescription("VIEWHOLD_FO", fields.GetReelFormat()).empty())
        comboChoices_[ReelFormatCombo]->ShowCode(fields.GetReelFormat());
    // These six are kept by description, so the text is handed over without a lookup. The pairs
    // hold their own copies of the strings, which live until the loop ends.
    for (const auto& [combo, value] : {std::pair{LocationCombo, fields.GetLocation()},
                                       {PlaySpeedCombo, fields.GetPlaySpeed()},
                                       {StereoMonoCombo, fields.GetStereoMono()},
                                       {DolbyCombo, fields.GetDolby()},
                                       {SoundQualityCombo, fields.GetSoundQuality()},
                                       {PreservedCombo, fields.GetPreserved()}})
        comboChoices_[combo]->ShowText(value);
    // Counterpart of ReadPlaces in BuildFields, as ShowDates is of ReadDates. Each save starts
    // from an empty model, so a value shown here but not read back there would be missing from it.
    ShowPlaces(fields);
    FootageEdit->SetText(fields.GetFootage());
    ApproxCheckBox->SetChecked(fields.GetApprox());
    MinEdit->SetText(fields.GetRunMinutes());
    SecEdit->SetText(fields.GetRunSeconds());
    AspectRatioEdit->SetText(fields.GetAspectRatio());
    ActionTakenMemo->SetText(fields.GetActionTaken());
    ActionRequiredMemo->SetText(fields.GetActionRequired());
    OtherTechnicalNotesMemo->SetText(fields.GetOtherTechnicalNotes());
    ShowDates(fields);
    ReasonForArchiveDupMemo->SetText(fields.GetReasonForArchiveDup());
    NotesMemo->SetText(fields.GetNotes());
    HostBibIdEdit->SetText(fields.GetHostBibId());
    HostReelItemEdit->SetText(fields.GetHostReelItemBarcode());
}

// ---- keys

void TViewingReelHoldingsForm::FormKeyDown(ui::TKey& key, ui::TShiftState shift)
{
    // One control for each page, in page order: the entry at index 1 belongs to the second page. A
    // new or moved page needs the same change here.
    ui::TControl* const first[] = {ArchiveStatusCombo, SoundQualityCombo, ReasonForArchiveDupMemo};
    TurnPage(key, shift, ViewReelHoldingsPageControl, first);
}

// ---- saving

IViewReelHoldingsFieldsPtr TViewingReelHoldingsForm::BuildFields()
{
    // Starts from a new model on each save, so nothing carries over from the fields last shown. As
    // a side effect it recomputes item_, and one filled host edit is enough to make that false:
    // bib id 200 with an empty barcode means no item.
    auto fields = std::make_shared<TViewReelHoldingsFields>();
    if (const std::string code = comboChoices_[ArchiveStatusCombo]->GetValue().Code; !code.empty())
        fields->SetArchiveStatus(code);
    if (const std::string code = comboChoices_[ReelFormatCombo]->GetValue().Code; !code.empty())
        fields->SetReelFormat(code);
    fields->SetLocation(comboChoices_[LocationCombo]->GetValue().Description);
    ReadPlaces(*fields);
    fields->SetFootage(FootageEdit->GetText());
    fields->SetApprox(ApproxCheckBox->GetChecked());
    fields->SetStereoMono(comboChoices_[StereoMonoCombo]->GetValue().Description);
    fields->SetRunMinutes(MinEdit->GetText());
    fields->SetRunSeconds(SecEdit->GetText());
    fields->SetDolby(comboChoices_[DolbyCombo]->GetValue().Description);
    fields->SetPlaySpeed(comboChoices_[PlaySpeedCombo]->GetValue().Description);
    fields->SetAspectRatio(AspectRatioEdit->GetText());
    fields->SetSoundQuality(comboChoices_[SoundQualityCombo]->GetValue().Description);
    fields->SetPreserved(comboChoices_[PreservedCombo]->GetValue().Description);
    ReadDates(*fields);
    fields->SetActionTaken(ActionTakenMemo->GetText());
    fields->SetActionRequired(ActionRequiredMemo->GetText());
    fields->SetOtherTechnicalNotes(OtherTechnicalNotesMemo->GetText());
    fields->SetReasonForArchiveDup(ReasonForArchiveDupMemo->GetText());
    fields->SetNotes(NotesMemo->GetText());
    fields->SetHostBibId(HostBibIdEdit->GetText());
    fields->SetHostReelItemBarcode(HostReelItemEdit->GetText());
    // A reel bound with a host has its item there.
    item_ = HostBibIdEdit->GetText().empty() && HostReelItemEdit->GetText().empty();
    return fields;
}

TPartialPtr<TMARCRec> TViewingReelHoldingsForm::CreateRecord()
{
    // titleRecord_ is set only by NewFromTitle and is null otherwise; the converter takes null for
    // no title. The window keeps ownership and only lends the pointer.
    return TViewReelHoldingsConverter().CreateRecord(*BuildFields(), titleRecord_.get());
}

void TViewingReelHoldingsForm::UpdateRecord(TMARCRec& record)
{
    const IViewReelHoldingsFieldsPtr fields = BuildFields();
    // No title is passed, because an update keeps the 004 link the record already has.
    TViewReelHoldingsConverter().UpdateRecord(record, *fields);
}

void TViewingReelHoldingsForm::RecordSaved(TConnection* answeredOn, const std::string& id, const std::string& type)
{
    // Only a new copy the server has just saved gets an item.
    if (!newCopy_ || !item_) return;
    // The connection that answered the save comes first, the window's own is the fallback.
    // BuildItem throws EConvertError for an id that is no number, such as 12a, and newCopy_ then
    // stays true.
    TItemBuilder::BuildItem(id, type, answeredOn ? answeredOn : GetConnection());
    // Cleared only after the item call returns, so further saves in this window do not build a
    // second one. A copy bound with a host leaves earlier with the flag still set, so a later save
    // with both host edits empty still builds its item.
    newCopy_ = false;
}

// ---- openers

TViewingReelHoldingsForm* TViewingReelHoldingsForm::NewFromTitle(const TMARCRec& title, TConnection* connection)
{
    // Without a connection from the caller the title's own is used; if that is null too, the
    // constructor takes the module's current one.
    if (!connection) connection = GetObjectConnection(&title);
    auto* form = ui::Create<TViewingReelHoldingsForm>(&ui::Application(), connection);
    // The clone frees the window from the lifetime of the caller's record, which may end before
    // the first save needs the title.
    form->titleRecord_ = title.Clone();
    form->newCopy_ = true;
    form->Show();
    return form;
}

TViewingReelHoldingsForm* TViewingReelHoldingsForm::EditRecord(TPartialPtr<TMARCRec> record)
{
    if (!record) return nullptr;
    // Read before the window exists, so a record that fails to read leaves no half-filled window
    // behind.
    const IViewReelHoldingsFieldsPtr fields = TViewReelHoldingsConverter().ReadRecord(*record);
    // Must be fetched before the record is moved into the form below, after which this pointer is
    // empty.
    TConnection* connection = GetObjectConnection(record.get());
    auto* form = ui::Create<TViewingReelHoldingsForm>(&ui::Application(), connection);
    form->TakeStoredRecord(std::move(record));
    // The constructor has already loaded the lists, which the code lookups in ShowFields depend
    // on. newCopy_ stays false here, so saving a stored copy builds no item.
    form->ShowFields(*fields);
    form->Show();
    return form;
}

}  // namespace halvex
