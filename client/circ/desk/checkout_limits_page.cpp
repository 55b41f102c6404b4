// "Check Out/Renew": the Patron Limits page, its controls, which of its tabs
// show, its searches and its rows.

#include "client/circ/desk/checkout_form.h"

#include "client/circ/desk/checkout_form_internal.h"
#include "client/circ/desk/checkout_limits.h"
#include "client/organisation/locations.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {

using namespace ui;
using namespace checkout_form_internal;

namespace {

// Only negative values give an empty cell; a real count of 0 shows as "0".
std::string CountText(int value) { return value < 0 ? std::string() : std::to_string(value); }

}  // namespace

// ------------------------------------------------------------------ Limits

void TCircCkOutForm::BuildLimitsPage()
{
    LimitsPageControl = new TPageControl(this);
    LimitsPageControl->SetName("LimitsPageControl");
    LimitsPageControl->SetParent(PatronLimitsTab);
    LimitsPageControl->SetBounds(4, 4, 540, 90);
    // target and data are references to the form's own fields, so each call fills two members. The
    // sheets have to exist before the combo boxes below take them as parents.
    auto sheet = [this](TTabSheet*& target, const char* name, const char* caption, const char* dataName,
                        TLabel*& data) {
        target = new TTabSheet(this);
        target->SetName(name);
        target->SetCaption(caption);
        target->SetPageControl(LimitsPageControl);
        NewLabel(target, this, (std::string(dataName) + "Label").c_str(), "Patron Type:", 8, 10, 80);
        data = NewLabel(target, this, dataName, "", 90, 10, 200);
    };
    sheet(PatronTabSheet, "PatronTabSheet", "Patron Type", "PatronTypeData", PatronTypeData);
    sheet(PatronItemTabSheet, "PatronItemTabSheet", "Patron Type + Item", "PatronTypeItemData", PatronTypeItemData);
    sheet(PatronLocationTabSheet, "PatronLocationTabSheet", "Patron Type + Location", "PatronTypeLocationData",
          PatronTypeLocationData);
    sheet(PatronItemLocationTabSheet, "PatronItemLocationTabSheet", "Patron Type + Item + Location",
          "PatronTypeItemLocationData", PatronTypeItemLocationData);
    sheet(PatronItemGroupTabSheet, "PatronItemGroupTabSheet", "Patron Type + Item Class Group",
          "PatronTypeItemGroupData", PatronTypeItemGroupData);
    auto combo = [this](TTabSheet* parent, const char* name) {
        auto* box = new TComboBox(this);
        box->SetName(name);
        box->SetParent(parent);
        // A drop-down list accepts no typed text, so RunLimitsSearch can work from the selected
        // index alone.
        box->SetStyle(TComboBoxStyle::csDropDownList);
        box->SetBounds(300, 6, 220, 23);
        return box;
    };
    PatronLocations = combo(PatronLocationTabSheet, "PatronLocations");
    PatronItemLocations = combo(PatronItemLocationTabSheet, "PatronItemLocations");
    ItemClassGroups = combo(PatronItemGroupTabSheet, "ItemClassGroups");

    LimitTree = new TStringTree(this);
    LimitTree->SetName("LimitTree");
    LimitTree->SetParent(PatronLimitsTab);
    LimitTree->SetBounds(4, 100, 540, 280);
    LimitTree->AddColumn("Category", 250);
    LimitTree->AddColumn("Current Count", 105);
    LimitTree->AddColumn("Max Count", 255);
    LimitTree->SetHeaderVisible(true);
    LimitTree->SetRowSelect(true);
    // A row is computed when its node is initialised and stored in the node; OnGetText below only
    // formats what was stored.
    LimitTree->OnInitNode = [this](TObject*, TVirtualNode*, TVirtualNode* node, bool&) { FillLimitRow(node); };
    LimitTree->OnGetText = [](TObject*, TVirtualNode* node, int column, std::string& text) {
        const auto* row = std::any_cast<TLimitRow>(&node->Data);
        // The pointer form of any_cast gives null when the node holds no TLimitRow; such nodes,
        // and child nodes, leave the text as it came.
        if (!row || node->Parent) return;
        text = column == 0 ? row->Label : column == 1 ? CountText(row->Current) : CountText(row->Max);
    };
    LimitTree->OnEditing = [](TObject*, TVirtualNode*, int, bool& allowed) { allowed = false; };
}

// Shows the tabs whose parameter flags are on and refills the combo boxes they depend on. Without
// a connection the && keeps ReadFlag from being called, every flag is false and the whole limits
// tab is hidden.
void TCircCkOutForm::SetUpLimitTabs()
{
    IParameterSource* source = Connection;
    const bool patronType = Connection && parameter_flags::ReadFlag(source, 116);
    const bool patronItem = Connection && parameter_flags::ReadFlag(source, 117);
    const bool patronLocation = Connection && parameter_flags::ReadFlag(source, 114);
    const bool patronItemLocation = Connection && parameter_flags::ReadFlag(source, 115);
    const bool patronGroup = Connection && parameter_flags::ReadFlag(source, 118);
    PatronTabSheet->SetTabVisible(patronType);
    PatronItemTabSheet->SetTabVisible(patronItem);
    PatronLocationTabSheet->SetTabVisible(patronLocation);
    PatronItemLocationTabSheet->SetTabVisible(patronItemLocation);
    PatronItemGroupTabSheet->SetTabVisible(patronGroup);
    PatronLimitsTab->SetTabVisible(patronType || patronItem || patronLocation || patronItemLocation || patronGroup);
    // The first visible sheet in this order becomes active: with flags 114 and 116 on, that is
    // PatronTabSheet, not the location sheet. With none visible the active page is left as it was.
    for (TTabSheet* sheet : {PatronTabSheet, PatronItemTabSheet, PatronLocationTabSheet, PatronItemLocationTabSheet,
                             PatronItemGroupTabSheet})
        if (sheet->GetTabVisible()) {
            LimitsPageControl->SetActivePage(sheet);
            break;
        }

    // groupNumbers_ runs parallel to the entries of ItemClassGroups: entry i in the box has its
    // number at index i. Both are cleared together here and must be filled together below.
    groupNumbers_.clear();
    ItemClassGroups->GetItems().Clear();
    if (patronGroup) {
        // patronGroup can be true only with a connection, so Connection needs no further test
        // here.
        const auto parameter = Connection->GetConfigurationParameter(pkGeneral, 119);
        for (int row = 0, n = parameter_reads::RowCount(parameter.get()); row < n; ++row) {
            const TParameterValue code = parameter->GetValue({row, 0});
            // A row without an integer code is skipped before either list grows, which keeps the
            // indexes matched.
            if (!code.IsInteger()) continue;
            ItemClassGroups->GetItems().Add(parameter->GetValue({row, 1}).AsString());
            groupNumbers_.push_back(static_cast<int32_t>(code.GetInteger()));
        }
        if (!groupNumbers_.empty()) ItemClassGroups->SetItemIndex(0);
    }
    // Both boxes are emptied first, even when their tab is hidden or there are no locations, so
    // libraries from an earlier setup do not stay on offer.
    for (TComboBox* box : {PatronLocations, PatronItemLocations}) {
        box->GetItems().Clear();
        if (!locations_) continue;
        const bool shown = box == PatronLocations ? patronLocation : patronItemLocation;
        if (!shown) continue;
        locations_->ListLibraries(box->GetItems());
        if (box->GetItems().GetCount() > 0) box->SetItemIndex(0);
    }
}

void TCircCkOutForm::LimitsPageControlChange(TObject*) { RunLimitsSearch(); }

// Sets the page and then searches directly, so the click runs a fresh search even when that page
// was already active.
void TCircCkOutForm::ShowPatronLimitsClick(TObject*)
{
    LimitsPageControl->SetActivePage(PatronTabSheet);
    RunLimitsSearch();
}

void TCircCkOutForm::ShowPatronItemLimitsClick(TObject*)
{
    LimitsPageControl->SetActivePage(PatronItemTabSheet);
    RunLimitsSearch();
}

// Turns the active page into a limit kind and, where needed, a scope, runs the search and passes
// it to HandlePatronSearch. The early returns send nothing and leave the rows on screen and the
// previous search as they were.
void TCircCkOutForm::RunLimitsSearch()
{
    if (!Connection) return;
    TTabSheet* page = LimitsPageControl->GetActivePage();
    int kind = 0;
    // Rows wanted beyond one per record. Three categories need 3 + 1 rows for the total; a page
    // with a single record and reserves needs 1 + 2: checked out, reserves, total. The group page
    // has no reserves row, so it keeps 1.
    int extra = 1;
    int32_t scope = -1;
    if (page == PatronTabSheet) {
        kind = lkPatronType;
        extra = 2;
    } else if (page == PatronItemTabSheet) {
        kind = lkPatronTypeItem;
    } else if (page == PatronLocationTabSheet || page == PatronItemLocationTabSheet) {
        TComboBox* box = page == PatronLocationTabSheet ? PatronLocations : PatronItemLocations;
        const int index = box->GetItemIndex();
        // No library is chosen, so there is no location to search by.
        if (index < 0) return;
        const auto* entry = dynamic_cast<const TLocationItem*>(box->GetItems().GetObject(index));
        if (!entry) return;
        scope = entry->Id;
        kind = page == PatronLocationTabSheet ? lkPatronTypeLocation : lkPatronTypeItemLocation;
        if (kind == lkPatronTypeLocation) extra = 2;
    } else if (page == PatronItemGroupTabSheet) {
        const int index = ItemClassGroups->GetItemIndex();
        // The upper bound guards the lookup in groupNumbers_, which is empty when no group was
        // loaded.
        if (index < 0 || index >= static_cast<int>(groupNumbers_.size())) return;
        scope = groupNumbers_[static_cast<size_t>(index)];
        kind = lkPatronTypeItemGroup;
    } else {
        return;
    }
    TAPISearchPtr search = TCheckOutLimitsSearch::Create(SearchConnectionOf(*Connection), kind, patronBarcode_);
    if (kind == lkPatronTypeLocation || kind == lkPatronTypeItemLocation)
        TCheckOutLimitsSearch::AddLocation(*search, scope);
    else if (kind == lkPatronTypeItemGroup)
        TCheckOutLimitsSearch::AddItemClassGroup(*search, scope);
    // Runs while the search is still a local: if it throws, limitKind_ and limitsSearch_ are
    // untouched.
    search->Execute();
    // FillLimitRow picks its row layout by this kind, so it is set before HandlePatronSearch gets
    // the new result.
    limitKind_ = kind;
    limitsSearchRunning_ = true;
    // The limits search's records stay with the window: the tree reads them.
    TAPISearchPtr previous = std::move(limitsSearch_);
    limitsSearch_ = std::move(search);
    bool handled = false;
    try {
        handled = HandlePatronSearch(*limitsSearch_, extra);
    } catch (...) {
        // The running flag has to be cleared on this path too before the exception goes on to the
        // caller.
        limitsSearchRunning_ = false;
        throw;
    }
    limitsSearchRunning_ = false;
    // A result that was not handled is dropped and the earlier search put back, so its records can
    // still be found.
    if (!handled) limitsSearch_ = std::move(previous);
}

// Builds one row from its zero-based index. Category pages give a row per record and then the
// total; the others spread record 1 over the first rows. The sums grow as rows are filled, so rows
// must be initialised once each, from the top down, with the total last. Nothing here resets the
// sums: they must be zero before row 0.
void TCircCkOutForm::FillLimitRow(TVirtualNode* node)
{
    TLimitRow row;
    const int n = node->Index();
    const auto total = [&] {
        row.Label = Total;
        row.Current = sumCurrent_;
        row.Max = sumMax_;
    };
    // Absent counts (-1) show as empty cells and stay out of the sums.
    const auto add = [&](int current, int max) {
        row.Current = current;
        row.Max = max;
        if (current >= 0) sumCurrent_ += current;
        if (max >= 0) sumMax_ += max;
    };
    const bool byCategory = limitKind_ == lkPatronTypeItem || limitKind_ == lkPatronTypeItemLocation;
    // Catches rows well past the records: with one record, row 2 is the total. The row at n ==
    // limitResults_ is settled in the branches below, as it can be the reserves row or a total.
    if (n > limitResults_) {
        total();
    } else if (byCategory) {
        // FindRecord counts from 1, so row 0 reads record 1. With three records, row 3 would need
        // record 4, gets null instead and becomes the total.
        const auto* record = limitsSearch_ && n + 1 <= limitResults_
                                 ? dynamic_cast<const TCheckOutLimitRecord*>(limitsSearch_->FindRecord(n + 1))
                                 : nullptr;
        if (!record) {
            total();
        } else {
            row.Label = Connection ? Connection->GetCirculationParameters().GetCodeDescription(record->GetCategory())
                                   : std::to_string(record->GetCategory());
            // Rows of 0 of 10, 1 of 5 and 1 of 3 leave the sums at 2 and 18 for the total row.
            add(record->GetCurrentCount(), record->GetMaxCount());
        }
    } else {
        const auto* record = limitsSearch_ && limitResults_ > 0
                                 ? dynamic_cast<const TCheckOutLimitRecord*>(limitsSearch_->FindRecord(1))
                                 : nullptr;
        if (n == 0 && record) {
            row.Label = FormText("CheckedOut", "Checked Out");
            add(record->GetCurrentCount(), record->GetMaxCount());
        } else if (n == 1 && limitKind_ == lkPatronTypeItemGroup) {
            // Must come before the reserves case: row 1 of a group page also has a record, but
            // there it is the total.
            total();
        } else if (n == 1 && record) {
            row.Label = FormText("Reserves", "Reserves");
            // With both reserve values absent this adds -1 and 0: the count cell is empty, the
            // maximum shows 0 and the total equals the checked-out row.
            add(record->GetReservesCount(), record->GetReservesMax());
        } else {
            total();
        }
    }
    // Stored as a TLimitRow, the exact type OnGetText casts to; another type would leave the cells
    // without text.
    node->Data = row;
}

}  // namespace halvex
