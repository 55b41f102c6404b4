/*
 * Turns a record's fields into an ordered list of rows and keeps that list in step with edits. The
 * constructor, SetMode, SetRecord and Refresh all end in Build, which orders the fields, makes
 * rows for the current mode, drops the unwanted ones and then sets the edit rules. The list owns
 * its rows, while CurrentRow and the lists handed to callers hold plain pointers that die with
 * them. Subfield rows find their data by code and occurrence number, so inserting or deleting one
 * renumbers its siblings. Paint stores each row's Top, which NextRowTop reads afterwards.
 */
#include "client/views/marc_display.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "client/parameters/tag_permissions.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/issn_marc21_adapter.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/catalogue/marc_labels.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/sort_order.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/tag_display_attributes.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"
#include "utilities/language/language_table.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// The labels of the record's kind in the current language.
void PrepareLabels(TMARCLabels& labels, int kind) {
    labels.SelectLanguage(LanguageTable().LanguageName);
    try {
        labels.SetCurrentFormat(kind);
    } catch (const Exception&) {
        // a kind without labels keeps the default format's
    }
}

bool IsSortField(const TMARCTag* tag) { return dynamic_cast<const TOvelSortTag*>(tag) != nullptr; }

bool IsUNIMARC1xx(const TMARCTag* tag) { return dynamic_cast<const TUNIMARC1xxTag*>(tag) != nullptr; }

// Returns the row's occurrence number and puts its subfield code in code. The second cast is not
// tested, so the row must be one of the two subfield row types; callers check IsSubfieldRow first.
int SubfieldOccurrenceOf(const TMARCDisplayRow* row, char& code) {
    if (auto* field = dynamic_cast<const TFieldDisplayRow*>(row)) {
        code = field->SubfieldCode;
        return field->Occurrence;
    }
    auto* attached = dynamic_cast<const TAttachedFieldDisplayRow*>(row);
    code = attached->SubfieldCode;
    return attached->Occurrence;
}

// Changes the number held by the row, not the record. Rows of other types are left as they are.
void ShiftOccurrence(TMARCDisplayRow* row, int delta) {
    if (auto* field = dynamic_cast<TFieldDisplayRow*>(row)) field->Occurrence += delta;
    else if (auto* attached = dynamic_cast<TAttachedFieldDisplayRow*>(row)) attached->Occurrence += delta;
}

// Keeps the record's saved flags across a change that is not the user's.
class TSavedFlagsScope {
public:
    // The flags are read here and written back by the destructor, so they are restored on every
    // way out of the enclosing block, an exception included.
    explicit TSavedFlagsScope(TMARCRec& record)
        : record_(record), toFile_(record.GetSavedToFile()), toDatabase_(record.GetSavedToDatabase()) {}
    ~TSavedFlagsScope() {
        record_.SetSavedToFile(toFile_);
        record_.SetSavedToDatabase(toDatabase_);
    }
    // A copy would write the flags back a second time, at the end of its own life.
    TSavedFlagsScope(const TSavedFlagsScope&) = delete;
    TSavedFlagsScope& operator=(const TSavedFlagsScope&) = delete;

private:
    TMARCRec& record_;
    bool toFile_;
    bool toDatabase_;
};

}  // namespace

std::string CannotOpenRulesText(const std::string& address) {
    return "The cataloging rules at " + address + " could not be opened.";
}

// Build runs in the body, when the record, the mode and the permissions it reads are already set.
// A null record gives a display without rows.
TMARCDisplay::TMARCDisplay(TMARCRec* record, std::shared_ptr<ITagPermissionApplier> applier, std::uint8_t mode)
    : record_(record), mode_(mode), applier_(std::move(applier)) {
    Build();
}

TMARCDisplay::~TMARCDisplay() = default;

// Calls Build directly, so the current rows' selection is not saved first. Tag rows made here take
// the selection stored by the last SaveSelection, if there was one.
void TMARCDisplay::SetMode(std::uint8_t mode) {
    mode_ = mode;
    Build();
}

void TMARCDisplay::SetRecord(TMARCRec* record) {
    record_ = record;
    Refresh();
}

void TMARCDisplay::Refresh() {
    // Zero marks the height as not measured, so the next GetTotalHeight measures the new rows.
    totalHeight_ = 0;
    // Must come before Build, which destroys the rows that hold the selection.
    if (mode_ == dmTags) SaveSelection();
    Build();
}

namespace {

// Each field's ordinal among the record's fields of its tag number, in one
// pass: asking the record field by field made a rebuild quadratic in fields.
std::unordered_map<const TMARCTag*, int> TagOccurrences(const TMARCRec& record) {
    std::unordered_map<int, int> seen;
    std::unordered_map<const TMARCTag*, int> occurrences;
    occurrences.reserve(static_cast<std::size_t>(record.GetTagCount()));
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        // The counter is read before it goes up, so numbering starts at 0: fields 245, 500, 500
        // get 0, 0 and 1.
        occurrences[tag] = seen[tag->GetTagNumber()]++;
    }
    return occurrences;
}

}  // namespace

// Stores each row's selection under tag number and occurrence instead of a pointer, so that
// BuildTagRows can match it to newly made rows.
void TMARCDisplay::SaveSelection() {
    // A new list is made even without a record, so an older selection cannot come back later.
    savedStates_ = TStdTypedListFactory::CreateList<ITagDisplayAttributes>();
    if (!record_) return;
    const auto occurrences = TagOccurrences(*record_);
    for (const auto& row : rows_) {
        const TMARCTag* tag = row->GetTag();
        if (!tag) continue;
        const auto found = occurrences.find(tag);
        savedStates_->Add(TTagDisplayAttributeFactory::CreateAttributes(
            tag->GetTagNumber(), found != occurrences.end() ? found->second : 0, row->Selected));
    }
}

// Without an applier every field may be edited. The record is read without a null test, which
// holds because the row builders run only after Build has checked it. ApplyEditRules can still
// withdraw the permission.
bool TMARCDisplay::CanEdit(const TMARCTag* tag) const {
    return !applier_ || applier_->CanEditTag(static_cast<std::uint8_t>(record_->GetRecordKind()), tag->GetTagNumber());
}

void TMARCDisplay::Build() {
    rows_.clear();
    // The row it pointed to has just been destroyed with the list.
    CurrentRow = nullptr;
    fieldList_.clear();
    if (!record_) return;
    try {
        TOvelSortAdapter::GetTagsInSortOrder(*record_, fieldList_);
    } catch (const Exception&) {
        // A malformed sort field: what it named comes first, the rest below.
    }
    // Completes the display order: fields that the sort adapter did not list are appended in
    // record order, compared by pointer. With five fields in the record and three listed, the
    // other two follow as fourth and fifth.
    if (static_cast<int>(fieldList_.size()) != record_->GetTagCount()) {
        std::unordered_set<const TMARCTag*> listed(fieldList_.begin(), fieldList_.end());
        for (int i = 0; i < record_->GetTagCount(); ++i)
            if (!listed.count(record_->GetTag(i))) fieldList_.push_back(record_->GetTag(i));
    }
    // One opening of the settings for the whole rebuild: each opens the
    // settings store, a good part of a rebuild's time.
    const TCatalogingRegistryInterface settings;
    if (mode_ == dmTags) BuildTagRows();
    else BuildLabelRows(settings);

    // The sort field's rows go; the record keeps its saved order.
    if (settings.GetIgnoreOvelSORTTag()) RemoveRowsWhere([](const TMARCDisplayRow& row) { return IsSortField(row.GetTag()); });
    std::set<std::string> hidden;
    {
        const std::string codes = settings.GetTagsToNotShowInMARCEditor();
        std::size_t start = 0;
        while (start < codes.size()) {
            // Splits the codes at spaces. For "035 040" the first end is 3, giving "035"; the next
            // search finds no space, so min turns npos into the length 7, giving "040". Two spaces
            // in a row make end equal to start, and no empty code is stored.
            const std::size_t end = std::min(codes.find(' ', start), codes.size());
            if (end > start) hidden.insert(codes.substr(start, end - start));
            start = end + 1;
        }
    }
    // Only rows are dropped: the record and fieldList_ keep the hidden fields. Rows without a
    // field stay.
    if (!hidden.empty())
        RemoveRowsWhere([&hidden](const TMARCDisplayRow& row) {
            return row.GetTag() && hidden.count(row.GetTag()->GetTagCode()) > 0;
        });
    // Comes after the builders because they assign Editable from the permissions and would
    // overwrite these rules.
    ApplyEditRules(settings);
}

void TMARCDisplay::BuildTagRows() {
    std::unordered_map<const TMARCTag*, int> occurrences;
    // The saved flags by tag number and occurrence, the first one of each
    // winning as in TTagDisplay::IsSelected, read once instead of per row.
    std::map<std::pair<int, int>, bool> saved;
    // The list is null until the first SaveSelection; until then the new rows keep the selection
    // state they were constructed with.
    if (savedStates_) {
        occurrences = TagOccurrences(*record_);
        for (auto it = savedStates_->BeginIterator(); !it->IsEqual(savedStates_->EndIterator()); it = it->Next())
            if (auto item = Supports<ITagDisplayAttributes>(it->GetValue()))
                saved.emplace(std::make_pair(item->GetTag(), item->GetOccurrence()), item->GetSelected());
    }
    rows_.reserve(fieldList_.size());
    for (TMARCTag* tag : fieldList_) {
        std::unique_ptr<TMARCDisplayRow> row;
        // The first matching test decides the row type, so the order of the tests matters for a
        // field that passes more than one.
        if (dynamic_cast<const TFenraDigitalContentTag*>(tag)) row = std::make_unique<TFenraDiplayTagRow>(tag);
        else if (IsTypeDisplayedField(tag)) row = std::make_unique<TTypeFixedTagDisplayRow>(tag);
        else if (IsRawField(tag)) row = std::make_unique<TFixedTagDisplayRow>(tag);
        else row = std::make_unique<TTagDisplayRow>(tag);
        row->Editable = CanEdit(tag);
        // Once a selection has been saved, each row is set from it, and a field it does not
        // contain becomes unselected.
        if (savedStates_) {
            const auto found = saved.find({tag->GetTagNumber(), occurrences[tag]});
            row->SetSelected(found != saved.end() && found->second);
        }
        rows_.push_back(std::move(row));
    }
}

// Makes one row for a raw or type-displayed field and one per subfield occurrence for the others.
// A data field without subfields gets no row in this mode.
void TMARCDisplay::BuildLabelRows(const TCatalogingRegistryInterface& settings) {
    TMARCLabels labels;
    PrepareLabels(labels, record_->GetRecordKind());
    const bool vertical = settings.GetLabelLayout() != 0;
    for (TMARCTag* tag : fieldList_) {
        const int number = tag->GetTagNumber();
        const bool editable = CanEdit(tag);
        // Gives each row of the field the same permission, which is looked up once per field.
        auto add = [&](std::unique_ptr<TMARCDisplayRow> row) {
            row->Editable = editable;
            rows_.push_back(std::move(row));
        };
        if (IsTypeDisplayedField(tag)) {
            // These fields are labelled as a whole, so a space stands where a subfield code would
            // go.
            const std::string label = labels.GetLabel(number, ' ');
            if (vertical) add(std::make_unique<TTypeFixedFieldDisplayRow>(tag, label));
            else add(std::make_unique<THorizontalTypeFixedFieldDisplayRow>(tag, label));
            continue;
        }
        if (IsRawField(tag)) {
            const std::string label = labels.GetLabel(number, ' ');
            if (vertical) add(std::make_unique<TFixedFieldDisplayRow>(tag, label));
            else add(std::make_unique<THorizontalFixedFieldDisplayRow>(tag, label));
            continue;
        }
        // Declared outside both loops, so only one row per field is made by CreateFieldRow, with
        // the indicators. A field with two a subfields and one b gets a field row for a 0, then
        // attached rows for a 1 and b 0.
        bool first = true;
        for (char code : tag->GetSubfieldCodes()) {
            const int count = tag->CountSubfields(code);
            const std::string label = labels.GetLabel(number, code);
            const bool repeatable = labels.IsRepeatable(number, code);
            for (int j = 0; j < count; ++j) {
                if (first) {
                    add(CreateFieldRow(tag, label, vertical, &labels, j, repeatable, code));
                    first = false;
                } else if (vertical) {
                    add(std::make_unique<TAttachedFieldDisplayRow>(tag, repeatable, j, code, label));
                } else {
                    add(std::make_unique<THorizontalAttachedFieldDisplayRow>(tag, repeatable, j, code, label));
                }
            }
        }
    }
}

void TMARCDisplay::RemoveRowsWhere(const std::function<bool(const TMARCDisplayRow&)>& condition) {
    // CurrentRow is cleared inside the predicate, while the row still exists; after the erase a
    // removed row could no longer be told from a kept one.
    auto end = std::remove_if(rows_.begin(), rows_.end(), [&](const std::unique_ptr<TMARCDisplayRow>& row) {
        if (!condition(*row)) return false;
        if (CurrentRow == row.get()) CurrentRow = nullptr;
        return true;
    });
    rows_.erase(end, rows_.end());
}

// Only takes editing away and never grants it, so a refusal from CanEdit stands. The choice of the
// fixed field editor is separate: a read-only row can still be marked for it.
void TMARCDisplay::ApplyEditRules(const TCatalogingRegistryInterface& settings) {
    // Despite its name, the setting governs all type-displayed fields, whatever their number.
    const bool edit008 = settings.GetEdit008InMARCEditor();
    for (const auto& row : rows_) {
        const TMARCTag* tag = row->GetTag();
        if (!tag) continue;
        const bool typed = IsTypeDisplayedField(tag);
        if ((typed && !edit008) || IsUNIMARC1xx(tag) || dynamic_cast<const THalvexTag*>(tag) || IsSortField(tag) ||
            TISSNMARC21Adapter::IsProtectedTag(tag))
            row->Editable = false;
        if (typed || (IsRawField(tag) && tag->GetTagNumber() == 8) || IsUNIMARC1xx(tag)) row->UsesFixedFieldEditor = true;
    }
}

// ---- rows

TMARCDisplayRow* TMARCDisplay::RowAt(int index) const {
    // Null for an index outside the list, which lets the callers ask for index + 1 or index - 1
    // without testing the ends.
    return index >= 0 && index < GetRowCount() ? rows_[index].get() : nullptr;
}

// Compares addresses and does not read the row passed in. A null row or one from another display
// gives -1, which DeleteRow and the neighbour lookups take as nothing to do.
int TMARCDisplay::IndexOfRow(const TMARCDisplayRow* row) const {
    if (!row) return -1;
    for (int i = 0; i < GetRowCount(); ++i)
        if (rows_[i].get() == row) return i;
    return -1;
}

const std::vector<TMARCDisplayRow*>& TMARCDisplay::GetSelectedRows() {
    selectedRows_.clear();
    for (const auto& row : rows_)
        if (row->Selected) selectedRows_.push_back(row.get());
    return selectedRows_;
}

// A null tag gives an empty list instead of the rows that have no field.
std::vector<TMARCDisplayRow*> TMARCDisplay::GetRowsOfField(const TMARCTag* tag) const {
    std::vector<TMARCDisplayRow*> rows;
    for (const auto& row : rows_)
        if (tag && row->GetTag() == tag) rows.push_back(row.get());
    return rows;
}

std::vector<TMARCDisplayRow*> TMARCDisplay::GetRowsOfTag(int tagNumber, int occurrence) const {
    return GetRowsOfField(record_ ? record_->FindTag(tagNumber, occurrence) : nullptr);
}

TMARCDisplayRow* TMARCDisplay::PreviousRow(const TMARCDisplayRow* row) const {
    const int index = IndexOfRow(row);
    return index > 0 ? RowAt(index - 1) : nullptr;
}

TMARCDisplayRow* TMARCDisplay::NextRow(const TMARCDisplayRow* row) const {
    const int index = IndexOfRow(row);
    return index >= 0 ? RowAt(index + 1) : nullptr;
}

TMARCDisplayRow* TMARCDisplay::RowAtPoint(int x, int y) const {
    for (const auto& row : rows_) {
        if (!row->Visible) continue;
        const TElementKind kind = row->ElementAt(x, y);
        // The range test relies on the order of the TElementKind values: a kind added between
        // these two would count as a hit.
        if (kind >= ekTagCode && kind <= ekSelectionMark) return row.get();
    }
    return nullptr;
}

TMARCDisplayRow* TMARCDisplay::VisibleRow(int n) const {
    int ordinal = 0;
    // The ordinal goes up only for visible rows and is 1 at the first test, so n of 0 or less, or
    // beyond the last visible row, gives null.
    for (const auto& row : rows_)
        if (row->Visible && ++ordinal == n) return row.get();
    return nullptr;
}

// The inverse of VisibleRow; a hidden, null or foreign row gives 0, which VisibleRow in turn
// answers with null.
int TMARCDisplay::VisibleOrdinal(const TMARCDisplayRow* row) const {
    int ordinal = 0;
    for (const auto& candidate : rows_) {
        if (!candidate->Visible) continue;
        ++ordinal;
        if (candidate.get() == row) return ordinal;
    }
    return 0;
}

// Uses the tops set by the last Paint, which count from the start of the whole list and not from
// the window. Hidden rows have one too, so scrolling can reach rows that are not on screen.
int TMARCDisplay::NextRowTop(int y) const {
    for (const auto& row : rows_)
        if (row->Top > y) return row->Top;
    return y;
}

// Walks back over attached rows to the row that opens the field. For a field row, two attached
// rows and another field row, index 2 gives 0, and FieldEndIndex gives 3 for it.
int TMARCDisplay::FieldStartIndex(int index) const {
    if (!RowAt(index)) return -1;
    while (index > 0 && dynamic_cast<const TAttachedFieldDisplayRow*>(rows_[index].get())) --index;
    return index;
}

int TMARCDisplay::FieldEndIndex(int index) const {
    if (!RowAt(index)) return -1;
    ++index;
    while (index < GetRowCount() && dynamic_cast<const TAttachedFieldDisplayRow*>(rows_[index].get())) ++index;
    return index;
}

// Expects rows in rising tag order. With 100, 245 and 500, a new 245 gets index 2, after the
// existing one, because only a higher number stops the search.
int TMARCDisplay::GetInsertionIndex(int tagNumber, const TDisplayRowList& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->GetTag() && rows[i]->GetTag()->GetTagNumber() > tagNumber) return static_cast<int>(i);
    return static_cast<int>(rows.size());
}

// ---- measuring and painting

int TMARCDisplay::GetTotalHeight(TCanvas& canvas, const TRect& rect, bool force) {
    if (force || totalHeight_ == 0) {
        TSharedTextHeights shared(canvas);
        const int spacing = GetSpacing();
        int sum = 0;
        for (const auto& row : rows_) sum += row->MeasureHeight(canvas, rect) + spacing;
        // The loop adds a gap after each row and the last one is taken off: three rows of 20 with
        // a gap of 8 give 84, then 76. Without rows the sum is 0 and must not turn negative.
        if (sum >= spacing) sum -= spacing;
        totalHeight_ = sum;
    }
    return totalHeight_;
}

int TMARCDisplay::GetMinRowHeight(TCanvas& canvas, const TRect& rect) {
    // The starting value 10000 means not yet measured. With no rows the result stays 10000, so the
    // next call measures again.
    if (minRowHeight_ > 9999) {
        TSharedTextHeights shared(canvas);
        int smallest = 10000;
        for (const auto& row : rows_) smallest = std::min(smallest, row->MeasureHeight(canvas, rect));
        minRowHeight_ = smallest;
    }
    return minRowHeight_;
}

void TMARCDisplay::Paint(TCanvas& canvas, const TRect& rect, int scrollPosition) {
    const int height = rect.Bottom - rect.Top;
    const int spacing = GetSpacing();
    scrollOffset_ = scrollPosition;
    TSharedTextHeights shared(canvas);
    int y = 0;
    // Two positions run side by side: y counts through the whole list, screenTop through the
    // window. With rows of 20, a gap of 4, scroll 24 and height 50, row 0 is hidden, rows 1 and 2
    // are painted at rect.Top and 24 below it, and row 3 is hidden, since 72 + 20 exceeds 74.
    int screenTop = rect.Top;
    for (const auto& row : rows_) {
        const int h = row->MeasureHeight(canvas, rect);
        // Set before the visibility test, as NextRowTop also needs the top of hidden rows.
        row->Top = y;
        if (y >= scrollPosition && y + h <= scrollPosition + height) {
            row->Paint(canvas, rect, screenTop);
            screenTop += h + spacing;
        } else {
            row->Hide();
        }
        y += h + spacing;
    }
}

// ---- changing rows

std::unique_ptr<TFieldDisplayRow> TMARCDisplay::CreateFieldRow(TMARCTag* tag, const std::string& label, bool vertical,
                                                               TMARCLabels* labels, int occurrence, bool repeatable,
                                                               char subfieldCode) const {
    // Lives until the method returns, because labels points into it when the caller passed none,
    // as DeleteRow does.
    std::optional<TMARCLabels> opened;
    if (!labels) {
        opened.emplace();
        PrepareLabels(*opened, record_ ? record_->GetRecordKind() : kRecordKindBib);
        labels = &*opened;
    }
    const std::string code = tag->GetTagCode();
    std::string label1 = labels->GetIndicator1Name(code);
    std::string label2 = labels->GetIndicator2Name(code);
    std::vector<std::string> values1 = labels->GetIndicator1Values(code);
    std::vector<std::string> values2 = labels->GetIndicator2Values(code);
    // An indicator counts as defined if the labels name it or list its values, or if the field
    // already holds one, so a value unknown to the labels is not left out.
    const bool defined1 = !label1.empty() || !values1.empty() || !tag->GetIndicator1().empty();
    const bool defined2 = !label2.empty() || !values2.empty() || !tag->GetIndicator2().empty();
    // Both row types take the second indicator's arguments before the first's. Each pair has the
    // same types, so a swap would compile unnoticed.
    if (vertical)
        return std::make_unique<TFieldDisplayRow>(tag, std::move(values2), std::move(values1), std::move(label2),
                                                  std::move(label1), defined2, defined1, repeatable, occurrence,
                                                  subfieldCode, label);
    return std::make_unique<THorizontalFieldDisplayRow>(tag, std::move(values2), std::move(values1), std::move(label2),
                                                        std::move(label1), defined2, defined1, repeatable, occurrence,
                                                        subfieldCode, label);
}

void TMARCDisplay::RemoveRowsOfField(const TMARCTag* tag) {
    RemoveRowsWhere([tag](const TMARCDisplayRow& row) { return row.GetTag() == tag; });
}

// Takes ownership of the row and makes room for its number among the rows of the same field and
// subfield code. The record is not touched. Inserting a 1 into rows a 0, a 1, a 2 turns the old
// ones into a 0, a 2, a 3; the new row is not yet in the list and keeps its number.
TMARCDisplayRow* TMARCDisplay::InsertRow(int index, std::unique_ptr<TMARCDisplayRow> row) {
    if (!row) return nullptr;
    if (IsSubfieldRow(row.get())) {
        char code = 0;
        const int occurrence = SubfieldOccurrenceOf(row.get(), code);
        for (const auto& other : rows_) {
            if (other->GetTag() != row->GetTag() || !IsSubfieldRow(other.get())) continue;
            char otherCode = 0;
            // The call must stay on the left of the test, since it fills otherCode.
            if (SubfieldOccurrenceOf(other.get(), otherCode) >= occurrence && otherCode == code) ShiftOccurrence(other.get(), 1);
        }
    }
    // An index of -1 puts the row first, and one past the end puts it last.
    index = std::clamp(index, 0, GetRowCount());
    TMARCDisplayRow* inserted = row.get();
    rows_.insert(rows_.begin() + index, std::move(row));
    return inserted;
}

// Works in a fixed order: the record's data, the siblings' numbers, the field's first row, the
// current row, and only then the row itself. The index found at the start stays valid until that
// last step.
void TMARCDisplay::DeleteRow(TMARCDisplayRow* row) {
    const int index = IndexOfRow(row);
    if (index < 0) return;
    TMARCTag* tag = row->GetTag();
    const bool subfieldRow = IsSubfieldRow(row);
    if (subfieldRow && tag) {
        char code = 0;
        const int occurrence = SubfieldOccurrenceOf(row, code);
        tag->DeleteSubfield(code, occurrence);
        // Closes the gap left in the record: after a 1 is deleted, the row for a 2 must say a 1 or
        // it would address the wrong subfield.
        for (const auto& other : rows_) {
            if (other.get() == row || other->GetTag() != tag || !IsSubfieldRow(other.get())) continue;
            char otherCode = 0;
            if (SubfieldOccurrenceOf(other.get(), otherCode) >= occurrence && otherCode == code) ShiftOccurrence(other.get(), -1);
        }
    } else if (tag && record_) {
        record_->DeleteTagObject(tag);
    }
    // The field's first row always shows its indicators.
    if (dynamic_cast<const TFieldDisplayRow*>(row)) {
        auto* next = dynamic_cast<TAttachedFieldDisplayRow*>(RowAt(index + 1));
        if (next && next->GetTag() == tag) {
            const bool vertical = TCatalogingRegistryInterface().GetLabelLayout() != 0;
            // Occurrence 0 fits rows in the order of BuildLabelRows: the next row is either the
            // same code, just renumbered from 1 to 0, or the first of another code.
            auto replacement =
                CreateFieldRow(next->GetTag(), next->Label, vertical, nullptr, 0, next->Repeatable, next->SubfieldCode);
            replacement->Editable = next->Editable;
            replacement->UsesFixedFieldEditor = next->UsesFixedFieldEditor;
            replacement->Selected = next->Selected;
            // Must precede the assignment below, which destroys the row that CurrentRow points to.
            if (CurrentRow == next) CurrentRow = replacement.get();
            rows_[index + 1] = std::move(replacement);
        }
    }
    if (CurrentRow == row) {
        // The row below becomes current, or the one above if the last row goes. Deleting the only
        // row leaves none.
        TMARCDisplayRow* next = RowAt(index + 1);
        if (!next) next = RowAt(index - 1);
        CurrentRow = next;
        if (next) next->CurrentElement = next->FirstElement();
    }
    // Destroys the row, so the caller's pointer is invalid from here on.
    rows_.erase(rows_.begin() + index);
}

// The index places only the row; it has no part in where the record puts the new field.
TMARCDisplayRow* TMARCDisplay::InsertFieldCopy(const TMARCTag* tag, int index) {
    if (!tag || !record_) return nullptr;
    std::string indicators;
    std::string data;
    if (auto* typed = dynamic_cast<const TRawTypeDisplayedTag*>(tag)) {
        // For these fields the display type travels in the indicators argument as a single
        // character.
        indicators = std::string(1, typed->GetDisplayType());
        data = tag->GetData();
    } else if (IsRawField(tag)) {
        data = tag->GetData();
    } else {
        indicators = tag->GetIndicators();
        data = tag->GetRawData();
    }
    TMARCTag* copy = record_->InsertTag(tag->GetTagCode(), indicators, data);
    return InsertRow(index, TDisplayRowFactory::CreateRow(copy));
}

void TMARCDisplay::RemoveEmptyFields() {
    if (!record_) return;
    // Runs backwards, as does the subfield loop, so a deletion does not shift the entries still to
    // be visited.
    for (int i = record_->GetTagCount() - 1; i >= 0; --i) {
        TMARCTag* tag = record_->GetTag(i);
        const int number = tag->GetTagNumber();
        // These two fields are kept even when blank.
        if (number == 8 || (IsUNIMARC1xx(tag) && number == 100)) continue;
        // Label mode decides by number and takes up to 9 as raw; tag mode goes by the field's
        // type.
        const bool raw = mode_ == dmLabels ? number <= 9 : IsRawField(tag);
        if (raw) {
            const bool empty = mode_ == dmLabels ? TStringWizard::TrimSpaces(tag->GetData()).empty()
                                                 : !IsRawField(tag) || static_cast<TRawTag*>(tag)->IsBlank();
            if (!empty) continue;
            // The rows go first because they point to the field deleted next.
            RemoveRowsOfField(tag);
            record_->DeleteTagObject(tag);
            continue;
        }
        for (int s = tag->GetSubfieldCount() - 1; s >= 0; --s) {
            if (tag->SubfieldHasTextAt(s)) continue;
            const char code = tag->GetSubfieldCodeAt(s);
            const int occurrence = tag->GetSubfieldOccurrence(s);
            // Stays null in tag mode, where no row stands for a single subfield, and for fields
            // hidden from the display. The subfield is then deleted straight from the field.
            TMARCDisplayRow* row = nullptr;
            for (const auto& candidate : rows_) {
                if (candidate->GetTag() != tag || !IsSubfieldRow(candidate.get())) continue;
                char rowCode = 0;
                if (SubfieldOccurrenceOf(candidate.get(), rowCode) == occurrence && rowCode == code) row = candidate.get();
            }
            if (row) DeleteRow(row);  // the subfield and its row, the others renumbered
            else tag->DeleteSubfieldAt(s);
        }
        // Also catches a field that had no subfields to begin with.
        if (tag->GetSubfieldCount() == 0) {
            RemoveRowsOfField(tag);
            record_->DeleteTagObject(tag);
        }
    }
    totalHeight_ = 0;
}

std::unordered_map<const TMARCTag*, int> TMARCDisplay::OccurrencesWithoutSortFields() const {
    std::unordered_map<int, int> seen;
    std::unordered_map<const TMARCTag*, int> occurrences;
    occurrences.reserve(static_cast<std::size_t>(record_->GetTagCount()));
    for (int i = 0; i < record_->GetTagCount(); ++i) {
        const TMARCTag* tag = record_->GetTag(i);
        const int number = tag->GetTagNumber();
        // Taken by reference so that the increment below reaches the map. A sort field gets the
        // current count without raising it: an ordinary 999, a sort field and another ordinary 999
        // get 0, 1 and 1.
        int& count = seen[number];
        occurrences.emplace(tag, count);
        if (!(number == 999 && tag->GetRawData().find(kOvelSortMarker) != std::string::npos)) ++count;
    }
    return occurrences;
}

// Fields without a row, such as those hidden by the settings, are not named in the saved order.
void TMARCDisplay::SaveTagOrder() {
    if (!record_) return;
    RemoveRowsWhere([](const TMARCDisplayRow& row) { return IsSortField(row.GetTag()); });
    const long long isoLength = static_cast<long long>(BuildRecordText(*record_, false).size());
    // The order must fit both the room left in the ISO 2709 record and the longest field. A record
    // of 2000 gives min(97999, 9999) - 40 = 9959, and one of 95000 gives 4999 - 40 = 4959. A
    // record already too long makes the limit negative, so nothing is written.
    const long long limit = std::min(99999 - isoLength, 9999LL) - 40;
    // Created before the sort field is added, so that change does not alter the saved flags.
    TSavedFlagsScope keep(*record_);
    // Looked up per row: counting each row's field through the record made
    // this quadratic in fields.
    const auto occurrences = OccurrencesWithoutSortFields();
    std::string order;
    // The rows of one field stand together in label mode, and this reduces them to one entry.
    const TMARCTag* previous = nullptr;
    for (const auto& row : rows_) {
        const TMARCTag* tag = row->GetTag();
        if (!tag || tag == previous) continue;
        previous = tag;
        if (IsSortField(tag)) continue;
        const auto found = occurrences.find(tag);
        if (found == occurrences.end()) continue;
        // Tag code and occurrence are joined without a separator: the first 245 becomes "2450" and
        // the second 500 "5001".
        const std::string item = tag->GetTagCode() + std::to_string(found->second);
        // Skips the entry instead of ending the loop, since a shorter one further down may still
        // fit.
        if (static_cast<long long>(order.size() + item.size()) > limit) continue;
        if (!order.empty()) order += '*';
        order += item;
    }
    // With nothing to write, the record's present sort field is left alone.
    if (order.empty()) return;
    TOvelSortTag* sortTag = AddSortTag(*record_);
    // The sort field names itself last. Its occurrence can be asked for only now, when the field
    // is in the record.
    order += '*' + sortTag->GetTagCode() + std::to_string(record_->GetTagOccurrence(sortTag));
    sortTag->SetSortOrder(order);
}

void TMARCDisplay::ShowTagHelp(const TMARCDisplayRow* row) const {
    if (!row || !row->GetTag() || !record_) return;
    Globals().ShowHelp(record_->GetRecordFormat(), record_->GetRecordKind(), row->GetTag()->GetTagNumber());
}

void TMARCDisplay::ShowCataloguingRules(const TMARCDisplayRow* row) const {
    if (!row || !row->GetTag() || !record_) return;
    const int number = row->GetTag()->GetTagNumber();
    // These three numbers are answered by the tag help whatever the record's format or kind.
    if (number == 39 || number == 949 || number == 999) {
        ShowTagHelp(row);
        return;
    }
    if (record_->GetRecordFormat() != kFormatMARC21) return;
    const int kind = record_->GetRecordKind();
    if (kind != kRecordKindBib && kind != kRecordKindAuthority) return;
    const std::string base = TCatalogingRegistryInterface().GetCatalogingRulesAddress();
    // Without a configured address the command does nothing and raises no error.
    if (base.empty()) return;
    // The number is padded to three digits, so field 10 is asked for as 010.
    const std::string address = base + "?encode=marc&rec=" + (kind == kRecordKindBib ? "Bib" : "Auth") + "&tag=" +
                                TStringWizard::PadLeft(std::to_string(number), 3, '0') + "&subfld=*";
    if (!ui::ShellOpen(address)) throw Exception(CannotOpenRulesText(address));
}

}  // namespace halvex
