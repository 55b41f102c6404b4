#include "client/data_modules.h"

#include <string>
#include <utility>

#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/code_lists.h"
#include "platform/ui/com_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/singleton.h"

namespace halvex {

TOldMessagesModule* OldMessagesModule = nullptr;
modules::TDiagnosticMessageModule* DiagnosticMessageModule = nullptr;
THalvexMainForm* HalvexMainForm = nullptr;
TAcqModule* AcqModule = nullptr;
TGeneralDataModule* GeneralDataModule = nullptr;
TCircModule* CircModule = nullptr;
TOPACModule* OPACModule = nullptr;
TSearchTypesDataModule* SearchTypesDataModule = nullptr;
modules::TNewMessages* NewMessages = nullptr;
modules::TMARCLanguageNamesModule* MARCLanguageNamesModule = nullptr;
TMARCLeaderFieldNamesModule* MARCLeaderFieldNamesModule = nullptr;
modules::TRecordIdTypeModule* RecordIdTypeModule = nullptr;
modules::TMARC21CountriesModule* MARC21CountriesModule = nullptr;
TCircPrintStringsModule* CircPrintStringsModule = nullptr;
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
    SetName(name);
    for (const TMessageEntry& entry : messages) {
        // Component names ignore case; the table's first entry of a name is
        // the one its lookups find, so it is the one kept.
        if (FindComponent(entry.Name)) continue;
        new TMessageString(this, entry.Name, entry.Caption);
    }
}

TMessageDataModule::TMessageDataModule(ui::TComponent* owner, const TMessageTable& table)
    : TMessageDataModule(owner, table.GetName(), EntriesOf(table)) {}

TOldMessagesModule::TOldMessagesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "OldMessagesModule",
                         {
                             {"CardViewAvailable", "Available"},
                             {"CardViewNonCirculating", "Non-circulating"},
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
                         }) {}

TImageModule::TImageModule(ui::TComponent* owner) : TDataModule(owner) {
    SetName("ImageModule");
    MainToolBarImages = new ui::TImageList(this);
    MainToolBarImages->SetName("MainToolBarImages");
    ItemImageList = new ui::TImageList(this);
    ItemImageList->SetName("ItemImageList");
}

TMARCLeaderFieldNamesModule::TMARCLeaderFieldNamesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "MARCLeaderFieldNamesModule") {}

TFormOfItemStringModule::TFormOfItemStringModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "FormOfItemStringModule") {}

TFRBRFieldNamesModule::TFRBRFieldNamesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "FRBRFieldNamesModule") {}

namespace modules {

TDiagnosticMessageModule::TDiagnosticMessageModule(ui::TComponent* owner)
    : TMessageDataModule(owner, TSingleton<halvex::TDiagnosticMessageModule>::Instance()) {}

TNewMessages::TNewMessages(ui::TComponent* owner)
    : TMessageDataModule(owner, TSingleton<halvex::TNewMessages>::Instance()) {}

TMARCLanguageNamesModule::TMARCLanguageNamesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, halvex::TMARCLanguageNamesModule::Default()) {}

TRecordIdTypeModule::TRecordIdTypeModule(ui::TComponent* owner)
    : TMessageDataModule(owner, TSingleton<halvex::TRecordIdTypeModule>::Instance()) {}

TMARC21CountriesModule::TMARC21CountriesModule(ui::TComponent* owner)
    : TMessageDataModule(owner, halvex::TMARC21CountriesModule::Default()) {}

}  // namespace modules

}  // namespace halvex
