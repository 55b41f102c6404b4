/*
 * Builds the tab on which a user maps order data to MARC tags and subfields, and moves the values
 * between its controls and a vendor record. One base frame serves orders and requests: requests_
 * picks the texts, the control names and, through Config, the configuration read and written. Bind
 * sets the vendor and loads, Validate writes back, and OptionsClick stores the load options as
 * soon as their dialog is accepted. typed_ blocks a reload over the user's input, while loading_
 * keeps the frame's own loading from counting as input.
 */
#include "client/acqz/edifact/configure_marc_frames.h"

#include <cctype>
#include <charconv>
#include <memory>
#include <utility>

#include "client/acqz/edifact/edimarc_load_opts_form.h"
#include "client/acqz/shared/scheduler_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "platform/ui/controls.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// Both frames share a row's name, caption and tag; only the subfield is kept twice. The two differ
// just for the purchase order number, "k" for orders and "c" for requests.
struct TMappingText {
    const char* Name;
    const char* Caption;
    int32_t Tag;
    const char* OrderSubfield;
    const char* RequestSubfield;
};

// Elements 86 to 96 in order, with the texts the edits hold before anything is loaded.
const TMappingText kMARCMappings[] = {
    {"PONumber", "Purchase Order Number:", 982, "k", "c"},
    {"CustomerAccount", "Customer Account:", 961, "m", "m"},
    {"OrderDate", "Order Date:", 960, "q", "q"},
    {"CurrencyCode", "Currency Code:", 960, "z", "z"},
    {"Location", "Location:", 960, "t", "t"},
    {"VendorTitleID", "Vendor Title ID:", 961, "i", "i"},
    {"Quantity", "Quantity:", 960, "o", "o"},
    {"Price", "Price:", 960, "s", "s"},
    {"AccountNumber", "Account Number:", 960, "u", "u"},
    {"NotesToVendor", "Notes to Vendor:", 961, "h", "h"},
    {"LibraryNotes", "Library Notes:", 961, "d", "d"},
};

// A MARC tag 1-999; -1 for anything else.
int32_t MappedTag(const std::string& text)
{
    // from_chars must use up the whole text, so "96a" fails, as do an empty text and a leading
    // space, which is why the caller trims first. "099" gives 99, while "0" and "1000" parse but
    // fall outside the range.
    int32_t tag = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), tag);
    return error == std::errc() && end == text.data() + text.size() && tag >= 1 && tag <= 999 ? tag : -1;
}

bool MappedSubfield(const std::string& text)
{
    // The cast matters because isalnum is undefined for a negative char, which a non-ASCII byte
    // can be.
    return text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0]));
}

}  // namespace

TConfigureMARCFrame::TConfigureMARCFrame(ui::TComponent* owner, bool requests) : ui::TFrame(owner), requests_(requests)
{
    LoadOptionsCaption = requests ? new TMessageString(this, "MARCRequestsLoadOptions", "MARC Requests Load Options")
                                  : new TMessageString(this, "MARCOrdersLoadOptions", "MARC Orders Load Options");
    // Shared by the mapping edits and both check boxes. Setting a control by code can fire it too,
    // hence the test of loading_.
    const auto typed = [this](ui::TObject*) {
        if (!loading_) typed_ = true;
    };
    auto* intro = new ui::TEdit(this);
    intro->SetName("IntroText");
    intro->SetText("Use this tab to set up the MARC tags and subfields for this vendor. Vendor should supply this "
                   "information.");
    intro->SetReadOnly(true);
    intro->SetTabStop(false);
    auto& column = SetColumnLayout();
    column.Add(intro);
    ui::TGridLayout& grid = column.AddGrid();
    auto* tagHeading = new ui::TLabel(this);
    tagHeading->SetCaption("Tag:");
    auto* subfieldHeading = new ui::TLabel(this);
    subfieldHeading->SetCaption("Subfield:");
    grid.Add(tagHeading, 0, 1);
    grid.Add(subfieldHeading, 0, 2);
    for (size_t n = 0; n < Rows.size(); ++n) {
        const TMappingText& text = kMARCMappings[n];
        // The requests frame names its first nine rows with a prefix.
        const std::string name = std::string(requests && n < 9 ? "Request" : "") + text.Name;
        TMappingRow& row = Rows[n];
        // Ties the row to its datum: 86 for the purchase order number up to 96 for the library
        // notes. Load and Validate use this number to find the mapping, so the order of
        // kMARCMappings must not change.
        row.Element = static_cast<int32_t>(86 + n);
        row.TagEdit = new ui::TEdit(this);
        row.TagEdit->SetName(name + "TagEdit");
        // The default text goes in before OnChange is assigned, so filling the new frame does not
        // count as typing.
        row.TagEdit->SetText(std::to_string(text.Tag));
        row.TagEdit->OnChange = typed;
        row.SubfieldEdit = new ui::TEdit(this);
        row.SubfieldEdit->SetName(name + "SubfieldEdit");
        row.SubfieldEdit->SetText(requests ? text.RequestSubfield : text.OrderSubfield);
        row.SubfieldEdit->OnChange = typed;
        row.Label = new ui::TLabel(this);
        row.Label->SetCaption(text.Caption);
        row.Label->SetFocusControl(row.TagEdit);
        // Grid row 0 holds the headings, so mapping n sits in row n + 1.
        grid.Add(row.Label, static_cast<int>(n + 1), 0);
        grid.Add(row.TagEdit, static_cast<int>(n + 1), 1);
        grid.Add(row.SubfieldEdit, static_cast<int>(n + 1), 2);
    }
    SeparateOrderCheckBox = new ui::TCheckBox(this);
    SeparateOrderCheckBox->SetName("SeparateOrderCheckBox");
    SeparateOrderCheckBox->SetCaption("Separate order for each line item.");
    SeparateOrderCheckBox->OnClick = typed;
    SecondCheckBox = new ui::TCheckBox(this);
    SecondCheckBox->SetName(requests ? "OrderImmediatelyCheckBox" : "AutoReceiveCheckBox");
    SecondCheckBox->SetCaption(requests ? "Order  Immediately" : "Auto Receive");
    SecondCheckBox->OnClick = typed;
    column.Add(SeparateOrderCheckBox);
    column.Add(SecondCheckBox);
    auto* matchMergeLabel = new ui::TLabel(this);
    matchMergeLabel->SetCaption("Match/Merge Options");
    MatchMergeEdit = new ui::TEdit(this);
    MatchMergeEdit->SetName("MatchMergeEdit");
    MatchMergeEdit->SetReadOnly(true);
    // The text changes only through "Options"; being disabled also takes the edit out of the tab
    // order.
    MatchMergeEdit->SetEnabled(false);
    OptionsButton = new ui::TButton(this);
    OptionsButton->SetName("OptionsButton");
    OptionsButton->SetCaption("Options");
    OptionsButton->OnClick = [this](ui::TObject*) { OptionsClick(); };
    auto& options = column.AddRow();
    options.Add(matchMergeLabel);
    options.Add(MatchMergeEdit, 1);
    options.Add(OptionsButton);
    column.AddStretch();
}

// Answers the vendor's configuration for this kind of frame, or null without a vendor. With create
// set, a missing one is first made and stored in the record; Load passes false, so merely showing
// the tab adds nothing.
TVendorMARCConfig* TConfigureMARCFrame::Config(bool create)
{
    if (!vendor_) return nullptr;
    if (requests_) {
        if (!vendor_->GetMARCRequestConfig() && create) vendor_->SetMARCRequestConfig(TVendorMARCRequest::CreateNew());
        return vendor_->GetMARCRequestConfig();
    }
    if (!vendor_->GetMARCOrderConfig() && create) vendor_->SetMARCOrderConfig(TVendorMARCOrder::CreateNew());
    return vendor_->GetMARCOrderConfig();
}

void TConfigureMARCFrame::Bind(TVendorRecord* vendor, TConnection* connection)
{
    vendor_ = vendor;
    connection_ = connection;
    Load();
}

void TConfigureMARCFrame::Load()
{
    TVendorMARCConfig* config = Config(false);
    // Without a configuration the default texts stay in place.
    if (!config || typed_) return;
    loading_ = true;
    SeparateOrderCheckBox->SetChecked(config->IsSeparateOrderPerLine());
    // The cast is sound because Config picks the class by the same requests_.
    if (requests_) SecondCheckBox->SetChecked(static_cast<TVendorMARCRequest*>(config)->IsOrderImmediately());
    else SecondCheckBox->SetChecked(static_cast<TVendorMARCOrder*>(config)->IsAutoReceive());
    MatchMergeEdit->SetText(config->GetMatchMergeOptions());
    for (size_t n = 0; n < Rows.size(); ++n)
        if (TFieldMappingRecord* mapping = config->GetMappingOf(Rows[n].Element)) {
            // A row whose element has no mapping is not touched and keeps its default text.
            Rows[n].TagEdit->SetText(std::to_string(mapping->GetMARCTag()));
            Rows[n].SubfieldEdit->SetText(mapping->GetSubfield());
        }
    loading_ = false;
    typed_ = false;
}

bool TConfigureMARCFrame::Validate()
{
    if (!vendor_) return true;
    TVendorMARCConfig* config = Config(true);
    bool complete = true;
    // Every row is checked before any is written, so nothing raises half-way.
    std::array<int32_t, 11> tags{};
    for (size_t n = 0; n < Rows.size(); ++n) {
        tags[n] = MappedTag(TStringWizard::TrimSpaces(Rows[n].TagEdit->GetText()));
        if (tags[n] < 0 || !MappedSubfield(TStringWizard::TrimSpaces(Rows[n].SubfieldEdit->GetText()))) {
            // One mark for either fault: tag 960 with an empty subfield also becomes -1, and the
            // writing loop then leaves that row's stored mapping alone.
            tags[n] = -1;
            complete = false;
        }
    }
    for (size_t n = 0; n < Rows.size(); ++n) {
        if (tags[n] < 0) continue;
        auto mapping = TFieldMappingRecord::CreateNew(Rows[n].Element);
        mapping->SetMARCTag(tags[n]);
        mapping->SetSubfield(TStringWizard::TrimSpaces(Rows[n].SubfieldEdit->GetText()));
        config->SetMappingOf(Rows[n].Element, std::move(mapping));
    }
    // The check boxes are written even when some rows failed, as the valid rows are.
    config->SetSeparateOrderPerLine(SeparateOrderCheckBox->GetChecked());
    if (requests_) static_cast<TVendorMARCRequest*>(config)->SetOrderImmediately(SecondCheckBox->GetChecked());
    else static_cast<TVendorMARCOrder*>(config)->SetAutoReceive(SecondCheckBox->GetChecked());
    // Trimming serves only the test for blank; the text is stored as it stands, with the leading
    // space of " -x020{0}". A blank text keeps the stored options and fails the frame.
    if (const std::string options = MatchMergeEdit->GetText(); !TStringWizard::TrimSpaces(options).empty())
        config->SetMatchMergeOptions(options);
    else
        complete = false;
    return complete;
}

void TConfigureMARCFrame::OptionsClick()
{
    TVendorMARCConfig* config = Config(false);
    // The dialog works on this copy, which reaches the record only when Run answers true.
    std::string options = config ? config->GetMatchMergeOptions() : "";
    if (TEDIMARCLoadOptsForm::Run(GetFormMessage(this, LoadOptionsCaption), requests_, options)) {
        if (TVendorMARCConfig* created = Config(true)) created->SetMatchMergeOptions(options);
        loading_ = true;
        MatchMergeEdit->SetText(options);
        loading_ = false;
    }
    // The match/merge edit has no change handler, so the mark is set here; a later Bind then does
    // not load over the frame.
    typed_ = true;
}

TConfigureMARCOrdersFrame::TConfigureMARCOrdersFrame(ui::TComponent* owner) : TConfigureMARCFrame(owner, false)
{
    SetName("ConfigureMARCOrdersFrame");
}

TConfigureMARCRequestsFrame::TConfigureMARCRequestsFrame(ui::TComponent* owner) : TConfigureMARCFrame(owner, true)
{
    SetName("ConfigureMARCRequestsFrame");
}

}  // namespace halvex
