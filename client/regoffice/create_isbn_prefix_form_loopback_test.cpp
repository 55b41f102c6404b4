// The ISBN prefix window over the stand-in server's registration-office
// profile: the ranges of an industry and country in order, a prefix asked
// twice listed once with its element padded, the prefixes handed to the
// window it adds to, and the letters mode listing the record's prefixes.

#include "client/regoffice/create_isbn_prefix_form.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/cat/editor/editor_isbn_prefixes.h"
#include "client/protocol/records/typed_tags.h"
#include "client/regoffice/regoffice_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "utilities/language/language_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

// Checks the static text helpers alone, so it needs neither a window nor a server.
TEST(ISBNPrefixTexts, RangesArePaddedAndSortedAndElementsPadded)
{
    std::vector<std::pair<std::string, int>> ranges = {{TCreateISBNPrefixForm::RangeText(5, 9), 2},
                                                       {TCreateISBNPrefixForm::RangeText(10, 49), 1},
                                                       {TCreateISBNPrefixForm::RangeText(0, 4), 3},
                                                       {"x - 1", 9}};
    // "x - 1" has no leading number and sorts as -1, ahead of "00 - 04" with 0. The ids must move
    // with their texts, since the form later takes them by row.
    TCreateISBNPrefixForm::SortRanges(ranges);
    EXPECT_EQ(ranges, (std::vector<std::pair<std::string, int>>{{"x - 1", 9}, {"00 - 04", 3}, {"05 - 09", 2},
                                                                 {"10 - 49", 1}}));
    // The cases cover a padded element after one dash and after two, blanks around the prefix, and
    // an element of two digits that must stay unchanged.
    for (const auto& [granted, shown] : std::vector<std::pair<std::string, std::string>>{
             {"962-7", "962-07"}, {" 962-5 ", "962-05"}, {"979-988-10", "979-988-10"}, {"979-10-3", "979-10-03"}})
        EXPECT_EQ(TCreateISBNPrefixForm::ShownPrefix(granted), shown) << granted;
}

// Keeps one entry per call, so a test sees how often the form called as well as what it passed. It
// is not a component, so a form opened for it through the installed windows belongs to the
// application.
class RecordingAdder : public IISBNPrefixAdder {
public:
    void AddPrefixes(const std::vector<std::string>& lines) override { Added.push_back(lines); }
    std::vector<std::vector<std::string>> Added;
};

// Gives each test a server, a logged-in connection and a publisher record with two 920 prefixes.
class CreateISBNPrefixWindow : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterTypedTagClasses();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        server_.emplace();
        connection_ = regoffice_testing::LogInToRegistrationOffice(*server_, handler_);
        // The handler is a member of the fixture but is registered globally, so TearDown has to
        // unregister it before the fixture goes.
        SetConnectionHandler(&handler_);
        record_ = MakePartial<TMARCRec>();
        // The tag texts below mark their subfields with this backslash.
        record_->SetSubfieldDelimiter('\\');
        record_->SetLeaderChar(7, 'z');
        record_->AppendTag("160", "  ", "\\a Lotus Press");
        record_->AppendTag("920", "  ", "\\a 962-10");
        record_->AppendTag("920", "  ", "\\a 962-11");
    }
    // Takes things down from the outside in: windows first, as they use the connection, then the
    // global registrations, the connection and at last the server. The loops also remove windows
    // left open by a test that stopped early.
    void TearDown() override
    {
        while (ui::TForm* form = FindFormByClass("TCreateISBNPrefixForm")) ui::TComponent::Free(form);
        while (ui::TForm* form = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(form);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        TUiTest::TearDown();
        language_.reset();
    }
    // Sets connection and record before the mode, because SetMode builds the caption from the
    // first and, in mode 1, the list from the second. The form is not shown, so BeforeShow does
    // not run; TearDown frees it.
    TCreateISBNPrefixForm* NewWindow(int mode)
    {
        auto* form = ui::Create<TCreateISBNPrefixForm>(&ui::Application());
        form->SetConnection(connection_);
        form->SetRecord(*record_);
        form->SetMode(mode);
        return form;
    }
    static std::vector<std::string> Items(ui::TStrings& items)
    {
        std::vector<std::string> all;
        for (int i = 0; i < items.GetCount(); ++i) all.push_back(items.Get(i));
        return all;
    }

    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TPartialPtr<TMARCRec> record_;
};

// The caption names the connection by its description, as the other
// windows' captions do, not by its entry's name.
TEST_F(CreateISBNPrefixWindow, TheCaptionNamesTheConnectionAsTheOtherWindowsDo)
{
    // Name and Info differ on purpose: if the caption took the name, the comparison below would
    // fail.
    TConnectionSettings entry;
    entry.Name = "Local server";
    entry.Info = "Halvex Demo Library";
    entry.Address = "127.0.0.1";
    entry.Port = server_->Port();
    TConnection* described = handler_.AddConnection(entry, false);
    for (const int mode : {0, 1}) {
        auto* form = ui::Create<TCreateISBNPrefixForm>(&ui::Application());
        form->SetConnection(described);
        form->SetRecord(*record_);
        form->SetMode(mode);
        EXPECT_EQ(form->GetCaption(), std::string(mode == 0 ? "Create ISBN Prefix" : "Generate Letters") +
                                          " - Halvex Demo Library");
        // Each form is freed before the next is made, and both are gone before the connection they
        // point to is freed.
        ui::TComponent::Free(form);
    }
    handler_.FreeConnection(described);
}

TEST_F(CreateISBNPrefixWindow, APrefixAskedTwiceIsListedOnceAndAddedThroughTheAdder)
{
    // 5 and 6 are taken: the range's next free element is 7.
    server::TIsoRecord taken;
    // A second publisher's record in the catalogue holds the two elements, written without
    // padding.
    taken.Leader = "00000nz  a2200000n  4500";
    taken.Fields.push_back({"160", server::DataField("  ", {{'a', "Taken House"}})});
    for (const char* prefix : {"962-5", "962-6"}) taken.Fields.push_back({"920", server::DataField("  ", {{'a', prefix}})});
    server_->Catalogue().LoadRecords(server::BuildIso(taken));

    TCreateISBNPrefixForm* form = NewWindow(0);
    RecordingAdder adder;
    form->SetAdder(&adder);
    EXPECT_EQ(form->GetCaption(), "Create ISBN Prefix - halvex");
    EXPECT_EQ(Items(form->IndustryCombo->GetItems()), (std::vector<std::string>{"978 - Bookland", "979 - Bookland 979"}));
    // The answer is set up before the click that raises the message. Nothing is selected yet, so
    // all three codes are -1.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select an industry, country and range.");
    form->GetPrefixBtnClick(nullptr);

    form->IndustryCombo->SetItemIndex(0);
    // The handler is called by hand after setting the index, so that FillRanges runs here. With
    // only the industry chosen it clears the ranges and stops.
    form->IndustryCombo->OnChange(form->IndustryCombo);
    EXPECT_EQ(form->RangeCombo->GetItems().GetCount(), 0) << "no country yet";
    form->CountryCombo->SetItemIndex(0);
    form->CountryCombo->OnChange(form->CountryCombo);
    EXPECT_EQ(Items(form->RangeCombo->GetItems()), (std::vector<std::string>{"00 - 04", "05 - 09", "10 - 49"}));
    // Row 1 is "05 - 09" only because the ranges were sorted, so this also checks that row and
    // range id still match.
    form->RangeCombo->SetItemIndex(1);
    form->GetPrefixBtnClick(nullptr);
    // Nothing has been saved between the two requests, so 7 is still free. The second answer is
    // dropped because "07" is already among the form's elements.
    form->GetPrefixBtnClick(nullptr);
    EXPECT_EQ(Items(form->PrefixListBox->GetItems()), std::vector<std::string>{"962-07"});
    EXPECT_TRUE(form->PrefixListBox->GetSelected(0));

    form->AddToAuthorityBtnClick(nullptr);
    // No row was selected by the test: GetPrefixBtnClick selected the new one itself.
    EXPECT_EQ(adder.Added, (std::vector<std::vector<std::string>>{{"962-07"}}));
    // The prefix stays listed but unselected, and both buttons must then refuse with their own
    // message.
    form->PrefixListBox->SetSelected(0, false);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Please select at least one prefix to add to the authority record.");
    form->AddToAuthorityBtnClick(nullptr);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Please select at least one prefix to continue with letter(s).");
    form->OutputLetterBtnClick(nullptr);
    form->ClearBtnClick(nullptr);
    EXPECT_EQ(form->PrefixListBox->GetItems().GetCount(), 0);
    // The three messages are the ones expected above, so the repeated prefix and the clearing
    // raised none.
    EXPECT_EQ(Responder().Messages().size(), 3u);
}

TEST_F(CreateISBNPrefixWindow, TheLettersModeListsTheRecordsPrefixes)
{
    TCreateISBNPrefixForm* form = NewWindow(1);
    EXPECT_EQ(form->GetCaption(), "Generate Letters - halvex");
    EXPECT_EQ(Items(form->PrefixListBox->GetItems()), (std::vector<std::string>{"962-10", "962-11"}));
    EXPECT_FALSE(form->AddToAuthorityBtn->GetVisible());
    // The letters mode doesn't load the selection lists at all.
    EXPECT_EQ(form->IndustryCombo->GetItems().GetCount(), 0);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select an industry, country and range.");
    // The button is hidden, so its handler is called directly. With empty combos it must stop at
    // the message and ask for no prefix.
    form->GetPrefixBtnClick(nullptr);
}

// The program's windows for the record view and the editor: a record of
// state 2 gets no letters.
TEST_F(CreateISBNPrefixWindow, TheInstalledWindowsOpenForARecord)
{
    InstallISBNPrefixWindows();
    RecordingAdder adder;
    // State 2 must disable the letter button, while the window still opens in mode 0.
    ISBNPrefixWindows().ShowCreateISBNPrefixForRecord(*record_, adder, 2);
    auto* form = dynamic_cast<TCreateISBNPrefixForm*>(FindFormByClass("TCreateISBNPrefixForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetMode(), 0);
    EXPECT_FALSE(form->OutputLetterBtn->GetEnabled());
    // The first form is freed so that the next search by class can only find the second.
    ui::TComponent::Free(form);
    ISBNPrefixWindows().ShowCreateISBNPrefix(*record_);
    form = dynamic_cast<TCreateISBNPrefixForm*>(FindFormByClass("TCreateISBNPrefixForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetMode(), 1);
    // This way of opening takes no record state, so the button stays enabled.
    EXPECT_TRUE(form->OutputLetterBtn->GetEnabled());
    // Removes the global registration so that it doesn't carry over into later tests.
    SetISBNPrefixWindows(nullptr);
}

}  // namespace
}  // namespace halvex
