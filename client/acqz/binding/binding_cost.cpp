/*
 * Prices binding work from the rate records of one binder. CalculateCost scans the binder's
 * type-in-size rates and attribute rates for one group of copies; CalculateListCost walks a list's
 * titles, adds up the note sheets itself and hands each group of copies to CalculateCost. Both go
 * through Vendor(), so SetVendor has to come first. The binding codes are merely passed along to
 * the vendor when its rates are fetched.
 */
#include "client/acqz/binding/binding_cost.h"

#include <utility>

#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/records/customer/qel_binding_invoice_record.h"
#include "utilities/exceptions.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace {

// The attribute ids an iterator walks, from its first.
template <class TIterator>
TIntegerList CostAttributeIds(TIterator& attributes)
{
    // Rewinds the iterator and leaves it at its end. Repeated ids are kept, since CalculateCost
    // charges an attribute once per mention.
    TIntegerList ids;
    for (attributes.First(); !attributes.IsDone(); attributes.Next()) ids.Add(attributes.GetAttribute());
    return ids;
}

}  // namespace

TQelBindingCostCalculator::TQelBindingCostCalculator(std::shared_ptr<IVendorBindingCodes> codes)
    : codes_(std::move(codes))
{
}

// Asking without a binder is the caller's fault, not a cost of 0.
TVendorRecord& TQelBindingCostCalculator::Vendor()
{
    HX_ASSERT(vendor_ != nullptr, "TQelBindingCostCalculator: no vendor set");
    return *vendor_;
}

TDecimalAmount TQelBindingCostCalculator::CalculateCost(int32_t copies, int32_t bindingTypeId, int32_t sizeId,
                                                        const TIntegerList& attributeIds)
{
    TVendorRecord& vendor = Vendor();
    TDecimalAmount rate;
    const IListPtr rates = vendor.GetBindingRates(codes_.get());
    for (int i = 0; i < rates->Count(); ++i) {
        const auto view = std::dynamic_pointer_cast<IVendorBindingRateRecord>(rates->GetItem(i));
        // A match doesn't end the loop, so a later rate for the same type and size replaces an
        // earlier one: 7.00 and then 2.50 gives 2.50.
        if (view && view->GetBindingTypeId() == bindingTypeId && view->GetSizeId() == sizeId)
            rate = view->GetRateValue();
    }
    const IListPtr attributeRates = vendor.GetBindingAttributeRates(codes_.get());
    for (int a = 0; a < attributeIds.GetCount(); ++a)
        for (int i = 0; i < attributeRates->Count(); ++i) {
            const auto view = std::dynamic_pointer_cast<IVendorBindingAttributeRateRecord>(attributeRates->GetItem(i));
            if (view && view->GetAttributeId() == attributeIds.GetItem(a))
                rate = AddBindingAmounts(rate, view->GetRateValue());
        }
    // Copies multiply the finished sum, so attributes are charged per copy as well: 3 x (2.50 +
    // 0.75 + 1.00) = 12.75.
    return MultiplyBindingAmount(rate, copies);
}

TDecimalAmount TQelBindingCostCalculator::CalculateListCost(TQelBindingTitleIterator& titles)
{
    // The result is dropped: the call makes a missing binder fail even for a list without titles,
    // which would otherwise total 0.
    Vendor();
    TDecimalAmount sum;
    for (titles.First(); !titles.IsDone(); titles.Next()) {
        TQelBindingTitleRecord* title = titles.Current();
        for (auto copies = title->GetBoundCopies(); !copies->IsDone(); copies->Next()) {
            TQelBoundCopyRecord* copy = copies->Current();
            const TQelAmountView* cost = copy->GetNoteSheetCost();
            if (!cost) continue;
            const int sheets = copy->GetNoteSheets()->GetCount();
            sum = AddBindingAmounts(sum, MultiplyBindingAmount(cost->GetValue(), sheets));
        }
        // A group of 0 copies is skipped before its attributes are read, and a negative count
        // can't lower the total.
        if (title->GetQelCopies() > 0) {
            auto attributes = title->GetQelAttributes();
            sum = AddBindingAmounts(sum, CalculateCost(title->GetQelCopies(), title->GetQelBindingType(),
                                                       title->GetSize(), CostAttributeIds(*attributes)));
        }
        if (title->GetParticipantCopies() > 0) {
            auto attributes = title->GetParticipantAttributes();
            sum = AddBindingAmounts(sum, CalculateCost(title->GetParticipantCopies(),
                                                       title->GetParticipantBindingType(), title->GetSize(),
                                                       CostAttributeIds(*attributes)));
        }
    }
    return sum;
}

IQelBindingCostCalculatorPtr TQelBindingCostCalculatorFactory::GetCalculator()
{
    return std::make_shared<TQelBindingCostCalculator>(std::make_shared<TQelVendorBindingCodes>());
}

}  // namespace halvex
