#pragma once
// The data modules of acquisitions, serials and the customer features that
// program start makes. The acquisitions action module carries the commands
// of the acquisitions menu and tool bar: each opens its window (by class
// name, client/shell/window_registry.h) in the right mode.

#include <cstdint>
#include <string>

#include "client/shell/data_modules.h"

namespace halvex {

namespace ui {
class TStrings;
class TAction;
class TActionList;
}  // namespace ui
struct TWindowRequest;
class TConnection;
class TMessageStringList;

// The acquisitions action module.
class TAcqModule : public TMessageDataModule {
public:
    explicit TAcqModule(ui::TComponent* owner);

    // Every action is enabled exactly while there is a current connection.
    void AcqActionListUpdate();
    // The OPAC search window on the page of the search command tag.
    static void OpenSearchPage(int tag);
    // Remaining + NewExpected < Expected; raises EIntOverflow on overflow.
    static bool IsBelowAddedIssues(int remaining, int expected, int newExpected);
    // The window request an action runs (its pattern, class, mode, caption
    // and marks); an action without one does nothing.
    static const TWindowRequest* FindRequest(const std::string& actionName);
    // The action's window on the connection, as the menu would open it;
    // "This command is not available." while its window is not registered.
    static void RunAction(const std::string& actionName, TConnection* connection);
    // "Choose Template" over the invoice print templates; the chosen file
    // name, empty when none was chosen.
    static std::string ChooseInvoiceTemplate(ui::TComponent* owner);

    ui::TAction* FindAction(const std::string& name) const;

    ui::TActionList* AcqActionList;
};

// The captions of the search types ("SearchAttributes<kind><use>") and the
// keyword operator words (client/protocol/search_types_module.h); program
// start hands its table to the search-attribute lookups below the windows.
class TSearchTypesDataModule : public TMessageDataModule {
public:
    explicit TSearchTypesDataModule(ui::TComponent* owner);
    TMessageStringList* SearchMessageList;
};

class TSerialsValueStrings : public TMessageDataModule {
public:
    explicit TSerialsValueStrings(ui::TComponent* owner);
};

class TAcqzImageModule : public ui::TDataModule {
public:
    explicit TAcqzImageModule(ui::TComponent* owner);
    ui::TImageList* AcqzImageList;
};

class TEDIStringModule : public TMessageDataModule {
public:
    explicit TEDIStringModule(ui::TComponent* owner);
};

class TAcqSearchStrings : public TMessageDataModule {
public:
    explicit TAcqSearchStrings(ui::TComponent* owner);
};

// The MARC 21 frequency codes of continuing resources and their names, one
// message each, so the names follow the interface language.
class TFrequencyTranslatorModule : public TMessageDataModule {
public:
    explicit TFrequencyTranslatorModule(ui::TComponent* owner);

    // Clears the strings; the twenty names in their fixed order.
    void ListFrequencyNames(ui::TStrings& strings) const;
    // The code whose (translated) name is the text exactly; code stays as it
    // was when none is.
    void GetFrequencyCode(const std::string& name, std::string& code) const;
    // The name of a code; name stays as it was for any other code.
    void GetFrequencyName(const std::string& code, std::string& name) const;
};

// The texts of a circular's status and material type codes; a code outside
// the tables reads in decimal.
class TQelCircularStrings : public TMessageDataModule {
public:
    explicit TQelCircularStrings(ui::TComponent* owner);
    void GetStatusText(int32_t code, std::string& text) const;
    void GetTypeText(int32_t code, std::string& text) const;
    // Clears the list; the five statuses in code order, the code as object.
    void GetStatusList(ui::TStrings& list) const;
};

class TQelShippingPrintStringsModule : public TMessageDataModule {
public:
    explicit TQelShippingPrintStringsModule(ui::TComponent* owner);
    // The packing lists' label or heading of the trimmed name (the language
    // table's, else the module's); the texts keep their spaces.
    std::string GetText(const std::string& name) const;
};
// The packing lists' labels and headings as the module holds them.
std::vector<TMessageEntry> QelShippingPrintTexts();

class TQelShipmentStrings : public TMessageDataModule {
public:
    explicit TQelShipmentStrings(ui::TComponent* owner);
    void GetBoxStatusText(int32_t code, std::string& text) const;
};

// The record views' code texts from the two modules' program instances
// (decimal while a module is not there).
void InstallQelCodeTexts();

}  // namespace halvex
