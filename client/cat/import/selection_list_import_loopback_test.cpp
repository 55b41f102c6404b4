// "Import To Purchase Requests" over the stand-in server: the qualifier of
// the chosen cases, the choices kept in the registry and put back, the
// checks before anything is sent, and the demo selection list imported,
// its records counted and a request made for each chosen case.
#include "client/cat/import/selection_list_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/charset/source_charset_loader.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/records/grs1_element.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "server/catalogue/title_states.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;

const std::string kSelectionFile = std::string(HALVEX_SOURCE_DIR) + "/server/demo/selection-list.mrc";

class PurchaseRequestImportTest : public request_test::TRequestWindowTest {
protected:
    // The temporary folders are made before the base fixture starts and before the cataloging
    // setting is written, so that setting belongs to this test's folders. TearDown undoes it in
    // the opposite order.
    void SetUp() override
    {
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("selection");
        TRequestWindowTest::SetUp();
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
    }
    void TearDown() override
    {
        // The window goes before the base fixture, because it was made on a connection that LogOn
        // supplied. form_ is null when a test never opened a window.
        if (form_) TComponent::Free(form_);
        TRequestWindowTest::TearDown();
        folders_.reset();
    }
    // Whatever a test wants put back from the registry must be written before this call, because
    // the window is shown here. form_ remembers only the latest window, so a test that opens a
    // second one frees the first and clears form_ beforehand.
    TPurchaseRequestImportForm& Open()
    {
        TConnection* connection = LogOn("alice", "secret");
        // The program loads these at login: the institution, its vendors and categories.
        for (int kind : {pkGeneral, pkCirculation, pkAcquisitions}) connection->RequestParameters(kind, {});
        form_ = Create<TPurchaseRequestImportForm>(&Application(), connection);
        form_->Show();
        return *form_;
    }
    // The text must match an entry of the list. The assertion leaves only this helper, so after a
    // failure the calling test still runs on with the wrong entry.
    static void Choose(TComboBox& list, const std::string& text)
    {
        list.SetItemIndex(list.GetItems().IndexOf(text));
        ASSERT_GE(list.GetItemIndex(), 0) << text;
    }
    void Run(TPurchaseRequestImportForm& form)
    {
        // The answer is laid down before the click, because Click returns only when the import and
        // its closing question are over. Answering No keeps it to one import.
        Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, "Would you like to import from another file?");
        form.ImportButton->Click();
        Responder().VerifyAndClear();
    }
    // The requests the import added (ids above the demo's).
    std::vector<TPartialPtr<TPurchaseRequestRecord>> Added()
    {
        // The bound depends on the demo data: 9105 itself is left out and 9106 would be the first
        // id counted. If the demo gains requests, the bound has to rise with them, or the tests
        // below count too many.
        std::vector<TPartialPtr<TPurchaseRequestRecord>> added;
        for (auto& request : Requests(1016, ""))
            if (request->GetRequestId() > 9105) added.push_back(std::move(request));
        return added;
    }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
    // Belongs to the Application component; a test that frees it early must set it back to null,
    // or TearDown frees it a second time.
    TPurchaseRequestImportForm* form_ = nullptr;
};

// The tags under (4, 3) in their order.
std::vector<int> QualifierTags(TXarGenericRecord& qualifier)
{
    std::vector<int> tags;
    // The root's first child is the (4, 3) element; without one the loop is skipped and the result
    // is empty.
    TXarTaggedElement* import = qualifier.GetRoot()->GetChild(0);
    for (int i = 0; import && i < import->GetChildCount(); ++i) tags.push_back(import->GetChild(i)->GetTagValue().AsInteger());
    return tags;
}

TEST(SelectionListQualifier, EachChosenCaseAddsItsEmptyTagBetweenCategoryAndMask)
{
    // New, overwriting, discarded and in error add tags 6, 7, 8 and 9. In the third row only the
    // first and last are chosen, so 7 and 8 drop out and the tags run 4, 5, 6, 9, 10.
    const struct {
        bool IsNew, Overwrites, Discarded, InError;
        std::vector<int> Tags;
    } cases[] = {
        {false, false, true, false, {4, 5, 8, 10}},
        {true, true, true, true, {4, 5, 6, 7, 8, 9, 10}},
        {true, false, false, true, {4, 5, 6, 9, 10}},
    };
    for (const auto& c : cases) {
        auto qualifier = TSelectionListQualifier::Create(-1, 2, c.IsNew, c.Overwrites, c.Discarded, c.InError, true);
        EXPECT_EQ(qualifier->GetRecordSyntax(), "1.2.840.10003.10.1000.24.2");
        ASSERT_EQ(qualifier->GetRoot()->GetChildCount(), 1);
        EXPECT_EQ(qualifier->GetRoot()->GetChild(0)->GetTagValue().AsInteger(), 3);
        EXPECT_EQ(QualifierTags(*qualifier), c.Tags);
        TXarTaggedElement* import = qualifier->GetRoot()->GetChild(0);
        // A vendor of -1 is still written as tag 4, so the vendor and the category keep the first
        // two places whatever cases are chosen.
        EXPECT_EQ(import->GetChild(0)->GetContent().AsInteger(), -1);
        EXPECT_EQ(import->GetChild(1)->GetContent().AsInteger(), 2);
        // The mask is found from the end because its place moves: it is child 3 with one case
        // chosen and child 6 with all four.
        EXPECT_TRUE(import->GetChild(import->GetChildCount() - 1)->GetContent().AsBoolean());
    }
}

TEST_F(PurchaseRequestImportTest, TheKeptChoicesComeBackWithTheCharacterSetByNumberOrName)
{
    const struct {
        std::string Stored;
        int Number;  // -1: no entry
    } cases[] = {{"3", 3}, {"UTF-8 no mapping", 29}, {"UTF-8", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        {
            // This object is gone before the window opens, so the window has to read the choices
            // from what was stored.
            TPurchaseRequestImportRegistry registry;
            registry.WriteCharacterSetByIndex(c.Stored);
            registry.WriteVendor("Nordic Subscription Agency");
            registry.WriteCategory("Journal");
            registry.WriteIsDiscarded(true);
            registry.WriteFileName("/tmp/list.mrc");
        }
        TPurchaseRequestImportForm& form = Open();
        EXPECT_EQ(form.GetCharacterSet(), c.Number);
        EXPECT_EQ(form.VendorComboBox->GetText(), "Nordic Subscription Agency");
        EXPECT_EQ(form.GetVendorId(), 2);
        EXPECT_EQ(form.CategoryComboBox->GetText(), "Journal");
        EXPECT_EQ(form.GetCategoryCode(), 2);
        EXPECT_TRUE(form.IsDiscardedCheckBox->GetChecked());
        // This case is never written here, so the line checks that a choice with no stored value
        // comes up unchecked.
        EXPECT_FALSE(form.IsNewCheckBox->GetChecked());
        EXPECT_EQ(form.FileNameEdit->GetText(), "/tmp/list.mrc");
        TComponent::Free(form_);
        form_ = nullptr;
    }
    // Nothing kept: the first category, the empty vendor entry first in the list.
    TRegistryInterface("SELECTION_LIST_IMPORT").WriteString("Category", "");
    TPurchaseRequestImportForm& form = Open();
    EXPECT_EQ(form.CategoryComboBox->GetText(), "Book");
    // Only the category was emptied and the vendor stored above remains, so the check looks at the
    // list's entry 0 and not at the chosen text.
    EXPECT_EQ(form.VendorComboBox->GetItems().Get(0), "");
}

TEST_F(PurchaseRequestImportTest, NothingIsSentWithoutAFileACaseOrACategory)
{
    TPurchaseRequestImportForm& form = Open();
    const std::string missing = folders_->Root() + "/missing.mrc";
    // Each row lacks exactly one thing, so its message can come from one check only. The order of
    // the checks is not covered.
    const struct {
        std::string File;
        bool Case;
        bool Category;
        const char* Message;
    } cases[] = {
        {"", true, true, "You must first enter a file to import records from."},
        {missing, true, true, "The file you have entered does not exist."},
        {kSelectionFile, false, true, "You must check at least one import case."},
        {kSelectionFile, true, false, "There are no purchase request categories defined."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        // All three inputs are set again for each row, because the same window serves all of them.
        form.FileNameEdit->SetText(c.File);
        form.IsNewCheckBox->SetChecked(c.Case);
        // Index -1, no entry chosen, plays the part of an empty category list.
        form.CategoryComboBox->SetItemIndex(c.Category ? 0 : -1);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, c.Message);
        form.ImportButton->Click();
        Responder().VerifyAndClear();
        EXPECT_FALSE(form.IsRunning());
        EXPECT_EQ(form.GetTotal(), 0);
    }
    EXPECT_TRUE(Added().empty());
}

TEST_F(PurchaseRequestImportTest, TheDemoListGivesARequestForEveryChosenCase)
{
    TPurchaseRequestImportForm& form = Open();
    form.FileNameEdit->SetText(kSelectionFile);
    Choose(*form.VendorComboBox, "Acme Library Supply");
    Choose(*form.CategoryComboBox, "Journal");
    for (TCheckBox* box : {form.IsNewCheckBox, form.OverwritesCheckBox, form.IsDiscardedCheckBox, form.InErrorStateCheckBox})
        box->SetChecked(true);
    Choose(*form.CharacterSetComboBox, "UTF-8 no mapping");
    Run(form);
    // Five records: a new title, the same title overwriting it, again
    // discarded as its duplicate, another put into the error state, and
    // one the server refuses (no 245).
    EXPECT_EQ(form.GetTotal(), 5);
    EXPECT_EQ(form.GetFailed(), 0);
    // Successes and errors add up to the 5 records. Four requests are expected from two successes,
    // so a record counted as an error can still get its request.
    EXPECT_EQ(form.GetSuccesses(), 2);
    EXPECT_EQ(form.GetErrors(), 3);
    const auto added = Added();
    // An assertion and not an expectation, because the entries are indexed below.
    ASSERT_EQ(added.size(), 4u);
    std::vector<std::string> titles;
    for (const auto& request : added) {
        titles.push_back(request->GetTitle());
        EXPECT_EQ(request->GetVendorId(), 1);
        EXPECT_EQ(request->GetCategoryCode(), 2);
        EXPECT_EQ(request->GetStatusId(), 1);
        EXPECT_EQ(request->GetStaffCreator(), "alice");
        EXPECT_GT(request->GetBibId(), 0);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Northern Lights Atlas", "Northern Lights Atlas",
                                                "Northern Lights Atlas", "Tundra Flowers"}));
    // The overwrite and the discarded duplicate name the title the first made.
    EXPECT_EQ(added[1]->GetBibId(), added[0]->GetBibId());
    EXPECT_EQ(added[2]->GetBibId(), added[0]->GetBibId());
    EXPECT_EQ(added[0]->GetISBN(), "9798000000113");
    EXPECT_EQ(added[0]->GetPublisherName(), "Polar Press,");
    EXPECT_FALSE(added[0]->GetBibInError());
    EXPECT_TRUE(added[3]->GetBibInError());
    // The state is read from the server's own catalogue, so it does not rest on what the client
    // was told.
    EXPECT_EQ(server::TitleRecordState(server_->Catalogue(), added[3]->GetBibId()), 4);
    // The choices are kept for the next import.
    const TPurchaseRequestImportRegistry registry;
    EXPECT_EQ(registry.ReadFileName(), kSelectionFile);
    EXPECT_EQ(registry.ReadCharacterSetByIndex(), "UTF-8 no mapping");
    EXPECT_EQ(registry.ReadVendor(), "Acme Library Supply");
    EXPECT_EQ(registry.ReadCategory(), "Journal");
    EXPECT_TRUE(registry.ReadIsNew() && registry.ReadOverwrites() && registry.ReadIsDiscarded() &&
                registry.ReadInErrorState());
}

TEST_F(PurchaseRequestImportTest, OnlyTheDiscardedCaseWithTheEmptyVendorEntry)
{
    TPurchaseRequestImportForm& form = Open();
    form.FileNameEdit->SetText(kSelectionFile);
    form.VendorComboBox->SetItemIndex(0);
    EXPECT_EQ(form.GetVendorId(), 0);
    form.IsDiscardedCheckBox->SetChecked(true);
    Run(form);
    // The chosen cases limit the requests, not the records sent: all 5 go to the server, and the
    // discarded duplicate needs the earlier records to be loaded first.
    EXPECT_EQ(form.GetTotal(), 5);
    const auto added = Added();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->GetTitle(), "Northern Lights Atlas");
    // Vendor 0 is no vendor.
    EXPECT_EQ(added[0]->GetVendorId(), -1);
    // The test chooses no category, so the window's own first entry applies, with code 1.
    EXPECT_EQ(added[0]->GetCategoryCode(), 1);
    EXPECT_EQ(TPurchaseRequestImportRegistry().ReadVendor(), "");
}

}  // namespace
}  // namespace halvex
