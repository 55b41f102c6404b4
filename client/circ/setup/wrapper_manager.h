#pragma once
// The request wrapper: a page from the library's word-processor template
// that goes with a requested item checked in, naming its requester by the
// first letters of the name and the last characters of the card, the pull
// date, the pickup location, the title and the barcode. The template's
// bookmarks are filled through platform/wordproc and the document printed
// through the office suite. Program start installs it as the check-in
// window's wrapper printer.

#include <memory>
#include <optional>
#include <string>

#include "client/circ/receipts/checkin_slips.h"

namespace halvex {

class IParameterConnection;
class TXarCircCkinRequestInfo;

class TWrapperManager {
public:
    // The template's name as the library knows it; looked for in the data
    // folders as its OpenDocument twin ("requestwrapper.odt").
    static constexpr const char* kTemplateName = "requestwrapper.dot";
    // The bookmarks in the order they are filled.
    static const std::vector<std::string>& BookmarkNames();

    // Prints one wrapper from the template of the data folders; says so in
    // a message box when it cannot. connection: the check-in window's (the
    // pickup location's name).
    static void PrintWrapper(const TXarCircCkinRequestInfo* request, const std::string& title,
                             const std::string& itemBarcode, IParameterConnection* connection);
    // The template found in the data folders; nullopt when there is none.
    static std::optional<std::string> TemplatePath();
    // PrintWrapper with that template (nullopt: the template is missing).
    static void PrintWrapperFrom(const std::optional<std::string>& templatePath,
                                 const TXarCircCkinRequestInfo* request, const std::string& title,
                                 const std::string& itemBarcode, IParameterConnection* connection);

    // The values, each from the request part (nullptr: none). Characters
    // are code points.
    // The name's first three characters, a-z upper-cased, blanks up to three.
    static std::string GetPatronLetters(const TXarCircCkinRequestInfo* request);
    // The card's last four characters (all of a shorter one), blanks up to four.
    static std::string GetCardDigits(const TXarCircCkinRequestInfo* request);
    // The pickup location's name in the connection's circulation parameters
    // (its number when unknown); empty without connection or parameters.
    static std::string GetPickupLocationName(const TXarCircCkinRequestInfo* request, IParameterConnection* connection);
    // The expiration date's month and day, no leading zero; empty without a date.
    static std::string GetPullDateMonth(const TXarCircCkinRequestInfo* request);
    static std::string GetPullDateDay(const TXarCircCkinRequestInfo* request);
    // The character two places after the name's first comma; empty when
    // there is none (the template's text then stays).
    static std::string GetFirstNameInitial(const TXarCircCkinRequestInfo* request);
    // Cut to 40 characters when all are ASCII, else to 20, "..." after a cut.
    static std::string GetRequestTitle(const std::string& title);
};

// The wrapper printer of the check-in window.
std::shared_ptr<IWrapperPrinter> MakeRequestWrapperPrinter();

}  // namespace halvex
