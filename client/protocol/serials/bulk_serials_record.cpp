/*
 * Shows a GRS-1 element tree as typed objects for a title, its patterns, orders, issues and
 * copies. The views keep a borrowed pointer to their element and look a value up by tag number at
 * each call, with a fallback when the element is absent. The record builds its pattern and order
 * views in the constructor; issues and copies follow on first request and are then kept, since the
 * selection flags live in the views and not in the tree. The views do not keep the tree alive, so
 * they must not be used after it is gone.
 */
#include "client/protocol/serials/bulk_serials_record.h"

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"

#include <optional>

namespace halvex {
namespace {

using A = TGRS1TagAdapter;

// The tags that repeat and become lists: patterns and orders lie under the root, issues under an
// order, copies under an issue. Other tags stand in their getters. A number has meaning only
// together with its parent: 20 is the issue id inside an issue and the copy id inside a copy.
enum : int32_t {
    kPatternTag = 9,
    kOrderTag = 12,
    kIssueTag = 19,
    kCopyTag = 23,
};

// A getter's element: the first child of its tag, whatever its occurrence.
const TXarTaggedElement* BulkChild(const TXarTaggedElement* parent, int32_t tag)
{
    // A null parent counts as an absent element, so the typed readers below give their fallback
    // for it.
    return parent ? A::FindElement(4, tag, 1, false, parent) : nullptr;
}

// The fallback serves twice: it is the result when the element is absent, and it is handed to the
// conversion when there is content.
int32_t BulkInteger(const TXarTaggedElement* parent, int32_t tag, int32_t fallback)
{
    const TXarTaggedElement* element = BulkChild(parent, tag);
    return element ? A::VariantToInteger(fallback, element->GetContent()) : fallback;
}

// An absent element and an empty one both read as empty text, so callers cannot tell them apart.
std::string BulkText(const TXarTaggedElement* parent, int32_t tag)
{
    const TXarTaggedElement* element = BulkChild(parent, tag);
    return element ? A::VariantToString({}, element->GetContent()) : std::string();
}

bool BulkBoolean(const TXarTaggedElement* parent, int32_t tag, bool fallback)
{
    const TXarTaggedElement* element = BulkChild(parent, tag);
    return element ? A::VariantToBoolean(fallback, element->GetContent()) : fallback;
}

// Content that is already a date is returned as it is; other content is converted to a number and
// taken as the date's numeric value. 0 stands for an absent element.
TDateTime BulkDate(const TXarTaggedElement* parent, int32_t tag)
{
    const TXarTaggedElement* element = BulkChild(parent, tag);
    if (!element) return 0;
    const ElementValue value = element->GetContent();
    if (value.GetType() == ElementValue::TType::DateTime) return value.GetDateTime();
    return A::VariantToFloat(0, value);
}

// Every child of the tag in record order, each through the factory.
template <typename List, typename Make>
List BulkList(const TXarTaggedElement* parent, int32_t tag, Make make)
{
    List list;
    // Occurrences are numbered from 1, so the loop runs from 1 up to and including count. A lookup
    // that finds nothing is skipped, which keeps null from the factory functions, as they would
    // throw on it.
    const int count = A::CountElements(4, tag, parent);
    for (int i = 1; i <= count; ++i)
        if (TXarTaggedElement* element = A::FindElement(4, tag, i, false, parent)) list.push_back(make(element));
    return list;
}

// Without this check a view over null would still work and answer every getter with its fallback,
// hiding the mistake. It returns the pointer so that it can stand inside the make_shared call and
// throw before a view is built.
TXarTaggedElement* Checked(TXarTaggedElement* element, const char* list)
{
    if (!element) throw EXarInvalidData(std::string(list) + ": Constructor was given NIL tag pointer");
    return element;
}

// Tag 11 holds the linking number here and in an issue alike, so the two texts can be compared to
// find an issue's pattern.
class TBulkSerialsPatternRecord : public TObject, public IBulkSerialsPatternRecord {
public:
    explicit TBulkSerialsPatternRecord(TXarTaggedElement* element) : element_(element) {}
    std::string GetPattern() const override { return BulkText(element_, 10); }
    std::string GetLinkingNumber() const override { return BulkText(element_, 11); }

private:
    TXarTaggedElement* element_;
};

// The getters read the tree afresh each time; the selection flag is the one thing stored here. A
// second view made over the same element would therefore have a flag of its own.
class TBulkSerialsCopyRecord : public TObject, public IBulkSerialsCopyRecord {
public:
    explicit TBulkSerialsCopyRecord(TXarTaggedElement* element) : element_(element) {}
    int32_t GetCopyId() const override { return BulkInteger(element_, 20, 0); }
    TDateTime GetExpectedDate() const override { return BulkDate(element_, 26); }
    // A copy without a status element reads as 0, which is kBulkCopyExpected.
    int32_t GetStatus() const override { return BulkInteger(element_, 27, 0); }
    int32_t GetParticipant() const override { return BulkInteger(element_, 28, 0); }
    int32_t GetCopyNumber() const override { return BulkInteger(element_, 29, 0); }
    int32_t GetShippingMethodId() const override { return BulkInteger(element_, 30, 0); }
    // The fallback is -1 so that an absent treatment stays distinct from a stored 0.
    int32_t GetTreatment() const override { return BulkInteger(element_, 31, -1); }
    TDateTime GetReceivedDate() const override { return BulkDate(element_, 32); }
    std::string GetReason() const override { return BulkText(element_, 33); }
    bool GetSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    std::string GetBarcode() const override { return BulkText(element_, 37); }

private:
    TXarTaggedElement* element_;
    // Views start out selected, and a change is not written back to the element.
    bool selected_ = true;
};

class TBulkSerialsIssueRecord : public TObject, public IBulkSerialsIssueRecord {
public:
    explicit TBulkSerialsIssueRecord(TXarTaggedElement* element) : element_(element) {}
    int32_t GetIssueId() const override { return BulkInteger(element_, 20, 0); }
    std::string GetNote() const override { return BulkText(element_, 25); }
    std::string GetIssueData() const override { return BulkText(element_, 21); }
    std::string GetLinkingNumber() const override { return BulkText(element_, 11); }
    int32_t GetQuantityReceived() const override { return BulkInteger(element_, 22, 0); }
    bool IsSpecial() const override { return BulkBoolean(element_, 24, false); }
    // Not const, because the first call fills copies_. The reference stays good for the life of
    // this issue view, as the list is not rebuilt.
    const TBulkSerialsCopyList& GetCopies() override
    {
        // The optional tells "not built yet" from "built and empty", so an issue without copies is
        // not searched again on later calls. Rebuilding would also make new views and lose the
        // flags set on the old ones.
        if (!copies_)
            copies_ = BulkList<TBulkSerialsCopyList>(element_, kCopyTag, TBulkSerialsCopyFactory::CreateCopyRecord);
        return *copies_;
    }
    bool GetSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }

private:
    // Borrowed from the record's tree; holding this view through a shared_ptr does not extend the
    // element's life.
    TXarTaggedElement* element_;
    bool selected_ = true;
    std::optional<TBulkSerialsCopyList> copies_;
};

class TBulkSerialsOrderRecord : public TObject, public IBulkSerialsOrderRecord {
public:
    explicit TBulkSerialsOrderRecord(TXarTaggedElement* element) : element_(element) {}
    std::string GetOrderLineNumber() const override { return BulkText(element_, 13); }
    int32_t GetOrderLineId() const override { return BulkInteger(element_, 14, 0); }
    int32_t GetVendorId() const override { return BulkInteger(element_, 15, 0); }
    TDateTime GetOrderDate() const override { return BulkDate(element_, 16); }
    int32_t GetQuantity() const override { return BulkInteger(element_, 17, 0); }
    int32_t GetIssuesRemaining() const override { return BulkInteger(element_, 18, 0); }
    int32_t GetHoldingsId() const override { return BulkInteger(element_, 38, 0); }
    // Works as GetCopies does, one level up: the issue views are made at the first call, and their
    // copies wait until each issue is asked in turn.
    const TBulkSerialsIssueList& GetIssues() override
    {
        if (!issues_)
            issues_ = BulkList<TBulkSerialsIssueList>(element_, kIssueTag, TBulkSerialsIssueFactory::CreateIssueRecord);
        return *issues_;
    }
    bool GetSelected() const override { return selected_; }
    // Sets this order's own flag and nothing else; its issues and copies keep theirs, so a caller
    // that wants them to follow must set them too.
    void SetSelected(bool selected) override { selected_ = selected; }
    // Here too -1 marks an absent element, so that a stored count of 0 can still be told from
    // none.
    int32_t GetExpectedIssueCount() const override { return BulkInteger(element_, 39, -1); }
    std::string GetPurchaseOrderId() const override { return BulkText(element_, 40); }
    int32_t GetPurchaseOrderLineId() const override { return BulkInteger(element_, 41, 0); }
    int32_t GetIssuesToBind() const override { return BulkInteger(element_, 42, 0); }

private:
    TXarTaggedElement* element_;
    bool selected_ = true;
    std::optional<TBulkSerialsIssueList> issues_;
};

}  // namespace

// The view classes are local to this file, so these factories are how other code obtains one, and
// it sees just the interface.
std::shared_ptr<IBulkSerialsPatternRecord> TBulkSerialsPatternFactory::CreatePatternRecord(TXarTaggedElement* element)
{
    return std::make_shared<TBulkSerialsPatternRecord>(Checked(element, "BulkSerialsPatternList"));
}

std::shared_ptr<IBulkSerialsOrderRecord> TBulkSerialsOrderFactory::CreateOrderRecord(TXarTaggedElement* element)
{
    return std::make_shared<TBulkSerialsOrderRecord>(Checked(element, "BulkSerialsOrderList"));
}

std::shared_ptr<IBulkSerialsIssueRecord> TBulkSerialsIssueFactory::CreateIssueRecord(TXarTaggedElement* element)
{
    return std::make_shared<TBulkSerialsIssueRecord>(Checked(element, "BulkSerialsIssueList"));
}

// GetCopies passes this function to BulkList, which calls it once for each copy element found.
std::shared_ptr<IBulkSerialsCopyRecord> TBulkSerialsCopyFactory::CreateCopyRecord(TXarTaggedElement* element)
{
    return std::make_shared<TBulkSerialsCopyRecord>(Checked(element, "BulkSerialsCopyList"));
}

TBulkSerialsRecord::TBulkSerialsRecord(std::string recordSyntax, TBERValue elementList,
                                       std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    // Reads through GetRoot() because the root parameter has been moved from by now. Both lists
    // must be filled here, as their getters are const and merely return them. A title with three
    // orders gets three order views at this point and no issue views yet.
    patterns_ = BulkList<TBulkSerialsPatternList>(GetRoot(), kPatternTag, TBulkSerialsPatternFactory::CreatePatternRecord);
    orders_ = BulkList<TBulkSerialsOrderList>(GetRoot(), kOrderTag, TBulkSerialsOrderFactory::CreateOrderRecord);
}

std::string TBulkSerialsRecord::GetTitle() const { return BulkText(GetRoot(), 1); }
std::string TBulkSerialsRecord::GetPublisher() const { return BulkText(GetRoot(), 2); }
std::string TBulkSerialsRecord::GetLCCN() const { return BulkText(GetRoot(), 3); }
std::string TBulkSerialsRecord::GetISSN() const { return BulkText(GetRoot(), 4); }
std::string TBulkSerialsRecord::GetCallNumber() const { return BulkText(GetRoot(), 5); }
std::string TBulkSerialsRecord::GetFrequency() const { return BulkText(GetRoot(), 6); }
std::string TBulkSerialsRecord::GetBinNumber() const { return BulkText(GetRoot(), 7); }
std::string TBulkSerialsRecord::GetLanguage() const
{
    // The element holds a language code, which is looked up in the shared table of names; an
    // absent element is passed on as an empty code.
    return TMARCLanguageNamesModule::Default().GetLanguageName(BulkText(GetRoot(), 8));
}
std::string TBulkSerialsRecord::GetRecordTypeAndLevel() const { return BulkText(GetRoot(), 34); }
std::string TBulkSerialsRecord::GetPublicationCountry() const { return BulkText(GetRoot(), 35); }
// Absent means true here, unlike IsSpecial on an issue, where it means false.
bool TBulkSerialsRecord::IsContinuingResource() const { return BulkBoolean(GetRoot(), 36, true); }

void RegisterBulkSerialsRecordClass()
{
    // A local static is initialised once, even when several threads call at the same time, so
    // later calls do nothing. Should a registration throw, the static stays uninitialised and the
    // next call tries again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TBulkSerialsRecord>(SchemaOid(kBulkSerialsSchema));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
