/*
 * Drives a tabbed window over one record of orders, their issues and their copies, fetched by
 * key_. RefreshPage loads record_ for the page on show, the Build methods flatten it into entry
 * lists, and the trees take their rows from those lists or, for orders, from the record. A tick
 * travels the other way: Checked passes it to a handler that writes it to the row's entry and to
 * record_, and dependent trees are then remade. SaveSelections and RestoreSelections carry ticks
 * between fetched records by id. Cell texts come from caches that LoadPatterns empties.
 */
#include "client/acqz/serials/bulk_serials_checkin_form.h"

#include <algorithm>
#include <functional>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/orders/po_codes.h"
#include "client/acqz/serials/bulk_serials_managers.h"
#include "client/acqz/shared/acq_form_controls.h"
#include "client/acqz/shipments/acq_barcodes_frame.h"
#include "client/acqz/vendors.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/serials/bulk_serials_record.h"
#include "client/serials/serials_chrono_utils.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace {

// Which list a tree's rows come from.
enum class TBulkRows { Orders, BindingOrders, ExpectedIssues, BindingIssues, Distribution, ReceivedIssues, Copies,
                       BindingDistribution };

// Turns a linking number kept as text into an integer, with 0 when ReadSerialsInteger refuses the
// trimmed text. GetPatternTag treats 0 and below as "use the pattern chosen in the combo box", so
// a pattern whose number cannot be read is never found by its link.
int32_t PatternLinkOf(const std::string& text)
{
    long long value = 0;
    return ReadSerialsInteger(TrimSerialsText(text), value) ? static_cast<int32_t>(value) : 0;
}

}  // namespace

// The order of the steps matters: BuildLayout creates the trees, and SetUpTrees then hangs
// handlers on them. No record is fetched here, because the key is only set after construction; see
// ShowBulkSerialsCheckin.
TBulkSerialsCheckinForm::TBulkSerialsCheckinForm(ui::TComponent* owner, TConnection* connection) : THalvexForm(owner)
{
    SetUniqueName("BulkSerialsCheckinForm");
    SetCaption("Bulk Serials Check-in - QEL");
    SetHelpContext(3486);
    SetConnection(connection);
    BuildLayout();
    SetUpTrees();
    treatments_ = std::make_unique<TPOLineTreatmentManager>();
    claimStatuses_ = std::make_unique<TClaimsStatusesManager>();
    // Without a connection vendors_ stays empty and shippingMethods_ stays null. The text methods
    // allow for both: a vendor cell is then blank and a shipping method shows as its bare id.
    if (connection) {
        const IVendorManagerPtr manager = TVendorManagerFactory::GetManager(connection);
        // A null manager gives a null list, and both skip the loop. Items that are not an IVendor
        // are passed over, so vendors_ holds plain id and name pairs and painting a vendor cell
        // needs no further lookup on the manager.
        if (const IListPtr list = manager ? manager->GetVendors() : nullptr)
            for (IStdIteratorPtr at = list->BeginIterator(); at && at->GetValue(); at = at->Next())
                if (const auto vendor = std::dynamic_pointer_cast<IVendor>(at->GetValue()))
                    vendors_.emplace_back(vendor->GetId(), vendor->GetName());
        shippingMethods_ = std::make_unique<TShippingMethodManager>(connection);
    }
    // Only '$' and the backslash are accepted from the settings; with another character delimiter_
    // keeps the value it already had. FormatPatternText writes this character and GetPatternTag
    // searches for it, so it must not change while pattern texts made with the old one are loaded.
    const char delimiter = TCatalogingRegistryInterface().GetMARCEditorSubfieldDelimiter();
    if (delimiter == '$' || delimiter == '\\') delimiter_ = delimiter;
    // Closing destroys the window instead of hiding it, so a pointer to the form must not be used
    // after the close. The Cancel buttons reach this through Close().
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

// Defaulted in this file and not in the header, so that the destructors of the unique_ptr members
// are generated where the included headers have made the managers' types complete.
TBulkSerialsCheckinForm::~TBulkSerialsCheckinForm() = default;

// Creates the window, gives it its key, loads it and shows it. The key must be set before
// RefreshPage, which passes key_ to the search. The form is owned by the application and frees
// itself on close, so the caller must not delete the returned pointer.
TBulkSerialsCheckinForm* TBulkSerialsCheckinForm::ShowBulkSerialsCheckin(TConnection* connection,
                                                                        const std::string& key)
{
    auto* window = new TBulkSerialsCheckinForm(&ui::Application(), connection);
    window->SetKey(key);
    window->RefreshPage(false);
    window->Show();
    return window;
}

// Creates the controls of all five pages and the message strings, and places the controls in
// nested layouts. Handlers shared by the trees are left to SetUpTrees; ClaimsTree gets its own
// here. Nothing in this method reads record_, which is not loaded yet.
void TBulkSerialsCheckinForm::BuildLayout()
{
    const auto label = [this](const char* name, const char* caption, bool bold) {
        auto* made = new ui::TLabel(this);
        made->SetName(name);
        made->SetCaption(caption);
        if (bold) {
            ui::TFont font = made->GetFont();
            font.Style.Bold = true;
            made->SetFont(font);
        }
        return made;
    };
    const auto page = [this](ui::TPageControl* control, const char* name, const char* caption, int help) {
        auto* made = new ui::TTabSheet(this);
        made->SetName(name);
        made->SetCaption(caption);
        // A help value of 0 means that the sheet gets no help context of its own.
        if (help) made->SetHelpContext(help);
        made->SetPageControl(control);
        return made;
    };
    const auto tree = [this](const char* name, bool checkboxes) {
        auto* made = new ui::TStringTree(this);
        made->SetName(name);
        made->SetRowSelect(true);
        made->SetCheckboxes(checkboxes);
        return made;
    };
    // The order of the pairs fixes the column numbers, counted from 0. GetText switches on those
    // numbers, so a column inserted or moved here needs the same change in the tree's branch
    // there.
    const auto columns = [](ui::TStringTree* target, std::initializer_list<std::pair<const char*, int>> list) {
        for (const auto& [header, width] : list) target->AddColumn(header, width);
    };
    const auto close = [this] { Close(); };
    // The ticks are saved first because RefreshPage replaces record_ with a newly fetched one.
    // Without that step the new record would get back the ticks of an earlier save, not those now
    // on screen.
    const auto refresh = [this] {
        SaveSelections();
        RefreshPage(false);
    };

    // One caption of the header block and the label beside it. The pointer leads to the form
    // member that receives the created label, so that ShowHeader can fill it later.
    struct TCaption {
        const char* caption;
        ui::TLabel** data;
        const char* name;
    };
    const std::vector<TCaption> header = {
        {"Title:", &TitleData, "TitleData"},           {"Publisher:", &PublisherData, "PublisherData"},
        {"ISSN:", &ISSNData, "ISSNData"},              {"LCCN:", &LCCNData, "LCCNData"},
        {"Call Number:", &CallNumberData, "CallNumberData"}, {"Frequency:", &FrequencyData, "FrequencyData"},
        {"Bin Number:", &BinNumberData, "BinNumberData"}, {"Language:", &LanguageData, "LanguageData"},
    };
    auto& column = SetColumnLayout();
    // Two captions share a row: entries 0 and 1 form the first row, 2 and 3 the second, and so on
    // to four rows for the eight entries. The inner loop reads header[i + 1] without a check, so
    // the list must keep an even length.
    for (size_t i = 0; i < header.size(); i += 2) {
        auto& row = column.AddRow();
        for (size_t j = i; j < i + 2; ++j) {
            row.Add(label((std::string(header[j].name) + "Caption").c_str(), header[j].caption, true));
            *header[j].data = label(header[j].name, "", false);
            row.Add(*header[j].data, 1);
        }
    }

    BulkCheckinPageControl = new ui::TPageControl(this);
    BulkCheckinPageControl->SetName("BulkCheckinPageControl");
    ExpectedPage = page(BulkCheckinPageControl, "ExpectedPage", "Expected", 3487);
    ReceivedPage = page(BulkCheckinPageControl, "ReceivedPage", "Received", 0);
    BarcodesPage = page(BulkCheckinPageControl, "BarcodesPage", "Barcodes", 3703);
    ClaimsSummaryPage = page(BulkCheckinPageControl, "ClaimsSummaryPage", "Claims Summary", 3711);
    BindingPage = page(BulkCheckinPageControl, "BindingPage", "Binding", 0);
    column.Add(BulkCheckinPageControl, 1);

    // Expected.
    PatternComboBox = new ui::TComboBox(this);
    PatternComboBox->SetName("PatternComboBox");
    PatternComboBox->SetStyle(ui::TComboBoxStyle::csDropDownList);
    OrdersTree = tree("OrdersTree", true);
    columns(OrdersTree, {{"Select All", 75}, {"Order - Line No.", 100}, {"Vendor", 175}, {"Order Date", 150},
                         {"Quantity", 75}, {"Issues Remaining", 100}});
    // The buttons from here to BindingSaveButton belong to several pages. They are created
    // together and put into the layout of their own page further down, so each has to exist before
    // the Add call that places it.
    AddPatternButton = acq_controls::Button(this, "AddPatternButton", "Add", [this] { AddPatternButtonClick(); });
    NextButton = acq_controls::Button(this, "NextButton", "Next", [this] { NextActionExecute(); });
    CheckinButton = acq_controls::Button(this, "CheckinButton", "Check-In", [this] { CheckinButtonClick(); });
    DistributeButton = acq_controls::Button(this, "DistributeButton", "Distribute",
                                            [this] { DistributeButtonClick(); });
    UncheckinButton = acq_controls::Button(this, "UncheckinButton", "Uncheck-In", [this] { UncheckinButtonClick(); });
    PrintButton = acq_controls::Button(this, "PrintButton", "Print", [this] { PrintButtonClick(); });
    UndoBindingButton = acq_controls::Button(this, "UndoBindingButton", "Undo Binding",
                                             [this] { UndoBindingReadyButtonClick(); });
    BindingSaveButton = acq_controls::Button(this, "BindingSaveButton", "Save", [this] { BindingSaveButtonClick(); });
    ExpectedInnerPageControl = new ui::TPageControl(this);
    ExpectedInnerPageControl->SetName("ExpectedInnerPageControl");
    SelectIssuesPage = page(ExpectedInnerPageControl, "SelectIssuesPage", "Select Issue(s)", 0);
    DistributionPage = page(ExpectedInnerPageControl, "DistributionPage", "Distribution", 0);
    ExpectedIssuesTree = tree("ExpectedIssuesTree", true);
    columns(ExpectedIssuesTree, {{"Select All", 60}, {"S", 20}, {"N", 20}, {"Order - Line No.", 250}, {"Issue", 585}});
    ExpectedCancelButton = acq_controls::Button(this, "ExpectedCancelButton", "Cancel", close);
    ClaimsButton = acq_controls::Button(this, "ClaimsButton", "Claims", [this] { ClaimButtonClick(); });
    RefreshButton = acq_controls::Button(this, "RefreshButton", "Refresh", refresh);
    TotalData = label("TotalData", "0", false);
    DistributionTree = tree("DistributionTree", true);
    columns(DistributionTree, {{"Select All", 60}, {"Order - Line No.", 95}, {"Issue", 195}, {"Expected Date", 115},
                               {"Status", 75}, {"Participant", 135}, {"Copy No.", 60}, {"Shipping Method", 150},
                               {"T", 55}});
    PrintSlipsCheckBox = new ui::TCheckBox(this);
    PrintSlipsCheckBox->SetName("PrintSlipsCheckBox");
    PrintSlipsCheckBox->SetCaption("Print slips at check-in");
    CreateInvoicesCheckBox = new ui::TCheckBox(this);
    CreateInvoicesCheckBox->SetName("CreateInvoicesCheckBox");
    CreateInvoicesCheckBox->SetCaption("Create Invoices at check-in");
    DistributionCancelButton = acq_controls::Button(this, "DistributionCancelButton", "Cancel", close);
    ShippingDateButton = acq_controls::Button(this, "ShippingDateButton", "Shipping Date",
                                              [this] { ShippingDateButtonClick(); });
    {
        auto& expected = ExpectedPage->SetColumnLayout();
        auto& patterns = expected.AddRow();
        patterns.Add(label("PatternLabel", "Pattern:", false));
        patterns.Add(PatternComboBox, 1);
        patterns.Add(AddPatternButton);
        patterns.Add(NextButton);
        expected.Add(label("SelectOrdersLabel", "Select Order(s):", false));
        expected.Add(OrdersTree, 1);
        expected.Add(ExpectedInnerPageControl, 2);
        auto& issues = SelectIssuesPage->SetColumnLayout();
        issues.Add(ExpectedIssuesTree, 1);
        auto& issueButtons = issues.AddRow();
        issueButtons.AddStretch();
        issueButtons.Add(ExpectedCancelButton);
        issueButtons.Add(ClaimsButton);
        issueButtons.Add(RefreshButton);
        auto& distribution = DistributionPage->SetColumnLayout();
        auto& total = distribution.AddRow();
        total.Add(label("TotalLabel", "Total:", false));
        total.Add(TotalData);
        total.AddStretch();
        distribution.Add(DistributionTree, 1);
        auto& distributionButtons = distribution.AddRow();
        distributionButtons.Add(PrintSlipsCheckBox);
        distributionButtons.Add(CreateInvoicesCheckBox);
        distributionButtons.AddStretch();
        distributionButtons.Add(DistributeButton);
        distributionButtons.Add(CheckinButton);
        distributionButtons.Add(DistributionCancelButton);
        distributionButtons.Add(ShippingDateButton);
    }
    // The Expected page opens on its second inner tab, the copies, while the Binding page further
    // down opens on its issue list.
    ExpectedInnerPageControl->SetActivePage(DistributionPage);

    // Received.
    ReceivedIssuesTree = tree("ReceivedIssuesTree", true);
    columns(ReceivedIssuesTree, {{"Select All", 75}, {"S", 20}, {"N", 20}, {"Issue", 215}, {"Order - Line No", 100},
                                 {"Vendor", 175}, {"Qty Ordered", 90}, {"Qty Received", 90}});
    // This tree has no tick boxes: copies are picked by selecting rows, several at a time. That is
    // why SetUpTrees gives it no Space handling and GetText fills its column 0, which is left
    // blank in the trees with boxes.
    CopiesTree = tree("CopiesTree", false);
    CopiesTree->SetMultiSelect(true);
    columns(CopiesTree, {{"Participant", 135}, {"Order - Line No.", 95}, {"Issue", 215}, {"Shipping Method", 125},
                         {"T", 35}, {"Status", 75}, {"Reason", 65}, {"Expected Date", 100}, {"Received Date", 100}});
    ReceivedCancelButton = acq_controls::Button(this, "ReceivedCancelButton", "Cancel", close);
    {
        auto& received = ReceivedPage->SetColumnLayout();
        received.Add(label("IssuesLabel", "Issues:", false));
        received.Add(ReceivedIssuesTree, 1);
        received.Add(label("CopiesLabel", "Copies:", false));
        received.Add(CopiesTree, 1);
        auto& buttons = received.AddRow();
        buttons.AddStretch();
        buttons.Add(ReceivedCancelButton);
        buttons.Add(UncheckinButton);
        buttons.Add(PrintButton);
        buttons.Add(UndoBindingButton);
    }

    // Barcodes.
    AcqBarcodesFrame = new TAcqBarcodesFrame(this);
    AcqBarcodesFrame->SetName("AcqBarcodesFrame");
    // The barcode list is copied out when the focus leaves the frame, and PageChanged hands
    // barcodes_ back to the frame when the page is shown again.
    AcqBarcodesFrame->OnExit = [this](ui::TObject*) { barcodes_ = AcqBarcodesFrame->Barcodes(); };
    BarcodesPage->SetColumnLayout().Add(AcqBarcodesFrame, 1);

    // Claims Summary.
    ClaimsTree = tree("ClaimsTree", false);
    columns(ClaimsTree, {{"Seq. No.", 80}, {"Vendor", 100}, {"Order - Line No.", 85}, {"Create Date", 100},
                         {"Status", 100}, {"Transmit Date", 100}, {"Participant", 100}, {"Issue", 100},
                         {"No. of copies", 80}, {"Reason", 124}});
    // ClaimsTree is not among the trees of SetUpTrees and its nodes carry no entry. Each cell is
    // looked up in shownClaims_ by the node's index, so the rows must stay in the order of that
    // vector.
    ClaimsTree->OnGetText = [this](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
        text.clear();
        const size_t row = static_cast<size_t>(node->Index());
        // An index past the end or an item of another record type gives a null claim, and the
        // row's cells stay blank.
        const auto* claim = row < shownClaims_.size() ? dynamic_cast<TSerialClaimRecord*>(shownClaims_[row].get())
                                                      : nullptr;
        if (!claim) return;
        switch (column) {
        case 0: text = std::to_string(claim->GetSequenceNumber()); break;
        case 1: text = GetVendorName(claim->GetVendorId()); break;
        case 2: text = claim->GetOrderLineNumber(); break;
        case 3: text = DateText(claim->GetCreationDate()); break;
        case 4: text = claimStatuses_->FindName(claim->GetStatus()); break;
        // Only a sent claim shows when it went.
        case 5: text = claim->GetStatus() == 3 ? DateText(claim->GetTransmitDate()) : std::string(); break;
        case 6: text = LocationName(claim->GetParticipantId()); break;
        case 7: text = claim->GetIssue(); break;
        case 8: text = std::to_string(claim->GetNumberOfCopies()); break;
        case 9: text = claim->GetCloseReason(); break;
        default: break;
        }
    };
    ClaimsSummaryPage->SetColumnLayout().Add(ClaimsTree, 1);

    // Binding.
    BindingOrdersTree = tree("BindingOrdersTree", true);
    columns(BindingOrdersTree, {{"Select All", 75}, {"Order - Line No.", 100}, {"Vendor", 175}, {"Order Date", 150},
                                {"Quantity", 75}, {"Issues To Bind", 100}});
    BindingInnerPageControl = new ui::TPageControl(this);
    BindingInnerPageControl->SetName("BindingInnerPageControl");
    BindingIssuesPage = page(BindingInnerPageControl, "BindingIssuesPage", "Select Issue(s)", 0);
    BindingDistributionPage = page(BindingInnerPageControl, "BindingDistributionPage", "Distribution", 0);
    BindingIssuesTree = tree("BindingIssuesTree", true);
    columns(BindingIssuesTree, {{"Select All", 60}, {"S", 20}, {"N", 20}, {"Order - Line No.", 250}, {"Issue", 585}});
    BindingIssueCancelButton = acq_controls::Button(this, "BindingIssueCancelButton", "Cancel", close);
    BindingRefreshButton = acq_controls::Button(this, "BindingRefreshButton", "Refresh", refresh);
    BindingTotalData = label("BindingTotalData", "0", false);
    BindingDistributionTree = tree("BindingDistributionTree", true);
    columns(BindingDistributionTree, {{"Select All", 60}, {"Order - Line No.", 95}, {"Issue", 100}, {"Status", 75},
                                      {"Participant", 150}, {"Copy No.", 60}, {"Shipping Method", 100},
                                      {"Expected Date", 150}, {"Received Date", 150}});
    BindingCancelButton = acq_controls::Button(this, "BindingCancelButton", "Cancel", close);
    {
        auto& binding = BindingPage->SetColumnLayout();
        binding.Add(label("BindingOrdersLabel", "Select Order(s):", false));
        binding.Add(BindingOrdersTree, 1);
        binding.Add(BindingInnerPageControl, 2);
        auto& issues = BindingIssuesPage->SetColumnLayout();
        issues.Add(BindingIssuesTree, 1);
        auto& issueButtons = issues.AddRow();
        issueButtons.AddStretch();
        issueButtons.Add(BindingIssueCancelButton);
        issueButtons.Add(BindingRefreshButton);
        auto& distribution = BindingDistributionPage->SetColumnLayout();
        auto& total = distribution.AddRow();
        total.Add(label("BindingTotalLabel", "Total:", false));
        total.Add(BindingTotalData);
        total.AddStretch();
        distribution.Add(BindingDistributionTree, 1);
        auto& buttons = distribution.AddRow();
        buttons.AddStretch();
        buttons.Add(BindingSaveButton);
        buttons.Add(BindingCancelButton);
    }
    BindingInnerPageControl->SetActivePage(BindingIssuesPage);

    // The position in this list is the status code: 0 is Expected, 1 Received, 2 Claimed, 3 Ready
    // for Binding, 4 Being Bound and 5 Bound. GetCopyStatusText indexes statusStrings_ directly,
    // so a new entry may only go where its code belongs, and reordering would mislabel copies.
    for (const auto& [name, caption] : std::vector<std::pair<const char*, const char*>>{
             {"CopyStatusExpectedString", "Expected"},
             {"CopyStatusReceivedString", "Received"},
             {"CopyStatusClaimedString", "Claimed"},
             {"CopyStatusReadyForBindingString", "Ready for Binding"},
             {"CopyStatusBeingBoundString", "Being Bound"},
             {"CopyStatusBoundString", "Bound"}})
        statusStrings_.push_back(new TMessageString(this, name, caption));
    const auto message = [this](const char* name, const char* caption) { return new TMessageString(this, name, caption); };
    SelectIssues = message("SelectIssues", "Please select at least one issue.");
    SelectOrder = message("SelectOrder", "Please select at least one order.");
    SelectIssue = message("SelectIssue", "Please select exactly one issue.");
    ValidBarcodeRange = message("ValidBarcodeRange", "The ending barcode must be greater than the beginning barcode.");
    DeleteExpectedIssuesMessage = message("DeleteExpectedIssuesMessage", "Only expected issues can be deleted.");
    DifferentVendorsSelected = message("DifferentVendorsSelected",
                                       "Sorry, we cannot create an invoice because different vendors are selected.");
    LinkingNumMismatchError = message("LinkingNumMismatchError",
                                      "Copies that originated from different patterns cannot be checked in together.");
    OnePO = message("OnePO", "Only one purchase order may be automatically added to an invoice. Please select only "
                             "one purchase order.");
    SelectPO = message("SelectPO", "Select a purchase order.");
    SelectReadyForBindingCopies = message("SelectReadyForBindingCopies",
                                          "Please select at least one copy with Ready for Binding status.");
    CopyHasInvalidStatus = message("CopyHasInvalidStatus",
                                   "At least one of the selected copies is not eligible for this comand. Only those "
                                   "selected copies with Ready for Binding status will be processed.");
    BuildCommands();
    BulkCheckinPageControl->SetActivePage(ExpectedPage);
    // The handler is attached after the first page has been activated, so that this activation
    // cannot start a fetch while the form is still under construction and has no key.
    BulkCheckinPageControl->OnChange = [this](ui::TObject*) { PageChanged(); };
    SetBounds(0, 0, 1024, 698);
    SetActiveControl(OrdersTree);
}

// Gives eight trees one common set of handlers, each of which captures its tree and passes it on
// to a shared method. The methods tell the trees apart by comparing pointers, so another tree
// added to the list also needs branches in OnInitNode, GetText and, if its rows can be disabled,
// IsDisabled.
void TBulkSerialsCheckinForm::SetUpTrees()
{
    for (ui::TStringTree* tree : {OrdersTree, BindingOrdersTree, ExpectedIssuesTree, BindingIssuesTree,
                                  DistributionTree, ReceivedIssuesTree, CopiesTree, BindingDistributionTree}) {
        tree->OnGetText = [this, tree](ui::TObject*, ui::TVirtualNode* node, int column, std::string& text) {
            GetText(tree, node, column, text);
        };
        tree->OnChecked = [this, tree](ui::TObject*, ui::TVirtualNode* node) { Checked(tree, node); };
        tree->OnGetCellStyle = [this, tree](ui::TObject*, ui::TVirtualNode* node, int, ui::TStringTreeCellStyle& style) {
            // Greying is appearance only. The refusal to tick such a row is made in Checked, which
            // asks the same IsDisabled.
            if (IsDisabled(tree, node)) style.Color = ui::clGrayText;
        };
        // Space ticks the focused row, as a click on its tick box does.
        if (tree != CopiesTree)
            tree->OnKeyDown = [this, tree](ui::TObject*, ui::TKey& key, ui::TShiftState shift) {
                // Only Space without a modifier key is taken, and only with a row in focus. The
                // key is set to 0 to mark it as used. Checked is called after the state has
                // changed because the tick handlers read the new value from the node.
                ui::TVirtualNode* node = tree->GetFocusedNode();
                if (key != ui::vk::Space || shift != 0 || !node) return;
                key = 0;
                tree->SetCheckState(node, node->checkState == 1 ? 0 : 1);
                Checked(tree, node);
            };
        tree->OnHeaderClick = [this, tree](ui::TObject*, int column) { HeaderClicked(tree, column); };
        tree->OnCompareNodes = [this, tree](ui::TObject*, ui::TVirtualNode* a, ui::TVirtualNode* b, int column) {
            return CompareRows(tree, a, b, column);
        };
        // A row holds its entry from the list it was made from.
        tree->OnInitNode = [this, tree](ui::TObject*, ui::TVirtualNode*, ui::TVirtualNode* node, bool& hasChildren) {
            hasChildren = false;
            // The index is used once, when the node is set up. From then on the row works from
            // node->Data, so sorting the tree does not detach a row from its entry.
            const size_t row = static_cast<size_t>(node->Index());
            const auto take = [&](const auto& list, auto ticked, auto disabled) {
                // A row beyond the end of the list keeps an empty Data. GetText and IsDisabled
                // test has_value() for that case before they cast.
                if (row >= list.size()) return;
                // The any stores exactly the element type of the list. The readers cast to that
                // same smart pointer type, and std::any_cast throws std::bad_any_cast on a
                // mismatch, so changing the element type of a list means changing the casts too.
                node->Data = list[row];
                node->checkState = ticked(*list[row]) ? 1 : 0;
                (void)disabled;
            };
            const auto never = [](const auto&) { return false; };
            if (tree == OrdersTree || tree == BindingOrdersTree) {
                // Each order tree reads from the record it was last filled from and not from
                // record_, which a visit to another page replaces.
                const auto& shown = tree == OrdersTree ? ordersRecord_ : bindingOrdersRecord_;
                if (!shown) return;
                take(shown->GetOrders(), [](const IBulkSerialsOrderRecord& o) { return o.GetSelected(); }, never);
            } else if (tree == ExpectedIssuesTree || tree == BindingIssuesTree) {
                take(expectedIssues_, [](const IBulkSerialsExpectedIssuesInterface& e) { return e.GetSelected(); },
                     [](const IBulkSerialsExpectedIssuesInterface& e) { return e.GetOrderUnselected(); });
            } else if (tree == DistributionTree) {
                take(expectedCopies_, [](const IBulkSerialsExpectedCopiesInterface& e) { return e.GetSelected(); },
                     [](const IBulkSerialsExpectedCopiesInterface& e) { return e.GetIssueUnselected(); });
            } else if (tree == ReceivedIssuesTree) {
                take(receivedIssues_, [](const IBulkSerialsReceivedIssuesInterface& e) { return e.GetSelected(); },
                     never);
            } else if (tree == CopiesTree) {
                take(receivedCopies_, [](const auto&) { return false; }, never);
            } else {
                // This last branch stands for BindingDistributionTree, the one tree of the eight
                // not tested for above.
                take(bindingCopies_, [](const IBulkSerialsBindingCopiesInterface& e) { return e.GetSelected(); },
                     [](const IBulkSerialsBindingCopiesInterface& e) { return e.GetIssueUnselected(); });
            }
        };
    }
}

// --- loading -------------------------------------------------------------------

void TBulkSerialsCheckinForm::RefreshPage(bool forced)
{
    // Fetches the record for the page on show and rebuilds that page from it. The form is disabled
    // meanwhile, and the guard object enables it again on each way out, including the early return
    // and an exception. With forced set, the issue and copy trees are remade even if their row
    // counts are unchanged.
    SetEnabled(false);
    struct TEnableAgain {
        TBulkSerialsCheckinForm* form;
        ~TEnableAgain() { form->SetEnabled(true); }
    } enableAgain{this};
    TBulkSerialsSearchManager manager(GetConnection());
    ui::TTabSheet* shown = BulkCheckinPageControl->GetActivePage();
    if (shown == ExpectedPage) {
        manager.SearchExpected(key_);
    } else if (shown == ReceivedPage) {
        SaveSelections();
        manager.SearchReceived(key_);
    } else {
        // Binding takes the last branch. PageChanged deals with the Barcodes and Claims Summary
        // pages itself and does not call this method for them.
        manager.SearchBinding(key_);
    }
    // With no record from the search, the window keeps the earlier record_ and its rows as they
    // are.
    if (!manager.GetRecord()) return;
    record_ = manager.GetRecord();
    ShowHeader();
    // A tree whose row count matches the new list is left alone. Its nodes then go on holding
    // entries made from the previous record while the list already has new ones, which is why the
    // tick handlers update both, matched by id. A count of 12 before and after keeps the tree; 12
    // and then 11 remakes it.
    const auto changed = [forced](ui::TStringTree* tree, size_t count) {
        return forced || tree->GetRootNodeCount() != static_cast<int>(count);
    };
    const int orders = static_cast<int>(record_->GetOrders().size());
    if (shown == ExpectedPage) {
        // LoadPatterns empties the text caches, so it has to run before rows of the new record are
        // painted. The saved ticks must be restored before the two Build calls, because these copy
        // the selection flags into their entries and clear the flags below an unticked order or
        // issue.
        LoadPatterns();
        RestoreSelections();
        BuildExpectedIssues();
        BuildExpectedCopies();
        // The tree's rows hold views into this record: it lives as long as they do.
        ordersRecord_ = record_;
        ResetTree(OrdersTree, orders);
        if (changed(ExpectedIssuesTree, expectedIssues_.size()))
            ResetTree(ExpectedIssuesTree, static_cast<int>(expectedIssues_.size()));
        if (changed(DistributionTree, expectedCopies_.size()))
            ResetTree(DistributionTree, static_cast<int>(expectedCopies_.size()));
    } else if (shown == ReceivedPage) {
        LoadPatterns();
        BuildReceivedIssues();
        BuildReceivedCopies();
        // The answer is kept because ResetTree changes the row count, and the question could not
        // be asked again afterwards. It decides below whether the issue rows need patching.
        const bool issues = changed(ReceivedIssuesTree, receivedIssues_.size());
        if (issues) ResetTree(ReceivedIssuesTree, static_cast<int>(receivedIssues_.size()));
        if (changed(CopiesTree, receivedCopies_.size())) {
            ResetTree(CopiesTree, static_cast<int>(receivedCopies_.size()));
            // The issue rows were not remade, so they still hold older entries. The received
            // quantity is copied into them by issue id: a row showing 2 whose new entry says 3 is
            // set to 3 and repainted, while rows with an equal quantity are not touched.
            if (!issues)
                for (ui::TVirtualNode* node = ReceivedIssuesTree->GetFirst(); node;
                     node = ReceivedIssuesTree->GetNext(node)) {
                    const auto shownEntry = std::any_cast<IBulkSerialsReceivedIssuesPtr>(node->Data);
                    const auto fresh = std::find_if(receivedIssues_.begin(), receivedIssues_.end(),
                                                    TBulkSerialsReceivedIssueIdMatch(shownEntry->GetIssueId()));
                    if (fresh != receivedIssues_.end() &&
                        (*fresh)->GetQuantityReceived() != shownEntry->GetQuantityReceived()) {
                        shownEntry->SetQuantityReceived((*fresh)->GetQuantityReceived());
                        ReceivedIssuesTree->InvalidateNode(node);
                    }
                }
        }
    } else {
        LoadPatterns();
        BuildBindingCopies();
        BuildExpectedIssues();
        RestoreSelections();
        // Same rule as for ordersRecord_: the rows of BindingOrdersTree keep pointing into this
        // record after record_ has moved on.
        bindingOrdersRecord_ = record_;
        ResetTree(BindingOrdersTree, orders);
        if (changed(BindingIssuesTree, expectedIssues_.size()))
            ResetTree(BindingIssuesTree, static_cast<int>(expectedIssues_.size()));
        if (changed(BindingDistributionTree, bindingCopies_.size()))
            ResetTree(BindingDistributionTree, static_cast<int>(bindingCopies_.size()));
    }
    // The totals are counted from the tick boxes in the trees, so this has to follow the resets
    // above.
    UpdateTotals();
    UpdateActions();
}

// Runs when the user changes the main tab. The ticks are saved while record_ is still that of the
// page being left, since RefreshPage will replace it. Barcodes and Claims Summary do not use
// record_ and are served without a refresh.
void TBulkSerialsCheckinForm::PageChanged()
{
    SaveSelections();
    ui::TTabSheet* shown = BulkCheckinPageControl->GetActivePage();
    if (shown == BarcodesPage) {
        AcqBarcodesFrame->SetBarcodes(barcodes_);
        return;
    }
    if (shown == ClaimsSummaryPage) {
        LoadClaimsSummary();
        return;
    }
    RefreshPage(false);
}

// Fills the claims page from a search manager of its own, which is created on the first visit and
// kept for later ones. The search itself runs on each visit, with the form disabled meanwhile as
// in RefreshPage. If it fails, the claims listed before stay on show.
void TBulkSerialsCheckinForm::LoadClaimsSummary()
{
    SetEnabled(false);
    struct TEnableAgain {
        TBulkSerialsCheckinForm* form;
        ~TEnableAgain() { form->SetEnabled(true); }
    } enableAgain{this};
    if (!claimSearch_) claimSearch_ = std::make_unique<TBulkSerialsClaimSearchManager>(GetConnection());
    if (!claimSearch_->SearchClaims(key_)) return;
    // A deleted claim (status 9) has no row.
    shownClaims_.clear();
    for (const auto& item : claimSearch_->GetClaims()) {
        // An item that is not a TSerialClaimRecord has no status to test and is kept; it shows as
        // a blank row. Leaving rows out here, and not while painting, keeps node indexes equal to
        // positions in shownClaims_.
        const auto* claim = dynamic_cast<const TSerialClaimRecord*>(item.get());
        if (!claim || claim->GetStatus() != 9) shownClaims_.push_back(item);
    }
    ResetTree(ClaimsTree, static_cast<int>(shownClaims_.size()));
}

// Needs a loaded record_: RefreshPage calls it after its null check.
void TBulkSerialsCheckinForm::ShowHeader()
{
    TitleData->SetCaption(record_->GetTitle());
    PublisherData->SetCaption(record_->GetPublisher());
    CallNumberData->SetCaption(record_->GetCallNumber());
    FrequencyData->SetCaption(record_->GetFrequency());
    ISSNData->SetCaption(record_->GetISSN());
    LCCNData->SetCaption(record_->GetLCCN());
    BinNumberData->SetCaption(record_->GetBinNumber());
    LanguageData->SetCaption(record_->GetLanguage());
}

// Makes a stored pattern readable: each 0x1F mark becomes a blank and delimiter_, and a blank is
// put after the code character that follows. With '$' as delimiter, the mark, "a1", the mark and
// "bv." become " $a 1 $b v.". GetPatternTag undoes this form, so the two methods must change
// together.
std::string TBulkSerialsCheckinForm::FormatPatternText(const std::string& text) const
{
    std::string spaced;
    for (char c : text) {
        if (c == '\x1f') {
            spaced += ' ';
            spaced += delimiter_;
        } else {
            spaced += c;
        }
    }
    std::string out;
    size_t start = 0;
    bool first = true;
    while (true) {
        // Cuts the text at each delimiter. For " $a1 $bv." the pieces are " ", "a1 " and "bv.".
        // The last one is found when the search returns npos, and the loop ends after adding it.
        const size_t at = spaced.find(delimiter_, start);
        const std::string piece = spaced.substr(start, at == std::string::npos ? std::string::npos : at - start);
        // The piece before the first delimiter has no code character and is copied unchanged.
        if (first) {
            out += piece;
        } else if (piece.find_first_not_of(' ') == std::string::npos) {
            // A piece that is empty or all blanks has no code to split off. Sending it to the next
            // branch would call front() on an empty string, which is undefined.
            out += std::string(1, delimiter_) + piece;
        } else {
            out += std::string(1, delimiter_) + piece.front() + " " + piece.substr(1);
        }
        first = false;
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// Refills the combo box from record_ and empties the caches behind the cell texts. Issue texts and
// pattern tags are cached by linking number, which may stand for another pattern in a new record,
// so keeping them could show wrong issue texts. RefreshPage calls this for each of its three
// pages.
void TBulkSerialsCheckinForm::LoadPatterns()
{
    patternTags_.clear();
    issueTexts_.clear();
    statusTexts_.clear();
    dateTexts_.clear();
    treatmentNames_.clear();
    locationNames_.clear();
    patternTexts_.clear();
    patternLinks_.clear();
    PatternComboBox->GetItems().Clear();
    int chosen = -1;
    int32_t largest = 0;
    for (const auto& pattern : record_->GetPatterns()) {
        const std::string shown = FormatPatternText(pattern->GetPattern());
        // The combo box items, patternTexts_ and patternLinks_ grow in step, so one index serves
        // all three. GetPatternTag depends on that.
        PatternComboBox->GetItems().Add(shown);
        patternTexts_.push_back(shown);
        patternLinks_.push_back(pattern->GetLinkingNumber());
        const int32_t link = PatternLinkOf(pattern->GetLinkingNumber());
        // Preselects the pattern with the highest linking number. For links 1, 3 and 2 the choice
        // goes to index 0, then to index 1, and stays there. The first pattern is taken whatever
        // its number, and on equal numbers the earlier one wins. With no patterns the index stays
        // -1 and the box is disabled.
        if (chosen < 0 || link > largest) {
            chosen = static_cast<int>(patternTexts_.size()) - 1;
            largest = link;
        }
    }
    PatternComboBox->SetItemIndex(chosen);
    PatternComboBox->SetEnabled(!patternTexts_.empty());
}

// Builds the pattern field for a linking number from the displayed pattern text. Zero or a
// negative number means the pattern selected in the combo box; a positive one means the first
// pattern with that link. The result is null if there is no such pattern or its text is empty, and
// the caller owns the tag.
std::unique_ptr<TMARCTag> TBulkSerialsCheckinForm::GetPatternTag(int32_t linkingNumber) const
{
    std::string text;
    if (linkingNumber <= 0) {
        const int index = PatternComboBox->GetItemIndex();
        if (index >= 0 && index < static_cast<int>(patternTexts_.size())) text = patternTexts_[static_cast<size_t>(index)];
    } else {
        for (size_t i = 0; i < patternTexts_.size(); ++i)
            if (PatternLinkOf(patternLinks_[i]) == linkingNumber) {
                text = patternTexts_[i];
                break;
            }
    }
    if (text.empty()) return nullptr;
    // Blank plus delimiter is what FormatPatternText wrote for one mark, so the two characters go
    // back to a single 0x1F. A delimiter without a blank before it is left as it is.
    const std::string marked = std::string(" ") + delimiter_;
    for (size_t at = text.find(marked); at != std::string::npos; at = text.find(marked, at + 1))
        text.replace(at, 2, "\x1f");
    // The display form puts a blank after each code: take it out again.
    std::string field;
    // After a mark, the code character is copied and the blank behind it dropped: mark, "a 1"
    // gives mark, "a1". Adding 2 to i, together with the loop's own step, lands on the first
    // character of the value. The bounds test leaves a code at the very end of the text untouched.
    for (size_t i = 0; i < text.size(); ++i) {
        field += text[i];
        if (text[i] == '\x1f' && i + 2 < text.size() && text[i + 2] == ' ') {
            field += text[i + 1];
            i += 2;
        }
    }
    return TSerialsDisplayUtils::MakePatternTag(field);
}

// --- selections and lists ------------------------------------------------------

void TBulkSerialsCheckinForm::SaveSelections()
{
    // Records the tick of each order, issue and copy of record_ as a pair of id and flag. The
    // pairs do not point into the record, so they outlive its replacement and can be matched with
    // the next one. Unticked items are stored as well, so that RestoreSelections can also clear a
    // flag the new record arrives with.
    savedOrders_.clear();
    savedIssues_.clear();
    savedCopies_.clear();
    // With no record yet the three lists stay empty, and a later RestoreSelections changes
    // nothing.
    if (!record_) return;
    for (const auto& order : record_->GetOrders()) {
        savedOrders_.push_back(
            TBulkSerialsSavedOrderSelectionsFactory::CreateSelection(order->GetOrderLineId(), order->GetSelected()));
        for (const auto& issue : order->GetIssues()) {
            savedIssues_.push_back(
                TBulkSerialsSavedIssueSelectionsFactory::CreateSelection(issue->GetIssueId(), issue->GetSelected()));
            for (const auto& copy : issue->GetCopies())
                savedCopies_.push_back(
                    TBulkSerialsSavedCopySelectionsFactory::CreateSelection(copy->GetCopyId(), copy->GetSelected()));
        }
    }
}

// Applies the saved flags to the current record by id. A saved id that no longer occurs is
// ignored, and an item without a saved flag keeps the selection it was fetched with. The three
// levels are set independently; the Build methods then clear the flags below an unticked parent.
void TBulkSerialsCheckinForm::RestoreSelections()
{
    const auto& orders = record_->GetOrders();
    for (const auto& saved : savedOrders_) {
        const auto found = std::find_if(orders.begin(), orders.end(),
                                        [&](const auto& order) { return order->GetOrderLineId() == saved->GetId(); });
        if (found != orders.end()) (*found)->SetSelected(saved->GetSelected());
    }
    // The search goes on through the remaining orders after a match, so an issue id that occurs
    // under several orders gets the flag in each of them.
    for (const auto& saved : savedIssues_)
        for (const auto& order : orders) {
            const auto& issues = order->GetIssues();
            const auto found = std::find_if(issues.begin(), issues.end(),
                                            [&](const auto& issue) { return issue->GetIssueId() == saved->GetId(); });
            if (found != issues.end()) (*found)->SetSelected(saved->GetSelected());
        }
    for (const auto& saved : savedCopies_)
        for (const auto& order : orders)
            for (const auto& issue : order->GetIssues()) {
                const auto& copies = issue->GetCopies();
                const auto found = std::find_if(copies.begin(), copies.end(),
                                                [&](const auto& copy) { return copy->GetCopyId() == saved->GetId(); });
                if (found != copies.end()) (*found)->SetSelected(saved->GetSelected());
            }
}

// Flattens the issues of all orders into expectedIssues_, in record order. The Expected and
// Binding pages share this list, each rebuilding it from its own record when it is loaded or when
// one of its orders is ticked.
void TBulkSerialsCheckinForm::BuildExpectedIssues()
{
    expectedIssues_.clear();
    for (const auto& order : record_->GetOrders()) {
        // The line's fields read once for all its issues: each read looks
        // through the line's children, its issues among them.
        const std::string line = order->GetOrderLineNumber();
        const int32_t holdings = order->GetHoldingsId();
        const int32_t expected = order->GetExpectedIssueCount();
        const bool selected = order->GetSelected();
        for (const auto& issue : order->GetIssues()) {
            // Unticking an order also clears its issues in the record itself. Ticking the order
            // again therefore brings its issues back enabled but unticked.
            if (!selected) issue->SetSelected(false);
            // The value !selected becomes the entry's GetOrderUnselected(), which IsDisabled reads
            // to grey the row and to refuse its ticks.
            expectedIssues_.push_back(TBulkSerialsExpectedIssuesInterfaceFactory::CreateExpectedIssue(
                issue->GetNote(), issue->GetSelected(), line, issue->GetIssueData(), !selected, issue->GetIssueId(),
                issue->IsSpecial(), holdings, BulkSerialsLinkingNumber(issue->GetLinkingNumber()), expected));
        }
    }
}

// Flattens the copies of all issues into expectedCopies_. Copies of unticked issues are listed
// too, but disabled. On the Expected page this follows BuildExpectedIssues, which first clears the
// issues of unticked orders, so that the copies of those are disabled in the same pass.
void TBulkSerialsCheckinForm::BuildExpectedCopies()
{
    expectedCopies_.clear();
    for (const auto& order : record_->GetOrders()) {
        // The line's and the issue's fields read once for all their copies,
        // not once a copy: each read looks through the element's children.
        const std::string line = order->GetOrderLineNumber();
        for (const auto& issue : order->GetIssues()) {
            const std::string data = issue->GetIssueData();
            const bool special = issue->IsSpecial();
            const int32_t link = BulkSerialsLinkingNumber(issue->GetLinkingNumber());
            for (const auto& copy : issue->GetCopies()) {
                // The flag is cleared in the record before the entry reads it on the next line, so
                // a disabled copy starts unticked.
                if (!issue->GetSelected()) copy->SetSelected(false);
                expectedCopies_.push_back(TBulkSerialsExpectedCopiesInterfaceFactory::CreateExpectedCopy(
                    copy->GetSelected(), line, data, copy->GetExpectedDate(), copy->GetStatus(),
                    copy->GetParticipant(), copy->GetCopyNumber(), copy->GetShippingMethodId(), copy->GetTreatment(),
                    !issue->GetSelected(), copy->GetCopyId(), special, link));
            }
        }
    }
}

// Lists the issues of all orders, ticked or not. No row here depends on the state of its order,
// since the Received page has no tree of orders.
void TBulkSerialsCheckinForm::BuildReceivedIssues()
{
    receivedIssues_.clear();
    for (const auto& order : record_->GetOrders())
        for (const auto& issue : order->GetIssues())
            receivedIssues_.push_back(TBulkSerialsReceivedIssuesInterfaceFactory::CreateReceivedIssue(
                issue->GetSelected(), issue->GetNote(), issue->GetIssueData(), order->GetOrderLineNumber(),
                order->GetVendorId(), order->GetQuantity(), issue->GetQuantityReceived(), issue->GetIssueId(),
                issue->IsSpecial(), BulkSerialsLinkingNumber(issue->GetLinkingNumber())));
}

void TBulkSerialsCheckinForm::BuildReceivedCopies()
{
    receivedCopies_.clear();
    for (const auto& order : record_->GetOrders())
        for (const auto& issue : order->GetIssues())
            for (const auto& copy : issue->GetCopies()) {
                // The flag is cleared in the record before the copy is skipped, so a copy that has
                // left the list does not stay selected unseen.
                if (!issue->GetSelected()) copy->SetSelected(false);
                // A copy of an issue that is not ticked is not shown.
                if (!issue->GetSelected()) continue;
                receivedCopies_.push_back(TBulkSerialsReceivedCopiesInterfaceFactory::CreateReceivedCopy(
                    copy->GetParticipant(), order->GetOrderLineNumber(), issue->GetIssueData(),
                    copy->GetShippingMethodId(), copy->GetTreatment(), copy->GetStatus(), copy->GetReason(),
                    copy->GetExpectedDate(), copy->GetReceivedDate(), false, copy->GetCopyId(), issue->IsSpecial(),
                    copy->GetBarcode(), BulkSerialsLinkingNumber(issue->GetLinkingNumber())));
            }
}

// Works like BuildExpectedCopies for the binding rows: each copy is listed, and one whose issue is
// unticked is unselected in the record and marked as disabled.
void TBulkSerialsCheckinForm::BuildBindingCopies()
{
    bindingCopies_.clear();
    for (const auto& order : record_->GetOrders())
        for (const auto& issue : order->GetIssues())
            for (const auto& copy : issue->GetCopies()) {
                if (!issue->GetSelected()) copy->SetSelected(false);
                bindingCopies_.push_back(TBulkSerialsBindingCopiesInterfaceFactory::CreateBindingCopy(
                    copy->GetSelected(), order->GetOrderLineNumber(), issue->GetIssueData(), copy->GetStatus(),
                    copy->GetParticipant(), copy->GetCopyNumber(), copy->GetShippingMethodId(),
                    copy->GetExpectedDate(), copy->GetReceivedDate(), !issue->GetSelected(), copy->GetCopyId(),
                    issue->IsSpecial(), BulkSerialsLinkingNumber(issue->GetLinkingNumber())));
            }
}

void TBulkSerialsCheckinForm::UpdateTotals()
{
    // Both totals are recounted from the nodes' tick states and not from the entry lists, so a
    // caller must finish its tree changes first.
    int expected = 0, binding = 0;
    for (ui::TVirtualNode* node = DistributionTree->GetFirst(); node; node = DistributionTree->GetNext(node))
        expected += node->checkState == 1 ? 1 : 0;
    for (ui::TVirtualNode* node = BindingDistributionTree->GetFirst(); node;
         node = BindingDistributionTree->GetNext(node))
        binding += node->checkState == 1 ? 1 : 0;
    TotalData->SetCaption(std::to_string(expected));
    BindingTotalData->SetCaption(std::to_string(binding));
}

// Remakes the rows of a tree from its current list. Going through 0 drops the old nodes, so that
// OnInitNode hands out new entries even when the count has not changed. Node pointers into this
// tree are invalid afterwards.
void TBulkSerialsCheckinForm::ResetTree(ui::TStringTree* tree, int count)
{
    tree->SetRootNodeCount(0);
    tree->SetRootNodeCount(count);
    for (const auto& [sorted, descending] : descending_)
        if (sorted == tree && tree->GetSortColumn() > 0)
            tree->SortTree(tree->GetSortColumn(),
                           descending ? ui::TSortDirection::sdDescending : ui::TSortDirection::sdAscending);
}

// --- ticking -------------------------------------------------------------------

bool TBulkSerialsCheckinForm::IsDisabled(ui::TStringTree* tree, ui::TVirtualNode* node) const
{
    // Tells whether a row hangs below an unticked parent: an issue below its order, or a copy
    // below its issue. Rows of the order trees, ReceivedIssuesTree and CopiesTree have no such
    // parent state and are never disabled.
    if (!node || !node->Data.has_value()) return false;
    if (tree == ExpectedIssuesTree || tree == BindingIssuesTree)
        return std::any_cast<IBulkSerialsExpectedIssuesPtr>(node->Data)->GetOrderUnselected();
    if (tree == DistributionTree) return std::any_cast<IBulkSerialsExpectedCopiesPtr>(node->Data)->GetIssueUnselected();
    if (tree == BindingDistributionTree)
        return std::any_cast<IBulkSerialsBindingCopiesPtr>(node->Data)->GetIssueUnselected();
    return false;
}

// Entry point for a changed tick, whether it comes from the mouse, Space or SelectAll. It passes
// the row to the handler for its tree, which reads the new state from the node. Calls that arrive
// while ticking_ is set are dropped, so code can change a box without being treated as the user.
void TBulkSerialsCheckinForm::Checked(ui::TStringTree* tree, ui::TVirtualNode* node)
{
    if (ticking_ || !node) return;
    // A disabled row keeps its state.
    if (IsDisabled(tree, node)) {
        // The box goes back to 0, which is the right state for a disabled row because the Build
        // methods clear the selection below an unticked parent. The flag keeps a callback from
        // SetCheckState from entering this method again.
        ticking_ = true;
        tree->SetCheckState(node, 0);
        ticking_ = false;
        return;
    }
    if (tree == OrdersTree || tree == BindingOrdersTree) OrderTicked(node, tree == BindingOrdersTree);
    else if (tree == ExpectedIssuesTree || tree == BindingIssuesTree) IssueTicked(node, tree == BindingIssuesTree);
    else if (tree == ReceivedIssuesTree) ReceivedIssueTicked(node);
    else if (tree == DistributionTree || tree == BindingDistributionTree) CopyTicked(node, tree == BindingDistributionTree);
    UpdateActions();
}

// Writes the tick to the order and remakes the issue and copy trees of its page. The order tree
// itself must not be reset here: the caller is still working with the node, and SelectAll holds
// pointers to its other rows.
void TBulkSerialsCheckinForm::OrderTicked(ui::TVirtualNode* node, bool binding)
{
    const bool ticked = node->checkState == 1;
    const auto order = std::any_cast<std::shared_ptr<IBulkSerialsOrderRecord>>(node->Data);
    order->SetSelected(ticked);
    if (!record_) return;
    // The row's order may belong to an earlier record than record_, so the tick is also written to
    // the order with the same line id in the current one. The Build calls below read from that.
    for (const auto& other : record_->GetOrders())
        if (other->GetOrderLineId() == order->GetOrderLineId()) other->SetSelected(ticked);
    if (binding) {
        BuildBindingCopies();
        BuildExpectedIssues();
        ResetTree(BindingIssuesTree, static_cast<int>(expectedIssues_.size()));
        ResetTree(BindingDistributionTree, static_cast<int>(bindingCopies_.size()));
    } else {
        // Issues come before copies on this page: the first call clears the issues of an unticked
        // order, and the second reads those flags to disable their copies.
        BuildExpectedIssues();
        BuildExpectedCopies();
        ResetTree(ExpectedIssuesTree, static_cast<int>(expectedIssues_.size()));
        ResetTree(DistributionTree, static_cast<int>(expectedCopies_.size()));
    }
    UpdateTotals();
}

// Writes the tick of an issue to three places: the entry held by the row, the entry of the same id
// in expectedIssues_, and the issue in record_. The copies of the page are then rebuilt from
// record_. The issue tree is left alone, since its node is still in use.
void TBulkSerialsCheckinForm::IssueTicked(ui::TVirtualNode* node, bool binding)
{
    const bool ticked = node->checkState == 1;
    const auto entry = std::any_cast<IBulkSerialsExpectedIssuesPtr>(node->Data);
    entry->SetSelected(ticked);
    // The row may hold an entry from before the last refresh, as RefreshPage keeps a tree whose
    // row count has not changed. The list entry is therefore looked up by id and not assumed to be
    // the same object.
    const auto first = std::find_if(expectedIssues_.begin(), expectedIssues_.end(),
                                    [&](const auto& e) { return e->GetIssueId() == entry->GetIssueId(); });
    if (first != expectedIssues_.end()) (*first)->SetSelected(ticked);
    if (record_)
        for (const auto& order : record_->GetOrders()) {
            // The order line number is compared as well as the issue id, so an issue of the same
            // id under another order is not ticked along.
            if (order->GetOrderLineNumber() != entry->GetOrderLineNumber()) continue;
            for (const auto& issue : order->GetIssues())
                if (issue->GetIssueId() == entry->GetIssueId()) issue->SetSelected(ticked);
        }
    if (binding) {
        BuildBindingCopies();
        ResetTree(BindingDistributionTree, static_cast<int>(bindingCopies_.size()));
    } else {
        BuildExpectedCopies();
        ResetTree(DistributionTree, static_cast<int>(expectedCopies_.size()));
    }
    UpdateTotals();
}

// Follows the same steps as IssueTicked for the Received page. Here a tick decides which copies
// are listed at all, so CopiesTree gains or loses rows. UpdateTotals is not called, because the
// totals count only the two distribution trees.
void TBulkSerialsCheckinForm::ReceivedIssueTicked(ui::TVirtualNode* node)
{
    const bool ticked = node->checkState == 1;
    const auto entry = std::any_cast<IBulkSerialsReceivedIssuesPtr>(node->Data);
    entry->SetSelected(ticked);
    const auto first = std::find_if(receivedIssues_.begin(), receivedIssues_.end(),
                                    TBulkSerialsReceivedIssueIdMatch(entry->GetIssueId()));
    if (first != receivedIssues_.end()) (*first)->SetSelected(ticked);
    if (record_)
        for (const auto& order : record_->GetOrders()) {
            if (order->GetOrderLineNumber() != entry->GetOrderLineNumber()) continue;
            for (const auto& issue : order->GetIssues())
                if (issue->GetIssueId() == entry->GetIssueId()) issue->SetSelected(ticked);
        }
    BuildReceivedCopies();
    ResetTree(CopiesTree, static_cast<int>(receivedCopies_.size()));
}

// Writes the tick of a copy to the row's entry, to the list entry of the same id and to each copy
// with that id in record_. Nothing hangs below a copy, so no tree is remade and only the totals
// change.
void TBulkSerialsCheckinForm::CopyTicked(ui::TVirtualNode* node, bool binding)
{
    const bool ticked = node->checkState == 1;
    int32_t copyId = 0;
    if (binding) {
        const auto entry = std::any_cast<IBulkSerialsBindingCopiesPtr>(node->Data);
        entry->SetSelected(ticked);
        copyId = entry->GetCopyId();
        const auto first = std::find_if(bindingCopies_.begin(), bindingCopies_.end(),
                                        [&](const auto& e) { return e->GetCopyId() == copyId; });
        if (first != bindingCopies_.end()) (*first)->SetSelected(ticked);
    } else {
        const auto entry = std::any_cast<IBulkSerialsExpectedCopiesPtr>(node->Data);
        entry->SetSelected(ticked);
        copyId = entry->GetCopyId();
        const auto first = std::find_if(expectedCopies_.begin(), expectedCopies_.end(),
                                        [&](const auto& e) { return e->GetCopyId() == copyId; });
        if (first != expectedCopies_.end()) (*first)->SetSelected(ticked);
    }
    if (record_)
        for (const auto& order : record_->GetOrders())
            for (const auto& issue : order->GetIssues())
                for (const auto& copy : issue->GetCopies())
                    if (copy->GetCopyId() == copyId) copy->SetSelected(ticked);
    UpdateTotals();
}

// Ticks the enabled rows, or unticks them if they were all ticked already. With three enabled rows
// of which two are ticked, the first call ticks all three and the next clears them. Disabled rows
// neither count in that decision nor change.
void TBulkSerialsCheckinForm::SelectAll(ui::TStringTree* tree)
{
    const auto enabled = [this, tree](ui::TVirtualNode* node) { return !IsDisabled(tree, node); };
    // Decided once before a box changes, so that all rows get the same new state.
    bool all = true;
    for (ui::TVirtualNode* node = tree->GetFirst(); node && all; node = tree->GetNext(node))
        if (enabled(node) && node->checkState != 1) all = false;
    // The nodes are gathered before the first tick is made. The pointers stay valid through the
    // loop because a handler called by Checked resets only the trees that depend on this one.
    std::vector<ui::TVirtualNode*> rows;
    for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
        if (enabled(node)) rows.push_back(node);
    const bool distribution = tree == DistributionTree || tree == BindingDistributionTree;
    for (ui::TVirtualNode* node : rows) {
        // The flag makes a callback from SetCheckState return at once. It is cleared again before
        // Checked is called below, which would otherwise ignore the row.
        ticking_ = true;
        tree->SetCheckState(node, all ? 0 : 1);
        ticking_ = false;
        if (distribution) {
            if (tree == DistributionTree)
                std::any_cast<IBulkSerialsExpectedCopiesPtr>(node->Data)->SetSelected(!all);
            else
                std::any_cast<IBulkSerialsBindingCopiesPtr>(node->Data)->SetSelected(!all);
        } else {
            // As if the user had ticked the row; the other trees are made anew.
            Checked(tree, node);
        }
    }
    UpdateTotals();
}

// --- texts ---------------------------------------------------------------------

std::string TBulkSerialsCheckinForm::GetCopyStatusText(int32_t status) const
{
    // The status code is the index into statusStrings_: 3 gives the Ready for Binding text, while
    // -1 or 6 gives an empty one. The text is fetched once for each code and kept until
    // LoadPatterns clears the cache.
    if (status < 0 || status >= static_cast<int32_t>(statusStrings_.size())) return {};
    if (const auto shown = statusTexts_.find(status); shown != statusTexts_.end()) return shown->second;
    return statusTexts_[status] = GetFormMessage(this, statusStrings_[static_cast<size_t>(status)]);
}

std::string TBulkSerialsCheckinForm::GetVendorName(int32_t vendorId) const
{
    // The first vendor with the id wins, and an id not in the list gives an empty text.
    for (const auto& [id, name] : vendors_)
        if (id == vendorId) return name;
    return {};
}

std::string TBulkSerialsCheckinForm::IssueText(const std::string& data, int32_t link, bool special) const
{
    // One pattern field a linking number per loaded pattern list, not one a painted cell.
    // The copies of an issue share its text.
    const std::string key = std::to_string(link) + (special ? "s" : "r") + data;
    if (const auto shown = issueTexts_.find(key); shown != issueTexts_.end()) return shown->second;
    auto found = patternTags_.find(link);
    // A null tag is stored as well, so a link without a pattern is searched for only once.
    // GetIssueDisplay then receives a null pointer for it.
    if (found == patternTags_.end()) found = patternTags_.emplace(link, GetPatternTag(link)).first;
    return issueTexts_[key] = TSerialsDisplayUtils::GetIssueDisplay(data, found->second.get(), "English", special);
}

std::string TBulkSerialsCheckinForm::DateText(TDateTime date) const
{
    // Zero stands for "no date" and shows as a blank cell. Other dates are formatted once and then
    // read from the cache, as many copies can share a date.
    if (date == 0) return {};
    if (const auto shown = dateTexts_.find(date); shown != dateTexts_.end()) return shown->second;
    return dateTexts_[date] = TStringWizard::FormatDateTimeUTF8("ddddd tt", date);
}

std::string TBulkSerialsCheckinForm::LocationName(int32_t participant) const
{
    // Without a connection the participant's number is shown in place of a name. With one, the
    // name is looked up the first time a participant is needed; LoadPatterns drops the names, so a
    // refresh looks them up again.
    if (!GetConnection()) return std::to_string(participant);
    auto found = locationNames_.find(participant);
    if (found == locationNames_.end())
        found = locationNames_.emplace(participant, TCirculationParameters(GetConnection()).GetLocationName(participant))
                    .first;
    return found->second;
}

// Gives the text of one cell for the eight trees of SetUpTrees. It is called while painting, so
// the costlier texts go through the caches, which this const method can fill only because they are
// mutable. The case numbers follow the column lists in BuildLayout.
void TBulkSerialsCheckinForm::GetText(ui::TStringTree* tree, ui::TVirtualNode* node, int column,
                                      std::string& text) const
{
    // Cleared first, so that a column without a case, such as the one with the tick boxes, shows
    // nothing.
    text.clear();
    if (!node->Data.has_value()) return;
    const auto shipping = [this](int32_t id) {
        return shippingMethods_ ? shippingMethods_->GetShippingMethodName(id) : std::to_string(id);
    };
    const auto treatment = [this](int32_t code) {
        // A negative code means that no treatment is set and leaves the cell blank. Other codes
        // are looked up once and then come from treatmentNames_.
        if (code < 0) return std::string();
        if (const auto named = treatmentNames_.find(code); named != treatmentNames_.end()) return named->second;
        return treatmentNames_[code] = treatments_->FindName(code);
    };
    if (tree == OrdersTree || tree == BindingOrdersTree) {
        const auto order = std::any_cast<std::shared_ptr<IBulkSerialsOrderRecord>>(node->Data);
        switch (column) {
        case 1: text = order->GetOrderLineNumber(); break;
        case 2: text = GetVendorName(order->GetVendorId()); break;
        case 3: text = DateText(order->GetOrderDate()); break;
        case 4: text = std::to_string(order->GetQuantity()); break;
        case 5:
            // The two order trees differ only in this column, as their headings do: issues
            // remaining on the Expected page, issues to bind on the Binding page.
            text = std::to_string(tree == OrdersTree ? order->GetIssuesRemaining() : order->GetIssuesToBind());
            break;
        default: break;
        }
    } else if (tree == ExpectedIssuesTree || tree == BindingIssuesTree) {
        const auto issue = std::any_cast<IBulkSerialsExpectedIssuesPtr>(node->Data);
        switch (column) {
        case 1: text = issue->IsSpecial() ? "S" : ""; break;
        // Only the presence of a note is shown, not its text.
        case 2: text = issue->GetNote().empty() ? "" : "N"; break;
        case 3: text = issue->GetOrderLineNumber(); break;
        case 4: text = IssueText(issue->GetIssueData(), issue->GetLinkingNumber(), issue->IsSpecial()); break;
        default: break;
        }
    } else if (tree == DistributionTree) {
        const auto copy = std::any_cast<IBulkSerialsExpectedCopiesPtr>(node->Data);
        switch (column) {
        case 1: text = copy->GetOrderLineNumber(); break;
        case 2: text = IssueText(copy->GetIssueData(), copy->GetLinkingNumber(), copy->IsSpecial()); break;
        case 3: text = DateText(copy->GetExpectedDate()); break;
        case 4: text = GetCopyStatusText(copy->GetStatus()); break;
        case 5: text = LocationName(copy->GetParticipant()); break;
        case 6: text = std::to_string(copy->GetCopyNumber()); break;
        case 7: text = shipping(copy->GetShippingMethodId()); break;
        case 8: text = treatment(copy->GetTreatment()); break;
        default: break;
        }
    } else if (tree == ReceivedIssuesTree) {
        const auto issue = std::any_cast<IBulkSerialsReceivedIssuesPtr>(node->Data);
        switch (column) {
        case 1: text = issue->IsSpecial() ? "S" : ""; break;
        case 2: text = issue->GetNote().empty() ? "" : "N"; break;
        case 3: text = IssueText(issue->GetIssueData(), issue->GetLinkingNumber(), issue->IsSpecial()); break;
        case 4: text = issue->GetOrderLineNumber(); break;
        case 5: text = GetVendorName(issue->GetVendorId()); break;
        case 6: text = std::to_string(issue->GetQuantityOrdered()); break;
        case 7: text = std::to_string(issue->GetQuantityReceived()); break;
        default: break;
        }
    } else if (tree == CopiesTree) {
        const auto copy = std::any_cast<IBulkSerialsReceivedCopiesPtr>(node->Data);
        switch (column) {
        // Column 0 carries data here, since CopiesTree has no tick boxes; its case numbers
        // therefore start at 0 and not at 1.
        case 0: text = LocationName(copy->GetParticipant()); break;
        case 1: text = copy->GetOrderLineNumber(); break;
        case 2: text = IssueText(copy->GetIssueData(), copy->GetLinkingNumber(), copy->IsSpecial()); break;
        case 3: text = shipping(copy->GetShippingMethodId()); break;
        case 4: text = treatment(copy->GetTreatment()); break;
        case 5: text = GetCopyStatusText(copy->GetStatus()); break;
        case 6: text = copy->GetReason(); break;
        case 7: text = DateText(copy->GetExpectedDate()); break;
        case 8: text = DateText(copy->GetReceivedDate()); break;
        default: break;
        }
    } else {
        // Reached by BindingDistributionTree alone. A further tree wired up in SetUpTrees without
        // a branch of its own would also end here, and the cast would throw.
        const auto copy = std::any_cast<IBulkSerialsBindingCopiesPtr>(node->Data);
        switch (column) {
        case 1: text = copy->GetOrderLineNumber(); break;
        case 2: text = IssueText(copy->GetIssueData(), copy->GetLinkingNumber(), copy->IsSpecial()); break;
        case 3: text = GetCopyStatusText(copy->GetStatus()); break;
        case 4: text = LocationName(copy->GetParticipant()); break;
        case 5: text = std::to_string(copy->GetCopyNumber()); break;
        case 6: text = shipping(copy->GetShippingMethodId()); break;
        case 7: text = DateText(copy->GetExpectedDate()); break;
        case 8: text = DateText(copy->GetReceivedDate()); break;
        default: break;
        }
    }
}

std::string TBulkSerialsCheckinForm::CellText(ui::TStringTree* tree, int row, int column)
{
    return tree->GetText(tree->GetRoot(row), column);
}

// The manager gets this form and the key the window was opened with. The combo box is not touched
// here; its items come from LoadPatterns, which runs as part of RefreshPage.
void TBulkSerialsCheckinForm::AddPatternButtonClick()
{
    TAddBulkPatternManager manager;
    manager.AddPattern(this, key_);
}

}  // namespace halvex
