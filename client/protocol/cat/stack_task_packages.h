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
    explicit TXarESASRStackRequest(TObject* connection);
    void SetPatronId(int id) { SetIntField(0, id); }
    void SetItemId(int id) { SetIntField(1, id); }
    void SetReadingRoomId(int id) { SetIntField(2, id); }
    void SetOptionalId(int id) { SetIntField(3, id); }
    void AddFormInput(const std::string& name, const std::string& value, bool flag);
    void SetHoldingsId(int id) { SetIntField(5, id); }
    void SetFlag(bool flag) { SetBoolField(6, flag); }
    void SetDateTime(TDateTime value);
    void SetNote(const std::string& note) { SetTextField(8, note, true); }
};

class TXarASRStackRequestResponse : public TXarESResult {
public:
    explicit TXarASRStackRequestResponse(const TBERValue* data)
        : TXarESResult(data, "TXarASRStackRequestResponse", 4)
    {
    }
    int GetField2() const { return static_cast<int>(IntOr(1, -1)); }
    std::string GetField3() const { return TextOf(2); }
    TDateTime GetDateTime7() const { return DateTimeOf(5); }
    int GetField8() const { return static_cast<int>(IntOr(6, -1)); }
    TDateTime GetDateTime9() const { return DateTimeOf(7); }
    int GetField10() const { return static_cast<int>(IntOr(8, 0)); }
    TDateTime GetDateTime11() const { return DateTimeOf(9); }
    TDateTime GetDateTime12() const { return DateTimeOf(10); }
};

// 1.2.840.10003.9.1000.24.6.
class TXarESASRSlipReprintRequest : public TXarESPackageRequest {
public:
    explicit TXarESASRSlipReprintRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(6), TPackageShape::Wrapped,
                               "ESASRSlipReprintRequest: missing request")
    {
        SetStackRequestId(-1);
        SetLocationId(-1);
        SetSlipCode(-1);
    }
    void SetStackRequestId(int id) { SetIntField(0, id); }
    void SetLocationId(int id) { SetIntField(1, id); }
    void SetSlipCode(int code) { SetIntField(2, code); }
};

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
    void SetItemBarcode(const std::string& barcode) { SetTextField(0, barcode, false); }
    void SetScanInteger(int value) { SetIntField(1, value); }
    void SetPatronBarcode(const std::string& barcode) { SetTextField(2, barcode, true); }
    void SetScanText(const std::string& text) { SetTextField(3, text, true); }
    void SetScanType(int type) { SetIntField(4, type); }
    void SetScanFlag1(bool flag) { SetBoolField(5, flag); }
    void SetScanFlag2(bool flag) { SetBoolField(6, flag); }
};

class TXarASRScanResponse : public TXarESResult {
public:
    explicit TXarASRScanResponse(const TBERValue* data);
    std::string GetText2() const { return TextOf(1); }
    std::string GetText3() const { return TextOf(2); }
    std::string GetText4() const { return TextOf(3); }
    std::string GetText6() const { return TextOf(5); }
    int GetField7() const { return static_cast<int>(IntOr(6, 0)); }
    int GetIntegerCount() const { return static_cast<int>(integers_.size()); }
    int GetInteger(int index) const;
    TDateTime GetDateTime() const { return DateTimeOf(8); }
    int GetField11() const { return static_cast<int>(IntOr(10, -1)); }

private:
    std::vector<int64_t> integers_;
};

// 1.2.840.10003.9.1000.24.8: one service on a stack request.
class TXarESASRServicesRequest : public TXarESPackageRequest {
public:
    explicit TXarESASRServicesRequest(TObject* connection)
        : TXarESPackageRequest(connection, PrivatePackageOid(8), TPackageShape::Wrapped,
                               "ESASRScanRequest: missing ASR Service request")
    {
        SetStackRequestId(-1);
    }
    void SetStackRequestId(int id) { SetIntField(0, id); }
    void Renew(int a, int b, TDateTime until);
    void Cancel(int number, const std::string& reason);
    void ReRoute(int target, int a, int b);
    void Retain();
    // An empty text leaves the mandatory text out: the codec refuses it.
    void ChangeItem(const std::string& text);

private:
    TBERValue NewService(int alternative);
};

class TXarASRServicesResponse : public TXarESResult {
public:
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
        SetAgencyRequestId(-1);
    }
    void SetAgencyRequestId(int id) { SetIntField(0, id); }
    void Modify(int value, TDateTime dateTime);
    void Delete();
    void Deny(int value);

private:
    TBERValue NewService(int alternative);
};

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
    void SetDateTime(TDateTime value);
};

// Its diagnostics carry tag 6, the field after Success.
class TXarAgencyRequestResponse : public TXarESResult {
public:
    explicit TXarAgencyRequestResponse(const TBERValue* data) : TXarESResult(data, "TXarAgencyRequestResponse", 1) {}
};

namespace es_detail {
// A DateTime for a mandatory field: 0 gives one with neither date nor time.
TBERValue MandatoryDateTime(TDateTime value);
}  // namespace es_detail

}  // namespace halvex
