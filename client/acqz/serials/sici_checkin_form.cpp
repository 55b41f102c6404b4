/*
 * Checks in a serial issue from a typed SICI or SISAC code. The code's ISSN finds the title, the
 * title's record gives the holdings, and a search on the holdings number gives the expected
 * issues, among which SICIIssueMatches looks for the one meant. The searches answer through
 * callbacks, so the state between steps lives in the form, and EndChain cuts the chain. Two modal
 * forms ask when several titles or holdings fit; both give a position counted from 1, or -1 when
 * nothing was chosen. A match is sent for check-in and listed in the history; without one the full
 * check-in window is offered.
 */
#include "client/acqz/serials/sici_checkin_form.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "client/acqz/serials/serials_checkin_form.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "client/shell/window_registry.h"
#include "client/views/marc_combiners.h"
#include "client/views/marc_field_formatters.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/object.h"

namespace halvex {

namespace {

constexpr int kUseIssn = 8, kUseExpectedIssues = 12204;
constexpr int kListOfTitlesView = 20001, kHoldingsView = 20002;
// BuildRows creates this many caption and value pairs per result and FillPage fills the same
// number, so both follow from this one constant.
constexpr int kLinesPerResult = 4;
// Serves both as the panel's minimum height and as the height from which BuildRows works out how
// many results fit.
constexpr int kResultPanelHeight = 360;

// Text of nothing but blanks gives an empty string, which callers treat as no input.
std::string TrimText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Plain replacement of the first "%s", not printf formatting: other percent signs are left alone,
// and a text without "%s" comes back unchanged.
std::string WithValue(std::string text, const std::string& value)
{
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// At most nine digits are taken, so the largest value is 999999999 and the later std::stoi and
// std::stol cannot overflow. Empty text, signs and blanks are refused.
bool WholeNumber(const std::string& text)
{
    return !text.empty() && text.size() < 10 && std::all_of(text.begin(), text.end(), [](char c) {
               return c >= '0' && c <= '9';
           });
}

// Two values as numbers when both are whole numbers, else exactly.
bool SameValue(const std::string& a, const std::string& b)
{
    // Leading zeros do not count: "05" equals "5". As soon as one side is not a whole number the
    // texts must be identical, so "5a" differs from "5" and from "05a".
    if (WholeNumber(a) && WholeNumber(b)) return std::stol(a) == std::stol(b);
    return a == b;
}

// Joins the subfields of the first 245 with blanks in the order they stand, leaving out n, 6 and
// 8. With a "Annals", n "Part 2" and p "Physics" the result is "Annals Physics". A record without
// a 245 gives an empty title.
std::string TitleWithoutPart(const TMARCRec& record)
{
    TMARCTag* title = record.FindTag(245, 0);
    if (!title) return {};
    std::string text;
    for (int i = 0; i < title->GetSubfieldCount(); ++i) {
        const char code = title->GetSubfieldCodeAt(i);
        if (code == 'n' || code == '6' || code == '8') continue;
        if (!text.empty()) text += " ";
        text += title->GetSubfieldAt(i);
    }
    return text;
}

void ShowFailure(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

std::string UnexpectedReplyText(const std::string& className)
{
    return "SICI Check-In: internal error.  A " + className + " PDU was received.  Please report this error.";
}

// A record's view output as label and value lines.
class TLineCollector : public IListCallback {
public:
    void WriteLine(const std::string& label, const std::string& value, int, int) override
    {
        Lines.emplace_back(label, value);
    }
    std::vector<std::pair<std::string, std::string>> Lines;
};

// Runs a record through a numbered view and collects what the view writes instead of drawing it.
// The view is picked by leader positions 6 and 7, with blanks standing in for a leader that is too
// short. When there is no such view the result is empty.
std::vector<std::pair<std::string, std::string>> ViewLines(TConnection* connection, int viewNumber,
                                                           const TMARCRec& record, int maxLines)
{
    const std::string leader = record.GetLeader();
    const char type = leader.size() > 6 ? leader[6] : ' ';
    const char level = leader.size() > 7 ? leader[7] : ' ';
    std::shared_ptr<IView> view = TViewFactory::CreateView(connection, viewNumber, type, level);
    auto collector = std::make_shared<TLineCollector>();
    if (!view) return {};
    auto presentation = TViewPresentationFactory::CreateListCallbackPresentation(collector, maxLines, 0);
    TListViewMARCCombiner combiner(view->GetFields(record.GetRecordSyntax()), presentation, record);
    combiner.SetConnection(MakeViewConnection(connection));
    combiner.Write(0);
    // The collector keeps every line it is handed, so the limit is enforced once more here and
    // callers get at most maxLines.
    if (static_cast<int>(collector->Lines.size()) > maxLines) collector->Lines.resize(static_cast<size_t>(maxLines));
    return collector->Lines;
}

// Gives null when the connection object behind the search is not a TConnection.
TConnection* ConnectionOfSearch(TAPISearch& search)
{
    return dynamic_cast<TConnection*>(search.GetConnection().GetConnectionObject());
}

}  // namespace

// Compares the code with the field subfield by subfield, starting at a. Enumeration "12", "3" with
// year "1998" and second part "05" is held against a=12, b=3, i=1998 and j=5, and matches because
// numbers are compared by value. A code with no enumeration, year or parts matches any field.
bool SICIIssueMatches(const TSerialCodeValues& code, const TMARCTag& field)
{
    char current = 'a';
    const auto compare = [&](const std::string& value) {
        const bool same = SameValue(value, field.GetSubfield(current, 0));
        ++current;
        return same;
    };
    for (const std::string& level : code.Enumeration)
        if (!compare(level)) return false;
    // After an enumeration the dates start at i, however many levels there were. Without one,
    // current is still a and the dates are compared from there.
    if (!code.Enumeration.empty()) current = 'i';
    // An empty part is skipped without using up a letter: with no year, the second part is
    // compared with the subfield the year would have had.
    for (const std::string* part : {&code.Year, &code.Part2, &code.Part3})
        if (!part->empty() && !compare(*part)) return false;
    return true;
}

// --- the window ---

TSICICheckinForm::TSICICheckinForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SICICheckinForm");
    SetCaption("SICI Check-In");
    SetPosition(ui::TPosition::poScreenCenter);
    CodeLabel = new ui::TLabel(this);
    CodeLabel->SetName("CodeLabel");
    CodeLabel->SetCaption("SICI Code:");
    SICICodeEdit = new ui::TEdit(this);
    SICICodeEdit->SetName("SICICodeEdit");
    SICICodeEdit->SetMinSize(320, 0);
    CodeLabel->SetFocusControl(SICICodeEdit);
    CheckInButton = new ui::TButton(this);
    CheckInButton->SetName("CheckInButton");
    CheckInButton->SetCaption("Check-In");
    // As the default button it is pressed by Enter in the code box, so a code can be entered and
    // sent without the mouse.
    CheckInButton->SetDefault(true);
    CheckInButton->OnClick = [this](ui::TObject*) { CheckInButtonClick(); };
    CloseButton = new ui::TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetCaption("Close");
    CloseButton->SetCancel(true);
    CloseButton->OnClick = [this](ui::TObject*) { Close(); };
    HistoryList = new TMultiColumnListBox(this);
    HistoryList->SetName("HistoryList");
    HistoryList->AddSection("Title", 220);
    HistoryList->AddSection("Issue", 220);
    HistoryList->SetMinSize(460, 200);
    // These three texts are fetched through GetFormMessage when they are shown. The "%s" in the
    // last one is filled with the ISSN by WithValue, so a changed wording must keep it for the
    // number to appear.
    NoHoldings = new TMessageString(this, "NoHoldings", "No Holdings records found.");
    IssueNotFound = new TMessageString(this, "IssueNotFound", "Issue not found.  Open Serials Check-In Window?");
    NoBibsFound = new TMessageString(this, "NoBibsFound", "No Bib records found for ISSN: %s");

    auto& column = SetColumnLayout();
    auto& top = column.AddRow();
    top.Add(CodeLabel);
    top.Add(SICICodeEdit, 1);
    top.Add(CheckInButton);
    column.Add(HistoryList, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CloseButton);
    SetActiveControl(SICICodeEdit);
    OnShow = [this](ui::TObject*) {
        if (SICICodeEdit->CanFocus()) SICICodeEdit->SetFocus();
    };
    // Closing frees the window, so a pointer to it must not be used afterwards.
    OnClose = [](ui::TObject*, ui::TCloseAction& action) { action = ui::TCloseAction::caFree; };
}

TSICICheckinForm::~TSICICheckinForm() = default;

void TSICICheckinForm::RegisterWindow()
{
    // Windows opened by name come through here. Without an owner the application owns the form;
    // without a connection in the request the form still opens, but CheckInButtonClick returns at
    // once until one is set.
    RegisterWindowFactory("TSICICheckinForm", [](ui::TComponent* owner, const TWindowRequest& request) -> ui::TForm* {
        auto* form = ui::Create<TSICICheckinForm>(owner ? owner : &ui::Application());
        if (request.Connection) form->SetConnection(request.Connection);
        return form;
    });
}

int TSICICheckinForm::HistoryCount() const { return HistoryList->GetItems().GetCount(); }

// A line is the title, a tab and the issue; rows count from 0 and the caller keeps them below
// HistoryCount.
std::string TSICICheckinForm::HistoryLine(int row) const { return HistoryList->GetItems()[row]; }

// Letting go of both searches also silences them: the callbacks compare the search they are given
// with these members, so a late answer no longer matches. refetchPosition_ can stay as it is,
// because it is read only while pendingRefetch_ is set.
void TSICICheckinForm::EndChain()
{
    bibSearch_.reset();
    expected_.reset();
    pendingRefetch_ = false;
}

void TSICICheckinForm::CheckInButtonClick()
{
    TConnection* connection = GetConnection();
    if (!connection) return;
    // A new click gives up whatever the last one started. Everything found for the former code is
    // cleared before the new text is even parsed, so a bad code cannot leave an old title or issue
    // behind for a later step.
    EndChain();
    bibliographic_.reset();
    holdings_.reset();
    title_.clear();
    issueText_.clear();
    code_ = TSerialCodeValues();
    const std::string text = TrimText(SICICodeEdit->GetText());
    if (text.empty()) return;
    if (!ParseSerialCode(text, code_)) {
        ShowFailure("Not a valid SICI or SISAC code: " + code_.Error);
        return;
    }
    try {
        bibSearch_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), connection->GetDefaultDatabase(), 5,
                                                  kUseIssn, code_.Issn);
        bibSearch_->SetQueryText("ISSN " + code_.Issn);
        bibSearch_->SetSearchKind(1);
        bibSearch_->ExecuteAndNotify(
            [this](TObject*, TObject*, TAPISearch* search) { BibSearchReceived(search); }, this);
    } catch (const std::exception& e) {
        ShowFailure("Exception " + TypeNameWithoutNamespace(typeid(e).name()) + " has been raised: " + e.what());
        EndChain();
    }
}

// Can run twice for one code: first with the hits, then again when the full form of the chosen
// record has come. pendingRefetch_ tells the two apart, so the user is not asked for the title a
// second time.
void TSICICheckinForm::BibSearchReceived(TAPISearch* search)
{
    // An answer to a search that has since been replaced or dropped is ignored.
    if (!search || search != bibSearch_.get()) return;
    if (search->InErrorState()) {
        search->ShowErrors();
        return;
    }
    uint32_t position = 0;
    if (pendingRefetch_) {
        position = refetchPosition_;
        pendingRefetch_ = false;
    } else {
        const int hits = search->GetResultCount();
        if (hits <= 0) {
            ShowFailure(WithValue(GetFormMessage(this, NoBibsFound), code_.Issn));
            return;
        }
        if (hits == 1) {
            // A single hit is taken without asking; positions count from 1.
            position = 1;
        } else {
            const int chosen = TSICIMultipleBibsForm::Choose(*search);
            if (chosen < 1) return;
            position = static_cast<uint32_t>(chosen);
        }
        TXarRecord* record = search->FindRecord(position);
        // The record must be the full one before its holdings are read. If it is not, just this
        // position is asked for again and the work goes on in the second call.
        if (record && !record->GetFullRecord()) {
            refetchPosition_ = position;
            // Position and flag are set before the request goes out, so the callback finds them
            // however soon the answer comes.
            pendingRefetch_ = true;
            search->RefreshAndNotify(
                position, "F", [this](TObject*, TObject*, TAPISearch* s) { BibSearchReceived(s); }, this);
            return;
        }
    }
    if (TXarRecord* record = search->FindRecord(position)) HoldingsChosen(*record);
}

// Carries on only with a record that has both a bibliographic part and holdings. One holdings
// record is taken as it is, several are put to the user, and none ends the chain with a message.
void TSICICheckinForm::HoldingsChosen(TXarRecord& record)
{
    IOPACRecord* opac = dynamic_cast<IOPACRecord*>(&record);
    TMARCRec* marc = opac ? opac->GetMARCRecord() : nullptr;
    if (!opac || !marc) return;
    const int count = opac->GetHoldingsCount();
    if (count <= 0) {
        ShowFailure(GetFormMessage(this, NoHoldings));
        return;
    }
    int chosen = 1;
    if (count > 1) {
        chosen = TSICIMultipleHoldingsForm::Choose(GetConnection(), *opac);
        if (chosen < 1) return;
    }
    TXarRecord* holdingsRecord = opac->GetHoldingsRecord(chosen);
    TMARCRec* holdings = holdingsRecord ? holdingsRecord->GetMARCRecord() : nullptr;
    if (!holdings) return;
    const std::string holdingsId = TMARCGeneralAdapter::GetControlNumber(holdings);
    if (!WholeNumber(holdingsId)) return;
    // The form keeps its own copies, so the issue statement and the check-in window do not depend
    // on the records held by bibSearch_.
    bibliographic_ = marc->Clone();
    holdings_ = holdings->Clone();
    title_ = TitleWithoutPart(*marc);
    TConnection* connection = GetConnection();
    expected_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), connection->GetDefaultDatabase(), 10000,
                                             kUseExpectedIssues, holdingsId);
    // Uses the same set name as the check-in window. The record syntax is set on the search and on
    // the present request alike, so that records fetched later come in the form ExpectedReceived
    // can read; it skips records of other types.
    expected_->GetSearchRequest().SetString(1, TSerialsCheckInForm::kExpectedSetName);
    expected_->GetSearchRequest().SetString(5, kSerialsExpectedSyntax);
    expected_->GetPresentRequest().SetPreferredRecordSyntax(kSerialsExpectedSyntax);
    expected_->ExecuteAndNotify([this](TObject*, TObject*, TAPISearch* search) { ExpectedReceived(search); },
                                this);
}

// Takes the first expected issue that matches, in the order of the results. A search that failed
// and one without a match end in the same question.
void TSICICheckinForm::ExpectedReceived(TAPISearch* search)
{
    if (!search || search != expected_.get()) return;
    // No expected issues is not a failure: the question follows.
    int32_t issueId = -1;
    if (!search->InErrorState())
        for (int position = 1; position <= search->GetResultCount() && issueId < 0; ++position) {
            auto* issue = dynamic_cast<TXarRecSerialsCheckin*>(search->FindRecord(static_cast<uint32_t>(position)));
            if (!issue) continue;
            // The two blanks in front stand for the field's indicators, so that the issue's text
            // can be read as an 863 and compared by subfield. A text that gives no field is passed
            // over.
            const std::unique_ptr<TMARCTag> field =
                TMARCTagFactory::CreateTagFromText(nullptr, 863, "  " + issue->GetIssueText());
            if (field && SICIIssueMatches(code_, *field)) {
                issueId = issue->GetIssueId();
                // The server's display text is the issue's raw values; the
                // history shows the statement the check-in window shows.
                issueText_ = SerialIssueStatement(holdings_.get(), *issue);
            }
        }
    if (issueId >= 0) {
        // The issue id and statement have been copied out by now. After this reset neither the
        // search nor its records may be used.
        expected_.reset();
        SendCheckIn(issueId);
        return;
    }
    if (ui::MessageDlg(GetFormMessage(this, IssueNotFound), ui::TMsgDlgType::mtError, ui::mbYesNo) == ui::mrYes) {
        // Only Yes drops the search here; after No it is kept until the next check-in clears it.
        expected_.reset();
        OpenCheckInWindow();
    }
}

// Waits for the reply within the call. The history line, the beep and the emptied code box come
// only after a check-in the server confirmed; on every failure the code stays in the box and can
// be sent again.
void TSICICheckinForm::SendCheckIn(int32_t issueId)
{
    TConnection* connection = GetConnection();
    std::unique_ptr<TXarMessage> reply;
    try {
        TXarSerialsCheckinIssuesRequest request(connection);
        request.AddIssueId(issueId);
        reply = connection->SendRequest(request);
    } catch (const std::exception& e) {
        ShowFailure("Exception " + TypeNameWithoutNamespace(typeid(e).name()) + " has been raised: " + e.what());
        return;
    }
    auto* checked = dynamic_cast<TXarSerialsCheckinResponse*>(reply.get());
    // A cast of a null reply is null too, so a missing reply ends here as well and is reported
    // under the name "nil".
    if (!checked) {
        ShowFailure(UnexpectedReplyText(reply ? reply->ClassName() : "nil"));
        return;
    }
    if (!checked->Succeeded()) {
        ShowFailure(checked->GetDiagnosticText());
        return;
    }
    // A check-in can succeed and still bring a text from the server, which is shown as a warning
    // and stops nothing.
    if (checked->HasDiagnostic()) ui::MessageDlg(checked->GetDiagnosticText(), ui::TMsgDlgType::mtWarning, ui::mbOK);
    // The tab separates the list's two columns, Title and Issue.
    HistoryList->GetItems().Add(title_ + "\t" + issueText_);
    SICICodeEdit->SetText("");
    ui::Beep();
    if (SICICodeEdit->CanFocus()) SICICodeEdit->SetFocus();
}

// The window's searches and check-in replies come back to it directly;
// a PDU routed here is one nobody expects.
void TSICICheckinForm::HandleServerMessage(TXarPDU& pdu) { ShowFailure(UnexpectedReplyText(pdu.ClassName())); }

void TSICICheckinForm::OpenCheckInWindow()
{
    auto* window = ui::Create<TSerialsCheckInForm>(&ui::Application());
    window->SetConnection(GetConnection());
    // The window gets copies of its own, and null for a record that was not kept, so this form can
    // go on to another code or close meanwhile.
    window->ShowHoldings(bibliographic_ ? bibliographic_->Clone() : nullptr,
                         holdings_ ? holdings_->Clone() : nullptr);
    // ShowHoldings may already have released the window, and a released one must not be displayed.
    if (!window->IsReleased()) window->Display();
}

// --- the title choice ---

TSICIMultipleBibsForm::TSICIMultipleBibsForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SICIMultipleBibsForm");
    SetCaption("Multiple Bib Records Found.");
    SetPosition(ui::TPosition::poScreenCenter);
    PromptLabel = new ui::TLabel(this);
    PromptLabel->SetName("PromptLabel");
    PromptLabel->SetCaption("Multiple Bib Records Found.  Please Select One:");
    ResultPanel = new ui::TPanel(this);
    ResultPanel->SetName("ResultPanel");
    ResultPanel->SetBevelOuter(ui::TBevelCut::bvLowered);
    ResultPanel->SetMinSize(560, kResultPanelHeight);
    ResultScrollBar = new ui::TScrollBar(this);
    ResultScrollBar->SetName("ResultScrollBar");
    ResultScrollBar->OnScrollCode = [this](ui::TObject*, ui::TScrollCode code, int& position) {
        // Acts only when the scrolling ends. Dragging the thumb passes many positions, and
        // following each would fill the page and ask for records every time.
        if (code == ui::TScrollCode::scEndScroll) ScrollTo(position);
    };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    column.Add(PromptLabel);
    auto& middle = column.AddRow();
    middle.Add(ResultPanel, 1);
    middle.Add(ResultScrollBar);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(CancelButton);
    // The form sees the keys before the focused control does, so Page Up and Page Down work from
    // the rows and from Cancel alike. Setting key to 0 marks it as used; other keys pass through
    // untouched.
    SetKeyPreview(true);
    OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState) {
        if (key == ui::vk::Next) PageKey(GetRowCount());
        else if (key == ui::vk::Prior) PageKey(-GetRowCount());
        else return;
        key = 0;
    };
    // Must come after the panel and the scroll bar exist, as it fills the one and sets the page
    // size of the other.
    BuildRows();
}

void TSICIMultipleBibsForm::BuildRows()
{
    ui::TCanvas canvas;
    canvas.SetFont(GetFont());
    // At least 1, because the height is divided by below.
    const int textHeight = std::max(1, canvas.TextHeight("Wg"));
    constexpr int kBevel = 1;
    // A result takes four text lines and one line of space, and the last one needs no space, hence
    // the added textHeight. With a text height of 18 this is (360 - 2 + 18) / 90 = 4, where
    // leaving out the addition would give 3. A font so tall that nothing fits still gets one row.
    int count = (kResultPanelHeight - 2 * kBevel + textHeight) / (5 * textHeight);
    if (count <= 0 || count > 100) count = 1;
    auto& column = ResultPanel->SetColumnLayout();
    for (int r = 0; r < count; ++r) {
        TRow row;
        row.Panel = new ui::TPanel(this);
        row.Panel->SetName("ResultRow" + std::to_string(r));
        row.Panel->SetBevelOuter(ui::TBevelCut::bvNone);
        row.Panel->SetTabStop(true);
        // r is captured by value, so the handler keeps the number of its own row after the loop
        // has moved on.
        row.Panel->OnKeyDown = [this, r](ui::TObject*, ui::TKey& key, ui::TShiftState) {
            if (key == ui::vk::Return || key == ui::vk::Space) {
                key = 0;
                ChooseRow(r);
            }
        };
        auto& grid = row.Panel->SetGridLayout();
        for (int line = 0; line < kLinesPerResult; ++line) {
            auto* caption = new ui::TLabel(this);
            caption->SetName("Caption" + std::to_string(r) + "_" + std::to_string(line));
            caption->SetMinSize(113, 0);
            caption->SetCursor(ui::TCursor::crHandPoint);
            ui::TFont bold = caption->GetFont();
            bold.Style.Bold = true;
            caption->SetFont(bold);
            auto* value = new ui::TLabel(this);
            value->SetName("Value" + std::to_string(r) + "_" + std::to_string(line));
            value->SetCursor(ui::TCursor::crHandPoint);
            // The labels lie on top of the panel, so the mouse click is handled on them, while the
            // panel handles Enter and Space.
            for (ui::TLabel* label : {caption, value}) label->OnClick = [this, r](ui::TObject*) { ChooseRow(r); };
            grid.Add(caption, line, 0);
            grid.Add(value, line, 1);
            row.Captions.push_back(caption);
            row.Values.push_back(value);
        }
        grid.SetColumnStretch(1, 1);
        column.Add(row.Panel);
        rows_.push_back(std::move(row));
    }
    column.AddStretch();
    ResultScrollBar->SetLargeChange(count);
}

int TSICIMultipleBibsForm::Choose(TAPISearch& search)
{
    auto* form = ui::Create<TSICIMultipleBibsForm>(&ui::Application());
    // Frees the form on every way out, also when ShowModal throws. In the return statement
    // GetChosen is read before the destructor runs.
    struct TFree {
        ui::TComponent* form;
        ~TFree() { ui::TComponent::Free(form); }
    } freeing{form};
    form->ShowSearch(search);
    return form->ShowModal() == ui::mrOk ? form->GetChosen() : -1;
}

// Keeps only a pointer to the search, which must outlive the form; the modal call in Choose sees
// to that as long as the caller holds the search.
void TSICIMultipleBibsForm::ShowSearch(TAPISearch& search)
{
    search_ = &search;
    const int hits = search.GetResultCount();
    // The range stays 1 to 1 when there are no hits, and the bar is switched off when all hits fit
    // on one page.
    ResultScrollBar->SetRange(1, std::max(1, hits));
    ResultScrollBar->SetEnabled(hits > GetRowCount());
    ResultScrollBar->SetPosition(static_cast<int>(search.GetWindowStart()));
    FillPage();
    // Tab reaches the rows from here; Page Up and Down work from anywhere.
    SetActiveControl(CancelButton);
}

// Row r shows position start + r. With 10 hits, four rows and a start of 9, the first two rows
// show 9 and 10 and the others are hidden. A record that has not arrived yet leaves its row
// visible but blank, to be filled by a later call.
void TSICIMultipleBibsForm::FillPage()
{
    if (!search_) return;
    const int start = static_cast<int>(search_->GetWindowStart());
    TConnection* connection = ConnectionOfSearch(*search_);
    for (int r = 0; r < GetRowCount(); ++r) {
        TRow& row = rows_[static_cast<size_t>(r)];
        std::vector<std::pair<std::string, std::string>> lines;
        const int position = start + r;
        const bool inRange = position <= search_->GetResultCount();
        if (inRange) {
            // A record that cannot be shown puts its error in its own row, and the remaining rows
            // are still filled.
            try {
                TXarRecord* record = search_->FindRecord(static_cast<uint32_t>(position));
                IOPACRecord* opac = dynamic_cast<IOPACRecord*>(record);
                // The hit may be a record with holdings that wraps the bibliographic one, or the
                // bibliographic record itself.
                TMARCRec* marc = opac ? opac->GetMARCRecord() : dynamic_cast<TMARCRec*>(record);
                if (marc) lines = ViewLines(connection, kListOfTitlesView, *marc, kLinesPerResult);
                else if (record) lines = {{"Error", "There is no record data"}};
            } catch (const std::exception& e) {
                lines = {{"Error", e.what()}};
            }
        }
        // All the labels are written, the unused ones with empty text, since otherwise lines of
        // the former page would remain.
        for (int line = 0; line < kLinesPerResult; ++line) {
            const bool has = line < static_cast<int>(lines.size());
            row.Captions[static_cast<size_t>(line)]->SetCaption(has ? lines[static_cast<size_t>(line)].first : "");
            row.Values[static_cast<size_t>(line)]->SetCaption(has ? lines[static_cast<size_t>(line)].second : "");
        }
        row.Panel->SetVisible(inRange);
    }
}

// Joins the row's values with line breaks and leaves out captions and empty values. The row is not
// checked and must lie between 0 and GetRowCount() - 1.
std::string TSICIMultipleBibsForm::RowText(int row) const
{
    std::string text;
    for (const ui::TLabel* value : rows_[static_cast<size_t>(row)].Values) {
        if (value->GetCaption().empty()) continue;
        if (!text.empty()) text += "\n";
        text += value->GetCaption();
    }
    return text;
}

void TSICIMultipleBibsForm::ScrollTo(int position)
{
    if (!search_) return;
    // Keeps the position between 1 and the number of hits: of 10 hits, 12 becomes 10 and -3
    // becomes 1. The bar is then set to the corrected value even if the page does not move.
    position = std::max(1, std::min(position, search_->GetResultCount()));
    ResultScrollBar->SetPosition(position);
    if (position == static_cast<int>(search_->GetWindowStart())) return;
    if (search_->GetState() == ssNotStarted || search_->InErrorState() || search_->GetState() == ssReleased) return;
    search_->SetWindowStart(static_cast<uint32_t>(position));
    search_->SetWindowCount(static_cast<uint32_t>(GetRowCount()));
    // Shows at once what the search already holds, then asks for the missing records and fills the
    // page again when they come.
    FillPage();
    if (search_->HasMissingRecords())
        search_->UpdateAndNotify([this](TObject*, TObject*, TAPISearch*) { FillPage(); }, this);
}

// Only searches are meant for the choice; anything else ends it.
void TSICIMultipleBibsForm::HandleServerMessage(TXarPDU& pdu)
{
    ShowFailure("TOPACResultSetForm: received an unsupported PDU class " + pdu.ClassName());
    chosen_ = -1;
    SetModalResult(ui::mrCancel);
}

// Steps by one page from the bar's position; ScrollTo trims what goes beyond either end. With four
// rows, Page Down leads from 1 to 5.
void TSICIMultipleBibsForm::PageKey(int step) { ScrollTo(ResultScrollBar->GetPosition() + step); }

void TSICIMultipleBibsForm::ChooseRow(int row)
{
    if (!search_ || row < 0 || row >= GetRowCount()) return;
    const int position = static_cast<int>(search_->GetWindowStart()) + row;
    // A row past the last hit, or one whose record has not arrived, cannot be chosen, and the
    // dialog simply stays open. This way the caller finds a record at the position it is given.
    if (position > search_->GetResultCount() || !search_->FindRecord(static_cast<uint32_t>(position))) return;
    chosen_ = position;
    SetModalResult(ui::mrOk);
}

// --- the holdings choice ---

TSICIMultipleHoldingsForm::TSICIMultipleHoldingsForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("SICIMultipleHoldingsForm");
    SetCaption("Multiple Holdings Records Found.");
    SetPosition(ui::TPosition::poScreenCenter);
    PromptLabel = new ui::TLabel(this);
    PromptLabel->SetName("PromptLabel");
    PromptLabel->SetCaption("Multiple Holdings Records Found.  Please Select One:");
    HoldingsBriefGrid = new ui::TListBox(this);
    HoldingsBriefGrid->SetName("HoldingsBriefGrid");
    // The upper list only describes the title, so Tab passes it by and goes to the holdings.
    HoldingsBriefGrid->SetTabStop(false);
    HoldingsBriefGrid->SetMinSize(483, 90);
    HoldingsListBox = new TMultiColumnListBox(this);
    HoldingsListBox->SetName("HoldingsListBox");
    HoldingsListBox->AddSection("Location", 396);
    HoldingsListBox->AddSection("Copy#", 87);
    HoldingsListBox->SetMinSize(483, 140);
    // A double click does the same as Select.
    HoldingsListBox->GetList().OnDblClick = [this](ui::TObject*) { SelectButtonClick(); };
    SelectButton = new ui::TButton(this);
    SelectButton->SetName("SelectButton");
    SelectButton->SetCaption("Select");
    SelectButton->SetDefault(true);
    SelectButton->OnClick = [this](ui::TObject*) { SelectButtonClick(); };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(ui::mrCancel);
    NoHoldingsData = new TMessageString(this, "NoHoldingsData", "The holdings record contains no data.");
    auto& column = SetColumnLayout();
    column.Add(PromptLabel);
    column.Add(HoldingsBriefGrid);
    column.Add(HoldingsListBox, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SelectButton);
    buttons.Add(CancelButton);
}

int TSICIMultipleHoldingsForm::Choose(TConnection* connection, IOPACRecord& record)
{
    auto* form = ui::Create<TSICIMultipleHoldingsForm>(&ui::Application());
    struct TFree {
        ui::TComponent* form;
        ~TFree() { ui::TComponent::Free(form); }
    } freeing{form};
    form->SetConnection(connection);
    form->ShowRecord(record);
    // Read before the form is freed: the number of the holdings record, counted from 1, or -1 when
    // the dialog was cancelled.
    return form->ShowModal() == ui::mrOk ? form->chosen_ : -1;
}

void TSICIMultipleHoldingsForm::ShowRecord(IOPACRecord& record)
{
    TConnection* connection = GetConnection();
    HoldingsBriefGrid->GetItems().Clear();
    if (TMARCRec* marc = record.GetMARCRecord()) {
        auto lines = ViewLines(connection, kHoldingsView, *marc, 5);
        // The view may begin with a wholly empty line, which would only waste room in the short
        // list; just the first line is dropped.
        if (!lines.empty() && lines.front().first.empty() && lines.front().second.empty()) lines.erase(lines.begin());
        // The view's labels end in ":" already.
        for (const auto& [label, value] : lines)
            HoldingsBriefGrid->GetItems().Add(label.empty()            ? value
                                              : label.back() == ':' ? label + " " + value
                                                                    : label + ": " + value);
    }
    HoldingsListBox->GetItems().Clear();
    // Every holdings record adds exactly one line, also when it is missing or has no 852.
    // SelectButtonClick relies on this to turn the line's index into the record's number, so no
    // record may be skipped without a line.
    for (int h = 1; h <= record.GetHoldingsCount(); ++h) {
        TXarRecord* holdings = record.GetHoldingsRecord(h);
        TMARCRec* marc = holdings ? holdings->GetMARCRecord() : nullptr;
        if (!marc) {
            HoldingsListBox->GetItems().Add("MISSING");
            continue;
        }
        TMARCTag* location = marc->FindTag(852, 0);
        if (!location) {
            HoldingsListBox->GetItems().Add(GetFormMessage(this, NoHoldingsData));
            continue;
        }
        std::string name;
        const std::string number = TrimText(location->GetSubfield('b', 0));
        // The name is looked up only for a numeric subfield b and with a connection; otherwise the
        // location column stays empty and the copy number is still shown.
        if (WholeNumber(number) && connection) name = TCirculationParameters(connection).GetLocationName(std::stoi(number));
        HoldingsListBox->GetItems().Add(name + "\t" + location->GetSubfield('t', 0));
    }
    // The first line is selected from the start, so Select works without a further click.
    if (HoldingsListBox->GetItems().GetCount() > 0) HoldingsListBox->SetItemIndex(0);
    SetActiveControl(&HoldingsListBox->GetList());
}

void TSICIMultipleHoldingsForm::SelectButtonClick()
{
    const int index = HoldingsListBox->GetItemIndex();
    if (index < 0) return;
    // List lines count from 0 and holdings from 1: the first line gives 1. With no line selected
    // the index is negative and the dialog stays open.
    chosen_ = index + 1;
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
