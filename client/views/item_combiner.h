#pragma once
// Item lists: the copies of a title or a holdings record as rows, one value
// per GRS-1 column of the view, with the item record attached to its row so
// that the window can act on the selected copy. Some columns are computed:
// the availability and status text (5), the units (26), the
// non-parameterized shelf location (148) and the collection code (168).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/views/marc_combiners.h"
#include "client/views/view_rows.h"
#include "utilities/date_time.h"

namespace halvex {

class IHoldingsRecord;
class IItemRecordIterator;
class TConnection;
class TMARCRec;
class TXarOvelItemRecord;

// What the item module knows of an item that the list shows: its statuses,
// its units text and the names of its codes. Without installed services an
// item has no statuses and no units text, and the names come from general
// parameters 101 (shelf locations) and 23 (collection codes) of the
// connection.
struct TItemStatusEntry {
    std::string Text;
    TDateTime StartDate = 0;
};
class IItemViewServices : public virtual IInterface {
public:
    // In status order (1 to the count); absent statuses left out.
    virtual std::vector<TItemStatusEntry> GetStatuses(TXarOvelItemRecord& item) = 0;
    // The enumeration and chronology text in the language.
    virtual std::string GetUnitsText(TXarOvelItemRecord& item, const TMARCRec& holdings, TConnection* connection,
                                     const std::string& language) = 0;
    // The location's name, else the number as text.
    virtual std::string GetShelfLocationName(TConnection* connection, int32_t number) = 0;
    // The code's name; the default entry's (empty) when it is unknown.
    virtual std::string GetCollectionCodeName(TConnection* connection, int32_t code) = 0;
};
// nullptr restores the defaults.
void SetItemViewServices(std::shared_ptr<IItemViewServices> services);
// The services in force.
IItemViewServices& GetItemViewServices();

class IItemRecordFormatter : public virtual IInterface {
public:
    virtual void FormatItem(TXarOvelItemRecord& item) = 0;
};

class TItemRecordFormatter : public IItemRecordFormatter {
public:
    TItemRecordFormatter(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                         std::shared_ptr<IViewPresentation> presentation, std::shared_ptr<IHoldingsRecord> holdings,
                         TConnection* connection);
    void FormatItem(TXarOvelItemRecord& item) override;
    // The availability and status text.
    std::string StatusText(TXarOvelItemRecord& item);
    std::string UnitsText(TXarOvelItemRecord& item);

private:
    std::shared_ptr<IViewGRS1ColumnIterator> columns_;
    std::shared_ptr<IViewPresentation> presentation_;
    std::shared_ptr<IHoldingsRecord> holdings_;
    TConnection* connection_;
};

class TViewGRS1ItemCombiner : public IViewCombiner {
public:
    // The holdings record's items.
    TViewGRS1ItemCombiner(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                          std::shared_ptr<IViewPresentation> presentation, TConnection* connection,
                          std::shared_ptr<IHoldingsRecord> holdings);
    // Items without a holdings record.
    TViewGRS1ItemCombiner(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                          std::shared_ptr<IViewPresentation> presentation, TConnection* connection,
                          std::shared_ptr<IItemRecordIterator> items);
    // filter: 0 every item, 1 items in no group that do not circulate pieces,
    // above 1 the items of that group, below 0 the items of any group.
    void Write(int filter) override;

private:
    std::shared_ptr<IViewGRS1ColumnIterator> columns_;
    std::shared_ptr<IHoldingsRecord> holdings_;
    std::shared_ptr<IItemRecordIterator> items_;
    TConnection* connection_;
    std::shared_ptr<IViewPresentation> presentation_;
};

}  // namespace halvex
