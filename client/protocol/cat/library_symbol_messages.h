#pragma once
// Adding a library symbol to a bibliographic record or deleting one from it:
// the private cataloguing request (PDU 200, subsystem 6, operation 0: action,
// record id, symbol) and the server's answer (operation 1: whether the
// record's symbol list changed, and a diagnostic when it did not).

#include <cstdint>
#include <string>

#include "client/protocol/ovel_request.h"
#include "utilities/exceptions.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TXarDiagRec;

enum : int { kModifyLibrarySymbolRequest = 0, kModifyLibrarySymbolResponse = 1 };
enum : int { kLibrarySymbolDelete = 0, kLibrarySymbolAdd = 1 };
inline constexpr std::size_t kMaxLibrarySymbolLength = 255;

HALVEX_EXCEPTION(ELibrarySymbolError, Exception);

class TXarModifyLibrarySymbolRequest : public TXarOvelRequest {
public:
    // All three fields empty.
    explicit TXarModifyLibrarySymbolRequest(TObject* connection);

    void SetAction(int value);
    void SetBibId(std::int32_t number);
    // EConvertError "String passed to SetBibIDAsString could not converted
    // to an integer" for a text that is no decimal integer.
    void SetBibIDAsString(const std::string& text);
    // A symbol over 255 characters raises ELibrarySymbolError rather than
    // being cut to another library's symbol.
    void SetSymbol(const std::string& text);
};

class TXarModifyLibrarySymbolResponse : public TXarOvelResponse {
public:
    // Another subsystem or operation, or a missing body, raises
    // EXarInvalidData. The diagnostic is taken out of the record.
    TXarModifyLibrarySymbolResponse(TObject* connection, TBERValue record);
    ~TXarModifyLibrarySymbolResponse() override;

    bool GetStatus() const;
    // nullptr when the reply carries none.
    TXarDiagRec* GetDiagnostic() const { return diagnostic_.get(); }

private:
    TPartialPtr<TXarDiagRec> diagnostic_;
};

// Joins the response to the private family's factory (subsystem 6,
// operation 1); the program calls it once at start.
void RegisterModifyLibrarySymbolResponse();

}  // namespace halvex
