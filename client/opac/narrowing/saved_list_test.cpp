// Saved lists without a network: the service's XML read into a list (and
// what is refused: document types, entities), the address asked for a
// name, and what the window does with each kind of list.

#include <gtest/gtest.h>

#include <fstream>

#include "client/opac/narrowing/saved_list_search_form.h"
#include "client/opac/narrowing/saved_list_test_support.h"
#include "client/opac/narrowing/saved_list_utils.h"
#include "client/opac/search/search_form_test_support.h"
#include "client/parameters/parameter_test_util.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using namespace ui::testing;
namespace tp = testing_parameters;

// Builds an answer whose name, type id, location and timestamp are fixed, as the reading test
// expects those same values. The attributes go on the root element, and the type's text follows a
// child element, so the reader has to pick it out of mixed content.
std::string SavedListXml(const std::string& attributes, const std::string& type, const std::string& entries)
{
    return "<?xml version=\"1.0\"?>\n<savedList name=\"L\" " + attributes + "><location id=\"10001\"/>\n<type>"
           "<typeId id=\"7\"/>" + type + "</type>\n<timestamp>2026-12-01T09:30:00</timestamp>\n<entries>" + entries +
           "</entries></savedList>";
}

// Two entries come out as "b1x2 b2x1"; an empty list gives an empty string.
std::string ItemsText(const TSavedListInfo& info)
{
    std::string text;
    for (const auto& [value, count] : info.Items) text += (text.empty() ? "" : " ") + value + "x" + std::to_string(count);
    return text;
}

// The copies case pins the count rule: 2 is kept, while a missing, zero, negative or non-numeric
// count becomes 1. Titles are listed by id with a count of 0, and an unknown type keeps its name
// but yields no items.
TEST(SavedListUtils, ReadsEachKindOfList)
{
    const struct {
        const char* Name;
        std::string Xml;
        const char* Type;
        const char* Items;
    } cases[] = {
        {"copies with counts",
         SavedListXml("", "copy",
                      "<entry barcode=\"b1\" count=\"2\"></entry><entry barcode=\"b2\"></entry>"
                      "<entry barcode=\"b3\" count=\"0\"></entry><entry barcode=\"b4\" count=\"-3\"></entry>"
                      "<entry barcode=\"b5\" count=\"x\"></entry>"),
         "copy", "b1x2 b2x1 b3x1 b4x1 b5x1"},
        {"empty entries are ignored", SavedListXml("", "patron", "<entry barcode=\"p1\"/><entry barcode=\"p2\"></entry>"),
         "patron", "p2x1"},
        {"titles", SavedListXml("", "bib", "<entry id=\"17\"></entry><entry id=\"18\"></entry>"), "bib", "17x0 18x0"},
        {"withdrawals ready for deletion only",
         SavedListXml("workflow=\"withdrawal\" withdrawalType=\"discard\"", "copy",
                      "<entry barcode=\"w1\" readyForDeletion=\"true\"></entry>"
                      "<entry barcode=\"w2\" readyForDeletion=\"false\"></entry><entry barcode=\"w3\"></entry>"),
         "copy", "w1x1"},
        {"another type", SavedListXml("", "shelf", "<entry barcode=\"s1\"></entry>"), "shelf", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(TSavedListUtils::IsNotFound(c.Xml));
        const auto info = TSavedListUtils::Parse(c.Xml);
        EXPECT_EQ(info->Name, "L");
        EXPECT_EQ(info->ListType, c.Type);
        EXPECT_EQ(info->TypeId, "7");
        EXPECT_EQ(info->LocationId, "10001");
        EXPECT_EQ(info->Timestamp, "2026-12-01T09:30:00");
        EXPECT_EQ(ItemsText(*info), c.Items);
    }
    // Index 3 is the withdrawal case, so a row inserted above it in the table shifts this check to
    // another list.
    const auto withdrawal = TSavedListUtils::Parse(cases[3].Xml);
    EXPECT_EQ(withdrawal->Workflow, "withdrawal");
    EXPECT_EQ(withdrawal->WithdrawalType, "discard");
}

// The attribute's name does not matter, as reason and code both match, and the element may be
// nested. What counts is the value notFound on a self-closed element: the same element written
// with a separate end tag is not a match.
TEST(SavedListUtils, NotFoundIsAnEmptyFailureElement)
{
    const struct {
        const char* Xml;
        bool NotFound;
    } cases[] = {
        {"<failure reason=\"notFound\"/>", true},
        {"<?xml version=\"1.0\"?><response><failure code=\"notFound\"/></response>", true},
        {"<failure reason=\"notFound\"></failure>", false},
        {"<failure reason=\"denied\"/>", false},
        {"<failure/>", false},
        {"not XML at all", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Xml);
        EXPECT_EQ(TSavedListUtils::IsNotFound(c.Xml), c.NotFound);
    }
}

// One document declares an entity inside itself, the other points to an external document type.
// Both must give no items, even though the second has a plain entry, and the entity's text must
// not reach the name.
TEST(SavedListUtils, ReadsNoDocumentTypesOrEntities)
{
    const std::string local =
        "<?xml version=\"1.0\"?><!DOCTYPE savedList [<!ENTITY x \"evil\">]>"
        "<savedList name=\"&x;\"><type>copy</type><entries><entry barcode=\"&x;\"></entry></entries></savedList>";
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE savedList SYSTEM \"http://127.0.0.1:9/list.dtd\">"
        "<savedList name=\"L\"><type>copy</type><entries><entry barcode=\"b\"></entry></entries></savedList>";
    for (const std::string& xml : {local, external}) {
        const auto info = TSavedListUtils::Parse(xml);
        EXPECT_TRUE(info->Items.empty());
        EXPECT_EQ(info->Name.find("evil"), std::string::npos);
    }
}

// The encoder writes a space as + and escapes even digits, so "12" becomes %31%32. The two bases
// cover an address with its final slash and one without.
TEST(SavedListUtils, TheNameIsEncodedIntoTheServicesAddress)
{
    EXPECT_EQ(TSavedListSearchForm::ListURL("https://tramu.example/", "list 12"),
              "https://tramu.example/service/savedList?name=list+%31%32");
    EXPECT_EQ(TSavedListSearchForm::ListURL("https://tramu.example/app", "a&b"),
              "https://tramu.example/app/service/savedList?name=a%26b");
}

// Runs the real window against canned answers. The actions and the fetcher are static, so SetUp
// installs them and TearDown has to remove them for the next test.
class SavedListFormTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        env_ = std::make_unique<opac_test::TSearchFormTestEnvironment>();
        connection_ = env_->AddConnection(1);
        actions_ = std::make_shared<opac_test::TRecordingSavedListActions>();
        SetSavedListActions(actions_);
        // The body is filled even when Fetched is false, which lets a test show that the window
        // ignores the body of a failed request.
        TSavedListSearchForm::SetFetcher([this](const std::string& url, std::string& body) {
            Asked.push_back(url);
            body = Answer;
            return Fetched;
        });
        // The variable must be set by now, since a std::string cannot be built from a null
        // pointer.
        labels_ = std::string(getenv("HALVEX_CONFIG_DIR")) + "/labels.lbl";
        // The temporary stream closes at the end of the statement, so the file is on disk before a
        // window checks for it.
        std::ofstream(labels_) << "template\n";
        TCatalogingRegistryInterface settings;
        settings.SetSpineLabelTemplate(labels_);
        settings.SetPatronLabelTemplate(labels_);
        // Left empty so that kind 1 runs into the missing-template message.
        settings.SetCDLabelTemplate("");
    }
    void TearDown() override
    {
        // The fetcher holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        TSavedListSearchForm::SetFetcher(nullptr);
        SetSavedListActions(nullptr);
        env_->FreeModules();
        TUiTest::TearDown();
        env_.reset();
    }
    // Stores the address in general parameter 145, where GetBaseURL looks. Until a test calls
    // this, the address counts as not configured.
    void StoreBase(const std::string& base)
    {
        connection_->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, {tp::Scalar(145, base)})));
    }
    // Whether the window is still open after OK on the name.
    bool OkLeavesOpen(int kind, const std::string& name)
    {
        auto* form = new TSavedListSearchForm(&ui::Application());
        form->SetConnection(connection_);
        form->SetListKind(kind);
        form->Show();
        form->SavedListNameEdit->SetText(name);
        Click(form->OKButton);
        // Pending events run before the open forms are listed, so that a close still in progress
        // can finish.
        ProcessEvents();
        // The form may already be freed here, so its pointer is only compared with the open ones
        // and used again only after a match.
        for (ui::TForm* open : ui::Screen().GetForms())
            if (open == form) {
                // A form left open is freed here so that it does not linger into the next call.
                ui::TComponent::Free(form);
                return true;
            }
        return false;
    }

    std::unique_ptr<opac_test::TSearchFormTestEnvironment> env_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<opac_test::TRecordingSavedListActions> actions_;
    std::string labels_;
    // Requested addresses in order; a click that stops before the fetch adds nothing.
    std::vector<std::string> Asked;
    std::string Answer;
    bool Fetched = true;
};

TEST_F(SavedListFormTest, EachKindActsOnItsListsAndThenCloses)
{
    StoreBase("http://tramu.example/discovery");
    const std::string copies = SavedListXml("", "copy", "<entry barcode=\"b1\" count=\"2\"></entry>");
    const std::string withdrawal = SavedListXml("workflow=\"withdrawal\" withdrawalType=\"discard\"", "copy",
                                                "<entry barcode=\"w1\" readyForDeletion=\"true\"></entry>");
    const std::string notReady = SavedListXml("workflow=\"withdrawal\"", "copy",
                                              "<entry barcode=\"w1\" readyForDeletion=\"false\"></entry>");
    const std::string patrons = SavedListXml("", "patron", "<entry barcode=\"p1\"></entry>");
    const char* const templateMissing = "Cannot locate the template file, please check your configuration.";
    const char* const notWithdrawal = "Sorry, this action can only be performed on a Withdrawal saved list.";
    // An empty Message means no dialog is expected and an empty Call means no action is run. The @
    // stands for the template's path, which is known only at run time.
    const struct {
        const char* Name;
        int Kind;
        std::string Xml;
        const char* Message;
        const char* Call;
    } cases[] = {
        {"spine labels", 0, copies, "", "item labels @ b1x2"},
        {"CD inserts without a template", 1, copies, templateMissing, ""},
        {"address labels of copies", 2, copies, "", ""},
        {"a patron list for any kind", 0, patrons, "", "patron labels @ p1x1"},
        {"withdrawal", 3, withdrawal, "", "withdrawal L discard w1x1"},
        {"withdrawal with nothing ready", 3, notReady, "", ""},
        {"withdrawal of another list", 3, copies, notWithdrawal, ""},
    };
    // The window must close in each case, including those that end in an error message, because
    // the list was found and parsed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        actions_->Calls.clear();
        Answer = c.Xml;
        // Queued before the click, as the message box is answered while the click is being
        // handled.
        if (*c.Message) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, c.Message);
        EXPECT_FALSE(OkLeavesOpen(c.Kind, "list 12"));
        Responder().VerifyAndClear();
        std::string call = c.Call;
        if (call.find('@') != std::string::npos) call.replace(call.find('@'), 1, labels_);
        EXPECT_EQ(actions_->Calls, *c.Call ? std::vector<std::string>{call} : std::vector<std::string>{});
    }
    EXPECT_EQ(Asked.back(), "http://tramu.example/discovery/service/savedList?name=list+%31%32");
}

// Goes through the stops in the order OKButtonClick meets them: no address, no name, list not
// found, then a failed fetch.
TEST_F(SavedListFormTest, FailuresKeepTheWindowOpen)
{
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Tramu URL is not configured.");
    EXPECT_TRUE(OkLeavesOpen(0, "list"));
    StoreBase("https://tramu.example/");
    EXPECT_TRUE(OkLeavesOpen(0, ""));
    // Neither the missing address nor the empty name may have led to a request.
    EXPECT_TRUE(Asked.empty());
    Answer = "<failure reason=\"notFound\"/>";
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Sorry, the list was not found.");
    EXPECT_TRUE(OkLeavesOpen(0, "gone"));
    // Answer still holds the not-found element, so the single expected message also shows that a
    // failed fetch discards its body.
    Fetched = false;
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "There was a problem retrieving the list, please check your Tramu Base URL.");
    EXPECT_TRUE(OkLeavesOpen(0, "list"));
    Responder().VerifyAndClear();
    // The first request is the one for "gone", since the two earlier clicks stopped before
    // fetching.
    EXPECT_EQ(Asked.front(), "https://tramu.example/service/savedList?name=gone");
    EXPECT_TRUE(actions_->Calls.empty());
}

}  // namespace
}  // namespace halvex
