#include "client/cat/editor/add_tag_dialogs.h"

#include <algorithm>
#include <sstream>

#include "client/cat/editor/editor_services.h"
#include "client/protocol/records/catalogue/marc_labels.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/labeled_display_row.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

using namespace ui;

namespace {

std::string SectionMessage(const std::string& section, const std::string& key, const std::string& english) {
    const std::string text = TranslateMessage(section, key);
    return text.empty() ? english : text;
}

bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---- Add Tag

TAddTagDlg::TAddTagDlg(TComponent* owner) : THalvexForm(owner) {
    SetUniqueName("AddTagDlg");
    SetCaption("Add Tag");
    SetKeyPreview(true);
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetPosition(TPosition::poScreenCenter);

    TagGroup = new TGroupBox(this);
    TagGroup->SetName("TagGroup");
    TagGroup->SetCaption("Tag Identification:");
    TagNumberLabel = new TLabel(this);
    TagNumberLabel->SetName("TagNumberLabel");
    TagNumberLabel->SetCaption("Enter Tag Number:");
    TagNumberEdit = new TEdit(this);
    TagNumberEdit->SetName("TagNumberEdit");
    TagNumberEdit->SetHelpContext(166);
    TagNumberEdit->OnChange = [this](TObject*) { TagNumberEditChange(); };
    TagIndicatorsLabel = new TLabel(this);
    TagIndicatorsLabel->SetName("TagIndicatorsLabel");
    TagIndicatorsLabel->SetCaption("Enter Tag Indicators:");
    TagIndicatorsEdit = new TEdit(this);
    TagIndicatorsEdit->SetName("TagIndicatorsEdit");
    TagIndicatorsEdit->SetHelpContext(167);
    TagNumberLabel->SetFocusControl(TagNumberEdit);
    TagIndicatorsLabel->SetFocusControl(TagIndicatorsEdit);
    auto& fields = TagGroup->SetFormLayout();
    fields.AddRow(TagNumberLabel, TagNumberEdit);
    fields.AddRow(TagIndicatorsLabel, TagIndicatorsEdit);

    TagPositionRadioGroup = new TRadioGroup(this);
    TagPositionRadioGroup->SetName("TagPositionRadioGroup");
    TagPositionRadioGroup->SetCaption("Tag Position:");
    TagPositionRadioGroup->GetItems().Add("Place in sorted order");
    TagPositionRadioGroup->GetItems().Add("Place after current cursor");
    TagPositionRadioGroup->SetItemIndex(0);
    TagPositionRadioGroup->SetHelpContext(168);

    OKBtn = new TButton(this);
    OKBtn->SetName("OKBtn");
    OKBtn->SetCaption("OK");
    OKBtn->SetDefault(true);
    OKBtn->SetHelpContext(169);
    OKBtn->OnClick = [this](TObject*) { OKBtnClick(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);
    CancelBtn->SetHelpContext(170);

    auto& column = SetColumnLayout();
    column.Add(TagGroup);
    column.Add(TagPositionRadioGroup);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(TagNumberEdit);

    IgnoreSortTag = TCatalogingRegistryInterface().GetIgnoreOvelSORTTag();
    if (IgnoreSortTag) FixSorted();
    OnShow = [this](TObject*) {
        SetActiveControl(TagNumberEdit);
        TagNumberEdit->SetFocus();
        TagNumberEdit->SelectAll();
    };
}

void TAddTagDlg::SetTagNumber(const std::string& text) {
    InitialTagNumber = AllDigits(text) ? std::stoi(text) : -1;
    TagNumberEdit->SetText(text);
    TagNumberEditChange();
    TagNumberEdit->SelectAll();
}

std::string TAddTagDlg::GetTagNumber() const { return TagNumberEdit->GetText(); }
void TAddTagDlg::SetIndicators(const std::string& text) {
    if (TagIndicatorsEdit->GetEnabled()) TagIndicatorsEdit->SetText(text);
}
std::string TAddTagDlg::GetIndicators() const { return TagIndicatorsEdit->GetText(); }
void TAddTagDlg::SetTagPosition(bool afterCursor) { TagPositionRadioGroup->SetItemIndex(afterCursor ? 1 : 0); }
bool TAddTagDlg::GetTagPosition() const { return TagPositionRadioGroup->GetItemIndex() == 1; }
void TAddTagDlg::EnablePosition() { TagPositionRadioGroup->SetEnabled(true); }

void TAddTagDlg::FixSorted() {
    TagPositionRadioGroup->SetItemIndex(0);
    TagPositionRadioGroup->SetEnabled(false);
}

void TAddTagDlg::SetHoldingsMode(int upperTagNumber) {
    HoldingsMode = true;
    UpperTagNumber = upperTagNumber;
    TagNumberEditChange();
}

void TAddTagDlg::SetRecordKind(int recordKind, ITagPermissionApplierPtr applier) {
    recordKind_ = recordKind;
    applier_ = std::move(applier);
}

void TAddTagDlg::TagNumberEditChange() {
    const std::string text = TagNumberEdit->GetText();
    const int n = AllDigits(text) && text.size() <= 9 ? std::stoi(text) : 0;
    // Control fields have no indicators.
    if (n > 9) {
        TagIndicatorsEdit->SetEnabled(true);
        TagIndicatorsEdit->SetColor(clWindow);
    } else {
        TagIndicatorsEdit->SetText("");
        TagIndicatorsEdit->SetEnabled(false);
        TagIndicatorsEdit->SetColor(clBtnFace);
    }
    if (IgnoreSortTag) FixSorted();
    else if (!HoldingsMode || (InitialTagNumber != -1 && InitialTagNumber <= n && n <= UpperTagNumber))
        EnablePosition();
    else
        FixSorted();
}

std::string TAddTagDlg::CheckEntry() {
    const std::string number = TagNumberEdit->GetText();
    if (number.empty()) return SectionMessage("TAddTagDlg", "NoTagNumber", "The tag number is required.");
    if (!AllDigits(number))
        return SectionMessage("TAddTagDlg", "TagNumberNotNumeric", "The tag number must be numeric.");
    if (number.size() > 3)
        return SectionMessage("TAddTagDlg", "TagNumberTooLarge", "The tag number must not exceed three digits.");
    if (TagIndicatorsEdit->GetText().size() > 2)
        return SectionMessage("TAddTagDlg", "TagIndicatorsTooLarge", "The tag indicators must not exceed two digits.");
    bool allowed = true;
    std::istringstream hidden(TCatalogingRegistryInterface().GetTagsToNotShowInMARCEditor());
    for (std::string tag; hidden >> tag;)
        if (tag == number) allowed = false;
    if (allowed && applier_ && recordKind_ >= 0)
        allowed = applier_->CanAddTag(static_cast<std::uint8_t>(recordKind_), std::stoi(number));
    if (!allowed) {
        const std::string text = GetText("", "TagNumberNotAllowed", "Caption");
        return text.empty() ? "Sorry, a tag with this number cannot be added to the record" : text;
    }
    return {};
}

void TAddTagDlg::OKBtnClick() {
    const std::string failure = CheckEntry();
    if (failure.empty()) {
        SetModalResult(mrOk);
        return;
    }
    MessageDlg(failure, TMsgDlgType::mtError, mbOK);
    TagNumberEdit->SetFocus();
    TagNumberEdit->SelectAll();
}

// ---- Add Field

TAddFieldDlg::TAddFieldDlg(TComponent* owner) : THalvexForm(owner) {
    SetUniqueName("AddFieldDlg");
    SetCaption("Add Field");
    SetKeyPreview(true);
    SetMinSize(278, 434);

    FieldLabelGroupBox = new TGroupBox(this);
    FieldLabelGroupBox->SetName("FieldLabelGroupBox");
    FieldLabelGroupBox->SetCaption("Field Label");
    FieldLabelListBox = new TListBox(this);
    FieldLabelListBox->SetName("FieldLabelListBox");
    FieldLabelListBox->SetHelpContext(304);
    FieldLabelListBox->OnClick = [this](TObject*) { FieldLabelListBoxClick(); };
    FieldLabelGroupBox->SetColumnLayout().Add(FieldLabelListBox, 1);

    FieldPlacementGroupBox = new TRadioGroup(this);
    FieldPlacementGroupBox->SetName("FieldPlacementGroupBox");
    FieldPlacementGroupBox->SetCaption("Field Placement");
    FieldPlacementGroupBox->GetItems().Add("Insert new field ABOVE current field");
    FieldPlacementGroupBox->GetItems().Add("Insert new field BELOW current field");
    FieldPlacementGroupBox->SetItemIndex(1);
    FieldPlacementGroupBox->SetHelpContext(619);
    FieldAssociationGroupBox = new TRadioGroup(this);
    FieldAssociationGroupBox->SetName("FieldAssociationGroupBox");
    FieldAssociationGroupBox->SetCaption("Field Association");
    FieldAssociationGroupBox->GetItems().Add("Associate new field with current field");
    FieldAssociationGroupBox->GetItems().Add("Do NOT associate new field with current field");
    FieldAssociationGroupBox->SetItemIndex(0);
    FieldAssociationGroupBox->SetHelpContext(620);

    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->SetModalResult(mrOk);
    OKButton->SetHelpContext(621);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    auto& column = SetColumnLayout();
    column.Add(FieldLabelGroupBox, 1);
    column.Add(FieldPlacementGroupBox);
    column.Add(FieldAssociationGroupBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(FieldLabelListBox);
    Place();
}

TAddFieldDlg::~TAddFieldDlg() = default;

void TAddFieldDlg::Place() {
    const TRect main = EditorHost().GetMainWindowRect();
    const TRect screen = Screen().GetWorkArea();
    const int top = (main.Bottom > main.Top ? main.Bottom : screen.Top) + 30;
    const int height = std::max(434, (screen.Bottom - screen.Top) - top - 30);
    const int width = std::max(278, GetWidth());
    SetBounds(screen.Left + (screen.Right - screen.Left) / 2 - width / 2, top, width, height);
}

void TAddFieldDlg::SetLabels(std::unique_ptr<TMARCLabels> labels) { labels_ = std::move(labels); }

void TAddFieldDlg::LoadLabels(const std::string& languageName) {
    int kind = 0;
    if (currentRow_ && currentRow_->GetTag() && currentRow_->GetTag()->GetOwner())
        kind = currentRow_->GetTag()->GetOwner()->GetRecordKind();
    try {
        if (!labels_) labels_ = std::make_unique<TMARCLabels>();
        const std::vector<std::string> languages = labels_->LanguageNames();
        if (std::find(languages.begin(), languages.end(), languageName) != languages.end())
            labels_->SelectLanguage(languageName);
        else if (!languages.empty())
            labels_->SelectLanguage(languages.front());
        try {
            labels_->SetCurrentFormat(kind);
        } catch (const std::exception&) {
            // a kind without labels keeps the default format's
        }
    } catch (const std::exception&) {
        labels_.reset();
    }
}

void TAddFieldDlg::ListLabels(const std::vector<TListed>& labels) {
    listed_ = labels;
    FieldLabelListBox->Clear();
    for (const TListed& label : listed_) FieldLabelListBox->GetItems().Add(label.Text);
}

void TAddFieldDlg::FieldLabelListBoxClick() { UpdateAssociation(); }

void TAddFieldDlg::UpdateAssociation() {
    const int index = FieldLabelListBox->GetItemIndex();
    if (index < 0 || index >= static_cast<int>(listed_.size())) {
        FieldAssociationGroupBox->SetItemIndex(-1);
        FieldAssociationGroupBox->SetEnabled(false);
        if (FieldLabelListBox->GetVisible()) OKButton->SetEnabled(!listed_.empty() && index >= 0);
        return;
    }
    const TListed& label = listed_[static_cast<std::size_t>(index)];
    const TMARCTag* field = currentRow_ ? currentRow_->GetTag() : nullptr;
    bool associate = field && label.Tag == field->GetTagCode();
    if (associate && !label.Repeatable && field->CountSubfields(label.Subfield) > 0) associate = false;
    FieldAssociationGroupBox->SetItemIndex(associate ? 0 : 1);
    FieldAssociationGroupBox->SetEnabled(associate);
    OKButton->SetEnabled(true);
}

void TAddFieldDlg::TakeSelectedAnswer() {
    const int index = FieldLabelListBox->GetItemIndex();
    if (index < 0 || index >= static_cast<int>(listed_.size())) return;
    const TListed& label = listed_[static_cast<std::size_t>(index)];
    answer_ = {label.Text, label.Tag, label.Subfield, label.Repeatable};
}

TModalResult TAddFieldDlg::ShowForNewField(const TMARCDisplayRow* currentRow, const std::string& languageName) {
    currentRow_ = currentRow;
    LoadLabels(languageName);
    std::vector<TListed> all;
    if (labels_) {
        const std::vector<std::string> texts = labels_->LabelTexts();
        for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
            const std::string subfield = labels_->GetLabelSubfield(i);
            all.push_back({texts[static_cast<std::size_t>(i)], labels_->GetLabelTag(i),
                           subfield.empty() ? ' ' : subfield[0], labels_->GetLabelRepeatable(i) == "R"});
        }
    }
    ListLabels(all);
    if (all.empty()) {
        FieldLabelListBox->SetEnabled(false);
        FieldPlacementGroupBox->SetItemIndex(-1);
        FieldPlacementGroupBox->SetEnabled(false);
        FieldAssociationGroupBox->SetItemIndex(-1);
        FieldAssociationGroupBox->SetEnabled(false);
        OKButton->SetEnabled(false);
    } else {
        FieldLabelListBox->SetItemIndex(0);
        UpdateAssociation();
    }
    const TModalResult result = ShowModal();
    if (!all.empty()) TakeSelectedAnswer();
    return result;
}

TModalResult TAddFieldDlg::ShowForPaste(const TMARCDisplayRow* currentRow, const TMARCDisplayRow& storedRow) {
    currentRow_ = currentRow;
    // No list: the stored row brings its label.
    FieldLabelGroupBox->Hide();
    SetHeight(std::max(200, GetHeight() - FieldLabelGroupBox->GetHeight()));
    answer_ = {};
    if (auto* labelled = dynamic_cast<const TLabeledDisplayRow*>(&storedRow)) answer_.Label = labelled->Label;
    if (storedRow.GetTag()) answer_.TagCode = storedRow.GetTag()->GetTagCode();
    if (auto* row = dynamic_cast<const TFieldDisplayRow*>(&storedRow)) {
        answer_.SubfieldCode = row->SubfieldCode;
        answer_.Repeatable = row->Repeatable;
    } else if (auto* attached = dynamic_cast<const TAttachedFieldDisplayRow*>(&storedRow)) {
        answer_.SubfieldCode = attached->SubfieldCode;
        answer_.Repeatable = attached->Repeatable;
    }
    listed_ = {{answer_.Label, answer_.TagCode, answer_.SubfieldCode, answer_.Repeatable}};
    FieldLabelListBox->GetItems().Add(answer_.Label);
    FieldLabelListBox->SetItemIndex(0);
    UpdateAssociation();
    return ShowModal();
}

TModalResult TAddFieldDlg::ShowForHeading(const TMARCDisplayRow* currentRow, const std::string& languageName,
                                          const TMARCTag& field) {
    currentRow_ = currentRow;
    LoadLabels(languageName);
    const char first = field.GetSubfieldCount() > 0 ? field.GetSubfieldCodeAt(0) : ' ';
    std::vector<TListed> fitting;
    int selected = -1;
    if (labels_) {
        const std::vector<std::string> texts = labels_->LabelTexts();
        for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
            const std::string subfield = labels_->GetLabelSubfield(i);
            if (subfield.empty() || subfield[0] != first) continue;
            const std::string tag = labels_->GetLabelTag(i);
            if (selected < 0 && tag == field.GetTagCode()) selected = static_cast<int>(fitting.size());
            fitting.push_back({texts[static_cast<std::size_t>(i)], tag, first, labels_->GetLabelRepeatable(i) == "R"});
        }
    }
    if (fitting.empty()) {
        MessageDlg(SectionMessage("TAddFieldDlg", "NoAuthorityHeadingFields",
                                  "No fields are defined for the authority header's first subfield. Until such a "
                                  "field is defined with the Label Editor, Take Authority cannot be performed while "
                                  "the editor is in Use Labels mode."),
                   TMsgDlgType::mtError, mbOK);
        return mrCancel;
    }
    ListLabels(fitting);
    FieldLabelListBox->SetItemIndex(selected);
    // OK needs a label: the per-subfield labels are made for its tag.
    UpdateAssociation();
    const TModalResult result = ShowModal();
    TakeSelectedAnswer();
    headingLabels_.clear();
    if (result == mrOk && !answer_.TagCode.empty()) {
        const int tagNumber = std::stoi(answer_.TagCode);
        for (int i = 0; i < field.GetSubfieldCount(); ++i) {
            const char code = field.GetSubfieldCodeAt(i);
            if (i == 0) headingLabels_.push_back({answer_.Label, labels_->IsRepeatable(tagNumber, code)});
            else headingLabels_.push_back({labels_->GetLabel(tagNumber, code), labels_->IsRepeatable(tagNumber, code)});
        }
    }
    return result;
}

int TAddFieldDlg::GetFieldPlacement() const { return FieldPlacementGroupBox->GetItemIndex() == 0 ? 1 : 0; }
int TAddFieldDlg::GetFieldAssociation() const { return FieldAssociationGroupBox->GetItemIndex() == 0 ? 1 : 0; }

}  // namespace halvex
