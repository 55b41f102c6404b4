#pragma once
// The windows of later modules that the item list opens, one small
// interface per module, installed at program start (as output_service.h
// does). Until a module installs its own, the calls do nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class IHoldingsRecord;
class TConnection;
class TMARCRec;
class TXarHRLPRequest;
class TXarOvelItemRecord;

// Items: "Item Information" and the item group windows.
class IItemWindowService : public virtual IInterface {
public:
    // Brings the item's open window forward or opens one; itemChanged runs
    // when the window saved the item.
    virtual void ShowItem(const std::string& id, const std::string& idType, TMARCRec* holdings, TMARCRec* bib,
                          TConnection* connection, std::function<void()> itemChanged) = 0;
    // Modal.
    virtual void CreateItemGroup(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings) = 0;
    virtual void ShowItemGroups(TMARCRec* bib, TObject* groupOwner, std::shared_ptr<IHoldingsRecord> holdings,
                                int32_t groupId) = 0;
    // kind 0 book groups, 1 AV groups; the number of groups made.
    virtual int CreateGroups(int kind, TObject* groupOwner) = 0;
};
void SetItemWindowService(std::shared_ptr<IItemWindowService> service);
std::shared_ptr<IItemWindowService> GetItemWindowService();

// Circulation desk: "New Request" and the patron information window.
class ICircDeskWindowService : public virtual IInterface {
public:
    // The dialog takes the prepared request over.
    virtual void ShowNewRequestDialog(TConnection* connection, std::unique_ptr<TXarHRLPRequest> request,
                                      TObject* caller, int mode) = 0;
    // A new patron information window searching the activity of a term.
    virtual void SearchPatronActivity(TConnection* connection, const std::string& term, const std::string& use,
                                      const std::string& databaseSuffix, const std::string& recordSyntax) = 0;
};
void SetCircDeskWindowService(std::shared_ptr<ICircDeskWindowService> service);
std::shared_ptr<ICircDeskWindowService> GetCircDeskWindowService();

// Course reserves.
class IReserveWindowService : public virtual IInterface {
public:
    virtual void ShowReservesForItem(TConnection* connection, const std::string& barcode) = 0;
};
void SetReserveWindowService(std::shared_ptr<IReserveWindowService> service);
std::shared_ptr<IReserveWindowService> GetReserveWindowService();

// Closed-stack requests.
class IStackRequestWindowService : public virtual IInterface {
public:
    virtual void RequestForItem(TConnection* connection, TXarOvelItemRecord& item) = 0;
    virtual void ShowItemStackRequests(TConnection* connection, int32_t itemId) = 0;
};
void SetStackRequestWindowService(std::shared_ptr<IStackRequestWindowService> service);
std::shared_ptr<IStackRequestWindowService> GetStackRequestWindowService();

}  // namespace halvex
