#pragma once
// The thank-you letters for gifts: the editor remembers a record's gift, the
// cataloguing commands print the letters and clear what was remembered. The
// secretary that keeps the gifts belongs to the module of letters; until it
// installs its maker a stand-in secretary keeps nothing.

#include <functional>
#include <memory>

namespace halvex {

class TConnection;
class TMARCRec;

class IThankYouSecretary {
public:
    virtual ~IThankYouSecretary() = default;
    // Remembers the donor and the gift the record describes.
    virtual void AddRecord(TMARCRec& record) = 0;
    virtual void PrintLetters() = 0;
    virtual void ClearData() = 0;
};

using TThankYouSecretaryMaker = std::function<std::unique_ptr<IThankYouSecretary>(TConnection& connection)>;

class TThankYouFactory {
public:
    TThankYouFactory() = delete;
    // A secretary for the current connection; nullptr without one (the
    // commands then do nothing).
    static std::unique_ptr<IThankYouSecretary> CreateSecretary();
    // nullptr puts the stand-in back.
    static void SetSecretaryMaker(TThankYouSecretaryMaker maker);
};

}  // namespace halvex
