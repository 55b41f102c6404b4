#pragma once
// A patron's account entries (fines, fees, payments) and activity (loans,
// requests, history and the other lists) as rows: for every item of one
// list of the account or activity record, one value per GRS-1 column of the
// view. Some activity elements get texts of their own (353 with 356, 553
// stack request status, 110 request level, 556 yes or no).
//
// The records belong to the circulation subsystems; the combiners read them
// through the small interfaces below.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/views/marc_combiners.h"
#include "client/views/marc_field_formatters.h"
#include "client/views/view_rows.h"

namespace halvex {

class TXarTaggedElement;

inline constexpr const char* kItemOrViewMissing = "Item or View is Missing";

// An account record: its items (element subtrees) whose category (item
// element 22) equals the given one.
class IPatronAccountItems : public virtual IInterface {
public:
    virtual std::vector<TXarTaggedElement*> GetItemsOfCategory(int category) = 0;
};

// An activity record: item list n (0-6 and 9-19; 11 the history); no items
// for any other number.
class IPatronActivityLists : public virtual IInterface {
public:
    virtual std::vector<TXarTaggedElement*> GetItemList(int number) = 0;
};

// The text of an automated stack request status; empty for a number without
// one. The stack request module installs it; nullptr: every status is empty.
using TStackRequestStatusNames = std::function<std::string(int status)>;
void SetStackRequestStatusNames(TStackRequestStatusNames names);

class TViewGRS1PatronCombiner : public IViewCombiner, public IFormatter {
public:
    TViewGRS1PatronCombiner(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                            std::shared_ptr<IViewPresentation> presentation, int listKind);
    void Write(int filter) override;
    // Writes the values of the current item.
    void Format() override;

protected:
    virtual void WriteColumns();
    virtual std::vector<TXarTaggedElement*> Items() = 0;
    // The text of the item's element for a column.
    virtual std::string ElementText(TXarTaggedElement& item, TXarTaggedElement& element, int number);
    std::vector<std::shared_ptr<IViewGRS1Column>> Columns();

    std::shared_ptr<IViewGRS1ColumnIterator> columns_;
    std::shared_ptr<IViewPresentation> presentation_;
    int listKind_;
    TXarTaggedElement* current_ = nullptr;
};

class TViewGRS1PatronAccountCombiner : public TViewGRS1PatronCombiner {
public:
    TViewGRS1PatronAccountCombiner(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                                   std::shared_ptr<IViewPresentation> presentation, int listKind,
                                   std::shared_ptr<IPatronAccountItems> record)
        : TViewGRS1PatronCombiner(std::move(columns), std::move(presentation), listKind), record_(std::move(record)) {}

protected:
    std::vector<TXarTaggedElement*> Items() override;

private:
    std::shared_ptr<IPatronAccountItems> record_;
};

class TViewGRS1PatronActivityCombiner : public TViewGRS1PatronCombiner {
public:
    // connection: the record's (general parameter 36); nullptr for none.
    TViewGRS1PatronActivityCombiner(std::shared_ptr<IViewGRS1ColumnIterator> columns,
                                    std::shared_ptr<IViewPresentation> presentation, int listKind,
                                    std::shared_ptr<IPatronActivityLists> record,
                                    std::shared_ptr<IViewConnection> connection = nullptr)
        : TViewGRS1PatronCombiner(std::move(columns), std::move(presentation), listKind),
          record_(std::move(record)),
          connection_(std::move(connection)) {}

protected:
    void WriteColumns() override;
    std::vector<TXarTaggedElement*> Items() override;
    std::string ElementText(TXarTaggedElement& item, TXarTaggedElement& element, int number) override;

private:
    std::shared_ptr<IPatronActivityLists> record_;
    std::shared_ptr<IViewConnection> connection_;
};

}  // namespace halvex
