#pragma once
// The data modules of cataloguing that program start makes: the cataloguing
// action module, the FRBR pictures and the duplicate-test texts of record
// loading. Their actions, pictures and texts arrive with the cataloguing
// windows.

#include <functional>
#include <string>

#include "client/shell/data_modules.h"

namespace halvex {

namespace ui {
class TAction;
class TActionList;
}  // namespace ui

// The cataloguing action module: the publisher labels and the XML record
// import, and the texts the cataloguing windows read by name (bibliographic
// levels, character sets, "Transaction Canceled").
class TCatModule : public TMessageDataModule {
public:
    explicit TCatModule(ui::TComponent* owner);

    // Labels from the file named by "PublisherAuthIDFile" when
    // "UsePublisherAuthIDFile" is on and the file exists; else nothing.
    void CreatePublisherAddressLabelsActionExecute();
    void ImportXMLRecordsActionExecute();
    // Enabled exactly while there is a current connection.
    void ImportXMLRecordsActionUpdate();
    void BatchItemEditorActionExecute();
    // The name of bibliographic level a, b, c, d, i, m or s; any other code
    // answers itself.
    std::string GetBibLevelName(char code) const;

    // The registration office's label printing (set when it is linked in).
    static std::function<void(const std::string& fileName)> OnPrintPublisherLabels;

    ui::TActionList* ActionList1;
    ui::TAction* CreatePublisherAddressLabelsAction;
    ui::TAction* ImportXMLRecordsAction;
    ui::TAction* BatchItemEditorAction;
};

// The module's texts as a table, for lookups without the module.
const TMessageTable& CatModuleMessages();

class TFRBRImageModule : public ui::TDataModule {
public:
    explicit TFRBRImageModule(ui::TComponent* owner);
    ui::TImageList* FRBRImageList;
};

class TDuplicateTestsModule : public TMessageDataModule {
public:
    explicit TDuplicateTestsModule(ui::TComponent* owner);
};

}  // namespace halvex
