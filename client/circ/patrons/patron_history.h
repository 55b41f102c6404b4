#pragma once
// The patron record's change history as the server keeps it in 039: the last
// change, three previous ones and the creation, each a date and an operator,
// kept as the record gives them and never written back.

#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

#define HALVEX_PATRON_HISTORY_VALUES(X)                                                                 \
    X(LastChangeDate) X(LastChangeOperator) X(PreviousChangeDate1) X(PreviousChangeOperator1)            \
    X(PreviousChangeDate2) X(PreviousChangeOperator2) X(PreviousChangeDate3) X(PreviousChangeOperator3) \
    X(CreatedDate) X(CreatedOperator)

class IPatronHistory : public virtual IInterface {
public:
#define HALVEX_HISTORY_ACCESSORS(name)              \
    virtual std::string Get##name() const = 0;      \
    virtual void Set##name(const std::string& value) = 0;
    HALVEX_PATRON_HISTORY_VALUES(HALVEX_HISTORY_ACCESSORS)
#undef HALVEX_HISTORY_ACCESSORS
};
using IPatronHistoryPtr = std::shared_ptr<IPatronHistory>;

class TPatronHistory : public IPatronHistory {
public:
#define HALVEX_HISTORY_MEMBERS(name)                                 \
    std::string Get##name() const override { return name##_; }       \
    void Set##name(const std::string& value) override { name##_ = value; }
    HALVEX_PATRON_HISTORY_VALUES(HALVEX_HISTORY_MEMBERS)
#undef HALVEX_HISTORY_MEMBERS

private:
#define HALVEX_HISTORY_FIELD(name) std::string name##_;
    HALVEX_PATRON_HISTORY_VALUES(HALVEX_HISTORY_FIELD)
#undef HALVEX_HISTORY_FIELD
};

}  // namespace halvex
