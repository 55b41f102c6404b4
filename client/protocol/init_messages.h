#pragma once
// The initialize exchange that opens a session.

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/diag_rec.h"
#include "client/protocol/xar_pdu.h"

namespace halvex {

class TXarParameterResponse;

// APDU 20: protocol version "yyy", options search, present, access control
// and scan, preferred message size 8192, exceptional record size 16384,
// implementation "Halvex-Client" / "Ovel Halvex Z39.50 Client" / "0.1".
class TXarInitializeRequest : public TXarPDU {
public:
    explicit TXarInitializeRequest(TObject* connection);

    // 1 implementation id, 2 name, 3 version, 4 user id, 5 password; an
    // empty text makes the field absent. Others raise ERangeError.
    void SetString(int index, const std::string& text);
    // Group 1 the protocol version bits, 2 the option bits; a position beyond
    // the text extends it with "n".
    void SetBit(int position, int group, bool value);
};

// APDU 21, with the parameters and diagnostics its other information carries.
class TXarInitializeResponse : public TXarPDU {
public:
    TXarInitializeResponse(TObject* connection, TBERValue record);
    ~TXarInitializeResponse() override;

    // The result field is non-zero.
    bool GetResult() const;
    // 1 implementation id, 2 name, 3 version.
    std::string GetString(int index) const;
    // Group 1 positions 0 to 2 of the protocol version, 2 positions 0 to 13
    // of the options.
    bool TestBit(int position, int group) const;
    int GetDiagnosticCount() const { return static_cast<int>(diagnostics_.size()); }
    TXarDiagRec* GetDiagnostic(int index) const;
    // The parameters of the other information, or nullptr.
    TXarParameterResponse* Parameters() const { return parameters_.get(); }
    // Takes the parameter set (a ConfigureOperation record) over.
    void AttachParameters(TBERValue parameters);

private:
    void ReadOtherInformation(TBERValue& info);

    std::vector<TPartialPtr<TXarDiagRec>> diagnostics_;
    std::unique_ptr<TXarParameterResponse> parameters_;
};

}  // namespace halvex
