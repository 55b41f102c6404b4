/*
 * Keeps one replaceable service per module behind a setter and a getter, so the record view can
 * call other modules' windows without linking to them. Each service lives in a function-local
 * static that starts with a do-nothing default on first use. A setter replaces the held pointer,
 * and passing null puts the default back, so a getter's result can be called without a null test.
 * A caller that already took a service keeps its own shared pointer and does not see a later
 * replacement.
 */
#include "client/opac/record_view/record_view_seams.h"

#include "client/protocol/circ/place_request.h"

namespace halvex {
namespace {

class TNoAcqStatusWindows : public IAcqStatusWindowService {
public:
    void OpenPurchaseOrder(ui::TComponent*, TConnection*, const std::string&, int, int) override {}
    void RequestReceiptsByPOId(TConnection*, const std::string&, bool, int) override {}
    void OpenInvoice(TConnection*, int, int, const std::string&, int, bool) override {}
    void OpenVoucher(ui::TComponent*, TConnection*, const std::string&, int) override {}
    void OpenCredit(TConnection*, const std::string&, int, int) override {}
    void OpenPurchaseRequest(TConnection*, const TMARCRec&) override {}
};

std::shared_ptr<IAcqStatusWindowService>& AcqStatusWindows()
{
    // Made on first use, so a setter called during start-up never meets an unconstructed pointer.
    // The reference returned lets the setter assign into this same static.
    static std::shared_ptr<IAcqStatusWindowService> service = std::make_shared<TNoAcqStatusWindows>();
    return service;
}

}  // namespace

void SetAcqStatusWindowService(std::shared_ptr<IAcqStatusWindowService> service)
{
    // The null test runs before the move, so the argument is still intact when it is examined.
    AcqStatusWindows() = service ? std::move(service) : std::make_shared<TNoAcqStatusWindows>();
}

std::shared_ptr<IAcqStatusWindowService> GetAcqStatusWindowService() { return AcqStatusWindows(); }

namespace {

class TPlainRequests : public IRecordRequestService {
public:
    // Not a plain no-op: without a module the reply's own success flag decides, so an accepted
    // request still counts as placed. The section text goes unused because no message is shown.
    bool CheckPlaceResponse(TXarHRLPResponse& reply, const std::string&) override { return reply.IsSuccess(); }
    void ShowItemRequests(TConnection*, const std::string&) override {}
    void ShowBibRequests(TConnection*, int32_t) override {}
    // An empty result has Loaded false, which tells the caller that nothing was fetched.
    TAgencyPrerequisites LoadAgencyPrerequisites(TConnection*, const std::string&) override { return {}; }
    void ShowAgencyRequest(ui::TComponent*, TConnection*, const TAgencyRequestStart&) override {}
    void ShowStackRequestSearch(TConnection*, const std::string&) override {}
    void ShowItemBookings(TConnection*, const std::string&) override {}
};

class TNoModules : public IRecordViewModuleService {
public:
    void StartBulkCheckIn(TConnection*, const std::string&) override {}
    std::vector<std::string> OpenPurchaseOrders() override { return {}; }
    // Same value as a cancelled selection, so no order index is ever handed on from here.
    int SelectPurchaseOrder(const std::vector<std::string>&) override { return -1; }
    void AddToPurchaseOrder(int, TConnection*, const TMARCRec&) override {}
};

std::shared_ptr<IRecordRequestService>& Requests()
{
    static std::shared_ptr<IRecordRequestService> service = std::make_shared<TPlainRequests>();
    return service;
}

std::shared_ptr<IRecordViewModuleService>& Modules()
{
    static std::shared_ptr<IRecordViewModuleService> service = std::make_shared<TNoModules>();
    return service;
}

}  // namespace

void SetRecordRequestService(std::shared_ptr<IRecordRequestService> service)
{
    Requests() = service ? std::move(service) : std::make_shared<TPlainRequests>();
}
std::shared_ptr<IRecordRequestService> GetRecordRequestService() { return Requests(); }

void SetRecordViewModuleService(std::shared_ptr<IRecordViewModuleService> service)
{
    Modules() = service ? std::move(service) : std::make_shared<TNoModules>();
}
std::shared_ptr<IRecordViewModuleService> GetRecordViewModuleService() { return Modules(); }

namespace {

class TNoArchive : public IArchiveRecordService {
public:
    void Create(TArchiveCreation, TConnection*, const TMARCRec&) override {}
};
// OpenLetterForEntry needs no override here, because the interface already gives it an empty body.
class TNoRegistrationOffice : public IRegistrationOfficeService {
public:
    void HoldPublisherForLabels(const TMARCRec&) override {}
    void ClearPublisherLabels() override {}
    void OpenLetter(TRegistrationLetter, TConnection*, int64_t) override {}
    void AddToLetter(TRegistrationLetter, TConnection*, const std::vector<std::string>&) override {}
};
// Each pair of template arguments has its own static, so a setter and its getter must name the
// same interface and the same default. A different default type would silently open a second,
// separate slot.
template <class I, class Default>
std::shared_ptr<I>& Slot()
{
    static std::shared_ptr<I> service = std::make_shared<Default>();
    return service;
}

}  // namespace

void SetArchiveRecordService(std::shared_ptr<IArchiveRecordService> service)
{
    Slot<IArchiveRecordService, TNoArchive>() = service ? std::move(service) : std::make_shared<TNoArchive>();
}
std::shared_ptr<IArchiveRecordService> GetArchiveRecordService() { return Slot<IArchiveRecordService, TNoArchive>(); }

void SetRegistrationOfficeService(std::shared_ptr<IRegistrationOfficeService> service)
{
    Slot<IRegistrationOfficeService, TNoRegistrationOffice>() =
        service ? std::move(service) : std::make_shared<TNoRegistrationOffice>();
}
std::shared_ptr<IRegistrationOfficeService> GetRegistrationOfficeService()
{
    return Slot<IRegistrationOfficeService, TNoRegistrationOffice>();
}

}  // namespace halvex
