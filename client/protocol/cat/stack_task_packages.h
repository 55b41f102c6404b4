/*
 * Gives typed access to the slots of the closed-stack and agency packages. A request is
 * constructed with -1 or false in some of its slots, then filled through setters that write
 * straight into its request part. A response reads its fields from the result part, which it does
 * not own, so that data must outlive it. Several classes offer two sets of names for the same
 * slots; both act on the same value, and the last call wins.
 */
#pragma once
// Closed-stack and agency request task packages. Date-times travel as the
// protocol DateTime (1.2.840.10003.10.6); a date-time of 0 as an absent
// optional one.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/cat/extended_services.h"

namespace halvex {

// 1.2.840.10003.9.1000.24.5.
class TXarESASRStackRequest : public TXarESPackageRequest {
public:
    // Slots 0, 2 and 6 start as -1, -1 and false; the others stay absent until their setter is
    // called.
    explicit TXarESASRStackRequest(TObject* connection);
    void SetPatronId(int id) { SetIntField(0, id); }
    // Sends whatever it is given: SetItemId(-1) puts -1 in slot 1, whereas SetItem(-1) leaves the
    // slot absent.
    void SetItemId(int id) { SetIntField(1, id); }
    void SetReadingRoomId(int id) { SetIntField(2, id); }
    // Despite its name this has no absent value; SetSeat writes the same slot 3 and leaves it out
    // for -1.
    void SetOptionalId(int id) { SetIntField(3, id); }
    // Adds one input to the list in slot 4; there is no replacing, so the same name given twice is
    // sent twice.
    void AddFormInput(const std::string& name, const std::string& value, bool flag);
    void SetHoldingsId(int id) { SetIntField(5, id); }
    void SetFlag(bool flag) { SetBoolField(6, flag); }
    void SetDateTime(TDateTime value);
    // An empty note makes the field absent and so removes an earlier one.
    void SetNote(const std::string& note) { SetTextField(8, note, true); }

    // A new request's names for the same fields: an id or seat of -1 and a
    // date of 0 stay out; setting one again replaces it.
    void SetItem(int id) { SetOptionalInt(1, id, -1); }
    void SetSeat(int seat) { SetOptionalInt(3, seat, -1); }
    // Same slot as SetHoldingsId, but -1 clears it instead of being sent.
    void SetHoldings(int id) { SetOptionalInt(5, id, -1); }
    void SetCommit(bool commit) { SetFlag(commit); }
    void SetLastNeededDate(TDateTime date);
};

// The numbers in the getter names are not slots. Up to 3 the slot is the number less 1, from 7 on
// it is the number less 2: GetField3 reads slot 2, GetDateTime7 slot 5. Slot 4 between them holds
// the diagnostics.
class TXarASRStackRequestResponse : public TXarESResult {
public:
    explicit TXarASRStackRequestResponse(const TBERValue* data)
        : TXarESResult(data, "TXarASRStackRequestResponse", 4)
    {
    }
    // An absent field reads as -1, so a caller can tell it from an id of 0.
    int GetField2() const { return static_cast<int>(IntOr(1, -1)); }
    std::string GetField3() const { return TextOf(2); }
    TDateTime GetDateTime7() const { return DateTimeOf(5); }
    int GetField8() const { return static_cast<int>(IntOr(6, -1)); }
    TDateTime GetDateTime9() const { return DateTimeOf(7); }
    // Absent reads as 0 here, not -1, so that GetReservationCount can be used as a count without a
    // further test.
    int GetField10() const { return static_cast<int>(IntOr(8, 0)); }
    TDateTime GetDateTime11() const { return DateTimeOf(9); }
    TDateTime GetDateTime12() const { return DateTimeOf(10); }

    // What the fields mean to a placement.
    bool IsPlaced() const { return GetSuccess(); }
    int GetNewRequestId() const { return GetField2(); }
    std::string GetTemporaryItemBarcode() const { return GetField3(); }
    // 0 when the reply carries no such date; test for that before showing or comparing it. The
    // other dates of this class behave alike.
    TDateTime GetDueDate() const { return GetDateTime7(); }
    int GetLocation() const { return GetField8(); }
    TDateTime GetLapseDate() const { return GetDateTime9(); }
    int GetReservationCount() const { return GetField10(); }
    TDateTime GetArrived() const { return GetDateTime11(); }
    TDateTime GetReturningBy() const { return GetDateTime12(); }
};

// 1.2.840.10003.9.1000.24.6.
class TXarESASRSlipReprintRequest : public TXarESPackageRequest {
public:
    explicit TXarESASRSlipReprintRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(6), TPackageShape::Wrapped,
                               "ESASRSlipReprintRequest: missing request")
    {
        // All three slots hold -1 until set, so each is present in the request whichever setters
        // are called.
        SetStackRequestId(-1);
        SetLocationId(-1);
        SetSlipCode(-1);
    }
    void SetStackRequestId(int id) { SetIntField(0, id); }
    void SetLocationId(int id) { SetIntField(1, id); }
    void SetSlipCode(int code) { SetIntField(2, code); }
};

// Carries nothing beyond what the base class reads: Success in slot 0 and the diagnostics in slot
// 1.
class TXarASRSlipReprintResponse : public TXarESResult {
public:
    explicit TXarASRSlipReprintResponse(const TBERValue* data) : TXarESResult(data, "TXarASRSlipReprintResponse", 1)
    {
    }
};

// 1.2.840.10003.9.1000.24.7.
class TXarESASRScanRequest : public TXarESPackageRequest {
public:
    explicit TXarESASRScanRequest(TObject* connection);
    // An empty item barcode is still sent as an empty text, unlike the patron barcode and the scan
    // text, which are left out when empty.
    void SetItemBarcode(const std::string& barcode) { SetTextField(0, barcode, false); }
    void SetScanInteger(int value) { SetIntField(1, value); }
    void SetPatronBarcode(const std::string& barcode) { SetTextField(2, barcode, true); }
    void SetScanText(const std::string& text) { SetTextField(3, text, true); }
    void SetScanType(int type) { SetIntField(4, type); }
    void SetScanFlag1(bool flag) { SetBoolField(5, flag); }
    void SetScanFlag2(bool flag) { SetBoolField(6, flag); }

    // The scan's names for the same fields: location, note and overrides.
    void SetLocation(int location) { SetScanInteger(location); }
    // Writes slot 3, the one SetScanText uses: calling both keeps only the later text, and an
    // empty note removes it.
    void SetConsultationNote(const std::string& note) { SetScanText(note); }
    void SetOverride1(bool flag) { SetScanFlag1(flag); }
    void SetOverride2(bool flag) { SetScanFlag2(flag); }
};

// Here the number in a getter's name is the slot plus 1: GetText6 reads slot 5 and GetField11 slot
// 10. The integers come from slot 7, the date-time from slot 8 and the diagnostics from slot 9.
class TXarASRScanResponse : public TXarESResult {
public:
    explicit TXarASRScanResponse(const TBERValue* data);
    std::string GetText2() const { return TextOf(1); }
    std::string GetText3() const { return TextOf(2); }
    std::string GetText4() const { return TextOf(3); }
    std::string GetText6() const { return TextOf(5); }
    // Absent reads as 0 here but as -1 in GetField11, so the two need different tests for a
    // missing value.
    int GetField7() const { return static_cast<int>(IntOr(6, 0)); }
    int GetIntegerCount() const { return static_cast<int>(integers_.size()); }
    int GetInteger(int index) const;
    TDateTime GetDateTime() const { return DateTimeOf(8); }
    int GetField11() const { return static_cast<int>(IntOr(10, -1)); }

    // The scan's names: the item, where it goes next and the request.
    std::string GetCallNumber() const { return GetText2(); }
    std::string GetTitle() const { return GetText3(); }
    std::string GetAuthor() const { return GetText4(); }
    std::string GetItemBarcode() const { return GetText6(); }
    int GetDestination() const { return GetField7(); }
    int GetViaCount() const { return GetIntegerCount(); }
    // Valid from 0 to GetViaCount() - 1; the index is checked in GetInteger.
    int GetVia(int index) const { return GetInteger(index); }
    TDateTime GetEnd() const { return GetDateTime(); }
    int GetRequestNumber() const { return GetField11(); }

private:
    // Copied out of the result part by the constructor and not changed afterwards, so the count
    // stays valid while a caller loops.
    std::vector<int64_t> integers_;
};

// 1.2.840.10003.9.1000.24.8: one service on a stack request.
class TXarESASRServicesRequest : public TXarESPackageRequest {
public:
    explicit TXarESASRServicesRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(8), TPackageShape::Wrapped,
                               "ESASRScanRequest: missing ASR Service request")
    {
        // Only the id is set here. Slot 1 holds no service until one of the service methods is
        // called.
        SetStackRequestId(-1);
    }
    void SetStackRequestId(int id) { SetIntField(0, id); }
    // This and the four methods after it all store into slot 1, so one request asks for one
    // service: Renew followed by Retain sends only Retain. The request id in slot 0 is not
    // touched.
    void Renew(int a, int b, TDateTime until);
    void Cancel(int number, const std::string& reason);
    void ReRoute(int target, int a, int b);
    void Retain();
    // An empty text leaves the mandatory text out: the codec refuses it.
    void ChangeItem(const std::string& text);

    // The stack-request managers' names for the same fields. A date of 0, a
    // reason or seat of -1 and an empty note stay out; an override is sent
    // only as 1; commit travels as 1 or 0.
    void SetRequestID(int id) { SetStackRequestId(id); }
    // Override becomes a and commit becomes b: SetRenew(true, false, date) calls Renew(1, 0,
    // date). The order matters, since a 0 is left out for a but sent for b.
    void SetRenew(bool override, bool commit, TDateTime date) { Renew(override ? 1 : 0, commit ? 1 : 0, date); }
    void SetCancel(int reason, const std::string& note) { Cancel(reason, note); }
    // Here the override is the last argument, and false becomes 0, which ReRoute leaves out. A
    // seat of -1 is left out too.
    void SetReRoute(int readingRoom, int seat, bool override) { ReRoute(readingRoom, seat, override ? 1 : 0); }
    void SetRetain() { Retain(); }
    void SetChangeItem(const std::string& barcode) { ChangeItem(barcode); }

private:
    // Returns an empty SEQUENCE for one of the alternatives, counted from 1; the caller fills it
    // and wraps it in a Choice with the same number.
    TBERValue NewService(int alternative);
};

class TXarASRServicesResponse : public TXarESResult {
public:
    // The diagnostics sit in slot 2, after the date-time in slot 1.
    explicit TXarASRServicesResponse(const TBERValue* data) : TXarESResult(data, "TXarASRServicesResponse", 2) {}
    TDateTime GetDateTime() const { return DateTimeOf(1); }
};

// 1.2.840.10003.9.1000.24.18: one service on an agency request.
class TXarESAgencyRequestServicesRequest : public TXarESPackageRequest {
public:
    explicit TXarESAgencyRequestServicesRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(18), TPackageShape::Wrapped,
                               "ESAgencyRequestServicesRequest: missing Agency Request Service request")
    {
        // As with the stack services, slot 1 stays without a service until Modify, Delete or Deny
        // is called, and the last of them wins.
        SetAgencyRequestId(-1);
    }
    void SetAgencyRequestId(int id) { SetIntField(0, id); }
    // The value and the date-time are both sent in any case; a date-time of 0 goes out as a
    // DateTime without date or time.
    void Modify(int value, TDateTime dateTime);
    void Delete();
    void Deny(int value);

private:
    TBERValue NewService(int alternative);
};

// Has no fields of its own: Success and the diagnostics in slot 1 are read through the base class.
class TXarAgencyRequestServicesResponse : public TXarESResult {
public:
    explicit TXarAgencyRequestServicesResponse(const TBERValue* data)
        : TXarESResult(data, "TXarAgencyRequestServicesResponse", 1)
    {
    }
};

// 1.2.840.10003.9.1000.24.19.
class TXarESAgencyRequest : public TXarESPackageRequest {
public:
    explicit TXarESAgencyRequest(TObject* connection);
    void SetField1(int value) { SetIntField(0, value); }
    void SetField2(int value) { SetIntField(1, value); }
    // Unlike the stack request's date, 0 does not remove this field but stores an empty DateTime.
    void SetDateTime(TDateTime value);
};

// Its diagnostics carry tag 6, the field after Success.
class TXarAgencyRequestResponse : public TXarESResult {
public:
    // The slot is the position in the table, not the tag less 1: tag 6 would give 5, yet the
    // diagnostics are the second entry and so slot 1.
    explicit TXarAgencyRequestResponse(const TBERValue* data) : TXarESResult(data, "TXarAgencyRequestResponse", 1) {}
};

namespace es_detail {
// A DateTime for a mandatory field: 0 gives one with neither date nor time.
TBERValue MandatoryDateTime(TDateTime value);
}  // namespace es_detail

}  // namespace halvex
