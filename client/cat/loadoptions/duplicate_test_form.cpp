/*
 * Runs the dialog in which the user composes or edits one duplicate test: the MARC tags to compare
 * and the action to take on a match. The caller creates the form, narrows the tag list with one of
 * the set-up methods, may add the cataloguing-level actions, and passes an existing line to
 * SetTestText to edit it. After OK, GetTestText gives the line back in the format of the load
 * options' display lists. The position of an entry in the action list serves as its action code,
 * so the order in which entries are added matters.
 */
#include "client/cat/loadoptions/duplicate_test_form.h"

#include "client/cat/cat_modules.h"
#include "client/cat/load_options.h"
#include "client/parameters/parameter_flags.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/text_fit.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

namespace {

// The tags of every group, before a set-up.
const std::vector<std::string> kAllDominantTags = {"001", "010", "015", "016", "020", "022", "035", "1xx"};

// Tag is the key that AddComboBoxChange looks up, Message the name under which the text is
// registered as a form message, Text its wording.
struct TTagDescription {
    const char* Tag;
    const char* Message;
    const char* Text;
};

// A tag offered in the list but missing here would leave the description empty. "bib015" is not a
// tag: it is the key for 015 in a form set up for bibliographic records, where subfield 2 must
// match as well.
const TTagDescription kTagDescriptions[] = {
    {"001", "DescriptionOf001Test",
     "This occurs when the incoming record has an 001 tag that begins with \"ovel.\"  At this point, a record number "
     "is computed from the remainder of the 001 tag.  Also, the beginning of the 003 tag is checked against the value "
     "expected for the current database.  If the 001 starts with \"ovel,\" the 003 tag begins like the database "
     "records, and the computed record number exists in the database, then an 001 duplication exists."},
    {"010", "DescriptionOf010Test2",
     "Subfield 'a' in the 010 tag of an incoming record must match the subfield 'a' in the 010 tag of an existing "
     "record."},
    {"015", "DescriptionOf015Test2",
     "Subfield 'a' in the 015 tag of an incoming record must match the subfield 'a' in the 015 tag of an existing "
     "record."},
    {"bib015", "DescriptionOfBib015",
     "Subfield 'a' and subfield '2' in the 015 tag of an incoming record must match the subfield 'a' and subfield '2' "
     "in the 015 tag of an existing record."},
    {"016", "DescriptionOf016Test2",
     "Subfield 'a' in the 016 tag of an incoming record must match the subfield 'a' in the 016 tag of an existing "
     "record."},
    {"020", "DescriptionOf020Test3",
     "Subfield 'a' in the 020 tag of an incoming record must match the subfield 'a' in the 020 tag of an existing "
     "record."},
    {"022", "DescriptionOf022Test2",
     "Subfield 'a' in the 022 tag of an incoming record must match the subfield 'a' in the 022 tag of an existing "
     "record."},
    {"024", "DescriptionOf024Test",
     "Subfield 'a' and 1st indicator value in the 024 tag of an incoming record must match the subfield 'a' and 1st "
     "indicator value in the 024 tag of an existing record. "},
    {"028", "DescriptionOf028Test",
     "Subfield 'a' and 1st indicator value in the 028 tag of an incoming record must match the subfield 'a' and 1st "
     "indicator value in the 028 tag of an existing record. "},
    {"035", "DescriptionOf035Test3",
     "Subfield 'a' in the 035 tag (either original or system created from the 001 and 003 tags) of an incoming "
     "record must match the subfield 'a' in the 035 tag of an existing record."},
    {"1xx", "DescriptionOf1xxTest",
     "Subfield 'a' in the 1xx tag of an incoming record must match the subfield 'a' in the 1xx tag of an existing "
     "record."},
};

// The entries of the action list, by code.
const char* const kActionEntries[] = {
    "Ignore record and leave database unchanged",
    "Replace duplicate record in database with incoming record",
    "Save incoming record in error state for later processing",
    "Remove duplicate record in database and discard incoming record",
    "Merge duplicate record in database with incoming record",
};

}  // namespace

TAddDuplicateTestForm::TAddDuplicateTestForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("AddDuplicateTestForm");
    SetCaption("Add Duplicate Test");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);

    DominantTagsGroupBox = new TGroupBox(this);
    DominantTagsGroupBox->SetName("DominantTagsGroupBox");
    DominantTagsGroupBox->SetCaption("Dominant Tags");
    DominantTagListBox = new TListBox(this);
    DominantTagListBox->SetName("DominantTagListBox");
    DominantTagListBox->SetMinSize(90, 110);
    AddComboBox = new TComboBox(this);
    AddComboBox->SetName("AddComboBox");
    AddComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    AddComboBox->OnChange = [this](TObject*) { AddComboBoxChange(); };
    AddButton = new TButton(this);
    AddButton->SetName("AddButton");
    AddButton->SetCaption("&Add:");
    AddButton->OnClick = [this](TObject*) { AddButtonClick(); };
    DeleteButton = new TButton(this);
    DeleteButton->SetName("DeleteButton");
    DeleteButton->SetCaption("&Delete");
    DeleteButton->OnClick = [this](TObject*) { DeleteButtonClick(); };
    TagDescriptionMemo = new TMemo(this);
    TagDescriptionMemo->SetName("TagDescriptionMemo");
    TagDescriptionMemo->SetReadOnly(true);
    TagDescriptionMemo->SetWordWrap(true);
    TagDescriptionMemo->SetTabStop(false);
    TagDescriptionMemo->SetColor(clBtnFace);
    TagDescriptionMemo->SetMinSize(300, 110);

    ActionGroupBox = new TGroupBox(this);
    ActionGroupBox->SetName("ActionGroupBox");
    ActionGroupBox->SetCaption("Action");
    ActionComboBox = new TComboBox(this);
    ActionComboBox->SetName("ActionComboBox");
    ActionComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    // Index and action code are the same number: entry 1 replaces, entry 4 merges. A new entry put
    // between these would shift the codes that GetTestText turns into text.
    for (const char* entry : kActionEntries) ActionComboBox->GetItems().Add(entry);
    ActionComboBox->OnChange = [this](TObject*) { ActionComboBoxChange(); };
    MergeNameEdit = new TEdit(this);
    MergeNameEdit->SetName("MergeNameEdit");
    MergeNameLabel = new TLabel(this);
    MergeNameLabel->SetName("MergeNameLabel");
    MergeNameLabel->SetCaption("&Merge Name:");
    MergeNameLabel->SetFocusControl(MergeNameEdit);

    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    // OK has no modal result set here, unlike Cancel: OKButtonClick sets it once the input has
    // passed its checks, and until then the dialog stays open.
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    DominantTagPresent =
        new TMessageString(this, "DominantTagPresent", "That dominant tag is already present in the test.");
    SelectBeforeDelete =
        new TMessageString(this, "SelectBeforeDelete", "Select the dominant tag you wish to delete first.");
    EditDuplicateTest = new TMessageString(this, "EditDuplicateTest", "Edit Duplicate Test");
    MustHaveAtLeastOneDominantTag =
        new TMessageString(this, "MustHaveAtLeastOneDominantTag", "You must specify at least one dominant tag.");
    BadMergeName = new TMessageString(this, "BadMergeName",
                                      "A merge name cannot be blank and cannot have spaces or curly braces.");
    // The pointers are not kept because AddComboBoxChange finds these messages by name.
    for (const TTagDescription& description : kTagDescriptions)
        new TMessageString(this, description.Message, description.Text);

    {
        auto& row = DominantTagsGroupBox->SetRowLayout();
        auto& tags = row.AddColumn();
        tags.Add(DominantTagListBox, 1);
        auto& choice = tags.AddRow();
        choice.Add(AddButton);
        choice.Add(AddComboBox, 1);
        tags.Add(DeleteButton);
        row.Add(TagDescriptionMemo, 1);
    }
    {
        auto& form = ActionGroupBox->SetFormLayout();
        form.AddRow(ActionComboBox);
        form.AddRow(MergeNameLabel, MergeNameEdit);
    }
    auto& column = SetColumnLayout();
    column.Add(DominantTagsGroupBox, 1);
    column.Add(ActionGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    // "Add:" stands before its list but follows it on Tab: the tag is chosen
    // first, then added.
    SetTabOrder({DominantTagListBox, AddComboBox, AddButton, DeleteButton, ActionComboBox, MergeNameEdit, OKButton,
                 CancelButton});

    FillTags(kAllDominantTags);
    EnableMergeName(false);
    SetActiveControl(AddComboBox);
    // The first selection waits for showing, since the caller may still change the tags, the
    // actions and the test after construction.
    OnShow = [this](TObject*) { FormShow(); };
}

// GetTestText and SetTestText both take the joining text from here, so a line is taken apart the
// way it was joined. Getting the name itself back from GetComponentMessage is taken to mean that
// the owner has no such message.
std::string TAddDuplicateTestForm::AndText() const
{
    // A caller without the message joins the tags as the load options window does.
    const std::string text = GetComponentMessage(GetOwner(), "AndWithSpaces");
    return text == "AndWithSpaces" ? " and " : text;
}

void TAddDuplicateTestForm::FillTags(const std::vector<std::string>& tags)
{
    TStrings& items = AddComboBox->GetItems();
    items.Clear();
    for (const std::string& tag : tags) items.Add(tag);
}

// 015, 024 and 028 are offered only when their index flags are set. With all three clear the list
// is 001, 010, 020, 022, 035; the others are pushed at the points that keep the list in tag order.
void TAddDuplicateTestForm::SetUpForBibliographic()
{
    bibliographic_ = true;
    std::vector<std::string> tags = {"001", "010"};
    if (TIndexNationalBibNumberFlag::IsSet()) tags.push_back("015");
    tags.insert(tags.end(), {"020", "022"});
    if (TIndexOtherStandardIdentifierFlag::IsSet()) tags.push_back("024");
    if (TIndexPublisherNumberFlag::IsSet()) tags.push_back("028");
    tags.push_back("035");
    FillTags(tags);
}

void TAddDuplicateTestForm::SetUpForAuthority() { FillTags({"010", "035", "1xx"}); }

void TAddDuplicateTestForm::SetUpForPatron() { FillTags({"001", "015", "016"}); }

// Must run once, and before SetTestText: the two entries follow the five of the constructor and so
// land at 5 and 6, the codes of these actions. The weaker one has to come first, as its code is 5.
void TAddDuplicateTestForm::AddCatalogingLevelActions()
{
    ActionComboBox->GetItems().Add(TDuplicateTestsModule::GetKeepWeakerRecordText());
    ActionComboBox->GetItems().Add(TDuplicateTestsModule::GetKeepStrongerRecordText());
}

void TAddDuplicateTestForm::FormShow()
{
    if (AddComboBox->GetItems().GetCount() > 0) AddComboBox->SetItemIndex(0);
    AddComboBoxChange();
    // An action chosen by SetTestText is kept. Otherwise the form proposes 1, replacing the
    // duplicate, and the handler call brings the merge name edit in line with it.
    if (ActionComboBox->GetItemIndex() < 0) {
        ActionComboBox->SetItemIndex(1);
        ActionComboBoxChange();
    }
}

void TAddDuplicateTestForm::AddComboBoxChange()
{
    // Cleared first, so a tag without an entry in the table shows nothing instead of the previous
    // description.
    TagDescriptionMemo->Clear();
    std::string tag = AddComboBox->GetText();
    if (tag == "015" && bibliographic_) tag = "bib015";
    for (const TTagDescription& description : kTagDescriptions)
        if (tag == description.Tag)
            TagDescriptionMemo->SetText(GetComponentMessage(this, description.Message));
}

void TAddDuplicateTestForm::AddButtonClick()
{
    const std::string tag = AddComboBox->GetText();
    if (tag.empty()) return;
    TStrings& tags = DominantTagListBox->GetItems();
    if (tags.IndexOf(tag) >= 0) {
        MessageDlg(GetFormMessage(this, DominantTagPresent), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    tags.Add(tag);
}

void TAddDuplicateTestForm::DeleteButtonClick()
{
    const int index = DominantTagListBox->GetItemIndex();
    if (index < 0) {
        MessageDlg(GetFormMessage(this, SelectBeforeDelete), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    DominantTagListBox->GetItems().Delete(index);
}

// Disabling also wipes the name, so going from merge to another action and back means typing it
// again.
void TAddDuplicateTestForm::EnableMergeName(bool enable)
{
    if (!enable) MergeNameEdit->Clear();
    MergeNameEdit->SetEnabled(enable);
    MergeNameEdit->SetColor(enable ? clWindow : clBtnFace);
}

void TAddDuplicateTestForm::ActionComboBoxChange() { EnableMergeName(ActionComboBox->GetItemIndex() == kMergeAction); }

void TAddDuplicateTestForm::OKButtonClick()
{
    if (DominantTagListBox->GetItems().GetCount() == 0) {
        MessageDlg(GetFormMessage(this, MustHaveAtLeastOneDominantTag), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The name is checked only for the merge action. A brace in it would upset the stored form
    // "035{BOOKS}", where braces mark where the action begins and ends.
    if (ActionComboBox->GetItemIndex() == kMergeAction && !IsMergeName(MergeNameEdit->GetText())) {
        MessageDlg(GetFormMessage(this, BadMergeName), TMsgDlgType::mtError, mbOK);
        return;
    }
    SetModalResult(mrOk);
}

// With tags 020 and 022 and action 1 this gives "020 and 022 - Replace old record". The text after
// the dash is the module's short action text, not the longer entry of the action list, because
// SetTestText compares against the short one.
std::string TAddDuplicateTestForm::GetTestText() const
{
    const TStrings& tags = DominantTagListBox->GetItems();
    std::string line;
    for (int i = 0; i < tags.GetCount(); ++i) line += (i ? AndText() : "") + tags[i];
    if (tags.GetCount() > 0) line += " - ";
    const int action = ActionComboBox->GetItemIndex();
    if (action == kMergeAction)
        line += MergeNameEdit->GetText();
    else if (action >= 0)
        line += TDuplicateTestsModule::GetActionText(std::to_string(action));
    return line;
}

// The reverse of GetTestText. It replaces the tags and action the form held and marks the form as
// editing through its caption.
void TAddDuplicateTestForm::SetTestText(const std::string& line)
{
    SetCaption(GetFormMessage(this, EditDuplicateTest));
    // The first " - " ends the tags. Without one, find gives npos: substr then takes the whole
    // line as tags, and the action stays empty.
    const size_t dash = line.find(" - ");
    std::string tags = line.substr(0, dash);
    const std::string action = dash == std::string::npos ? std::string() : line.substr(dash + 3);
    // Removing the joining text leaves the tags run together: "020 and 022" becomes "020022".
    tags = TStringWizard::ReplaceText(tags, AndText(), "", TStringWizard::rfReplaceAll);
    TStrings& items = DominantTagListBox->GetItems();
    items.Clear();
    // Steps through in threes, giving "020" and "022". This relies on each tag being exactly three
    // characters long, which holds for "1xx" too.
    for (size_t at = 0; at < tags.size(); at += 3) items.Add(tags.substr(at, 3));
    // 4 is left out because a merge line carries the merge's name, not an action text.
    for (int code : {0, 1, 2, 3, 5, 6}) {
        if (action != TDuplicateTestsModule::GetActionText(std::to_string(code))) continue;
        // Codes 5 and 6 only where the dialog has them; showing then selects 1.
        ActionComboBox->SetItemIndex(code);
        EnableMergeName(false);
        return;
    }
    // No action text matched, so the text is taken as a merge's name: "035 - BOOKS" selects the
    // merge action and puts BOOKS in the edit.
    ActionComboBox->SetItemIndex(kMergeAction);
    EnableMergeName(true);
    MergeNameEdit->SetText(action);
}

}  // namespace halvex
