#pragma once
// "Search for Saved List": fetches a saved list by name from the discovery
// interface's saved-list service (general parameter 145 + "service/savedList
// ?name=") and acts on it by list kind: spine labels (0), CD inserts (1),
// address labels (2) or the Batch Item Editor's withdrawal (3); a patron
// list always prints address labels. Shown without being modal, freed on close.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/shell/halvex_form.h"
#include "client/opac/narrowing/saved_list_utils.h"
#include "client/parameters/parameter_flags.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui
class TMessageString;

// Where the lists go (the output, patrons and items modules); nothing until
// those plug themselves in.
class ISavedListActions {
public:
    using TItems = std::vector<std::pair<std::string, int>>;
    virtual ~ISavedListActions() = default;
    // Spine labels and CD inserts: barcodes with the copies to print.
    virtual void PrintItemLabels(const std::string& templateFile, const TItems& items) = 0;
    virtual void PrintPatronLabels(const std::string& templateFile, const TItems& items) = 0;
    // The open Batch Item Editor: whether there is one, and its withdrawal run.
    virtual bool IsBatchItemEditorOpen() = 0;
    virtual void StartWithdrawal(const TItems& items, const std::string& listName,
                                 const std::string& withdrawalType) = 0;
};
void SetSavedListActions(std::shared_ptr<ISavedListActions> actions);
ISavedListActions* GetSavedListActions();

// The discovery interface's base address (TTramuURL::GetBaseURL) is
// declared with the other parameter readings.

// The window of File > Labels' commands, by class name (off removes it).
void RegisterSavedListSearchWindow(bool on);

class TSavedListSearchForm : public THalvexForm {
public:
    explicit TSavedListSearchForm(ui::TComponent* owner);

    // A new window on the current connection for the kind, shown.
    static TSavedListSearchForm* Open(int kind);

    void SetListKind(int kind);
    int GetListKind() const { return kind_; }

    // The address asked for a name, from a base address ("/" added when missing).
    static std::string ListURL(std::string baseURL, const std::string& name);

    void OKButtonClick(ui::TObject* sender);
    void CancelButtonClick(ui::TObject* sender);

    // The HTTP GET (tests answer it); nullptr: the network. The answer is
    // the body, nothing for a failure.
    using TFetcher = std::function<bool(const std::string& url, std::string& body)>;
    static void SetFetcher(TFetcher fetcher);

    ui::TLabel* SavedListSearchLabel;
    ui::TEdit* SavedListNameEdit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    TMessageString* ListNotFound;
    TMessageString* TemplateMissingError;
    TMessageString* TramuNotConfiguredError;
    TMessageString* NotWithdrawalList;
    TMessageString* TramuBaseURLInvalid;

private:
    void Act(const TSavedListInfo& info);
    bool PrintWithTemplate(const std::string& templateFile, const TSavedListInfo& info, bool patrons);
    int kind_ = 0;
};

}  // namespace halvex
