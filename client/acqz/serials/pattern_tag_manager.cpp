/*
 * Lets a pattern editor work on one 853 of a record by way of two copies: a working field that
 * each Apply rebuilds from the editor, and a saved field that keeps the state to return to. The
 * constructor makes both and sees to it that the saved field has a $8, since later steps find the
 * record's field by that number. EditPattern runs the editor modally; Apply and WriteBack run
 * inside that call, and Restore follows a Cancel. The saved field does not change after
 * construction.
 */
#include "client/acqz/serials/pattern_tag_manager.h"

#include <algorithm>

#include "client/acqz/serials/pattern_editor_form.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/serials/serials_chrono_utils.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_pattern_tag_visitor.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int kPatternTag = 853;
constexpr const char* kNewPatternIndicators = "33";

// The link number of a $8: the part before a "." read as a whole number;
// 0 when it is none.
long long PatternLinkNumber(const std::string& link)
{
    long long value = 0;
    // "1.1" gives 1. Without a "." find returns npos and the whole text is read. The 0 for other
    // texts cannot raise the maximum taken in AssignLinkNumber.
    return ReadSerialsInteger(TrimSerialsText(link.substr(0, link.find('.'))), value) ? value : 0;
}

// The target takes the source's indicators and subfields.
void ReplacePatternField(TMARCTag& target, const TMARCTag& source)
{
    target.SetIndicators(source.GetIndicators());
    while (target.GetSubfieldCount() > 0) target.DeleteSubfieldAt(0);
    // The target is empty by now, so each insert at i appends and keeps the source's order. Source
    // and target must be different fields, or the loop above would have emptied both.
    for (int i = 0; i < source.GetSubfieldCount(); ++i)
        target.InsertSubfieldAt(i, std::string(1, source.GetSubfieldCodeAt(i)), source.GetSubfieldAt(i));
}

}  // namespace

TSerialsPatternTagManager::TSerialsPatternTagManager(TMARCRec& record, ui::TComponent* owner, TMARCTag* field)
    : record_(record), owner_(owner)
{
    if (field) {
        HX_ASSERT(field->GetTagNumber() == kPatternTag, "PatternTagManager: the field must be an 853");
        workingField_ = field->Clone();
        if (workingField_->CountSubfields('8') == 0) {
            // Written into the record's own field, not a copy, and before savedField_ is taken: a
            // Cancel therefore keeps the new number.
            AssignLinkNumber(*field);
            workingField_ = field->Clone();
        }
        savedField_ = field->Clone();
        fieldIndex_ = record_.GetTagOccurrence(field);
        isNew_ = false;
    } else {
        // Unknown compressibility, unverified captions: the rules want an
        // indicator, and the cataloguer has said nothing of either.
        workingField_ = TMARCTagFactory::CreateTagFromText(nullptr, kPatternTag, kNewPatternIndicators);
        // The count of 853s serves as the index of the new field, as if it stood after them. The
        // field is not in the record yet; WriteBack puts it there on the first Apply.
        fieldIndex_ = AssignLinkNumber(*workingField_);
        savedField_ = workingField_->Clone();
        isNew_ = true;
    }
}

TSerialsPatternTagManager::~TSerialsPatternTagManager() = default;

int TSerialsPatternTagManager::AssignLinkNumber(TMARCTag& field)
{
    long long largest = 0;
    int count = 0;
    for (; const TMARCTag* each = record_.FindTag(kPatternTag, count); ++count) {
        // The field's own old number is left out. With $8s "1", none and "4", the field without
        // one gets 5. Skipped fields still count in the result.
        if (each == &field || each->CountSubfields('8') == 0) continue;
        largest = std::max(largest, PatternLinkNumber(each->GetSubfield('8', 0)));
    }
    // The link number leads the field.
    if (field.CountSubfields('8') > 0)
        field.SetSubfield('8', 0, std::to_string(largest + 1));
    else
        field.InsertSubfieldAt(0, "8", std::to_string(largest + 1));
    return count;
}

std::string TSerialsPatternTagManager::RecordLanguage(const TMARCRec& record)
{
    const TMARCTag* fixed = record.FindTag(8, 0);
    if (!fixed) return {};
    const std::string data = fixed->GetData();
    // Positions 22 to 24 need 25 characters; substr would throw for a text shorter than 22.
    if (data.size() < 25) return {};
    return TMARCLanguageNamesModule::Default().GetLanguageName(data.substr(22, 3));
}

void TSerialsPatternTagManager::EditPattern(TConnection* connection)
{
    auto* editor = new TPatternEditorForm(owner_, connection);
    editor_ = editor;
    editor->OnApply = [this](TPatternEditorForm& applied) { Apply(applied); };
    editor->SetLanguage(RecordLanguage(record_));
    editor->LoadPattern(std::make_unique<TSerialsPattern>(workingField_.get()));
    const int result = editor->ShowModal();
    // Only mrCancel undoes; any other result leaves the record as the last Apply wrote it.
    if (result == ui::mrCancel) Restore();
    editor_ = nullptr;
    if (OnUpdate) OnUpdate(*this);
    ui::TComponent::Free(editor);
}

void TSerialsPatternTagManager::Apply(TPatternEditorForm& editor)
{
    TSerialsPatternTagVisitor visitor;
    editor.GetPattern().Accept(visitor);
    // A new field from the visitor replaces the working one at every Apply, so the subfields
    // WriteBack adds do not pile up.
    workingField_ = visitor.GetTag();
    WriteBack();
    if (OnUpdate) OnUpdate(*this);
    if (editor.CanFocus()) editor.SetFocus();
}

TMARCTag* TSerialsPatternTagManager::RecordField() const
{
    // Links are compared as whole texts: "1.1" and "1" are different here, though AssignLinkNumber
    // counts both as 1.
    const std::string link = savedField_->GetSubfield('8', 0);
    for (int i = 0; TMARCTag* each = record_.FindTag(kPatternTag, i); ++i)
        if (each->CountSubfields('8') > 0 && each->GetSubfield('8', 0) == link) return each;
    return nullptr;
}

void TSerialsPatternTagManager::WriteBack()
{
    // Each code's occurrences until an empty one, every one put in front.
    const auto copies = [this](char code) {
        int count = 0;
        while (count < savedField_->CountSubfields(code) && !savedField_->SubfieldIsEmpty(code, count)) ++count;
        return count;
    };
    // Each insert goes to position 0, which turns the order round: $3, $6 and $8 inserted in turn
    // stand as $8, $6, $3.
    for (const char code : {'3', '6', '8'})
        for (int occurrence = 0; occurrence < copies(code); ++occurrence)
            workingField_->InsertSubfieldAt(0, std::string(1, code), savedField_->GetSubfield(code, occurrence));
    for (const char code : {'o', 't', 'z'})
        for (int occurrence = 0; occurrence < copies(code); ++occurrence)
            workingField_->InsertSubfieldAt(workingField_->GetSubfieldCount(), std::string(1, code),
                                            savedField_->GetSubfield(code, occurrence));
    workingField_->SetIndicators(savedField_->GetIndicators());
    // The field written before is rewritten where it stands: the editor's
    // rows keep pointing at it.
    if (TMARCTag* written = RecordField())
        ReplacePatternField(*written, *workingField_);
    else
        record_.InsertTagFromFieldData("853", PatternFieldText(*workingField_));
}

void TSerialsPatternTagManager::Restore()
{
    TMARCTag* written = RecordField();
    if (isNew_) {
        // Cancel without an Apply: the new field never reached the record.
        if (!written) return;
        if (OnFieldDeleting) OnFieldDeleting(*written);
        record_.DeleteTagObject(written);
    } else if (written) {
        ReplacePatternField(*written, *savedField_);
    } else {
        // The record no longer has a field with this link number, so the saved copy goes in as a
        // new one.
        record_.InsertTagFromFieldData("853", PatternFieldText(*savedField_));
    }
}

}  // namespace halvex
