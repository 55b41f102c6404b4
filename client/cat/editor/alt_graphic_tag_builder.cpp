/*
 * Edits a copy of a field's subfields in a modal dialog and turns the saved copy into an 880
 * linked to that field. Edit880 remembers the field and the window, then opens the form; the form
 * fills its work list from the field, and Save hands the list and the script back to Build880.
 * Build880 takes the field and window from the builder's own pointers, so Edit880 or SetSource has
 * to come first. The script list and the Save handler share the order and text layout of
 * AltScripts.
 */
#include "client/cat/editor/alt_graphic_tag_builder.h"

#include <algorithm>
#include <cctype>

#include "client/cat/editor/editor_window.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/marc_display.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/message_lookup.h"

namespace halvex {

using namespace ui;

namespace {

std::string TwoDigits(int number) { return number < 10 ? "0" + std::to_string(number) : std::to_string(number); }

// Strips spaces but no other white space. Text of spaces alone returns early, because substr would
// throw on a start of npos.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ScriptName(const TAltScript& script) {
    const std::string text = TranslateMessage("Edit880TagForm", script.MessageName);
    return text.empty() ? script.Name : text;
}

}  // namespace

// The order matters: the combo is filled from this table and SaveButtonClick uses the item index
// to look up RightToLeft here. Each prefix needs a dash after its code, since the code is cut from
// the text before the first dash.
const std::vector<TAltScript>& AltScripts() {
    static const std::vector<TAltScript> scripts{
        {" (3 - ", "(3", true, "ArabicMessageString", "Arabic"},
        {" $1 - ", "$1", false, "CJKMessageString", "Chinese, Japanese, Korean"},
        {" (N - ", "(N", false, "CyrillicMessageString", "Cyrillic"},
        {" (S - ", "(S", false, "GreekMessageString", "Greek"},
        {" (2 - ", "(2", true, "HebrewMessageString", "Hebrew"},
        {" (B - ", "(B", false, "LatinMessageString", "Latin"},
    };
    return scripts;
}

// ---- TAltGraphicTagBuilder

void TAltGraphicTagBuilder::Edit880(TMARCTag& sourceTag, TEditorWindow& window) {
    sourceTag_ = &sourceTag;
    window_ = &window;
    // shared_from_this needs a builder that a shared_ptr owns, as Create makes it; one on the
    // stack would throw here.
    TEdit880TagForm::Execute(shared_from_this(), sourceTag);
}

// Reads the two characters after the first dash: "880-12" gives 12, while "880-7" gives -1 because
// a single digit is not accepted.
int TAltGraphicTagBuilder::LinkOccurrence(const std::string& subfield6) {
    const std::size_t dash = subfield6.find('-');
    if (dash == std::string::npos) return -1;
    // A dash at the very end is within substr's range and gives an empty string, which the length
    // test then turns away.
    const std::string digits = subfield6.substr(dash + 1, 2);
    if (digits.size() != 2 || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
        !std::isdigit(static_cast<unsigned char>(digits[1])))
        return -1;
    return std::stoi(digits);
}

// Takes the record on display, or the source field's owner when there is no display. Gaps are not
// filled: 880s numbered 01 and 03 give "04", and a record without any gives "01".
std::string TAltGraphicTagBuilder::NextOccurrence() const {
    int largest = 0;
    const TMARCDisplay* display = window_ ? window_->GetCurrentDisplay() : nullptr;
    const TMARCRec* record = display ? display->GetRecord() : (sourceTag_ ? sourceTag_->GetOwner() : nullptr);
    if (record)
        for (int i = 0; i < record->GetTagCount(); ++i)
            if (const auto* alt = dynamic_cast<const TAltGraphicsTag*>(record->GetTag(i)))
                largest = std::max(largest, alt->GetLinkOccurrence());
    return TwoDigits(largest + 1);
}

std::string TAltGraphicTagBuilder::GetOccurrence() const {
    if (sourceTag_ && sourceTag_->CountSubfields('6') > 0) {
        // An occurrence that is no number gets the next free one.
        const int own = LinkOccurrence(sourceTag_->GetRawSubfield('6', 0));
        if (own >= 0) return TwoDigits(own);
    }
    return NextOccurrence();
}

// With source field 100, no $6, 880s up to 02 and the script "(N", the new 880 gets "100-03/(N"
// and the source "880-03". Without a script the link ends after the occurrence.
void TAltGraphicTagBuilder::Build880(const TSubfieldList& subfields, const std::string& scriptCode, bool rightToLeft) {
    if (!sourceTag_ || !window_) return;
    // Worked out once, before either field changes, so that both ends of the link are built from
    // the same number.
    const std::string occurrence = GetOccurrence();
    std::string link = sourceTag_->GetTagCode() + "-" + occurrence;
    if (!scriptCode.empty()) {
        link += "/" + scriptCode;
        if (rightToLeft) link += "/r";
    }
    const std::string indicators = sourceTag_->GetIndicators();
    if (sourceTag_->CountSubfields('6') == 0) sourceTag_->InsertSubfieldAt(0, "6", "880-" + occurrence);
    if (!window_->AddTag("880", indicators, false, false, "", "")) return;
    // The new field is reached through the current row, so this relies on AddTag having moved
    // there; the tag number check keeps another field from being emptied below.
    TMARCDisplayRow* row = window_->GetCurrentRow();
    TMARCTag* alt = row ? row->GetTag() : nullptr;
    if (!alt || alt->GetTagNumber() != 880) return;
    // Subfield by subfield: a delimiter inside the data stays data.
    while (alt->GetSubfieldCount() > 0) alt->DeleteSubfieldAt(0);
    // The link goes in first, and the edited subfields follow from position 1 in the order of the
    // list.
    alt->InsertSubfieldAt(0, "6", link);
    int at = 1;
    for (const auto& [code, data] : subfields) alt->InsertSubfieldAt(at++, std::string(1, code), data);
    window_->RefreshDisplay();
}

// ---- TEdit880TagForm

TEdit880TagForm::TEdit880TagForm(TComponent* owner) : THalvexForm(owner) {
    SetName("Edit880TagForm");
    SetCaption("Edit 880 Tag");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    ScriptLabel = new TLabel(this);
    ScriptLabel->SetName("ScriptLabel");
    ScriptLabel->SetCaption("Script:");
    ScriptCombo = new TComboBox(this);
    ScriptCombo->SetName("ScriptCombo");
    ScriptCombo->SetStyle(TComboBoxStyle::csDropDownList);
    // An item reads like " (3 - Arabic"; SaveButtonClick cuts the script code back out of this
    // text.
    for (const TAltScript& script : AltScripts()) ScriptCombo->GetItems().Add(script.Prefix + ScriptName(script));
    // No script is preselected. Saving like this passes an empty code, and the link then has no
    // script part.
    ScriptCombo->SetItemIndex(-1);
    ScriptLabel->SetFocusControl(ScriptCombo);
    SubfieldTree = new TStringTree(this);
    SubfieldTree->SetName("SubfieldTree");
    SubfieldTree->AddColumn("Subfield", 70);
    SubfieldTree->AddColumn("Data", 360);
    SubfieldTree->SetHeaderVisible(true);
    SubfieldTree->SetMinSize(440, 160);
    // The tree asks for its text by row, so row n shows entry n of work_. A negative index becomes
    // a huge unsigned number and fails the range check too.
    SubfieldTree->OnGetText = [this](TObject*, TVirtualNode* node, int column, std::string& text) {
        const std::size_t index = static_cast<std::size_t>(node->Index());
        if (index >= work_.size()) return;
        text = column == 0 ? std::string(1, work_[index].first) : work_[index].second;
    };
    SubfieldTree->OnEditing = [](TObject*, TVirtualNode*, int column, bool& allowed) { allowed = column == 1; };
    SubfieldTree->OnNewText = [this](TObject*, TVirtualNode* node, int column, const std::string& text) {
        const std::size_t index = static_cast<std::size_t>(node->Index());
        if (column == 1 && index < work_.size()) work_[index].second = text;
    };
    // F2 edits the data: the code column cannot be edited.
    SubfieldTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState) {
        if (key != vk::F2) return;
        TVirtualNode* node = SubfieldTree->GetFocusedNode();
        if (!node) node = SubfieldTree->GetFirst();
        if (node) SubfieldTree->EditNode(node, 1);
        key = 0;
    };
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    SaveButton->SetDefault(true);
    SaveButton->OnClick = [this](TObject*) { SaveButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    OnShow = [this](TObject*) {
        if (TVirtualNode* first = SubfieldTree->GetFirst()) {
            SubfieldTree->SetFocusedNode(first);
            SubfieldTree->EditNode(first, 1);
        }
        SetActiveControl(ScriptCombo);
    };

    auto& column = SetColumnLayout();
    auto& script = column.AddRow();
    script.Add(ScriptLabel);
    script.Add(ScriptCombo, 1);
    column.Add(SubfieldTree, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
}

// Leaves out the first $6, since Build880 writes a new link; a further $6 is kept as ordinary
// data. A field with $6, $a and $b gives two rows, $a and $b.
void TEdit880TagForm::Load(const IAltGraphicTagBuilderPtr& builder, TMARCTag& sourceTag) {
    builder_ = builder;
    work_.clear();
    bool linkSkipped = false;
    for (int i = 0; i < sourceTag.GetSubfieldCount(); ++i) {
        const char code = sourceTag.GetSubfieldCodeAt(i);
        if (code == '6' && !linkSkipped) {
            linkSkipped = true;
            continue;
        }
        work_.emplace_back(code, sourceTag.GetRawSubfieldAt(i));
    }
    SubfieldTree->Clear();
    SubfieldTree->SetRootNodeCount(static_cast<int>(work_.size()));
}

void TEdit880TagForm::SaveButtonClick() {
    // Typed text reaches work_ through OnNewText, so an open edit has to end before the list is
    // handed over.
    if (SubfieldTree->IsEditing()) SubfieldTree->EndEditNode();
    std::string scriptCode;
    bool rightToLeft = false;
    const int index = ScriptCombo->GetItemIndex();
    if (index >= 0 && index < static_cast<int>(AltScripts().size())) {
        const std::string text = ScriptCombo->GetItems()[index];
        // " (3 - Arabic" is cut before the dash to " (3 " and trimmed to "(3".
        scriptCode = Trimmed(text.substr(0, text.find('-')));
        rightToLeft = AltScripts()[static_cast<std::size_t>(index)].RightToLeft;
    }
    if (builder_) builder_->Build880(work_, scriptCode, rightToLeft);
    SetModalResult(mrOk);
}

// Frees the form before returning, so the result is read out first; the edited subfields have by
// then gone to the builder.
TModalResult TEdit880TagForm::Execute(const IAltGraphicTagBuilderPtr& builder, TMARCTag& sourceTag) {
    auto* form = new TEdit880TagForm(&Application());
    form->Load(builder, sourceTag);
    const TModalResult result = form->ShowModal();
    TComponent::Free(form);
    return result;
}

}  // namespace halvex
