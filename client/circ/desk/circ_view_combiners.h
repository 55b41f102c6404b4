#pragma once
// Check-out and check-in replies as rows of the server's views: the reply
// becomes its local result record (circ_result_records.h), and the combiner
// writes one value per GRS-1 column of the view, naming locations, types,
// statuses and letter types and formatting dates and amounts.

#include <cstdint>
#include <memory>
#include <string>

#include "client/circ/desk/circ_result_records.h"
#include "client/views/view.h"
#include "client/views/view_presentation.h"

namespace halvex {

class TConnection;
class TXarCircResponse;

// The names a row needs from the connection's circulation parameters.
class ICircDeskNames : public virtual IInterface {
public:
    virtual std::string LocationName(int32_t location) = 0;
    // The check-out limit category (item class) description.
    virtual std::string CodeDescription(int32_t code) = 0;
    // The status name for the institution of the current location.
    virtual std::string StatusName(int32_t status) = 0;
};
// Over the connection's circulation parameters; nullptr for nullptr.
std::shared_ptr<ICircDeskNames> CircDeskNamesOf(TConnection* connection);

// A presentation that keys its rows (the check-out list finds a row by its
// item barcode): told the key after the row's values.
class ICircRowKeys : public virtual IInterface {
public:
    virtual void SetRowKey(const std::string& key) = 0;
};

class ICircViewCombiner : public virtual IInterface {
public:
    // One row for the reply.
    virtual void Combine(const TXarCircResponse& response) = 0;
};

class TViewGRS1CircCombiner : public ICircViewCombiner {
public:
    // Without names (no connection) numbers show as they are.
    TViewGRS1CircCombiner(std::shared_ptr<IView> view, TConnection* connection,
                          std::shared_ptr<IViewPresentation> presentation);
    TViewGRS1CircCombiner(std::shared_ptr<IView> view, std::shared_ptr<ICircDeskNames> names,
                          std::shared_ptr<IViewPresentation> presentation);

    // A column per view element, in order: label, width and tag. The
    // subclasses call it from their constructors once they are whole.
    virtual void BuildColumns();
    std::string LocationName(int32_t location);

protected:
    struct TColumn {
        int Tag;
    };
    std::vector<TColumn> columns_;
    std::shared_ptr<IView> view_;
    std::shared_ptr<ICircDeskNames> names_;
    std::shared_ptr<IViewPresentation> presentation_;
};

class TViewGRS1CircCkOutCombiner : public TViewGRS1CircCombiner {
public:
    TViewGRS1CircCkOutCombiner(std::shared_ptr<IView> view, TConnection* connection,
                               std::shared_ptr<IViewPresentation> presentation);
    TViewGRS1CircCkOutCombiner(std::shared_ptr<IView> view, std::shared_ptr<ICircDeskNames> names,
                               std::shared_ptr<IViewPresentation> presentation);

    // Another reply kind raises EInvalidArgument naming its class.
    void Combine(const TXarCircResponse& response) override;
    // The transaction type's name (0-12), else the number as text.
    static std::string TransactionTypeName(int32_t type);
    const TXarCircResponse* LastCombined() const { return last_; }

private:
    const TXarCircResponse* last_ = nullptr;
};

class TViewGRS1CircCkInCombiner : public TViewGRS1CircCombiner {
public:
    TViewGRS1CircCkInCombiner(std::shared_ptr<IView> view, TConnection* connection,
                              std::shared_ptr<IViewPresentation> presentation);
    TViewGRS1CircCkInCombiner(std::shared_ptr<IView> view, std::shared_ptr<ICircDeskNames> names,
                              std::shared_ptr<IViewPresentation> presentation);

    // Also starts the row numbers again at 1.
    void BuildColumns() override;
    // The row's values carry its TCircCheckInRecord, which the list row owns
    // from then on.
    void Combine(const TXarCircResponse& response) override;
    int GetRowCounter() const { return row_; }
    const TXarCircResponse* LastCombined() const { return last_; }

private:
    int row_ = 1;
    const TXarCircResponse* last_ = nullptr;
};

}  // namespace halvex
