#pragma once
// Linked 880 fields: "Edit 880 Tag" edits a copy of a field's subfields and
// picks the script; Save adds an 880 after the current row whose $6 names
// the field, the occurrence, the script and its orientation
// ("245-01/(3/r"), and gives the field "880-01" when it has no $6 yet.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/object.h"

namespace halvex {

class TEditorWindow;
class TMARCRec;
class TMARCTag;
namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TStringTree;
}  // namespace ui

using TSubfieldList = std::vector<std::pair<char, std::string>>;

class IAltGraphicTagBuilder : public virtual IInterface {
public:
    virtual void Edit880(TMARCTag& sourceTag, TEditorWindow& window) = 0;
    virtual void Build880(const TSubfieldList& subfields, const std::string& scriptCode, bool rightToLeft) = 0;
};
using IAltGraphicTagBuilderPtr = std::shared_ptr<IAltGraphicTagBuilder>;

class TAltGraphicTagBuilder : public IAltGraphicTagBuilder, public std::enable_shared_from_this<TAltGraphicTagBuilder> {
public:
    static IAltGraphicTagBuilderPtr Create() { return std::make_shared<TAltGraphicTagBuilder>(); }

    void Edit880(TMARCTag& sourceTag, TEditorWindow& window) override;
    void Build880(const TSubfieldList& subfields, const std::string& scriptCode, bool rightToLeft) override;

    // Remembers both without the dialog (Build880 then works on them).
    void SetSource(TMARCTag* sourceTag, TEditorWindow* window) {
        sourceTag_ = sourceTag;
        window_ = window;
    }
    // The occurrence of the link in two digits: the source's own when its
    // $6 has a numeric one, else the next free one.
    std::string GetOccurrence() const;
    // One more than the largest occurrence among the 880s of the record.
    std::string NextOccurrence() const;
    // The numeric occurrence of a $6 ("245-01/(3/r" gives 1); -1 when none.
    static int LinkOccurrence(const std::string& subfield6);

private:
    TMARCTag* sourceTag_ = nullptr;
    TEditorWindow* window_ = nullptr;
};

// One script of the list: its item text's prefix, code and orientation.
struct TAltScript {
    const char* Prefix;
    const char* Code;
    bool RightToLeft;
    const char* MessageName;
    const char* Name;
};
const std::vector<TAltScript>& AltScripts();

class TEdit880TagForm : public THalvexForm {
public:
    explicit TEdit880TagForm(ui::TComponent* owner);

    // Shows the dialog modally over a copy of the source's subfields (its
    // $6 left out); Save hands them to the builder.
    static ui::TModalResult Execute(const IAltGraphicTagBuilderPtr& builder, TMARCTag& sourceTag);
    void Load(const IAltGraphicTagBuilderPtr& builder, TMARCTag& sourceTag);
    void SaveButtonClick();
    const TSubfieldList& GetWorkCopy() const { return work_; }

    ui::TLabel* ScriptLabel;
    ui::TComboBox* ScriptCombo;
    ui::TStringTree* SubfieldTree;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;

private:
    IAltGraphicTagBuilderPtr builder_;
    TSubfieldList work_;
};

}  // namespace halvex
