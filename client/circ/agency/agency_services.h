#pragma once
// The agency requests' traffic with the server: the four searches (a title's
// prerequisites, a location's pull list, the requests of requesting
// locations, the items of one request) and the two private services, placing
// a request (1.2.840.10003.9.1000.24.19) and modifying, denying or deleting
// one (.24.18). Everything runs on the connection it was made with, the
// window's (nullptr: the connection handler's current one), synchronously.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/agency/agency_records.h"
#include "utilities/date_time.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TXarRecord;

// The given connection, else the connection handler's current one.
TConnection* AgencyConnection(TConnection* connection);

class IAgencyRequestManager : public virtual IInterface {
public:
    // The title's prerequisites ("DEFAULT-AR_PREREQ", use 12101): true when
    // the search was valid and found the title; the values below then are
    // the record's.
    virtual bool CheckPrerequisites(const std::string& bibId) = 0;
    virtual int GetItemCount() const = 0;
    virtual bool IsAlreadyRequested() const = 0;
    virtual std::string GetISBN() const = 0;
    // "DEFAULT-ARPULL", use 12: false when nothing was found (the entries of
    // the last load stay).
    virtual bool LoadPullList(TConnection* connection, const std::string& location) = 0;
    virtual const TAgencyPullListEntries& GetPullList() const = 0;
    // "DEFAULT-AGENCYREQUEST": one query of use-12 leaves ORed.
    virtual bool LoadManageList(const std::vector<std::string>& locations) = 0;
    virtual const TAgencyRequestManageRows& GetManageList() const = 0;
    // "DEFAULT-ARITEM", use 12.
    virtual bool LoadDetail(TConnection* connection, int requestId) = 0;
    virtual const TAgencyDetailEntries& GetDetail() const = 0;
};

class TAgencyRequestManager : public IAgencyRequestManager {
public:
    explicit TAgencyRequestManager(TConnection* connection = nullptr) : connection_(connection) {}
    ~TAgencyRequestManager() override;
    bool CheckPrerequisites(const std::string& bibId) override;
    int GetItemCount() const override { return itemCount_; }
    bool IsAlreadyRequested() const override { return alreadyRequested_; }
    std::string GetISBN() const override { return isbn_; }
    bool LoadPullList(TConnection* connection, const std::string& location) override;
    const TAgencyPullListEntries& GetPullList() const override { return pullList_; }
    bool LoadManageList(const std::vector<std::string>& locations) override;
    const TAgencyRequestManageRows& GetManageList() const override { return manageList_; }
    bool LoadDetail(TConnection* connection, int requestId) override;
    const TAgencyDetailEntries& GetDetail() const override { return detail_; }

private:
    TConnection* connection_;
    int itemCount_ = 0;
    bool alreadyRequested_ = false;
    std::string isbn_;
    // The entries read from these records, kept with them.
    TPartialPtr<TXarRecord> pullListRecord_, detailRecord_;
    TAgencyPullListEntries pullList_;
    TAgencyRequestManageRows manageList_;
    TAgencyDetailEntries detail_;
};

class INewAgencyRequest : public virtual IInterface {
public:
    virtual bool Succeeded() const = 0;
    virtual int GetBibId() const = 0;
    // The texts of the agency-request part's diagnostics.
    virtual const std::vector<std::string>& GetMessages() const = 0;
};

// Places the request at construction. A bibliographic record id that is no
// number is refused before anything is sent.
class TNewAgencyRequest : public INewAgencyRequest {
public:
    TNewAgencyRequest(const std::string& bibId, int copies, TDateTime expirationDate, TConnection* connection = nullptr);
    bool Succeeded() const override { return succeeded_; }
    int GetBibId() const override { return bibId_; }
    const std::vector<std::string>& GetMessages() const override { return messages_; }

private:
    int bibId_ = 0;
    bool succeeded_ = false;
    std::vector<std::string> messages_;
};

class IModifyAgencyRequestManager : public virtual IInterface {
public:
    virtual bool Modify(int requestId, int copies, TDateTime expirationDate) = 0;
};
class IDenyAgencyRequestManager : public virtual IInterface {
public:
    virtual bool Deny(int requestId, int location) = 0;
};
class IDeleteAgencyRequestManager : public virtual IInterface {
public:
    virtual bool Delete(int requestId) = 0;
};

// What the three share: sending .24.18 and judging the reply (true when its
// task package is of .24.18 and not aborted).
class TAgencyRequestServiceSender {
protected:
    explicit TAgencyRequestServiceSender(TConnection* connection) : connection_(connection) {}
    TConnection* connection_;
};

// Shows the server's diagnostics of the reply (not of its task package).
class TModifyAgencyRequestManager : public IModifyAgencyRequestManager, private TAgencyRequestServiceSender {
public:
    explicit TModifyAgencyRequestManager(TConnection* connection = nullptr) : TAgencyRequestServiceSender(connection) {}
    bool Modify(int requestId, int copies, TDateTime expirationDate) override;
};
class TDenyAgencyRequestManager : public IDenyAgencyRequestManager, private TAgencyRequestServiceSender {
public:
    explicit TDenyAgencyRequestManager(TConnection* connection = nullptr) : TAgencyRequestServiceSender(connection) {}
    bool Deny(int requestId, int location) override;
};
class TDeleteAgencyRequestManager : public IDeleteAgencyRequestManager, private TAgencyRequestServiceSender {
public:
    explicit TDeleteAgencyRequestManager(TConnection* connection = nullptr) : TAgencyRequestServiceSender(connection) {}
    bool Delete(int requestId) override;
};

}  // namespace halvex
