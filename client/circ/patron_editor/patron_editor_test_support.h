#pragma once
// The patron editor's tests without a server: a current connection holding
// the general parameters the editor reads (locations, patron types, postal
// codes) with per-test changes, circulation parameter 19, and windows that
// are freed at the end of each test.

#include <map>
#include <memory>
#include <vector>

#include "client/app/windows/windows_support.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/circ/patrons/patron_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex::patron_editor_test {

namespace tp = testing_parameters;
using tp::TItem;

inline std::vector<TBERValue> EditorGeneralParameters(const std::map<int, TBERValue>& changes)
{
    std::map<int, TBERValue> all;
    all.emplace(2, tp::Nested(2, {TItem{10000, "Main Library", "MAIN", 1, 1, 1, 0, 0, "", "MN"},
                                  TItem{10001, "Branch Library", "BRANCH", 1, 1, 1, 2, 0, "", "BR"},
                                  TItem{20000, "County Library", "COUNTY", 1, 0, 2, 1, 0, "", "CO"}}));
    all.emplace(13, tp::Nested(13, {TItem{"A", "Adult", "0", 0, 0, 0, 0, 0, 0, 14},
                                    TItem{"C", "Child", "0", 0, 0, 0, 0, 0, 0, 14}}));
    all.emplace(106, tp::Nested(106, {TItem{"10001", "Halvex City", "HX", "Central", "Halvexia"},
                                      TItem{"10001", "Old Mill", "HY", "North", "Halvexia"},
                                      TItem{"10001", "Riverside", "HZ", "South", "Elsewhere"},
                                      TItem{"20002", "County Town", "HC", "East", "Halvexia"}}));
    for (const auto& [number, value] : changes) all.insert_or_assign(number, value);
    std::vector<TBERValue> list;
    for (auto& [number, value] : all) list.push_back(value);
    return list;
}

// What the screenshots show on the Notes and Blocks pages: a general note, a
// block with its note and a flag block, a recent change and the creation.
inline void AddShownNotesBlocksAndHistory(IPatronFields& f)
{
    f.AddNote("500", "Print on notices", "Display to public and alert to note presence", "Prefers large print", "");
    f.AddBlock("30", "Card reported lost on the bus");
    f.AddBlock("17", "");
    f.GetHistory()->SetLastChangeDate("20251104");
    f.GetHistory()->SetLastChangeOperator("alice");
    f.GetHistory()->SetCreatedDate("20200101");
    f.GetHistory()->SetCreatedOperator("bob");
}

// Circulation 19: two assignable block codes.
inline void StoreEditorBlockCodes(TConnection& connection)
{
    connection.StoreParameters(tp::OverTheWire(
        tp::Payload(pkCirculation, {tp::Nested(19, {TItem{"30", "Lost card", 1}, TItem{"40", "Owes fees", 1}})})));
}

class TPatronEditorTestBase : public ui::testing::TUiTest {
protected:
    void TearDown() override
    {
        FreeEditors();
        connection_.reset();
        TUiTest::TearDown();
    }

    // The connection with these general parameters changed or added.
    void Connect(const std::map<int, TBERValue>& changes = {})
    {
        FreeEditors();
        connection_.reset();
        connection_ = std::make_unique<windows_test::TCurrentDemoConnection>(EditorGeneralParameters(changes));
        StoreEditorBlockCodes(*connection_->Get());
    }

    static std::vector<TPatronEditor*> OpenEditors()
    {
        std::vector<TPatronEditor*> editors;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* editor = dynamic_cast<TPatronEditor*>(form)) editors.push_back(editor);
        return editors;
    }
    static void FreeEditors()
    {
        for (TPatronEditor* editor : OpenEditors()) ui::TComponent::Free(editor);
    }

    // An existing patron's window showing these fields.
    TPatronEditor* EditFields(const IPatronFieldsPtr& fields)
    {
        TPatronEditor* window = TPatronEditor::EditPatron(
            patron_test::PatronRecord({{"001", "7"}, {"100", server::DataField("1 ", {{'a', "Reader"}})}}), true);
        window->LoadFields(fields, false);
        return window;
    }

    std::unique_ptr<windows_test::TCurrentDemoConnection> connection_;
};

}  // namespace halvex::patron_editor_test
