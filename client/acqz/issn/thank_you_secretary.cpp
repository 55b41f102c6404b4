/*
 * Gifts are appended as caret-separated lines to one file in the user's data folder, and a later
 * print run reads them back, groups them by recipient and builds one letter per group from a
 * template picked in a dialog. Lines whose letter went out are gathered during the run and handed
 * to MarkProcessed after it, where the ISSN variant updates the records on the server. The base
 * class holds the run; the ISSN class overrides how lines are added, sent and marked.
 * InstallThankYouSecretaries gives the factory the maker that chooses between the two by
 * connection.
 */
#include "client/acqz/issn/thank_you_secretary.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/acqz/issn/thank_you_lines.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/record_output.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/issn_marc21_adapter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/connection_configuration.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/data_path.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using namespace ui;

constexpr const char* kUnit = "TThankYouSecretary";
constexpr int kUseControlNumber = 12101;
// Update actions: replace, and the special update that gives a lock back.
constexpr int kActionReplace = 2, kActionSpecialUpdate = 5;

struct TUnitText {
    const char* Key;
    const char* Text;
};
constexpr TUnitText kStored = {
    "ThankYouDataStored",
    "Thank you letter data from this record now resides in a file. (ThankYou.dat)\r\nYou can print this data and "
    "other previously stored thank  you data by selecting the Print Thank You Letters menu item."};
constexpr TUnitText kDuplicate = {
    "ThankYouDataDuplication",
    "The same thank you letter data has already been stored in ThankYou.dat. Duplication is not permitted."};
constexpr TUnitText kClear = {
    "ClearThankYouConfirmation",
    "Are you sure you want to clear all the thank you letter data you've collected so far?"};
constexpr TUnitText kCollect = {
    "CollectThankYouDataBeforePrinting",
    "You must first collect thank you letter data. To do this,\r\nbring the records of the gifts into the MARC "
    "Editor and select the\r\nRemember for Thank You Letter menu item under the MARC Editor menu."};
constexpr TUnitText kSelectLetter = {"SelectLetterToPrint", "You must select a letter in order to print."};

std::string Text(const TUnitText& message)
{
    const std::string name = GetUnitMessageKey(kUnit, message.Key);
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), name);
    // A lookup that gives nothing, or gives the name itself back, counts as not found, and the
    // built-in English is used. Otherwise the text is fetched through GetUnitMessage; the first
    // lookup serves only as the test.
    return text.empty() || text == name ? message.Text : GetUnitMessage(kUnit, message.Key);
}

// Appends lines to the file, which only its user may read.
void AppendLines(const std::vector<std::string>& lines)
{
    const std::string path = ThankYouDataPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        // Binary mode keeps the "\r\n" below as written whatever the platform, and append mode
        // leaves earlier gifts in place. The inner block closes the stream before the file's mode
        // is set.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!out) throw Exception("Cannot open " + path + " for writing.");
        for (const std::string& line : lines) out << line << "\r\n";
        if (!out) throw Exception("Cannot write " + path + ".");
    }
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
}

// A path that can't be opened gives no lines and no error, since getline fails at once.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // getline takes off the "\n" alone, so a file with "\r\n" endings leaves a "\r" that would
        // end up in the letter.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::shared_ptr<TExportThankYouData> LetterData(const std::vector<std::string>& letter)
{
    return std::make_shared<TExportThankYouData>(letter, "Thank You Secretary");
}

// The replace of the thanked record: the editor's description of a
// cataloguing change.
class TThankYouUpdate : public TRecordESUpdate {
public:
    using TRecordESUpdate::TRecordESUpdate;

protected:
    void PrepareRequest(TXarESUpdateRequest& request, TObject*) override
    {
        request.SetString(2, "");
        request.SetString(3, "Cataloging system bib operation");
    }
};

std::shared_ptr<IMessageReporter> MessageWindow()
{
    auto* window = new TMsgDispForm(&Application());
    return window->GetReporter();
}

}  // namespace

std::string ThankYouDataPath() { return GetUserDataFolder() + "/ThankYou.dat"; }

std::vector<std::string> ThankYouTemplateFolders()
{
    std::vector<std::string> folders;
    // The folders keep the order of GetDataFolders, and FormShow depends on it: the first folder
    // to offer a template name wins. The match ignores case, so "ThankYou" is found on a
    // case-sensitive file system too.
    for (const std::string& folder : GetDataFolders())
        if (auto found = ResolveCaseInsensitive(folder, "thankyou")) folders.push_back(*found);
    return folders;
}

void TThankYouSecretary::AddRecord(TMARCRec& record)
{
    const std::string line = BuildThankYouLine(record);
    const std::vector<std::string> keys = ReadThankYouKeys(ThankYouDataPath());
    const auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // The whole line is compared, so the same donor with another title is a new gift, while the
    // same record added twice is refused and the file stays as it was.
    if (std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return lower(key) == lower(line); })) {
        MessageDlg(Text(kDuplicate), TMsgDlgType::mtError, mbOK);
        return;
    }
    AppendLines({line});
    MessageDlg(Text(kStored), TMsgDlgType::mtInformation, mbOK);
}

// Lines are appended without the duplicate check of the plain variant. A record added twice is
// stored twice, but ReadThankYouKeys returns distinct lines, so a letter names the gift once.
void TISSNThankYouSecretary::AddRecord(TMARCRec& record)
{
    const std::vector<std::string> lines = BuildISSNThankYouLines(record);
    if (lines.empty()) {
        MessageDlg(GetNewMessage("NoThankYouData"), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    AppendLines(lines);
    MessageDlg(Text(kStored), TMsgDlgType::mtInformation, mbOK);
}

void TThankYouSecretary::ClearData()
{
    if (MessageDlg(Text(kClear), TMsgDlgType::mtConfirmation, mbOKCancel) != mrOk)
        return;
    const std::string path = ThankYouDataPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
}

void TThankYouSecretary::PrintLetters()
{
    const std::vector<std::string> keys = ReadThankYouKeys(ThankYouDataPath());
    if (keys.empty()) {
        MessageDlg(Text(kCollect), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TComponent* owner = Application().GetMainForm();
    auto* choice = new TThankYouLetterChoice(owner ? owner : &Application(), IsISSN());
    std::vector<std::string> sent;
    std::string letterFile;
    const std::string today = ThankYouDate();
    bool first = true;
    for (int n = 1;; ++n) {
        const std::vector<std::string> group = GetThankYouGroup(keys, n);
        if (group.empty()) break;
        // The dialog comes up for the first recipient, and again for later ones only while the box
        // is clear. The form has to live until the loop ends, because its box is read on the
        // further rounds.
        if (first || !choice->UseSameLetter()) {
            choice->SetRecipient(ThankYouField(group.front(), 1));
            // Cancel ends the loop but not the method: lines of letters already sent are in sent
            // and still get marked below.
            if (choice->ShowModal() != mrOk) break;
            letterFile = choice->GetLetterFile();
            first = false;
            if (letterFile.empty()) {
                MessageDlg(Text(kSelectLetter), TMsgDlgType::mtInformation, mbOK);
                break;
            }
        }
        const std::vector<std::string> letter = BuildThankYouLetter(group, ReadLines(letterFile), IsISSN(), today);
        // A letter the user cancelled is not marked as thanked.
        if (SendLetter(group, letter)) sent.insert(sent.end(), group.begin(), group.end());
    }
    TComponent::Free(choice);
    MarkProcessed(sent);
}

bool TThankYouSecretary::SendLetter(const std::vector<std::string>&, const std::vector<std::string>& letter)
{
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!output) return false;
    output->Print(LetterData(letter), false);
    return !output->IsPrintCancelled();
}

bool TISSNThankYouSecretary::SendLetter(const std::vector<std::string>& group, const std::vector<std::string>& letter)
{
    // The address comes from the group's first line, so gifts of one recipient that name different
    // addresses still go out as one letter, to the first of them.
    const std::string address = ThankYouField(group.front(), 12);
    if (address.empty()) return TThankYouSecretary::SendLetter(group, letter);
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!output) return false;
    output->EmailTo(LetterData(letter), address);
    return !output->IsEmailCancelled();
}

void TISSNThankYouSecretary::MarkProcessed(const std::vector<std::string>& lines)
{
    if (!connection_ || lines.empty()) return;
    const ISearchConnectionPtr connection = SearchConnectionOf(*connection_);
    std::shared_ptr<IMessageReporter> messages;
    // The message window is made at the first search, so a run whose lines have no control number
    // opens none.
    const auto reporter = [&]() -> IMessageReporter& {
        if (!messages) messages = MessageWindow();
        return *messages;
    };
    // Gives -1 for text that isn't wholly a number: "1" gives 1, "1a" stops after one of two
    // characters and gives -1, and an empty or too large value throws and ends as -1 too.
    const auto number = [](const std::string& text) {
        try {
            size_t used = 0;
            const int value = std::stoi(text, &used);
            return used == text.size() ? value : -1;
        } catch (const std::exception&) {
            return -1;
        }
    };
    // The index moves inside the body, in the skip branch or in the gathering loop, so a continue
    // further down can't repeat a record.
    for (size_t i = 0; i < lines.size();) {
        const std::string control = ThankYouField(lines[i], 21);
        if (control.empty() || number(ThankYouField(lines[i], 22)) < 0) {
            ++i;
            continue;
        }
        // Every line of the same record in one change.
        std::vector<int> occurrences;
        // Two lines with "0395" in field 21 and 1 and 3 in field 22 give occurrences {1, 3} and
        // one update. Only neighbouring lines are gathered; the same record met again later is
        // fetched and updated anew.
        for (; i < lines.size() && ThankYouField(lines[i], 21) == control; ++i)
            if (const int k = number(ThankYouField(lines[i], 22)); k >= 0) occurrences.push_back(k);
        TCommandRecord found;
        TRecordSearch search(control, true, "", kUseControlNumber);
        if (!search.Execute(connection, reporter(), found)) continue;
        TXarRecord* record = found.XarRecord();
        TMARCRec* marc = record ? record->GetMARCRecord() : nullptr;
        if (!marc) continue;
        bool changed = false;
        // The null test covers a record that has fewer 541s now than when the line was written,
        // and a 541 already at "1" is left alone. Neither counts as a change.
        for (const int k : occurrences)
            if (TMARCTag* gift = marc->FindTag(541, k); gift && gift->GetIndicator1() != "1") {
                gift->SetIndicator1("1");
                changed = true;
            }
        std::string id = TMARCGeneralAdapter::GetControlNumber(marc);
        if (id.empty()) id = "000000000";
        TCommandRecord result;
        // Nothing to mark: the lock is given back all the same.
        TThankYouUpdate update(changed ? kActionReplace : kActionSpecialUpdate, marc, id);
        update.Execute(connection, reporter(), result);
    }
    if (messages) messages->ShowIfNotEmpty();
}

void InstallThankYouSecretaries()
{
    TThankYouFactory::SetSecretaryMaker([](TConnection& connection) -> std::unique_ptr<IThankYouSecretary> {
        if (TISSNMARC21Adapter::IsISSNMARC21(MakeMARCFlagConnection(&connection)))
            return std::make_unique<TISSNThankYouSecretary>(&connection);
        return std::make_unique<TThankYouSecretary>(&connection);
    });
}

TThankYouLetterChoice::TThankYouLetterChoice(TComponent* owner, bool issn) : THalvexForm(owner), issn_(issn)
{
    SetName("ThankYouLetterChoice");
    SetCaption("Thank You Letter Choice");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    LetterRecipientEdit = new TEdit(this);
    LetterRecipientEdit->SetName("LetterRecipientEdit");
    LetterRecipientEdit->SetReadOnly(true);
    RecipientLabel = new TLabel(this);
    RecipientLabel->SetName("RecipientLabel");
    RecipientLabel->SetCaption("Letter Recipient:");
    RecipientLabel->SetFocusControl(LetterRecipientEdit);
    LetterFileListBox = new TListBox(this);
    LetterFileListBox->SetName("LetterFileListBox");
    ChooseLabel = new TLabel(this);
    ChooseLabel->SetName("ChooseLabel");
    ChooseLabel->SetCaption("Choose Letter:");
    ChooseLabel->SetFocusControl(LetterFileListBox);
    UseSameLetterCheckBox = new TCheckBox(this);
    UseSameLetterCheckBox->SetName("UseSameLetterCheckBox");
    UseSameLetterCheckBox->SetCaption("Use Same Letter for Other Recipients");
    UseSameLetterCheckBox->SetChecked(true);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    // The modal results are what ShowModal hands back; PrintLetters goes on with mrOk and stops at
    // anything else.
    OKButton->SetModalResult(mrOk);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(RecipientLabel);
    column.Add(LetterRecipientEdit);
    column.Add(ChooseLabel);
    column.Add(LetterFileListBox, 1);
    column.Add(UseSameLetterCheckBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    LetterFileListBox->SetMinSize(320, 160);

    // The list is filled at each showing, so when the dialog comes up for another recipient the
    // choice is back at the first template.
    OnShow = [this](TObject*) { FormShow(); };
}

void TThankYouLetterChoice::SetRecipient(const std::string& text) { LetterRecipientEdit->SetText(text); }

std::string TThankYouLetterChoice::GetLetterFile() const
{
    const int index = LetterFileListBox->GetItemIndex();
    // The list and paths_ are filled in step, so an index into one fits the other; -1, no
    // selection, gives an empty path.
    return index >= 0 && index < static_cast<int>(paths_.size()) ? paths_[static_cast<size_t>(index)] : std::string();
}

bool TThankYouLetterChoice::UseSameLetter() const { return UseSameLetterCheckBox->GetChecked(); }

void TThankYouLetterChoice::FormShow()
{
    // A user's own template hides a shipped one of the same name.
    std::vector<std::pair<std::string, std::string>> found;
    for (const std::string& folder : ThankYouTemplateFolders()) {
        std::error_code error;
        // With the error code passed, a folder that can't be opened gives an empty range instead
        // of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || entry.path().extension() != ".tyl") continue;
            // Both sides are bools and a mismatch is skipped: "ISSNPublisher.tyl" is listed when
            // issn_ is true, "Plain.tyl" when it is false. The capitals in the name must match.
            if ((name.find("ISSN") != std::string::npos) != issn_) continue;
            if (std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.first == name; }))
                found.emplace_back(name, entry.path().string());
        }
    }
    std::sort(found.begin(), found.end());
    paths_.clear();
    TStrings& items = LetterFileListBox->GetItems();
    items.Clear();
    for (const auto& [name, path] : found) {
        items.Add(name);
        paths_.push_back(path);
    }
    // Preselecting the first template makes OK usable at once. With no templates, -1 makes
    // GetLetterFile return an empty path, and PrintLetters then tells the user to select a letter.
    LetterFileListBox->SetItemIndex(paths_.empty() ? -1 : 0);
    SetActiveControl(LetterFileListBox);
}

}  // namespace halvex
