#pragma once
// Returning on the wire: the check-in request (circulation operation 5) and
// its response (6) with the parts the slips print: transit, the request the
// item satisfies (with its booking), the title, the bill and an agency
// request. Parts point into the response's decoded body; an absent part is
// nullptr.

#include <memory>
#include <string>

#include "client/protocol/circ/checkout_messages.h"

namespace halvex {

class TXarCkInRequest : public TXarCircRequest {
public:
    // Defaults: barcode [1] empty, [3], [4], [5], [9] 0; the rest absent.
    explicit TXarCkInRequest(TObject* connection);

    // 1 the item barcode [1] (empty allowed); 2 the pieces text [7]
    // (present once set); other indexes do nothing.
    void SetText(int index, const std::string& text);
    // 1 [3] skip fines notification, 2 [4] in-house usage, 3 [5], 4 [6]
    // pieces (absent for -1), 5 [8] batch reference (absent for -1), 6 [9]
    // delete the next request.
    void SetField(int index, int value);
    // [2] "yyyymmddhhnnss"; absent for 0.
    void SetCheckInDate(TDateTime value);
};

class TXarCircCkinPart : public TObject {
public:
    explicit TXarCircCkinPart(const TBERValue& part, const TTagTable& table) : part_(part), table_(table) {}

protected:
    std::string Text(int tag) const;
    int Integer(int tag, int defaultValue) const;
    TDateTime DateText(int tag) const;
    TDateTime ZDate(int tag) const;
    const TBERValue& Field(int tag) const;

private:
    const TBERValue& part_;
    const TTagTable& table_;
};

class TXarCircCkinTransitInfo : public TXarCircCkinPart {
public:
    explicit TXarCircCkinTransitInfo(const TBERValue& part);
    int GetLocation() const { return Integer(1, -1); }
};

class TXarCircCkinBookingInfo : public TXarCircCkinPart {
public:
    explicit TXarCircCkinBookingInfo(const TBERValue& part);
    TDateTime GetPrepStart() const { return ZDate(1); }
    TDateTime GetStart() const { return ZDate(2); }
    TDateTime GetEnd() const { return ZDate(3); }
    TDateTime GetInspectionEnd() const { return ZDate(4); }
    std::string GetNotes() const { return Text(5); }
};

class TXarCircCkinRequestInfo : public TXarCircCkinPart {
public:
    explicit TXarCircCkinRequestInfo(const TBERValue& part);
    ~TXarCircCkinRequestInfo() override;
    std::string GetPatronName() const { return Text(1); }
    std::string GetRestrictions() const { return Text(2); }
    int GetPickupLocation() const { return Integer(3, -1); }
    std::string GetPatronBarcode() const { return Text(4); }
    std::string GetAddress1() const { return Text(5); }
    std::string GetAddress2() const { return Text(6); }
    std::string GetPhone() const { return Text(7); }
    TDateTime GetExpireDate() const { return DateText(8); }
    // nullptr unless the request is a material booking.
    TXarCircCkinBookingInfo* BookingInfo() const { return booking_.get(); }

private:
    std::unique_ptr<TXarCircCkinBookingInfo> booking_;
};

class TXarCircCkinBibInfo : public TXarCircCkinPart {
public:
    explicit TXarCircCkinBibInfo(const TBERValue& part);
    std::string GetAuthor() const { return Text(1); }
    std::string GetTitle() const { return Text(2); }
    std::string GetPartTitle() const { return Text(3); }
    std::string GetCallNumber() const { return Text(4); }
    std::string GetUnits() const { return Text(5); }
    int GetCopyNumber() const { return Integer(6, 0); }
    int GetLocation1() const { return Integer(7, -1); }
    int GetLocation2() const { return Integer(8, -1); }
    int GetItemClass() const { return Integer(9, -1); }
    std::string GetRootTitle() const { return Text(10); }
    int GetField11() const { return Integer(11, -1); }
};

class TXarCircCkinBillInfo : public TXarCircCkinPart {
public:
    explicit TXarCircCkinBillInfo(const TBERValue& part);
    TDateTime GetBillDate() const { return DateText(3); }
};

class TXarCircCkinAgencyRequestInfo : public TXarCircCkinPart {
public:
    explicit TXarCircCkinAgencyRequestInfo(const TBERValue& part);
    int GetRequestingLocation() const { return Integer(1, -1); }
    TDateTime GetExpireDate() const { return ZDate(2); }
};

// Item statuses of the check-in response that print slips.
enum : int {
    kCkInHeldForRequest = 4705,
    kCkInInTransit = 5700,
    kCkInRequestedInTransit = 5705,
};

class TXarCkInResponse : public TXarCircResponse {
public:
    // Another operation raises EXarInvalidData "Create: PDU is not a circ
    // CkIn Response".
    TXarCkInResponse(TObject* connection, TBERValue record);
    ~TXarCkInResponse() override;

    // [1]; -1 when absent.
    int GetStatus() const;
    std::string GetPatronBarcode() const;
    TDateTime GetDueDate() const;
    // [8] in hundredths; 0 when absent.
    int64_t GetFineAmount() const;
    std::string GetItemBarcode() const;
    std::string GetPatronName() const;
    TDateTime GetCheckOutDate() const;
    // [16]; -1 when absent.
    int GetPieces() const;
    std::string GetPiecesText() const;
    TDateTime GetCheckInDate() const;

    TXarCircCkinTransitInfo* TransitInfo() const { return transit_.get(); }
    TXarCircCkinRequestInfo* RequestInfo() const { return request_.get(); }
    TXarCircCkinBibInfo* BibInfo() const { return bib_.get(); }
    TXarCircCkinBillInfo* BillInfo() const { return bill_.get(); }
    TXarCircCkinAgencyRequestInfo* AgencyRequestInfo() const { return agency_.get(); }

private:
    const TBERValue& Field(int tag) const;

    std::unique_ptr<TXarCircCkinTransitInfo> transit_;
    std::unique_ptr<TXarCircCkinRequestInfo> request_;
    std::unique_ptr<TXarCircCkinBibInfo> bib_;
    std::unique_ptr<TXarCircCkinBillInfo> bill_;
    std::unique_ptr<TXarCircCkinAgencyRequestInfo> agency_;
};

}  // namespace halvex
