#pragma once
// What a binder will charge for a binding list, from its rates: a group of
// copies costs (type-in-size rate + attribute rates) x copies; a list adds
// every bound copy's note sheets and the customer's and the participants'
// groups of each title. Exact decimals; all rates of one binder are taken
// to be in one currency. Correction charges are not estimated.

#include <cstdint>
#include <memory>

#include "utilities/int_unit.h"
#include "utilities/integer_list.h"
#include "utilities/object.h"

namespace halvex {

class IVendorBindingCodes;
class TQelBindingTitleIterator;
class TVendorRecord;

class IQelBindingCostCalculator : public virtual IInterface {
public:
    // The binder, not owned; set before any cost is asked for.
    virtual void SetVendor(TVendorRecord* vendor) = 0;
    // The last rate of the type in the size (0 without one), plus per
    // listed attribute id every rate of that attribute, an id twice counted
    // twice; times copies.
    virtual TDecimalAmount CalculateCost(int32_t copies, int32_t bindingTypeId, int32_t sizeId,
                                         const TIntegerList& attributeIds) = 0;
    // From the iterator's first title to its end.
    virtual TDecimalAmount CalculateListCost(TQelBindingTitleIterator& titles) = 0;
};
using IQelBindingCostCalculatorPtr = std::shared_ptr<IQelBindingCostCalculator>;

class TQelBindingCostCalculator : public IQelBindingCostCalculator {
public:
    // codes: the customer's binding ids, of which a binder without rates gets
    // its zero rates (nullptr: none are built, and every rate is 0 anyway).
    explicit TQelBindingCostCalculator(std::shared_ptr<IVendorBindingCodes> codes = nullptr);
    void SetVendor(TVendorRecord* vendor) override { vendor_ = vendor; }
    TDecimalAmount CalculateCost(int32_t copies, int32_t bindingTypeId, int32_t sizeId,
                                 const TIntegerList& attributeIds) override;
    TDecimalAmount CalculateListCost(TQelBindingTitleIterator& titles) override;

private:
    TVendorRecord& Vendor();

    std::shared_ptr<IVendorBindingCodes> codes_;
    TVendorRecord* vendor_ = nullptr;
};

class TQelBindingCostCalculatorFactory {
public:
    // A calculator whose zero rates come from the current connection's
    // binding parameters.
    static IQelBindingCostCalculatorPtr GetCalculator();
};

}  // namespace halvex
