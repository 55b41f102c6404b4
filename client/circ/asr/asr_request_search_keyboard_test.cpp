// Search Stack Requests and Stack Request Details by keyboard alone on a
// real display (real key events) against the stand-in's closed-stack desk
// as sam: from the search type, Down to "Patron Barcode", Tab, the reader's
// barcode and Enter; Down through the rows and Enter opens the request;
// Ctrl+Tab through its tabs; the arrows in the event log list each event's
// details; Escape closes.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/asr/asr_request_browse.h"
#include "client/circ/asr/asr_request_details.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace asr_search_keyboard {

using ui::testing::TKeyScript;

class ASRRequestSearchKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<stack_testing::TStackDesk>();
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        desk_.reset();
    }
    static TASRRequestDetailsForm* OpenDetails()
    {
        for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
            if (auto* form = dynamic_cast<TASRRequestDetailsForm*>(ui::Application().GetComponent(i))) return form;
        return nullptr;
    }
    // The search window closes to be freed.
    static bool OpenSearch()
    {
        for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
            if (auto* form = dynamic_cast<TASRRequestBrowseForm*>(ui::Application().GetComponent(i)))
                if (form->GetVisible()) return true;
        return false;
    }
    static bool InfoShows(const std::string& text)
    {
        TASRRequestDetailsForm* form = OpenDetails();
        for (int i = 0; form && i < form->InfoLines->GetControlCount(); ++i)
            if (auto* label = dynamic_cast<ui::TLabel*>(form->InfoLines->GetControl(i)))
                if (label->GetCaption() == text) return true;
        return false;
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

TEST_F(ASRRequestSearchKeyboard, AReadersRequestIsFoundAndWalkedThrough)
{
    TASRRequestBrowseForm* search = nullptr;
    const auto type = [&search] { return search ? search->BrowseTypeCombo->GetText() : std::string(); };
    const auto active = [](TASRRequestDetailsForm* form, ui::TTabSheet* TASRRequestDetailsForm::*tab) {
        return form && form->RequestPageControl->GetActivePage() == form->*tab;
    };
    TKeyScript script;
    // The search type has the keyboard: each Down changes it.
    script.WaitForWindow("Search Stack Requests");
    // Author, Title, Bib Id, Item Barcode, Item Call Number, Item Id, Patron Barcode: each Down waits for the
    // entry to change.
    for (const char* entry : {"Title", "Bib Id", "Item Barcode", "Item Call Number", "Item Id", "Patron Barcode"})
        script.Keys("Down").WaitFor(std::string("the search type ") + entry, [=] { return type() == entry; });
    script.Keys("Tab")
        .ExpectFocus("BrowseTermCombo")
        .Type("P0101")
        .Keys("Return")
        .WaitFor("the reader's four requests", [&search] { return search->RequestTree->GetRootNodeCount() == 4; })
        .ExpectFocus("RequestTree")
        .Keys("Down")
        .WaitFor("the second row", [&search] {
            ui::TVirtualNode* node = search->RequestTree->GetFocusedNode();
            return node && search->RequestTree->GetText(node, 9) == "5004";
        })
        .Keys("Return")
        .WaitFor("the details open", [] { return OpenDetails() != nullptr; })
        .WaitForWindow("Stack Request Details - Request ID 5004")
        .ExpectFocus("CancelRequestBtn")
        .Keys("ctrl+Tab")
        .WaitFor("the Notes tab", [=] { return active(OpenDetails(), &TASRRequestDetailsForm::NotesTabSheet); })
        .Keys("ctrl+Tab")
        .WaitFor("the Event Log tab", [=] { return active(OpenDetails(), &TASRRequestDetailsForm::EventLogTabSheet); })
        .ExpectFocus("EventLogTree")
        .Keys("Down")
        .WaitFor("the reprinted slip's details", [] { return InfoShows("REPRINT"); })
        .Keys("Down")
        .WaitFor("the dispatch, which has none", [] { return !InfoShows("REPRINT"); })
        .Keys("Up")
        .WaitFor("the slip's details again", [] { return InfoShows("Location Name: "); })
        .Keys("Escape")
        .WaitFor("the details closed", [] { return OpenDetails() == nullptr; })
        .WaitForWindow("Search Stack Requests")
        .Keys("Escape")
        .WaitFor("the search closed", [] { return !OpenSearch(); });
    script.Start();
    search = ShowStackRequestSearch(&desk_->Connection(), "");
    ASSERT_TRUE(script.Finish(120000));
}

}  // namespace asr_search_keyboard
}  // namespace halvex
