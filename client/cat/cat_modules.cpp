/*
 * Supplies the cataloguing client with its message texts, three menu actions and the conversions
 * between stored codes and the words shown for them. Each message table is built on first use and
 * handed to its module's base class, and later lookups go by message name, so the names in the
 * tables and in the code have to match. The actions check settings or the connection and then pass
 * the work on, either to a window opened by class name or to a callback set from outside. The
 * duplicate-test functions work in both directions on the same table, which makes its texts part
 * of the logic and not just display.
 */
#include "client/cat/cat_modules.h"

#include <filesystem>

#include "client/shell/module_actions.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

// One callback shared by all instances of the module. It is empty until someone sets it, and the
// labels action then does nothing.
std::function<void(const std::string&)> TCatModule::OnPrintPublisherLabels;

const TMessageTable& CatModuleMessages()
{
    // A local static is built once, on the first call, and lives until exit, so the returned
    // reference stays good. It also lets the constructor pass the table to its base class before
    // any member of the module exists.
    static const TMessageTable table("CatModule", {
        {"BibLevelMonographicComponentPart", "Monographic Component Part"},
        {"BibLevelSerialComponentPart", "Serial Component Part"},
        {"BibLevelCollection", "Collection"},
        {"BibLevelSubunit", "Subunit"},
        {"BibLevelMonographItem", "Monograph/Item"},
        {"BibLevelSerial", "Serial"},
        {"BibLevelIntegratingResource", "Integrating Resource"},
        {"CharSetALA", "ALA"},
        {"CharSetANSI8", "ANSI-8"},
        {"CharSetANSI8Hebrew", "ANSI-8 + Hebrew"},
        {"CharSetANSI8Swiss", "ANSI Z39.47 (ANSI8) Swiss Version"},
        {"CharSetBig5", "Big5"},
        {"CharSetBig5HKSCS", "Big5 (HKSCS)"},
        {"CharSetCCCII", "CCCII"},
        {"CharSetCP850", "CP-850"},
        {"CharSetEuropa3", "Europa-3"},
        {"CharSetGB18030", "GB18030"},
        {"CharSetGB2312", "GB2312"},
        {"CharSetGBK", "GBK"},
        {"CharSetISO5426", "ISO-5426"},
        {"CharSetISO6937_2", "ISO-6937/2"},
        {"CharSetISO6937_2_Arabic", "ISO-6937/2 + Arabic"},
        {"CharSetISO6937_2_Greek", "ISO6937/2 + Greek"},
        {"CharSetMARC8", "MARC-8"},
        {"CharSetNoMapping", "No mapping"},
        {"CharSetOCLC", "OCLC"},
        {"CharSetPC8", "PC-8"},
        {"CharSetClassicThai", "TIS620-Classic Thai"},
        {"CharSetUTF8", "UTF-8"},
        {"CharSetUTF8_MappedOut", "UTF-8 (mapping out separate diacritics)"},
        {"CharSetUTF8NoMapping", "UTF-8 no mapping"},
        {"CharSetWinArabic", "Windows Arabic"},
        {"CharSetWinCataloging", "Windows Cataloging"},
        {"CharSetWinCyrillic", "Windows Cyrillic"},
        {"CharSetWinEastEurope", "Windows East Europe"},
        {"CharSetWinHebrew", "Windows Hebrew"},
        {"CharSetWinLatin1", "Windows Latin 1"},
        {"CharSetWinLatin2", "Windows Latin 2"},
        {"TransactionCanceled", "Transaction Canceled"},
        {"NoTitle", "NO TITLE"},
        {"RelinkFailed", "Could not complete record relinking. Some records may not have been relinked."},
        {"CannotCreateAnalytic",
         "Sorry, the parent bib record does not contain an 035 tag with subfield 'a'.  An analytic record cannot be "
         "created. You can change  your Cataloging Option Analytic Record Control Number Source Tag setting or add an "
         "035 to the parent bib."},
        {"CreateAuthForMARC21Only", "This feature is only available for MARC21 records."},
        {"CopyCatalogingRecordInSpecialState", "This record cannot be copied because it is in a special state."},
        {"NoConnectionForCopyToDatabase", "The record has been copied to SavedCopies.rec"},
        {"ReceivingHeadings", "Receiving heading information..."},
        {"NoHeadings", "Sorry, no heading information was found. Please try a different search term."},
        {"InvalidTagForHeadingSuggestions",
         "Sorry, heading suggestions are not available for the active MARC Editor tag."},
        {"InvalidHeadingSuggestionsSearchTerm",
         "The heading suggestion search term must consist of two or more characters. Please correct and try again."},
        {"NoAuthorityForHeading", "Sorry, that heading does not appear to be under authority control."},
        {"RecordDeleted", "Record has been successfully deleted"},
        // The acquisitions block of the item report.
        {"ItemPSEAcqInfo", "Acquisitions Information"},
        {"ItemPSEPOId", "Purchase Order Id:"},
        {"ItemPSEPOLineNumber", "Purchase Order Line Number:"},
        {"ItemPSEReceiptDate", "Receipt Date:"},
        {"ItemPSEVendor", "Vendor:"},
        {"ItemPSEInvoiceNumber", "Invoice Number:"},
        {"ItemPSEInvoiceUnitPrice", "Invoice Unit Price:"},
        {"ItemPSEInvoiceUnitDiscount", "Invoice Unit Discount:"},
        {"ItemPSEInvoiceUnitFee", "Invoice Unit Fee:"},
        {"ItemPSEOriginalPurchasePrice", "Original Purchase Price:"},
    });
    return table;
}

TCatModule::TCatModule(ui::TComponent* owner) : TMessageDataModule(owner, CatModuleMessages())
{
    // The module owns the list and the actions added to it. Their handlers capture this, so they
    // must not be run after the module is gone.
    ActionList1 = new ui::TActionList(this);
    ActionList1->SetName("ActionList1");
    CreatePublisherAddressLabelsAction =
        AddModuleAction(ActionList1, "CreatePublisherAddressLabelsAction", "Create Publisher Address Labels", "",
                        [this] { CreatePublisherAddressLabelsActionExecute(); });
    ImportXMLRecordsAction = AddModuleAction(ActionList1, "ImportXMLRecordsAction", "Import XML Records...", "",
                                             [this] { ImportXMLRecordsActionExecute(); });
    // The import action is the only one of the three with an update handler; the other two are not
    // enabled or disabled here.
    ImportXMLRecordsAction->OnUpdate = [this](TObject*) { ImportXMLRecordsActionUpdate(); };
    BatchItemEditorAction = AddModuleAction(ActionList1, "BatchItemEditorAction", "Batch Item Editor...", "",
                                            [this] { BatchItemEditorActionExecute(); });
}

// Goes through three conditions and returns without a message when one fails: the setting is on,
// the named file exists, and a callback is set. Only then does the callback get the file name.
void TCatModule::CreatePublisherAddressLabelsActionExecute()
{
    TCatalogingRegistryInterface settings;
    if (!settings.GetUsePublisherAuthIDFile()) return;
    const std::string file = settings.GetPublisherAuthIDFile();
    std::error_code error;
    // The overload with an error code gives false when the path cannot be examined, where the
    // other one would throw out of a menu command. The code itself is not looked at.
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) return;
    if (OnPrintPublisherLabels) OnPrintPublisherLabels(file);
}

void TCatModule::ImportXMLRecordsActionExecute()
{
    TWindowRequest request;
    request.ClassName = "TXMLImportForm";
    request.Pattern = 'N';
    OpenModuleWindow(request);
}

// One editor at a time: an open one comes to the front.
void TCatModule::BatchItemEditorActionExecute()
{
    TWindowRequest request;
    request.ClassName = "TBatchItemEditorForm";
    request.Pattern = 'F';
    // Read at the moment of the click, so the editor gets the connection that is current then. It
    // can be null, as the update handler below shows.
    request.Connection = CurrentModuleConnection();
    OpenModuleWindow(request);
}

// Runs as the action's update handler, so the import becomes available or unavailable as the
// current connection comes and goes.
void TCatModule::ImportXMLRecordsActionUpdate() { ImportXMLRecordsAction->SetEnabled(CurrentModuleConnection() != nullptr); }

// Turns a bibliographic level code into its display text in two steps, code to message name and
// name to text. For example 'm' gives "BibLevelMonographItem", which the table shows as
// "Monograph/Item".
std::string TCatModule::GetBibLevelName(char code) const
{
    const char* name = nullptr;
    switch (code) {
    case 'a': name = "BibLevelMonographicComponentPart"; break;
    case 'b': name = "BibLevelSerialComponentPart"; break;
    case 'c': name = "BibLevelCollection"; break;
    case 'd': name = "BibLevelSubunit"; break;
    case 'i': name = "BibLevelIntegratingResource"; break;
    case 'm': name = "BibLevelMonographItem"; break;
    case 's': name = "BibLevelSerial"; break;
    // An unknown code comes back as a one-character string, so 'z' shows as "z" and the caller
    // still has something to display.
    default: return std::string(1, code);
    }
    return GetDataModuleMessage(this, name);
}

// Only creates and names the image list; no images are added here.
TFRBRImageModule::TFRBRImageModule(ui::TComponent* owner) : TDataModule(owner) {
    SetName("FRBRImageModule");
    FRBRImageList = new ui::TImageList(this);
    FRBRImageList->SetName("FRBRImageList");
}

const TMessageTable& DuplicateTestsMessages()
{
    // GetActionCode and GetUsedMergeNames compare against these texts, so they have to stay
    // different from one another. Two equal texts would both turn into the lower code.
    static const TMessageTable table("DuplicateTestsModule", {
        {"IgnoreNewRecord", "Ignore new record"},
        {"ReplaceOldRecord", "Replace old record"},
        {"PutNewRecordInErrorState", "Put new record in error state"},
        {"RemoveOldAndIgnoreNewRecord", "Remove old and ignore new record"},
        {"MergeDuplicateAndIncoming", "Merge duplicate record in database with incoming record"},
        {"KeepWeakerRecord", "Keep the record with the weaker cataloging level"},
        {"KeepStrongerRecord", "Keep the record with the stronger cataloging level"},
    });
    return table;
}

TDuplicateTestsModule::TDuplicateTestsModule(ui::TComponent* owner)
    : TMessageDataModule(owner, DuplicateTestsMessages()) {}

namespace {

// The message of each action code, by code.
constexpr const char* kDuplicateActionMessages[] = {
    "IgnoreNewRecord",  "ReplaceOldRecord", "PutNewRecordInErrorState", "RemoveOldAndIgnoreNewRecord",
    "MergeDuplicateAndIncoming", "KeepWeakerRecord", "KeepStrongerRecord",
};

// The code is used directly as an index into the array above, without a range check, so callers
// must keep it within 0 to 6. The order of the array is the meaning of the codes: moving an entry
// would change what stored codes say.
std::string DuplicateActionText(int code)
{
    return GetDataModuleMessage(DuplicateTestsMessages(), kDuplicateActionMessages[code]);
}

}  // namespace

std::string TDuplicateTestsModule::GetActionText(const std::string& code)
{
    // The length is tested first, so an empty string never reaches code[0]. "3" becomes index 3
    // and gives "Remove old and ignore new record", while "7", "12" or a name is returned as it
    // came.
    if (code.size() == 1 && code[0] >= '0' && code[0] <= '6') return DuplicateActionText(code[0] - '0');
    return code;
}

// The reverse of GetActionText: tries the seven texts in turn and returns the number of the one
// that matches exactly, so "Replace old record" gives "1". Other text is returned unchanged, which
// lets a name pass through both functions unharmed.
std::string TDuplicateTestsModule::GetActionCode(const std::string& text)
{
    for (int code = 0; code <= 6; ++code)
        if (text == DuplicateActionText(code)) return std::to_string(code);
    return text;
}

// Collects what follows the separator in each line unless it is one of the fixed actions. From
// "Test A - Replace old record" nothing is taken; from "Test A - My rules" the name "My rules" is.
// The names keep the order of the lines, and repeated ones are not merged.
std::vector<std::string> TDuplicateTestsModule::GetUsedMergeNames(const std::vector<std::string>& testLines)
{
    std::vector<std::string> names;
    for (const std::string& line : testLines) {
        const size_t dash = line.find(" - ");
        // The split is at the first separator, three characters long, so "A - B - C" gives "B -
        // C": a name may contain the separator, but the part before it may not. A line without one
        // gives an empty string, which is added to the result as well.
        const std::string action = dash == std::string::npos ? std::string() : line.substr(dash + 3);
        bool isAction = false;
        // Code 4 is not in this list, so its text does not count as a fixed action here. A new
        // action code has to be added here too, or its text will be returned as a name.
        for (int code : {0, 1, 2, 3, 5, 6}) isAction = isAction || action == DuplicateActionText(code);
        if (!isAction) names.push_back(action);
    }
    return names;
}

// These functions give callers the current text of a fixed action, so that they need not repeat
// the code or the wording. The numbers are positions in kDuplicateActionMessages and have to
// follow any change to it.
std::string TDuplicateTestsModule::GetIgnoreNewRecordText() { return DuplicateActionText(0); }
std::string TDuplicateTestsModule::GetReplaceOldRecordText() { return DuplicateActionText(1); }
std::string TDuplicateTestsModule::GetPutNewRecordInErrorStateText() { return DuplicateActionText(2); }
std::string TDuplicateTestsModule::GetRemoveOldAndIgnoreNewRecordText() { return DuplicateActionText(3); }
// The numbering goes from 3 to 5 because there is no such function for the merge text, code 4.
std::string TDuplicateTestsModule::GetKeepWeakerRecordText() { return DuplicateActionText(5); }
std::string TDuplicateTestsModule::GetKeepStrongerRecordText() { return DuplicateActionText(6); }

}  // namespace halvex
