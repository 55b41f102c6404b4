/*
 * Carries a batch run from the window to the paper. A click on OK builds the query, takes the one
 * record that answers it, and hands its reminders on with the chosen language and output kind.
 * Every reminder is turned into a set of letter fields first, and output begins only when all are
 * built. Print and save then go through files in a temporary folder that are joined into one
 * document, while e-mail passes the fields on one letter at a time. A step that fails or finds
 * nothing ends the run by returning early.
 */
#include "client/regoffice/batch_reminders.h"

#include <algorithm>
#include <string>

#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/regoffice/auth_search_manager.h"
#include "client/regoffice/zun_reminder_response.h"
#include "client/shell/module_actions.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/private_folder.h"

namespace halvex {

namespace {

constexpr const char* kZunReminderDatabase = "DEFAULT-ZUNREMINDER";
// Asked for as the window count together with a start of 1, though Search itself reads only the
// first record.
constexpr std::uint32_t kMostReminderRecords = 10000;
constexpr int kUseExpectedDate = 30;
constexpr int kUseGovernment = 12167;
constexpr int kUseLanguagePosition = 12168;
constexpr int kRelationAtMost = 2;
constexpr int kRelationAtLeast = 4;

// Makes one query term: attribute type 1 carries the use, type 2 the relation. A relation of 0
// means none is wanted and the attribute is left out. With use 30 and relation 4, the term matches
// dates at or after the given one.
std::unique_ptr<TXarQueryNode> ReminderLeaf(int use, const std::string& term, int relation = 0)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    if (relation != 0) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

void BatchErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

// Two copies received give 3 missing. Seven would give -2, which is raised to 0.
int32_t MissingIssueCount(int32_t receivedCount) { return std::max(0, 5 - receivedCount); }

// ---- the search

bool TBatchReminderManager::Search(bool includeGovernmentPublications, const std::vector<int>& languages,
                                   TDateTime from, TDateTime to)
{
    // Tested first because the connection is dereferenced just below.
    if (!connection_) return false;
    // Done before the search runs, because GetReminders later depends on the record being a
    // TZunReminderResponse.
    RegisterZunReminderResponseClass();
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), kZunReminderDatabase);
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->SetWindowStart(1);
    search->SetWindowCount(kMostReminderRecords);
    // Each node joins the whole query so far: the server reads the
    // languages as ORed to the dates and the flag.
    TXarQuery& query = search->GetSearchRequest().GetQuery();
    // A date of 0 or less means no limit on that side and adds no term. Midnight on 5 March 2024
    // is sent as 20240305000000.
    if (from > 0)
        query.AddNode(kOperatorAnd,
                      ReminderLeaf(kUseExpectedDate, FormatDateTime("yyyymmddhhnnss", from), kRelationAtLeast));
    if (to > 0)
        query.AddNode(kOperatorAnd,
                      ReminderLeaf(kUseExpectedDate, FormatDateTime("yyyymmddhhnnss", to), kRelationAtMost));
    // The flag is sent in both states, so an unticked box asks for "0" instead of leaving the
    // question open.
    query.AddNode(kOperatorAnd, ReminderLeaf(kUseGovernment, includeGovernmentPublications ? "1" : "0"));
    // The numbers are row positions in the window's language list, counted from 0: ticking "eng"
    // sends "3". With nothing ticked no language term is added.
    for (int position : languages)
        query.AddNode(kOperatorOr, ReminderLeaf(kUseLanguagePosition, std::to_string(position)));
    search->Execute();
    // Drops the record of an earlier search, so that after a failed one GetReminders returns
    // nullptr and not old reminders.
    record_.reset();
    const TSearchValidator validator(search.get());
    // Messages are shown even when the result is valid, so a warning does not by itself stop the
    // run; the test below decides that.
    if (!validator.GetMessages().empty())
        ui::Create<TMsgDispForm>(&ui::Application())->ShowMessageList(validator.GetMessages());
    if (!validator.GetValid() || search->GetResultCount() < 1) return false;
    record_ = search->ExtractRecord(1);
    return record_ != nullptr;
}

// The cast gives nullptr both for no record and for a record of another class, so one test covers
// the two. The list belongs to the kept record's response, so call this after Search has returned
// true.
IListPtr TBatchReminderManager::GetReminders() const
{
    const auto* response = dynamic_cast<const TZunReminderResponse*>(record_.get());
    return response ? response->GetReminders() : nullptr;
}

// ---- the letters

void TDunqZunBatchReminderLetterManager::Produce(const IListPtr& reminders, std::uint8_t language,
                                                 std::uint8_t outputKind)
{
    // Kept in fields because BuildLetter reads them for each letter; they must be set before the
    // loop.
    language_ = language;
    outputKind_ = outputKind;
    letters_.clear();
    // A null list counts as an empty one. An item that is not a reminder becomes null in the cast
    // and is passed over by BuildLetter.
    if (reminders)
        for (int i = 0; i < reminders->Count(); ++i)
            BuildLetter(std::dynamic_pointer_cast<IZunReminder>(reminders->GetItem(i)));
    if (outputKind_ == roEmail) {
        TDunqZunReminderLetterManager manager;
        manager.TemplateFolder = TemplateFolder;
        // The first letter that reports failure ends the loop. Letters handled before it are not
        // taken back, and those after it are not tried.
        for (const auto& letter : letters_)
            if (!manager.UndeliveredPeriodicalLetter(*letter)) break;
        return;
    }
    // A batch without letters outputs nothing.
    if (letters_.empty()) return;
    TDunqZunBatchReminderOutputManager output;
    output.TemplateFolder = TemplateFolder;
    output.Run(letters_, outputKind_, language_);
}

void TDunqZunBatchReminderLetterManager::BuildLetter(const std::shared_ptr<IZunReminder>& reminder)
{
    // Returning here adds nothing to letters_, so one unusable reminder does not stop the others.
    if (!reminder || !connection_) return;
    struct TLine {
        std::string Title, Volume;
        int32_t Missing;
    };
    std::vector<TLine> lines;
    std::string publisher;
    const IListPtr periodicals = reminder->GetPeriodicals();
    for (int p = 0; p < periodicals->Count(); ++p) {
        auto periodical = std::dynamic_pointer_cast<IBibIDHoldingsIssue>(periodicals->GetItem(p));
        if (!periodical) continue;
        // One search for each periodical, by its bibliographic ID, so a reminder with ten
        // periodicals costs ten round trips before the authority is looked up.
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 1, 12101,
                                                            std::to_string(periodical->GetBibID()));
        search->SetSearchKind(3);
        auto titles = TTitlesSearchManager::Create(std::move(search), false, 0);
        titles->ShowResults(false);
        std::string title;
        // Without a record the title stays empty, but the issues below are still listed under it.
        if (TMARCRec* record = titles->GetMARCRecord(1)) {
            // The first periodical whose record names a publisher settles it for the whole letter;
            // later ones are not asked.
            if (publisher.empty()) publisher = TMARCGeneralAdapter::GetPublisher(record);
            // The title's subfield padding stays out of the letter.
            title = TMARCGeneralAdapter::GetTitle(record, false);
            // For a title of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0,
            // so the whole string is erased as it should be.
            title.erase(title.find_last_not_of(' ') + 1);
        }
        const IListPtr issues = periodical->GetIssues();
        for (int i = 0; i < issues->Count(); ++i) {
            auto issue = std::dynamic_pointer_cast<IHoldingsIssue>(issues->GetItem(i));
            if (!issue) continue;
            // The tag is owned here and only lent to GetIssueDisplay as a raw pointer, so it has
            // to live until the line has been built. One line is added for each issue, so a title
            // with three issues appears three times.
            const std::unique_ptr<TMARCTag> pattern = TSerialsDisplayUtils::MakePatternTag(issue->GetPatternText());
            lines.push_back({title,
                             TSerialsDisplayUtils::GetIssueDisplay(issue->GetIssueText(), pattern.get(),
                                                                   issue->GetLanguageName(), issue->GetRawFlag()),
                             MissingIssueCount(issue->GetReceivedCount())});
        }
    }
    // A reminder without periodicals gives no letter.
    if (periodicals->Count() == 0) return;
    auto letter = std::make_shared<TDunqZunUndeliveredPeriodicalFields>();
    // The authority supplies the address and contact only. The name printed is the publisher found
    // in the periodicals' own records.
    auto authority = TDunqZunAuthSearchManager::CreateFromNumber(connection_, reminder->GetAuthorityNumber());
    letter->SetPublisherName(publisher);
    // This call also fills addressLanguage_, so it must come before SetAddressLanguage. The
    // address may be in another language than the letter.
    letter->SetPublisherAddress(authority->GetPeriodicalAddress(language_, addressLanguage_));
    letter->SetAddressLanguage(addressLanguage_);
    letter->SetPublisherContact(authority->GetPeriodicalContact(language_));
    letter->SetLanguage(language_);
    letter->SetOutputKind(outputKind_);
    for (const TLine& line : lines) letter->AddTitle(line.Title, line.Volume, line.Missing);
    letters_.push_back(std::move(letter));
}

// ---- joining the letters

bool TDunqZunBatchReminderOutputManager::Run(
    const std::vector<std::shared_ptr<TDunqZunUndeliveredPeriodicalFields>>& letters, std::uint8_t outputKind,
    std::uint8_t language)
{
    // The letters' files stay in a folder of this run's own, removed with them.
    const TPrivateFolder folder("halvex-zun");
    // An empty path means the folder could not be made; the message ends with the place that was
    // tried. The folder object lives until Run returns, so the files exist through joining and
    // output, and every return removes them.
    if (folder.Path().empty()) {
        BatchErrorBox(GetNewMessage("ZunTempDirectoryCreateFailed") + folder.Tried());
        return false;
    }
    Language = language;
    OutputKind = outputKind;
    std::unique_ptr<TOdfTextDocument> joined;
    for (size_t i = 0; i < letters.size(); ++i) {
        std::unique_ptr<TOdfTextDocument> letter = BuildUndeliveredPeriodicalLetter(*letters[i]);
        // The message is shown; nothing goes out.
        if (!letter) return false;
        // Named by position, 0.odt, 1.odt and so on, so no two letters of a run share a file.
        const std::string file = folder.Path() + "/" + std::to_string(i) + ".odt";
        auto saved = std::make_unique<TOdfTextDocument>();
        // Each letter is written and opened again, and it is the reopened copy that gets joined.
        // The order matters: Open needs the file SaveAs has just written.
        if (!letter->SaveAs(file) || !saved->Open(file)) {
            BatchErrorBox(ReminderLetterProblemText());
            return false;
        }
        // The first letter becomes the document that the rest are added to. With three letters,
        // 0.odt is moved into joined, then 1.odt and 2.odt are appended in order.
        if (!joined) joined = std::move(saved);
        else if (!joined->AppendDocument(*saved)) {
            BatchErrorBox(ReminderLetterProblemText());
            return false;
        }
    }
    // Reached with nothing joined only when the list was empty, as any failed letter has already
    // returned.
    if (!joined) return false;
    // The letter font, no space after the paragraphs, the letters' margins.
    joined->ApplyLetterFormat("Times New Roman", "0cm", "2.5cm");
    // Every kind other than roPrint is saved. Produce deals with e-mail itself and does not come
    // here for it.
    return OutputKind == roPrint ? PrintDocument(joined.get()) : SaveDocument(joined.get());
}

// ---- the window

TDunqZunBatchRemindersForm::TDunqZunBatchRemindersForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("DunqZunBatchRemindersForm");
    SetCaption("Batch Reminders");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    LanguageFilterListBox = new ui::TListBox(this);
    LanguageFilterListBox->SetName("LanguageFilterListBox");
    LanguageFilterListBox->SetMultiSelect(true);
    // Space ticks a language, the arrows move without changing the choice.
    LanguageFilterListBox->SetExtendedSelect(false);
    // The order of the rows is part of the query: OKClick sends the row number, not the text.
    // Moving or inserting a row changes what the server is asked for.
    for (const char* item : {"chi", "chieng", "Other languages that start with chi", "eng", "engchi",
                             "Other languages that start with eng", "Other foreign languages"})
        LanguageFilterListBox->GetItems().Add(item);
    LanguageFilterListBox->SetMinSize(300, 130);
    LanguageFilterLabel = new ui::TLabel(this);
    LanguageFilterLabel->SetName("LanguageFilterLabel");
    LanguageFilterLabel->SetCaption("Language filter:");
    LanguageFilterLabel->SetFocusControl(LanguageFilterListBox);
    GovernmentCheckBox = new ui::TCheckBox(this);
    GovernmentCheckBox->SetName("GovernmentCheckBox");
    GovernmentCheckBox->SetCaption("Include Government Publications");
    DateRangeGroup = new ui::TGroupBox(this);
    DateRangeGroup->SetName("DateRangeGroup");
    DateRangeGroup->SetCaption("Expected Date Range");
    // Both pickers start at today's date, so an untouched window asks for a range that begins and
    // ends today.
    const auto picker = [this](const char* name) {
        auto* made = new ui::TDateTimePicker(this);
        made->SetName(name);
        made->SetDate(Date());
        return made;
    };
    FromDatePicker = picker("FromDatePicker");
    ToDatePicker = picker("ToDatePicker");
    const auto label = [this](const char* name, const char* caption, ui::TControl* focus) {
        auto* made = new ui::TLabel(this);
        made->SetName(name);
        made->SetCaption(caption);
        made->SetFocusControl(focus);
        return made;
    };
    FromLabel = label("FromLabel", "From:", FromDatePicker);
    ToLabel = label("ToLabel", "To:", ToDatePicker);
    LanguageRadioGroup = new ui::TRadioGroup(this);
    LanguageRadioGroup->SetName("LanguageRadioGroup");
    LanguageRadioGroup->SetCaption("Select output language:");
    LanguageRadioGroup->SetColumns(2);
    // The item's index is passed on as the letter language, so English must stay 0 and Chinese 1.
    LanguageRadioGroup->GetItems().Add("English");
    LanguageRadioGroup->GetItems().Add("Chinese");
    LanguageRadioGroup->SetItemIndex(0);
    OutputRadioGroup = new ui::TRadioGroup(this);
    OutputRadioGroup->SetName("OutputRadioGroup");
    OutputRadioGroup->SetCaption("Select output format:");
    OutputRadioGroup->SetColumns(3);
    // Here too the index is the value passed on, as the output kind; the order must agree with the
    // constants that Produce and Run compare it with, such as roPrint and roEmail.
    OutputRadioGroup->GetItems().Add("Print");
    OutputRadioGroup->GetItems().Add("Save");
    OutputRadioGroup->GetItems().Add("Email");
    OutputRadioGroup->SetItemIndex(0);
    OKBtn = new ui::TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    // OK is given no modal result, unlike Cancel, and its handler does not close the window, so
    // another batch can be run with other choices.
    OKBtn->OnClick = [this](ui::TObject*) { OKClick(); };
    CancelBtn = new ui::TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(ui::mrCancel);

    auto& column = SetColumnLayout();
    column.Add(LanguageFilterLabel);
    column.Add(LanguageFilterListBox, 1);
    column.Add(GovernmentCheckBox);
    column.Add(DateRangeGroup);
    auto& dates = DateRangeGroup->SetGridLayout();
    dates.Add(FromLabel, 0, 0);
    dates.Add(FromDatePicker, 0, 1);
    dates.Add(ToLabel, 1, 0);
    dates.Add(ToDatePicker, 1, 1);
    column.Add(LanguageRadioGroup);
    column.Add(OutputRadioGroup);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
}

TDunqZunBatchRemindersForm::~TDunqZunBatchRemindersForm() = default;

void TDunqZunBatchRemindersForm::BeforeShow()
{
    // The base class prepares the window first; the focus is set after it so that the language
    // list has the last word.
    THalvexForm::BeforeShow();
    SetActiveControl(LanguageFilterListBox);
}

void TDunqZunBatchRemindersForm::OKClick()
{
    std::vector<int> languages;
    for (int i = 0; i < LanguageFilterListBox->GetItems().GetCount(); ++i)
        if (LanguageFilterListBox->GetSelected(i)) languages.push_back(i);
    TConnection* connection = GetConnection();
    // A new manager for each click replaces the last one along with its record.
    search_ = std::make_unique<TBatchReminderManager>(connection);
    // No message is added here: Search has already shown whatever the validator reported.
    if (!search_->Search(GovernmentCheckBox->GetChecked(), languages, FromDatePicker->GetDate(),
                         ToDatePicker->GetDate()))
        return;
    const IListPtr reminders = search_->GetReminders();
    if (!reminders) return;
    TDunqZunBatchReminderLetterManager letters(connection);
    letters.TemplateFolder = TemplateFolder;
    const int language = LanguageRadioGroup->GetItemIndex();
    const int output = OutputRadioGroup->GetItemIndex();
    // A group with nothing chosen gives -1, which the cast would turn into 255. It is taken as 0
    // instead, meaning English and Print.
    letters.Produce(reminders, std::uint8_t(language < 0 ? 0 : language), std::uint8_t(output < 0 ? 0 : output));
}

void RegisterBatchRemindersWindow()
{
    RegisterWindowFactory("TDunqZunBatchRemindersForm",
                          [](ui::TComponent* owner, const TWindowRequest& request) -> ui::TForm* {
                              auto* form = ui::Create<TDunqZunBatchRemindersForm>(owner);
                              // The connection named in the request comes first, the module's
                              // current one only when there is none. With neither, the window
                              // still opens but is given no connection.
                              TConnection* connection =
                                  request.Connection ? request.Connection : CurrentModuleConnection();
                              if (connection) form->SetConnection(connection);
                              return form;
                          });
}

}  // namespace halvex
