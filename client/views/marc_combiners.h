#pragma once
// The MARC combiners: they write MARC records through a view into a
// presentation. The list-view combiner writes one record as label and value
// cells, row by row of the view, choosing which tags each row shows (all,
// the first or last n, one occurrence, 880 alternate-graphic fields before,
// after or instead of their fields) with search and web links where the row
// and the presentation allow them. The tabular combiner writes the holdings
// records of an OPAC record as a table, one column per MARC column of the
// view.

#include <memory>
#include <string>
#include <vector>

#include "client/views/marc_field_formatters.h"
#include "client/views/view_presentation.h"
#include "client/views/view_rows.h"

namespace halvex {

class IOPACRecord;
class TConnection;
class TMARCRec;
class TMARCTag;

class IViewCombiner : public virtual IInterface {
public:
    // value: a filter for the combiners that use one.
    virtual void Write(int value) = 0;
};

class IFormatter : public virtual IInterface {
public:
    virtual void Format() = 0;
};

// Whether a holdings record's location may be shown to the user (record
// management decides from the user's OPAC settings and the 852 $b).
class IHoldingsLocationFilter : public virtual IInterface {
public:
    virtual bool IsLocationShown(const TMARCRec& holdings, TConnection* connection) = 0;
};
// nullptr: every location is shown.
void SetHoldingsLocationFilter(std::shared_ptr<IHoldingsLocationFilter> filter);

// The prefix, the text and the suffix, with every blank before a "." or ","
// removed except before an ellipsis.
std::string WrapAndClean(const std::string& prefix, const std::string& text, const std::string& suffix);

class TListViewMARCCombiner : public IViewCombiner {
public:
    // The record is not owned and must outlive Write.
    TListViewMARCCombiner(std::shared_ptr<IViewMARCFieldIterator> fields, std::shared_ptr<IViewPresentation> presentation,
                          const TMARCRec& record);
    // The connection the data fields' rules read; without a call, the
    // connection handler's current connection at Write.
    void SetConnection(std::shared_ptr<IViewConnection> connection) {
        connection_ = std::move(connection);
        connectionSet_ = true;
    }
    void Write(int value) override;

    // The tags a row shows, in the order they are written.
    std::vector<const TMARCTag*> CollectTags(IViewMARCField& row);

private:
    std::shared_ptr<IViewMARCFieldIterator> fields_;
    std::shared_ptr<IViewPresentation> presentation_;
    const TMARCRec& record_;
    std::shared_ptr<IViewConnection> connection_;
    bool connectionSet_ = false;
};

class TTabularViewMARCCombiner : public IViewCombiner {
public:
    TTabularViewMARCCombiner(std::shared_ptr<IViewMARCColumnIterator> columns, TConnection* connection,
                             std::shared_ptr<IViewPresentation> presentation, std::shared_ptr<IOPACRecord> record);
    // The rules' view of the connection (tests give their own).
    void SetConnection(std::shared_ptr<IViewConnection> connection) { viewConnection_ = std::move(connection); }
    void Write(int value) override;

private:
    std::shared_ptr<IViewMARCColumnIterator> columns_;
    TConnection* connection_;
    std::shared_ptr<IViewConnection> viewConnection_;
    std::shared_ptr<IViewPresentation> presentation_;
    std::shared_ptr<IOPACRecord> record_;
};

}  // namespace halvex
