#pragma once
// "Add Pattern": a new publication pattern (an 853 without indicators)
// typed subfield by subfield for a title of the bulk serials window, and the
// manager that sends it to the server on that window's connection.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/object.h"

namespace halvex {

namespace ui {
class TButton;
}  // namespace ui
class TConnection;
class THalvexGrid;

// What the manager needs of the bulk window.
class IAddBulkPatternWindow {
public:
    virtual ~IAddBulkPatternWindow() = default;
    virtual TConnection* GetPatternConnection() = 0;
    // Reads the window's page again; forced also when nothing changed.
    virtual void RefreshPage(bool forced) = 0;
};

class IAddBulkPatternManager : public virtual IInterface {
public:
    // Keeps the window (not owned) and the bibliographic record's control
    // number, and asks for the pattern.
    virtual void AddPattern(IAddBulkPatternWindow* window, const std::string& key) = 0;
    // Sends the pattern's subfield text.
    virtual void SavePattern(const std::string& text) = 0;
};

class TAddBulkPatternManager : public IAddBulkPatternManager {
public:
    void AddPattern(IAddBulkPatternWindow* window, const std::string& key) override;
    void SavePattern(const std::string& text) override;

private:
    IAddBulkPatternWindow* window_ = nullptr;
    std::string key_;
};

class TAddBulkPatternForm : public THalvexForm {
public:
    struct TRow {
        char Code = 'a';
        std::string Data;
    };

    explicit TAddBulkPatternForm(ui::TComponent* owner);

    // Shows the window modally with the manager that saves the pattern.
    static ui::TModalResult ShowAddPattern(IAddBulkPatternManager& manager);
    void SetManager(IAddBulkPatternManager* manager) { manager_ = manager; }

    void AddBtnClick();
    void DeleteBtnClick();
    void SaveBtnClick();
    const std::vector<TRow>& Rows() const { return rows_; }
    // The pattern's subfield text; empty while a row lacks its code or data.
    std::string PatternText() const;

    THalvexGrid* PatternGrid;
    ui::TButton* AddBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* SaveBtn;
    ui::TButton* CancelBtn;

private:
    void ShowRows();

    IAddBulkPatternManager* manager_ = nullptr;
    std::vector<TRow> rows_;
};

}  // namespace halvex
