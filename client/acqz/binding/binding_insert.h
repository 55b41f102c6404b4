#pragma once
// Putting found titles on a binding list, in memory: each ticked candidate
// becomes a title of the list or joins the one the list has for its
// bibliographic record; each piece of its copy groups becomes a bound copy
// (or joins a serial one with room) and an eligible copy (or selects one
// that is not yet selected). The window that owns the list saves it later.
//
// A title's order-line references are a "; "-separated list; they are
// compared item by item, ignoring case, so "2013-77-3" never matches inside
// "2013-77-31".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/integer_list.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TQelBindingListRecord;
class TQelBindingTitleRecord;
class TQelBoundCopyRecord;
class TQelInsertBindingTitleRecord;
class TVendorRecord;

namespace binding_order_lines {
// Whether every item of the reference is an item of the list, ignoring
// case and the blanks around items (an empty reference is in none).
bool Contains(const std::string& list, const std::string& reference);
// The list with each item of the reference it lacks after "; " (alone when
// the list is empty).
std::string Added(const std::string& list, const std::string& reference);
// The list without the reference's items, the rest joined by "; ";
// unchanged when it holds none of them.
std::string Removed(const std::string& list, const std::string& reference);
// The same items both ways.
bool Same(const std::string& a, const std::string& b);
}  // namespace binding_order_lines

// What the binding page chose for new titles; ids of the chosen entries.
struct TBindingInsertChoices {
    int32_t QelType = 0;
    int32_t ParticipantType = 0;
    TIntegerList QelAttributes;
    TIntegerList ParticipantAttributes;
    int32_t Size = 0;
    int32_t Color = 0;
};

// "2013-77-3"; a serial list's "2013-77#2-3" with the order part.
std::string BindingOrderLineText(const TQelInsertBindingTitleRecord& record, int32_t listType);

class TQelBindingTitleInserter {
public:
    // isQelLocation: whether a location is one of the customer's own (a
    // location it does not know is a participant's). The binder is not owned.
    TQelBindingTitleInserter(TVendorRecord& binder, std::function<bool(int32_t)> isQelLocation);

    // A new list in the binder's order currency, status 0, sent now and due
    // after the binder's lead time.
    TPartialPtr<TQelBindingListRecord> NewList(const std::string& listId, int32_t listType, int32_t binderId,
                                               int32_t scope, TDateTime now) const;
    // The records in the order given (the ticked rows in tree order).
    void Insert(TQelBindingListRecord& list, int32_t listType,
                const std::vector<TQelInsertBindingTitleRecord*>& records, const TBindingInsertChoices& choices);

private:
    void InsertOne(TQelBindingListRecord& list, int32_t listType, TQelInsertBindingTitleRecord& record,
                   const TBindingInsertChoices& choices);
    TQelBoundCopyRecord* SerialBoundCopy(TQelBindingTitleRecord& title, int32_t location, int32_t holdings);
    TQelBoundCopyRecord* MonographBoundCopy(TQelBindingTitleRecord& title, int32_t location, const std::string& volume);

    TVendorRecord& binder_;
    std::function<bool(int32_t)> isQelLocation_;
};

}  // namespace halvex
