/*
 * Builds and runs the four-page window in which a reel's catalogue record is entered or edited.
 * For a stored record the converter reads a field model, which ShowFields spreads over the
 * controls; BuildFields later gathers the controls into a fresh model from which a record is
 * created or updated. The combo and list boxes work through the choices in choices_, which share
 * lists_. Title links live apart in linksRecord_, which feeds both the grid and the saved fields,
 * while addedTitles_ keeps the titles dropped here for RecordSaved. The controls must exist before
 * LoadValueLists, and the stored record must be taken before ShowFields.
 */
#include "client/cat/kamsy/kamsy_form_controls.h"
#include "client/cat/kamsy/kamsy_text.h"
#include "client/cat/kamsy/reel_bib_form.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "client/cat/kamsy/accession_bib_converter.h"
#include "client/cat/kamsy/cataloging_source_field_builder.h"
#include "client/cat/kamsy/reel_bib_converter.h"
#include "client/cat/kamsy/reel_bib_runtime_calculator.h"
#include "client/cat/kamsy/title_bib_relationship_field_builder.h"
#include "client/cat/kamsy_marc_adapter.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/search_link.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/module_actions.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/drag.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace reel_form {

// Opened once by LoadValueLists; each choice then loads its own section from it.
constexpr const char* kValueListFile = "REELBIB.TXT";
constexpr int kLinkedTitlesView = 20027;

using namespace ui;
using kamsy_controls::Caption;
using kamsy_controls::LeaderChar;
using kamsy_controls::Named;
using kamsy_text::LinkPrefix;

// Every combo box of the window takes typed text as well as an entry.
TComboBox* Combo(TComponent* owner, const char* name)
{
    auto* combo = Named<TComboBox>(owner, name);
    combo->SetStyle(TComboBoxStyle::csDropDown);
    return combo;
}

// Several entries may be selected at once, which is why BuildFields collects these boxes with
// GetValues and not with the GetValue used for the combos.
TListBox* MultiList(TComponent* owner, const char* name)
{
    auto* list = Named<TListBox>(owner, name);
    list->SetMultiSelect(true);
    return list;
}

TMemo* Memo(TComponent* owner, const char* name)
{
    auto* memo = Named<TMemo>(owner, name);
    memo->SetScrollBars(TScrollStyle::ssVertical);
    // The width is as good as unlimited, but the height stops at 80 so that a memo cannot push the
    // other rows off its page.
    memo->SetMaxSize(10000, 80);
    return memo;
}

TGroupBox* Group(TComponent* owner, const char* name, const char* caption)
{
    auto* group = Named<TGroupBox>(owner, name);
    group->SetCaption(caption);
    return group;
}

// A whole number as typed (blanks around it allowed); -1 for anything else.
long long WholeNumberOr(const std::string& text)
{
    // Only the space character counts as a blank, so a tab makes the text invalid. For " 24 " the
    // scan runs from index 1 to index 2 and gives 24.
    size_t at = text.find_first_not_of(' ');
    const size_t end = text.find_last_not_of(' ');
    // Must come before text[at] is read: for empty or all-blank text both positions are npos.
    if (at == std::string::npos) return -1;
    bool negative = false;
    // Steps over one sign at most. "+12" gives 12, while "--5" fails at the second minus, which is
    // not a digit.
    if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
    // A sign with nothing after it, such as "-", ends here.
    if (at > end) return -1;
    long long value = 0;
    for (; at <= end; ++at) {
        if (text[at] < '0' || text[at] > '9') return -1;
        value = value * 10 + (text[at] - '0');
        // Checked after each digit, so value is at most INT_MAX before the next multiplication and
        // long long cannot overflow. "2147483647" passes; "2147483648" gives -1.
        if (value > INT_MAX) return -1;
    }
    return negative ? -value : value;
}

}  // namespace reel_form

namespace rf = reel_form;

// Sets up the state shared by the methods below: lists_, shared with the choices, and
// linksRecord_, a MARC 21 record that serves only to hold the 787 links. It starts empty, so a new
// reel has no links until a title is dropped on the grid.
TReelBibForm::TReelBibForm(ui::TComponent* owner, TConnection* connection)
    : TKamsyLevelForm(owner), lists_(std::make_shared<TTemplateFieldManager>()),
      linksRecord_(MakePartial<TMARCRec>(kMARC21RecordSyntax))
{
    using namespace ui;
    SetUniqueName("ReelBibForm");
    SetCaption("Edit Reel Bib");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    // Without a connection from the opener the window falls back on the module's current one.
    SetConnection(connection ? connection : CurrentModuleConnection());

    PageControl = rf::Named<TPageControl>(this, "PageControl");
    // The sheets join PageControl in this order, and FormKeyDown relies on it when it picks the
    // first control of a page by its index.
    BuildScreen1();
    BuildScreen2();
    BuildScreen3();
    BuildScreen4();
    auto& column = SetColumnLayout();
    column.Add(PageControl, 1);
    AddButtonRow(column);

    CannotComputeRunTimeMessage = new TMessageString(
        this, "CannotComputeRunTimeMessage",
        "In order to compute the running time, the reel format, footage, and frame rate must be specified.");

    // Has to follow the four build calls, because each choice is bound to a control that they
    // create. It also gives the combos their starting entries, which ShowFields may replace later.
    LoadValueLists();
    MaskedCheckBox->SetChecked(true);
    PageControl->SetActivePageIndex(0);
    SetActiveControl(TitleEdit);

    // Lets the form see key presses before the focused control does; without it Ctrl+Tab would not
    // reach FormKeyDown from inside an edit.
    SetKeyPreview(true);
    OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnShow = [this](TObject*) { BringToFront(); };
}

// The drop handler captures this form, so it is taken off the grid before the form goes away.
// Otherwise a later drop could call into a destroyed object.
TReelBibForm::~TReelBibForm() { ui::SetDropTarget(LinkedTitlesGrid, nullptr); }

void TReelBibForm::BuildScreen1()
{
    using namespace ui;
    Screen1Sheet = rf::Named<TTabSheet>(this, "Screen1Sheet");
    Screen1Sheet->SetCaption("Screen 1 of 4");
    Screen1Sheet->SetPageControl(PageControl);
    auto& page = Screen1Sheet->SetColumnLayout();

    TitleEdit = rf::Named<TEdit>(this, "TitleEdit");
    SeriesTitleEdit = rf::Named<TEdit>(this, "SeriesTitleEdit");
    auto& titles = page.AddForm();
    titles.AddRow(rf::Caption(this, "Title:", TitleEdit), TitleEdit);
    titles.AddRow(rf::Caption(this, "Series Title:", SeriesTitleEdit), SeriesTitleEdit);

    auto& groups = page.AddRow();
    ReelInfoGroupBox = rf::Group(this, "ReelInfoGroupBox", "Reel Info");
    MinutesEdit = rf::Named<TEdit>(this, "MinutesEdit");
    SecondsEdit = rf::Named<TEdit>(this, "SecondsEdit");
    FootageEdit = rf::Named<TEdit>(this, "FootageEdit");
    ApproxCheckBox = rf::Named<TCheckBox>(this, "ApproxCheckBox");
    ApproxCheckBox->SetCaption("Approx.");
    DerivedFromFootageCheckBox = rf::Named<TCheckBox>(this, "DerivedFromFootageCheckBox");
    DerivedFromFootageCheckBox->SetCaption("Derived From Footage");
    CalculateRunTimeButton = rf::Named<TButton>(this, "CalculateRunTimeButton");
    CalculateRunTimeButton->SetCaption("Calculate Running Time");
    CalculateRunTimeButton->OnClick = [this](TObject* sender) { CalculateRunTimeButtonClick(sender); };
    auto& info = ReelInfoGroupBox->SetFormLayout();
    auto& time = info.AddBoxRow(rf::Caption(this, "Running Time:", MinutesEdit));
    time.Add(MinutesEdit);
    // The form is passed as owner and frees the label, so no member needs to keep it.
    auto* between = new TLabel(this);
    between->SetCaption(" : ");
    time.Add(between);
    time.Add(SecondsEdit);
    auto* unit = new TLabel(this);
    unit->SetCaption("Min:Sec");
    time.Add(unit);
    auto& footage = info.AddBoxRow(rf::Caption(this, "Footage:", FootageEdit));
    footage.Add(FootageEdit);
    footage.Add(ApproxCheckBox);
    info.AddRow(DerivedFromFootageCheckBox);
    info.AddRow(CalculateRunTimeButton);
    groups.Add(ReelInfoGroupBox, 1);

    ReelNumberGroupBox = rf::Group(this, "ReelNumberGroupBox", "Reel Number");
    ArchiveStatusCombo = rf::Combo(this, "ArchiveStatusCombo");
    ReelFormatCombo = rf::Combo(this, "ReelFormatCombo");
    LocationCombo = rf::Combo(this, "LocationCombo");
    EndNumberField = rf::Named<TEdit>(this, "EndNumberField");
    // The end number is shown but cannot be typed, and the Tab key passes over it. ShowFields
    // fills it and BuildFields sends the same text back, so a stored number survives an edit.
    EndNumberField->SetReadOnly(true);
    EndNumberField->SetTabStop(false);
    PartNumberEdit = rf::Named<TEdit>(this, "PartNumberEdit");
    StockDateEdit = rf::Named<TEdit>(this, "StockDateEdit");
    auto& number = ReelNumberGroupBox->SetFormLayout();
    // Only the first pair spells out its type. The list takes its element type from that pair, so
    // the others can stay in plain braces and combos and edits alike become TControl*. The rows
    // appear in the order given here.
    for (const auto& [text, control] : {std::pair<const char*, TControl*>{"Archive Status:", ArchiveStatusCombo},
                                        {"Reel Format:", ReelFormatCombo},
                                        {"Location:", LocationCombo},
                                        {"End Num:", EndNumberField},
                                        {"Part Number:", PartNumberEdit},
                                        {"Stock Date:", StockDateEdit}})
        number.AddRow(rf::Caption(this, text, control), control);
    groups.Add(ReelNumberGroupBox, 1);
    page.AddStretch();
}

void TReelBibForm::BuildScreen2()
{
    using namespace ui;
    Screen2Sheet = rf::Named<TTabSheet>(this, "Screen2Sheet");
    Screen2Sheet->SetCaption("Screen 2 of 4");
    Screen2Sheet->SetPageControl(PageControl);
    auto& page = Screen2Sheet->SetRowLayout();

    auto& lists = page.AddGrid();
    StockTypeListBox = rf::MultiList(this, "StockTypeListBox");
    SoundSilentListBox = rf::MultiList(this, "SoundSilentListBox");
    ColorTypeListBox = rf::MultiList(this, "ColorTypeListBox");
    BaseTypeListBox = rf::MultiList(this, "BaseTypeListBox");
    TintToneListBox = rf::MultiList(this, "TintToneListBox");
    ColorMethodListBox = rf::MultiList(this, "ColorMethodListBox");
    // The order decides the place in the grid: the first three boxes form the upper band, the last
    // three the lower one.
    const std::pair<const char*, TListBox*> boxes[] = {
        {"Stock Type:", StockTypeListBox}, {"Sound/Silent:", SoundSilentListBox},
        {"Colour Type:", ColorTypeListBox}, {"Base Type:", BaseTypeListBox},
        {"Tint Tone:", TintToneListBox},   {"Colour Method:", ColorMethodListBox}};
    for (int i = 0; i < 6; ++i) {
        // Each band takes two grid rows, one for captions and one for boxes. Tint Tone has i = 4,
        // so row = (4 / 3) * 2 = 2 and column = 4 % 3 = 1: its caption goes to row 2 and its box
        // to row 3, both in column 1.
        const int row = (i / 3) * 2, column = i % 3;
        lists.Add(rf::Caption(this, boxes[i].first, boxes[i].second), row, column);
        boxes[i].second->SetMinSize(150, 100);
        lists.Add(boxes[i].second, row + 1, column);
    }

    auto& right = page.AddColumn();
    AspectRatioEdit = rf::Named<TEdit>(this, "AspectRatioEdit");
    FrameRateEdit = rf::Named<TEdit>(this, "FrameRateEdit");
    StereoMonoCombo = rf::Combo(this, "StereoMonoCombo");
    PlaySpeedCombo = rf::Combo(this, "PlaySpeedCombo");
    DolbyCombo = rf::Combo(this, "DolbyCombo");
    CanSizeCombo = rf::Combo(this, "CanSizeCombo");
    SignalCombo = rf::Combo(this, "SignalCombo");
    auto& details = right.AddForm();
    for (const auto& [text, control] : {std::pair<const char*, TControl*>{"Aspect Ratio:", AspectRatioEdit},
                                        {"Frame Rate:", FrameRateEdit},
                                        {"Stereo-Mono:", StereoMonoCombo},
                                        {"Play Speed:", PlaySpeedCombo},
                                        {"Dolby:", DolbyCombo},
                                        {"Can Size:", CanSizeCombo},
                                        {"Signal Type:", SignalCombo}})
        details.AddRow(rf::Caption(this, text, control), control);
    auto* timecodes = rf::Group(this, "TimecodeInfoGroupBox", "Timecode Info");
    TimecodeCombo = rf::Combo(this, "TimecodeCombo");
    BurnInTimeCodeCheckBox = rf::Named<TCheckBox>(this, "BurnInTimeCodeCheckBox");
    BurnInTimeCodeCheckBox->SetCaption("Burnt-in timecode");
    auto& timecode = timecodes->SetFormLayout();
    timecode.AddRow(rf::Caption(this, "Timecode:", TimecodeCombo), TimecodeCombo);
    timecode.AddRow(BurnInTimeCodeCheckBox);
    right.Add(timecodes);
    right.AddStretch();
}

void TReelBibForm::BuildScreen3()
{
    using namespace ui;
    Screen3Sheet = rf::Named<TTabSheet>(this, "Screen3Sheet");
    Screen3Sheet->SetCaption("Screen 3 of 4");
    Screen3Sheet->SetPageControl(PageControl);
    auto& page = Screen3Sheet->SetColumnLayout();
    ReelStatusCombo = rf::Combo(this, "ReelStatusCombo");
    ProductionStatusCombo = rf::Combo(this, "ProductionStatusCombo");
    NotesMemo = rf::Memo(this, "NotesMemo");
    // Enter goes to the window (its default button), not into the notes.
    NotesMemo->SetWantReturns(false);
    WithdrawnCombo = rf::Combo(this, "WithdrawnCombo");
    PreservedCombo = rf::Combo(this, "PreservedCombo");
    ActionTakenMemo = rf::Memo(this, "ActionTakenMemo");
    ActionRequiredMemo = rf::Memo(this, "ActionRequiredMemo");
    ShotlistCombo = rf::Combo(this, "ShotlistCombo");
    auto& form = page.AddForm();
    for (const auto& [text, control] : {std::pair<const char*, TControl*>{"Reel Status:", ReelStatusCombo},
                                        {"Production Status:", ProductionStatusCombo},
                                        {"Notes:", NotesMemo},
                                        {"Withdrawn:", WithdrawnCombo},
                                        {"Preserved:", PreservedCombo},
                                        {"Action Taken:", ActionTakenMemo},
                                        {"Action Required:", ActionRequiredMemo},
                                        {"Shotlist:", ShotlistCombo}})
        form.AddRow(rf::Caption(this, text, control), control);
    page.AddStretch();
}

void TReelBibForm::BuildScreen4()
{
    using namespace ui;
    Screen4Sheet = rf::Named<TTabSheet>(this, "Screen4Sheet");
    Screen4Sheet->SetCaption("Screen 4 of 4");
    Screen4Sheet->SetPageControl(PageControl);
    auto& page = Screen4Sheet->SetColumnLayout();

    auto* linked = rf::Group(this, "LinkedTitlesGroupBox", "Linked Titles");
    LinkedTitlesGrid = rf::Named<TPersistentGrid>(this, "LinkedTitlesGrid");
    PrepareLabelValueGrid(*LinkedTitlesGrid, this, "LinkedTitles", 0, 440);
    LinkedTitlesGrid->SetScrollBars(TScrollStyle::ssVertical);
    LinkedTitlesGrid->OnCellClick = [this](TObject*, int column, int row) { LinkedTitlesGridCellClick(column, row); };
    // Makes the links usable without a mouse: Space or Return acts like a click in column 1 of the
    // current row. The key is then cleared, so that nothing handling it afterwards sees the press
    // again.
    LinkedTitlesGrid->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key == vk::Space || key == vk::Return) {
            LinkedTitlesGridCellClick(1, LinkedTitlesGrid->GetRow());
            key = 0;
        }
    };
    // Over and drop arrive in one callback here, so the handler asks LinkedTitlesGridDragOver
    // first and drops only if that agrees. The capture of this form is what the destructor has to
    // undo.
    SetDropTarget(LinkedTitlesGrid, [this](TControl*, TDragObject& object, int, int) {
        if (LinkedTitlesGridDragOver(object)) LinkedTitlesGridDragDrop(object);
    });
    linked->SetColumnLayout().Add(LinkedTitlesGrid, 1);
    page.Add(linked, 1);

    auto* host = rf::Group(this, "HostInfoGroupBox", "Host Info");
    HostBibIdEdit = rf::Named<TEdit>(this, "HostBibIdEdit");
    HostReelHoldingsIdEdit = rf::Named<TEdit>(this, "HostReelHoldingsIdEdit");
    auto& ids = host->SetFormLayout();
    ids.AddRow(rf::Caption(this, "Host Bib Id:", HostBibIdEdit), HostBibIdEdit);
    ids.AddRow(rf::Caption(this, "Host Reel Holdings Id:", HostReelHoldingsIdEdit), HostReelHoldingsIdEdit);
    page.Add(host);
}

// ---- filling

void TReelBibForm::LoadValueLists()
{
    // Takes the control as auto& because combos and list boxes are both passed in. choices_ owns
    // the new choice; the pointer returned, kept in a member such as format_, is borrowed and
    // stays valid while choices_ holds the object, even when the vector grows.
    const auto add = [this](auto& control, const char* section) {
        choices_.push_back(std::make_unique<TKamsyValueChoice>(control, lists_, section));
        return choices_.back().get();
    };
    // In the order the file is read.
    format_ = add(*ReelFormatCombo, "REELBIB_FO");
    archiveStatus_ = add(*ArchiveStatusCombo, "REELBIB_AS");
    location_ = add(*LocationCombo, "REELBIB_LO");
    stockTypes_ = add(*StockTypeListBox, "REELBIB_STT");
    soundSilent_ = add(*SoundSilentListBox, "REELBIB_SS");
    colourTypes_ = add(*ColorTypeListBox, "REELBIB_CT");
    baseTypes_ = add(*BaseTypeListBox, "REELBIB_BT");
    tintTones_ = add(*TintToneListBox, "REELBIB_TT");
    colourMethods_ = add(*ColorMethodListBox, "REELBIB_CM");
    stereoMono_ = add(*StereoMonoCombo, "REELBIB_SM");
    playSpeed_ = add(*PlaySpeedCombo, "REELBIB_PS");
    dolby_ = add(*DolbyCombo, "REELBIB_DO");
    canSize_ = add(*CanSizeCombo, "REELBIB_CS");
    signal_ = add(*SignalCombo, "REELBIB_SIT");
    timecode_ = add(*TimecodeCombo, "REELBIB_TC");
    reelStatus_ = add(*ReelStatusCombo, "REELBIB_RS");
    productionStatus_ = add(*ProductionStatusCombo, "REELBIB_PRS");
    withdrawn_ = add(*WithdrawnCombo, "REELBIB_WD");
    preserved_ = add(*PreservedCombo, "REELBIB_PR");
    shotlist_ = add(*ShotlistCombo, "REELBIB_SL");
    TTemplateManager file(rf::kValueListFile);
    // Loading waits until all the choices are registered, so a single open file serves every
    // section, in the order of choices_.
    for (const auto& choice : choices_) choice->Load(file);
    // Gives each combo a definite starting entry. The six multi-select boxes are left out, so a
    // new reel starts without stock, sound, colour, base, tint or method values.
    for (TKamsyValueChoice* choice : {format_, archiveStatus_, location_, stereoMono_, playSpeed_, dolby_, canSize_,
                                      signal_, timecode_, reelStatus_, productionStatus_, withdrawn_, preserved_,
                                      shotlist_})
        choice->SelectFirst();
}

// Spreads a model over the controls. It ends with LoadLinkedTitles, which reads the links from
// GetRecord() and not from the model, so EditRecord hands over the stored record before calling
// this.
void TReelBibForm::ShowFields(const IReelBibFields& fields)
{
    TitleEdit->SetText(fields.GetTitle());
    SeriesTitleEdit->SetText(fields.GetSeriesTitle());
    MinutesEdit->SetText(fields.GetMinutes());
    SecondsEdit->SetText(fields.GetSeconds());
    FootageEdit->SetText(fields.GetFootage());
    ApproxCheckBox->SetChecked(fields.GetApproximate());
    DerivedFromFootageCheckBox->SetChecked(fields.GetDerivedFromFootage());
    // The stored format code decides; a code the list lacks is kept.
    format_->ShowValue(fields.GetFormatCode(), fields.GetFormatDescription());
    if (!lists_->GetDescription("REELBIB_AS", fields.GetArchiveStatusCode()).empty())
        archiveStatus_->ShowCode(fields.GetArchiveStatusCode());
    // The location has no code in the model and is matched by its text, as are the combos in the
    // loop below. BuildFields mirrors this by saving their descriptions only.
    location_->ShowText(fields.GetLocation());
    EndNumberField->SetText(fields.GetEndNumber());
    PartNumberEdit->SetText(fields.GetPartNumber());
    StockDateEdit->SetText(fields.GetStockDate());
    AspectRatioEdit->SetText(fields.GetAspectRatio());
    FrameRateEdit->SetText(fields.GetFrameRate());
    for (const auto& [choice, text] : {std::pair{stereoMono_, fields.GetStereoMono()},
                                       {playSpeed_, fields.GetPlaySpeed()},
                                       {dolby_, fields.GetDolby()},
                                       {canSize_, fields.GetCanSize()},
                                       {signal_, fields.GetSignalType()},
                                       {timecode_, fields.GetTimecode()},
                                       {reelStatus_, fields.GetReelStatus()},
                                       {productionStatus_, fields.GetProductionStatus()},
                                       {withdrawn_, fields.GetWithdrawn()},
                                       {preserved_, fields.GetPreserved()},
                                       {shotlist_, fields.GetShotlist()}})
        choice->ShowText(text);
    BurnInTimeCodeCheckBox->SetChecked(fields.GetBurntInTimecode());
    NotesMemo->SetText(fields.GetNotes());
    ActionTakenMemo->SetText(fields.GetActionTaken());
    ActionRequiredMemo->SetText(fields.GetActionRequired());
    HostBibIdEdit->SetText(fields.GetHostBibId());
    HostReelHoldingsIdEdit->SetText(fields.GetHostReelHoldingsId());
    // Locks the whole reel number group when the model forbids changes. BuildFields still reads
    // the disabled controls, so their values are saved as shown.
    ReelNumberGroupBox->SetEnabled(fields.GetReelNumberEditable());
    SelectListValues(*stockTypes_, *fields.GetStockTypes());
    SelectListValues(*soundSilent_, *fields.GetSoundSilent());
    SelectListValues(*colourTypes_, *fields.GetColourTypes());
    SelectListValues(*baseTypes_, *fields.GetBaseTypes());
    SelectListValues(*tintTones_, *fields.GetTintTones());
    SelectListValues(*colourMethods_, *fields.GetColourMethods());
    LoadLinkedTitles();
}

// Selects the stored values of one multi-select box. Each text is looked up as a description
// first; only if no entry has that description and the text is a known code is it shown by code.
// If a section pairs CT_COLOUR with "Colour", then "Colour" goes to ShowText and "CT_COLOUR" to
// ShowCode. Text unknown either way also goes to ShowText.
void TReelBibForm::SelectListValues(TKamsyValueChoice& choice, const IList& values)
{
    for (int i = 0; i < values.Count(); ++i) {
        const auto value = Supports<IReelBibListValue>(values.GetItem(i));
        const std::string text = value ? value->GetDescription() : std::string();
        // Covers both an item that is not a list value and one with an empty description; neither
        // has anything to select.
        if (text.empty()) continue;
        // Tint/tone, colour method and stock type come back as their codes.
        if (lists_->GetCode(choice.GetSection(), text).empty() &&
            !lists_->GetDescription(choice.GetSection(), text).empty())
            choice.ShowCode(text);
        else
            choice.ShowText(text);
    }
}

// ---- linked titles

void TReelBibForm::LoadLinkedTitles()
{
    // A new reel has no record yet, so the copying is skipped and only the grid is refreshed. The
    // loop ends when FindTag finds no further 787 field.
    if (TMARCRec* record = GetRecord())
        for (int i = 0; const TMARCTag* tag = record->FindTag(787, i); ++i) {
            // Copies the link into the form's own record, so later drops change linksRecord_ and
            // leave the stored record alone. Of each link only subfields 7, g, t and w are carried
            // over.
            TMARCTag* link = linksRecord_->InsertTag("787", "1 ", "");
            for (char code : {'7', 'g', 't', 'w'}) link->SetSubfield(code, 0, tag->GetSubfield(code, 0));
        }
    RefreshLinkedTitles();
}

// Redraws the grid from linksRecord_ alone, so whatever changes the links there must call this
// afterwards. Clearing first keeps earlier rows from showing twice.
void TReelBibForm::RefreshLinkedTitles()
{
    LinkedTitlesGrid->Clear();
    const TMARCRec& links = *linksRecord_;
    // The view is chosen by its number together with leader characters 6 and 7 of the links
    // record. If the view or the presentation cannot be had, nothing is written and the grid stays
    // without links.
    const std::shared_ptr<IView> view = TViewFactory::CreateView(GetConnection(), rf::kLinkedTitlesView,
                                                                rf::LeaderChar(links, 6), rf::LeaderChar(links, 7));
    const auto presentation = TViewPresentationFactory::CreatePresentation(LinkedTitlesGrid, 0);
    if (view && presentation)
        TListViewMARCCombiner(view->GetFields(links.GetRecordSyntax()), presentation, links).Write(0);
    TVariant first;
    // When the first cell holds nothing, row 0 is a blank line and is removed. All three tests are
    // needed, as a cell may be empty, null or an empty string.
    LinkedTitlesGrid->GetValue(0, 0, first);
    if (first.IsEmpty() || first.IsNull() || first.AsString().empty()) LinkedTitlesGrid->DeleteRow(0);
}

// Adds a 787 field for a title record and redraws the grid. It checks neither the level of the
// record nor duplicates; LinkedTitlesGridDragDrop does both beforehand.
void TReelBibForm::AddLinkedTitle(const TMARCRec& title)
{
    TMARCTag* link = linksRecord_->InsertTag("787", "1 ", "");
    link->SetSubfield('7', 0, "nngm");
    link->SetSubfield('g', 0, "Title");
    // A title without a 245 field is still linked, just without subfield t.
    if (const TMARCTag* heading = title.FindTag(245, 0)) link->SetSubfield('t', 0, heading->GetSubfield('a', 0));
    // The prefix in front of the control number must match the one IsLinked compares with, or the
    // same title could be linked twice.
    link->SetSubfield('w', 0, rf::LinkPrefix() + TMARCGeneralAdapter::GetControlNumber(&title));
    RefreshLinkedTitles();
}

bool TReelBibForm::IsLinked(const std::string& controlNumber) const
{
    // Looks at the titles dropped in this window first, by bare control number; the loop below
    // also finds links loaded from the stored record, whose subfield w carries the prefix.
    if (std::find(addedTitles_.begin(), addedTitles_.end(), controlNumber) != addedTitles_.end()) return true;
    for (int i = 0; const TMARCTag* tag = linksRecord_->FindTag(787, i); ++i)
        if (tag->GetSubfield('w', 0) == rf::LinkPrefix() + controlNumber) return true;
    return false;
}

// Takes any object while it hovers; the real choice is made on the drop, where the record is
// looked at.
bool TReelBibForm::LinkedTitlesGridDragOver(ui::TDragObject& /*object*/) { return true; }

void TReelBibForm::LinkedTitlesGridDragDrop(ui::TDragObject& object)
{
    // Other kinds of dragged object give null in the cast and are ignored, as is a record object
    // that carries no record.
    const auto* carried = dynamic_cast<TMARCRecordDragObject*>(&object);
    const TMARCRec* record = carried ? carried->GetRecord() : nullptr;
    // Only a title gets a reel's link, and only one.
    if (!record || !TKamsyMARCAdapter::IsTitleLevel(record)) return;
    const std::string controlNumber = TMARCGeneralAdapter::GetControlNumber(record);
    // Without a control number there would be nothing to point the link at, and a title linked
    // already, whether stored or just dropped, is passed over silently.
    if (controlNumber.empty() || IsLinked(controlNumber)) return;
    AddLinkedTitle(*record);
    // Remembered by bare control number, because RecordSaved passes this list on to link the
    // titles back to the reel once the reel has an id.
    addedTitles_.push_back(controlNumber);
}

void TReelBibForm::LinkedTitlesGridCellClick(int column, int row)
{
    // A drag still under way is ended first, at the point (-1, -1), so that the link is not
    // followed in the middle of it.
    if (ui::IsDragging()) ui::EndDragAt({-1, -1});
    FollowGridCellLink(*LinkedTitlesGrid, column, row, *this, GetConnection());
}

// ---- keys

void TReelBibForm::FormKeyDown(ui::TKey& key, ui::TShiftState shift)
{
    // Acts on Ctrl+Tab, which moves forward, and Ctrl+Shift+Tab, which moves back. Other keys,
    // plain Tab included, return with key untouched and take their normal course.
    if (key != ui::vk::Tab || !(shift & ui::ssCtrl)) return;
    PageControl->SelectNextPage(!(shift & ui::ssShift));
    // The page's first control takes the focus.
    ui::TControl* const first[] = {TitleEdit, StockTypeListBox, ReelStatusCombo, LinkedTitlesGrid};
    const int page = PageControl->GetActivePageIndex();
    // The index is checked because a page control may have no active page (-1), and CanFocus
    // because the first control may be disabled, as TitleEdit's neighbours can be.
    if (page >= 0 && page < 4 && first[page]->CanFocus()) first[page]->SetFocus();
    // Marks the key as used, so the focused control does not act on the same Tab.
    key = 0;
}

// ---- the running time

void TReelBibForm::CalculateRunTimeButtonClick(ui::TObject* /*sender*/) { CalculateRunningTime(); }

// Works out minutes and seconds from the format code, footage and frame rate, and ticks the box
// saying that the time was derived. The results go into local strings first, so a failed
// calculation leaves the time already in the edits as it was.
void TReelBibForm::CalculateRunningTime()
{
    // The calculator is given the code and not the description, so a format typed by hand that
    // yields no code ends in the message below.
    const std::string format = format_->GetValue().Code;
    const long long footage = rf::WholeNumberOr(FootageEdit->GetText());
    const long long frameRate = rf::WholeNumberOr(FrameRateEdit->GetText());
    std::string minutes, seconds;
    // The tests run from left to right, so the calculator is called only once all three inputs are
    // present and the two numbers are readable. "24 fps" as a frame rate, for example, gives -1
    // and stops here.
    if (!format.empty() && footage != -1 && frameRate != -1 &&
        TReelBibRuntimeCalculator::Calculate(format, footage, frameRate, minutes, seconds)) {
        MinutesEdit->SetText(minutes);
        SecondsEdit->SetText(seconds);
        DerivedFromFootageCheckBox->SetChecked(true);
        return;
    }
    ShowFormMessage(this, CannotComputeRunTimeMessage, ui::TMsgDlgType::mtError, ui::mbOK);
}

// ---- saving

IReelBibFieldsPtr TReelBibForm::BuildFields() const
{
    // Starts from an empty model on every call and changes no control, so it can run any number of
    // times. What is not set here keeps the model's default.
    auto fields = std::make_shared<TReelBibFields>();
    fields->SetTitle(TitleEdit->GetText());
    fields->SetSeriesTitle(SeriesTitleEdit->GetText());
    const TKamsyListValue format = format_->GetValue();
    fields->SetFormatDescription(format.Description);
    // The combos accept free text, so a value may have a description and no code. The code is then
    // left unset while the description is still saved; the archive status below is treated the
    // same way.
    if (!format.Code.empty()) fields->SetFormatCode(format.Code);
    fields->SetMinutes(MinutesEdit->GetText());
    fields->SetSeconds(SecondsEdit->GetText());
    fields->SetDerivedFromFootage(DerivedFromFootageCheckBox->GetChecked());
    fields->SetFootage(FootageEdit->GetText());
    fields->SetApproximate(ApproxCheckBox->GetChecked());
    const TKamsyListValue status = archiveStatus_->GetValue();
    fields->SetArchiveStatusDescription(status.Description);
    if (!status.Code.empty()) fields->SetArchiveStatusCode(status.Code);
    fields->SetLocation(location_->GetValue().Description);
    fields->SetEndNumber(EndNumberField->GetText());
    fields->SetPartNumber(PartNumberEdit->GetText());
    fields->SetStockDate(StockDateEdit->GetText());
    fields->SetAspectRatio(AspectRatioEdit->GetText());
    fields->SetFrameRate(FrameRateEdit->GetText());
    fields->SetStereoMono(stereoMono_->GetValue().Description);
    fields->SetPlaySpeed(playSpeed_->GetValue().Description);
    fields->SetDolby(dolby_->GetValue().Description);
    fields->SetCanSize(canSize_->GetValue().Description);
    fields->SetSignalType(signal_->GetValue().Description);
    fields->SetTimecode(timecode_->GetValue().Description);

    // Entries without a code are left out; a stored value the list lacks
    // goes back as it came.
    const auto collect = [](const TKamsyValueChoice& choice, auto add) {
        // One value can be skipped without affecting the rest. A kept value with no code and the
        // description "XY" is added with "XY" as both code and description, whereas an entry
        // without a code that was not kept is dropped.
        for (const TKamsyListValue& value : choice.GetValues()) {
            const std::string code = value.Code.empty() && value.Kept ? value.Description : value.Code;
            if (!code.empty()) add(code, value.Description);
        }
    };
    // Gives the lambdas a plain reference to the model; each one only picks the adder for its own
    // list.
    IReelBibFields& model = *fields;
    collect(*stockTypes_, [&](const std::string& c, const std::string& d) { model.AddStockType(c, d); });
    collect(*soundSilent_, [&](const std::string& c, const std::string& d) { model.AddSoundSilent(c, d); });
    collect(*colourTypes_, [&](const std::string& c, const std::string& d) { model.AddColourType(c, d); });
    collect(*baseTypes_, [&](const std::string& c, const std::string& d) { model.AddBaseType(c, d); });
    collect(*tintTones_, [&](const std::string& c, const std::string& d) { model.AddTintTone(c, d); });
    collect(*colourMethods_, [&](const std::string& c, const std::string& d) { model.AddColourMethod(c, d); });

    fields->SetBurntInTimecode(BurnInTimeCodeCheckBox->GetChecked());
    fields->SetReelStatus(reelStatus_->GetValue().Description);
    fields->SetProductionStatus(productionStatus_->GetValue().Description);
    fields->SetNotes(NotesMemo->GetText());
    fields->SetWithdrawn(withdrawn_->GetValue().Description);
    fields->SetPreserved(preserved_->GetValue().Description);
    fields->SetActionTaken(ActionTakenMemo->GetText());
    fields->SetActionRequired(ActionRequiredMemo->GetText());
    fields->SetShotlist(shotlist_->GetValue().Description);
    fields->SetHostBibId(HostBibIdEdit->GetText());
    fields->SetHostReelHoldingsId(HostReelHoldingsIdEdit->GetText());
    // Reads the links from linksRecord_, not from the grid, so stored links and newly dropped ones
    // are both saved, in the order the record holds them.
    for (int i = 0; const TMARCTag* link = linksRecord_->FindTag(787, i); ++i)
        fields->AddRelationship(link->GetSubfield('g', 0), link->GetSubfield('t', 0), link->GetSubfield('w', 0));
    return fields;
}

TPartialPtr<TMARCRec> TReelBibForm::CreateRecord()
{
    // The accession is passed as a pointer because it is set only by NewFromAccession; otherwise
    // it is null.
    return TReelBibConverter().CreateRecord(*BuildFields(), accessionRecord_.get());
}

// Writes the current fields into the record handed in instead of making a new one, and does not
// pass the accession.
void TReelBibForm::UpdateRecord(TMARCRec& record)
{
    const IReelBibFieldsPtr fields = BuildFields();
    TReelBibConverter().UpdateRecord(record, *fields);
}

// Completes the links from the other side once the reel has its id: the accession and the dropped
// titles each get a link to it. This cannot happen earlier, since the id is part of those links.
void TReelBibForm::RecordSaved(TConnection* answeredOn, const std::string& id, const std::string& /*type*/)
{
    // The links go where the reel went.
    TConnection* connection = answeredOn ? answeredOn : GetConnection();
    // The reel's own title labels those links. It is taken from the record and not from TitleEdit,
    // and is an empty string when there is no record or no 245 field.
    const TMARCTag* heading = GetRecord() ? GetRecord()->FindTag(245, 0) : nullptr;
    const std::string title = heading ? heading->GetSubfield('a', 0) : std::string();
    if (accessionRecord_)
        TAccessionBibRelationshipFieldBuilder::AddReelLink(TMARCGeneralAdapter::GetControlNumber(accessionRecord_.get()),
                                                          id, title, connection);
    // Passes only the titles dropped in this window. Links loaded from the stored record are not
    // in addedTitles_, so their titles are not written again.
    TTitleBibRelationshipFieldBuilder::LinkTitlesToReel(addedTitles_, title, id, connection);
}

// ---- openers

TReelBibForm* TReelBibForm::NewFromAccession(const TMARCRec& accession, TConnection* connection)
{
    // The application object is the owner, so the form outlives this call and the pointer returned
    // is not for the caller to delete.
    auto* form = ui::Create<TReelBibForm>(&ui::Application(), connection);
    // The form keeps its own copy, because the caller's accession may be gone by the time the reel
    // is saved and RecordSaved needs its control number.
    form->accessionRecord_ = accession.Clone();
    form->Show();
    return form;
}

TReelBibForm* TReelBibForm::EditRecord(TPartialPtr<TMARCRec> record)
{
    // With no record there is nothing to edit; no window is opened and the caller gets null.
    if (!record) return nullptr;
    // The fields and the connection are both taken from the record here, before std::move below
    // gives it to the form and leaves this pointer empty.
    const IReelBibFieldsPtr fields = TReelBibConverter().ReadRecord(*record);
    TConnection* connection = GetObjectConnection(record.get());
    auto* form = ui::Create<TReelBibForm>(&ui::Application(), connection);
    // Must come before ShowFields, whose last step reads the 787 links through GetRecord(). The
    // other way round the grid would open without the stored links, and saving would build a model
    // without them.
    form->TakeStoredRecord(std::move(record));
    form->ShowFields(*fields);
    form->Show();
    return form;
}

}  // namespace halvex
