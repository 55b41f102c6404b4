#pragma once
// The small filter dialogs of the Search window, one list each (locations,
// collection groups, subject-heading languages, item classes, circular
// statuses): the list shows the filter's entries, OK writes every entry's
// selection into the connection's search filters, Clear only clears the
// list. The industry-code question of ISBN publisher-prefix searches, and
// the opener that connects all of them to the Search window's buttons.

#include <functional>
#include <string>

#include "client/shell/halvex_form.h"
#include "client/parameters/coded_names.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TListBox;
}  // namespace ui
class TAbstractSearchFilter;

// One list of filter entries; the kinds below say where the entries come
// from and which of the filters' operations they use.
class TFilterListForm : public THalvexForm {
public:
    void OkBtnClick(ui::TObject* sender);
    void ClearBtnClick(ui::TObject* sender);
    // The entries again, selected as the filters say.
    void FillList();

    ui::TListBox* List() const { return list_; }
    ui::TButton* ClearBtn;
    ui::TButton* OkBtn;  // "OkBtn" or "OKBtn" by dialog
    ui::TButton* CancelBtn;

protected:
    TFilterListForm(ui::TComponent* owner, const char* uniqueName, const char* caption, int helpContext,
                    const char* listName, const char* okName);
    // Lays out the list (with any extra controls above it) and binds.
    void Finish(TConnection* connection);
    TAbstractSearchFilter* Filters() const;

    virtual TCodedNames Entries() = 0;
    virtual void SetValue(TAbstractSearchFilter& filters, int index, int32_t value) = 0;
    virtual bool IsSelected(const TAbstractSearchFilter& filters, int index) const = 0;
    virtual void SetSelected(TAbstractSearchFilter& filters, int index, bool selected) = 0;
    // After the list was filled.
    virtual void AfterFill() {}
    virtual void WriteExtras(TAbstractSearchFilter&) {}
    virtual void ClearExtras() {}

    ui::TListBox* list_;
    TCodedNames entries_;
};

// "Location Filter": the circulation locations; the current location is
// selected as well, so OK on an untouched dialog filters by it.
class TLocationFilterForm : public TFilterListForm {
public:
    TLocationFilterForm(ui::TComponent* owner, TConnection* connection);
    void ConnectionChanged() override;
    ui::TListBox* LocationListbox;

protected:
    TCodedNames Entries() override;
    void SetValue(TAbstractSearchFilter& filters, int index, int32_t value) override;
    bool IsSelected(const TAbstractSearchFilter& filters, int index) const override;
    void SetSelected(TAbstractSearchFilter& filters, int index, bool selected) override;
    void AfterFill() override;
};

// "Collection Groups Filter".
class TCollectionCodesFilterForm : public TFilterListForm {
public:
    TCollectionCodesFilterForm(ui::TComponent* owner, TConnection* connection);
    ui::TListBox* CollectionCodeListBox;

protected:
    TCodedNames Entries() override;
    void SetValue(TAbstractSearchFilter& filters, int index, int32_t value) override;
    bool IsSelected(const TAbstractSearchFilter& filters, int index) const override;
    void SetSelected(TAbstractSearchFilter& filters, int index, bool selected) override;
};

// "Language Filters": the subject-heading languages.
class TLanguageFiltersForm : public TFilterListForm {
public:
    TLanguageFiltersForm(ui::TComponent* owner, TConnection* connection);
    ui::TListBox* LanguagesList;

protected:
    TCodedNames Entries() override;
    void SetValue(TAbstractSearchFilter& filters, int index, int32_t value) override;
    bool IsSelected(const TAbstractSearchFilter& filters, int index) const override;
    void SetSelected(TAbstractSearchFilter& filters, int index, bool selected) override;
};

// "Item Class Filter": the item classes of the workstation's institution.
class TItemClassFilterForm : public TFilterListForm {
public:
    TItemClassFilterForm(ui::TComponent* owner, TConnection* connection);
    // Shows the dialog modally over the owner and frees it.
    static void Execute(ui::TComponent* owner, TConnection* connection);
    ui::TListBox* ItemClassListbox;

protected:
    TCodedNames Entries() override;
    void SetValue(TAbstractSearchFilter& filters, int index, int32_t value) override;
    bool IsSelected(const TAbstractSearchFilter& filters, int index) const override;
    void SetSelected(TAbstractSearchFilter& filters, int index, bool selected) override;
};

// "Circular Filters - QEL": the circular statuses and the no-orders and
// no-circulars switches.
class TQelCircularFiltersForm : public TFilterListForm {
public:
    TQelCircularFiltersForm(ui::TComponent* owner, TConnection* connection);
    ui::TCheckBox* NoOrderCheckbox;
    ui::TCheckBox* NoCircularsCheckbox;
    ui::TLabel* StatusLabel;
    ui::TListBox* StatusListBox;

protected:
    TCodedNames Entries() override;
    void SetValue(TAbstractSearchFilter& filters, int index, int32_t value) override;
    bool IsSelected(const TAbstractSearchFilter& filters, int index) const override;
    void SetSelected(TAbstractSearchFilter& filters, int index, bool selected) override;
    void WriteExtras(TAbstractSearchFilter& filters) override;
    void ClearExtras() override;
};

// Where the item classes and the circular statuses come from (the items and
// the customer-acquisitions modules); nullptr: empty lists.
using TFilterEntrySource = std::function<TCodedNames(TConnection* connection)>;
void SetItemClassSource(TFilterEntrySource source);
void SetCircularStatusSource(TFilterEntrySource source);

// "Industry Selection": the industry code an ISBN publisher prefix lacks.
class TISBNPrefixIndustryCodeSelectionForm : public THalvexForm {
public:
    explicit TISBNPrefixIndustryCodeSelectionForm(ui::TComponent* owner);

    // The prefix with its industry code and hyphens: "978123456" becomes
    // "978-123-456"; a prefix without a configured code asks for one, which
    // goes in front. False when no code is configured or the question was
    // cancelled (the prefix is then unchanged). The codes are those of the
    // current connection's ISBN parameters.
    static bool CompleteISBNPrefix(std::string& prefix);
    static bool CompleteISBNPrefix(std::string& prefix, const TCodedNames& industryCodes);

    ui::TLabel* IndustryComboLabel;
    ui::TComboBox* IndustryComboBox;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
};

// Opens the dialogs above (and the filter windows, keyword help) from the
// Search window's buttons, and completes its publisher-prefix terms.
void InstallOPACFilterDialogs();

}  // namespace halvex
