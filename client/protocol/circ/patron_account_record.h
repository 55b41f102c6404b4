#pragma once
// The patron account record (GRS-1 schema 1.2.840.10003.13.1000.24.6): the
// patron's fees, fines, payments, waivers and disputes as account entries
// (4, 20), each of one fee category, with the category totals and the
// account totals the windows show. Money is kept in whole cents (int64):
// every total adds the entries' balances (element 25), never their amounts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/records/generic_record.h"

namespace halvex {

class TCurrencyUnit;

// Categories the totals treat apart.
enum : int { fcSummary = 0, fcDispute = 1, fcWaive = 2, fcCheckedOutOverdue = 11 };

// Whose fees are payable here: with institution accounting on, only those
// posted at a location of the current institution (the location number's
// digits above the last four).
struct TAccountInstitution {
    bool Accounting = false;
    int CurrentLocation = 0;
    bool Holds(int location) const { return !Accounting || location / 10000 == CurrentLocation / 10000; }
};

// Whole cents of an amount (half a cent rounds away from zero); 0 for none.
// An amount beyond int64 cents raises EIntOverflow.
int64_t AmountCents(const TCurrencyUnit* amount);

class TXarPatAccountItem : public TXarPatDataItem {
public:
    // element: tag type 4, tag value 20, else Exception
    // "TXarPatronAccountRecord.Create requires valid ItemElement"; nullptr:
    // an empty item.
    TXarPatAccountItem(TObject* connection, TXarTaggedElement* element);
    ~TXarPatAccountItem() override;

    TXarTaggedElement* GetElement() const { return element_; }
    // Elements 24 and 25; nullptr when absent.
    const TCurrencyUnit* GetAmount() const { return amount_.get(); }
    const TCurrencyUnit* GetBalance() const { return balance_.get(); }
    int64_t GetAmountCents() const { return AmountCents(amount_.get()); }
    int64_t GetBalanceCents() const { return AmountCents(balance_.get()); }

    int GetFineRecordId() const;   // 21
    int GetCategory() const;       // 22
    TDateTime GetPostedDate() const;  // 23
    int GetLocation() const;       // 27
    std::string GetItemBarcode() const;  // 28
    std::string GetLostDamagedNote() const;  // 55
    // The element's display text; empty when absent.
    std::string GetText(int tag) const;

    // Caption and text of every element of the information list that has a
    // text: 21, 23-32, 53, 33-52.
    TItemDataList& GetMoreInfo(TItemDataList& list) override;

private:
    TXarTaggedElement* Find(int tag) const;

    TXarTaggedElement* element_;
    std::unique_ptr<TCurrencyUnit> amount_, balance_;
};

// The tags of the information list with their "TCircModule" keys and
// captions, in their order.
struct TAccountInfoLine {
    int Tag;
    const char* Key;
    const char* Caption;
};
const std::vector<TAccountInfoLine>& AccountInfoLines();

class TXarPatAccountSummary : public TXarPatDataItem {
public:
    TXarPatAccountSummary(TObject* connection, int category, int64_t totalCents);
    int GetCategory() const { return category_; }
    int64_t GetTotalCents() const { return total_; }
    void Add(int64_t cents) { total_ += cents; }
    // The category's name and the total as money.
    std::vector<std::string>& GetTableInfo(std::vector<std::string>& list) override;

private:
    int category_;
    int64_t total_;
};

class TXarPatAccountRecord : public TXarGenericRecord {
public:
    TXarPatAccountRecord(std::string recordSyntax, TBERValue elementList);
    TXarPatAccountRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TXarPatAccountRecord() override;

    TGRS1DisplayRules GetDisplayRules() const override { return TGRS1DisplayRules::PatronAccount; }

    std::string GetPatronBarcode() const;  // (4, 1)
    std::string GetPatronName() const;     // (4, 2)
    int GetPatronId() const;               // (4, 56); 0 when absent
    // (4, 58) when it holds an amount; 0 otherwise.
    int64_t GetDepositAccountBalanceCents() const;

    // In entry order.
    const std::vector<std::unique_ptr<TXarPatAccountItem>>& GetItems();
    std::vector<TXarPatAccountItem*> GetItemsOfCategory(int category);
    // One per category present, in the order of first occurrence, except
    // that the first summary of category 11 changes places with the last.
    const std::vector<std::unique_ptr<TXarPatAccountSummary>>& GetSummaries();
    int GetCategoryCount();
    // -1 past the end.
    int GetCategory(int index);

    // Balances of every entry outside categories 1 and 2.
    int64_t GetTotal();
    // Outside 1, 2 and 11, and only entries the institution holds.
    int64_t GetOutstandingTotal(const TAccountInstitution& institution);
    int64_t GetTotalOfCategory(int category);
    int64_t GetOutstandingTotalOfCategory(int category, const TAccountInstitution& institution);

private:
    void BuildItems();
    void BuildSummaries();

    std::vector<std::unique_ptr<TXarPatAccountItem>> items_;
    std::vector<std::unique_ptr<TXarPatAccountSummary>> summaries_;
    bool itemsBuilt_ = false, summariesBuilt_ = false;
};

// Puts the record into the schema table (.24.6). Idempotent.
void RegisterPatronAccountRecord();

}  // namespace halvex
