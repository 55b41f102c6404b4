/*
 * Supplies the row objects behind the bulk serials interfaces, and the text that describes an
 * issue. The row classes are private to this file: a factory method creates one, copies its
 * arguments into the fields and hands it out as an interface pointer, after which only the few
 * values with setters can change. Saved selections and issue-holdings pairs are fixed once built.
 * Separately, BulkSerialsLinkingNumber turns text into a linking number, and TSerialsDisplayUtils
 * combines issue data with a pattern tag made beforehand to produce a readable label.
 */
#include "client/acqz/serials/bulk_serials_entries.h"

#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/serials/serials_chrono_utils.h"
#include "client/serials/serials_display.h"

namespace halvex {

namespace {

// Row for an expected issue. The fields are public so that the factory can fill them, but callers
// hold the interface and can change only Selected and OrderUnselected. The two flags are
// independent: setting one leaves the other as it was, so code that unticks an order has to update
// both itself if it wants both changed.
class TBulkSerialsExpectedIssuesInterface : public TObject, public IBulkSerialsExpectedIssuesInterface {
public:
    std::string Note, OrderLineNumber, IssueData;
    bool Selected = true, OrderUnselected = false, Special = false;
    // These defaults last only until CreateExpectedIssue assigns every field. A new field needs a
    // line there too, or each row will silently keep its default. The count starts at -1, which
    // keeps it distinct from a real count of 0.
    int32_t IssueId = 0, HoldingsId = 0, LinkingNumber = 1, ExpectedIssueCount = -1;

    bool GetSelected() const override { return Selected; }
    void SetSelected(bool selected) override { Selected = selected; }
    std::string GetNote() const override { return Note; }
    std::string GetOrderLineNumber() const override { return OrderLineNumber; }
    std::string GetIssueData() const override { return IssueData; }
    bool GetOrderUnselected() const override { return OrderUnselected; }
    void SetOrderUnselected(bool unselected) override { OrderUnselected = unselected; }
    int32_t GetIssueId() const override { return IssueId; }
    bool IsSpecial() const override { return Special; }
    int32_t GetHoldingsId() const override { return HoldingsId; }
    int32_t GetLinkingNumber() const override { return LinkingNumber; }
    int32_t GetExpectedIssueCount() const override { return ExpectedIssueCount; }
};

// Row for an expected copy. Its second flag follows the issue, where the expected issue row's
// follows the order. Again, neither setter touches the other flag.
class TBulkSerialsExpectedCopiesInterface : public TObject, public IBulkSerialsExpectedCopiesInterface {
public:
    std::string OrderLineNumber, IssueData;
    TDateTime ExpectedDate = 0;
    bool Selected = true, IssueUnselected = false, Special = false;
    int32_t Status = 0, Participant = 0, CopyNumber = 0, ShippingMethodId = 0, Treatment = -1, CopyId = 0,
            LinkingNumber = 1;

    bool GetSelected() const override { return Selected; }
    void SetSelected(bool selected) override { Selected = selected; }
    std::string GetOrderLineNumber() const override { return OrderLineNumber; }
    std::string GetIssueData() const override { return IssueData; }
    TDateTime GetExpectedDate() const override { return ExpectedDate; }
    int32_t GetStatus() const override { return Status; }
    int32_t GetParticipant() const override { return Participant; }
    int32_t GetCopyNumber() const override { return CopyNumber; }
    int32_t GetShippingMethodId() const override { return ShippingMethodId; }
    int32_t GetTreatment() const override { return Treatment; }
    bool GetIssueUnselected() const override { return IssueUnselected; }
    void SetIssueUnselected(bool unselected) override { IssueUnselected = unselected; }
    int32_t GetCopyId() const override { return CopyId; }
    bool IsSpecial() const override { return Special; }
    int32_t GetLinkingNumber() const override { return LinkingNumber; }
};

// Row for a received issue. Besides the tick, the received quantity can be changed after creation.
// The setter stores the number as given and doesn't compare it with QuantityOrdered: with 5
// ordered, setting 7 reads back as 7. There is no flag for an unselected order here.
class TBulkSerialsReceivedIssuesInterface : public TObject, public IBulkSerialsReceivedIssuesInterface {
public:
    std::string Note, IssueData, OrderLineNumber;
    bool Selected = true, Special = false;
    int32_t VendorId = 0, QuantityOrdered = 0, QuantityReceived = 0, IssueId = 0, LinkingNumber = 1;

    bool GetSelected() const override { return Selected; }
    void SetSelected(bool selected) override { Selected = selected; }
    std::string GetNote() const override { return Note; }
    std::string GetIssueData() const override { return IssueData; }
    std::string GetOrderLineNumber() const override { return OrderLineNumber; }
    int32_t GetVendorId() const override { return VendorId; }
    int32_t GetQuantityOrdered() const override { return QuantityOrdered; }
    int32_t GetQuantityReceived() const override { return QuantityReceived; }
    void SetQuantityReceived(int32_t quantity) override { QuantityReceived = quantity; }
    int32_t GetIssueId() const override { return IssueId; }
    bool IsSpecial() const override { return Special; }
    int32_t GetLinkingNumber() const override { return LinkingNumber; }
};

// Row for a received copy. Unlike the other rows it has no Selected flag of its own;
// IssueUnselected is the only value that can change after creation. Reason and Barcode exist only
// on this row.
class TBulkSerialsReceivedCopiesInterface : public TObject, public IBulkSerialsReceivedCopiesInterface {
public:
    std::string OrderLineNumber, IssueData, Reason, Barcode;
    TDateTime ExpectedDate = 0, ReceivedDate = 0;
    bool IssueUnselected = false, Special = false;
    int32_t Participant = 0, ShippingMethodId = 0, Treatment = -1, Status = 0, CopyId = 0, LinkingNumber = 1;

    int32_t GetParticipant() const override { return Participant; }
    std::string GetOrderLineNumber() const override { return OrderLineNumber; }
    std::string GetIssueData() const override { return IssueData; }
    int32_t GetShippingMethodId() const override { return ShippingMethodId; }
    int32_t GetTreatment() const override { return Treatment; }
    int32_t GetStatus() const override { return Status; }
    std::string GetReason() const override { return Reason; }
    TDateTime GetExpectedDate() const override { return ExpectedDate; }
    TDateTime GetReceivedDate() const override { return ReceivedDate; }
    bool GetIssueUnselected() const override { return IssueUnselected; }
    void SetIssueUnselected(bool unselected) override { IssueUnselected = unselected; }
    int32_t GetCopyId() const override { return CopyId; }
    bool IsSpecial() const override { return Special; }
    std::string GetBarcode() const override { return Barcode; }
    int32_t GetLinkingNumber() const override { return LinkingNumber; }
};

// Row for a copy to bind. It has both dates, like a received copy, but also its own tick and copy
// number, like an expected copy. It holds no treatment.
class TBulkSerialsBindingCopiesInterface : public TObject, public IBulkSerialsBindingCopiesInterface {
public:
    std::string OrderLineNumber, IssueData;
    TDateTime ExpectedDate = 0, ReceivedDate = 0;
    bool Selected = true, IssueUnselected = false, Special = false;
    int32_t Status = 0, Participant = 0, CopyNumber = 0, ShippingMethodId = 0, CopyId = 0, LinkingNumber = 1;

    bool GetSelected() const override { return Selected; }
    void SetSelected(bool selected) override { Selected = selected; }
    std::string GetOrderLineNumber() const override { return OrderLineNumber; }
    std::string GetIssueData() const override { return IssueData; }
    int32_t GetStatus() const override { return Status; }
    int32_t GetParticipant() const override { return Participant; }
    int32_t GetCopyNumber() const override { return CopyNumber; }
    int32_t GetShippingMethodId() const override { return ShippingMethodId; }
    TDateTime GetExpectedDate() const override { return ExpectedDate; }
    TDateTime GetReceivedDate() const override { return ReceivedDate; }
    bool GetIssueUnselected() const override { return IssueUnselected; }
    void SetIssueUnselected(bool unselected) override { IssueUnselected = unselected; }
    int32_t GetCopyId() const override { return CopyId; }
    bool IsSpecial() const override { return Special; }
    int32_t GetLinkingNumber() const override { return LinkingNumber; }
};

template <class I>
class TBulkSerialsSavedSelection : public TObject, public I {
public:
    TBulkSerialsSavedSelection(int32_t id, bool selected) : id_(id), selected_(selected) {}
    int32_t GetId() const override { return id_; }
    bool GetSelected() const override { return selected_; }

private:
    // Const members also rule out assignment, so a changed choice needs a new record rather than
    // an update of this one.
    const int32_t id_;
    const bool selected_;
};

// Ties an issue id to a holdings id. Both are int32_t, so swapped constructor arguments would
// compile unnoticed; the order is issue first, then holdings.
class TBulkSerialsIssueHoldingsIDRecord : public TObject, public IBulkSerialsIssueHoldingsIDRecord {
public:
    TBulkSerialsIssueHoldingsIDRecord(int32_t issueId, int32_t holdingsId) : issueId_(issueId), holdingsId_(holdingsId)
    {
    }
    int32_t GetIssueId() const override { return issueId_; }
    int32_t GetHoldingsId() const override { return holdingsId_; }

private:
    const int32_t issueId_, holdingsId_;
};

}  // namespace

// Creates the concrete row, fills every field and returns it as the interface. Here
// orderLineNumber comes before issueData, while CreateReceivedIssue takes them the other way
// round. Both are strings, so a call copied from one factory to the other compiles with the two
// values exchanged.
IBulkSerialsExpectedIssuesPtr TBulkSerialsExpectedIssuesInterfaceFactory::CreateExpectedIssue(
    const std::string& note, bool selected, const std::string& orderLineNumber, const std::string& issueData,
    bool orderUnselected, int32_t issueId, bool special, int32_t holdingsId, int32_t linkingNumber,
    int32_t expectedIssueCount)
{
    auto entry = std::make_shared<TBulkSerialsExpectedIssuesInterface>();
    entry->Note = note;
    entry->Selected = selected;
    entry->OrderLineNumber = orderLineNumber;
    entry->IssueData = issueData;
    entry->OrderUnselected = orderUnselected;
    entry->IssueId = issueId;
    entry->Special = special;
    entry->HoldingsId = holdingsId;
    entry->LinkingNumber = linkingNumber;
    entry->ExpectedIssueCount = expectedIssueCount;
    return entry;
}

// Five int32_t arguments stand in a row, from status to treatment, and the compiler can't tell
// them apart. Check their order against this signature whenever a call changes. Assigning by field
// name below keeps the body independent of that order.
IBulkSerialsExpectedCopiesPtr TBulkSerialsExpectedCopiesInterfaceFactory::CreateExpectedCopy(
    bool selected, const std::string& orderLineNumber, const std::string& issueData, TDateTime expectedDate,
    int32_t status, int32_t participant, int32_t copyNumber, int32_t shippingMethodId, int32_t treatment,
    bool issueUnselected, int32_t copyId, bool special, int32_t linkingNumber)
{
    auto entry = std::make_shared<TBulkSerialsExpectedCopiesInterface>();
    entry->Selected = selected;
    entry->OrderLineNumber = orderLineNumber;
    entry->IssueData = issueData;
    entry->ExpectedDate = expectedDate;
    entry->Status = status;
    entry->Participant = participant;
    entry->CopyNumber = copyNumber;
    entry->ShippingMethodId = shippingMethodId;
    entry->Treatment = treatment;
    entry->IssueUnselected = issueUnselected;
    entry->CopyId = copyId;
    entry->Special = special;
    entry->LinkingNumber = linkingNumber;
    return entry;
}

// The ordered quantity comes before the received one. Only the received quantity has a setter, so
// the ordered one must be right at this point.
IBulkSerialsReceivedIssuesPtr TBulkSerialsReceivedIssuesInterfaceFactory::CreateReceivedIssue(
    bool selected, const std::string& note, const std::string& issueData, const std::string& orderLineNumber,
    int32_t vendorId, int32_t quantityOrdered, int32_t quantityReceived, int32_t issueId, bool special,
    int32_t linkingNumber)
{
    auto entry = std::make_shared<TBulkSerialsReceivedIssuesInterface>();
    entry->Selected = selected;
    entry->Note = note;
    entry->IssueData = issueData;
    entry->OrderLineNumber = orderLineNumber;
    entry->VendorId = vendorId;
    entry->QuantityOrdered = quantityOrdered;
    entry->QuantityReceived = quantityReceived;
    entry->IssueId = issueId;
    entry->Special = special;
    entry->LinkingNumber = linkingNumber;
    return entry;
}

// The integer order differs from the other copy factories: participant leads the list, and status
// follows treatment instead of preceding participant. The expected date comes before the received
// date, and both have the same type.
IBulkSerialsReceivedCopiesPtr TBulkSerialsReceivedCopiesInterfaceFactory::CreateReceivedCopy(
    int32_t participant, const std::string& orderLineNumber, const std::string& issueData, int32_t shippingMethodId,
    int32_t treatment, int32_t status, const std::string& reason, TDateTime expectedDate, TDateTime receivedDate,
    bool issueUnselected, int32_t copyId, bool special, const std::string& barcode, int32_t linkingNumber)
{
    auto entry = std::make_shared<TBulkSerialsReceivedCopiesInterface>();
    entry->Participant = participant;
    entry->OrderLineNumber = orderLineNumber;
    entry->IssueData = issueData;
    entry->ShippingMethodId = shippingMethodId;
    entry->Treatment = treatment;
    entry->Status = status;
    entry->Reason = reason;
    entry->ExpectedDate = expectedDate;
    entry->ReceivedDate = receivedDate;
    entry->IssueUnselected = issueUnselected;
    entry->CopyId = copyId;
    entry->Special = special;
    entry->Barcode = barcode;
    entry->LinkingNumber = linkingNumber;
    return entry;
}

// Status, participant, copy number and shipping method come in the same order as in
// CreateExpectedCopy, but here they precede the dates and no treatment follows.
IBulkSerialsBindingCopiesPtr TBulkSerialsBindingCopiesInterfaceFactory::CreateBindingCopy(
    bool selected, const std::string& orderLineNumber, const std::string& issueData, int32_t status,
    int32_t participant, int32_t copyNumber, int32_t shippingMethodId, TDateTime expectedDate, TDateTime receivedDate,
    bool issueUnselected, int32_t copyId, bool special, int32_t linkingNumber)
{
    auto entry = std::make_shared<TBulkSerialsBindingCopiesInterface>();
    entry->Selected = selected;
    entry->OrderLineNumber = orderLineNumber;
    entry->IssueData = issueData;
    entry->Status = status;
    entry->Participant = participant;
    entry->CopyNumber = copyNumber;
    entry->ShippingMethodId = shippingMethodId;
    entry->ExpectedDate = expectedDate;
    entry->ReceivedDate = receivedDate;
    entry->IssueUnselected = issueUnselected;
    entry->CopyId = copyId;
    entry->Special = special;
    entry->LinkingNumber = linkingNumber;
    return entry;
}

// This and the next two factories differ only in the interface they pass to the template. The id
// is stored without any check, so the caller must keep order, issue and copy ids apart by choosing
// the matching factory.
std::shared_ptr<IBulkSerialsSavedOrderSelections> TBulkSerialsSavedOrderSelectionsFactory::CreateSelection(
    int32_t id, bool selected)
{
    return std::make_shared<TBulkSerialsSavedSelection<IBulkSerialsSavedOrderSelections>>(id, selected);
}

std::shared_ptr<IBulkSerialsSavedIssueSelections> TBulkSerialsSavedIssueSelectionsFactory::CreateSelection(
    int32_t id, bool selected)
{
    return std::make_shared<TBulkSerialsSavedSelection<IBulkSerialsSavedIssueSelections>>(id, selected);
}

std::shared_ptr<IBulkSerialsSavedCopySelections> TBulkSerialsSavedCopySelectionsFactory::CreateSelection(
    int32_t id, bool selected)
{
    return std::make_shared<TBulkSerialsSavedSelection<IBulkSerialsSavedCopySelections>>(id, selected);
}

std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord> TBulkSerialsIssueHoldingsIDRecordFactory::CreateIssueHoldingsId(
    int32_t issueId, int32_t holdingsId)
{
    return std::make_shared<TBulkSerialsIssueHoldingsIDRecord>(issueId, holdingsId);
}

// Reads a linking number from text, ignoring surrounding spaces: " 12 " gives 12. Text that can't
// be read as an integer gives 1, the same value the row classes start with. The fallback covers
// only a failed read, so a text that reads as 0 stays 0.
int32_t BulkSerialsLinkingNumber(const std::string& text)
{
    long long value = 0;
    return ReadSerialsInteger(TrimSerialsText(text), value) ? static_cast<int32_t>(value) : 1;
}

// Builds the MARC 853 field, which holds the captions and pattern that 863 issue data is read
// against. The caller owns the tag and must keep it alive during GetIssueDisplay, which only
// borrows it; one tag can serve many issues of the same pattern. The text is passed on as it
// stands, with no indicators added.
std::unique_ptr<TMARCTag> TSerialsDisplayUtils::MakePatternTag(const std::string& text)
{
    return TMARCTagFactory::CreateTagFromText(nullptr, 853, text);
}

std::string TSerialsDisplayUtils::GetIssueDisplay(const std::string& issueData, const TMARCTag* patternTag,
                                                  const std::string& language, bool isSpecial)
{
    // Without a pattern there is nothing to interpret the data with, and special issues are shown
    // by their own text. In these cases, and for blank data, the input comes back unchanged,
    // spaces included, because the trimmed copy is used only for the test.
    if (!patternTag || isSpecial || TrimSerialsText(issueData).empty()) return issueData;
    // A MARC data field has two indicator positions ahead of its subfields. The two spaces fill
    // them, so the issue data begins where the subfields belong. The tag is declared before both
    // display objects, which receive it as a raw pointer, and so outlives them.
    const std::unique_ptr<TMARCTag> issue = TMARCTagFactory::CreateTagFromText(nullptr, 863, "  " + issueData);
    std::string text;
    // The gap is added together with the enumeration, so a pattern without one yields the
    // chronology alone, with no leading spaces.
    if (HasEnumeration(*patternTag)) {
        TSerialsEnumDisplay enumeration(issue.get(), patternTag);
        // The language is set before GetDisplay is called, here and for the chronology, so that
        // both halves of the label are asked for in the same language.
        enumeration.SetLanguage(language);
        text = enumeration.GetDisplay() + "   ";
    }
    TSerialsChronoDisplay chronology(issue.get(), true, patternTag);
    chronology.SetLanguage(language);
    return text + chronology.GetDisplay();
}

}  // namespace halvex
