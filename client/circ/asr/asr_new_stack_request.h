#pragma once
// Placing a stack request: the values are checked, the new-request package
// (1.2.840.10003.9.1000.24.5) is built and sent at once with commit false,
// and the server's answer kept: whether the request could be placed, when
// and where the item would be ready, or who holds it and how many
// reservations wait. Confirm sends the same request again with commit true,
// and the server places it. The new-request window makes one object per
// check and keeps the last one for the confirmation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

class TConnection;
class TXarESASRStackRequest;

class INewStackRequest : public virtual IInterface {
public:
    virtual bool IsPlaced() const = 0;
    // After a confirmation.
    virtual int32_t GetNewRequestID() const = 0;
    virtual std::string GetTemporaryItemBarcode() const = 0;
    // Texts of the reply's dates in the user's format; empty for a date of 0.
    virtual std::string GetDueDateText() const = 0;
    virtual std::string GetReadingRoomName() const = 0;
    virtual std::string GetLapseDateText() const = 0;
    virtual std::string GetArrivedDateText() const = 0;
    virtual std::string GetReturningByText() const = 0;
    virtual int32_t GetReservationCount() const = 0;
    // A reservation count above 0, or condition 8009 in the reply.
    virtual bool IsReservation() const = 0;
    virtual void Confirm() = 0;
    // 0 removes it; an empty note too.
    virtual void SetLastNeededDate(TDateTime date) = 0;
    virtual void SetNote(const std::string& text) = 0;
    // The texts of the reply's diagnostics other than 8009.
    virtual const std::vector<std::string>& GetMessages() const = 0;
    // The due date itself (0 when the reply had none), for a date to be
    // reckoned from it.
    virtual TDateTime GetDueDate() const = 0;
};
using INewStackRequestPtr = std::shared_ptr<INewStackRequest>;

// What a request is made of; -1 means none for the ids, the room and the
// seat, 0 for the date. formInputs: IASRFormInput items, or nullptr for none.
struct TNewStackRequestValues {
    int32_t PatronId = -1;
    int32_t ItemId = -1;
    int32_t HoldingsId = -1;
    int32_t ReadingRoom = -1;
    int32_t Seat = -1;
    IListPtr FormInputs;
    TDateTime LastNeededDate = 0;
    std::string Note;
};

class TNewStackRequest : public INewStackRequest {
public:
    // Checks the values (raising "Patron is required to place a stack
    // request", "Reading room is required to place a stack request", "An
    // item or holdings ID is required to place a stack request" or "Form
    // input is required for unlisted part stack requests" before anything
    // is made), builds the request and sends it with commit false on the
    // connection (nullptr: the connection handler's current one). The
    // texts of the reply's own and its package's diagnostics are listed in
    // a "Messages" window that stays until the user closes it.
    TNewStackRequest(const TNewStackRequestValues& values, TConnection* connection = nullptr);
    ~TNewStackRequest() override;

    bool IsPlaced() const override { return placed_; }
    int32_t GetNewRequestID() const override { return newRequestId_; }
    std::string GetTemporaryItemBarcode() const override { return temporaryItemBarcode_; }
    std::string GetDueDateText() const override { return dueDateText_; }
    std::string GetReadingRoomName() const override { return readingRoomName_; }
    std::string GetLapseDateText() const override { return lapseDateText_; }
    std::string GetArrivedDateText() const override { return arrivedDateText_; }
    std::string GetReturningByText() const override { return returningByText_; }
    int32_t GetReservationCount() const override { return reservationCount_; }
    bool IsReservation() const override { return reservation_; }
    // Sends the kept request with commit true; the server's remarks go to
    // the stack-request "Messages" window, which offers View Detail of the
    // placed request.
    void Confirm() override;
    void SetLastNeededDate(TDateTime date) override;
    void SetNote(const std::string& text) override;
    const std::vector<std::string>& GetMessages() const override { return messages_; }
    TDateTime GetDueDate() const override { return dueDate_; }

    // The kept request (tests read what would be sent).
    const TXarESASRStackRequest& GetRequest() const { return *request_; }

private:
    void Check();

    TConnection* connection_;
    std::unique_ptr<TXarESASRStackRequest> request_;
    bool placed_ = false;
    int32_t newRequestId_ = -1;
    std::string temporaryItemBarcode_;
    TDateTime dueDate_ = 0;
    std::string dueDateText_, readingRoomName_, lapseDateText_, arrivedDateText_, returningByText_;
    int32_t reservationCount_ = 0;
    bool reservation_ = false;
    std::vector<std::string> messages_;
};

// The texts of an extended-services response's own diagnostics, then of its
// task package's.
class TXarExtendedServicesResponse;
std::vector<std::string> ReplyDiagnostics(const TXarExtendedServicesResponse& response);

// The patron id of a patron record's first 001: the number after its first
// "ovel"; -1 without that prefix, when it is no number or there is no 001.
class TMARCRec;
int32_t StackRequestPatronId(const TMARCRec* patron);

}  // namespace halvex
