// The Search window's filter dialogs without a server: what OK, Clear and
// Cancel do to the connection's filters, the date-range checks and the
// ranges sent, the year edits, and the ISBN publisher-prefix completion.

#include <gtest/gtest.h>

#include "client/opac/narrowing/filter_form.h"
#include "client/opac/narrowing/filter_lists.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/search/search_filters.h"
#include "client/opac/search/search_form_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/query.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using namespace ui::testing;
namespace tp = testing_parameters;
using opac_test::Pqf;
using tp::TItem;

// Expected both by the direct range check and by the refused OK of the keyword dialog, so a new
// wording has to be matched here.
const char* const kBeginAfterEnd = "The beginning date occurs after the ending date.";

// Tests and dialogs meet in the search filters of connection_: a test prepares them, opens a
// dialog built on the same connection, and then reads them back either as a query or as a
// fingerprint.
class FilterFormTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        env_ = std::make_unique<opac_test::TSearchFormTestEnvironment>();
        connection_ = env_->AddConnection(1);
        // Tests address list entries by position, not by id: language index 1 is French although
        // its id is 2. Reordering or adding entries here changes what those indexes mean. Nothing
        // stored here feeds the format list, which one test expects to be empty.
        connection_->StoreParameters(tp::OverTheWire(tp::Payload(
            pkGeneral, {tp::Nested(8120, {TItem{1, "eng", "English"}, TItem{2, "fre", "French"},
                                          TItem{3, "ger", "German"}}),
                        tp::Nested(8201, {TItem{"b", "Bibliographies"}, TItem{"d", "Dictionaries"}}),
                        tp::Nested(8130, {TItem{"nyu", "New York"}, TItem{"enk", "England"}})})));
        Filters().SetConnection(connection_);
    }
    void TearDown() override
    {
        // The modules go while the UI base is still up, and the environment object goes last.
        // connection_ is a plain pointer obtained from that environment and must not be used after
        // this.
        env_->FreeModules();
        TUiTest::TearDown();
        env_.reset();
    }

    // The connection hands out the abstract filters, while the tests also need members of the
    // concrete class, such as the query builders. The cast result is dereferenced at once, so the
    // connection must hold a TSearchFilters.
    TSearchFilters& Filters() { return *dynamic_cast<TSearchFilters*>(connection_->GetSearchFilters()); }

    // The query the bibliographic filters add to a search for "x".
    std::string FilteredPqf()
    {
        // Builds a query with the single leaf "@attr 1=4 x", lets the filters add their conditions
        // to it and renders the result as prefix notation. That leaf is the fixed part of each
        // expected string.
        TBERValue rpn = TBERValue::Sequence(ber_tables::RPNQuery);
        rpn[0] = TBERValue::Text(kBib1AttributeSet, TTagKind::TTbPOID);
        TBERValue data = TBERValue::Choice(1, std::move(rpn));
        // The query is given the address of data, which is declared first and so outlives it.
        TXarQuery query(&data);
        TXarAttributesPlusTerm& leaf = query.AddAttributesPlusTerm(kOperatorAnd);
        leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, 4));
        leaf.GetTerm().SetText("x");
        Filters().ApplyBibliographicFilters(query);
        return Pqf(query.GetRoot());
    }

    // A fingerprint of everything the keyword dialog edits.
    std::string FilterState()
    {
        // An upper-case letter marks a selected entry, so French alone gives "lLl" for the
        // languages. The loop bounds match the three languages, two natures and two places stored
        // in SetUp; an entry added there is not covered until its bound grows too.
        TSearchFilters& f = Filters();
        std::string state;
        for (int i = 0; i < 3; ++i) state += f.IsLanguageSelected(i) ? "L" : "l";
        for (int i = 0; i < 2; ++i) state += f.IsNatureSelected(i) ? "N" : "n";
        for (int i = 0; i < 2; ++i) state += f.IsPlaceSelected(i) ? "P" : "p";
        state += f.IncludeLanguage ? "+" : "-";
        state += f.IncludePlace ? "+" : "-";
        state += " " + f.PublicationYearFrom + "-" + f.PublicationYearThrough + " " + f.ContextYearFrom + "-" +
                 f.ContextYearThrough;
        // The dates are printed as day numbers with six decimals, fine enough to show a difference
        // of one minute, which is about 0.000694 of a day.
        state += " " + std::to_string(f.BibCreateDate.Use) + std::to_string(f.BibCreateDate.From) + "/" +
                 std::to_string(f.BibCreateDate.To);
        state += " " + std::to_string(f.BibModifyDate.Use) + std::to_string(f.BibModifyDate.From) + "/" +
                 std::to_string(f.BibModifyDate.To);
        return state;
    }

    std::unique_ptr<opac_test::TSearchFormTestEnvironment> env_;
    TConnection* connection_ = nullptr;
};

TEST_F(FilterFormTest, DateRangesPassUnlessTheyBeginAfterTheyEnd)
{
    const TDateTime day = EncodeDate(2026, 3, 5);
    // The second case begins at 18:00 and ends at 06:00 of the same day, yet passes, because the
    // check compares whole days and not times. The last case shows that the order of an unchecked
    // range does not matter.
    const struct {
        const char* Name;
        bool Use;
        TDateTime Begin, End;
        bool Passes;
    } cases[] = {
        {"one day", true, day, day, true},
        {"one day at different times", true, day + 0.75, day + 0.25, true},
        {"in order", true, day, day + 30, true},
        {"reversed", true, day + 1, day, false},
        {"reversed but not used", false, day + 1, day, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The message is announced for the refused case alone, and verifying inside the loop ties
        // a missing message to the case named by the trace.
        if (!c.Passes) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kBeginAfterEnd);
        EXPECT_EQ(CheckFilterDateRange(c.Use, c.Begin, c.End), c.Passes);
        Responder().VerifyAndClear();
    }
}

TEST_F(FilterFormTest, AOneDayRangeIsSentFromMidnightToOneMinuteBeforeTheNext)
{
    const TDateTime day = EncodeDate(2026, 3, 5);
    // Both ends are noon, so the expected 0000 and 2359 can come only from the rounding in
    // FilterDateRange. In the query, relation 2=4 means greater than or equal and 2=2 less than or
    // equal, which makes both ends inclusive.
    Filters().BibCreateDate = FilterDateRange(true, day + 0.5, day + 0.5);
    EXPECT_EQ(FilteredPqf(), "@and @attr 1=4 x @and @attr 1=12165 @attr 2=4 202603050000 "
                             "@attr 1=12165 @attr 2=2 202603052359");
}

TEST_F(FilterFormTest, ListsComeFromTheParametersAndShowTheStoredSelections)
{
    // The filters are set before the form is built because its constructor reads them into the
    // controls. Index 2 is German.
    Filters().SetLanguageSelected(2, true);
    Filters().IncludeLanguage = false;
    Filters().PublicationYearFrom = "1990";
    auto* form = new TOPACFilterForm(&ui::Application(), connection_);
    EXPECT_EQ(form->LanguageListBox->GetItems().GetCount(), 3);
    EXPECT_EQ(form->LanguageListBox->GetItems().Get(1), "French");
    EXPECT_EQ(form->NatureOfContentsListBox->GetItems().Get(1), "Dictionaries");
    EXPECT_EQ(form->PlaceListBox->GetItems().Get(0), "New York");
    EXPECT_EQ(form->FormatListBox->GetItems().GetCount(), 0);
    EXPECT_TRUE(form->LanguageListBox->GetSelected(2));
    EXPECT_FALSE(form->LanguageListBox->GetSelected(0));
    EXPECT_TRUE(form->LanguageExcRadio->GetChecked());
    // IncludePlace was left alone, so this shows the default of including, next to the language
    // filter switched to excluding.
    EXPECT_TRUE(form->PlaceIncRadio->GetChecked());
    EXPECT_EQ(form->PubDate1BeginEdit->GetText(), "1990");
    // The created range is not in use, and its date pickers stay disabled until its box is
    // checked.
    EXPECT_FALSE(form->RecordCreateModifyFiltersFrame->CreateDateBegin->GetEnabled());
    ui::TComponent::Free(form);
}

TEST_F(FilterFormTest, ExcludingTwoLanguagesJoinsTheirAlternativesWithAndNot)
{
    // The handler is registered before ShowModal, which does not return until the dialog closes;
    // the handler plays the user while the dialog is open and has to close it.
    Responder().ExpectForm("TOPACFilterForm", [](ui::TForm& shown) {
        auto& form = dynamic_cast<TOPACFilterForm&>(shown);
        form.LanguageListBox->SetSelected(0, true);
        form.LanguageListBox->SetSelected(1, true);
        form.LanguageExcRadio->SetChecked(true);
        Click(form.OkBtn);
    });
    auto* form = new TOPACFilterForm(&ui::Application(), connection_);
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    ui::TComponent::Free(form);
    // Both languages sit under one @or below a single @not, so a record in either language is
    // excluded. The terms are the codes eng and fre, not the names shown in the list or the ids.
    EXPECT_EQ(FilteredPqf(), "@not @attr 1=4 x @or @attr 1=54 eng @attr 1=54 fre");
}

TEST_F(FilterFormTest, ClearThenCancelLeavesTheFiltersAsTheyWere)
{
    // These values differ from the cleared state, so a Clear that reached the filters would change
    // the fingerprint taken below.
    Filters().SetLanguageSelected(1, true);
    Filters().SetPlaceSelected(0, true);
    Filters().IncludePlace = false;
    Filters().PublicationYearFrom = "1900";
    Filters().ContextYearThrough = "2000";
    Filters().BibCreateDate = FilterDateRange(true, EncodeDate(2020, 1, 1), EncodeDate(2020, 2, 1));
    const std::string before = FilterState();
    Responder().ExpectForm("TOPACFilterForm", [](ui::TForm& shown) {
        auto& form = dynamic_cast<TOPACFilterForm&>(shown);
        // Clear resets the controls while the dialog stays open; the expectations that follow read
        // controls, and the filters are compared after Cancel.
        Click(form.ClearBtn);
        EXPECT_FALSE(form.LanguageListBox->GetSelected(1));
        EXPECT_TRUE(form.PlaceIncRadio->GetChecked());
        EXPECT_EQ(form.PubDate1BeginEdit->GetText(), "");
        EXPECT_FALSE(form.RecordCreateModifyFiltersFrame->UseCreateDateCheckbox->GetChecked());
        Click(form.CancelBtn);
    });
    auto* form = new TOPACFilterForm(&ui::Application(), connection_);
    EXPECT_EQ(form->ShowModal(), ui::mrCancel);
    ui::TComponent::Free(form);
    EXPECT_EQ(FilterState(), before);
}

TEST_F(FilterFormTest, ARefusedOkWritesNothingSoCancelKeepsTheFilters)
{
    const std::string before = FilterState();
    Responder().ExpectForm("TOPACFilterForm", [this](ui::TForm& shown) {
        auto& form = dynamic_cast<TOPACFilterForm&>(shown);
        // The message comes up while the dialog is open, as a result of the OK click below, so it
        // is announced from inside the form's handler.
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kBeginAfterEnd);
        form.LanguageListBox->SetSelected(0, true);
        form.PubDate1BeginEdit->SetText("1950");
        // Both ranges are in use but just the modify range is reversed, by one day. A save that
        // wrote the list, the year or the create range before checking the modify range would
        // leave traces in the fingerprint.
        TRecordCreateModifyFiltersFrame& frame = *form.RecordCreateModifyFiltersFrame;
        frame.UseCreateDateCheckbox->SetChecked(true);
        frame.UseModifyDateCheckbox->SetChecked(true);
        frame.ModifyDateBegin->SetDate(EncodeDate(2024, 5, 2));
        frame.ModifyDateEnd->SetDate(EncodeDate(2024, 5, 1));
        Click(form.OkBtn);
        // With no modal result the dialog stays open after the refusal, which lets the user
        // correct the dates or, as here, cancel.
        EXPECT_EQ(form.GetModalResult(), ui::mrNone);
        Click(form.CancelBtn);
    });
    auto* form = new TOPACFilterForm(&ui::Application(), connection_);
    EXPECT_EQ(form->ShowModal(), ui::mrCancel);
    ui::TComponent::Free(form);
    EXPECT_EQ(FilterState(), before);
}

TEST_F(FilterFormTest, YearEditsTakeDigitsAndBackspaceOnly)
{
    auto* form = new TOPACFilterForm(&ui::Application(), connection_);
    // The form is shown without a modal loop and its pending events are processed, so the edits
    // are ready to take typed keys.
    form->Show();
    ProcessEvents();
    Type(form->PubDate1BeginEdit, "19a8x4-");
    EXPECT_EQ(form->PubDate1BeginEdit->GetText(), "1984");
    // The publication year stops at four characters, so the 5 and 6 are dropped.
    Type(form->PubDate1EndEdit, "198456");
    EXPECT_EQ(form->PubDate1EndEdit->GetText(), "1984");
    // The context year has room for five digits; the minus sign, the space and the letters are
    // filtered out. Backspace has to get through the same key filter, as the next key press
    // checks.
    Type(form->DateRangeBeginEdit, "-12000 BC");
    EXPECT_EQ(form->DateRangeBeginEdit->GetText(), "12000");
    PressKey(form->DateRangeBeginEdit, ui::vk::Back);
    EXPECT_EQ(form->DateRangeBeginEdit->GetText(), "1200");
    ui::TComponent::Free(form);
}

TEST_F(FilterFormTest, HeadingFiltersOfferThePublisherPrefixDateOnlyForPublishers)
{
    for (int use : {12163, 1003}) {
        SCOPED_TRACE(use);
        // Both passes share the filters of one connection. Without this reset the range stored for
        // 12163 would still be in use in the second pass and fail its last expectation.
        Filters().PublisherPrefixCreateDate = {};
        const TDateTime day = EncodeDate(2025, 6, 9);
        Responder().ExpectForm("THeadingKWSearchFiltersForm", [&](ui::TForm& shown) {
            auto& form = dynamic_cast<THeadingKWSearchFiltersForm&>(shown);
            EXPECT_EQ(form.PublisherPrefixCreateDateGroupBox->GetVisible(), use == 12163);
            form.RecordCreateModifyFiltersFrame->UseCreateDateCheckbox->SetChecked(true);
            form.RecordCreateModifyFiltersFrame->CreateDateBegin->SetDate(day);
            form.RecordCreateModifyFiltersFrame->CreateDateEnd->SetDate(day);
            // The box is checked in both passes, even when its group is hidden. For 1003 the range
            // must still not be stored, so the use attribute decides and not the box alone.
            form.PublisherPrefixUseCreateDateCheckbox->SetChecked(true);
            EXPECT_TRUE(form.PublisherPrefixCreateDateBegin->GetEnabled());
            Click(form.OkBtn);
        });
        auto* form = new THeadingKWSearchFiltersForm(&ui::Application(), connection_);
        // The attribute has to be set before the form is shown, since showing it settles whether
        // the publisher group is visible.
        form->SetUseAttribute(use);
        EXPECT_EQ(form->ShowModal(), ui::mrOk);
        ui::TComponent::Free(form);
        EXPECT_TRUE(Filters().HeadingCreateDate.Use);
        // The stored beginning equals the plain date because it is taken at 00:00.
        EXPECT_EQ(Filters().HeadingCreateDate.From, day);
        EXPECT_EQ(Filters().PublisherPrefixCreateDate.Use, use == 12163);
    }
}

TEST_F(FilterFormTest, ListDialogsWriteSelectionsOnOkOnlyAndClearTouchesTheDialog)
{
    connection_->StoreParameters(tp::OverTheWire(tp::Payload(
        pkGeneral, {tp::Nested(26, {TItem{7, "Children"}, TItem{9, "Reference"}}),
                    tp::Nested(8202, {TItem{41, "fin", "Finnish"}, TItem{42, "swe", "Swedish"}})})));
    // The group and language lists read the current connection.
    SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    Filters().SetCollectionGroupSelected(1, true);
    Responder().ExpectForm("TCollectionCodesFilterForm", [](ui::TForm& shown) {
        auto& form = dynamic_cast<TCollectionCodesFilterForm&>(shown);
        EXPECT_EQ(form.CollectionCodeListBox->GetItems().Get(0), "Children");
        EXPECT_TRUE(form.CollectionCodeListBox->GetSelected(1));
        Click(form.ClearBtn);
        EXPECT_FALSE(form.CollectionCodeListBox->GetSelected(1));
        Click(form.CancelBtn);
    });
    auto* groups = new TCollectionCodesFilterForm(&ui::Application(), connection_);
    groups->ShowModal();
    ui::TComponent::Free(groups);
    EXPECT_TRUE(Filters().IsCollectionGroupSelected(1));
    // The id 9 is in the filters although the dialog was cancelled: filling the list stores the
    // ids, and OK is needed just for the selections.
    EXPECT_EQ(Filters().GetCollectionGroupId(1), 9);

    Responder().ExpectForm("TLanguageFiltersForm", [](ui::TForm& shown) {
        auto& form = dynamic_cast<TLanguageFiltersForm&>(shown);
        EXPECT_EQ(form.LanguagesList->GetItems().Get(1), "Swedish (swe)");
        form.LanguagesList->SetSelected(1, true);
        Click(form.OkBtn);
    });
    auto* languages = new TLanguageFiltersForm(&ui::Application(), connection_);
    EXPECT_EQ(languages->ShowModal(), ui::mrOk);
    ui::TComponent::Free(languages);
    EXPECT_FALSE(Filters().IsHeadingLanguageSelected(0));
    EXPECT_TRUE(Filters().IsHeadingLanguageSelected(1));
    // The query carries the id 42 of the second language, not its position 1 or its code swe.
    EXPECT_EQ(Pqf(Filters().BuildHeadingLanguageNode().get()), "@attr 1=12157 42");
    SetCurrentConnectionProvider(nullptr);
}

TEST_F(FilterFormTest, CircularFiltersSetTheSwitchesAndStatusesOfTheirSource)
{
    SetCircularStatusSource([](TConnection*) { return TCodedNames{{"Draft", 1}, {"Sent", 2}}; });
    Responder().ExpectForm("TQelCircularFiltersForm", [](ui::TForm& shown) {
        auto& form = dynamic_cast<TQelCircularFiltersForm&>(shown);
        form.NoOrderCheckbox->SetChecked(true);
        form.StatusListBox->SetSelected(1, true);
        Click(form.OkBtn);
    });
    auto* form = new TQelCircularFiltersForm(&ui::Application(), connection_);
    form->ShowModal();
    ui::TComponent::Free(form);
    // The source is kept in a static variable that outlives the test, so it is emptied here to
    // keep these statuses out of later dialogs.
    SetCircularStatusSource(nullptr);
    EXPECT_TRUE(Filters().NoOrders);
    EXPECT_FALSE(Filters().NoCirculars);
    // Row 1 is "Sent", whose code is 2; the query is built from the code that was stored when the
    // list was filled.
    EXPECT_EQ(Pqf(Filters().BuildCircularStatusNode().get()), "@attr 1=12155 2");
}

TEST_F(FilterFormTest, PublisherPrefixesGetTheirIndustryCodeAndHyphens)
{
    const TCodedNames codes = {{"Books", 978}, {"", 979}};
    // "978123456" first becomes "978-123456" and then "978-123-456", while "97812" is too short
    // for the second hyphen. A prefix that already has two hyphens is left alone, "979" gets no
    // trailing hyphen, and fewer than three characters are not looked up at all.
    const struct {
        const char* Prefix;
        const char* Completed;
    } cases[] = {
        {"97812", "978-12"},
        {"978123456", "978-123-456"},
        {"978-12-3456", "978-12-3456"},
        {"979", "979"},
        {"97", "97"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Prefix);
        std::string prefix = c.Prefix;
        EXPECT_TRUE(TISBNPrefixIndustryCodeSelectionForm::CompleteISBNPrefix(prefix, codes));
        EXPECT_EQ(prefix, c.Completed);
    }
    Responder().VerifyAndClear();
}

TEST_F(FilterFormTest, APrefixWithoutACodeAsksForTheIndustry)
{
    const TCodedNames codes = {{"Books", 978}, {"", 979}};
    Responder().ExpectForm("TISBNPrefixIndustryCodeSelectionForm", [](ui::TForm& shown) {
        // "123" is not among the codes, so the dialog opens. An entry without a name is listed by
        // its code alone.
        auto& form = dynamic_cast<TISBNPrefixIndustryCodeSelectionForm&>(shown);
        EXPECT_EQ(form.IndustryComboBox->GetItems().Get(0), "978 - Books");
        EXPECT_EQ(form.IndustryComboBox->GetItems().Get(1), "979");
        form.IndustryComboBox->SetItemIndex(1);
        Click(form.OKButton);
    });
    std::string prefix = "12345";
    EXPECT_TRUE(TISBNPrefixIndustryCodeSelectionForm::CompleteISBNPrefix(prefix, codes));
    // The chosen code gives "979-12345", and the second hyphen then goes in after the seventh
    // character.
    EXPECT_EQ(prefix, "979-123-45");

    Responder().ExpectForm("TISBNPrefixIndustryCodeSelectionForm", ui::mrCancel);
    // The accepted call changed the string, so it is set back before checking that a cancelled
    // dialog leaves it alone.
    prefix = "12345";
    EXPECT_FALSE(TISBNPrefixIndustryCodeSelectionForm::CompleteISBNPrefix(prefix, codes));
    EXPECT_EQ(prefix, "12345");

    // With no codes to choose from, an error message takes the place of the dialog and the prefix
    // is refused.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Please configure at least one Industry Code in the Wemble.");
    EXPECT_FALSE(TISBNPrefixIndustryCodeSelectionForm::CompleteISBNPrefix(prefix, {}));
    Responder().VerifyAndClear();
}

}  // namespace
}  // namespace halvex
