#pragma once
// The objects program start makes for the whole run (the two message
// modules, the main window and the 31 further data modules), one global
// reference each, and the shell's own message modules among them.
//
// A message data module carries its texts as TMessageString components, so
// that GetDataModuleMessage finds them, and the same texts as a
// TMessageTable for the layers below the windows (GetUnitMessage, the
// search-type captions).

#include <string>
#include <vector>

#include "platform/ui/forms.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace ui { class TImageList; }

// A data module named after its class (without the "T"), holding one message
// string per entry.
class TMessageDataModule : public ui::TDataModule {
public:
    TMessageDataModule(ui::TComponent* owner, const std::string& name, std::vector<TMessageEntry> messages = {});
    // Over a message table of a layer below the windows: the table's name and
    // texts, so both kinds of lookup ask the language table the same.
    TMessageDataModule(ui::TComponent* owner, const TMessageTable& table);
    // The module's texts for the lookups below the window layer.
    const TMessageTable& GetMessageTable() const { return table_; }

private:
    TMessageTable table_;
};

// The legacy message module: texts named by unit name and key, read through
// GetUnitMessage.
class TOldMessagesModule : public TMessageDataModule {
public:
    explicit TOldMessagesModule(ui::TComponent* owner);
};

// The shared image lists of the tool bars, menus and the item list.
class TImageModule : public ui::TDataModule {
public:
    explicit TImageModule(ui::TComponent* owner);
    ui::TImageList* MainToolBarImages;
    ui::TImageList* ItemImageList;
};

// Names of leader codes, form-of-item codes and FRBR forms: each name is a
// message of the module, which the language table may replace.
class TMARCLeaderFieldNamesModule : public TMessageDataModule {
public:
    explicit TMARCLeaderFieldNamesModule(ui::TComponent* owner);
    // The type of record (leader/06) in a record format of the record model:
    // 0 MARC 21, 2 CATMARC, 3 SWEMARC, 4 and 5 UNIMARC; empty for the others.
    // A code without a message gives the message name ("MARC21Type_b").
    std::string GetRecordTypeName(int format, char code) const;
    std::string GetAuthorityTypeName(char code) const;
    std::string GetHoldingsTypeName(char code) const;
    std::string GetCommunityInfoTypeName(char code) const;
    std::string GetPatronTypeName(char code) const;
    // There are no note type messages: the message name itself.
    std::string GetNoteTypeName(char code) const;
};
class TFormOfItemStringModule : public TMessageDataModule {
public:
    explicit TFormOfItemStringModule(ui::TComponent* owner);
    // The code itself when it has no message; "|" reads "Code_PIPE".
    std::string GetFormOfItemName(const std::string& code) const;
};
class TFRBRFieldNamesModule : public TMessageDataModule {
public:
    explicit TFRBRFieldNamesModule(ui::TComponent* owner);
    // By type of record and bibliographic level; empty for pairs without a form.
    std::string GetFormName(char recordType, char bibLevel) const;
};

// Data modules over message tables of the layers below the windows: the
// same names and texts, as components the window layer's lookups find.
// They keep the system's class names, so they live in a namespace of their
// own beside the tables they show.
namespace modules {

class TDiagnosticMessageModule : public TMessageDataModule {
public:
    explicit TDiagnosticMessageModule(ui::TComponent* owner);
};
class TNewMessages : public TMessageDataModule {
public:
    explicit TNewMessages(ui::TComponent* owner);
};
class TMARCLanguageNamesModule : public TMessageDataModule {
public:
    explicit TMARCLanguageNamesModule(ui::TComponent* owner);
};
class TRecordIdTypeModule : public TMessageDataModule {
public:
    explicit TRecordIdTypeModule(ui::TComponent* owner);
};
class TMARC21CountriesModule : public TMessageDataModule {
public:
    explicit TMARC21CountriesModule(ui::TComponent* owner);
};

}  // namespace modules

// The modules of the other folders (declared there).
class THalvexMainForm;
class TSplashScreen;
class TGeneralDataModule;
class TAcqModule;
class TCircModule;
class TOPACModule;
class TSearchTypesDataModule;
class TCircPrintStringsModule;
class TSerialsValueStrings;
class TFRBRImageModule;
class TAcqzImageModule;
class TEDIStringModule;
class TASRModule;
class TCatModule;
class TAcqSearchStrings;
class TQelCircularStrings;
class TDunqZunRemindersModule;
class TFinesModule;
class TPSEModule;
class TDuplicateTestsModule;
class TFrequencyTranslatorModule;
class TItemStringsModule;
class TQelShippingPrintStringsModule;
class TQelShipmentStrings;
class TQuestions;

// One global reference per object, in the order program start makes them;
// nullptr outside a run. The application owns the objects.
extern TOldMessagesModule* OldMessagesModule;
extern modules::TDiagnosticMessageModule* DiagnosticMessageModule;
extern THalvexMainForm* HalvexMainForm;
extern TAcqModule* AcqModule;
extern TGeneralDataModule* GeneralDataModule;
extern TCircModule* CircModule;
extern TOPACModule* OPACModule;
extern TSearchTypesDataModule* SearchTypesDataModule;
extern modules::TNewMessages* NewMessages;
extern modules::TMARCLanguageNamesModule* MARCLanguageNamesModule;
extern TMARCLeaderFieldNamesModule* MARCLeaderFieldNamesModule;
extern modules::TRecordIdTypeModule* RecordIdTypeModule;
extern modules::TMARC21CountriesModule* MARC21CountriesModule;
extern TCircPrintStringsModule* CircPrintStringsModule;
extern TSerialsValueStrings* SerialsValueStrings;
extern TImageModule* ImageModule;
extern TFormOfItemStringModule* FormOfItemStringModule;
extern TFRBRImageModule* FRBRImageModule;
extern TAcqzImageModule* AcqzImageModule;
extern TEDIStringModule* EDIStringModule;
extern TASRModule* ASRModule;
extern TCatModule* CatModule;
extern TQuestions* Questions;
extern TAcqSearchStrings* AcqSearchStrings;
extern TFRBRFieldNamesModule* FRBRFieldNamesModule;
extern TQelCircularStrings* QelCircularStrings;
extern TDunqZunRemindersModule* DunqZunRemindersModule;
extern TFinesModule* FinesModule;
extern TPSEModule* PSEModule;
extern TDuplicateTestsModule* DuplicateTestsModule;
extern TFrequencyTranslatorModule* FrequencyTranslatorModule;
extern TItemStringsModule* ItemStringsModule;
extern TQelShippingPrintStringsModule* QelShippingPrintStringsModule;
extern TQelShipmentStrings* QelShipmentStrings;

// Set while the splash screen is up, nullptr once it is freed.
extern TSplashScreen* SplashScreen;

// Sets every reference above to nullptr (after the application freed the
// objects at the end of a run).
void ClearDataModuleGlobals();

}  // namespace halvex
