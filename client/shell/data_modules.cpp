/*
 * Defines the global pointers to the program's modules and builds the modules that hold texts. A
 * message module keeps each text in a lookup table and also as a named child component. For coded
 * names the key is a prefix plus a code letter: the list functions build the keys at construction
 * and the getters build them again for GetDataModuleMessage, so a changed prefix or stem must
 * change in both places. The classes in the modules namespace copy texts from shared tables that
 * already exist elsewhere. The constructors here do not set the global pointers.
 */
#include "client/shell/data_modules.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "platform/ui/com_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/singleton.h"

namespace halvex {

// These are plain pointers that start out null and own nothing. Code that may run before a module
// is made or after ClearDataModuleGlobals has to test the pointer first.
TOldMessagesModule* OldMessagesModule = nullptr;
// The qualifier matters: halvex has a table class with this same name, while the modules class is
// the component built from that table. The other pointers to modules types follow the same scheme.
modules::TDiagnosticMessageModule* DiagnosticMessageModule = nullptr;
THalvexMainForm* HalvexMainForm = nullptr;
TAcqModule* AcqModule = nullptr;
TGeneralDataModule* GeneralDataModule = nullptr;
TCircModule* CircModule = nullptr;
TOPACModule* OPACModule = nullptr;
TSearchTypesDataModule* SearchTypesDataModule = nullptr;
modules::TNewMessages* NewMessages = nullptr;
modules::TMARCLanguageNamesModule* MARCLanguageNamesModule = nullptr;
// No qualifier here, since the texts of this module are built in this file and there is no
// separate table class to tell it apart from.
TMARCLeaderFieldNamesModule* MARCLeaderFieldNamesModule = nullptr;
modules::TRecordIdTypeModule* RecordIdTypeModule = nullptr;
modules::TMARC21CountriesModule* MARC21CountriesModule = nullptr;
TCircPrintStringsModule* CircPrintStringsModule = nullptr;
// SerialsValueStringsMessage and its companions read their own static table and not this pointer,
// so they work while it is still null.
TSerialsValueStrings* SerialsValueStrings = nullptr;
TImageModule* ImageModule = nullptr;
TFormOfItemStringModule* FormOfItemStringModule = nullptr;
TFRBRImageModule* FRBRImageModule = nullptr;
TAcqzImageModule* AcqzImageModule = nullptr;
TEDIStringModule* EDIStringModule = nullptr;
TASRModule* ASRModule = nullptr;
TCatModule* CatModule = nullptr;
TQuestions* Questions = nullptr;
TAcqSearchStrings* AcqSearchStrings = nullptr;
TFRBRFieldNamesModule* FRBRFieldNamesModule = nullptr;
TQelCircularStrings* QelCircularStrings = nullptr;
TDunqZunRemindersModule* DunqZunRemindersModule = nullptr;
TFinesModule* FinesModule = nullptr;
TPSEModule* PSEModule = nullptr;
TDuplicateTestsModule* DuplicateTestsModule = nullptr;
TFrequencyTranslatorModule* FrequencyTranslatorModule = nullptr;
TItemStringsModule* ItemStringsModule = nullptr;
TQelShippingPrintStringsModule* QelShippingPrintStringsModule = nullptr;
TQelShipmentStrings* QelShipmentStrings = nullptr;
TSplashScreen* SplashScreen = nullptr;

// Resets each pointer defined above and frees no module. A pointer added to the list above needs
// its line here too, or it would go on pointing at a module that may be gone.
void ClearDataModuleGlobals() {
    OldMessagesModule = nullptr;
    DiagnosticMessageModule = nullptr;
    HalvexMainForm = nullptr;
    AcqModule = nullptr;
    GeneralDataModule = nullptr;
    CircModule = nullptr;
    OPACModule = nullptr;
    SearchTypesDataModule = nullptr;
    NewMessages = nullptr;
    MARCLanguageNamesModule = nullptr;
    MARCLeaderFieldNamesModule = nullptr;
    RecordIdTypeModule = nullptr;
    MARC21CountriesModule = nullptr;
    CircPrintStringsModule = nullptr;
    SerialsValueStrings = nullptr;
    ImageModule = nullptr;
    FormOfItemStringModule = nullptr;
    FRBRImageModule = nullptr;
    AcqzImageModule = nullptr;
    EDIStringModule = nullptr;
    ASRModule = nullptr;
    CatModule = nullptr;
    Questions = nullptr;
    AcqSearchStrings = nullptr;
    FRBRFieldNamesModule = nullptr;
    QelCircularStrings = nullptr;
    DunqZunRemindersModule = nullptr;
    FinesModule = nullptr;
    PSEModule = nullptr;
    DuplicateTestsModule = nullptr;
    FrequencyTranslatorModule = nullptr;
    ItemStringsModule = nullptr;
    QelShippingPrintStringsModule = nullptr;
    QelShipmentStrings = nullptr;
    SplashScreen = nullptr;
}

namespace {

// Copies the entries one by one, as the table gives them out by index. Their order is kept, and it
// matters: of several entries with the same name, the module makes a component for the first.
std::vector<TMessageEntry> EntriesOf(const TMessageTable& table) {
    std::vector<TMessageEntry> entries;
    entries.reserve(size_t(table.GetCount()));
    for (int i = 0; i < table.GetCount(); ++i) entries.push_back(table.GetEntry(i));
    return entries;
}

}  // namespace

TMessageDataModule::TMessageDataModule(ui::TComponent* owner, const std::string& name,
                                       std::vector<TMessageEntry> messages)
    : TDataModule(owner), table_(name, messages) {
    // The component gets the same name as the table, so the two stay in step.
    SetName(name);
    for (const TMessageEntry& entry : messages) {
        // Component names ignore case; the table's first entry of a name is
        // the one its lookups find, so it is the one kept.
        if (FindComponent(entry.Name)) continue;
        // The pointer is not stored because the string registers with this module as its owner.
        // That registration is also what lets FindComponent see the string in later rounds and
        // skip a repeated name. The list is passed to table_ without being moved, since this loop
        // still reads it afterwards.
        new TMessageString(this, entry.Name, entry.Caption);
    }
}

// The module gets a table of its own, built from copies under the given table's name. The table
// passed in is only read, and an entry changed there later would not show here.
TMessageDataModule::TMessageDataModule(ui::TComponent* owner, const TMessageTable& table)
    : TMessageDataModule(owner, table.GetName(), EntriesOf(table)) {}

// The first text of each pair is the key used for lookups, so it can be renamed only together with
// the code that asks for it; the second is what is displayed. Blanks at the end of a caption
// belong to it: "Due: " has one, "Due Date:" has none. TVendorSaveCommandScheduleNotSaved takes a
// number for %d and then a text for %s, so a new wording must keep both placeholders in that
// order. An entry with an empty text still reserves its key.
TOldMessagesModule::TOldMessagesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "OldMessagesModule",
                         {
                             {"CardViewAvailable", "Available"},
                             {"CardViewNonCirculating", "Non-circulating"},
                             {"TItemCircStatusInHouse", "In-house Due: "},
                             {"TItemCircStatusRecallableInHouseBy", "Recallable In-house by: "},
                             {"TItemCircStatusDue", "Due: "},
                             {"TItemCircStatusRecallableBy", "Recallable by: "},
                             {"TItemCircStatusReserve", "Reserve Due: "},
                             {"THalvexMainFormCurrentConnection", "Current connection:"},
                             {"THalvexMainFormDefaultConnection", "Default connection:"},
                             {"THalvexMainFormNoConnection", "No Connection"},
                             {"THalvexMainFormConfirmExit",
                              "Exiting will close all open connections.\r\nAre you sure you want to exit?"},
                             {"TGeneralDataModuleHomeCurrencyLabel", "Home Currency Value:"},
                             // No built-in texts: the box shows the key unless the table has one.
                             {"GeneralDataModuleNoConnection", ""},
                             {"GeneralDataModuleGettingACurrencyFailed", ""},
                             {"GeneralDataModuleNoCurrency", ""},
                             {"OPACCmdNoConnection", "You must open a connection first"},
                             {"OpacSearchesBrowseNotSupported", "Sorry, Browse search is not available."},
                             {"OpacSearchesNoSearchData", "You must enter a search term first."},
                             {"OpacSearchesUseFilters", "Filters are turned on.  Do you wish to use them?"},
                             {"OpacSearchesNoConnection", "No connection to the database."},
                             {"OpacSearchesUseAttributeInvalid",
                              "The search type selected for this search hyperlink is invalid.  You may change the "
                              "search type by modifying the appropriate view in the Wemble."},
                             {"TAPISearchTASNoHits",
                              "Search complete: no records were found that meet your search criteria."},
                             {"ResultsTitles", "Titles"},
                             {"TAboutBoxDlgNoConnection", "No Connection"},
                             {"TLoginDlgNoPassword",
                              "You must enter a login ID and/or a password \r\nto use the System Login option"},
                             {"TAcqModuleAddInvoice", "Add Invoice Request"},
                             {"TAcqModuleViewInvoice", "View Invoice Request"},
                             {"TAcqModuleUpdateInvoice", "Update Invoice Request"},
                             {"TAcqModuleDeleteInvoice", "Delete Invoice Request"},
                             {"CircObjBib", "Bib"},
                             {"CircObjItem", "Item"},
                             {"CircObjUnit", "Unit"},
                             {"CircObjVolume", "Volume"},
                             {"CircObjHoldings", "Holdings"},
                             {"CircObjCheckedOut", "Checked Out"},
                             {"CircObjRecalledOverdue", "Recalled Overdue"},
                             {"CircObjInTransit", "In Transit"},
                             {"CircObjBatchRecall", "Batch Recall"},
                             {"CircObjMatBooking", "Mat Booking"},
                             // The captions of the circulation records' detail lines.
                             {"CircObjBibId", "Bib Id:"},
                             {"CircObjCallNumber", "Call Number:"},
                             {"CircObjReserveItem", "Reserve Item:"},
                             {"CircObjPatronClass", "Patron Type:"},
                             {"CircObjTransLocation", "Transaction Location:"},
                             {"CircObjFineAmount", "Fine Amount:"},
                             {"CircObjDueDateTime", "Due Date:"},
                             {"CircObjOutDateTime", "Check-out Date:"},
                             {"CircObjBackdatedCheckIn", "Backdated Check-in:"},
                             {"CircObjBackdatedCheckOut", "Backdated Check-out:"},
                             {"CircObjRenewals", "Renewals:"},
                             {"CircObjNoticeNumber", "Notice Number:"},
                             {"CircObjOperatorName", "Operator Name:"},
                             {"CircObjAmnestyFlag", "Amnesty:"},
                             {"CircObjDueDateModifiedVia", "Due Date Modified Via:"},
                             {"CircObjScript", "Script"},
                             {"CircObjClient", "Client"},
                             {"CircObjExpireDateTime", "Expire Date:"},
                             {"CircObjRequestDateTime", "Request Date:"},
                             {"CircObjPickupLocation", "Pickup Location:"},
                             {"CircObjMinPeriodNeeded", "Minimum Period Needed:"},
                             {"CircObjRequestLocation", "Request Location:"},
                             {"CircObjRequestType", "Request Type:"},
                             {"CircObjRequestLevel", "Request Level:"},
                             {"CircObjUnits", "Units:"},
                             {"CircObjEndDateTime", "End Date:"},
                             {"CircObjBeginDateTime", "Begin Date:"},
                             {"CircObjDropLocation", "Drop Location:"},
                             {"CircObjTransTo", "In Transit To:"},
                             {"CircObjTransFrom", "In Transit From:"},
                             {"CircObjTrackingNumber", "Tracking Number:"},
                             {"CircObjBillingMethod", "Billing Method:"},
                             {"CircObjPages", "Pages:"},
                             {"CircObjCheckOutDateTime", "Check-out Date:"},
                             {"CircObjDisputeDateTime", "Dispute Date:"},
                             {"CircObjCircLocation", "Circulation Location:"},
                             {"CircObjDisputes", "Disputes:"},
                             {"CircObjGroupRequest", "Group Request:"},
                             {"CircObjItemClass", "Item Class:"},
                             {"CircObjOwningLocation", "Owning Location:"},
                             {"CircObjShelfLocation", "Shelf Location:"},
                             {"CircObjCollectionCode", "Collection Code:"},
                             // The circulation statuses' names (4 has none of its own: its code shows).
                             {"StatusLabels1", "In House"},
                             {"StatusLabels2", "Checked Out"},
                             {"StatusLabels4", ""},
                             {"StatusLabels9903", "On Reserve"},
                             // Acquisitions: fund failures, search replies, vendor saves.
                             {"AcqParamPOID", "Order ID:"},
                             {"AcqParamPOLineNo", "Line No.:"},
                             {"AcqParamAcctId", "Account:"},
                             {"AcqParamFailReason", "Reason For Failure:"},
                             {"AcqParamAmountNeeded", "Amount Needed:"},
                             {"AcqParamSearchFailed", "The search has failed."},
                             {"AcqParamNoHits", "No records were found."},
                             {"AcqParamTooManyHits", "Too many records were found."},
                             {"AcqParamPartialResults", "Only partial results are available."},
                             {"AcqParamvendorRecord", "Vendor record not returned."},
                             {"AcqParamincorrectVendFormat", "Incorrect vendor format."},
                             {"TXarEncumberExpendRecAccountDisabled", "The account is disabled."},
                             {"TXarEncumberExpendRecInsufficientFunds", "The account has insufficient funds."},
                             {"TVendorSaveCommandScheduleNotSaved",
                              "The vendor was saved (id %d), but its %s was not. Save the vendor again to store "
                              "the schedule."},
                             {"TVendorSaveCommandInvoiceSchedule", "invoice schedule"},
                             {"TVendorSaveCommandOrderSchedule", "order schedule"},
                             {"TVendorSaveCommandMARCOrderSchedule", "MARC order schedule"},
                             {"TVendorSaveCommandMARCRequestSchedule", "MARC request schedule"},
                             {"TVendorSaveCommandClaimSchedule", "claim schedule"},
                             {"TVendorSaveCommandOrderResponseSchedule", "order response schedule"},
                         }) {}

// Derives directly from TDataModule because it holds no texts. Both image lists have this module
// as owner and get names so that they can be found as components; no picture is added here.
TImageModule::TImageModule(ui::TComponent* owner) : TDataModule(owner) {
    SetName("ImageModule");
    MainToolBarImages = new ui::TImageList(this);
    MainToolBarImages->SetName("MainToolBarImages");
    ItemImageList = new ui::TImageList(this);
    ItemImageList->SetName("ItemImageList");
}

namespace {

// Messages named prefix + code.
void AddCoded(std::vector<TMessageEntry>& entries, const std::string& prefix,
              std::initializer_list<std::pair<char, const char*>> texts) {
    // One letter is appended to the prefix: "MARC21Type_" and 'a' give the key "MARC21Type_a".
    // Component names ignore case, so two codes under one prefix that differ only in case would
    // share a name, and the module would make a component for the first of them only.
    for (const auto& [code, text] : texts) entries.push_back({prefix + code, text});
}

// Each format has a prefix of its own because the same letter can stand for different things: 'm'
// is "Computer file" under MARC21Type_ but "Multimedia" under UNIMARCType_. One module can
// therefore hold all the lists without their keys colliding. The prefixes are spelled out again in
// the getters below.
std::vector<TMessageEntry> LeaderFieldNames() {
    std::vector<TMessageEntry> entries;
    AddCoded(entries, "MARC21Type_",
             {{'a', "Language material"}, {'c', "Notated music"}, {'d', "Manuscript notated music"},
              {'e', "Cartographic material"}, {'f', "Manuscript cartographic material"}, {'g', "Projected medium"},
              {'i', "Nonmusical sound recording"}, {'j', "Musical sound recording"},
              {'k', "Two-dimensional nonprojectable graphic"}, {'m', "Computer file"}, {'o', "Kit"},
              {'p', "Mixed material"}, {'r', "Three-dimensional artifact or naturally occurring object"},
              {'t', "Manuscript language material"}});
    AddCoded(entries, "CATMARCType_",
             {{'a', "Language material"}, {'b', "Language material, manuscript"}, {'c', "Printed music"},
              {'d', "Manuscript music"}, {'e', "Printed cartographic material"},
              {'f', "Manuscript cartographic material"}, {'g', "Projected medium"}, {'h', "Microforms"},
              {'i', "Nonmusical sound recording"}, {'j', "Musical sound recording"},
              {'k', "2D nonprojectable graphic"}, {'l', "Machine-readable data file"}, {'o', "Kit"},
              {'r', "Tridimensional objects"}});
    AddCoded(entries, "SWEMARCType_",
             {{'a', "Language Material"}, {'c', "Printed music"}, {'d', "Manuscript music"}, {'e', "Printed map"},
              {'f', "Manuscript map"}, {'g', "Projected medium"}, {'i', "Non-musical sound recording"},
              {'j', "Musical sound recording"}, {'k', "2D nonprojectable graphic"}, {'l', "Textaffisch"},
              {'m', "Electronic resources"}, {'o', "Kit"}, {'p', "Mixed material"},
              {'r', "3D artifact or naturally occurring object"}, {'t', "Manuscript language material"},
              {'u', "Bildaffisch"}});
    AddCoded(entries, "UNIMARCType_",
             {{'a', "Language material, printed"}, {'b', "Language materials, manuscript"},
              {'c', "Music scores, printed"}, {'d', "Music scores, manuscript"},
              {'e', "Cartographic materials, printed"}, {'f', "Cartographic materials, manuscript"},
              {'g', "Projected and video material"}, {'i', "Sound recordings, non-musical performance"},
              {'j', "Sound recordings, musical performance"}, {'k', "Two-dimensional graphics"},
              {'l', "Computer media"}, {'m', "Multimedia"}, {'r', "Three-dimensional artifacts and realia"}});
    // Both codes carry the same text, so either one finds a name.
    AddCoded(entries, "AuthorityType_", {{'z', "Authority data"}, {'x', "Authority data"}});
    AddCoded(entries, "HoldingsType_",
             {{'v', "Multipart item holdings"}, {'x', "Single-part item holdings"}, {'y', "Serial item holdings"}});
    AddCoded(entries, "CommunityInfoType_", {{'q', "Community information"}});
    AddCoded(entries, "VendorType_", {{'V', "Name record"}});
    AddCoded(entries, "PatronType_", {{'P', "Address record"}});
    return entries;
}

// The keys are "Code_" plus the code letter, the form that GetFormOfItemName puts together again.
std::vector<TMessageEntry> FormOfItemNames() {
    std::vector<TMessageEntry> entries;
    AddCoded(entries, "Code_",
             {{'a', "Microfilm"}, {'b', "Microfiche"}, {'c', "Microopaque"}, {'d', "Large print"}, {'f', "Braille"},
              {'o', "Online"}, {'q', "Direct electronic"}, {'r', "Regular print reproduction"}, {'s', "Electronic"}});
    // The code "|" is written as a word in its key, so it cannot go through AddCoded.
    // GetFormOfItemName makes the same replacement before it looks the code up.
    entries.push_back({"Code_PIPE", "No attempt to code"});
    return entries;
}

// The FRBR forms by type of record: component name stem and text.
struct TFRBRForm {
    // The record type letter that GetFormName compares with. Type 'a' has no row, because its
    // names depend on more bibliographic levels and are handled separately.
    char Type;
    // The beginning of the component name; "Collection" or "Subunit" may follow, and "String" ends
    // it. Changing a stem changes the keys in FRBRFormNames and GetFormName alike, as both read it
    // from here.
    const char* Stem;
    // The English caption, shown alone or followed by "/Collection" or "/Subunit".
    const char* Text;
};
// Each type should have one row: GetFormName does not stop at the first match, so the last row of
// a repeated type would win there.
constexpr TFRBRForm kFRBRForms[] = {
    {'c', "NotatedMusic", "Notated music"},
    {'d', "ManuscriptNotatedMusic", "Manuscript notated music"},
    {'e', "CartographicImage", "Cartographic image"},
    {'f', "ManuscriptCartographicImage", "Manuscript cartographic image"},
    {'g', "TwoDimensionalMovingImage", "Two-dimensional moving image"},
    {'i', "Sounds", "Sounds"},
    {'j', "PerformedMusic", "Performed music"},
    {'k', "StillImage", "Still image"},
    {'m', "ComputerProgram", "Computer program"},
    {'o', "Kit", "Kit"},
    {'p', "MixedMaterials", "Mixed materials"},
    {'r', "ThreeDimensionalForm", "Three-dimensional form"},
    {'t', "ManuscriptText", "Manuscript text"},
};

// Six fixed entries serve record type 'a', and each of the 13 rows of kFRBRForms adds three, which
// makes 45. The fixed "CollectionString" and "SubunitString" have no stem, so they do not clash
// with names such as "KitCollectionString".
std::vector<TMessageEntry> FRBRFormNames() {
    std::vector<TMessageEntry> entries = {
        {"TextAnalyticString", "Text/Analytic"},
        {"CollectionString", "Collection"},
        {"SubunitString", "Subunit"},
        {"TextIntegratingResourceString", "Text/Integrating Resource"},
        {"TextMonographString", "Text/Monograph"},
        {"TextSerialString", "Text/Serial"},
    };
    for (const TFRBRForm& form : kFRBRForms) {
        // For type 'o' the three entries are KitCollectionString with "Kit/Collection",
        // KitSubunitString with "Kit/Subunit" and KitString with "Kit". The conversion to
        // std::string is needed because two plain character pointers cannot be added.
        entries.push_back({std::string(form.Stem) + "CollectionString", std::string(form.Text) + "/Collection"});
        entries.push_back({std::string(form.Stem) + "SubunitString", std::string(form.Text) + "/Subunit"});
        entries.push_back({std::string(form.Stem) + "String", form.Text});
    }
    return entries;
}

}  // namespace

TMARCLeaderFieldNamesModule::TMARCLeaderFieldNamesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "MARCLeaderFieldNamesModule", LeaderFieldNames()) {}

// Format and code together choose the key: format 2 with 'h' asks for "CATMARCType_h", whose
// caption is "Microforms". Formats 4 and 5 share the UNIMARC names. A format number without a case
// returns an empty text and no lookup takes place.
std::string TMARCLeaderFieldNamesModule::GetRecordTypeName(int format, char code) const {
    std::string prefix;
    switch (format) {
        case 0: prefix = "MARC21Type_"; break;
        case 2: prefix = "CATMARCType_"; break;
        case 3: prefix = "SWEMARCType_"; break;
        case 4:
        case 5: prefix = "UNIMARCType_"; break;
        default: return {};
    }
    return GetDataModuleMessage(this, prefix + code);
}

std::string TMARCLeaderFieldNamesModule::GetAuthorityTypeName(char code) const {
    // The prefix is made a std::string before the letter is added. A bare literal plus a char
    // would move the pointer by the letter's numeric value instead of appending it. The getters
    // below do the same for the same reason.
    return GetDataModuleMessage(this, std::string("AuthorityType_") + code);
}
std::string TMARCLeaderFieldNamesModule::GetHoldingsTypeName(char code) const {
    return GetDataModuleMessage(this, std::string("HoldingsType_") + code);
}
std::string TMARCLeaderFieldNamesModule::GetCommunityInfoTypeName(char code) const {
    return GetDataModuleMessage(this, std::string("CommunityInfoType_") + code);
}
std::string TMARCLeaderFieldNamesModule::GetPatronTypeName(char code) const {
    return GetDataModuleMessage(this, std::string("PatronType_") + code);
}
std::string TMARCLeaderFieldNamesModule::GetNoteTypeName(char code) const {
    return GetDataModuleMessage(this, std::string("NoteType_") + code);
}

TFormOfItemStringModule::TFormOfItemStringModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "FormOfItemStringModule", FormOfItemNames()) {}

// Gives the name of a form-of-item code, or the code itself when there is no name for it.
std::string TFormOfItemStringModule::GetFormOfItemName(const std::string& code) const {
    // This has to come before the general case, because the key for "|" is the word form and
    // "Code_|" has no entry.
    if (code == "|") return GetDataModuleMessage(this, "Code_PIPE");
    const std::string name = "Code_" + code;
    const std::string text = GetDataModuleMessage(this, name);
    // For a name without a text the lookup gives back the name, and that is how an unknown code is
    // noticed. "s" finds "Electronic", while "x" gets "Code_x" back and is returned as "x", so the
    // user does not see the internal key.
    return text == name ? code : text;
}

TFRBRFieldNamesModule::TFRBRFieldNamesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "FRBRFieldNamesModule", FRBRFormNames()) {}

// Builds a component name from the two leader codes and looks up its text. Type 'g' with level 'd'
// gives "TwoDimensionalMovingImageSubunitString", which reads "Two-dimensional moving
// image/Subunit". An empty result means that the pair has no form name.
std::string TFRBRFieldNamesModule::GetFormName(char recordType, char bibLevel) const {
    std::string name;
    // The two branches treat an unexpected level differently. Type 'a' has no plain name to fall
    // back on and returns an empty text, while the other types use the bare form: 'j' with level
    // 'm' gives "PerformedMusicString".
    if (recordType == 'a') {
        switch (bibLevel) {
            case 'a':
            case 'b': name = "TextAnalyticString"; break;
            // Collections and subunits of type 'a' use the names without a stem, so the caption is
            // "Collection" and not "Text/Collection".
            case 'c': name = "CollectionString"; break;
            case 'd': name = "SubunitString"; break;
            case 'i': name = "TextIntegratingResourceString"; break;
            case 'm': name = "TextMonographString"; break;
            case 's': name = "TextSerialString"; break;
            default: return {};
        }
    } else {
        for (const TFRBRForm& form : kFRBRForms)
            if (form.Type == recordType)
                name = std::string(form.Stem) + (bibLevel == 'c' ? "Collection" : bibLevel == 'd' ? "Subunit" : "") +
                       "String";
        // A matching row always puts at least "String" into name, so an empty name can only mean
        // that no row has this record type, as with 'b'. Returning here avoids looking up an empty
        // key.
        if (name.empty()) return {};
    }
    return GetDataModuleMessage(this, name);
}

namespace modules {

// Inside this class its short name means the component itself, so halvex:: is needed to reach the
// table class of the same name. The base constructor copies that table's name and entries, so the
// component does not refer to the singleton afterwards.
TDiagnosticMessageModule::TDiagnosticMessageModule(ui::TComponent* owner)
    : TMessageDataModule(owner, TSingleton<halvex::TDiagnosticMessageModule>::Instance()) {}

TNewMessages::TNewMessages(ui::TComponent* owner)
    : TMessageDataModule(owner, TSingleton<halvex::TNewMessages>::Instance()) {}

// The source here is the class's default table and not a TSingleton instance; the entries are
// copied in the same way.
TMARCLanguageNamesModule::TMARCLanguageNamesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, halvex::TMARCLanguageNamesModule::Default()) {}

TRecordIdTypeModule::TRecordIdTypeModule(ui::TComponent* owner)
    : TMessageDataModule(owner, TSingleton<halvex::TRecordIdTypeModule>::Instance()) {}

TMARC21CountriesModule::TMARC21CountriesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, halvex::TMARC21CountriesModule::Default()) {}

}  // namespace modules

}  // namespace halvex
