#pragma once
// The patron activity record (GRS-1 schema 1.2.840.10003.13.1000.24.3): the
// patron's loans, requests, fines, bookings, stack requests and history as
// one list of activity items per group, and the summary of the groups that
// hold items. Group g is read from the root's elements (4, tag value of g).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

class TXarPatActivSummary;

// The tag value of a group's elements; 0 for the summary, 7, 8 and any
// number outside 0-19.
int ActivityGroupTag(int group);

using TActivityItemList = std::vector<std::unique_ptr<TXarPatDataItem>>;

class TXarPatActivItem : public TXarPatDataItem {
public:
    // element: tag type 4, tag value 1 to 17, else Exception
    // "TXarPatActivItem.Create requires validPatron Activity Type".
    TXarPatActivItem(TObject* connection, int group, TXarTaggedElement* element);
    ~TXarPatActivItem() override;

    TXarTaggedElement* GetElement() const { return element_; }
    int GetGroup() const { return GetItemKind(); }

    std::string GetItemNumber() const;
    std::string GetTitle() const;
    std::string GetItemBarcode() const;
    int GetBibId() const;
    int GetHoldingsId() const;
    int GetRenewalKey() const;
    TDateTime GetCheckoutDate() const;
    TDateTime GetDueDate() const;
    TDateTime GetDisputeDate() const;
    TDateTime GetWaiveDate() const;
    TDateTime GetRequestExpireDate() const;
    int GetRequestPickupLocation() const;
    int GetRequestStatus() const;
    int GetStackRequestId() const;
    int GetStackRequestStatus() const;
    bool GetRequestFlag() const;
    const std::vector<std::string>& GetUnitsList1();
    const std::vector<std::string>& GetUnitsList2();
    const std::vector<std::string>& GetUnitsList3();
    const std::vector<std::string>& GetUnitsList4();
    int GetUnitsOption() const;
    // The title's MARC record of element 563; nullptr when none.
    TMARCRec* GetBibRecord();
    std::string GetUnitsText() const;

    // The 43 information lines that have a text, then the units line.
    TItemDataList& GetInfoLines(TItemDataList& list);

    // The element's content of the first element of a tag; unassigned when
    // there is none.
    ElementValue Content(int tag) const;
    TDateTime DateOf(int tag) const;

private:
    const std::vector<std::string>& UnitsList(int n);

    TXarTaggedElement* element_;
    std::array<std::unique_ptr<std::vector<std::string>>, 4> units_;
    TPartialPtr<TMARCRec> bib_;
    bool bibRead_ = false;
};

// The tags and keys of the information lines, in their order.
struct TActivityInfoLine {
    int Tag;
    const char* Key;
};
const std::vector<TActivityInfoLine>& ActivityInfoLines();

// Builds the units text of an activity item with a title record: units list
// 1, the record, the item's connection, the record's control number, the
// units option and lists 4, 3 and 2. The items module installs it; without
// it the server's units text (564) is shown.
struct TActivityUnits {
    const std::vector<std::string>* List1;
    const std::vector<std::string>* List2;
    const std::vector<std::string>* List3;
    const std::vector<std::string>* List4;
    const TMARCRec* Record;
    TObject* Connection;
    int ControlNumber;
    int Option;
};
using TActivityUnitsFormatter = std::function<std::string(const TActivityUnits&)>;
void SetActivityUnitsFormatter(TActivityUnitsFormatter formatter);
// The installed formatter (empty when none); the request entries use it too.
const TActivityUnitsFormatter& GetActivityUnitsFormatter();

class TXarPatronActivityRecord : public TXarGenericRecord {
public:
    TXarPatronActivityRecord(std::string recordSyntax, TBERValue elementList);
    TXarPatronActivityRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TXarPatronActivityRecord() override;

    TGRS1DisplayRules GetDisplayRules() const override { return TGRS1DisplayRules::PatronActivity; }

    // 0 the summary, 1-6 and 9-19 the groups; nullptr otherwise.
    TActivityItemList* GetList(int group);
    // Elements of the group's tag under the root; 0 for 0, 7, 8 and other
    // numbers; -1 without a root.
    int GetCount(int group) const;
    std::string GetPatronBarcode() const;
    std::string GetPatronName() const;
    int GetSummaryCount();
    // -1 when index is not below the count.
    int GetSummaryGroup(int index);

private:
    void FillLists();
    void Fill(int group);

    std::array<TActivityItemList, 20> lists_;
};

// Puts the record into the schema table (.24.3). Idempotent.
void RegisterPatronActivityRecord();

}  // namespace halvex
