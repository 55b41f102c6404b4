#pragma once
// The data modules of cataloguing that program start makes: the cataloguing
// action module, the FRBR pictures and the duplicate-test texts of record
// loading. Their actions, pictures and texts arrive with the cataloguing
// windows.

#include <functional>
#include <string>
#include <vector>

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

// The texts of the record loader's duplicate actions, codes 0 to 6, and the
// conversions between codes, texts and the merge names a test may name in
// place of an action. The texts are read through the module's message table
// (the language table first), so that windows made without program start
// find the same texts as those of a run.
class TDuplicateTestsModule : public TMessageDataModule {
public:
    explicit TDuplicateTestsModule(ui::TComponent* owner);

    // The text of a one-digit code 0-6; any other text (a merge name) as it is.
    static std::string GetActionText(const std::string& code);
    // "0" to "6" for the text of that code; any other text as it is.
    static std::string GetActionCode(const std::string& text);
    // The action parts (after the first " - ") of test lines that are none of
    // the texts of codes 0, 1, 2, 3, 5 and 6: the merges they name, in line
    // order, repeats kept.
    static std::vector<std::string> GetUsedMergeNames(const std::vector<std::string>& testLines);
    static std::string GetIgnoreNewRecordText();
    static std::string GetReplaceOldRecordText();
    static std::string GetPutNewRecordInErrorStateText();
    static std::string GetRemoveOldAndIgnoreNewRecordText();
    static std::string GetKeepWeakerRecordText();
    static std::string GetKeepStrongerRecordText();
};

// The module's texts as a table, for lookups without the module.
const TMessageTable& DuplicateTestsMessages();

}  // namespace halvex
