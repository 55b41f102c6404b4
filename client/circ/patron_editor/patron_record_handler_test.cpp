// The patron editors' shared save pieces: the records-by-state search, the
// institution stamp, removing blocks, the reading of the server's answer,
// and the "Add Patron Block" dialog.

#include <gtest/gtest.h>

#include "client/cat/catalogue_services.h"
#include "client/circ/patron_editor/add_patron_block_form.h"
#include "client/circ/patron_editor/patron_record_handler.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_test_support.h"
#include "client/opac/opac_test_support.h"
#include "client/protocol/cat/es_test_support.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using server::DataField;

// Builds the search without running it and returns its query in prefix notation, so the tests can
// compare whole queries as text.
std::string StateQuery(const TSearchByState& criteria)
{
    auto connection = std::make_shared<search_test::TFakeConnection>();
    TAPISearchPtr search = criteria.BuildSearch(connection);
    return opac_test::Pqf(search->GetSearchRequest().GetQuery().GetRoot());
}

// Covers the terms a search puts in its query, their fixed order, the defaults of a fresh criteria
// object and the request around the query.
TEST(PatronSearchByState, TermsInFieldOrder)
{
    TSearchByState only;
    only.RecordKey = "4711 105";
    // With only the key set there is a single term and no @and. The key is quoted here because it
    // contains a blank; the plain 105 further down is not.
    EXPECT_EQ(StateQuery(only), "@attr 1=7 \"4711 105\"");

    TSearchByState all;
    all.RecordKey = "105";
    all.CatalogedBy = "jdoe";
    all.State = 2;
    all.RecordTypes = "Patron";
    all.HasStartDate = true;
    all.StartDate = EncodeDate(2026, 1, 5);
    all.HasEndDate = true;
    all.EndDate = EncodeDate(2026, 12, 31);
    // Six terms are joined by five leading @and operators. Both dates use attribute 1=3 and differ
    // in the relation: 2=4 for the start and 2=2 for the end, with the dates written as year,
    // month and day without separators.
    EXPECT_EQ(StateQuery(all), "@and @and @and @and @and @attr 1=7 105 @attr 1=1 jdoe @attr 1=2001 2 "
                               "@attr 1=2003 Patron @attr 2=4 @attr 1=3 20260105 @attr 2=2 @attr 1=3 20261231");
    const TSearchByState copy(all);
    // The copy must give the same query, so a criterion that got lost in copying would show up
    // here.
    EXPECT_EQ(StateQuery(copy), StateQuery(all));

    TSearchByState fresh;
    // The default state is -1, and the first query above shows that it adds no state term.
    EXPECT_EQ(fresh.State, -1);
    EXPECT_FALSE(fresh.HasStartDate);
    // The start date is preset to the current time although HasStartDate is false. The comparison
    // has a tolerance because the clock moves on between the two readings.
    EXPECT_NEAR(fresh.StartDate, Now(), 1.0);

    auto connection = std::make_shared<search_test::TFakeConnection>();
    TAPISearchPtr search = only.BuildSearch(connection);
    EXPECT_EQ(search->GetSearchRequest().GetString(2), "IR-Extend-1");
    EXPECT_EQ(search->GetSearchRequest().GetString(1), "RecordStates");
    EXPECT_EQ(search->GetSearchRequest().GetQuery().GetAttributeSet(), "1.2.840.10003.3.3");
    EXPECT_EQ(search->GetWindowCount(), 20u);
}

// Checks the tag list and then the stamping, with one field for each situation: 100 is not on the
// list, 245 is on it and has no $5, and 500 is on it but already names a library.
TEST(PatronTransformerTest, InstitutionGoesOnQualifyingFieldsWithoutOne)
{
    for (int tag : {15, 16, 24, 42, 245, 247, 248, 500, 501, 502, 506, 515, 541, 551})
        EXPECT_TRUE(TPatronTransformer::IsInstitutionTag(tag)) << tag;
    // Includes near misses such as 17, 503 and 550, which lie next to or between listed tags, so a
    // list widened into ranges would fail.
    for (int tag : {1, 17, 100, 270, 503, 550}) EXPECT_FALSE(TPatronTransformer::IsInstitutionTag(tag)) << tag;
    auto record = patron_test::PatronRecord({{"100", DataField("1 ", {{'a', "Reader"}})},
                                             {"245", DataField("  ", {{'a', "Note"}})},
                                             {"500", DataField("  ", {{'a', "Kept"}, {'5', "Other Library"}})}});
    TPatronTransformer::AddInstitutionName(*record, "Halvex City Library");
    EXPECT_EQ(record->FindTag(245, 0)->GetSubfield('5', 0), "Halvex City Library");
    EXPECT_EQ(record->FindTag(500, 0)->GetSubfield('5', 0), "Other Library");
    // The count matters besides the text: an added second $5 would leave the first one, and so the
    // check above, unchanged.
    EXPECT_EQ(record->FindTag(500, 0)->CountSubfields('5'), 1);
    EXPECT_EQ(record->FindTag(100, 0)->CountSubfields('5'), 0);
    // Without a connection there is no consortium.
    TPatronTransformer::AddInstitution(*record, nullptr);
    EXPECT_EQ(record->FindTag(100, 0)->CountSubfields('5'), 0);
}

// The removed list receives the codes in the order of the calls. The note text "See me" of the
// second block does not appear in it.
TEST(PatronRemoveBlock, CodesGoToTheRemovedList)
{
    auto fields = std::make_shared<TPatronFields>();
    TRemoveBlock remove(fields);
    EXPECT_TRUE(remove.Execute(TPatronBlockFactory::CreateBlock("05")));
    EXPECT_TRUE(remove.Execute(TPatronBlockFactory::CreateBlock("NOTE", "See me")));
    EXPECT_EQ(fields->GetRemovedBlockCodes(), (std::vector<std::string>{"05", "NOTE"}));
}

// Stands in for the catalogue services and keeps the lines of the latest ShowMessages call; each
// call replaces the list before it.
class TRecordingCatalogueServices : public ICatalogueServices {
public:
    void ShowMessages(const std::vector<std::string>& lines) override { Messages = lines; }
    std::vector<std::string> Messages;
};

// Puts the recording services in place for each test. The fixture keeps its own shared pointer, so
// a test can read Messages after the handler has run.
class PatronSaveResponse : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        services_ = std::make_shared<TRecordingCatalogueServices>();
        SetCatalogueServices(services_);
    }
    void TearDown() override
    {
        // The services are set globally, so they are taken out again before the base class tears
        // down; otherwise the next test would still find this recorder.
        SetCatalogueServices(nullptr);
        TUiTest::TearDown();
    }
    std::shared_ptr<TRecordingCatalogueServices> services_;
};

// Runs one server answer per row through HandleSaveResponse and compares the result code.
TEST_F(PatronSaveResponse, EachAnswerKindGivesItsResult)
{
    using halvex::testing::ESResponseWithPackage;
    using halvex::testing::UpdateTaskPackage;
    // A plain object is enough as the window: the handler only tests it for null and hands it on
    // to the search.
    TObject window;
    // The two "barcode in use" rows differ only in the window, which shows that diagnostic 5311
    // alone does not give psCorrectPatron. 5999 is in neither list, and the last row has no record
    // result at all.
    const struct {
        const char* name;
        int updateStatus;
        std::vector<halvex::testing::TUpdateRecordSpec> records;
        bool withWindow;
        int result;
    } cases[] = {
        {"saved", 1, {{1, "4711 105 Record inserted", {}}}, true, psSaved},
        {"PIN too short", 1, {{4, "4711 105 kept", {5395}}}, true, psCorrectPatron},
        {"barcode in use", 1, {{4, "4711 105 kept", {5311}}}, true, psCorrectPatron},
        {"barcode in use, no window", 1, {{4, "4711 105 kept", {5311}}}, false, psNotSaved},
        {"reading programme", 1, {{4, "4711 105 kept", {5398}}}, true, psCorrectReading},
        {"other refusal", 1, {{4, "4711 105 kept", {5999}}}, true, psNotSaved},
        {"no task result", 1, {}, true, psNotSaved},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, since all rows share the same check.
        SCOPED_TRACE(c.name);
        TXarExtendedServicesResponse response(
            nullptr, ESResponseWithPackage(1, kUpdatePackageOid, UpdateTaskPackage(c.updateStatus, {}, c.records)));
        int searches = 0;
        EXPECT_EQ(TPatronEditorMARCHandler::HandleSaveResponse(response, c.withWindow ? &window : nullptr,
                                                               [&](TObject*, TObject*, TAPISearch*) { ++searches; }),
                  c.result);
        Responder().VerifyAndClear();
    }
    // A saved record the server names without an id cannot be shown.
    Responder().ExpectMessage(ui::mrOk, "The server did not provide a record ID.  Cannot show the record.");
    TXarExtendedServicesResponse anonymous(
        nullptr, ESResponseWithPackage(1, kUpdatePackageOid, UpdateTaskPackage(1, {}, {{1, "", {}}})));
    // The record status is the one of the "saved" row, yet the result is psNotSaved, because the
    // handler gives up before judging the outcome when it has no id.
    EXPECT_EQ(TPatronEditorMARCHandler::HandleSaveResponse(anonymous, &window, nullptr), psNotSaved);
    Responder().VerifyAndClear();
}

// A refusal the user can correct still has its messages listed: first the general line, then one
// for the diagnostic.
TEST_F(PatronSaveResponse, RefusalMessagesAreListed)
{
    TXarExtendedServicesResponse response(
        nullptr, halvex::testing::ESResponseWithPackage(1, kUpdatePackageOid,
                                                halvex::testing::UpdateTaskPackage(1, {}, {{4, "4711 105 kept", {5311}}})));
    TObject window;
    TPatronEditorMARCHandler::HandleSaveResponse(response, &window, nullptr);
    EXPECT_EQ(services_->Messages, (std::vector<std::string>{"Record Update failed", "diag 5311"}));
}

// Gives the dialog tests three assignable block codes, read from circulation parameter 19 as the
// client reads them.
class AddPatronBlockTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Served before the code list is created and asked, so that the list finds the three
        // codes.
        connection_.Source.Serve(pkCirculation,
                                 testing_parameters::Nested(19, {testing_parameters::TItem{"01", "Card reported lost", 1},
                                                                 testing_parameters::TItem{"NOTE", "See the note", 1},
                                                                 testing_parameters::TItem{"17", "Library 17", 1}}));
        codes_ = std::make_unique<TBlockCodeList>(&connection_);
        codes_->ListAssignable(items_);
    }
    // Declared before codes_, which holds a pointer to it: members are destroyed in reverse order,
    // so the list goes first.
    testing_parameters::TFakeConnection connection_;
    std::unique_ptr<TBlockCodeList> codes_;
    ui::TStringList items_;
};

// Walks through the dialog with codes of both kinds, then opens it without codes, and last checks
// the rule for notes directly.
TEST_F(AddPatronBlockTest, FlagCodesTakeNoNoteAndAddReturnsTheChoice)
{
    auto* dialog = ui::Create<TAddPatronBlockForm>(&ui::Application());
    dialog->SetBlockCodes(items_);
    bool flagNoteOff = false, systemNoteOff = false, otherNoteOn = false;
    // This runs while the dialog is shown modally. What it sees is stored in the flags and checked
    // after ShowModal has returned.
    Responder().ExpectForm("TAddPatronBlockForm", [&](ui::TForm&) {
        // The first code is selected on show: "01" is a flag.
        flagNoteOff = dialog->BlockCombo->GetItemIndex() == 0 && !dialog->NoteEdit->GetEnabled() &&
                      !dialog->NoteLabel->GetEnabled() && dialog->AddBtn->GetEnabled();
        // The items follow the order in which the codes were served: index 0 is "01", 1 is "NOTE"
        // and 2 is "17". ApplySelection is called after each change of index to bring the note
        // field up to date.
        dialog->BlockCombo->SetItemIndex(2);
        dialog->ApplySelection();
        systemNoteOff = !dialog->NoteEdit->GetEnabled();
        dialog->BlockCombo->SetItemIndex(1);
        dialog->ApplySelection();
        otherNoteOn = dialog->NoteEdit->GetEnabled();
        dialog->NoteEdit->SetText("Call before lending");
        ui::testing::Click(dialog->AddBtn);
    });
    EXPECT_EQ(dialog->ShowModal(), ui::mrOk);
    EXPECT_TRUE(flagNoteOff);
    EXPECT_TRUE(systemNoteOff);
    EXPECT_TRUE(otherNoteOn);
    // The choice is read from the form's own fields after it has closed, so the form may be freed
    // only after these checks.
    EXPECT_EQ(dialog->BlockCode, "NOTE");
    EXPECT_EQ(dialog->BlockNote, "Call before lending");
    ui::TComponent::Free(dialog);

    // No codes are set on this one, so there is nothing to add and both the button and the note
    // field must stay disabled.
    auto* empty = ui::Create<TAddPatronBlockForm>(&ui::Application());
    Responder().ExpectForm("TAddPatronBlockForm", [&](ui::TForm&) {
        EXPECT_FALSE(empty->AddBtn->GetEnabled());
        EXPECT_FALSE(empty->NoteEdit->GetEnabled());
    }, ui::mrCancel);
    EXPECT_EQ(empty->ShowModal(), ui::mrCancel);
    ui::TComponent::Free(empty);

    // The limit lies between 25 and 26: the numbers tried up to 25 take no note, while 26, 99 and
    // a code that is not a number do.
    for (const char* code : {"0", "5", "17", "25"}) EXPECT_FALSE(TAddPatronBlockForm::TakesNote(code)) << code;
    for (const char* code : {"26", "99", "NOTE"}) EXPECT_TRUE(TAddPatronBlockForm::TakesNote(code)) << code;
}

}  // namespace
}  // namespace halvex
