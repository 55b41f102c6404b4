#include "client/circ/desk/checkout_form.h"

#include <algorithm>
#include <cmath>

#include "client/circ/desk/checkin_services.h"
#include "client/circ/desk/checkout_limits.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/circ/desk/circ_desk_texts.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/desk/circ_view_combiners.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/desk/renew_group_scan.h"
#include "client/circ/receipts/ckout_receipt_formatter.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/connect/location_change.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/records/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"
#include "utilities/text_routines.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kSection = "TCircCkOutForm";
constexpr const char* kCaption = "Check Out/Renew";
constexpr int kUsePrimaryBarcode = 126;
constexpr int kUseAlternateBarcode = 125;
constexpr int kUseEitherBarcode = 121;
constexpr int kUseItemBarcode = 127;
constexpr int kUseBibRecordNumber = 12101;
constexpr int kDiagCancelled = 4024;
constexpr int kDiagPieces = 4104;
constexpr int kDiagGroupOnly = 4156;
constexpr int kListViewOrdinary = 20023;
constexpr int kListViewSession = 20028;
constexpr int kCardView = 20006;
constexpr int kRowHeight = 16;

std::shared_ptr<ICkOutWindowLinks>& Links()
{
    static std::shared_ptr<ICkOutWindowLinks> links;
    return links;
}

// A text of the window's section, else the window's own English text.
std::string FormText(const char* key, const char* fallback)
{
    std::string text = GetUnitMessage(kSection, key);
    if (text.empty() || text == key || text == GetUnitMessageKey(kSection, key)) text = fallback;
    return text;
}

std::string DiagnosticText(const char* name, const char* fallback)
{
    std::string text = GetDiagnosticMessage(name);
    return text.empty() || text == name ? std::string(fallback) : text;
}

std::string FirstSubfield(const TMARCRec* record, int tag, char code)
{
    const TMARCTag* field = record ? record->FindTag(tag, 0) : nullptr;
    return field ? field->GetSubfield(code, 0) : std::string();
}

void RequestMissingParameters(TConnection& connection, int kind, const std::vector<int32_t>& numbers)
{
    std::vector<int32_t> missing;
    for (int32_t number : numbers)
        if (!connection.GetConfigurationParameter(kind, number)) missing.push_back(number);
    if (!missing.empty()) connection.RequestParameters(kind, missing);
}

std::string CountText(int value) { return value < 0 ? std::string() : std::to_string(value); }

TLabel* NewLabel(TWinControl* parent, TComponent* owner, const char* name, const std::string& caption, int left,
                 int top, int width)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetBounds(left, top, width, 17);
    return label;
}

TRadioButton* NewRadio(TWinControl* parent, TComponent* owner, const char* name, const char* caption, int left,
                       int top, int width)
{
    auto* radio = new TRadioButton(owner);
    radio->SetName(name);
    radio->SetParent(parent);
    radio->SetCaption(caption);
    radio->SetBounds(left, top, width, 19);
    return radio;
}

TGroupBox* NewGroup(TWinControl* parent, TComponent* owner, const char* name, const char* caption, int left,
                    int top, int width, int height)
{
    auto* group = new TGroupBox(owner);
    group->SetName(name);
    group->SetParent(parent);
    group->SetCaption(caption);
    group->SetBounds(left, top, width, height);
    return group;
}

TMenuItem* NewMenuItem(TPopupMenu* menu, TComponent* owner, const char* name, const char* caption)
{
    auto* item = new TMenuItem(owner);
    if (*name) item->SetName(name);
    item->SetCaption(caption);
    menu->GetItems()->Add(item);
    return item;
}

}  // namespace

void SetCkOutWindowLinks(std::shared_ptr<ICkOutWindowLinks> links) { Links() = std::move(links); }
std::shared_ptr<ICkOutWindowLinks> GetCkOutWindowLinks() { return Links(); }

namespace {

class TCheckOutOpener : public ICircWindowOpeners {
public:
    explicit TCheckOutOpener(std::shared_ptr<ICircWindowOpeners> next) : next_(std::move(next)) {}
    void SearchPatron(const TPatronSearchArgs& args) override
    {
        if (next_) next_->SearchPatron(args);
    }
    bool CheckOutForPatron(const TCheckOutArgs& args) override
    {
        bool found = false;
        TCircCkOutForm::CheckOutForPatron(args.Connection, args.Id, args.Access, args.ItemBarcode, &found);
        return found;
    }

private:
    std::shared_ptr<ICircWindowOpeners> next_;
};

}  // namespace

void InstallCheckOutOpener()
{
    // The group and renew session windows open from the check-out window itself.
    if (!std::dynamic_pointer_cast<TCkOutDeskLinks>(GetCkOutWindowLinks()))
        SetCkOutWindowLinks(std::make_shared<TCkOutDeskLinks>(GetCkOutWindowLinks()));
    if (std::dynamic_pointer_cast<TCheckOutOpener>(GetCircWindowOpeners())) return;
    SetCircWindowOpeners(std::make_shared<TCheckOutOpener>(GetCircWindowOpeners()));
}

// ------------------------------------------------------------------ Blocks

TBlockDisplayForm::TBlockDisplayForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BlockDisplayForm");
    SetCaption("Blocks");
    SetPosition(TPosition::poScreenCenter);
    SetBounds(0, 0, 366, 204);
    SetMinSize(366, 204);
    BlocksMemo = new TMemo(this);
    BlocksMemo->SetName("BlocksMemo");
    BlocksMemo->SetParent(this);
    BlocksMemo->SetReadOnly(true);
    BlocksMemo->SetScrollBars(TScrollStyle::ssVertical);
    BlocksMemo->SetBounds(8, 8, 350, 150);
    OverrideBtn = new TButton(this);
    OverrideBtn->SetName("OverrideBtn");
    OverrideBtn->SetParent(this);
    OverrideBtn->SetCaption("Override");
    OverrideBtn->SetDefault(true);
    OverrideBtn->SetModalResult(static_cast<TModalResult>(1));
    OverrideBtn->SetBounds(196, 168, 75, 25);
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetParent(this);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(static_cast<TModalResult>(2));
    CancelBtn->SetBounds(283, 168, 75, 25);
    BlocksPopupMenu = new TPopupMenu(this);
    BlocksPopupMenu->SetName("BlocksPopupMenu");
    NewMenuItem(BlocksPopupMenu, this, "WhatsThisMenuItem", "What's This?");
    SetPopupMenu(BlocksPopupMenu);
    OnShow = [this](TObject*) { SetActiveControl(OverrideBtn); };
}

int TBlockDisplayForm::ShowBlocks(const std::vector<std::string>& blocks, bool playSound)
{
    BlocksMemo->GetLines().Clear();
    for (const std::string& block : blocks) BlocksMemo->GetLines().Add(block);
    if (playSound) PlayAsteriskSound();
    return static_cast<int>(ShowModal());
}

void TBlockDisplayForm::ConnectionLost()
{
    BlocksMemo->GetLines().Clear();
    Close();
}

// ------------------------------------------------------------------ Pieces

TPiecesCheckOutForm::TPiecesCheckOutForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("PiecesCheckOutForm");
    SetCaption("Check Out: Number of Pieces");
    SetPosition(TPosition::poScreenCenter);
    SetFixedSize(330, 190);
    PiecesLabel = NewLabel(this, this, "PiecesLabel", "Number of pieces to be checked out:", 8, 12, 210);
    PiecesEdit = new TMaskEdit(this);
    PiecesEdit->SetName("PiecesEdit");
    PiecesEdit->SetParent(this);
    PiecesEdit->SetText("1");
    PiecesEdit->SetBounds(222, 8, 60, 23);
    PiecesLabel->SetFocusControl(PiecesEdit);
    PiecesUpDown = new TUpDown(this);
    PiecesUpDown->SetName("PiecesUpDown");
    PiecesUpDown->SetParent(this);
    PiecesUpDown->SetBounds(283, 8, 17, 23);
    PiecesUpDown->SetMin(1);
    PiecesUpDown->SetPosition(1);
    PiecesUpDown->SetWrap(false);
    PiecesUpDown->SetAssociate(PiecesEdit);
    ItemNotesMemo = new TMemo(this);
    ItemNotesMemo->SetName("ItemNotesMemo");
    ItemNotesMemo->SetParent(this);
    ItemNotesMemo->SetMaxLength(2000);
    ItemNotesMemo->SetScrollBars(TScrollStyle::ssVertical);
    ItemNotesMemo->SetBounds(8, 40, 314, 100);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetParent(this);
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->SetBounds(166, 152, 75, 25);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetParent(this);
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(static_cast<TModalResult>(2));
    CancelButton->SetBounds(247, 152, 75, 25);
    OKButton->OnClick = [this](TObject* sender) { OKButtonClick(sender); };
    // Digits and Backspace only; Enter is the default button's.
    PiecesEdit->OnKeyPress = [](TObject*, char32_t& key) {
        if (key != U'\b' && key != U'\r' && (key < U'0' || key > U'9')) key = 0;
    };
    OnShow = [this](TObject*) { SetActiveControl(PiecesEdit); };
}

void TPiecesCheckOutForm::Prepare()
{
    maximum_ = std::max(Pieces, 1);
    PiecesUpDown->SetMax(maximum_);
    PiecesUpDown->SetPosition(maximum_);
    PiecesEdit->SetText(std::to_string(maximum_));
    ItemNotesMemo->SetText(Notes);
}

void TPiecesCheckOutForm::OKButtonClick(TObject*)
{
    const std::string text = TrimDeskInput(PiecesEdit->GetText());
    const int number = text.empty() ? 0 : std::atoi(text.c_str());
    if (number > maximum_) {
        MessageDlg(NumberExceeds, TMsgDlgType::mtInformation, mbOK);
        PiecesEdit->SetFocus();
        return;
    }
    Pieces = number;
    Notes = ItemNotesMemo->GetText();
    SetModalResult(static_cast<TModalResult>(1));
}

// ------------------------------------------------------------------ Window

TCircCkOutForm::TCircCkOutForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircCkOutForm");
    SetCaption(kCaption);
    SetKeyPreview(true);
    SetBounds(0, 0, 560, 420);
    SetMinSize(556, 416);
    BuildControls();
    receipts_ = std::make_unique<TReceiptBuffer>(false);
    groupReceipts_ = std::make_unique<TReceiptBuffer>(true);

    TCIRCRegistryInterface registry;
    LoadReceiptOptions();
    RememberCheckoutTypeCheckbox->SetChecked(registry.GetRememberCheckoutType());
    SkipRequestedActivityCheckbox->SetChecked(registry.GetSkipRequestedActivity());
    SetCheckOutType(registry.GetRememberCheckoutType() ? registry.GetDefaultCheckoutType() : 0);
    if (checkOutType_ == 3) {
        DateEdit->SetDateTime(registry.GetSelectedTimeCheckoutTypeDateTime());
        TimeEdit->SetDateTime(registry.GetSelectedTimeCheckoutTypeDateTime());
    }

    QuitButton->Hide();
    PaySessionButton->Hide();
    ShowGroupButton->Hide();

    // The handlers join once the stored choices are in: loading stores nothing.
    RegularRadio->OnClick = [this](TObject*) { CheckOutTypeClick(0); };
    InHouseRadio->OnClick = [this](TObject*) { CheckOutTypeClick(1); };
    FixedRadio->OnClick = [this](TObject*) { CheckOutTypeClick(2); };
    SelRadio->OnClick = [this](TObject*) { CheckOutTypeClick(3); };
    DateEdit->OnChange = [this](TObject* sender) { DateTimeEditChange(sender); };
    TimeEdit->OnChange = [this](TObject* sender) { DateTimeEditChange(sender); };
    RememberCheckoutTypeCheckbox->OnClick = [this](TObject* sender) { RememberCheckoutTypeCheckboxClick(sender); };
    SkipRequestedActivityCheckbox->OnClick = [this](TObject* sender) { SkipRequestedActivityCheckboxClick(sender); };
    PrintReceiptCheckBox->OnClick = [this](TObject* sender) { PrintReceiptCheckBoxClick(sender); };
    PerItemRadio->OnClick = [this](TObject* sender) { PerItemRadioClick(sender); };
    AfterAllCheckoutsRadio->OnClick = [this](TObject* sender) { AfterAllCheckoutsRadioClick(sender); };
    ByDueDateReceiptItemRadio->OnClick = [this](TObject* sender) { SortReceiptItemRadioClick(sender); };
    ByPatronReceiptItemRadio->OnClick = [this](TObject* sender) { SortReceiptItemRadioClick(sender); };
    PrintReceiptsButton->OnClick = [this](TObject* sender) { PrintReceiptsButtonClick(sender); };
    ItemNumEdit->OnChange = [this](TObject* sender) { ItemNumEditChange(sender); };
    ItemNumEdit->OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) {
        ItemNumEditKeyDown(sender, key, shift);
    };
    CkOutBtn->OnClick = [this](TObject* sender) { CkOutBtnClick(sender); };
    CkOutBook->OnChange = [this](TObject* sender) { CkOutBookChange(sender); };
    LimitsPageControl->OnChange = [this](TObject* sender) { LimitsPageControlChange(sender); };
    PatronLocations->OnChange = [this](TObject*) { RunLimitsSearch(); };
    PatronItemLocations->OnChange = [this](TObject*) { RunLimitsSearch(); };
    ItemClassGroups->OnChange = [this](TObject*) { RunLimitsSearch(); };
    OnKeyDown = [this](TObject* sender, TKey& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    PaySessionButton->OnClick = [this](TObject* sender) { PaySessionButtonClick(sender); };
    ShowGroupButton->OnClick = [this](TObject* sender) { ShowGroupButtonClick(sender); };
    fcaQueue_ = std::make_shared<TFCAQueue>();
    ZavoDavizezidTimer = new TTimer(this);
    ZavoDavizezidTimer->SetEnabled(false);
    ZavoDavizezidTimer->SetInterval(1000);
    ZavoDavizezidTimer->OnTimer = [this](TObject* sender) { ZavoDavizezidTimerTimer(sender); };
    OnActivate = [this](TObject* sender) { FormActivate(sender); };
    OnShow = [this](TObject* sender) { FormShow(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TCircCkOutForm::~TCircCkOutForm() = default;

void TCircCkOutForm::BuildControls()
{
    CkOutBook = new TPageControl(this);
    CkOutBook->SetName("CkOutBook");
    CkOutBook->SetParent(this);
    CkOutBook->SetBounds(0, 0, 556, 416);
    PatronCheckOutTab = new TTabSheet(this);
    PatronCheckOutTab->SetName("PatronCheckOutTab");
    PatronCheckOutTab->SetCaption("Patron Check-outs");
    PatronCheckOutTab->SetPageControl(CkOutBook);
    PatronLimitsTab = new TTabSheet(this);
    PatronLimitsTab->SetName("PatronLimitsTab");
    PatronLimitsTab->SetCaption("Patron Limits");
    PatronLimitsTab->SetPageControl(CkOutBook);

    TWinControl* page = PatronCheckOutTab;
    ItemNumLabel = NewLabel(page, this, "ItemNumLabel", "Item Barcode:", 8, 12, 80);
    ItemNumEdit = new TMaskEdit(this);
    ItemNumEdit->SetName("ItemNumEdit");
    ItemNumEdit->SetParent(page);
    ItemNumEdit->SetMaxLength(50);
    ItemNumEdit->SetBounds(90, 8, 180, 23);
    ItemNumLabel->SetFocusControl(ItemNumEdit);
    CkOutBtn = new TButton(this);
    CkOutBtn->SetName("CkOutBtn");
    CkOutBtn->SetParent(page);
    CkOutBtn->SetCaption("Check Out");
    CkOutBtn->SetDefault(true);
    CkOutBtn->SetEnabled(false);
    CkOutBtn->SetBounds(278, 7, 80, 25);

    CkOutTypeGroup = NewGroup(page, this, "CkOutTypeGroup", "Check-out Type", 8, 38, 262, 72);
    RegularRadio = NewRadio(CkOutTypeGroup, this, "RegularRadio", "Regular", 8, 18, 76);
    InHouseRadio = NewRadio(CkOutTypeGroup, this, "InHouseRadio", "In-house", 86, 18, 76);
    FixedRadio = NewRadio(CkOutTypeGroup, this, "FixedRadio", "Fixed Time", 164, 18, 94);
    SelRadio = NewRadio(CkOutTypeGroup, this, "SelRadio", "Selected Time:", 8, 44, 104);
    DateEdit = new TDateTimePicker(this);
    DateEdit->SetName("DateEdit");
    DateEdit->SetParent(CkOutTypeGroup);
    DateEdit->SetKind(TDateTimeKind::dtkDate);
    DateEdit->SetDateMode(TDTDateMode::dmComboBox);
    DateEdit->SetBounds(112, 42, 80, 23);
    TimeEdit = new TDateTimePicker(this);
    TimeEdit->SetName("TimeEdit");
    TimeEdit->SetParent(CkOutTypeGroup);
    TimeEdit->SetKind(TDateTimeKind::dtkTime);
    TimeEdit->SetDateMode(TDTDateMode::dmUpDown);
    TimeEdit->SetBounds(194, 42, 62, 23);

    InfoGroup = NewGroup(page, this, "InfoGroup", "Information", 276, 38, 270, 72);
    NewLabel(InfoGroup, this, "FinesLabel", "Fines:", 6, 16, 36);
    FinesData = NewLabel(InfoGroup, this, "FinesData", "-----", 42, 16, 46);
    NewLabel(InfoGroup, this, "RequestedLabel", "Requested:", 90, 16, 64);
    RequestedData = NewLabel(InfoGroup, this, "RequestedData", "-----", 154, 16, 40);
    NewLabel(InfoGroup, this, "BilledLabel", "Billed:", 196, 16, 38);
    BilledData = NewLabel(InfoGroup, this, "BilledData", "-----", 236, 16, 30);
    NewLabel(InfoGroup, this, "LastItemLabel", "Last Item:", 6, 34, 58);
    CategoryData = NewLabel(InfoGroup, this, "CategoryData", "-----", 66, 34, 124);
    NewLabel(InfoGroup, this, "CategoryLabel", "Category Limit:", 6, 50, 88);
    LimitData = NewLabel(InfoGroup, this, "LimitData", "-----", 96, 50, 90);
    NewLabel(InfoGroup, this, "OverdueLabel", "Overdue:", 192, 34, 52);
    OverdueData = NewLabel(InfoGroup, this, "OverdueData", "-----", 244, 34, 22);

    PatronInformationHeader = new TMultiColumnListBox(this);
    PatronInformationHeader->SetName("PatronInformationHeader");
    PatronInformationHeader->SetParent(page);
    PatronInformationHeader->AddSection("Card Label", 78);
    PatronInformationHeader->AddSection("Card Text", 302);
    PatronInformationHeader->SetVisibleHeader(false);
    PatronInformationHeader->SetBounds(8, 116, 300, 106);
    PatronInformationHeader->SetTabStop(false);

    ItemsListView = new TListView(this);
    ItemsListView->SetName("ItemsListView");
    ItemsListView->SetParent(page);
    ItemsListView->SetReadOnly(true);
    ItemsListView->SetRowSelect(true);
    ItemsListView->SetBounds(8, 250, 538, 88);

    PrintReceiptCheckBox = new TCheckBox(this);
    PrintReceiptCheckBox->SetName("PrintReceiptCheckBox");
    PrintReceiptCheckBox->SetParent(page);
    PrintReceiptCheckBox->SetCaption("Print Receipts");
    PrintReceiptCheckBox->SetBounds(316, 114, 120, 19);
    ReceiptsGroupBox = NewGroup(page, this, "ReceiptsGroupBox", "", 316, 134, 230, 110);
    PerItemRadio = NewRadio(ReceiptsGroupBox, this, "PerItemRadio", "After Each Item", 8, 6, 200);
    AfterAllCheckoutsRadio =
        NewRadio(ReceiptsGroupBox, this, "AfterAllCheckoutsRadio", "When Check-outs Are Complete", 8, 24, 200);
    ReceiptItemSortOptions = NewGroup(ReceiptsGroupBox, this, "ReceiptItemSortOptions", "Group Receipt Items By",
                                      4, 44, 222, 36);
    ByDueDateReceiptItemRadio =
        NewRadio(ReceiptItemSortOptions, this, "ByDueDateReceiptItemRadio", "Due Date", 6, 14, 80);
    ByPatronReceiptItemRadio =
        NewRadio(ReceiptItemSortOptions, this, "ByPatronReceiptItemRadio", "Patron Barcode", 92, 14, 120);
    PrintReceiptsButton = new TButton(this);
    PrintReceiptsButton->SetName("PrintReceiptsButton");
    PrintReceiptsButton->SetParent(ReceiptsGroupBox);
    PrintReceiptsButton->SetCaption("&Print");
    PrintReceiptsButton->SetBounds(154, 82, 72, 25);

    RememberCheckoutTypeCheckbox = new TCheckBox(this);
    RememberCheckoutTypeCheckbox->SetName("RememberCheckoutTypeCheckbox");
    RememberCheckoutTypeCheckbox->SetParent(page);
    RememberCheckoutTypeCheckbox->SetCaption("Remember Last Check-out Type");
    RememberCheckoutTypeCheckbox->SetBounds(8, 342, 220, 19);
    SkipRequestedActivityCheckbox = new TCheckBox(this);
    SkipRequestedActivityCheckbox->SetName("SkipRequestedActivityCheckbox");
    SkipRequestedActivityCheckbox->SetParent(page);
    SkipRequestedActivityCheckbox->SetCaption("Skip requested activity and 007 info");
    SkipRequestedActivityCheckbox->SetBounds(8, 362, 240, 19);

    auto button = [this, page](const char* name, const char* caption, int left) {
        auto* b = new TButton(this);
        b->SetName(name);
        b->SetParent(page);
        b->SetCaption(caption);
        b->SetBounds(left, 348, 80, 25);
        return b;
    };
    PaySessionButton = button("PaySessionButton", "Pay", 290);
    QuitButton = button("QuitButton", "Quit", 376);
    QuitButton->SetModalResult(static_cast<TModalResult>(1));
    ShowGroupButton = button("ShowGroupButton", "Show Group", 462);

    PageMenu = new TPopupMenu(this);
    PageMenu->SetName("PageMenu");
    NewMenuItem(PageMenu, this, "WhatsThis1", "What's This?");
    NewMenuItem(PageMenu, this, "", "-");
    NextPageMenuItem = NewMenuItem(PageMenu, this, "NextPageMenuItem", "Next Page");
    NextPageMenuItem->SetShortCut(ShortCut(vk::Tab, ssCtrl));
    PreviousPageMenuItem = NewMenuItem(PageMenu, this, "PreviousPageMenuItem", "Previous Page");
    PreviousPageMenuItem->SetShortCut(ShortCut(vk::Tab, ssCtrl | ssShift));
    NewMenuItem(PageMenu, this, "", "-");
    auto* patronRecord = NewMenuItem(PageMenu, this, "PatronRecordMenuItem", "Patron Record");
    auto* patronActivity = NewMenuItem(PageMenu, this, "PatronActivityMenuItem", "Patron Activity");
    auto* patronAccount = NewMenuItem(PageMenu, this, "PatronAccountMenuItem", "Patron Account");
    ItemSeparatorMenuItem = NewMenuItem(PageMenu, this, "ItemSeparatorMenuItem", "-");
    ItemRecordMenuItem = NewMenuItem(PageMenu, this, "ItemRecordMenuItem", "Item Record");
    ItemRequestMenuItem = NewMenuItem(PageMenu, this, "ItemRequestMenuItem", "Item Requests");
    BibSeparatorMenuItem = NewMenuItem(PageMenu, this, "BibSeparatorMenuItem", "-");
    BibRecordMenuItem = NewMenuItem(PageMenu, this, "BibRecordMenuItem", "Bib Record");
    NextPageMenuItem->OnClick = [this](TObject* sender) { NextPageClick(sender); };
    PreviousPageMenuItem->OnClick = [this](TObject* sender) { PreviousPageClick(sender); };
    patronRecord->OnClick = [this](TObject*) { PatronMenuItemClick(1); };
    patronActivity->OnClick = [this](TObject*) { PatronMenuItemClick(2); };
    patronAccount->OnClick = [this](TObject*) { PatronMenuItemClick(3); };
    ItemRecordMenuItem->OnClick = [this](TObject* sender) { ItemRecordMenuItemClick(sender); };
    ItemRequestMenuItem->OnClick = [this](TObject* sender) { ItemRequestMenuItemClick(sender); };
    BibRecordMenuItem->OnClick = [this](TObject* sender) { BibRecordMenuItemClick(sender); };
    PageMenu->OnPopup = [this](TObject* sender) { PageMenuPopup(sender); };
    SetPopupMenu(PageMenu);
    ItemsListView->SetPopupMenu(PageMenu);

    BuildLimitsPage();
}

void TCircCkOutForm::BuildLimitsPage()
{
    LimitsPageControl = new TPageControl(this);
    LimitsPageControl->SetName("LimitsPageControl");
    LimitsPageControl->SetParent(PatronLimitsTab);
    LimitsPageControl->SetBounds(4, 4, 540, 90);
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
    LimitTree->OnInitNode = [this](TObject*, TVirtualNode*, TVirtualNode* node, bool&) { FillLimitRow(node); };
    LimitTree->OnGetText = [](TObject*, TVirtualNode* node, int column, std::string& text) {
        const auto* row = std::any_cast<TLimitRow>(&node->Data);
        if (!row || node->Parent) return;
        text = column == 0 ? row->Label : column == 1 ? CountText(row->Current) : CountText(row->Max);
    };
    LimitTree->OnEditing = [](TObject*, TVirtualNode*, int, bool& allowed) { allowed = false; };
}

// ------------------------------------------------------------------ Opening

TCircCkOutForm* TCircCkOutForm::CheckOutForPatron(TConnection* connection, const std::string& patronId, int access,
                                                  const std::string& itemBarcode, bool* patronFound)
{
    auto* form = Create<TCircCkOutForm>(&Application());
    const size_t colon = patronId.find(':');
    form->requestedPatronId_ = colon == std::string::npos ? patronId : patronId.substr(0, colon);
    int use = kUseEitherBarcode;
    if (access == 1) {
        form->patronIdKind_ = 1;
        use = kUsePrimaryBarcode;
    } else if (access == 2 || access == 3) {
        form->patronIdKind_ = parameter_flags::ReadFlag(connection, 143) ? 3 : 2;
        use = kUseAlternateBarcode;
    }
    form->Bind(connection);
    bool found = false;
    if (connection) {
        TAPISearchPtr search =
            TCirculationSearch::Create(SearchConnectionOf(*connection), kCheckOutSuffix, form->requestedPatronId_, use,
                                       kCircCkOutPatSyntax, form->SkipRequestedActivityCheckbox->GetChecked());
        search->Execute();
        // "Both": the kind is the patron's own barcode (1) or the alternate
        // (2), known once the record is here, so that the patron-only
        // request already carries it.
        form->patronKindPending_ = form->patronIdKind_ == 0;
        found = form->HandlePatronSearch(*search, 0);
    }
    if (patronFound) *patronFound = found;
    form->ItemNumEdit->SetText(itemBarcode);
    if (!found || form->closedUnseen_) {
        form->Release();
        return nullptr;
    }
    if (!form->GetVisible()) form->Show();
    return form;
}

TCircCkOutForm* TCircCkOutForm::RenewByItem(TConnection* connection, const std::string& itemBarcode)
{
    auto* form = Create<TCircCkOutForm>(&Application());
    form->patronIdKind_ = 1;
    form->Bind(connection);
    form->renewItem_ = itemBarcode;
    bool found = false;
    if (connection) {
        TAPISearchPtr search =
            TCirculationSearch::Create(SearchConnectionOf(*connection), kRenewSuffix, itemBarcode, kUseItemBarcode,
                                       kCircCkOutPatSyntax, form->SkipRequestedActivityCheckbox->GetChecked());
        search->Execute();
        found = form->HandlePatronSearch(*search, 0);
    }
    form->ItemNumEdit->SetText(itemBarcode);
    if (!found || form->closedUnseen_) {
        form->Release();
        return nullptr;
    }
    return form;
}

void TCircCkOutForm::Bind(TConnection* connection)
{
    SetConnection(connection);
    if (connection) {
        // What the window reads of the server's configuration: the
        // locations, the limit pages and groups, the alternate-barcode flag,
        // the patron card view and the item classes.
        RequestMissingParameters(*connection, pkGeneral, {2, 114, 115, 116, 117, 118, 119, 143, kCardView});
        RequestMissingParameters(*connection, pkCirculation, {18});
    }
    UpdateFormCaption();
    if (connection) locations_ = std::make_unique<TLocationList>(*connection, CurrentInstitution());
    SetUpLimitTabs();
}

int TCircCkOutForm::CurrentInstitution() const
{
    if (!Connection) return -1;
    return Connection->GetCirculationParameters().GetInstitution();
}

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
    for (TTabSheet* sheet : {PatronTabSheet, PatronItemTabSheet, PatronLocationTabSheet, PatronItemLocationTabSheet,
                             PatronItemGroupTabSheet})
        if (sheet->GetTabVisible()) {
            LimitsPageControl->SetActivePage(sheet);
            break;
        }

    groupNumbers_.clear();
    ItemClassGroups->GetItems().Clear();
    if (patronGroup) {
        const auto parameter = Connection->GetConfigurationParameter(pkGeneral, 119);
        for (int row = 0, n = parameter_reads::RowCount(parameter.get()); row < n; ++row) {
            const TParameterValue code = parameter->GetValue({row, 0});
            if (!code.IsInteger()) continue;
            ItemClassGroups->GetItems().Add(parameter->GetValue({row, 1}).AsString());
            groupNumbers_.push_back(static_cast<int32_t>(code.GetInteger()));
        }
        if (!groupNumbers_.empty()) ItemClassGroups->SetItemIndex(0);
    }
    for (TComboBox* box : {PatronLocations, PatronItemLocations}) {
        box->GetItems().Clear();
        if (!locations_) continue;
        const bool shown = box == PatronLocations ? patronLocation : patronItemLocation;
        if (!shown) continue;
        locations_->ListLibraries(box->GetItems());
        if (box->GetItems().GetCount() > 0) box->SetItemIndex(0);
    }
}

bool TCircCkOutForm::HandlePatronSearch(TAPISearch& search, int limitRowsExtra)
{
    if (search.Failed() || search.InErrorState()) {
        PlayAsteriskSound();
        search.ShowErrors();
        LimitTree->Clear();
        return false;
    }
    if (limitsSearchRunning_) {
        limitRowsExtra_ = limitRowsExtra;
        LimitTree->Clear();
        sumCurrent_ = sumMax_ = 0;
        limitResults_ = search.GetResultCount();
        LimitTree->SetRootNodeCount(std::max(limitResults_, 0) + limitRowsExtra);
        return true;
    }
    TXarRecord* first = search.GetResultCount() > 0 ? search.FindRecord(1) : nullptr;
    if (const auto* record = dynamic_cast<const TXarRecCircCkOutPat*>(first)) {
        if (renewSession_)
            patronBarcode_ = record->GetText(1);
        else
            LoadPatron(*record);
        return true;
    }
    if (!first && search.GetResultCount() <= 0) {
        // No patron: the search's own "no hits" message when it has one.
        PlayAsteriskSound();
        if (!search.ShowErrors())
            MessageDlg("Checkout: patron " + requestedPatronId_ + " not found", TMsgDlgType::mtError, mbOK);
        return false;
    }
    PlayAsteriskSound();
    MessageDlg("Checkout: Invalid record type " + (first ? first->ClassName() : std::string("(none)")) +
                   " received from server",
               TMsgDlgType::mtError, mbOK);
    return false;
}

void TCircCkOutForm::LoadPatron(const TXarRecCircCkOutPat& record)
{
    patronBarcode_ = record.GetText(1);
    patronRecord_ = record.PatronRecord() ? record.PatronRecord()->Clone() : TPartialPtr<TMARCRec>();
    if (patronKindPending_) {
        // Decided here rather than after the patron-only request.
        patronKindPending_ = false;
        const std::string own = TrimDeskInput(FirstSubfield(patronRecord_.get(), 15, 'a'));
        patronIdKind_ = !patronRecord_ || !patronRecord_->FindTag(15, 0) || own == TrimDeskInput(requestedPatronId_)
                            ? 1
                            : 2;
    }
    UpdateFormCaption();
    ReleaseOtherCheckOutWindows();

    FinesData->SetCaption(FormatCents(std::max(record.GetField(3), 0)));
    const int requested = record.GetField(2);
    RequestedData->SetCaption(requested < 0 ? std::string(RequestedActivityInfoSkipped) : std::to_string(requested));
    OverdueData->SetCaption(std::to_string(std::max(record.GetField(1), 0)));
    BilledData->SetCaption(std::to_string(std::max(record.GetField(5), 0)));
    CategoryData->SetCaption("");
    CategoryData->SetHint("");
    LimitData->SetCaption("");
    ShowPatronCard();

    CkOutBook->SetActivePage(PatronCheckOutTab);
    SetActiveControl(ItemNumEdit);
    if (!record.Messages().empty())
        ShowCirculationMessages(Connection, MessageRefsOf(record.Messages()), true, true);

    // The patron-only request: the server's answer makes the window visible.
    const std::string kept = ItemNumEdit->GetText();
    piecesHandled_ = false;
    ItemNumEdit->SetText("");
    CheckOutItem();
    if (!closedUnseen_) ItemNumEdit->SetText(kept);
}

void TCircCkOutForm::UpdateFormCaption()
{
    SetCaption(kCaption);
    UpdateCaption();
    std::string caption = GetCaption();
    if (Connection) {
        TCirculationParameters& parameters = Connection->GetCirculationParameters();
        const std::string location = parameters.GetLocationName(parameters.GetLocation());
        if (!location.empty()) caption += " - " + location;
    }
    if (!patronBarcode_.empty()) caption += " - " + patronBarcode_;
    const std::string name = TMARCGeneralAdapter::GetAuthorName(patronRecord_.get(), false);
    if (!name.empty()) caption += " - " + name;
    SetCaption(caption);
}

void TCircCkOutForm::ShowPatronCard()
{
    PatronInformationHeader->Clear();
    if (!patronRecord_) return;
    std::shared_ptr<IView> view =
        TViewFactory::CreateView(Connection, kCardView, TMARCGeneralAdapter::GetRecordType(*patronRecord_),
                                 TMARCGeneralAdapter::GetBibLevel(*patronRecord_));
    auto presentation = TViewPresentationFactory::CreatePresentation(PatronInformationHeader, 0);
    if (view && presentation) TListViewMARCCombiner(view->GetFields(""), presentation, *patronRecord_).Write(0);
}

void TCircCkOutForm::ReleaseOtherCheckOutWindows()
{
    // One check-out window per desk: the others close the way the operator
    // would close them, so their receipts are offered first; one that is
    // kept open (Cancel) stays.
    for (TForm* form : Screen().GetForms()) {
        auto* other = dynamic_cast<TCircCkOutForm*>(form);
        if (!other || other == this || other->closing_) continue;
        if (!other->GetVisible()) continue;
        other->Close();
    }
}

void TCircCkOutForm::FormShow(TObject*)
{
    if (checkOutType_ != 3) {
        DateEdit->SetDateTime(Now());
        TimeEdit->SetDateTime(Now());
    }
    if (!renewSession_ && !groupWindow_) {
        PaySessionButton->Hide();
        QuitButton->Hide();
        ShowGroupButton->Hide();
    } else {
        SetActiveControl(ItemNumEdit);
        (renewSession_ ? ShowGroupButton : PaySessionButton)->Hide();
    }
    BindItemList();
    if (CkOutBook->GetActivePage() == PatronCheckOutTab && ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
}

void TCircCkOutForm::BindItemList()
{
    const int number = renewSession_ || groupWindow_ ? kListViewSession : kListViewOrdinary;
    std::shared_ptr<IView> view = TViewFactory::CreateView(Connection, number, ' ', ' ');
    auto presentation = TViewPresentationFactory::CreatePresentation(ItemsListView, 0);
    combiner_.reset();
    if (!view || !presentation) return;
    combiner_ = std::make_shared<TViewGRS1CircCkOutCombiner>(view, Connection, presentation);
    for (const TResponsePtr& response : items_) combiner_->Combine(*response);
}

void TCircCkOutForm::LanguageChanged()
{
    UpdateFormCaption();
    ShowPatronCard();
    BindItemList();
}

void TCircCkOutForm::HandleServerMessage(TXarPDU&)
{
    throw Exception("Check Out obsolete handler used.  Please report this error.");
}

// ------------------------------------------------------------------ Type

void TCircCkOutForm::SetCheckOutType(int type)
{
    if (type < 0 || type > 3) type = 0;
    checkOutType_ = type;
    TRadioButton* radios[] = {RegularRadio, InHouseRadio, FixedRadio, SelRadio};
    if (!radios[type]->GetChecked()) radios[type]->SetChecked(true);
    DateEdit->SetEnabled(type == 3);
    TimeEdit->SetEnabled(type == 3);
}

void TCircCkOutForm::CheckOutTypeClick(int type)
{
    SetCheckOutType(type);
    TCIRCRegistryInterface().SetDefaultCheckoutType(type);
}

void TCircCkOutForm::StoreSelectedTime()
{
    if (checkOutType_ != 3) return;
    const double day = std::floor(DateEdit->GetDate());
    const double time = TimeEdit->GetTime() - std::floor(TimeEdit->GetTime());
    TCIRCRegistryInterface().SetSelectedTimeCheckoutTypeDateTime(day + time);
}

void TCircCkOutForm::DateTimeEditChange(TObject*) { StoreSelectedTime(); }

void TCircCkOutForm::RememberCheckoutTypeCheckboxClick(TObject*)
{
    TCIRCRegistryInterface().SetRememberCheckoutType(RememberCheckoutTypeCheckbox->GetChecked());
}

void TCircCkOutForm::SkipRequestedActivityCheckboxClick(TObject*)
{
    TCIRCRegistryInterface().SetSkipRequestedActivity(SkipRequestedActivityCheckbox->GetChecked());
}

// ------------------------------------------------------------------ Keys and pages

void TCircCkOutForm::ItemNumEditChange(TObject*) { CkOutBtn->SetEnabled(!ItemNumEdit->GetText().empty()); }

void TCircCkOutForm::ItemNumEditKeyDown(TObject*, TKey& key, TShiftState)
{
    if (key != vk::F5) return;
    ItemNumEdit->SetText(lastItemBarcode_);
    ItemNumEdit->SetSelStart(static_cast<int>(lastItemBarcode_.size()));
    key = 0;
}

void TCircCkOutForm::FormKeyDown(TObject*, TKey& key, TShiftState shift)
{
    if (key == vk::Tab && (shift & ssCtrl)) {
        CkOutBook->SelectNextPage((shift & ssShift) == 0);
        key = 0;
        return;
    }
    if (ActiveControl() != CkOutBook) return;
    if (key == vk::Left || key == vk::Up) {
        CkOutBook->SelectNextPage(false);
        key = 0;
    } else if (key == vk::Right || key == vk::Down) {
        CkOutBook->SelectNextPage(true);
        key = 0;
    }
}

TControl* TCircCkOutForm::ActiveControl() const { return Screen().GetActiveControl(); }

void TCircCkOutForm::CkOutBookChange(TObject*)
{
    if (CkOutBook->GetActivePage() == PatronCheckOutTab) {
        if (ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
        return;
    }
    if (CkOutBook->GetActivePage() != PatronLimitsTab) return;
    if (patronRecord_) {
        const std::string code = std::to_string(CurrentInstitution());
        const std::string type = TMARCGeneralAdapter::GetTitleForInstitution(patronRecord_.get(), code);
        for (TLabel* label : {PatronTypeData, PatronTypeItemData, PatronTypeLocationData, PatronTypeItemLocationData,
                              PatronTypeItemGroupData})
            label->SetCaption(type);
    }
    RunLimitsSearch();
}

void TCircCkOutForm::NextPageClick(TObject*) { CkOutBook->SelectNextPage(true); }
void TCircCkOutForm::PreviousPageClick(TObject*) { CkOutBook->SelectNextPage(false); }

void TCircCkOutForm::PageMenuPopup(TObject*)
{
    popupOverItems_ = PageMenu->GetPopupComponent() == ItemsListView;
    const bool selected = ItemsListView->GetSelected() != nullptr;
    for (TMenuItem* item : {ItemSeparatorMenuItem, ItemRecordMenuItem, ItemRequestMenuItem, BibSeparatorMenuItem,
                            BibRecordMenuItem}) {
        item->SetVisible(popupOverItems_);
        item->SetEnabled(selected);
    }
}

TCircCkOutForm::TResponsePtr TCircCkOutForm::SelectedResponse() const
{
    const int index = groupWindow_ ? 0 : ItemsListView->GetItemIndex();
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)];
}

void TCircCkOutForm::PatronMenuItemClick(int page)
{
    std::string patron = patronBarcode_;
    if (renewSession_) {
        const int index = ItemsListView->GetItemIndex();
        patron = index >= 0 && index < static_cast<int>(sessionPatrons_.size())
                     ? sessionPatrons_[static_cast<size_t>(index)]
                     : std::string();
    }
    if (patron.empty()) {
        MessageDlg(MakePatronSelection, TMsgDlgType::mtError, mbOK);
        return;
    }
    SetEnabled(false);
    if (auto links = GetCkOutWindowLinks()) links->ShowPatron(Connection, page, patron);
    SetEnabled(true);
}

void TCircCkOutForm::ItemRecordMenuItemClick(TObject*)
{
    const TResponsePtr response = SelectedResponse();
    if (!response) return;
    SetEnabled(false);
    if (auto links = GetCkOutWindowLinks()) links->ShowItem(Connection, response->GetText(1));
    SetEnabled(true);
}

void TCircCkOutForm::ItemRequestMenuItemClick(TObject*)
{
    const TResponsePtr response = SelectedResponse();
    if (!response) return;
    SetEnabled(false);
    if (auto links = GetCkOutWindowLinks()) links->ShowItemRequests(Connection, response->GetText(1));
    SetEnabled(true);
}

void TCircCkOutForm::BibRecordMenuItemClick(TObject*)
{
    const TResponsePtr response = SelectedResponse();
    if (!response || !Connection || response->GetField(14) <= 0) return;
    SetEnabled(false);
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*Connection), "", 1, kUseBibRecordNumber,
                                                        std::to_string(response->GetField(14)));
    TTitlesSearchManager::Create(std::move(search), false, 0)->ShowResults(true);
    SetEnabled(true);
}

// ------------------------------------------------------------------ Closing

void TCircCkOutForm::FormCloseQuery(TObject*, bool& canClose)
{
    if (groupWindow_ && groupEntered_.size() < groupItems_.size()) {
        canClose = MessageDlg(FormText("GroupCheckoutCloseConfirm", GroupCheckoutCloseConfirm),
                              TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
        if (canClose && fcaActive_)
            for (const std::string& item : groupEntered_) {
                TFCAUtils::WriteResult(TFCAUtils::CheckOut, item, false, *fcaQueue_, false, fcaFolder_);
                ItemNumEdit->SetText("");
            }
        closing_ = canClose;
        return;
    }
    canClose = AskPrintReceipts();
    closing_ = canClose;
}

void TCircCkOutForm::FormClose(TObject*, TCloseAction& action)
{
    StoreSelectedTime();
    ZavoDavizezidTimer->SetEnabled(false);
    // A session or group window is released by its opener, which takes its receipts first.
    action = renewSession_ || groupWindow_ ? TCloseAction::caHide : TCloseAction::caFree;
}

// ------------------------------------------------------------------ Check-out

std::string TCircCkOutForm::PatronToSend() const
{
    return requestedPatronId_.empty() ? patronBarcode_ : requestedPatronId_;
}

void TCircCkOutForm::CkOutBtnClick(TObject*)
{
    if (groupWindow_)
        GroupCheckOutItem();
    else if (renewSession_)
        SessionCheckOutItem();
    else
        CheckOutItem();
}

bool TCircCkOutForm::CheckOutItem(const std::string& itemBarcode)
{
    if (ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
    const bool fromList = !itemBarcode.empty();
    lastItemBarcode_ = fromList ? itemBarcode : TrimDeskInput(ItemNumEdit->GetText());
    viewPatronChosen_ = payChosen_ = sessionChosen_ = showGroupChosen_ = false;
    SetEnabled(false);
    bool success = false;
    try {
        TXarCkOutRequest request(Connection);
        request.SetTransactionType(checkOutType_);
        request.SetPatronBarcode(PatronToSend());
        request.SetItem(lastItemBarcode_);
        request.SetPatronAccessMode(patronIdKind_);
        request.SetFromItemList(fromList ? 1 : 0);
        if (renewSession_) request.SetGroupCheckOut(1);
        if (!piecesHandled_) {
            request.SetPieces(piecesToSend_);
            if (piecesToSend_ >= 0) request.SetPiecesText(itemNotesToSend_);
        }
        if (checkOutType_ == 3) {
            const double day = std::floor(DateEdit->GetDate());
            const double time = TimeEdit->GetTime() - std::floor(TimeEdit->GetTime());
            request.SetDueDate(day + time);
        }
        const TResponsePtr response = SendCheckOut(request);
        success = response && response->IsSuccess();
        if (groupWindow_ && fcaActive_ && response) {
            WriteMarker(response->GetText(1), response->GetField(1), success);
            ItemNumEdit->SetText("");
        }
        if (success && !renewSession_ && !groupWindow_ && !lastItemBarcode_.empty() && !closedUnseen_) RefreshFines();
    } catch (const std::exception& e) {
        SetEnabled(true);
        MessageDlg(std::string("CkOut: ") + e.what(), TMsgDlgType::mtError, mbOK);
    }
    if (!closedUnseen_) {
        ItemNumEdit->SetText("");
        SetEnabled(true);
    }
    return success;
}

TCircCkOutForm::TResponsePtr TCircCkOutForm::SendCheckOut(TXarCkOutRequest& request)
{
    if (transactionRef_ != -1) request.SetTransactionRef(transactionRef_);
    TResponsePtr response;
    try {
        std::unique_ptr<TXarMessage> reply = Connection ? Connection->SendRequest(request) : nullptr;
        if (auto* typed = dynamic_cast<TXarCkOutResponse*>(reply.get())) {
            reply.release();
            response.reset(typed);
            transactionRef_ = response->TransactionRefNumber();
            HandleCheckOutResponse(response);
        } else {
            PlayAsteriskSound();
            MessageDlg("Checkout: protocol error: received unknown PDU " +
                           (reply ? reply->ClassName() : std::string("(none)")),
                       TMsgDlgType::mtError, mbOK);
        }
    } catch (const std::exception& e) {
        PlayAsteriskSound();
        MessageDlg(std::string("Checkout: ") + e.what(), TMsgDlgType::mtError, mbOK);
        SetEnabled(true);
    }
    const bool succeeded = response && response->IsSuccess();
    if (succeeded || GetVisible()) {
        SetEnabled(true);
        if (CkOutBook->GetActivePage() == PatronCheckOutTab && ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
    } else if (!closedUnseen_) {
        // The patron was refused while the window is still hidden.
        closedUnseen_ = true;
    }
    return response;
}

void TCircCkOutForm::HandleCheckOutResponse(const TResponsePtr& response)
{
    if (response->IsSuccess()) {
        piecesHandled_ = true;
        HandleSuccess(response);
        return;
    }
    if (AskPieces(*response) || groupOffer_) return;
    PlayAsteriskSound();
    const int count = response->GetCount(1);
    if (count > 0) {
        bool groupSeen = false;
        for (int i = 0; i < count; ++i) {
            const TXarDiagRec* diagnostic = response->GetDiagnostic(i);
            const int condition = diagnostic->GetCondition();
            if (condition == kDiagGroupOnly) {
                groupSeen = true;
                ZavoDavizezidTimer->SetEnabled(false);
                MessageDlg(DiagnosticText("Diagnostic4156", "This item can only be checked out with its group."),
                           TMsgDlgType::mtInformation, mbOK);
                linkReplyPtr_ = response;
                if (auto links = GetCkOutWindowLinks())
                    links->OpenGroupWindow(*this, *response, response->GetItemList(15));
                linkReplyPtr_.reset();
            } else if (groupSeen) {
                continue;
            } else if (condition == kDiagCancelled) {
                MessageDlg(diagnostic->GetMessage(), TMsgDlgType::mtInformation, mbOK);
            } else {
                MessageDlg(diagnostic->GetMessage(), TMsgDlgType::mtError, mbOK);
                if (fcaActive_ && !groupWindow_) {
                    WriteMarker(response->GetText(1), response->GetField(1), false);
                    ItemNumEdit->SetText("");
                }
            }
        }
    } else {
        MessageDlg(FormText("UnsuccessfulCheckIn", "The check-out was not successful."), TMsgDlgType::mtError, mbOK);
    }
    if (viewPatronChosen_) PatronMenuItemClick(1);
}

bool TCircCkOutForm::AskPieces(const TXarCkOutResponse& response)
{
    bool asked = false;
    for (int i = 0; i < response.GetCount(1); ++i)
        if (response.GetDiagnostic(i)->GetCondition() == kDiagPieces) asked = true;
    if (!asked) {
        piecesHandled_ = true;
        return false;
    }
    auto* dialog = Create<TPiecesCheckOutForm>(this);
    dialog->Pieces = response.GetField(13);
    dialog->Notes = response.GetText(14);
    dialog->Prepare();
    const TModalResult result = dialog->ShowModal();
    const int pieces = dialog->Pieces;
    const std::string notes = dialog->Notes;
    TComponent::Free(dialog);
    if (result == static_cast<TModalResult>(1)) {
        piecesToSend_ = pieces;
        itemNotesToSend_ = notes;
        piecesHandled_ = false;
        ItemNumEdit->SetText(lastItemBarcode_);
        CheckOutItem();
    }
    return true;
}

void TCircCkOutForm::HandleSuccess(const TResponsePtr& response)
{
    bool messagesShown = false;
    if (!ConfirmMessagesAndBlocks(response, messagesShown)) return;
    if (response->GetText(1).empty()) {
        // The patron-only request: the patron stands, the window shows.
        if (!GetVisible()) Show();
    } else if (sessionChosen_) {
        ItemNumEdit->SetText("");
        linkReplyPtr_ = response;
        if (auto links = GetCkOutWindowLinks()) links->OpenRenewSession(*this, *response);
        linkReplyPtr_.reset();
    } else {
        AddCheckedOutItem(*this, response, true);
        if (!messagesShown) Beep();
    }
    piecesToSend_ = -1;
    itemNotesToSend_.clear();
    if (payChosen_) PatronMenuItemClick(3);
}

bool TCircCkOutForm::ConfirmMessagesAndBlocks(const TResponsePtr& response, bool& messagesShown)
{
    bool completed = true;
    messagesShown = false;
    int decision = 1;
    int blocksResult = 0;
    groupOffer_ = false;
    bool groupPromptShown = false;
    // A waiver is this reply's answer only: a re-send after blocks alone
    // must not waive what an earlier "Messages" window waived.
    waiveChosen_ = viewItemChosen_ = false;

    TCircMessageRefs messages = MessageRefsOf(*response);
    const TXarMessageData* offer = nullptr;
    if (!messages.empty()) {
        payChosen_ = sessionChosen_ = true;
        showGroupChosen_ = false;
        messagesShown = true;
        for (size_t i = messages.size(); i-- > 0;)
            if (messages[i] && messages[i]->GetCode() == kCircMsgGroupCheckOut) {
                offer = messages[i];
                messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(i));
                groupOffer_ = true;
                break;
            }
    }
    const std::string groupItem = ItemNumEdit->GetText();
    if (!messages.empty()) {
        const TModalResult result = ShowCirculationMessagesEx(
            Connection, "", messages, true, viewPatronChosen_, viewItemChosen_, waiveChosen_, payChosen_,
            sessionChosen_, showGroupChosen_, groupItem, !groupItem.empty());
        decision = static_cast<int>(result);
        if (decision == 2) completed = false;
    } else if (messagesShown) {
        payChosen_ = sessionChosen_ = false;
    }
    if ((decision == 1 || decision == 6) && offer) {
        groupPromptShown = true;
        bool viewPatron = false, viewItem = false, waive = false, pay = false, session = false, group = false;
        const TModalResult result = ShowCirculationMessagesEx(Connection, "", {offer}, true, viewPatron, viewItem,
                                                              waive, pay, session, group, groupItem, !groupItem.empty());
        decision = result == mrCancel ? 6 : 2;
    }
    // Cancelled messages end the exchange: the blocks are not asked as well.
    if (decision != 2 && response->GetCount(3) > 0) {
        std::vector<std::string> blocks;
        for (int i = 0; i < response->GetCount(3); ++i)
            if (const TXarDiagRec* block = response->GetBlock(i)) blocks.push_back(block->GetMessage());
        auto* form = Create<TBlockDisplayForm>(this);
        blocksResult = form->ShowBlocks(blocks, true);
        TComponent::Free(form);
    }
    if (decision == 1 && blocksResult == 0) return completed;

    completed = false;
    TXarCkOutRequest request(Connection);
    request.SetPatronBarcode(PatronToSend());
    if (!renewItem_.empty()) {
        request.SetItem(renewItem_);
        request.SetTransactionType(6);
    } else {
        request.SetItem(response->GetText(1));
        request.SetTransactionType(response->GetField(1));
    }
    request.SetDueDate(response->GetDate(1));
    request.SetAcceptWaive(waiveChosen_ ? 1 : 0);
    request.SetPatronAccessMode(patronIdKind_);
    const bool accepted = (decision == 1 || decision == 6) && (blocksResult == 0 || blocksResult == 1);
    if (accepted) {
        request.SetConfirmation(response->GetField(8));
    } else {
        request.SetConfirmation(-1);
        stopGroupBatch_ = true;
    }
    const bool offerTaken = groupOffer_;
    const TResponsePtr second = SendCheckOut(request);
    if (decision == 2) {
        if (offerTaken && groupPromptShown && second) {
            linkReplyPtr_ = second;
            if (auto links = GetCkOutWindowLinks())
                links->OpenGroupWindow(*this, *second, response->GetItemList(15));
            linkReplyPtr_.reset();
        } else if (fcaActive_) {
            WriteMarker(response->GetText(1), response->GetField(1), false);
        }
        groupOffer_ = false;
        ItemNumEdit->SetText("");
    }
    groupOffer_ = false;
    return completed;
}

void TCircCkOutForm::AddCheckedOutItem(TCircCkOutForm& target, const TResponsePtr& response, bool writeRow)
{
    target.items_.push_back(response);
    target.ItemsListView->SetEnabled(true);
    if (writeRow && target.combiner_) target.combiner_->Combine(*response);
    const int count = target.ItemsListView->GetItems().GetCount();
    if (count > 0) {
        TListItem* last = target.ItemsListView->GetItems().GetItem(count - 1);
        target.ItemsListView->SetSelected(last);
        last->MakeVisible();
        (void)kRowHeight;
    }
    if (target.groupWindow_) {
        InsertSortedOnce(target.groupEntered_, response->GetText(1));
    }
    target.AddReceipt();
    if (fcaActive_ && !target.groupWindow_ && !response->GetText(1).empty()) {
        WriteMarker(response->GetText(1), response->GetField(1), true);
        ItemNumEdit->SetText("");
    }
    ShowCategoryLimit(*response);
}

void TCircCkOutForm::ShowCategoryLimit(const TXarCkOutResponse& response)
{
    // A reply without a category (a cancelled single item before its group)
    // leaves the last item's counts standing rather than "-1/ NA".
    if (response.GetField(5) < 0) return;
    std::string category;
    if (Connection) category = Connection->GetCirculationParameters().GetCodeDescription(response.GetField(5));
    CategoryData->SetCaption(category);
    CategoryData->SetHint(category);
    const int current = response.GetField(6);
    const int limit = response.GetField(7);
    LimitData->SetCaption(std::to_string(current) + (limit < 0 ? std::string("/ NA") : "/" + std::to_string(limit)));
}

void TCircCkOutForm::RefreshFines()
{
    if (!Connection) return;
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection), kRenewSuffix, lastItemBarcode_,
                                                      kUseItemBarcode, kCircCkOutPatSyntax, true);
    search->Execute();
    if (search->GetResultCount() <= 0) return;
    if (const auto* record = dynamic_cast<const TXarRecCircCkOutPat*>(search->FindRecord(1))) {
        FinesData->SetCaption(FormatCents(std::max(record->GetField(3), 0)));
        OverdueData->SetCaption(std::to_string(std::max(record->GetField(1), 0)));
    }
}

// ------------------------------------------------------------------ Receipts

void TCircCkOutForm::LoadReceiptOptions()
{
    TPrintOptions options;
    PrintReceiptCheckBox->SetChecked(options.GetCheckOutRenewPrintOption());
    PrintReceiptsButton->SetEnabled(false);
    if (TPrintOptions::IsPerItemType(options.GetCkoutReceiptType()))
        PerItemRadio->SetChecked(true);
    else
        AfterAllCheckoutsRadio->SetChecked(true);
    suppressSortStore_ = true;
    const bool byDueDate = TCIRCRegistryInterface().GetSortCkoutRenewReceiptItems();
    (byDueDate ? ByDueDateReceiptItemRadio : ByPatronReceiptItemRadio)->SetChecked(true);
    suppressSortStore_ = false;
    EnableReceiptRadios(PrintReceiptCheckBox->GetChecked());
}

void TCircCkOutForm::EnableReceiptRadios(bool enabled)
{
    for (TRadioButton* radio :
         {PerItemRadio, AfterAllCheckoutsRadio, ByDueDateReceiptItemRadio, ByPatronReceiptItemRadio})
        radio->SetEnabled(enabled);
}

void TCircCkOutForm::PrintReceiptCheckBoxClick(TObject*)
{
    const bool checked = PrintReceiptCheckBox->GetChecked();
    TPrintOptions().SetCheckOutRenewPrintOption(checked);
    EnableReceiptRadios(checked);
    PrintReceiptsButton->SetEnabled(checked &&
                                    (receipts_->GetLineCount() > 0 || groupReceipts_->GetLineCount() > 0 ||
                                     (sorter_ && sorter_->HasReceipts())));
}

void TCircCkOutForm::PerItemRadioClick(TObject*) { TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptPerItem); }

void TCircCkOutForm::AfterAllCheckoutsRadioClick(TObject*)
{
    TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptAfterAll);
}

void TCircCkOutForm::SortReceiptItemRadioClick(TObject*)
{
    if (suppressSortStore_) return;
    TCIRCRegistryInterface().SetSortCkoutRenewReceiptItems(ByDueDateReceiptItemRadio->GetChecked());
}

void TCircCkOutForm::AddReceipt()
{
    TResponsePtr response;
    // A group window's list always names its first row: the receipt is the
    // item just lent.
    if (GetVisible() && groupWindow_)
        response = items_.empty() ? nullptr : items_.back();
    else if (GetVisible())
        response = SelectedResponse();
    else if (renewSession_ && !items_.empty())
        response = items_.front();
    if (!PrintReceiptCheckBox->GetChecked() || !response) return;
    const ICircPrintoutConfigPtr config =
        TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetCheckOutReceiptConfig();
    TCirculationParameters* parameters = Connection ? &Connection->GetCirculationParameters() : nullptr;
    if (PerItemRadio->GetChecked()) {
        TReceiptLines lines;
        TCkOutReceiptFormatter::AddStartingText(lines, Connection);
        TCkOutReceiptFormatter::AddTextAfterHeading(lines, config.get());
        TCkOutReceiptFormatter::AddItemLines(patronBarcode_, parameters, config.get(), lines, *response);
        TCkOutReceiptFormatter::AddTextBeforeEnding(lines, config.get());
        TCkOutReceiptFormatter::AddEndingText(lines, config.get());
        ApplyReceiptPrinterSettings();
        PrintReceiptLines(lines, TCkOutReceiptFormatter::GetCopiesToPrint());
        return;
    }
    if (!sorter_) sorter_ = std::make_shared<TCkOutReceiptSorter>(!TCIRCRegistryInterface().GetSortCkoutRenewReceiptItems());
    sorter_->AddResponse(patronBarcode_, response);
    TReceiptLines lines;
    TCkOutReceiptFormatter::AddItemLines(patronBarcode_, parameters, config.get(), lines, *response);
    TReceiptBuffer& buffer = groupWindow_ ? *groupReceipts_ : *receipts_;
    if (buffer.AddLines(lines)) PrintReceiptsButton->SetEnabled(true);
}

void TCircCkOutForm::PrintReceipts()
{
    if ((receipts_->GetLineCount() == 0 || !receipts_->IsCombined()) && sorter_ && sorter_->HasReceipts()) {
        sorter_->PrintSortedReceipt(Connection);
        receipts_->MarkPrinted();
        PrintReceiptsButton->SetEnabled(false);
        return;
    }
    const ICircPrintoutConfigPtr config =
        TCircPrintoutConfigManagerFactory::GetManager(Connection)->GetCheckOutReceiptConfig();
    TReceiptLines header;
    TCkOutReceiptFormatter::AddStartingText(header, Connection);
    TCkOutReceiptFormatter::AddTextAfterHeading(header, config.get());
    TReceiptLines footer;
    TCkOutReceiptFormatter::AddTextBeforeEnding(footer, config.get());
    TCkOutReceiptFormatter::AddEndingText(footer, config.get());
    receipts_->Print(header, footer, TCkOutReceiptFormatter::GetCopiesToPrint(), false, false);
    receipts_ = std::make_unique<TReceiptBuffer>(false);
    receipts_->MarkPrinted();
    PrintReceiptsButton->SetEnabled(false);
}

void TCircCkOutForm::PrintReceiptsButtonClick(TObject*) { PrintReceipts(); }

bool TCircCkOutForm::AskPrintReceipts()
{
    if (groupWindow_) return true;
    const bool nothingSorted = !sorter_ || !sorter_->HasReceipts() || receipts_->IsMarkedPrinted();
    if (receipts_->GetLineCount() <= 0 && nothingSorted) return true;
    const TModalResult answer =
        MessageDlg(FormText("AskReceipts", "There are receipts remaining to print.  Do you want to print them?"),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) return false;
    if (answer == mrYes) PrintReceipts();
    return true;
}

// ------------------------------------------------------------------ Limits

void TCircCkOutForm::LimitsPageControlChange(TObject*) { RunLimitsSearch(); }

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

void TCircCkOutForm::RunLimitsSearch()
{
    if (!Connection) return;
    TTabSheet* page = LimitsPageControl->GetActivePage();
    int kind = 0;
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
        if (index < 0) return;
        const auto* entry = dynamic_cast<const TLocationEntry*>(box->GetItems().GetObject(index));
        if (!entry) return;
        scope = entry->Id;
        kind = page == PatronLocationTabSheet ? lkPatronTypeLocation : lkPatronTypeItemLocation;
        if (kind == lkPatronTypeLocation) extra = 2;
    } else if (page == PatronItemGroupTabSheet) {
        const int index = ItemClassGroups->GetItemIndex();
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
    search->Execute();
    limitKind_ = kind;
    limitsSearchRunning_ = true;
    // The limits search's records stay with the window: the tree reads them.
    TAPISearchPtr previous = std::move(limitsSearch_);
    limitsSearch_ = std::move(search);
    bool handled = false;
    try {
        handled = HandlePatronSearch(*limitsSearch_, extra);
    } catch (...) {
        limitsSearchRunning_ = false;
        throw;
    }
    limitsSearchRunning_ = false;
    if (!handled) limitsSearch_ = std::move(previous);
}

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
    if (n > limitResults_) {
        total();
    } else if (byCategory) {
        const auto* record = limitsSearch_ && n + 1 <= limitResults_
                                 ? dynamic_cast<const TCheckOutLimitRecord*>(limitsSearch_->FindRecord(n + 1))
                                 : nullptr;
        if (!record) {
            total();
        } else {
            row.Label = Connection ? Connection->GetCirculationParameters().GetCodeDescription(record->GetCategory())
                                   : std::to_string(record->GetCategory());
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
            total();
        } else if (n == 1 && record) {
            row.Label = FormText("Reserves", "Reserves");
            add(record->GetReservesCount(), record->GetReservesMax());
        } else {
            total();
        }
    }
    node->Data = row;
}

// ------------------------------------------------------------------ Group and renew session windows

std::function<void(TCircCkOutForm& child)>& TCircCkOutForm::OnChildWindow()
{
    static std::function<void(TCircCkOutForm&)> hook;
    return hook;
}

TCircCkOutForm::TResponsePtr TCircCkOutForm::SharedReply(const TXarCkOutResponse& reply) const
{
    if (linkReplyPtr_.get() == &reply) return linkReplyPtr_;
    for (const TResponsePtr& item : items_)
        if (item.get() == &reply) return item;
    return nullptr;
}

void TCircCkOutForm::MakeRenewSession()
{
    renewSession_ = true;
    PatronLimitsTab->SetTabVisible(false);
    PatronInformationHeader->Hide();
    InfoGroup->Hide();
    if (checkOutType_ == 2) SetCheckOutType(0);
    FixedRadio->Hide();
    NextPageMenuItem->SetVisible(false);
    PreviousPageMenuItem->SetVisible(false);
    // The separator that follows them.
    const int next = PageMenu->GetItems()->IndexOf(PreviousPageMenuItem) + 1;
    if (next > 0 && next < PageMenu->GetItems()->GetCount()) PageMenu->GetItems()->GetItem(next)->SetVisible(false);
    // The card and the counts are gone; the list takes their place below
    // the type group.
    const int listTop = std::max(CkOutTypeGroup->GetTop() + CkOutTypeGroup->GetHeight(),
                                 ReceiptsGroupBox->GetTop() + ReceiptsGroupBox->GetHeight()) + 6;
    ItemsListView->SetBounds(ItemsListView->GetLeft(), listTop, ItemsListView->GetWidth(),
                             ItemsListView->GetTop() + ItemsListView->GetHeight() - listTop);
    PaySessionButton->SetVisible(payDesigned_);
    QuitButton->SetVisible(quitDesigned_);
    SetCaption(FormText("RenewSessionCaption", RenewSessionCaption));
    SetHelpContext(2381);
    RememberCheckoutTypeCheckbox->SetHelpContext(2388);
    PrintReceiptCheckBox->SetHelpContext(2384);
    PerItemRadio->SetHelpContext(2385);
    AfterAllCheckoutsRadio->SetHelpContext(2386);
    PrintReceiptsButton->SetHelpContext(2387);
}

void TCircCkOutForm::MakeGroupWindow(const TMARCRec* patronRecord, const std::string& patronBarcode,
                                     TDateTime selectedTime, TDateTime selectedDate, int checkOutType,
                                     const std::string& limit, const std::string& category, const std::string& billed,
                                     const std::string& overdue, const std::string& requested,
                                     const std::string& fines)
{
    groupWindow_ = true;
    patronRecord_ = patronRecord ? patronRecord->Clone() : TPartialPtr<TMARCRec>();
    patronBarcode_ = patronBarcode;
    LimitData->SetCaption(limit);
    CategoryData->SetCaption(category);
    CategoryData->SetHint(category);
    BilledData->SetCaption(billed);
    OverdueData->SetCaption(overdue);
    RequestedData->SetCaption(requested);
    FinesData->SetCaption(fines);
    ShowPatronCard();
    SetCheckOutType(checkOutType);
    if (checkOutType == 3) {
        DateEdit->SetDateTime(selectedDate);
        TimeEdit->SetDateTime(selectedTime);
    }
    PaySessionButton->Hide();
    ShowGroupButton->SetVisible(showGroupDesigned_);
    PrintReceiptsButton->Hide();
    QuitButton->SetVisible(quitDesigned_);
    QuitButton->SetCaption(FormText("CancelCaption", CancelCaption));
    SetCaption(FormText("GroupCheckoutRenewCaption", GroupCheckoutRenewCaption));
    groupEntered_.clear();
    // Collected for the opener; the stored choices stay as they are.
    suppressSortStore_ = true;
    if (PerItemRadio->GetChecked()) {
        AfterAllCheckoutsRadio->SetChecked(true);
        TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptPerItem);
    }
    ByPatronReceiptItemRadio->SetChecked(true);
    suppressSortStore_ = false;
    for (TRadioButton* radio :
         {PerItemRadio, AfterAllCheckoutsRadio, ByDueDateReceiptItemRadio, ByPatronReceiptItemRadio})
        radio->SetEnabled(false);
}

void TCircCkOutForm::OpenRenewSessionWindow(const TResponsePtr& reply)
{
    ItemNumEdit->SetText("");
    auto* session = Create<TCircCkOutForm>(&Application());
    session->Bind(Connection);
    session->MakeRenewSession();
    session->patronBarcode_ = patronBarcode_;
    AddCheckedOutItem(*session, reply, false);
    session->sessionPatrons_.push_back(patronBarcode_);
    session->fcaQueue_ = fcaQueue_;
    ++session->enteredCount_;
    if (OnChildWindow()) OnChildWindow()(*session);
    session->ShowModal();
    session->Release();
}

void TCircCkOutForm::OpenGroupWindow(const TResponsePtr& reply, const std::vector<std::string>& groupItems)
{
    auto* group = Create<TCircCkOutForm>(&Application());
    group->Bind(Connection);
    const bool selected = checkOutType_ == 3;
    group->MakeGroupWindow(patronRecord_.get(), patronBarcode_, selected ? TimeEdit->GetTime() : 0,
                           selected ? DateEdit->GetDate() : 0, checkOutType_, LimitData->GetCaption(),
                           CategoryData->GetCaption(), BilledData->GetCaption(), OverdueData->GetCaption(),
                           RequestedData->GetCaption(), FinesData->GetCaption());
    group->requestedPatronId_ = requestedPatronId_;
    group->patronIdKind_ = patronIdKind_;
    AddCheckedOutItem(*group, reply, false);
    group->groupItems_ = groupItems;
    group->fcaQueue_ = fcaQueue_;
    ++group->enteredCount_;
    groupOffer_ = false;
    if (OnChildWindow()) OnChildWindow()(*group);
    group->ShowModal();
    // What the group lent is this patron's too: its rows join this list
    // (their receipts come with the group's buffer below).
    for (const TResponsePtr& lent : group->items_) {
        if (!lent || !lent->IsSuccess() || lent->GetText(1).empty()) continue;
        items_.push_back(lent);
        ItemsListView->SetEnabled(true);
        if (combiner_) combiner_->Combine(*lent);
        ShowCategoryLimit(*lent);
    }
    if (const int count = ItemsListView->GetItems().GetCount(); count > 0) {
        ItemsListView->SetSelected(ItemsListView->GetItems().GetItem(count - 1));
        ItemsListView->GetItems().GetItem(count - 1)->MakeVisible();
    }
    // The replies are shared: the group window's going leaves nothing of
    // this window's dangling.
    receipts_->AppendBuffer(*group->groupReceipts_);
    if (receipts_->GetLineCount() > 0 && PrintReceiptCheckBox->GetChecked()) PrintReceiptsButton->SetEnabled(true);
    group->Release();
}

void TCircCkOutForm::SessionCheckOutItem()
{
    if (!Connection) return;
    const std::string barcode = TrimDeskInput(ItemNumEdit->GetText());
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*Connection), kRenewSuffix, barcode,
                                                      kUseItemBarcode, kCircCkOutPatSyntax, false);
    search->Execute();
    if (!HandlePatronSearch(*search, 0)) {
        if (fcaActive_) TFCAUtils::WriteResult(TFCAUtils::Renewal, barcode, true, *fcaQueue_, false, fcaFolder_);
        ItemNumEdit->SetText("");
        return;
    }
    if (CheckOutItem()) sessionPatrons_.push_back(patronBarcode_);
}

void TCircCkOutForm::GroupCheckOutItem()
{
    const std::string barcode = TrimDeskInput(ItemNumEdit->GetText());
    const TGroupScan scan = EnterGroupItem(groupItems_, groupEntered_, barcode);
    if (scan == TGroupScan::NotInGroup || scan == TGroupScan::AlreadyEntered) {
        MessageDlg(scan == TGroupScan::NotInGroup
                       ? FormText("NonGroupedItemMessage", NonGroupedItemMessage)
                       : FormText("GroupedItemAlreadyEnteredMessage", GroupedItemAlreadyEnteredMessage),
                   TMsgDlgType::mtError, mbOK);
        ItemNumEdit->SetText("");
        return;
    }
    if (scan == TGroupScan::Entered) {
        TListItem* row = ItemsListView->GetItems().Add();
        row->SetCaption(barcode);
        ItemNumEdit->SetText("");
        SetEnabled(true);
        if (ItemNumEdit->CanFocus()) SetActiveControl(ItemNumEdit);
        ++enteredCount_;
        return;
    }
    // All present: each in the server's order until one fails, or the
    // operator cancels the first.
    ItemsListView->GetItems().Clear();
    items_.clear();
    stopGroupBatch_ = false;
    for (size_t i = 0; i < groupItems_.size(); ++i) {
        const bool ok = CheckOutItem(groupItems_[i]);
        const bool stop = !ok || (i == 0 && stopGroupBatch_);
        stopGroupBatch_ = false;
        if (stop) break;
    }
    ItemNumEdit->SetEnabled(false);
}

void TCircCkOutForm::PaySessionButtonClick(TObject*)
{
    if (auto payment = GetSessionPayment()) payment->ShowSessionPayment(sessionPatrons_);
    SetModalResult(static_cast<TModalResult>(1));
}

void TCircCkOutForm::ShowGroupButtonClick(TObject*)
{
    if (groupItems_.empty()) return;
    if (auto manager = GetShowGroupManager()) manager->ShowItemGroup(groupItems_.front());
}

// ------------------------------------------------------------------ The assistant

void TCircCkOutForm::FormActivate(TObject*)
{
    ZavoDavizezidTimer->SetEnabled(false);
    fcaIntegration_ = TCIRCRegistryInterface().GetZavoDavizezidIntegration();
    fcaActive_ = fcaIntegration_;
    fcaFolder_ = TFCAUtils::ConfiguredFolder();
    ZavoDavizezidTimer->SetEnabled(true);
}

void TCircCkOutForm::WriteMarker(const std::string& itemId, int replyType, bool success)
{
    if (!fcaActive_ || !fcaQueue_ || itemId.empty()) return;
    const bool renewal = replyType >= 6 && replyType <= 11;
    TFCAUtils::WriteResult(TFCAUtils::CheckOut, itemId, renewal, *fcaQueue_, success, fcaFolder_);
}

void TCircCkOutForm::DropUnansweredMarker(const std::string& itemId, bool renewal)
{
    // Whatever ended the attempt without an answer (a transport error, an
    // exception, a refusal without diagnostics, pieces cancelled) answers it
    // as failed: otherwise the same item would come back every second.
    if (std::find(fcaQueue_->begin(), fcaQueue_->end(), itemId) == fcaQueue_->end()) return;
    TFCAUtils::WriteResult(TFCAUtils::CheckOut, itemId, renewal, *fcaQueue_, false, fcaFolder_);
}

void TCircCkOutForm::ZavoDavizezidTimerTimer(TObject*)
{
    if (!fcaIntegration_ || Screen().GetActiveForm() != this) return;
    ZavoDavizezidTimer->SetEnabled(false);
    struct TRestart {
        TTimer* timer;
        ~TRestart() { timer->SetEnabled(true); }
    } restart{ZavoDavizezidTimer};
    TFCAQueue& queue = *fcaQueue_;
    TFCAUtils::CollectQueued(queue, fcaFolder_);
    if (!groupWindow_) TFCAUtils::CollectRequeued(queue, fcaFolder_);
    if (queue.empty()) return;
    fcaActive_ = true;
    if (!groupWindow_) {
        if (CkOutBook->GetActivePage() != PatronCheckOutTab) CkOutBook->SetActivePage(PatronCheckOutTab);
        const std::string id = queue.front();
        ItemNumEdit->SetText(id);
        if (renewSession_)
            SessionCheckOutItem();
        else
            CheckOutItem();
        DropUnansweredMarker(id, renewSession_);
        return;
    }
    // The group window looks at the queue from its entered count on: items
    // of other groups go back for another window.
    const size_t n = static_cast<size_t>(std::max(enteredCount_, 1));
    if (groupEntered_.size() > n) return;
    while (queue.size() >= n &&
           std::find(groupItems_.begin(), groupItems_.end(), queue[n - 1]) == groupItems_.end())
        TFCAUtils::HandBack(queue[n - 1], queue, fcaFolder_);
    if (queue.size() < n) return;
    const std::string id = queue[n - 1];
    if (std::binary_search(groupEntered_.begin(), groupEntered_.end(), id)) {
        ++enteredCount_;
        return;
    }
    ItemNumEdit->SetText(id);
    GroupCheckOutItem();
    // Once the batch ran, every item has its answer; one left unanswered failed.
    if (!ItemNumEdit->GetEnabled())
        for (const std::string& item : groupItems_) DropUnansweredMarker(item, false);
}

// ------------------------------------------------------------------ Links

void TCkOutDeskLinks::ShowPatron(TConnection* connection, int page, const std::string& patronBarcode)
{
    if (others_) others_->ShowPatron(connection, page, patronBarcode);
}

void TCkOutDeskLinks::ShowItem(TConnection* connection, const std::string& itemBarcode)
{
    if (others_) others_->ShowItem(connection, itemBarcode);
}

void TCkOutDeskLinks::ShowItemRequests(TConnection* connection, const std::string& itemBarcode)
{
    if (others_) others_->ShowItemRequests(connection, itemBarcode);
}

void TCkOutDeskLinks::OpenGroupWindow(TCircCkOutForm& opener, const TXarCkOutResponse& reply,
                                      const std::vector<std::string>& groupItems)
{
    if (TCircCkOutForm::TResponsePtr shared = opener.SharedReply(reply)) opener.OpenGroupWindow(shared, groupItems);
}

void TCkOutDeskLinks::OpenRenewSession(TCircCkOutForm& opener, const TXarCkOutResponse& reply)
{
    if (TCircCkOutForm::TResponsePtr shared = opener.SharedReply(reply)) opener.OpenRenewSessionWindow(shared);
}

}  // namespace halvex
