/*
 * Searches the server's heading index and turns the answer into either a rewritten field or an
 * opened authority record. Suggest maps the tag to a use attribute, FindHeadings runs the search
 * and wraps the records as THeading objects, and the modal form writes the chosen one into the
 * tag. FindAuthority shares the search setup but reads one heading and hands its id to the opener,
 * which has to be installed through SetAuthorityRecordOpener before anything can open. Connections
 * are resolved anew on each call, so a finder built without one follows the current connection.
 */
#include "client/cat/editor/auth_heading_finder.h"

#include <algorithm>

#include "client/cat/cat_modules.h"
#include "client/shell/connection_configuration.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search_messages.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/whats_this.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

constexpr const char* kHeadingsDatabase = "DEFAULT-HEADINGS";
// Searched with the term "1" and ANDed to the suggestion query, which keeps out headings that have
// no authority.
constexpr int kUseHasAuthority = 12172;
constexpr int kUseControlNumber = 12102;

// The function-local static exists from the first call on, whatever the order of static
// initialisation. It starts empty, so callers must test it before invoking it.
TAuthorityRecordOpener& Opener() {
    static TAuthorityRecordOpener opener;
    return opener;
}

std::string CatText(const char* key) { return GetDataModuleMessage(CatModuleMessages(), key); }

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Each pair is an attribute type and its value, added in the order given; {1, 21} adds use
// attribute 21 to the term.
std::unique_ptr<TXarAttrTermQueryNode> Leaf(const std::string& term, std::initializer_list<std::pair<int, int>> attributes) {
    auto leaf = TXarAttrTermQueryNode::Create();
    for (const auto& [type, value] : attributes) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(type, value));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

// Prepares a search without a query: the caller still has to add its nodes before Execute. The
// count sets the window size, so a lookup that reads one heading does not fetch a full list.
TAPISearchPtr HeadingSearch(const ISearchConnectionPtr& connection, int count) {
    TAPISearchPtr search = TAPISearch::CreateForDatabase(connection, kHeadingsDatabase);
    search->SetWindowCount(static_cast<std::uint32_t>(count));
    // The system's own server sends that many records with the response.
    if (connection->GetServerKind() == skHalvex) search->GetSearchRequest().SetInteger(3, count);
    search->GetSearchRequest().SetString(4, "B");
    search->GetPresentRequest().SetElementSetName("B");
    return search;
}

// "Receiving heading information..." on top while a search runs.
class TReceivingWindow {
public:
    TReceivingWindow() {
        form_ = new TForm(&Application());
        form_->SetName("ReceivingHeadingsForm");
        form_->SetCaption("Halvex");
        form_->SetFormStyle(TFormStyle::fsStayOnTop);
        form_->SetBorderStyle(TFormBorderStyle::bsDialog);
        form_->SetPosition(TPosition::poScreenCenter);
        auto* label = new TLabel(form_);
        label->SetName("ReceivingLabel");
        label->SetCaption(CatText("ReceivingHeadings"));
        form_->SetColumnLayout().Add(label);
        // Shown non-modally, because the constructor has to return before the caller can run its
        // search.
        form_->Show();
    }
    // Tied to scope, so the window also goes away when the search throws.
    ~TReceivingWindow() { TComponent::Free(form_); }
    // A copy would free the same form a second time.
    TReceivingWindow(const TReceivingWindow&) = delete;
    TReceivingWindow& operator=(const TReceivingWindow&) = delete;

private:
    TForm* form_;
};

}  // namespace

// Replaces the opener for all finders. An empty function switches opening off, since FindAuthority
// checks for one.
void SetAuthorityRecordOpener(TAuthorityRecordOpener opener) { Opener() = std::move(opener); }

// ---- THeading

IHeadingPtr THeading::FromRecord(const TXarHeadingRecord& record, char delimiter) {
    std::string source = record.GetSource();
    if (source.empty()) source = record.GetSubjectSource();
    return std::make_shared<THeading>(record.GetHeading(),
                                      TAuthHeadingFinder::ConvertFieldText(record.GetFieldText(), delimiter), source);
}

// ---- TAuthHeadingFinder

TAuthHeadingFinder::TAuthHeadingFinder(TConnection* connection) : connection_(connection) {}

// Leaves connection_ null, so the searches use the given connection while FindAuthority still
// passes the current TConnection to the opener. A negative recordFormat makes GetUseAttribute ask
// the connection's flavour.
TAuthHeadingFinder::TAuthHeadingFinder(ISearchConnectionPtr searchConnection, int recordFormat)
    : searchConnection_(std::move(searchConnection)), recordFormat_(recordFormat) {}

// The result may be null, either because there is no handler or because the handler has no current
// connection; callers have to check.
TConnection* TAuthHeadingFinder::Connection() const {
    if (connection_) return connection_;
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

ISearchConnectionPtr TAuthHeadingFinder::SearchConnection() const {
    if (searchConnection_) return searchConnection_;
    TConnection* connection = Connection();
    return connection ? SearchConnectionOf(*connection) : nullptr;
}

// Integer division gives the tag's hundreds digit, which decides the group once the exceptions are
// dealt with. A result of -1 means the field has no searchable headings; in MARC 21 that is the
// case for 830.
int TAuthHeadingFinder::GetUseAttribute(int recordFormat, int n) {
    constexpr int kName = 1003, kSubject = 21, kTitle = 4;
    const int first = n / 100;
    if (recordFormat == kMARCFlagFormatMARC21) {
        // 130 is held back here because it is a title. The listed 7xx tags are names and must
        // return before the general 7xx test below: 710 gives kName, while 740 falls through to
        // kTitle.
        if ((first == 1 && n != 130) || IsOneOf(n, {700, 705, 710, 711, 715, 720, 752, 753})) return kName;
        if (first == 6 || n == 754 || n == 755) return kSubject;
        if (n == 130 || first == 2 || first == 7) return kTitle;
        return -1;
    }
    if (recordFormat == kMARCFlagFormatUNIMARCWithMARC21Auth || recordFormat == kMARCFlagFormatUNIMARCWithUNIMARCAuth) {
        // Only listed tags are searchable, so the hundreds digit can then decide alone. 730 comes
        // out as a name here, although the MARC 21 branch makes it a title.
        if (!IsOneOf(n, {200, 410, 411, 500, 501, 502, 503, 510, 520, 530, 545, 600, 601, 602, 603, 604, 605, 606,
                         607, 608, 610, 615, 620, 626, 700, 701, 702, 710, 711, 712, 720, 721, 722, 730}))
            return -1;
        if (first == 7) return kName;
        if (first == 6) return kSubject;
        return kTitle;
    }
    return -1;
}

int TAuthHeadingFinder::GetUseAttribute(int tagNumber) const {
    int format = recordFormat_;
    // A negative format means none was given, so the flavour is read from the connection at each
    // call.
    if (format < 0) {
        TConnection* connection = Connection();
        format = TMARCFlag(connection ? MakeMARCFlagConnection(connection) : nullptr).GetRecordFormat();
    }
    return GetUseAttribute(format, tagNumber);
}

// With '$' as delimiter, "10", 1F, "aSmith, John", 1F, "d1950" becomes "Smith, John $d1950". Later
// subfield codes survive because they are copied like ordinary characters. Content without a 1F
// comes back unchanged. The std::min below covers content that ends right after its first 1F,
// where substr would otherwise throw.
std::string TAuthHeadingFinder::ConvertFieldText(const std::string& content, char delimiter) {
    constexpr char kDelimiter = '\x1F';
    const std::size_t first = content.find(kDelimiter);
    if (first == std::string::npos) return content;
    // What stands before the first delimiter (the field's indicators) and
    // the first code go: the editor reads the first subfield as $a.
    std::string text = content.substr(std::min(content.size(), first + 2));
    std::string out;
    for (char c : text) {
        if (c == kDelimiter) {
            out += ' ';
            out += delimiter;
        } else {
            out += c;
        }
    }
    return out;
}

// An empty list stands for a missing connection, a search that did not become ready and a search
// without hits alike; the caller cannot tell them apart.
THeadingList TAuthHeadingFinder::FindHeadings(int useAttribute, const std::string& text) {
    THeadingList headings;
    ISearchConnectionPtr connection = SearchConnection();
    if (!connection) return headings;
    TAPISearchPtr search = HeadingSearch(connection, kMaxSuggestedHeadings);
    // The "#" works together with attribute 5 = 101, which makes it a truncation mark: "smi" is
    // sent as "smi#" and matches headings that begin with it. Without that pair the mark would not
    // be read as truncation.
    auto heading = Leaf(text + "#", {{1, useAttribute}, {3, 1}, {4, 1}, {5, 101}});
    auto authorised = Leaf("1", {{1, kUseHasAuthority}});
    search->GetSearchRequest().GetQuery().AddNode(
        kOperatorAnd, TXarBooleanQueryNode::Create(std::move(heading), nullptr, kOperatorAnd, std::move(authorised)));
    search->SetQueryText(text + "#");
    {
        // The inner block ends the window's life as soon as the search returns, before results are
        // read or another dialog appears.
        TReceivingWindow receiving;
        search->Execute();
    }
    if (search->GetState() != ssReady) return headings;
    const char delimiter = TCatalogingRegistryInterface().GetMARCEditorSubfieldDelimiter();
    // The result count is the number of hits on the server and may exceed the cap: 2500 hits still
    // yield 100 entries at most. Records are numbered from 1, and one that is not a heading record
    // is skipped, so the list can be shorter than count.
    const int count = std::min(search->GetResultCount(), kMaxSuggestedHeadings);
    for (int i = 1; i <= count; ++i)
        if (const auto* record = dynamic_cast<const TXarHeadingRecord*>(search->FindRecord(static_cast<std::uint32_t>(i))))
            headings.push_back(THeading::FromRecord(*record, delimiter));
    return headings;
}

// Tag and text are checked before the search, so a refused request sends no query. False also
// covers a cancelled dialog; the tag is then unchanged.
bool TAuthHeadingFinder::Suggest(TMARCTag& tag, const std::string& text) {
    const int use = GetUseAttribute(tag.GetTagNumber());
    if (use == -1) {
        MessageDlg(CatText("InvalidTagForHeadingSuggestions"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    // Counts characters, not bytes: a lone "é" takes two bytes in UTF-8 but is still refused as
    // too short.
    if (TStringWizard::UTF8CharCount(text) < 2) {
        MessageDlg(CatText("InvalidHeadingSuggestionsSearchTerm"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    const THeadingList headings = FindHeadings(use, text);
    if (headings.empty()) {
        MessageDlg(CatText("NoHeadings"), TMsgDlgType::mtInformation, mbOK);
        return false;
    }
    return TAuthHeadingFinderForm::Execute(headings, tag);
}

// Searches the term as it stands, without the "#" truncation or the 12172 condition of
// FindHeadings.
void TAuthHeadingFinder::FindAuthority(int useAttribute, const std::string& term) {
    ISearchConnectionPtr connection = SearchConnection();
    // Stays -1 through each way of failing, so no connection, a failed search and no hit all end
    // in the same message.
    int number = -1;
    if (connection) {
        // Only the first heading is read.
        TAPISearchPtr search = HeadingSearch(connection, 1);
        search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd,
                                                      Leaf(term, {{1, useAttribute}, {3, 1}, {4, 1}}));
        search->SetQueryText(term);
        search->Execute();
        if (search->GetState() == ssReady && search->GetResultCount() > 0)
            if (const auto* record = dynamic_cast<const TXarHeadingRecord*>(search->FindRecord(1)))
                number = record->GetHeadingId();
    }
    if (number == -1) {
        MessageDlg(CatText("NoAuthorityForHeading"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TConnection* target = Connection();
    // The heading id travels as decimal text, to be searched as a control number. Without a
    // connection or an installed opener nothing happens and no message appears.
    if (target && Opener()) Opener()(*target, std::to_string(number), kUseControlNumber);
}

// ---- TAuthHeadingFinderForm

TAuthHeadingFinderForm::TAuthHeadingFinderForm(TComponent* owner) : THalvexForm(owner) {
    SetName("AuthHeadingFinderForm");
    SetCaption("Heading Suggestions");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);
    InstructionLabel = new TLabel(this);
    InstructionLabel->SetName("InstructionLabel");
    InstructionLabel->SetCaption("Type additional characters or select a heading from the list:");
    HeadingCombo = new TOvelComboBox(this);
    HeadingCombo->SetName("HeadingCombo");
    HeadingCombo->SetStyle(TComboBoxStyle::csDropDown);
    HeadingCombo->SetMinSize(420, 0);
    // Return in the combo is routed to the OK button, so typing and picking need no mouse.
    HeadingCombo->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { HeadingComboKeyDown(key, shift); };
    auto* popup = new TPopupMenu(this);
    popup->SetName("HeadingComboPopupMenu");
    AddWhatsThisItem(*popup, this, "WhatsThisMenuItem");
    HeadingCombo->SetPopupMenu(popup);
    InstructionLabel->SetFocusControl(HeadingCombo);
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    OkButton->SetDefault(true);
    // OK gets no fixed modal result, because OkButtonClick decides it from the selection. Cancel
    // has one and needs no handler.
    OkButton->OnClick = [this](TObject*) { OkButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(InstructionLabel);
    column.Add(HeadingCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkButton);
    buttons.Add(CancelButton);
}

std::string TAuthHeadingFinderForm::EntryText(const IHeading& heading) {
    const std::string source = heading.GetSource();
    return source.empty() ? heading.GetDisplayText() : heading.GetDisplayText() + " {" + source + "}";
}

// The items are added in the order of headings_, so an item's index is also the index of its
// heading. OkButtonClick relies on this; sorting the combo would write the wrong heading.
void TAuthHeadingFinderForm::Fill(const THeadingList& headings) {
    headings_ = headings;
    TStrings& items = HeadingCombo->GetItems();
    items.Clear();
    for (const IHeadingPtr& heading : headings_) items.Add(EntryText(*heading));
    // Preselecting the first entry lets Return accept it at once.
    if (!headings_.empty()) HeadingCombo->SetItemIndex(0);
    SetActiveControl(HeadingCombo);
}

void TAuthHeadingFinderForm::HeadingComboKeyDown(TKey& key, TShiftState) {
    if (key != vk::Return) return;
    // Zeroing the key marks it as handled, so Return is not acted on again after the click below.
    key = 0;
    OkButton->Click();
}

// An index of -1 means no entry is selected: the field keeps its content and the form closes as
// cancelled.
void TAuthHeadingFinderForm::OkButtonClick() {
    const int index = HeadingCombo->GetItemIndex();
    if (Field && index >= 0 && index < static_cast<int>(headings_.size()))
        Field->SetData(headings_[static_cast<std::size_t>(index)]->GetFieldText());
    SetModalResult(index >= 0 ? mrOk : mrCancel);
}

// The form keeps a bare pointer to the tag, which must therefore outlive the modal loop. By the
// time ShowModal returns mrOk the tag already holds the new text, so the form can be freed.
bool TAuthHeadingFinderForm::Execute(const THeadingList& headings, TMARCTag& tag) {
    auto* form = new TAuthHeadingFinderForm(&Application());
    form->Field = &tag;
    form->Fill(headings);
    const bool taken = form->ShowModal() == mrOk;
    TComponent::Free(form);
    return taken;
}

}  // namespace halvex
