/*
 * Writes one list of a patron's items to a presentation, first the columns and then, item by item,
 * one value per column. Write drives this: it takes the items from the subclass, makes each the
 * current one and calls Format, which looks up the element of every column and asks ElementText
 * for its text. The current item is set only while Write runs. The source of stack request status
 * texts is shared by all activity combiners and has to be installed before their rows are written.
 */
#include "client/views/patron_combiners.h"

#include "client/protocol/records/grs1_element.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// A static inside the function is built on first use, so the names can be installed whatever the
// order in which other modules initialise.
TStackRequestStatusNames& StatusNames() {
    static TStackRequestStatusNames names;
    return names;
}

// The circulation module's texts.
const TMessageTable& CircModule() {
    static const TMessageTable module("CircModule", {{"ActivityViewHistoryTitle", "Title"},
                                                     {"UndefinedRequestLevelMessage", "Undefined Request Level:"},
                                                     {"CircObjYes", "Yes"},
                                                     {"CircObjNo", "No"}});
    return module;
}

// The legacy request-level words of unit "CircObj".
const TMessageTable& CircObj() {
    static const TMessageTable unit("CircObj", {{"Bib", "Bib"},
                                                {"Item", "Item"},
                                                {"Unit", "Unit"},
                                                {"Volume", "Volume"},
                                                {"Holdings", "Holdings"}});
    return unit;
}

// Null when the item has no such element; the callers test for that.
TXarTaggedElement* Find(TXarTaggedElement& item, int number) {
    return item.FindElementByOccurrence({{4, number, -1}});
}

// Content that is not an integer counts as 0, so one bad element does not stop the whole list. As
// a request level, 0 then appears as undefined.
int32_t IntegerOf(const TXarTaggedElement& element) {
    try {
        return element.GetContent().AsInteger();
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

void SetStackRequestStatusNames(TStackRequestStatusNames names) { StatusNames() = std::move(names); }

// TViewGRS1PatronCombiner

TViewGRS1PatronCombiner::TViewGRS1PatronCombiner(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                                                 std::shared_ptr<IViewPresentation> presentation, int listKind)
    : columns_(std::move(columns)), presentation_(std::move(presentation)), listKind_(listKind) {}

// Walks the shared iterator from the start and leaves it at its end. Callers therefore loop over
// the returned list and not over the iterator. Without an iterator the list is empty, and null
// entries are left out.
std::vector<std::shared_ptr<IViewGRS1Column>> TViewGRS1PatronCombiner::Columns() {
    std::vector<std::shared_ptr<IViewGRS1Column>> list;
    if (!columns_) return list;
    for (columns_->First(); !columns_->IsDone(); columns_->Next())
        if (std::shared_ptr<IViewGRS1Column> column = columns_->Current()) list.push_back(std::move(column));
    return list;
}

void TViewGRS1PatronCombiner::WriteColumns() {
    for (const auto& column : Columns())
        presentation_->WriteColumn(column->GetLabel(), column->GetWidth(), column->GetElement());
}

// The filter is not used. An empty list still gets its columns.
void TViewGRS1PatronCombiner::Write(int) {
    if (!presentation_) return;
    WriteColumns();
    for (TXarTaggedElement* item : Items()) {
        current_ = item;
        Format();
    }
    // Cleared so that a later call of Format writes the missing-item text and does not reach for
    // an item the record may have released.
    current_ = nullptr;
}

std::string TViewGRS1PatronCombiner::ElementText(TXarTaggedElement&, TXarTaggedElement& element, int) {
    // A GeneralizedTime's text is UTF-8 already, as every display text is.
    return element.GetDisplayText();
}

void TViewGRS1PatronCombiner::Format() {
    const auto columns = Columns();
    // Without columns this runs once per item, so two items give the text twice.
    if (!current_ || columns.empty()) {
        presentation_->WriteValue(kItemOrViewMissing);
        return;
    }
    for (const auto& column : columns) {
        const int number = column->GetElement();
        TXarTaggedElement* element = Find(*current_, number);
        // A missing element keeps its cell, so that the row stays aligned.
        presentation_->WriteValue(element ? ElementText(*current_, *element, number) : std::string());
    }
}

std::vector<TXarTaggedElement*> TViewGRS1PatronAccountCombiner::Items() {
    return record_ ? record_->GetItemsOfCategory(listKind_) : std::vector<TXarTaggedElement*>{};
}

// TViewGRS1PatronActivityCombiner

void TViewGRS1PatronActivityCombiner::WriteColumns() {
    for (const auto& column : Columns()) {
        std::string label = column->GetLabel();
        // Only the exact label "Title" is exchanged, and only for the history list.
        if (listKind_ == 11 && label == "Title") label = GetDataModuleMessage(CircModule(), "ActivityViewHistoryTitle");
        presentation_->WriteColumn(label, column->GetWidth(), column->GetElement());
    }
}

std::vector<TXarTaggedElement*> TViewGRS1PatronActivityCombiner::Items() {
    return record_ ? record_->GetItemList(listKind_) : std::vector<TXarTaggedElement*>{};
}

std::string TViewGRS1PatronActivityCombiner::ElementText(TXarTaggedElement& item, TXarTaggedElement& element,
                                                         int number) {
    switch (number) {
        case 353: {
            std::string text = element.GetDisplayText();
            // With option 1, "Main" and a 356 of "Desk 2" give "Main/Desk 2"; without a 356 the
            // text stays "Main".
            if (connection_ && connection_->GetPatronActivityOption() == 1)
                if (TXarTaggedElement* second = Find(item, 356)) text += "/" + second->GetDisplayText();
            return text;
        }
        // Calling an empty std::function throws, hence the test first.
        case 553: return StatusNames() ? StatusNames()(IntegerOf(element)) : std::string();
        case 110: {
            const int32_t level = IntegerOf(element);
            static const char* const kLevels[] = {"Bib", "Item", "Unit", "Volume", "Holdings"};
            // Levels start at 1 and the array at 0: level 2 reads entry 1, "Item". Level 7 falls
            // through and gives "Undefined Request Level:7".
            if (level >= 1 && level <= 5) return GetDataModuleMessage(CircObj(), kLevels[level - 1]);
            return GetDataModuleMessage(CircModule(), "UndefinedRequestLevelMessage") + std::to_string(level);
        }
        case 556: {
            // Stays false when the content is not a boolean, so such an element reads "No".
            bool yes = false;
            try {
                yes = element.GetContent().AsBoolean();
            } catch (const std::exception&) {
            }
            return GetDataModuleMessage(CircModule(), yes ? "CircObjYes" : "CircObjNo");
        }
        default: return TViewGRS1PatronCombiner::ElementText(item, element, number);
    }
}

}  // namespace halvex
