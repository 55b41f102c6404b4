#pragma once
// The customer's determine-bound-volume service (package
// 1.2.840.10003.9.1000.24.31): the server names the issues that a set of
// issue ids forms when bound together ("v.12 no.1-6"). The whole exchange
// runs in the constructor, on the caller's connection (the current one
// when none is given); the reply is reported as every customer package's
// is (client/acqz/shared/qel_package_reply.h).

#include <memory>

#include "utilities/integer_list.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TXarQelDetermineBoundVolume;

class IQelDetermineBoundVolume : public virtual IInterface {
public:
    // The server's answer, kept by the object; nullptr after any failure.
    virtual const TXarQelDetermineBoundVolume* GetResult() const = 0;
};

class TQelDetermineBoundVolume : public TObject, public IQelDetermineBoundVolume {
public:
    // The ids go in list order; the list stays the caller's. Without a
    // connection nothing is sent.
    explicit TQelDetermineBoundVolume(const TIntegerList& issueIds, TConnection* connection = nullptr);
    ~TQelDetermineBoundVolume() override;

    const TXarQelDetermineBoundVolume* GetResult() const override { return result_.get(); }

private:
    std::unique_ptr<TXarQelDetermineBoundVolume> result_;
};

}  // namespace halvex
