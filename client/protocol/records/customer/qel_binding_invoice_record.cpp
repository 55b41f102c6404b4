/*
 * Presents a binding invoice as live views over one GRS-1 element tree instead of copying the
 * values out. The record owns the tree; lines, charges and amounts hold plain pointers into it and
 * are good only while their elements exist. The lines and the view of the total are built on first
 * use and kept, and the lines take over the currency of the total at that moment. Adding or
 * deleting a line changes both the tree and a list already built. Some reads also write: asking
 * for a line total can make or relabel charges and replaces the stored total.
 */
#include "client/protocol/records/customer/qel_binding_invoice_record.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/customer/qel_binding_title_records.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int32_t kInvoiceTagType = 4;
constexpr int32_t kInvoiceLineTag = 12;
constexpr int32_t kLineTotalTag = 27;
constexpr int32_t kAttributeChargeTag = 28;

TXarTaggedElement* InvoiceElement(const TXarTaggedElement* parent, int32_t tag)
{
    return TGRS1TagAdapter::FindElement(kInvoiceTagType, tag, -1, false, parent);
}

// The caller picks what an absent element reads as: GetRecordNumber passes -1, the other callers
// here 0, so for those a stored 0 and a missing element look the same.
int32_t InvoiceInteger(const TXarTaggedElement* parent, int32_t tag, int32_t absent)
{
    return TGRS1TagAdapter::GetInteger(absent, kInvoiceTagType, tag, -1, false, parent);
}

std::string InvoiceText(const TXarTaggedElement* parent, int32_t tag)
{
    return TGRS1TagAdapter::GetString("", kInvoiceTagType, tag, -1, false, parent);
}

// Looks for the first match anew after each removal, so no pointer to a freed element is used
// again. The loop ends because Free also takes the element out of its parent.
void RemoveInvoiceChildren(TXarTaggedElement* parent, int32_t tag)
{
    while (TXarTaggedElement* element = InvoiceElement(parent, tag)) TXarTaggedElement::Free(element);
}

void WriteInvoiceValue(TXarTaggedElement* parent, int32_t tag, const ElementValue& value)
{
    RemoveInvoiceChildren(parent, tag);
    TGRS1TagAdapter::SetValue(value, kInvoiceTagType, tag, -1, false, parent);
}

TXarTaggedElement* NewInvoiceChild(TXarTaggedElement* parent, int32_t tag)
{
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(kInvoiceTagType);
    element->SetTagValue(ElementValue(tag));
    return parent->AddElement(std::move(element));
}

// Replaces the element's whole content, so a caller that wants to keep the old currency must read
// it first and pass it in. An empty currency is left unset in the unit.
void WriteMoney(TXarTaggedElement* element, const TDecimalAmount& value, const std::string& currency)
{
    TCurrencyUnit unit;
    unit.SetValue(value);
    if (!currency.empty()) unit.SetCurrencyCode(currency);
    element->SetIntUnitContent(unit.GetIntUnitRecord());
}

std::vector<TXarTaggedElement*> InvoiceChildren(const TXarTaggedElement* parent, int32_t tag)
{
    std::vector<TXarTaggedElement*> children;
    const int count = TGRS1TagAdapter::CountElements(kInvoiceTagType, tag, parent);
    for (int n = 1; n <= count; ++n)
        if (TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kInvoiceTagType, tag, n, false, parent))
            children.push_back(element);
    return children;
}

}  // namespace

// Digits can be added only at one scale, so both amounts are brought to the larger: 1 at scale 0
// and 75 at scale 2 become 100 and 75, giving 175 at scale 2, that is 1.75. A sum beyond int64_t
// throws EIntOverflow instead of wrapping.
TDecimalAmount AddBindingAmounts(const TDecimalAmount& a, const TDecimalAmount& b)
{
    const int32_t scale = std::max(a.Scale, b.Scale);
    const TDecimalAmount x = a.Rescaled(scale), y = b.Rescaled(scale);
    int64_t sum = 0;
    if (__builtin_add_overflow(x.Digits, y.Digits, &sum)) throw EIntOverflow("binding amount out of range");
    return TDecimalAmount{sum, scale}.Normalized();
}

TDecimalAmount MultiplyBindingAmount(const TDecimalAmount& a, int64_t count)
{
    int64_t product = 0;
    if (__builtin_mul_overflow(a.Digits, count, &product)) throw EIntOverflow("binding amount out of range");
    return TDecimalAmount{product, a.Scale}.Normalized();
}

// ---------------------------------------------------------------------------

bool TQelBindingAmount::IsPresent() const
{
    const TXarTaggedElement* element = InvoiceElement(parent_, tag_);
    return element && element->GetContentKind() == ckIntUnit;
}

TDecimalAmount TQelBindingAmount::GetValue() const
{
    const TXarTaggedElement* element = InvoiceElement(parent_, tag_);
    const std::unique_ptr<TCurrencyUnit> unit = element ? element->GetCurrencyUnit() : nullptr;
    return unit ? unit->GetValue() : TDecimalAmount{};
}

// The currency written is the one kept in this view, else the one the element already has, else
// none. The old unit has to be read before WriteMoney, which replaces it.
void TQelBindingAmount::SetValue(const TDecimalAmount& value)
{
    TXarTaggedElement* element = InvoiceElement(parent_, tag_);
    if (!element) element = NewInvoiceChild(parent_, tag_);
    const std::unique_ptr<TCurrencyUnit> unit = element->GetCurrencyUnit();
    WriteMoney(element, value, !currency_.empty() ? currency_ : unit ? unit->GetCurrencyCode() : std::string());
}

std::string TQelBindingAmount::GetCurrencyCode() const
{
    const TXarTaggedElement* element = InvoiceElement(parent_, tag_);
    const std::unique_ptr<TCurrencyUnit> unit = element ? element->GetCurrencyUnit() : nullptr;
    return unit ? unit->GetCurrencyCode() : currency_;
}

// Keeps the code for a later SetValue and relabels an existing amount without converting its
// value. An empty code clears the kept one but leaves the element's currency. An equal code
// returns early, so the getters that call this do not rewrite the element each time.
void TQelBindingAmount::SetCurrencyCode(const std::string& code)
{
    currency_ = code;
    TXarTaggedElement* element = InvoiceElement(parent_, tag_);
    const std::unique_ptr<TCurrencyUnit> unit = element ? element->GetCurrencyUnit() : nullptr;
    if (!unit || code.empty() || unit->GetCurrencyCode() == code) return;
    WriteMoney(element, unit->GetValue(), code);
}

int32_t TQelBindingAttributeCharge::GetAttributeId() const { return InvoiceInteger(element_, 29, 0); }

// ---------------------------------------------------------------------------

TQelBindingInvoiceLine::TQelBindingInvoiceLine(TXarTaggedElement* element, std::string currency)
    : element_(element), currency_(std::move(currency)), noteSheetPrice_(element, 24), bindingCharge_(element, 25),
      correctionCharge_(element, 26)
{
    HX_ASSERT(element_ != nullptr, "TQelBindingInvoiceLine: no line element");
}

std::string TQelBindingInvoiceLine::GetOrderId() const { return InvoiceText(element_, 14); }
int32_t TQelBindingInvoiceLine::GetLineNumber() const { return InvoiceInteger(element_, 15, 0); }
int32_t TQelBindingInvoiceLine::GetNumber16() const { return InvoiceInteger(element_, 16, 0); }
std::string TQelBindingInvoiceLine::GetTitle() const { return InvoiceText(element_, 17); }
int32_t TQelBindingInvoiceLine::GetLocationId() const { return InvoiceInteger(element_, 18, 0); }
int32_t TQelBindingInvoiceLine::GetBindingTypeId() const { return InvoiceInteger(element_, 19, 0); }
std::string TQelBindingInvoiceLine::GetCountryCode() const { return InvoiceText(element_, 20); }
int32_t TQelBindingInvoiceLine::GetSizeId() const { return InvoiceInteger(element_, 21, 0); }
int32_t TQelBindingInvoiceLine::GetColourId() const { return InvoiceInteger(element_, 22, 0); }
int32_t TQelBindingInvoiceLine::GetNoteSheetCount() const { return InvoiceInteger(element_, 23, 0); }

// Not a pure read: an existing (4,24) in another currency is relabelled to the line's. An absent
// one is not made and reads 0.
TQelBindingAmount& TQelBindingInvoiceLine::GetNoteSheetPrice()
{
    noteSheetPrice_.SetCurrencyCode(currency_);
    return noteSheetPrice_;
}

// A charge set on a line without (4,25) makes the element, so it reaches
// the server.
TQelBindingAmount& TQelBindingInvoiceLine::GetBindingCharge()
{
    bindingCharge_.SetCurrencyCode(currency_);
    return bindingCharge_;
}

// Unlike the other two amounts, this one is made on reading. RecomputeTotal comes through here, so
// a line whose total was computed has a (4,26) afterwards.
TQelBindingAmount& TQelBindingInvoiceLine::GetCorrectionCharge()
{
    if (!InvoiceElement(element_, 26)) WriteMoney(NewInvoiceChild(element_, 26), TDecimalAmount{}, currency_);
    correctionCharge_.SetCurrencyCode(currency_);
    return correctionCharge_;
}

// Built at the first call and kept; a (4,28) put under the line later is not seen by this object.
// The charges point into the tree and do not own their elements.
std::vector<std::shared_ptr<TQelBindingAttributeCharge>>& TQelBindingInvoiceLine::GetAttributeCharges()
{
    if (!charges_) {
        charges_ = std::make_unique<std::vector<std::shared_ptr<TQelBindingAttributeCharge>>>();
        for (TXarTaggedElement* element : InvoiceChildren(element_, kAttributeChargeTag))
            charges_->push_back(std::make_shared<TQelBindingAttributeCharge>(element));
    }
    return *charges_;
}

// With charges 1.00 and 0.75 and 3 note sheets at 0.20 the total is 1.75 + 0.60 = 2.35. The price
// is asked for only when the sheet count is not 0. The currency starts as the line's and gives way
// to that of the last charge; the values are added as they stand.
TQelBindingMoney TQelBindingInvoiceLine::GetAttributeTotal()
{
    TQelBindingMoney total{TDecimalAmount{}, currency_};
    const auto& charges = GetAttributeCharges();
    for (const auto& charge : charges) total.Value = AddBindingAmounts(total.Value, charge->GetAmount().GetValue());
    if (const int32_t sheets = GetNoteSheetCount(); sheets != 0)
        total.Value = AddBindingAmounts(total.Value, MultiplyBindingAmount(GetNoteSheetPrice().GetValue(), sheets));
    if (!charges.empty()) total.Currency = charges.back()->GetAmount().GetCurrencyCode();
    return total;
}

// Takes only the value of the attribute total, because its currency may be that of a charge, while
// the line total is in currency_. Charges of 10.00 and 2.50 with attributes of 2.35 write 14.85.
// Removing every (4,27) first leaves a single one, also when the server sent several.
void TQelBindingInvoiceLine::RecomputeTotal()
{
    const TDecimalAmount charges =
        AddBindingAmounts(GetBindingCharge().GetValue(), GetCorrectionCharge().GetValue());
    lineTotal_.Value = AddBindingAmounts(charges, GetAttributeTotal().Value);
    lineTotal_.Currency = currency_;
    RemoveInvoiceChildren(element_, kLineTotalTag);
    WriteMoney(NewInvoiceChild(element_, kLineTotalTag), lineTotal_.Value, lineTotal_.Currency);
}

// Computed anew at each call, since the amount views handed out let a caller change the charges
// without the line noticing.
TQelBindingMoney TQelBindingInvoiceLine::GetLineTotal()
{
    RecomputeTotal();
    return lineTotal_;
}

// ---------------------------------------------------------------------------

TQelBindingInvoiceRecord::TQelBindingInvoiceRecord() : TXarGenericRecord(GRS1RecordSyntax, TBERValue::SequenceOf())
{
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kBindingInvoiceSchema)), 1, 1, -1, false, GetRoot());
}

TQelBindingInvoiceRecord::TQelBindingInvoiceRecord(std::string recordSyntax, TBERValue elementList,
                                                   std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

TQelBindingInvoiceRecord::~TQelBindingInvoiceRecord() = default;

int32_t TQelBindingInvoiceRecord::GetRecordNumber() const { return InvoiceInteger(GetRoot(), 1, -1); }
std::string TQelBindingInvoiceRecord::GetInvoiceId() const { return InvoiceText(GetRoot(), 2); }
int32_t TQelBindingInvoiceRecord::GetBinderId() const { return InvoiceInteger(GetRoot(), 3, 0); }
std::string TQelBindingInvoiceRecord::GetBindingListNumber() const { return InvoiceText(GetRoot(), 4); }
int32_t TQelBindingInvoiceRecord::GetStatus() const { return InvoiceInteger(GetRoot(), 5, 0); }

// The view is made once but its presence is checked at each call, so the answer can turn from null
// into a view after SetInvoiceTotal. The record owns the view, and ResetCaches ends it.
TQelBindingAmount* TQelBindingInvoiceRecord::GetInvoiceTotal()
{
    if (!total_) total_ = std::make_unique<TQelBindingAmount>(GetRoot(), 6);
    return total_->IsPresent() ? total_.get() : nullptr;
}

double TQelBindingInvoiceRecord::GetDecimalValue() const
{
    return TGRS1TagAdapter::GetFloat(0, kInvoiceTagType, 7, -1, false, GetRoot());
}
bool TQelBindingInvoiceRecord::IsAutoPaymentAllowed() const
{
    return TGRS1TagAdapter::GetBoolean(false, kInvoiceTagType, 8, -1, false, GetRoot());
}
bool TQelBindingInvoiceRecord::IsAutoPayment() const
{
    return TGRS1TagAdapter::GetBoolean(false, kInvoiceTagType, 9, -1, false, GetRoot());
}
int32_t TQelBindingInvoiceRecord::GetLineCount() const { return InvoiceInteger(GetRoot(), 31, 0); }

TQelBindingInvoiceLines& TQelBindingInvoiceRecord::GetLines()
{
    // lines_ has to be set before RenumberCopies, which calls GetLines itself and would otherwise
    // recurse without end. The currency is copied into the lines here, so a total set later in
    // another currency reaches them only after ResetCaches. New lines have copy number 0, which
    // makes the numbering start at 1.
    if (!lines_) {
        lines_ = std::make_unique<TQelBindingInvoiceLines>();
        const TQelBindingAmount* total = GetInvoiceTotal();
        const std::string currency = total ? total->GetCurrencyCode() : std::string();
        for (TXarTaggedElement* element : InvoiceChildren(GetRoot(), kInvoiceLineTag))
            lines_->push_back(std::make_shared<TQelBindingInvoiceLine>(element, currency));
        RenumberCopies();
    }
    return *lines_;
}

void TQelBindingInvoiceRecord::SetRecordNumber(int32_t value) { WriteInvoiceValue(GetRoot(), 1, ElementValue(value)); }
void TQelBindingInvoiceRecord::SetInvoiceId(const std::string& value)
{
    WriteInvoiceValue(GetRoot(), 2, ElementValue(value));
}
void TQelBindingInvoiceRecord::SetBinderId(int32_t value) { WriteInvoiceValue(GetRoot(), 3, ElementValue(value)); }
void TQelBindingInvoiceRecord::SetBindingListNumber(const std::string& value)
{
    WriteInvoiceValue(GetRoot(), 4, ElementValue(value));
}
void TQelBindingInvoiceRecord::SetStatus(int32_t value) { WriteInvoiceValue(GetRoot(), 5, ElementValue(value)); }

void TQelBindingInvoiceRecord::SetInvoiceTotal(const TQelBindingMoney& amount)
{
    TXarTaggedElement* element = InvoiceElement(GetRoot(), 6);
    if (!element) element = NewInvoiceChild(GetRoot(), 6);
    WriteMoney(element, amount.Value, amount.Currency);
}

void TQelBindingInvoiceRecord::SetDecimalValue(double value) { WriteInvoiceValue(GetRoot(), 7, ElementValue(value)); }
void TQelBindingInvoiceRecord::SetAutoPaymentAllowed(bool value)
{
    WriteInvoiceValue(GetRoot(), 8, ElementValue(value));
}

// False is stored as absence, which IsAutoPayment reads as false; SetAutoPaymentAllowed by
// contrast writes the false out.
void TQelBindingInvoiceRecord::SetAutoPayment(bool value)
{
    if (value) WriteInvoiceValue(GetRoot(), 9, ElementValue(true));
    else RemoveInvoiceChildren(GetRoot(), 9);
}

void TQelBindingInvoiceRecord::SetLineCount(int32_t value) { WriteInvoiceValue(GetRoot(), 31, ElementValue(value)); }
void TQelBindingInvoiceRecord::SetText10(const std::string& value)
{
    WriteInvoiceValue(GetRoot(), 10, ElementValue(value));
}
void TQelBindingInvoiceRecord::SetNumber11(int32_t value) { WriteInvoiceValue(GetRoot(), 11, ElementValue(value)); }

// The line is found by object identity, so a line of another record, or one from before
// ResetCaches, is left alone along with its element. Whoever still holds a deleted line must not
// read it afterwards, as its element is gone. The other lines keep their copy numbers.
void TQelBindingInvoiceRecord::DeleteLine(const std::shared_ptr<TQelBindingInvoiceLine>& line)
{
    if (!line) return;
    // The caller's pointer may be the list's own entry, which the erase ends.
    const std::shared_ptr<TQelBindingInvoiceLine> kept = line;
    TQelBindingInvoiceLines& lines = GetLines();
    const auto found = std::find(lines.begin(), lines.end(), kept);
    if (found == lines.end()) return;
    lines.erase(found);
    TXarTaggedElement::Free(kept->GetElement());
}

// Moves the element itself, so the line's pointer stays good and the source tree loses the line. A
// list already built by the source record still shows the line until that record's ResetCaches.
// The line keeps its currency and copy number in a built list here; with no list yet, the next
// GetLines makes a new line object for the element.
void TQelBindingInvoiceRecord::AddLine(const std::shared_ptr<TQelBindingInvoiceLine>& line)
{
    if (!line) return;
    TXarTaggedElement* element = line->GetElement();
    TXarTaggedElement* from = element->GetParent();
    HX_ASSERT(from != nullptr, "TQelBindingInvoiceRecord: a line's element is in a tree");
    GetRoot()->AddElement(from->RemoveElement(element));
    if (lines_) lines_->push_back(line);
}

void TQelBindingInvoiceRecord::ResetCaches()
{
    total_.reset();
    lines_.reset();
}

// Lines with title and location A/5, A/5, B/5, A/5, A/6 and no numbers yet get 1, 2, 1, 3, 1.
// Numbers already given are replaced too: a group holding 1 and 2 becomes 3 and 4 on a second
// call.
void TQelBindingInvoiceRecord::RenumberCopies()
{
    // One pass for each group's largest number, one to count on from it:
    // a large invoice renumbers in n log n, not n squared.
    TQelBindingInvoiceLines& lines = GetLines();
    std::map<std::pair<int32_t, std::string>, int32_t> largest;
    std::vector<std::pair<int32_t, std::string>> keys;
    keys.reserve(lines.size());
    for (const auto& line : lines) {
        keys.emplace_back(line->GetLocationId(), line->GetTitle());
        int32_t& group = largest[keys.back()];
        group = std::max(group, line->GetCopyNumber());
    }
    for (size_t i = 0; i < lines.size(); ++i) lines[i]->SetCopyNumber(++largest[keys[i]]);
}

void TQelBindingInvoiceRecord::SetRecordId(const std::string& text) { SetRecordNumber(BindingRecordIdNumber(text)); }

}  // namespace halvex
