// The patron editor without a server: the factory's choice, loading and
// writing every control, the checks and their messages, Submit enabling,
// the first page, the close question, Check Zip, notes, blocks and history.

#include "client/circ/patron_editor/patron_editor.h"

#include <gtest/gtest.h>

#include "client/circ/patron_editor/add_patron_block_form.h"
#include "client/circ/patron_editor/patron_editor_test_support.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_history.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "platform/ui/actions.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using namespace patron_editor_test;
using ui::mrCancel;
using ui::mrOk;
using ui::mrYes;
using ui::TControl;
using ui::TForm;
using ui::TGroupBox;
using ui::TMsgDlgType;
using ui::TVirtualNode;
using ui::testing::Click;
using ui::testing::ProcessEvents;
using ui::testing::Type;

// SetUp connects with the default parameters. A test that needs other values calls Connect again
// with a map of parameter number to value, and does so before it opens the editor.
class PatronEditorTest : public TPatronEditorTestBase {
protected:
    void SetUp() override
    {
        TPatronEditorTestBase::SetUp();
        Connect();
    }

    // A patron with a value in every control the editor shows.
    static IPatronFieldsPtr FullPatron()
    {
        // Each call builds a new object. WriteFields changes the object the editor was given, so a
        // test can call this again to get an untouched patron to compare with.
        auto f = std::make_shared<TPatronFields>();
        f->SetTitle("Dr.");
        f->SetFirstName("Ada");
        f->SetMiddleName("M.");
        f->SetLastName("Reader");
        f->SetSuffix("Jr.");
        f->SetGender("F");
        f->SetPatronType("C");
        f->SetInCareOf(true);
        f->SetInCareOfTitle("Mrs.");
        f->SetInCareOfFirstName("Eve");
        f->SetInCareOfLastName("Reader");
        f->SetRegisteringLibraryName("Main Library");
        f->SetHomeLibraryName("County Library");
        // The two flags are opposite on purpose, yet both boxes end up unchecked: the valid name
        // box shows the negated value, the name display box the value itself.
        f->SetValidName(true);
        f->SetNameDisplay(false);
        f->SetKeepHistory(true);
        f->SetNonLibraryUse("a");
        f->SetRecordPermission("r");
        // The first line goes to the street box and the second to the apartment box. The secondary
        // address below has one line only, which leaves its apartment box empty.
        f->GetPrimaryStreetLines() = {"1 Library Lane", "Flat 2"};
        f->SetPrimaryPostalCode("10001");
        f->SetPrimaryCity("Halvex City");
        f->SetPrimaryState("HX");
        f->SetPrimaryCounty("Central");
        f->SetPrimaryCountry("Halvexia");
        f->SetPrimaryAddressMiscellaneous("Ring twice");
        f->GetSecondaryStreetLines() = {"9 Summer Road"};
        f->SetSecondaryCity("Old Mill");
        f->SetPrimaryPhone("5551234");
        // Needed by the communication preference below: with a preference for text messages and no
        // cell phone, WriteFields returns 16 instead of 0.
        f->SetCellPhone("5559876");
        f->SetPrimaryEmail("ada@example.org");
        f->SetSecondaryEmail("ada@work.example.org");
        f->SetSecondaryEmailDisabled(true);
        // This is an index into the preference list Paper, E-mail, Text, Text and E-mail, so 2 is
        // shown as Text.
        f->SetCommunicationPreference(2);
        f->SetProxyNotification(1);
        // The text and the date disagree on purpose. The birthdate box must show the text, 1980,
        // and not today's date from the next line.
        f->SetBirthdateText("1980");
        f->SetBirthdate(Date());
        f->GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode("P0001"));
        f->SetAlternateBarcode("ALT7");
        f->SetPassword("1234");
        // The loaded password is the one the record came with. It stays at this value when a new
        // password is typed, so the two can differ after WriteFields.
        f->SetLoadedPassword("1234");
        // Registration lies before expiry, which the date check wants for an existing patron.
        // Equal or reversed dates would make WriteFields return 14.
        f->SetRegistrationDate(Date() - 30);
        f->SetExpirationDate(Date() + 300);
        f->AddNote("500", "Print on notices", "Display to public and alert to note presence", "Likes maps", "");
        f->AddBlock("30", "Card reported lost");
        f->SetPassportNumber("X123");
        // A passport date is set and a visa date is not, so one check box must come up ticked and
        // the other clear.
        f->SetPassportExpirationDate(Date() + 1000);
        f->SetCorporateName("");
        f->SetAffiliation("Student");
        f->SetAcademicMiscellaneous("Evening classes");
        f->GetHistory()->SetCreatedDate("20200101");
        f->GetHistory()->SetCreatedOperator("alice");
        return f;
    }

    static void Leave(TControl* control)
    {
        if (control->OnExit) control->OnExit(control);
    }
};

TEST_F(PatronEditorTest, FactoryChoosesByParameter141AndTheRegistry)
{
    struct TCase {
        int parameter;
        bool internal2, internal3;
        TPatronEditorFactory::TVariant expected;
    };
    using V = TPatronEditorFactory::TVariant;
    // For 0 and 1 alike, Internal2 alone gives the standard editor and Internal3 alone the
    // customer editor. With 2 there is no editor even when both flags are set, and none with -1
    // when both are off.
    const TCase cases[] = {
        {0, true, false, V::Standard}, {0, false, true, V::Customer}, {1, false, true, V::Customer},
        {1, true, false, V::Standard}, {2, true, true, V::None},      {-1, false, false, V::None},
    };
    int customerCalls = 0;
    // Stands in for the customer editor and only counts its calls. It holds a reference to the
    // local counter, so it has to be taken out again before the test returns.
    TPatronEditorFactory::SetCustomerEditor([&](TPartialPtr<TMARCRec>, bool, bool) { ++customerCalls; });
    TOPACRegistryInterface registry;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.parameter) + (c.internal2 ? " 2" : "") + (c.internal3 ? " 3" : ""));
        Connect({{141, tp::Flat(141, c.parameter)}});
        registry.SetHalvexInternal2(c.internal2);
        registry.SetHalvexInternal3(c.internal3);
        EXPECT_EQ(TPatronEditorFactory::ChooseVariant(), c.expected);
        // The counter runs on through all cases, so each case looks at the difference. At most one
        // of the two editors may open, and for None neither does.
        const int before = customerCalls;
        TPatronEditorFactory::NewPatron(nullptr);
        EXPECT_EQ(OpenEditors().size(), c.expected == V::Standard ? 1u : 0u);
        EXPECT_EQ(customerCalls - before, c.expected == V::Customer ? 1 : 0);
    }
    // Ends the factory's hold on the lambda, whose reference to customerCalls would dangle once
    // this function returns.
    TPatronEditorFactory::SetCustomerEditor(nullptr);
    // The last case leaves both flags off, so they are switched on again here.
    registry.SetHalvexInternal2(true);
    registry.SetHalvexInternal3(true);
}

TEST_F(PatronEditorTest, LoadFieldsSetsEveryControl)
{
    TPatronEditor* w = EditFields(FullPatron());
    struct TText {
        const char* name;
        std::string actual, expected;
    };
    // Expected values are what the user reads, not what is stored: preference 2 becomes Text,
    // proxy notification 1 becomes Subordinate notified first, permission r becomes Read by
    // another library. The password box holds 1234 while the header shows five asterisks whatever
    // the length.
    const TText texts[] = {
        {"title", w->TitleCombo->GetText(), "Dr."},
        {"first", w->FirstNameEdit->GetText(), "Ada"},
        {"last", w->LastNameEdit->GetText(), "Reader"},
        {"suffix", w->SuffixComboBox->GetText(), "Jr."},
        {"gender", w->GenderCombo->GetText(), "F"},
        {"in care of", w->InCareOfFirstNameEdit->GetText(), "Eve"},
        {"type", w->PatronTypeSelectionFrame->GetSelectedType()->GetCode(), "C"},
        {"registering", w->RegisteringLibraryCombo->GetText(), "Main Library"},
        {"home", w->HomeLibraryCombo->GetText(), "County Library"},
        {"street", w->StreetAddressEdit->GetText(), "1 Library Lane"},
        {"apartment", w->PrimaryAddressAptEdit->GetText(), "Flat 2"},
        {"zip", w->ZipEdit->GetText(), "10001"},
        {"city", w->PrimaryCityCombo->GetText(), "Halvex City"},
        {"county", w->PrimaryCountyCombo->GetText(), "Central"},
        {"misc", w->MiscInfoEdit->GetText(), "Ring twice"},
        {"second street", w->SecondaryAddressEdit->GetText(), "9 Summer Road"},
        {"second apartment", w->SecondaryAddressAptEdit->GetText(), ""},
        {"phone", w->PrimaryPhoneEdit->GetText(), "5551234"},
        {"email", w->EmailEdit->GetText(), "ada@example.org"},
        {"preference", w->CommunicationPreferenceCombo->GetText(), "Text"},
        {"proxy", w->ProxyNotifyComboBox->GetText(), "Subordinate notified first"},
        {"permission", w->PermissionComboBox->GetText(), "Read by another library"},
        {"birthdate", w->BirthdateEdit->GetText(), "1980"},
        {"barcode", w->BarcodeEdit->GetText(), "P0001"},
        {"alternate barcode", w->AltBarcodeEdit->GetText(), "ALT7"},
        {"password", w->PasswordEdit->GetText(), "1234"},
        {"passport", w->PassportNumberEdit->GetText(), "X123"},
        {"affiliation (the one entry)", w->AffiliationComboBox->GetText(), "Student"},
        {"academic misc", w->MiscellaneousEdit->GetText(), "Evening classes"},
        {"name header", w->NameValue->GetCaption(), "Dr. Ada M. Reader Jr."},
        {"address header", w->AddressValue->GetCaption(), "1 Library Lane Flat 2"},
        {"password header", w->PasswordValue->GetCaption(), "*****"},
    };
    // Uses EXPECT with the row's name, so one run reports every control that is wrong instead of
    // stopping at the first.
    for (const TText& t : texts) EXPECT_EQ(t.actual, t.expected) << t.name;
    struct TFlag {
        const char* name;
        bool actual, expected;
    };
    // Several rows test a rule rather than a copied value: the in-care-of group is shown because
    // the flag is set, the company group is hidden, and the affiliation list is disabled although
    // it holds a value.
    const TFlag flags[] = {
        {"in care of shown", w->AlternateNamesGroupBox->GetVisible(), true},
        {"company hidden", w->CompanyGroupBox->GetVisible(), false},
        {"valid name is negated", w->ValidNameCheckBox->GetChecked(), false},
        {"name display as read", w->NameDisplayCheckBox->GetChecked(), false},
        {"keep history", w->KeepHistoryCheckBox->GetChecked(), true},
        {"non-library use", w->NonLibraryUseCheckBox->GetChecked(), true},
        {"primary e-mail enabled", w->PrimaryEmailDisabledLabel->GetVisible(), false},
        {"secondary e-mail disabled", w->SecondaryEmailDisabledLabel->GetVisible(), true},
        {"verified for an existing patron", w->IdVerifiedCheckBox->GetChecked(), true},
        {"barcode box follows", w->BarcodeGroupBox->GetEnabled(), true},
        {"passport date checked", w->PassportExpirationDateCheck->GetChecked(), true},
        {"visa date unchecked", w->VisaExpirationDateCheck->GetChecked(), false},
        {"expiry shown", w->ExpirationDate->GetVisible(), true},
        {"academic lists off without 87", w->AffiliationComboBox->GetEnabled(), false},
    };
    for (const TFlag& t : flags) EXPECT_EQ(t.actual, t.expected) << t.name;
    // Column 3 of the note tree is the content. In the block tree, column 0 is the name found for
    // the code, here Lost card for 30, and column 1 is the note.
    EXPECT_EQ(w->NoteTree->GetText(w->NoteTree->GetRoot(0), 3), "Likes maps");
    EXPECT_EQ(w->BlockTree->GetText(w->BlockTree->GetRoot(0), 0), "Lost card");
    EXPECT_EQ(w->BlockTree->GetText(w->BlockTree->GetRoot(0), 1), "Card reported lost");
    // Filling the controls must not count as an edit, or closing an untouched patron would ask
    // about unsaved changes.
    EXPECT_FALSE(w->IsEdited());
}

TEST_F(PatronEditorTest, WriteFieldsGivesBackWhatWasLoaded)
{
    IPatronFieldsPtr fields = FullPatron();
    TPatronEditor* w = EditFields(fields);
    // 0 means that no check failed. The values are written back into the same fields object that
    // was loaded, which is why the expected patron is built afresh below.
    ASSERT_EQ(w->WriteFields(), 0);
    IPatronFieldsPtr expected = FullPatron();
    patron_test::SaveAsTheEditorsDo(*expected);
    // The secondary street goes out as two lines, the libraries with their
    // numbers, and both option flags set.
    expected->GetSecondaryStreetLines().push_back("");
    // FullPatron gives only the library names. The editor adds the number of the chosen entry,
    // 20000 for County Library and 10000 for Main Library.
    expected->SetHomeLibraryNumber("20000");
    expected->SetRegisteringLibraryNumber("10000");
    expected->SetHasCompanyName(true);
    // Comparing the difference with an empty text makes a failure print what differs, not just
    // that something does.
    EXPECT_EQ(patron_test::DescriptionDifference(patron_test::Describe(*fields), patron_test::Describe(*expected)),
              "");
}

TEST_F(PatronEditorTest, LoadAndSubmitKeepTheNameFlagsOfTheRecord)
{
    // All four combinations are run, since the valid name box is negated and the display box is
    // not. A mix-up of the two would pass when only one combination is tried.
    for (bool validName : {false, true})
        for (bool nameDisplay : {false, true}) {
            SCOPED_TRACE(std::string(validName ? "valid " : "") + (nameDisplay ? "display" : ""));
            IPatronFieldsPtr source = FullPatron();
            source->SetValidName(validName);
            source->SetNameDisplay(nameDisplay);
            TPatronConverter converter(connection_->Get());
            TPartialPtr<TMARCRec> record = converter.ToMARC(*source, false, true, true);
            // Kept as text before the editor gets its own clone of the record, so later changes to
            // the clone cannot reach it.
            const std::string before = patron_test::ControlTextOf(*record, 8);
            TPatronEditor* w = TPatronEditor::EditPatron(record->Clone(), true);
            // The boxes are compared with the fields the editor read from the record, not with the
            // source patron: one negated, the other as it is.
            EXPECT_EQ(w->ValidNameCheckBox->GetChecked(), !w->GetFields()->GetValidName());
            EXPECT_EQ(w->NameDisplayCheckBox->GetChecked(), w->GetFields()->GetNameDisplay());
            ASSERT_EQ(w->WriteFields(), 0);
            // Carries the written fields into the editor's own record, which completes the way
            // from record to controls and back.
            converter.UpdateMARC(*w->GetRecord(), *w->GetFields(), 0, false);
            const std::string after = patron_test::ControlTextOf(*w->GetRecord(), 8);
            // Guards the two reads below: index 17 needs at least 18 characters. An ASSERT is used
            // so that a short field ends the test before they run.
            ASSERT_GE(after.size(), 18u);
            // Positions 12 and 17 of the 008 text must come out as they went in, for each
            // combination of the two flags.
            EXPECT_EQ(after[12], before[12]);
            EXPECT_EQ(after[17], before[17]);
            FreeEditors();
        }
}

TEST_F(PatronEditorTest, FiveAsterisksKeepTheStoredPasswords)
{
    for (bool hideAlternate : {false, true}) {
        SCOPED_TRACE(hideAlternate ? "alternate hidden" : "alternate shown");
        Connect({{178, tp::Flat(178, hideAlternate ? 1 : 0)}});
        IPatronFieldsPtr fields = FullPatron();
        // The plain passwords are empty and only encrypted values exist, so the editor has no
        // password text that it could show.
        fields->SetPassword("");
        fields->SetLoadedPassword("");
        fields->SetEncryptedPassword("TOKEN-1");
        fields->SetEncryptedAlternatePassword("TOKEN-2");
        TPatronEditor* w = EditFields(fields);
        EXPECT_EQ(w->PasswordEdit->GetText(), "*****");
        EXPECT_EQ(w->AltPasswordEdit->GetText(), "*****");
        EXPECT_EQ(w->PasswordValue->GetCaption(), "*****");
        // Parameter 178 only hides the alternate box. The box is still filled with asterisks, so
        // the stored value is kept in either case.
        EXPECT_EQ(w->AltPasswordEdit->GetVisible(), !hideAlternate);
        ASSERT_EQ(w->WriteFields(), 0);
        // Untouched asterisks must not be taken as a new password. The plain values stay empty,
        // the loaded ones become the marker for an encrypted value, and the tokens are left as
        // they were.
        EXPECT_EQ(fields->GetPassword(), "");
        EXPECT_EQ(fields->GetAlternatePassword(), "");
        EXPECT_EQ(fields->GetLoadedPassword(), kEncryptedValueMarker);
        EXPECT_EQ(fields->GetEncryptedPassword(), "TOKEN-1");
        EXPECT_EQ(fields->GetLoadedAlternatePassword(), kEncryptedValueMarker);
        EXPECT_EQ(fields->GetEncryptedAlternatePassword(), "TOKEN-2");
        FreeEditors();
    }
    // Typed "*****" over a plain password counts as unchanged too; anything
    // else replaces it.
    IPatronFieldsPtr fields = FullPatron();
    // This time the plain password 1234 is known and stands in the box before the asterisks are
    // typed over it.
    TPatronEditor* w = EditFields(fields);
    w->PasswordEdit->SetText("*****");
    ASSERT_EQ(w->WriteFields(), 0);
    EXPECT_EQ(fields->GetPassword(), "1234");
    w->PasswordEdit->SetText("4321");
    ASSERT_EQ(w->WriteFields(), 0);
    // The new password replaces the old one, while the loaded password keeps 1234, so both are at
    // hand after the write.
    EXPECT_EQ(fields->GetPassword(), "4321");
    EXPECT_EQ(fields->GetLoadedPassword(), "1234");
}

TEST_F(PatronEditorTest, ChecksGiveTheirCodesAndALaterOneWins)
{
    struct TCase {
        const char* name;
        // Applied to an editor holding a patron that passes every check, so the code returned
        // comes from this change alone.
        std::function<void(TPatronEditor&)> change;
        int code;
    };
    // For the libraries, index -1 means nothing is chosen, while index 0 is the entry None. A
    // missing home library gives 1, but None is accepted as a choice.
    const TCase cases[] = {
        {"nothing wrong", [](TPatronEditor&) {}, 0},
        {"no home library", [](TPatronEditor& w) { w.HomeLibraryCombo->SetItemIndex(-1); }, 1},
        {"no registering library", [](TPatronEditor& w) { w.RegisteringLibraryCombo->SetItemIndex(-1); }, 2},
        {"home library None is accepted", [](TPatronEditor& w) { w.HomeLibraryCombo->SetItemIndex(0); }, 0},
        {"e-mail preference without e-mail",
         [](TPatronEditor& w) {
             w.CommunicationPreferenceCombo->SetItemIndex(1);
             // A single blank counts as no e-mail address, just as an empty box does.
             w.EmailEdit->SetText(" ");
         },
         15},
        {"text preference without cell phone",
         [](TPatronEditor& w) {
             w.CommunicationPreferenceCombo->SetItemIndex(2);
             w.CellPhoneEdit->SetText("");
         },
         16},
        {"both missing: 16 overwrites 15",
         [](TPatronEditor& w) {
             // Text and E-mail needs both values. With both missing, 15 is set first and then 16,
             // and the caller sees only the last one.
             w.CommunicationPreferenceCombo->SetItemIndex(3);
             w.EmailEdit->SetText("");
             w.CellPhoneEdit->SetText("");
         },
         16},
        {"same day registration and expiry",
         [](TPatronEditor& w) {
             // Expiry must be later than registration for an existing patron. The same day already
             // gives 14.
             w.RegistrationDate->SetDate(Date());
             w.ExpirationDate->SetDate(Date());
         },
         14},
        {"14 overwrites 2",
         [](TPatronEditor& w) {
             // Two faults at once: the missing library gives 2, then expiry one day before
             // registration gives 14. The checks go on after a failure, so the later code is
             // returned.
             w.RegisteringLibraryCombo->SetItemIndex(-1);
             w.ExpirationDate->SetDate(w.RegistrationDate->GetDate() - 1);
         },
         14},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPatronEditor* w = EditFields(FullPatron());
        c.change(*w);
        EXPECT_EQ(w->WriteFields(), c.code);
        FreeEditors();
    }
}

TEST_F(PatronEditorTest, SameDayDatesAreAcceptedForANewPatron)
{
    TPatronEditor* w = TPatronEditor::NewPatron(nullptr, 1, true);
    // The same two dates give 14 for an existing patron. For a new one they are no fault.
    w->RegistrationDate->SetDate(Date());
    w->ExpirationDate->SetDate(Date());
    // Index 1 is the first real library, as index 0 is None. With both libraries chosen, codes 1
    // and 2 cannot hide the result of the date check.
    w->RegisteringLibraryCombo->SetItemIndex(1);
    w->HomeLibraryCombo->SetItemIndex(1);
    EXPECT_EQ(w->WriteFields(), 0);
    // The hidden expiry starts at today, not at a fixed date.
    EXPECT_EQ(static_cast<long long>(w->GetFields()->GetExpirationDate()), static_cast<long long>(Date()));
}

TEST_F(PatronEditorTest, NoneAsRegisteringLibraryIsRefusedInTheCustomerDatabaseMode)
{
    for (bool customer : {false, true}) {
        SCOPED_TRACE(customer ? "customer" : "standard");
        // Parameter 156 is the only difference between the two rounds. It has to be set before the
        // editor is opened.
        Connect({{156, tp::Flat(156, customer ? 1 : 0)}});
        TPatronEditor* w = EditFields(FullPatron());
        // Picks the entry None. With 156 on, this gives 2, the same code as no choice at all;
        // otherwise it passes.
        w->RegisteringLibraryCombo->SetItemIndex(0);
        EXPECT_EQ(w->WriteFields(), customer ? 2 : 0);
        FreeEditors();
    }
}

TEST_F(PatronEditorTest, ACheckShowsItsPageAndMessageAndSendsNothing)
{
    TPatronEditor* w = EditFields(FullPatron());
    // Preference E-mail with an empty address makes WriteFields return 15, the check whose message
    // is expected below.
    w->CommunicationPreferenceCombo->SetItemIndex(1);
    w->EmailEdit->SetText("");
    // The answer is set up before the action runs, since the message appears while
    // SaveRecordActionExecute is still on its way.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "The communication preference selected requires an email address, please correct.");
    w->SaveRecordActionExecute(nullptr);
    // The editor moves to page 3, where the user can correct the value. It is not waiting for a
    // reply, as nothing was sent, and the window stays open.
    EXPECT_EQ(w->PatronPageControl->GetActivePageIndex(), 3);
    EXPECT_FALSE(w->AwaitingResponse);
    EXPECT_EQ(OpenEditors().size(), 1u);
}

TEST_F(PatronEditorTest, SubmitIsEnabledOnlyWithEveryRequiredHeaderValue)
{
    struct TCase {
        const char* name;
        std::map<int, TBERValue> parameters;
        std::function<void(TPatronEditor&)> change;
        bool enabled;
    };
    // Setting a text from code does not leave the control, so the exit handlers of last name and
    // state are called by hand. The password's is left out on purpose, and each case decides about
    // it.
    const auto fill = [](TPatronEditor& w) {
        w.FirstNameEdit->SetText("Ada");
        w.LastNameEdit->SetText("Reader");
        w.LastNameEdit->OnExit(nullptr);
        w.PatronTypeSelectionFrame->SelectByCode("A");
        w.StreetAddressEdit->SetText("1 Library Lane");
        w.PrimaryCityCombo->SetText("Halvex City");
        w.StateCombo->SetText("HX");
        w.StateCombo->OnExit(nullptr);
        w.BarcodeEdit->SetText("P0099");
        w.PasswordEdit->SetText("1234");
    };
    // Called last in most cases, because leaving the password box makes the editor look at all
    // required values again.
    const auto leavePassword = [](TPatronEditor& w) { w.PasswordEdit->OnExit(nullptr); };
    // The second case has the same values as the first and still stays disabled: being filled in
    // is not enough, the password box must have been left once.
    const TCase cases[] = {
        {"all given, password left once", {}, [&](TPatronEditor& w) { fill(w); leavePassword(w); }, true},
        {"password never left", {}, fill, false},
        {"last name of blanks",
         {},
         [&](TPatronEditor& w) {
             fill(w);
             leavePassword(w);
             // The button was enabled by the two calls above. A last name of blanks counts as
             // empty and must disable it again.
             w.LastNameEdit->SetText("   ");
             w.LastNameEdit->OnExit(nullptr);
         },
         false},
        {"no patron type",
         {},
         [&](TPatronEditor& w) {
             fill(w);
             leavePassword(w);
             w.PatronTypeSelectionFrame->PatronTypeCombo->SetItemIndex(-1);
             // Changing the index from code is followed here by a direct call, so that the button
             // is worked out again without the type.
             w.UpdateSubmitButton();
         },
         false},
        {"no barcode",
         {},
         [&](TPatronEditor& w) {
             fill(w);
             // Emptied before the password box is left, so the check made on leaving it already
             // sees the missing barcode.
             w.BarcodeEdit->SetText("");
             leavePassword(w);
         },
         false},
        {"no state while it is required",
         {},
         [&](TPatronEditor& w) {
             fill(w);
             // The exit handler of the state box ran earlier, in fill, with HX still there.
             // Leaving the password box alone must be enough to notice that the state is gone.
             w.StateCombo->SetText("");
             leavePassword(w);
         },
         false},
        {"no state while 132 is off",
         {{132, tp::Flat(132, 0)}},
         [&](TPatronEditor& w) {
             // The same steps as in the case before, but with parameter 132 off the empty state no
             // longer holds back Submit.
             fill(w);
             w.StateCombo->SetText("");
             leavePassword(w);
         },
         true},
        {"no phone while 112 requires it",
         {{112, tp::Flat(112, 1)}},
         [&](TPatronEditor& w) { fill(w); leavePassword(w); },
         false},
        {"no zip while 160 requires it",
         {{160, tp::Flat(160, 1)}},
         [&](TPatronEditor& w) { fill(w); leavePassword(w); },
         false},
        {"empty password while 113 requires it",
         {{113, tp::Flat(113, 1)}},
         [&](TPatronEditor& w) {
             // Leaving the box does not make up for an empty password while 113 is on.
             fill(w);
             w.PasswordEdit->SetText("");
             leavePassword(w);
         },
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Connect(c.parameters);
        TPatronEditor* w = TPatronEditor::NewPatron(nullptr, 1, true);
        // A new patron starts with Submit disabled under every set of parameters, so an enabled
        // button below is the result of the change.
        EXPECT_FALSE(w->SaveRecordAction->GetEnabled());
        c.change(*w);
        EXPECT_EQ(w->SaveRecordAction->GetEnabled(), c.enabled);
        FreeEditors();
    }
}

TEST_F(PatronEditorTest, FirstPageOfAnExistingPatronFallsBackWhenItsGroupIsHidden)
{
    struct TCase {
        int page;
        bool hideGroup;
        int shown;
    };
    // An index outside the pages selects none.
    const TCase cases[] = {{3, false, 3}, {7, false, 7}, {7, true, 0}, {8, true, 0},
                           {9, true, 0},  {10, true, 0}, {12, false, -1}, {-2, false, -1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + (c.hideGroup ? " hidden" : ""));
        Connect({{130, tp::Flat(130, c.page)}});
        TPatronEditor* w = EditFields(FullPatron());
        // In page order from 7 on, so that page minus 7 is the index: page 8, for example, takes
        // entry 1, the passport group. Rows with hideGroup must therefore keep to pages 7 to 10.
        TGroupBox* groups[] = {w->BlocksGroupBox, w->PassportGroupBox, w->AcademicGroupBox, w->CorporateNameGroupBox};
        if (c.hideGroup) groups[c.page - 7]->SetVisible(false);
        // Called by hand after the group is hidden, because this is where the first page is
        // picked.
        w->FormShow(nullptr);
        EXPECT_EQ(w->PatronPageControl->GetActivePageIndex(), c.shown);
        FreeEditors();
    }
    // The connection still has parameter 130 at -2 from the last case, which selects no page for
    // an existing patron. A new patron opens on page 0 all the same.
    TPatronEditor* fresh = TPatronEditor::NewPatron(nullptr, 1, true);
    EXPECT_EQ(fresh->PatronPageControl->GetActivePageIndex(), 0);
}

TEST_F(PatronEditorTest, ClosingAsksAfterAnyEditAndNotWithoutOne)
{
    struct TCase {
        const char* name;
        // Makes one change in the shown editor. The changes come by different ways, through
        // typing, a click or a handler, and each must mark the patron as edited.
        std::function<void(TPatronEditor&)> edit;
        bool asks;
    };
    const TCase cases[] = {
        {"nothing changed", [](TPatronEditor&) {}, false},
        {"e-mail typed", [](TPatronEditor& w) { Type(w.EmailEdit, "x"); }, true},
        {"a note added", [](TPatronEditor& w) { w.AddNoteButtonClick(nullptr); }, true},
        {"a block deleted",
         [](TPatronEditor& w) {
             // Delete works on the selection, so the patron's only block is selected first.
             w.BlockTree->SetSelected(w.BlockTree->GetRoot(0), true);
             w.BlockDeleteActionExecute(nullptr);
         },
         true},
        {"a box ticked", [](TPatronEditor& w) { Click(w.RecallProtectionCheckBox); }, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPatronEditor* w = EditFields(FullPatron());
        w->Show();
        c.edit(*w);
        if (c.asks) {
            // The first round answers Cancel, which must leave the editor open. The second close
            // asks again, is answered with Yes and goes through.
            Responder().ExpectMessage(mrCancel, TMsgDlgType::mtConfirmation,
                                      "The record has not been saved to the database. Do you really want to close?");
            w->Close();
            // Closing may finish only when events are handled, so they are run before the editors
            // are counted.
            ProcessEvents();
            ASSERT_EQ(OpenEditors().size(), 1u);
            Responder().ExpectMessage(mrYes, "");
        }
        w->Close();
        ProcessEvents();
        // A closed editor may be gone from the list already, or still be in it and marked as
        // released. Both count as closed.
        EXPECT_TRUE(OpenEditors().empty() || OpenEditors().front()->IsReleased());
        FreeEditors();
    }
}

TEST_F(PatronEditorTest, CheckZipOffersThePlacesOfTheCode)
{
    TPatronEditor* w = EditFields(FullPatron());
    w->ZipEdit->SetText("10001");
    w->PrimaryZipButtonClick(nullptr);
    // The zip fits three cities. All are offered and the first becomes the text, while the state
    // list holds HX just once.
    EXPECT_EQ(w->PrimaryCityCombo->GetItems().ToVector(),
              (std::vector<std::string>{"Halvex City", "Old Mill", "Riverside"}));
    EXPECT_EQ(w->PrimaryCityCombo->GetText(), "Halvex City");
    EXPECT_EQ(w->StateCombo->GetItems().ToVector(), (std::vector<std::string>{"HX"}));
    EXPECT_EQ(w->PrimaryCountyCombo->GetText(), "Central");
    EXPECT_EQ(w->PrimaryCountryCombo->GetText(), "Halvexia");
    // The look-up fills the other boxes and leaves the zip itself alone.
    EXPECT_EQ(w->ZipEdit->GetText(), "10001");

    // A trailing blank finds nothing; every box is emptied.
    w->SecondaryZipEdit->SetText("10001 ");
    // An old value is put in first, to show that a look-up without a result clears it instead of
    // keeping it.
    w->SecondaryCityCombo->SetText("Old Mill");
    w->SecondaryZipButtonClick(nullptr);
    EXPECT_EQ(w->SecondaryCityCombo->GetItems().GetCount(), 0);
    EXPECT_EQ(w->SecondaryCityCombo->GetText(), "");
    EXPECT_EQ(w->SecondaryAddressStateCombo->GetText(), "");
}

TEST_F(PatronEditorTest, NotesAreAddedCutAndDeleted)
{
    IPatronFieldsPtr fields = FullPatron();
    // Together with the 500 note of FullPatron this gives three notes, in the order 500, 503, 551.
    // The rows below count on that order.
    fields->AddNote("503", "Do not print on notices", "0", "Undelivered", "");
    fields->AddNote("551", "Do not print on notices", "0", "Fund 9", "");
    TPatronEditor* w = EditFields(fields);
    w->Show();
    ASSERT_EQ(w->NoteTree->GetRootNodeCount(), 3);
    EXPECT_EQ(w->NoteTree->GetText(w->NoteTree->GetRoot(1), 0), "Undelivered Notice");
    w->AddNoteButtonClick(nullptr);
    ASSERT_EQ(w->NoteTree->GetRootNodeCount(), 4);
    // A new note goes to the end, so with three notes before it the added one is row 3. Its cell
    // is opened for editing at once.
    TVirtualNode* added = w->NoteTree->GetRoot(3);
    EXPECT_EQ(w->NoteTree->GetText(added, 0), "General");
    EXPECT_EQ(w->NoteTree->GetText(added, 1), "Do not print on notices");
    EXPECT_EQ(w->NoteTree->GetText(added, 2), "Do not display to public and no alert to note presence");
    EXPECT_TRUE(w->NoteTree->IsEditing());
    // Ends the open edit first, so the content comes from the OnNewText call below and not from
    // the cell editor.
    w->NoteTree->CancelEditNode();
    // A 2001-byte content goes out with its first 2000 bytes.
    w->NoteTree->OnNewText(w->NoteTree, added, 3, std::string(2001, 'n'));
    // Clears what is selected, so that exactly rows 0 and 2 are deleted, the notes 500 and 551.
    // The 503 note and the added one remain.
    w->NoteTree->ClearSelection();
    w->NoteTree->SetSelected(w->NoteTree->GetRoot(0), true);
    w->NoteTree->SetSelected(w->NoteTree->GetRoot(2), true);
    w->DeleteNoteButtonClick(nullptr);
    ASSERT_EQ(w->WriteFields(), 0);
    IListPtr notes = fields->GetNotes();
    // ASSERT, because the two items are read by index next. The order is kept: 503 first, then the
    // added note, cut from 2001 to 2000 bytes.
    ASSERT_EQ(notes->Count(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<IPatronNote>(notes->GetItem(0))->GetTag(), "503");
    EXPECT_EQ(std::dynamic_pointer_cast<IPatronNote>(notes->GetItem(1))->GetContent(), std::string(2000, 'n'));

    // Display Note shows the content.
    w->NoteTree->ClearSelection();
    // After the deletion row 0 is the 503 note, whose content must appear in the message.
    w->NoteTree->SetSelected(w->NoteTree->GetRoot(0), true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Undelivered");
    w->DisplayNoteClick(nullptr);
}

TEST_F(PatronEditorTest, BlocksAreAddedThroughTheDialogAndSystemBlocksStay)
{
    IPatronFieldsPtr fields = FullPatron();
    // With block 30 of FullPatron as row 0, these two become rows 1 and 2. They are flag blocks
    // and have no note text.
    fields->AddBlock("17", "");
    fields->AddBlock("05", "");
    TPatronEditor* w = EditFields(fields);
    ASSERT_EQ(w->BlockTree->GetRootNodeCount(), 3);
    EXPECT_EQ(w->BlockTree->GetText(w->BlockTree->GetRoot(1), 0), "System Checkout Block");
    // A flag block's note cannot be edited; another block's can.
    bool allowed = true;
    w->BlockTree->OnEditing(w->BlockTree, w->BlockTree->GetRoot(2), 1, allowed);
    EXPECT_FALSE(allowed);
    // allowed comes in as false from the call above, so true here shows that the handler sets the
    // value both ways and does not just clear it.
    w->BlockTree->OnEditing(w->BlockTree, w->BlockTree->GetRoot(0), 1, allowed);
    EXPECT_TRUE(allowed);

    // Row 1 is a system block, and selecting it must disable Delete.
    w->BlockTree->SetSelected(w->BlockTree->GetRoot(1), true);
    w->BlockDeleteActionUpdate(nullptr);
    EXPECT_FALSE(w->BlockDeleteAction->GetEnabled());
    w->BlockTree->ClearSelection();
    // With nothing selected the action is enabled again: a system block in the selection disables
    // it, an empty selection does not.
    w->BlockDeleteActionUpdate(nullptr);
    EXPECT_TRUE(w->BlockDeleteAction->GetEnabled());

    // Set up before the button is clicked, as the dialog is worked from inside that call. The
    // lambda checks the choices, picks the second and adds it.
    Responder().ExpectForm("TAddPatronBlockForm", [](TForm& form) {
        auto& dialog = dynamic_cast<TAddPatronBlockForm&>(form);
        // Casting to a reference throws if another kind of form turns up. The list offers only two
        // blocks, so system blocks cannot be added by hand.
        EXPECT_EQ(dialog.BlockCombo->GetItems().ToVector(), (std::vector<std::string>{"Lost card", "Owes fees"}));
        dialog.BlockCombo->SetItemIndex(1);
        // Called by hand, since the index was set from code and not by a user's choice.
        dialog.ApplySelection();
        dialog.NoteEdit->SetText("Paid half");
        dialog.AddBtn->Click();
    });
    w->AddBlockButtonClick(nullptr);
    ASSERT_EQ(w->BlockTree->GetRootNodeCount(), 4);
    EXPECT_EQ(w->BlockTree->GetText(w->BlockTree->GetRoot(3), 0), "Owes fees");

    // Clears the selection first, so that only row 0, block 30, is deleted.
    w->BlockTree->ClearSelection();
    w->BlockTree->SetSelected(w->BlockTree->GetRoot(0), true);
    w->BlockDeleteActionExecute(nullptr);
    ASSERT_EQ(w->WriteFields(), 0);
    // Three blocks loaded, one added and one deleted leaves three. The code of the deleted block
    // is listed apart, so the removal is still known once the block itself is gone.
    EXPECT_EQ(fields->GetBlocks()->Count(), 3);
    EXPECT_EQ(fields->GetRemovedBlockCodes(), (std::vector<std::string>{"30"}));
}

TEST_F(PatronEditorTest, HistoryShowsItsBlocksOfLines)
{
    IPatronFieldsPtr fields = FullPatron();
    TPatronEditor* w = EditFields(fields);
    EXPECT_TRUE(w->HistoryList->GetVisible());
    // Only the creation data are set, so only that group appears: a title, the column names, then
    // date and operator with a tab between them.
    EXPECT_EQ(w->HistoryList->GetItems().ToVector(),
              (std::vector<std::string>{"Record Created", "Date\tOperator", "20200101\talice"}));
    // The editor's own fields object is changed and then loaded again, which must rebuild the list
    // and not add to it.
    fields->GetHistory()->SetLastChangeDate("20240101");
    fields->GetHistory()->SetLastChangeOperator("bob");
    fields->GetHistory()->SetPreviousChangeDate1("20230101");
    w->LoadFields(fields, false);
    // Groups are divided by an empty line. Previous Changes has three rows whatever is known: here
    // one has a date without an operator, and the other two are just the tab.
    EXPECT_EQ(w->HistoryList->GetItems().ToVector(),
              (std::vector<std::string>{"Most Recent Change", "Date\tOperator", "20240101\tbob", "",
                                        "Previous Changes", "Date\tOperator", "20230101\t", "\t", "\t", "",
                                        "Record Created", "Date\tOperator", "20200101\talice"}));
    // Two columns of 90 and 79 pixels, no header.
    ASSERT_EQ(w->HistoryList->GetSectionCount(), 2);
    EXPECT_EQ(w->HistoryList->GetHeader().GetSection(0).Width, 90);
    EXPECT_EQ(w->HistoryList->GetHeader().GetSection(1).Width, 79);
    EXPECT_FALSE(w->HistoryList->GetVisibleHeader());
    EXPECT_FALSE(w->HistoryList->GetVisibleLines());
    // Row 2 is the first line of data, after the title and the column names. The tab splits it
    // into two cells.
    EXPECT_EQ(w->HistoryList->GetCell(2, 0), "20240101");
    EXPECT_EQ(w->HistoryList->GetCell(2, 1), "bob");
}

// A flag block's note holds no text: its cell is grey, the others are not.
TEST_F(PatronEditorTest, FlagBlockNotesArePaintedGrey)
{
    // FullPatron brings block 30 as row 0. The blocks added here follow in order, so 17 and 05 are
    // rows 1 and 2 and CLAIM is row 3.
    IPatronFieldsPtr fields = FullPatron();
    fields->AddBlock("17", "");
    fields->AddBlock("05", "");
    fields->AddBlock("CLAIM", "Claims returned");
    TPatronEditor* w = EditFields(fields);
    const struct {
        int Row;
        bool Grey;
    } rows[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    ASSERT_EQ(w->BlockTree->GetRootNodeCount(), 4);
    for (const auto& r : rows) {
        TVirtualNode* node = w->BlockTree->GetRoot(r.Row);
        // Column 1 is the note. Silver marks it as closed to editing for the two flag blocks,
        // while the name in column 0 keeps the default style in every row.
        EXPECT_EQ(w->BlockTree->GetCellStyle(node, 1).Background, r.Grey ? ui::clSilver : ui::clDefault) << r.Row;
        EXPECT_EQ(w->BlockTree->GetCellStyle(node, 0), ui::TStringTreeCellStyle{}) << r.Row;
    }
}

// "What's This?" on each of the three pop-ups shows the help of the control
// it was opened on: the lists and the header their own, a page's controls
// their page's.
TEST_F(PatronEditorTest, WhatsThisShowsTheHelpOfTheControlThePopupWasOpenedOn)
{
    std::vector<int> shown;
    // Takes the place of the real help: it notes the context asked for, and sets callHelp to false
    // so that no viewer is started. It refers to the local list, so it must be removed at the end.
    ui::Application().OnHelp = [&](unsigned, std::intptr_t context, bool& callHelp) {
        shown.push_back(static_cast<int>(context));
        callHelp = false;
        return true;
    };
    TPatronEditor* w = EditFields(FullPatron());
    w->Show();
    // The window's own context. None of the cases below expects it, so a pop-up that fell back to
    // the window would be noticed.
    EXPECT_EQ(w->GetHelpContext(), 2213);
    for (ui::TMenuItem* item : {w->FormWhatsThisItem, w->NoteWhatsThisItem, w->BlockWhatsThisItem}) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetCaption(), "&What's This?");
    }
    // Each row gives the control, the page that must be in front for it, and its help context. The
    // header group lies outside the pages but still needs some page number, here 0.
    const struct {
        TControl* OpenedOn;
        int Page;
        int Context;
    } cases[] = {{w->NoteTree, 6, 2225}, {w->BlockTree, 7, 2227}, {w->HeaderGroupBox, 0, 2228},
                 {w->ValidNameCheckBox, 0, 2214}, {w->PassportNumberEdit, 8, 2222}};
    for (const auto& c : cases) {
        w->PatronPageControl->SetActivePageIndex(c.Page);
        ProcessEvents();
        // Emptied after the page change, so that only what the pop-up asks for is left. The
        // comparison then wants exactly one context.
        shown.clear();
        Responder().ExpectPopup("What's This?");
        ui::testing::OpenPopup(c.OpenedOn);
        EXPECT_EQ(shown, std::vector<int>{c.Context}) << c.OpenedOn->GetName();
    }
    // Removes the handler, which would otherwise outlive the list it writes to.
    ui::Application().OnHelp = nullptr;
}

TEST_F(PatronEditorTest, ALanguageChangeKeepsTheChosenCodeListEntries)
{
    TPatronEditor* w = EditFields(FullPatron());
    // Chosen in the control only and not written to the fields, so the language change has to keep
    // the index of the control itself.
    w->PermissionComboBox->SetItemIndex(2);
    w->LanguageChanged();
    EXPECT_EQ(w->CommunicationPreferenceCombo->GetItemIndex(), 2);
    EXPECT_EQ(w->ProxyNotifyComboBox->GetItemIndex(), 1);
    EXPECT_EQ(w->PermissionComboBox->GetItemIndex(), 2);
    EXPECT_EQ(w->TitleCombo->GetText(), "Dr.");
    // The list is filled with exactly four entries, so the change has replaced the old texts and
    // not added a second set.
    EXPECT_EQ(w->CommunicationPreferenceCombo->GetItems().ToVector(),
              (std::vector<std::string>{"Paper", "E-mail", "Text", "Text and E-mail"}));
}

TEST_F(PatronEditorTest, DuplicateOpensANewNumberedWindowWithoutSecrets)
{
    // The record has what a copy must not take over: its number in 001, and password data in 015
    // beside the barcode. The name in 100 is meant to be copied.
    TPatronEditor* w = TPatronEditor::EditPatron(
        patron_test::PatronRecord({{"001", "7"},
                                   {"015", server::DataField("  ", {{'a', "P0001"}, {'b', "1234"}, {'c', "TOKEN"}})},
                                   {"100", server::DataField("1 ", {{'a', "Reader"}, {'h', "Ada"}})}}),
        true);
    w->DuplicateRecordActionExecute(nullptr);
    ASSERT_EQ(OpenEditors().size(), 2u);
    // The order of the open editors is not relied on: whichever of the two is not the original is
    // the copy.
    TPatronEditor* copy = OpenEditors().front() == w ? OpenEditors().back() : OpenEditors().front();
    EXPECT_TRUE(copy->IsNew);
    EXPECT_EQ(copy->WindowNumber, 2);
    EXPECT_EQ(copy->LastNameEdit->GetText(), "Reader");
    EXPECT_EQ(copy->PasswordEdit->GetText(), "");
    // Without the 001 number the copy does not point at the original patron's record. The password
    // box is empty for the same reason: a new patron needs its own.
    EXPECT_EQ(copy->GetRecord()->FindTag(1, 0), nullptr);
    // The window number also shows in the title, so two open editors can be told apart.
    EXPECT_NE(copy->GetCaption().find(":2"), std::string::npos);
}

}  // namespace
}  // namespace halvex
