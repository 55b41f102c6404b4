/*
 * Runs the modal dialog that places a new agency request or changes an existing one. The
 * constructor lays out the controls, Initialize fills them and remembers the starting values, and
 * SaveButtonClick goes to Place or Change according to mode_. Both run Validate first, which
 * leaves the accepted input in copies_ and expiration_, and both talk to the server under a
 * TAgencyBusy guard. Saving closes the window only after a success; otherwise it stays open with
 * the input intact for another try. ShowAgencyRequestWindow makes these calls in the order they
 * need.
 */
#include "client/circ/agency/agency_request_form.h"

#include <cmath>

#include "client/shell/msg_disp_form.h"
#include "components/numeric_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/exceptions.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kAgencyNewCaption = "New Agency Request For Bib ID:";
constexpr const char* kAgencyModifyCaption = "Modify Agency Request For Bib ID:";
constexpr const char* kAgencyTooSmall = "Please enter a Number of Copies value that is greater than zero.";
constexpr const char* kAgencyTooLarge = "Please enter a Number of Copies value that is less than the total available.";
constexpr const char* kAgencyTooSoon = "Please enter an Expiration Date after today.";
constexpr const char* kAgencyNotPlaced = "Sorry, but your Agency Request could not be placed.";
constexpr const char* kAgencyUpdated = "Your Agency Request has been updated successfully.";
constexpr const char* kAgencyCreated = "Your Agency Request has been created successfully.";

TLabel* AgencyNewLabel(TComponent* owner, const char* name, const std::string& caption)
{
    auto* label = new TLabel(owner);
    label->SetName(name);
    label->SetCaption(caption);
    return label;
}

// Clears a flag when the scope ends, however it ends.
struct TAgencyBusy {
    // Keeps a reference to the flag and a bare pointer to the button, so both must outlive the
    // guard. Flag and button change together, which keeps the test in SaveButtonClick in step with
    // what staff see.
    explicit TAgencyBusy(bool& flag, TButton* button) : flag(flag), button(button)
    {
        flag = true;
        button->SetEnabled(false);
    }
    // Also runs when the server call throws; without it Save would stay disabled and busy_ true
    // for as long as the window lives.
    ~TAgencyBusy()
    {
        flag = false;
        button->SetEnabled(true);
    }
    bool& flag;
    TButton* button;
};

}  // namespace

TCircAgencyRequestForm::TCircAgencyRequestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("CircAgencyRequestForm");
    // Left empty because Initialize puts the current caption behind the Bib ID; a text set here
    // would trail it in the title bar.
    SetCaption("");
    SetPosition(TPosition::poScreenCenter);
    SetMinSize(425, 405);
    auto* popup = new TPopupMenu(this);
    popup->SetName("WhatsThisPopupMenu");
    AddWhatsThisItem(*popup, this, "WhatsThisMenuItem");
    SetPopupMenu(popup);

    // Each control gets the form as its owner, so the members are plain pointers that are never
    // deleted here.
    RequestingLocationLabel = AgencyNewLabel(this, "RequestingLocationLabel", "Requesting Location:");
    RequestingLocationData = AgencyNewLabel(this, "RequestingLocationData", "");
    NumberOfCopiesLabel = AgencyNewLabel(this, "NumberOfCopiesLabel", "Number of Copies:");
    NumberOfCopiesOvelNumericEdit = new TOvelNumericEdit(this);
    NumberOfCopiesOvelNumericEdit->SetName("NumberOfCopiesOvelNumericEdit");
    // Validate reads this field as an integer, so no decimals are offered.
    NumberOfCopiesOvelNumericEdit->SetDecimalDigits(0);
    NumberOfCopiesLabel->SetFocusControl(NumberOfCopiesOvelNumericEdit);
    // Just the prefix; Initialize appends the total to it.
    TotalNumberOfCopiesLabel = AgencyNewLabel(this, "TotalNumberOfCopiesLabel", "/ ");
    ExpirationDateLabel = AgencyNewLabel(this, "ExpirationDateLabel", "Expiration Date:");
    ExpirationDateTimePicker = new TDateTimePicker(this);
    ExpirationDateTimePicker->SetName("ExpirationDateTimePicker");
    ExpirationDateTimePicker->SetKind(TDateTimeKind::dtkDate);
    ExpirationDateLabel->SetFocusControl(ExpirationDateTimePicker);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    AuthorLabel = AgencyNewLabel(this, "AuthorLabel", "Author:");
    TitleLabel = AgencyNewLabel(this, "TitleLabel", "Title:");
    ISBNLabel = AgencyNewLabel(this, "ISBNLabel", "ISBN:");
    BibIdLabel = AgencyNewLabel(this, "BibIdLabel", "Bib ID:");
    AuthorDataLabel = AgencyNewLabel(this, "AuthorDataLabel", "");
    TitleDataLabel = AgencyNewLabel(this, "TitleDataLabel", "");
    TitleDataLabel->SetEllipsis(true);
    ISBNDataLabel = AgencyNewLabel(this, "ISBNDataLabel", "");
    BibIdDataLabel = AgencyNewLabel(this, "BibIdDataLabel", "");
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    SaveButton->OnClick = [this](TObject* s) { SaveButtonClick(s); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };

    for (TControl* control : std::initializer_list<TControl*>{
             RequestingLocationData, NumberOfCopiesOvelNumericEdit, ExpirationDateTimePicker, GroupBox1,
             AuthorDataLabel, TitleDataLabel, ISBNDataLabel, BibIdDataLabel, SaveButton, CancelButton})
        control->SetPopupMenu(popup);

    auto& column = SetColumnLayout();
    auto& fields = column.AddForm();
    fields.AddRow(RequestingLocationLabel, RequestingLocationData);
    {
        auto* copies = new TPanel(this);
        copies->SetName("CopiesPanel");
        auto& row = copies->SetRowLayout();
        row.Add(NumberOfCopiesOvelNumericEdit);
        row.Add(TotalNumberOfCopiesLabel);
        row.AddStretch();
        fields.AddRow(NumberOfCopiesLabel, copies);
    }
    fields.AddRow(ExpirationDateLabel, ExpirationDateTimePicker);
    auto& title = GroupBox1->SetColumnLayout().AddForm();
    title.AddRow(AuthorLabel, AuthorDataLabel);
    title.AddRow(TitleLabel, TitleDataLabel);
    title.AddRow(ISBNLabel, ISBNDataLabel);
    title.AddRow(BibIdLabel, BibIdDataLabel);
    column.Add(GroupBox1, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);

    // FormCreate: the picker starts at the current date and time.
    ExpirationDateTimePicker->SetDateTime(Now());
    SetActiveControl(NumberOfCopiesOvelNumericEdit);
}

// Expects a freshly built form and one call: two captions are extended rather than replaced. The
// copies and date given here are also the baseline against which Validate recognises an unchanged
// request.
void TCircAgencyRequestForm::Initialize(int mode, const std::string& bibId, const std::string& requestingLocationName,
                                        int requestingLocation, int totalItems, const std::string& author,
                                        const std::string& title, const std::string& isbn, int initialCopies,
                                        TDateTime initialExpiration, int requestId)
{
    mode_ = mode;
    bibId_ = bibId;
    location_ = requestingLocation;
    total_ = totalItems;
    requestId_ = requestId;
    // A total of 5 turns "/ " into "/ 5"; a second call would make it "/ 55".
    TotalNumberOfCopiesLabel->SetCaption(TotalNumberOfCopiesLabel->GetCaption() + std::to_string(totalItems));
    AuthorDataLabel->SetCaption(author);
    TitleDataLabel->SetCaption(title);
    ISBNDataLabel->SetCaption(isbn);
    BibIdDataLabel->SetCaption(bibId);
    RequestingLocationData->SetCaption(requestingLocationName);
    SetCaption(std::string(mode == amChange ? kAgencyModifyCaption : kAgencyNewCaption) + " " + bibId + GetCaption());
    const bool change = mode == amChange;
    SetHelpContext(change ? 2307 : 3617);
    NumberOfCopiesOvelNumericEdit->SetHelpContext(change ? 2308 : 3618);
    ExpirationDateTimePicker->SetHelpContext(change ? 2309 : 3619);
    // 0 means that no count was given: the edit keeps its own start value and initialCopies_ stays
    // 0.
    if (initialCopies > 0) {
        NumberOfCopiesOvelNumericEdit->SetAsInteger(initialCopies);
        initialCopies_ = initialCopies;
    }
    if (initialExpiration != 0) {
        ExpirationDateTimePicker->SetDateTime(initialExpiration);
        // Read back from the picker instead of copied from the argument, so that Validate compares
        // two values that went through the same control. If the picker adjusts a date, an
        // untouched one still counts as unchanged.
        initialExpiration_ = ExpirationDateTimePicker->GetDateTime();
    }
}

// Copies are checked before the date, and a failure ends the checks, so staff see one box at a
// time. A true result means that copies_ and expiration_ hold what is to be sent.
bool TCircAgencyRequestForm::Validate()
{
    const int copies = NumberOfCopiesOvelNumericEdit->GetAsInteger();
    if (copies <= 0) {
        MessageDlg(kAgencyTooSmall, TMsgDlgType::mtError, mbOK);
        return false;
    }
    // The total itself is accepted: with total_ at 5, 5 passes and 6 is refused. With a total of 0
    // no count passes, since 0 already failed above.
    if (copies > total_) {
        MessageDlg(kAgencyTooLarge, TMsgDlgType::mtError, mbOK);
        return false;
    }
    // Stored before the date is checked, so after a refused date GetNumberOfCopies already gives
    // the new count while GetExpirationDate still gives the old date.
    copies_ = copies;
    const TDateTime picked = ExpirationDateTimePicker->GetDateTime();
    // The date must lie strictly ahead of the present moment. A new request whose picker was never
    // touched fails here, because the picker was set to the time at which the form was built.
    if (!(Now() < picked)) {
        MessageDlg(kAgencyTooSoon, TMsgDlgType::mtError, mbOK);
        return false;
    }
    expiration_ = picked;
    // Nothing changed: nothing to send, and nothing to say.
    if (mode_ == amChange && copies_ == initialCopies_ && expiration_ == initialExpiration_) return false;
    return true;
}

void TCircAgencyRequestForm::SaveButtonClick(TObject*)
{
    // One request at a time: a second Save waits for the first's answer.
    if (busy_) return;
    // Any mode other than amChange places a new request, matching the caption chosen in
    // Initialize.
    if (mode_ == amChange) Change();
    else Place();
}

void TCircAgencyRequestForm::Place()
{
    if (!Validate()) return;
    {
        // The guard lives in its own block so that Save is enabled again before a message box or
        // Close follows.
        TAgencyBusy busy(busy_, SaveButton);
        // The constructor does the sending and returns with the outcome settled. The object is
        // kept in placement_, so GetPlacement can still deliver it after this method ends.
        placement_ = std::make_shared<TNewAgencyRequest>(bibId_, copies_, expiration_, Connection);
    }
    if (placement_->Succeeded()) {
        MessageDlg(kAgencyCreated, TMsgDlgType::mtInformation, mbOK);
        Close();
        return;
    }
    auto* window = Create<TMsgDispForm>(&Application());
    window->ClearMessages();
    window->AddMessages(placement_->GetMessages());
    // A request can fail without a line of its own, for instance when the Bib ID is no number or
    // no connection exists; this text keeps the window from opening empty.
    if (window->GetMessageCount() == 0) window->AddMessage(kAgencyNotPlaced);
    // Closing must not dispose of the window, because it is freed explicitly after ShowModal
    // returns.
    window->KeepOnClose();
    window->ShowModal();
    TComponent::Free(window);
}

void TCircAgencyRequestForm::Change()
{
    if (!Validate()) return;
    bool changed = false;
    {
        TAgencyBusy busy(busy_, SaveButton);
        // Modify shows the diagnostics of the reply itself, so this method only needs the verdict.
        changed = TModifyAgencyRequestManager(Connection).Modify(requestId_, copies_, expiration_);
    }
    // No further message here; the form stays open and Save can be used again.
    if (!changed) return;
    MessageDlg(kAgencyUpdated, TMsgDlgType::mtInformation, mbOK);
    Close();
}

void TCircAgencyRequestForm::CancelButtonClick(TObject*) { Close(); }

void ShowAgencyRequestWindow(TComponent* owner, TConnection* connection, int mode, const std::string& bibId,
                             const std::string& locationName, int location, int total, const std::string& author,
                             const std::string& title, const std::string& isbn, int initialCopies,
                             TDateTime initialExpiration, int requestId)
{
    // Without an owner the application object takes that part.
    auto* form = Create<TCircAgencyRequestForm>(owner ? owner : &Application());
    // Set before the form is shown, since Place and Change hand this connection on when Save is
    // clicked.
    form->SetConnection(connection);
    form->Initialize(mode, bibId, locationName, location, total, author, title, isbn, initialCopies,
                     initialExpiration, requestId);
    form->ShowModal();
    // ShowModal returns only once the window has closed, so nothing is using the form by now.
    TComponent::Free(form);
}

}  // namespace halvex
