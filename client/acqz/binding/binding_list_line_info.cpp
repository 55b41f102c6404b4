// The binding list window's line information: the binding instructions of
// the selected titles, applied only while the list's estimate stays within
// the petty cash limit.

#include "client/acqz/binding/binding_list_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/cat/items/currency_converter.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/customer/qel_binding_invoice_record.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/integer_list.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

// Builds and fills the line information tab, ticks a title's attributes there and writes the tab's
// choices into the selected titles. An Apply first prices the whole list as it would stand with
// those choices, converts the sum where needed and compares it with the limit before a title
// changes. The estimate and the write read the same controls separately, so a change to how one
// interprets them has to be made in the other too. The controls must be built before they are
// filled, and filled before attributes can be ticked.
constexpr const char* kNoteSheetName = "Note Sheet";

// The drop-down list style takes no free text, so a choice is one of the filled rows or nothing.
ui::TComboBox* LineInfoCombo(ui::TComponent* owner, const char* name)
{
    auto* combo = new ui::TComboBox(owner);
    combo->SetName(name);
    combo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    return combo;
}

// Multiple selection lets one title carry several attributes; the helpers below read and set the
// rows one by one.
ui::TListBox* LineInfoAttributes(ui::TComponent* owner, const char* name)
{
    auto* list = new ui::TListBox(owner);
    list->SetName(name);
    list->SetMultiSelect(true);
    list->SetMinSize(160, 70);
    return list;
}

// Collects the ids held by the selected rows, in list order. No ticks gives an empty list, which
// the estimate takes as no attributes, not as "keep the title's own".
TIntegerList TickedIds(ui::TListBox& list)
{
    TIntegerList ids;
    for (int i = 0; i < list.GetItems().GetCount(); ++i)
        if (list.GetSelected(i)) ids.Add(ObjectId(list.GetItems().GetObject(i)));
    return ids;
}

// Rewinds the iterator before reading and leaves it at the end, so a caller that reuses it has to
// call First again.
template <class TIterator>
TIntegerList TitleAttributeIds(TIterator& attributes)
{
    TIntegerList ids;
    for (attributes.First(); !attributes.IsDone(); attributes.Next()) ids.Add(attributes.GetAttribute());
    return ids;
}

// Adds ticks without clearing earlier ones, so the caller clears the list first. An attribute
// whose id has no row ticks nothing.
template <class TIterator>
void TickAttributes(ui::TListBox& list, TIterator& attributes)
{
    for (attributes.First(); !attributes.IsDone(); attributes.Next()) {
        const int32_t id = attributes.GetAttribute();
        for (int i = 0; i < list.GetItems().GetCount(); ++i)
            if (ObjectId(list.GetItems().GetObject(i)) == id) list.SetSelected(i, true);
    }
}

// The title's attributes of one side become the ticked entries, in list
// order; true when one of them is the note sheet.
template <class TIterator>
bool ReplaceAttributes(ui::TListBox& list, TIterator& attributes)
{
    // The old attributes go before the ticked ones are appended, otherwise they would be kept
    // beside them. The loop has no Next because it relies on DeleteCurrent moving on to the
    // following entry.
    for (attributes.First(); !attributes.IsDone();) attributes.DeleteCurrent();
    bool noteSheet = false;
    for (int i = 0; i < list.GetItems().GetCount(); ++i) {
        if (!list.GetSelected(i)) continue;
        attributes.Append();
        attributes.SetAttribute(ObjectId(list.GetItems().GetObject(i)));
        // The match is on the row's text, not its id, so the constant must equal the displayed
        // name exactly. The |= keeps an earlier match when later rows are ticked too.
        noteSheet |= list.GetItems().Get(i) == kNoteSheetName;
    }
    return noteSheet;
}

// An id of -1 means no choice and falls back to the title's own value. With nothing chosen, two
// selected titles of sizes 2 and 3 therefore stay 2 and 3; choosing 5 makes both 5.
int32_t ChosenOr(ui::TComboBox& combo, int32_t own)
{
    const int32_t id = binding_list_ui::ChosenId(combo);
    return id == -1 ? own : id;
}

}  // namespace

void TBindingListForm::BuildLineInfoTab()
{
    // The controls come before the layout because the labels further down are given pointers to
    // them.
    QelAttributeList = LineInfoAttributes(this, "QelAttributeList");
    QelTypeCombo = LineInfoCombo(this, "QelTypeCombo");
    ParticipantTypeCombo = LineInfoCombo(this, "ParticipantTypeCombo");
    ParticipantAttributeList = LineInfoAttributes(this, "ParticipantAttributeList");
    SizeCombo = LineInfoCombo(this, "SizeCombo");
    ColorCombo = LineInfoCombo(this, "ColorCombo");
    QelCopiesLabel = binding_list_ui::Label(this, "QelCopiesLabel", "", nullptr);
    ParticipantCopiesLabel = binding_list_ui::Label(this, "ParticipantCopiesLabel", "", nullptr);
    RemarksMemo = new ui::TMemo(this);
    RemarksMemo->SetName("RemarksMemo");
    // ApplyLineInfo stores the text without checking its length, so the limit on input is set
    // here.
    RemarksMemo->SetMaxLength(2000);
    LineInfoApplyButton = new ui::TButton(this);
    LineInfoApplyButton->SetName("LineInfoApplyButton");
    LineInfoApplyButton->SetCaption("Apply");
    LineInfoApplyButton->OnClick = [this](ui::TObject*) { LineInfoApplyClick(); };
    BindingCostExceedsPettyCash =
        new TMessageString(this, "BindingCostExceedsPettyCash",
                           "Sorry, your changes for the selected title/copies have caused the estimated binding "
                           "cost to exceed the petty cash limit.");

    auto& page = LineInfoTab->SetRowLayout();
    auto& qel = page.AddColumn();
    qel.Add(binding_list_ui::Label(this, "QelAttributeLabel", "Qel Binding Attributes:", QelAttributeList));
    qel.Add(QelAttributeList, 1);
    qel.Add(binding_list_ui::Label(this, "QelTypeLabel", "Qel Binding Type:", QelTypeCombo));
    qel.Add(QelTypeCombo);
    auto& participant = page.AddColumn();
    participant.Add(binding_list_ui::Label(this, "ParticipantTypeLabel", "Participant Binding Type:", ParticipantTypeCombo));
    participant.Add(ParticipantTypeCombo);
    participant.Add(
        binding_list_ui::Label(this, "ParticipantAttributeLabel", "Participant Binding Attributes:", ParticipantAttributeList));
    participant.Add(ParticipantAttributeList, 1);
    auto& rest = page.AddColumn();
    rest.Add(binding_list_ui::Label(this, "SizeLabel", "Select Size:", SizeCombo));
    rest.Add(SizeCombo);
    rest.Add(binding_list_ui::Label(this, "ColorLabel", "Select Color:", ColorCombo));
    rest.Add(ColorCombo);
    auto& qelCopies = rest.AddRow();
    qelCopies.Add(binding_list_ui::Label(this, "QelCopiesCaption", "Qel Copies:", nullptr));
    qelCopies.Add(QelCopiesLabel);
    auto& participantCopies = rest.AddRow();
    participantCopies.Add(binding_list_ui::Label(this, "ParticipantCopiesCaption", "Participant Copies:", nullptr));
    participantCopies.Add(ParticipantCopiesLabel);
    auto& remarks = page.AddColumn();
    remarks.Add(binding_list_ui::Label(this, "RemarksLabel", "Remarks:", RemarksMemo));
    remarks.Add(RemarksMemo, 1);
    remarks.Add(LineInfoApplyButton);
}

void TBindingListForm::FillLineInfoControls()
{
    // The defaults are row indexes, not ids. One that stays -1 leaves its combo without a
    // selection.
    int qelDefault = -1, participantDefault = -1, sizeDefault = -1, colorDefault = -1;
    TQelBindingTypeManager types(GetConnection());
    // One call fills the Qel combo and reports the default rows of both sides. The participant
    // index is used on a list filled separately, so both lists must hold the types in the same
    // order.
    types.FillListWithDefaults(QelTypeCombo->GetItems(), qelDefault, participantDefault);
    types.FillList(ParticipantTypeCombo->GetItems());
    QelTypeCombo->SetItemIndex(qelDefault);
    ParticipantTypeCombo->SetItemIndex(participantDefault);
    TQelBindingSizeManager(GetConnection()).FillListWithDefault(SizeCombo->GetItems(), sizeDefault);
    SizeCombo->SetItemIndex(sizeDefault);
    TQelBindingColorManager(GetConnection()).FillListWithDefault(ColorCombo->GetItems(), colorDefault);
    ColorCombo->SetItemIndex(colorDefault);
    TQelBindingAttributeManager attributes(GetConnection());
    attributes.FillList(QelAttributeList->GetItems());
    attributes.FillList(ParticipantAttributeList->GetItems());
    QelCopiesLabel->SetCaption("");
    ParticipantCopiesLabel->SetCaption("");
}

// Sets which side can be edited and replaces the ticks with the title's own. The combos'
// selections are not touched, and a null title leaves everything as it was.
void TBindingListForm::ShowLineInfoState(TQelBindingTitleRecord* title)
{
    if (!title) return;
    const bool inProcess = title->GetStatus() == 0;
    const bool qel = title->GetQelCopies() > 0;
    const bool participant = title->GetParticipantCopies() > 0;
    // Scope 1 the customer's items only, 0 the participants' only, 2 all.
    const auto state = [&](bool otherScope, bool hasCopies, ui::TControl* type, ui::TControl* list) {
        // The flag names the scope that shuts this side out: 1 for the participant controls, 0 for
        // the Qel ones. A title past status 0 disables both sides. In a one-sided scope, an
        // in-process title with no copies on that side meets neither branch, so those controls
        // keep their previous state.
        if (Scope == (otherScope ? 1 : 0) || (Scope == 2 && !hasCopies && inProcess) || !inProcess) {
            type->SetEnabled(false);
            list->SetEnabled(false);
        } else if (hasCopies && inProcess) {
            type->SetEnabled(true);
            list->SetEnabled(true);
        }
    };
    state(true, participant, ParticipantTypeCombo, ParticipantAttributeList);
    state(false, qel, QelTypeCombo, QelAttributeList);
    // Ticks of the previously shown title are cleared on both sides, since TickAttributes only
    // adds.
    for (ui::TListBox* list : {QelAttributeList, ParticipantAttributeList})
        for (int i = 0; i < list->GetItems().GetCount(); ++i) list->SetSelected(i, false);
    if (qel) {
        auto attributes = title->GetQelAttributes();
        TickAttributes(*QelAttributeList, *attributes);
    }
    if (participant) {
        auto attributes = title->GetParticipantAttributes();
        TickAttributes(*ParticipantAttributeList, *attributes);
    }
}

void TBindingListForm::LineInfoApplyClick()
{
    PendingEstimate = EstimatePendingCost();
    CheckPettyCashAndApply(PendingEstimate);
}

// Sums the cost of all titles on the list, not just the selected ones, because the limit applies
// to the list. Selected titles are priced with the tab's choices, the others with their stored
// values. Without a list record or a calculator the initial sum is returned.
TDecimalAmount TBindingListForm::EstimatePendingCost()
{
    TDecimalAmount sum;
    if (!ListRecord || !CostCalculator) return sum;
    const std::vector<TQelBindingTitleRecord*> selected = SelectedTitles();
    for (auto titles = ListRecord->GetTitles(); !titles->IsDone(); titles->Next()) {
        TQelBindingTitleRecord* title = titles->Current();
        for (auto copies = title->GetBoundCopies(); !copies->IsDone(); copies->Next()) {
            TQelBoundCopyRecord* copy = copies->Current();
            // Note sheets are charged per copy: 3 sheets at 0.50 add 1.50. A copy without a rate
            // adds nothing. The sheets are counted as they stand now, including those the apply
            // would delete.
            if (const TQelAmountView* rate = copy->GetNoteSheetCost())
                sum = AddBindingAmounts(sum, MultiplyBindingAmount(rate->GetValue(), copy->GetNoteSheets()->GetCount()));
        }
        const bool chosen = std::find(selected.begin(), selected.end(), title) != selected.end();
        // One size serves both sides of a title, so it is worked out once for the two calculations
        // below.
        const int32_t size = chosen ? ChosenOr(*SizeCombo, title->GetSize()) : title->GetSize();
        if (title->GetQelCopies() > 0) {
            auto own = title->GetQelAttributes();
            sum = AddBindingAmounts(
                sum, CostCalculator->CalculateCost(
                         title->GetQelCopies(),
                         chosen ? ChosenOr(*QelTypeCombo, title->GetQelBindingType()) : title->GetQelBindingType(),
                         size, chosen ? TickedIds(*QelAttributeList) : TitleAttributeIds(*own)));
        }
        if (title->GetParticipantCopies() > 0) {
            auto own = title->GetParticipantAttributes();
            sum = AddBindingAmounts(
                sum, CostCalculator->CalculateCost(title->GetParticipantCopies(),
                                                   chosen ? ChosenOr(*ParticipantTypeCombo,
                                                                     title->GetParticipantBindingType())
                                                          : title->GetParticipantBindingType(),
                                                   size,
                                                   chosen ? TickedIds(*ParticipantAttributeList)
                                                          : TitleAttributeIds(*own)));
        }
    }
    return sum;
}

bool TBindingListForm::WithinPettyCash(const TDecimalAmount& estimate, const TDecimalAmount& limit)
{
    if (!(TDecimalAmount{0, 0} < limit)) return true;
    // The limit plus 0.00001, at a scale that holds both exactly.
    const int32_t scale = std::max({estimate.Scale, limit.Scale, int32_t{5}});
    TDecimalAmount slack = limit.Rescaled(scale);
    int64_t step = 1;
    // The step is 0.00001 expressed at the common scale: 1 at scale 5, 100 at scale 7. For a limit
    // of 50 at scale 5, slack becomes 5000000 + 1, so 50.00001 is within and 50.00002 is not.
    for (int32_t i = 5; i < scale; ++i) step *= 10;
    slack.Digits += step;
    return !(slack < estimate);
}

void TBindingListForm::CheckPettyCashAndApply(const TDecimalAmount& estimate)
{
    // The value -1 marks a limit not read yet; later applies in this window reuse the one read
    // here.
    if (PettyCashLimit == TDecimalAmount{-1, 0}) PettyCashLimit = TQelBindingPettyCashLimit::GetLimit(GetConnection());
    // The binder's rates are in its order currency; the limit in dollars.
    TDecimalAmount converted = estimate;
    const std::string currency = Binder ? Binder->GetOrderCurrency() : std::string();
    if (TCurrencyController* controller = GetSharedCurrencyController();
        controller && !currency.empty() && currency != "USD")
        converted = TDecimalAmount{
            TCurrencyConverter::Convert(*controller, currency, estimate.Rescaled(CurrencyAmountScale).Digits),
            CurrencyAmountScale};
    if (WithinPettyCash(converted, PettyCashLimit)) {
        ApplyLineInfo();
        return;
    }
    // A refusal leaves the titles unchanged and the entries in the controls, so they can be
    // adjusted and applied again.
    ShowFormMessage(this, BindingCostExceedsPettyCash, ui::TMsgDlgType::mtInformation, ui::mbOK);
}

void TBindingListForm::ApplyLineInfo()
{
    for (TQelBindingTitleRecord* title : SelectedTitles()) {
        title->SetColor(ChosenOr(*ColorCombo, title->GetColor()));
        title->SetSize(ChosenOr(*SizeCombo, title->GetSize()));
        title->SetQelBindingType(ChosenOr(*QelTypeCombo, title->GetQelBindingType()));
        title->SetParticipantBindingType(ChosenOr(*ParticipantTypeCombo, title->GetParticipantBindingType()));
        // Remarks have no fallback to the title's own: each selected title takes the memo's text,
        // and an empty memo clears them.
        title->SetRemarks(RemarksMemo->GetText());
        auto qel = title->GetQelAttributes();
        // The result is kept for the copy loop below, where it decides whether this side's note
        // sheets survive.
        const bool qelNotes = ReplaceAttributes(*QelAttributeList, *qel);
        auto participant = title->GetParticipantAttributes();
        const bool participantNotes = ReplaceAttributes(*ParticipantAttributeList, *participant);
        // A side without the note sheet loses its copies' notes, on each
        // title applied to.
        for (auto copies = title->GetBoundCopies(); !copies->IsDone(); copies->Next()) {
            TQelBoundCopyRecord* copy = copies->Current();
            // The copy's location picks the side. With the note sheet ticked for Qel only, copies
            // at a customer location keep their notes and the other copies lose theirs.
            if (IsCustomerLocation(copy->GetLocation()) ? qelNotes : participantNotes) continue;
            for (auto notes = copy->GetNoteSheets(); !notes->IsDone();) notes->DeleteCurrent();
        }
    }
    // Both views are brought up to date after the last title, as the loop may have changed title
    // values and deleted copies' notes.
    TitleTree->Refresh();
    LoadCopies();
}

}  // namespace halvex
