#pragma once
// The base of every export data set: what a window hands to Print, Save or
// E-mail. A generator reads the data set's format name, title and server
// name for the page heading and asks it to make itself complete before the
// first line: a data set that holds only record numbers, or a partly fetched
// result set, fetches the rest from the server then. While a fetch of its
// own runs the data set is retrieving; a cancel asked meanwhile ends the
// fetch at its next step.

#include <cstdint>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TConnection;

class TExportDataSet : public virtual IInterface {
public:
    enum TState : std::uint8_t { dsIdle = 0, dsRetrieving = 1, dsCancelRequested = 2 };

    // The output format family, shown in the heading before " from " and the
    // title; may be empty.
    virtual std::string GetFormatName() const = 0;
    // What the data set holds in words.
    virtual std::string GetTitle() const = 0;
    // The connection the data belongs to; nullptr for none.
    virtual TConnection* GetConnection() const = 0;
    // Makes the data set complete and answers whether it is.
    virtual bool IsComplete() { return true; }
    // The format of its own list, which Save offers first when a generator
    // of that name accepts it; empty: the first one.
    virtual std::string GetPreferredFormat() const { return ""; }
    virtual bool IsRetrieving() const { return state_ == dsRetrieving; }
    // A running fetch stops at its next step; otherwise nothing changes.
    virtual void CancelRetrieval()
    {
        if (state_ == dsRetrieving) state_ = dsCancelRequested;
    }

    // The connection's server name; "Local" without a connection.
    std::string GetServerName() const;
    TState GetState() const { return state_; }

protected:
    void SetState(TState state) { state_ = state; }

private:
    TState state_ = dsIdle;
};

}  // namespace halvex
