/*
 * Turns one check-in request into short text values, writes them into the bookmarks of a
 * word-processor template, saves the result in a private folder and prints it. PrintWrapper finds
 * the template and passes it to PrintWrapperFrom, which gathers the values from the Get helpers
 * and gives up with a message box at the first step that fails. The helpers share no state and
 * accept a null request, so blanks or empty text stand in for what is absent. The small adapter
 * class lets the check-in window reach the same path through its printer interface.
 */
#include "client/circ/setup/wrapper_manager.h"

#include <vector>

#include "client/circ/circ_modules.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/circ/checkin_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/wordproc/document_printer.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/data_path.h"
#include "utilities/date_time.h"
#include "utilities/private_folder.h"
#include "utilities/utf8.h"

namespace halvex {

namespace {

// Pads on the right and counts code points, not bytes. Longer text is returned whole, so callers
// cut before they pad.
std::u32string Padded(std::u32string text, size_t width)
{
    if (text.size() < width) text.append(width - text.size(), U' ');
    return text;
}

// Adapts the static PrintWrapper to the interface. The request arrives as a reference, so it is
// not null on this route.
class TRequestWrapperPrinter : public IWrapperPrinter {
public:
    void PrintWrapper(const TXarCircCkinRequestInfo& request, const std::string& title,
                      const std::string& itemBarcode, IParameterConnection* connection) override
    {
        TWrapperManager::PrintWrapper(&request, title, itemBarcode, connection);
    }
};

// One error box for every failure after the template was found. Steps before printing pass no
// detail; the print step passes the printer's own text.
void Problem(const std::string& failure = "")
{
    ui::MessageDlg(TDocumentPrinter::WithFailure(GetCircModuleText("ProblemPrintingRequestWrapper"), failure),
                   ui::TMsgDlgType::mtError, ui::mbOK);
}

}  // namespace

// The names are spelled again in PrintWrapperFrom, so a renamed or added bookmark has to change in
// both places and in the template. The list is built on the first call and lives until the program
// ends, so the reference stays valid.
const std::vector<std::string>& TWrapperManager::BookmarkNames()
{
    static const std::vector<std::string> names = {
        "PATRON_FIRST_NAME_CHAR", "PATRON_FIRST_CHAR", "PATRON_SECOND_CHAR", "PATRON_THIRD_CHAR", "CARD_ONE",
        "CARD_TWO",               "CARD_THREE",        "CARD_FOUR",          "PULL_DATE_MONTH",   "PULL_DATE_DAY",
        "PICKUP_LOC",             "REQUEST_TITLE",     "REQUEST_ITEM_BARCODE",
    };
    return names;
}

std::string TWrapperManager::GetPatronLetters(const TXarCircCkinRequestInfo* request)
{
    // Cutting in UTF-32 keeps a multi-byte letter whole, and substr accepts a shorter name: "Bo"
    // ends up as "BO " after padding.
    std::u32string letters = request ? UTF8ToUTF32(request->GetPatronName()).substr(0, 3) : std::u32string();
    for (char32_t& c : letters)
        if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    return UTF32ToUTF8(Padded(letters, 3));
}

std::string TWrapperManager::GetCardDigits(const TXarCircCkinRequestInfo* request)
{
    std::u32string card = request ? UTF8ToUTF32(request->GetPatronBarcode()) : std::u32string();
    // The length test must come first: size() is unsigned, so subtracting 4 from a three-character
    // card would wrap round. "21234000567890" gives "7890", and "123" is only padded.
    if (card.size() > 4) card = card.substr(card.size() - 4);
    return UTF32ToUTF8(Padded(card, 4));
}

std::string TWrapperManager::GetPickupLocationName(const TXarCircCkinRequestInfo* request,
                                                   IParameterConnection* connection)
{
    // A missing connection becomes missing parameters, so the next test covers both.
    TCirculationParameters* parameters = connection ? connection->GetCirculationParameterSet() : nullptr;
    if (!request || !parameters) return {};
    return parameters->GetLocationName(request->GetPickupLocation());
}

std::string TWrapperManager::GetPullDateMonth(const TXarCircCkinRequestInfo* request)
{
    // A date of 0 means none is set. Decoding it would print a month nobody chose.
    if (!request || request->GetExpireDate() == 0) return {};
    int year = 0, month = 0, day = 0;
    DecodeDate(request->GetExpireDate(), year, month, day);
    return std::to_string(month);
}

std::string TWrapperManager::GetPullDateDay(const TXarCircCkinRequestInfo* request)
{
    // The same guard as for the month, so both halves of the pull date are blank together.
    if (!request || request->GetExpireDate() == 0) return {};
    int year = 0, month = 0, day = 0;
    DecodeDate(request->GetExpireDate(), year, month, day);
    return std::to_string(day);
}

std::string TWrapperManager::GetFirstNameInitial(const TXarCircCkinRequestInfo* request)
{
    if (!request) return {};
    const std::u32string name = UTF8ToUTF32(request->GetPatronName());
    const size_t comma = name.find(U',');
    // The initial is expected after the comma and one separator. In "Hill, Hana" the comma is at 4
    // and the initial at 6; "Hill, " has size 6, so 6 >= 6 returns empty.
    if (comma == std::u32string::npos || comma + 2 >= name.size()) return {};
    return UTF32ToUTF8(name.substr(comma + 2, 1));
}

std::string TWrapperManager::GetRequestTitle(const std::string& title)
{
    bool ascii = true;
    // In UTF-8 each byte of a non-ASCII character is 0x80 or more, so a single accented letter
    // selects the shorter limit.
    for (unsigned char c : title) ascii = ascii && c < 0x80;
    const std::u32string text = UTF8ToUTF32(title);
    const size_t limit = ascii ? 40 : 20;
    // The dots come on top of the limit: 45 ASCII letters become 40 plus "...", while a title of
    // exactly 40 is returned unchanged.
    if (text.size() <= limit) return title;
    return UTF32ToUTF8(text.substr(0, limit)) + "...";
}

std::optional<std::string> TWrapperManager::TemplatePath()
{
    return ResolveDataPath(MapWordTemplateName(kTemplateName));
}

void TWrapperManager::PrintWrapper(const TXarCircCkinRequestInfo* request, const std::string& title,
                                   const std::string& itemBarcode, IParameterConnection* connection)
{
    PrintWrapperFrom(TemplatePath(), request, title, itemBarcode, connection);
}

void TWrapperManager::PrintWrapperFrom(const std::optional<std::string>& path, const TXarCircCkinRequestInfo* request,
                                       const std::string& title, const std::string& itemBarcode,
                                       IParameterConnection* connection)
{
    // A missing template gets an information box with its own text, not the error box of Problem.
    if (!path) {
        ui::MessageDlg(GetCircModuleText("NoWrapperTemplateFile"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    TOdfTextDocument document;
    if (!document.Open(*path)) return Problem();
    const std::string letters = GetPatronLetters(request);
    const std::string card = GetCardDigits(request);
    // Picks one code point as UTF-8. The letters and card digits were padded to three and four, so
    // the indexes used below fall inside them.
    auto character = [](const std::string& text, size_t index) {
        const std::u32string points = UTF8ToUTF32(text);
        return index < points.size() ? UTF32ToUTF8(points.substr(index, 1)) : std::string();
    };
    std::vector<std::pair<std::string, std::string>> values;
    // An empty initial is left out of the list, because setting a bookmark to empty text would
    // wipe what the template holds there. An empty pull date is set, and so does clear its
    // bookmark.
    if (const std::string initial = GetFirstNameInitial(request); !initial.empty())
        values.emplace_back("PATRON_FIRST_NAME_CHAR", initial);
    values.insert(values.end(), {
                                    {"PATRON_FIRST_CHAR", character(letters, 0)},
                                    {"PATRON_SECOND_CHAR", character(letters, 1)},
                                    {"PATRON_THIRD_CHAR", character(letters, 2)},
                                    {"CARD_ONE", character(card, 0)},
                                    {"CARD_TWO", character(card, 1)},
                                    {"CARD_THREE", character(card, 2)},
                                    {"CARD_FOUR", character(card, 3)},
                                    {"PULL_DATE_MONTH", GetPullDateMonth(request)},
                                    {"PULL_DATE_DAY", GetPullDateDay(request)},
                                    {"PICKUP_LOC", GetPickupLocationName(request, connection)},
                                    {"REQUEST_TITLE", GetRequestTitle(title)},
                                    {"REQUEST_ITEM_BARCODE", itemBarcode},
                                });
    // A bookmark the template lacks stops the wrapper before anything prints.
    for (const auto& [name, value] : values)
        if (!document.SetBookmarkText(name, value)) return Problem();
    // The folder object stays in scope until Print has returned, since the file being printed lies
    // in it.
    const TPrivateFolder run("halvex-wrapper");
    const std::string filled = run.Path() + "/requestwrapper.odt";
    // An empty path means there is no folder. It is tested before SaveAs, which would otherwise be
    // given "/requestwrapper.odt" in the root directory.
    if (run.Path().empty() || !document.SaveAs(filled)) return Problem();
    std::string failure;
    // Any result other than Printed is reported, with the printer's explanation added to the
    // message.
    if (TDocumentPrinter::Print(filled, 120000, &failure) != TDocumentPrintResult::Printed) Problem(failure);
}

std::shared_ptr<IWrapperPrinter> MakeRequestWrapperPrinter() { return std::make_shared<TRequestWrapperPrinter>(); }

}  // namespace halvex
