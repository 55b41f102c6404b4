// The customer patron editor without a server: the collection codes and the
// last one winning, the default secrets from the home phone, the card list,
// the header's card, the opening page, the language entry of an unknown
// code, the two self-checking edits, the blocks and the card reader.

#include "client/circ/patron_editor/patron_editor_dunq.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor_dunq_rules.h"
#include "client/circ/patron_editor/patron_editor_test_support.h"
#include "client/circ/patrons/patron_notes.h"
#include "client/circ/patron_editor/zirp_input_form.h"
#include "components/multi_column_list_box.h"
#include "components/tree_edit_links.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/date_time.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace patron_editor_test;
using ui::TVirtualNode;

// Works the editor's controls as a user would, then looks at the returned code, the fields and the
// messages. A typical test takes Valid, a patron that passes the checks, opens it with Open,
// changes something and calls the method under test directly. Window and test share one fields
// object, so what CollectFields writes is read back through the test's own pointer. Where a
// collection must not reach the server, a deliberate failure, such as a joined box without
// details, stops it. Expected messages are announced to Responder before the call that shows them.
constexpr const char* kCardA = "29001000000013";
constexpr const char* kCardB = "29001000000021";

// Types: "H" needs a guarantor and an HKID; "D" needs the three documents.
std::map<int, TBERValue> DunqParameters(std::map<int, TBERValue> more = {})
{
    // The five numbers before the 14 are the flags that GuarantorRequired reads, in the order 1 to
    // 5: "H" sets 1 and 2, "D" sets 3, 4 and 5, and "A" none.
    std::map<int, TBERValue> all{
        {13, tp::Nested(13, {TItem{"H", "HKID holder", "0", 0, 1, 1, 0, 0, 0, 14},
                             TItem{"D", "Documents", "0", 0, 0, 0, 1, 1, 1, 14},
                             TItem{"A", "Adult", "0", 0, 0, 0, 0, 0, 0, 14}})},
        {24, tp::Nested(24, {TItem{"SCH", "School"}, TItem{"LIB", "Library"}})},
        {25, tp::Nested(25, {TItem{"CW", "Central and Western"}, TItem{"YT", "Yau Tsim Mong"}})},
    };
    // A number given by the caller replaces the default of that number; a plain insert would keep
    // the default.
    for (auto& [number, value] : more) all.insert_or_assign(number, value);
    return all;
}

// Gives a test temporary user folders, a connection with the parameters above and a valid patron.
// Tests may leave windows open, since TearDown frees the remaining editors.
class PatronEditorDunqTest : public TPatronEditorTestBase {
protected:
    void SetUp() override
    {
        TPatronEditorTestBase::SetUp();
        ASSERT_TRUE(folders_.Made());
        Connect(DunqParameters());
    }
    void TearDown() override
    {
        // Editors go before the base class's TearDown, so they are not left open while it cleans
        // up; other forms are left alone.
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* editor = dynamic_cast<TPatronEditorDunq*>(form)) ui::TComponent::Free(editor);
        TPatronEditorTestBase::TearDown();
    }

    // A patron that passes every check.
    static IPatronFieldsPtr Valid()
    {
        // Type "H" requires the HKID and the guarantor, so both are filled, and the two HKIDs
        // differ to avoid code 12. Preference 0 needs neither e-mail nor cell phone.
        auto f = std::make_shared<TPatronFields>();
        f->SetTitle("Mr.");
        f->SetLastName("Chan Tai Man");
        f->SetChineseName("陳大文");
        f->SetChineseTitle("先生");
        f->SetPatronType("H");
        f->SetHomeLibraryName("Main Library");
        f->SetRegisteringLibraryName("Main Library");
        f->GetPrimaryStreetLines() = {"1 Harbour Road"};
        f->SetPrimaryPhone("2345-6701");
        f->SetCommunicationPreference(0);
        f->SetRegistrationDate(Date() - 400);
        f->SetExpirationDate(Date() + 300);
        f->SetHKID("A1234563");
        f->GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode(kCardA));
        f->SetGuarantorTitle("Mr.");
        f->SetGuarantorName("Chan Siu Ming");
        f->SetGuarantorHKID("C6688991");
        f->SetPIN("1357");
        f->SetPassword("secret");
        return f;
    }

    // The test frees the returned window, or leaves that to TearDown. LoadFields hands over the
    // test's own fields object, which CollectFields later writes to.
    TPatronEditorDunq* Open(const IPatronFieldsPtr& fields)
    {
        TPatronEditorDunq* window = TPatronEditorDunq::EditPatron(
            patron_test::PatronRecord({{"001", "7"}, {"100", server::DataField("1 ", {{'a', "Chan"}})}}), true);
        window->LoadFields(fields);
        return window;
    }

    testing_support::TTemporaryUserFolders folders_{"dunq-editor"};
};

// Each row spoils a fresh valid patron and expects the code and the page that ShowCollectError
// opens. Where a row causes two failures, the later check decides.
TEST_F(PatronEditorDunqTest, CollectionCodesTheLastFailureWins)
{
    using TEdit = std::function<void(TPatronEditorDunq&)>;
    const auto joinedWithoutNominator = [](TPatronEditorDunq& w) {
        w.JoinedCheckBox->SetChecked(true);
        w.CategoryCombo->SetItemIndex(0);
        w.ProgramIdEdit->SetText("AB-12345");
        w.NominatorCombo->SetItemIndex(-1);
    };
    const struct {
        const char* Name;
        TEdit Edit;
        int Code;
        int Page;
    } cases[] = {
        {"no home library", [](TPatronEditorDunq& w) { w.HomeLibraryCombo->SetItemIndex(-1); }, 1, 0},
        {"no registering library", [](TPatronEditorDunq& w) { w.RegisteringLibraryCombo->SetItemIndex(-1); }, 2, 0},
        {"guarantor without title", [](TPatronEditorDunq& w) { w.Guarantor[0].Title->SetItemIndex(-1); }, 4, 3},
        {"guarantor HKID invalid", [](TPatronEditorDunq& w) { w.Guarantor[0].HKID->SetText("C6688990"); }, 5, 3},
        {"reading programme without nominator", joinedWithoutNominator, 6, 10},
        {"HKID missing", [](TPatronEditorDunq& w) { w.HKIDEdit->SetText(" "); }, 7, 7},
        {"second card fails the check digit",
         [](TPatronEditorDunq& w) {
             // Added to the list and not through the tree, so the tree has to be refreshed. The
             // patron's first card passes, so the walk over the cards must go on to this second
             // one to find the failure.
             w.GetCards()->Append(TPatronBarcodeFactory::CreateBarcode("29001000000022"));
             w.RefreshCardTree();
         },
         11, 7},
        {"guarantor has the patron's HKID", [](TPatronEditorDunq& w) { w.Guarantor[0].HKID->SetText("A1234563"); },
         12, 7},
        {"12 after an earlier failure",
         [](TPatronEditorDunq& w) {
             // Sets 14 first; the guarantor's equal HKID is compared later and replaces it with
             // 12.
             w.ExpirationDatePicker->SetDate(Date() - 400);
             w.Guarantor[0].HKID->SetText("A1234563");
         },
         12, 7},
        {"expiry on the registration day", [](TPatronEditorDunq& w) { w.ExpirationDatePicker->SetDate(Date() - 400); },
         14, 6},
        {"e-mail preference without e-mail", [](TPatronEditorDunq& w) { w.CommunicationPreferenceCombo->SetItemIndex(1); },
         15, 5},
        {"text and e-mail without either: 16 over 15",
         [](TPatronEditorDunq& w) { w.CommunicationPreferenceCombo->SetItemIndex(3); }, 16, 5},
        {"second guarantor with only a title", [](TPatronEditorDunq& w) { w.Guarantor[1].Title->SetItemIndex(2); }, 17,
         4},
        {"a first guarantor failure suppresses the second's checks",
         [](TPatronEditorDunq& w) {
             // The missing name gives 4, and with a code set the second guarantor is not looked
             // at; otherwise its lone title would give 17.
             w.Guarantor[0].Name->SetText("");
             w.Guarantor[1].Title->SetItemIndex(2);
         },
         4, 3},
        {"second guarantor HKID invalid",
         [](TPatronEditorDunq& w) {
             // Title, name and HKID are filled, so the count of 3 passes and the invalid HKID is
             // what gives 18.
             w.Guarantor[1].Title->SetItemIndex(2);
             w.Guarantor[1].Name->SetText("Lam Yuk Ying");
             w.Guarantor[1].HKID->SetText("B4567890");
         },
         18, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPatronEditorDunq* w = Open(Valid());
        c.Edit(*w);
        const int code = w->CollectFields();
        EXPECT_EQ(code, c.Code);
        // A failed collection must not leave the window waiting for an answer to something it did
        // not send.
        EXPECT_FALSE(w->AwaitingResponse);
        Responder().ExpectMessage(ui::mrOk);
        w->ShowCollectError(code);
        EXPECT_EQ(w->PageControl->GetActivePageIndex(), c.Page);
        ui::TComponent::Free(w);
    }
    // The three documents of type "D": the last missing one is reported.
    TPatronEditorDunq* w = Open(Valid());
    // "D" sets flags 3, 4 and 5. With the three numbers blank, 8, 9 and 10 are set in turn and 10
    // remains; filling the other document leaves 9, and the birth certificate then leaves 8.
    w->PatronTypeFrame->SelectByCode("D");
    EXPECT_EQ(w->CollectFields(), 10);
    w->OtherIDEdit->SetText("ID-1");
    EXPECT_EQ(w->CollectFields(), 9);
    w->BirthCertificateEdit->SetText("BC-1");
    EXPECT_EQ(w->CollectFields(), 8);
}

TEST_F(PatronEditorDunqTest, FailedChecksWriteNothingOfWhatTheyChecked)
{
    // Text and e-mail without either: neither value is written.
    IPatronFieldsPtr fields = Valid();
    // Old values that differ from the emptied edits, so an unwanted write would show.
    fields->SetPrimaryEmail("old@example.org");
    fields->SetCellPhone("9999-0000");
    TPatronEditorDunq* w = Open(fields);
    w->EmailEdit->SetText("");
    w->CellPhoneEdit->SetText("");
    w->CommunicationPreferenceCombo->SetItemIndex(3);
    EXPECT_EQ(w->CollectFields(), 16);
    EXPECT_EQ(fields->GetPrimaryEmail(), "old@example.org");
    EXPECT_EQ(fields->GetCellPhone(), "9999-0000");

    ui::TComponent::Free(w);

    // A failing card keeps the old list; ignoring the check writes the new one.
    fields = Valid();
    w = Open(fields);
    // The editor's list is separate from the fields' list until it is collected: the fields still
    // count 1 card afterwards.
    w->GetCards()->Append(TPatronBarcodeFactory::CreateBarcode("29001000000022"));
    w->HomeLibraryCombo->SetItemIndex(-1);  // 1 keeps the rest from being sent
    // The missing library sets 1 first and the bad card replaces it with 11.
    EXPECT_EQ(w->CollectFields(), 11);
    EXPECT_EQ(fields->GetBarcodes()->Count(), 1);
    TCatalogingRegistryInterface().SetIgnoreDunqBarcodeValidation(true);
    // With the check off, 1 is the code that remains, and the list has been written in spite of
    // it.
    EXPECT_EQ(w->CollectFields(), 1);
    EXPECT_EQ(fields->GetBarcodes()->Count(), 2);
    TCatalogingRegistryInterface().SetIgnoreDunqBarcodeValidation(false);
}

TEST_F(PatronEditorDunqTest, NotesAreMeasuredInBytes)
{
    // An earlier failure (no home library) shows whether the note passed.
    for (const auto& [bytes, code] : std::vector<std::pair<size_t, int>>{{2000, 1}, {2001, 13}}) {
        IPatronFieldsPtr fields = Valid();
        // Three-byte characters: 2000 bytes are 666 of them and two letters.
        std::string text;
        while (text.size() + 3 <= bytes) text += "書";
        // 2000 leaves two bytes after 666 characters, filled with "xx"; 2001 is exactly 667
        // characters and needs no filling.
        text.append(bytes - text.size(), 'x');
        fields->GetNotes()->Append(TPatronNoteFactory::Create("500", "Do not print on notices",
                                                              "Do not display to public and no alert to note presence",
                                                              text, "", false));
        TPatronEditorDunq* w = Open(fields);
        w->HomeLibraryCombo->SetItemIndex(-1);
        EXPECT_EQ(w->CollectFields(), code) << bytes;
        ui::TComponent::Free(w);
    }
}

TEST_F(PatronEditorDunqTest, DefaultSecretsFromTheHomePhone)
{
    const struct {
        const char* Name;
        bool Setting;
        const char* Phone;
        const char* PIN;
        // The last two rows keep "enc-pin", which shows that the old secret stays when no default
        // is given. The password has no column, as it takes the same four digits as the PIN.
        const char* EncryptedPIN;
    } cases[] = {
        {"on", true, "2345-6701", "6701", ""},
        {"off", false, "2345-6701", "", "enc-pin"},
        {"short phone", true, "12", "", "enc-pin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        dunq::SetDefaultSecretsFromPhone(c.Setting);
        IPatronFieldsPtr fields = Valid();
        fields->SetPIN("");
        fields->SetPassword("");
        // Just the encrypted values are there, so the edits open with the mask.
        fields->SetEncryptedPIN("enc-pin");
        fields->SetEncryptedPassword("enc-password");
        TPatronEditorDunq* w = Open(fields);
        EXPECT_EQ(w->PINEdit->GetText(), "*****");
        // Only an edit that is really empty gets the default; the mask would count as an unchanged
        // secret.
        w->PINEdit->SetText("");
        w->PasswordEdit->SetText("");
        w->HomePhoneEdit->SetText(c.Phone);
        // A joined box without its details gives 6, which keeps the record from being sent after
        // the secrets have been written to the fields.
        w->JoinedCheckBox->SetChecked(true);
        EXPECT_EQ(w->CollectFields(), 6);
        EXPECT_EQ(fields->GetPIN(), c.PIN);
        EXPECT_EQ(fields->GetPassword(), c.PIN);
        EXPECT_EQ(fields->GetEncryptedPIN(), c.EncryptedPIN);
        ui::TComponent::Free(w);
    }
    dunq::SetDefaultSecretsFromPhone(true);
}

TEST_F(PatronEditorDunqTest, AddressesTakeFiveLinesAndEmptyOnesAreToBeEntered)
{
    IPatronFieldsPtr fields = Valid();
    TPatronEditorDunq* w = Open(fields);
    // Two lines more than are kept: 6 and 7 are dropped without an error.
    w->PrimaryAddressMemo->SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    w->SecondaryAddressMemo->SetText("");
    w->JoinedCheckBox->SetChecked(true);
    EXPECT_EQ(w->CollectFields(), 6);
    EXPECT_EQ(fields->GetPrimaryStreetLines(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(fields->GetSecondaryStreetLines(), (std::vector<std::string>{"To Be Entered"}));
    EXPECT_EQ(fields->GetGuarantorAddress(), "To Be Entered");
}

TEST_F(PatronEditorDunqTest, CardListEditingAndTheHeaderWalk)
{
    IPatronFieldsPtr fields = Valid();
    fields->GetBarcodes()->Clear();
    fields->GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode(kCardA, "Lost", Date() - 10, 0));
    fields->GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode(kCardB, "", 0, Date() + 30));
    TPatronEditorDunq* w = Open(fields);
    ui::TStringTree* tree = w->CardTree;
    ASSERT_EQ(tree->GetRootNodeCount(), 2);
    // The walk takes kCardA for its number, then kCardB for having no reason.
    EXPECT_EQ(w->BarcodeValue->GetCaption(), kCardB);
    EXPECT_EQ(tree->GetText(tree->GetRoot(0), 1), "Lost");
    EXPECT_EQ(tree->GetCheckState(tree->GetRoot(0)), 0);
    EXPECT_EQ(tree->GetCheckState(tree->GetRoot(1)), 1);  // it has an expire date

    // The second card lost too: the header falls back to the first card.
    tree->SetNodeText(tree->GetRoot(1), 1, "Delinquent");
    // The same object as in the editor's list, so the later edits in the tree show up in it.
    const auto second = std::dynamic_pointer_cast<IPatronBarcode>(w->GetCards()->GetItem(1));
    EXPECT_EQ(second->GetDisabledReason(), "Delinquent");
    EXPECT_GT(second->GetDisabledDate(), 0);
    EXPECT_EQ(w->BarcodeValue->GetCaption(), kCardA);
    // The empty reason clears it and its date.
    tree->SetNodeText(tree->GetRoot(1), 1, "");
    EXPECT_EQ(second->GetDisabledReason(), "");
    EXPECT_EQ(second->GetDisabledDate(), 0);
    EXPECT_EQ(w->BarcodeValue->GetCaption(), kCardB);
    // Unchecking clears the expire date.
    tree->SetCheckState(tree->GetRoot(1), 0);
    // The handler is called by hand after the state is set, in place of a user's click.
    tree->OnChecked(tree, tree->GetRoot(1));
    EXPECT_EQ(second->GetExpireDate(), 0);
    // Checking a card without one sets it to today.
    tree->SetCheckState(tree->GetRoot(1), 1);
    tree->OnChecked(tree, tree->GetRoot(1));
    // Checking may open the date for editing; the edit is cancelled so that it cannot change the
    // value.
    if (tree->IsEditing()) tree->CancelEditNode();
    EXPECT_EQ(std::floor(second->GetExpireDate()), Date());

    // Add: a new card after a numbered one, none while the last is empty.
    w->AddCardClick(nullptr);
    EXPECT_EQ(w->GetCards()->Count(), 3);
    if (tree->IsEditing()) tree->CancelEditNode();
    // The last card still has no number, so the second click adds nothing.
    w->AddCardClick(nullptr);
    EXPECT_EQ(w->GetCards()->Count(), 3);
    tree->SetNodeText(tree->GetRoot(2), 0, "  29001000000039 ");
    EXPECT_EQ(std::dynamic_pointer_cast<IPatronBarcode>(w->GetCards()->GetItem(2))->GetValue(), "29001000000039");
    // Delete the selected cards.
    tree->ClearSelection();
    // With kCardA gone, kCardB is the first card with a number and has no reason, so the header
    // keeps it.
    tree->SetSelected(tree->GetRoot(0), true);
    w->DeleteCardClick(nullptr);
    EXPECT_EQ(w->GetCards()->Count(), 2);
    EXPECT_EQ(w->BarcodeValue->GetCaption(), kCardB);
}

TEST_F(PatronEditorDunqTest, OpeningPage)
{
    // The second value tells whether the guarantor has an HKID. 5 opens page 6, 11 opens the
    // second guarantor's page 4 or falls back to 3, and with 40 the window stays on its first
    // page.
    const struct {
        int Parameter;
        bool GuarantorHKID;
        int Page;
    } cases[] = {{5, true, 6}, {11, true, 4}, {11, false, 3}, {2, true, 2}, {40, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Parameter);
        // The start page is a parameter of the connection, so each row connects anew before the
        // window is made.
        Connect(DunqParameters({{130, tp::Flat(130, c.Parameter)}}));
        IPatronFieldsPtr fields = Valid();
        if (!c.GuarantorHKID) fields->SetGuarantorHKID("");
        // The page is chosen when the window is shown, from the loaded record.
        TPatronEditorDunq* w = TPatronEditorDunq::EditPatron(
            patron_test::PatronRecord(
                {{"001", "7"},
                 {"719", server::DataField("  ", {{'a', "G"}, {'d', c.GuarantorHKID ? "C6688991" : ""}})}}),
            true);
        EXPECT_EQ(w->PageControl->GetActivePageIndex(), c.Page);
        ui::TComponent::Free(w);
    }
    // A new patron starts on the first page.
    Connect(DunqParameters({{130, tp::Flat(130, 5)}}));
    // Parameter 5 is in force here, yet a new patron opens on page 0.
    TPatronEditorDunq* fresh = TPatronEditorDunq::NewPatron(nullptr);
    EXPECT_EQ(fresh->PageControl->GetActivePageIndex(), 0);
    EXPECT_TRUE(fresh->IsNew);
    EXPECT_TRUE(fresh->AllowDupCheckoutsCheckBox->GetChecked());
    EXPECT_EQ(fresh->GetFields()->GetRecordPermission(), "r");
    EXPECT_EQ(fresh->GetFields()->GetNonLibraryUse(), "a");
    // Nothing has been entered, so the name in the header is red and submitting is not possible
    // yet.
    EXPECT_TRUE(fresh->IsHeaderRed(fresh->NameValue));
    EXPECT_FALSE(fresh->SubmitButton->GetEnabled());
}

TEST_F(PatronEditorDunqTest, UnknownLanguageCodeGetsItsOwnEntry)
{
    IPatronFieldsPtr fields = Valid();
    fields->SetLanguagePreference("yue");
    TPatronEditorDunq* w = Open(fields);
    // The unknown code gets an entry at index 1 and serves as its own name.
    EXPECT_EQ(w->LanguageCombo->GetItemIndex(), 1);
    EXPECT_EQ(w->LanguageCombo->GetText(), "yue (yue)");
    w->JoinedCheckBox->SetChecked(true);
    // The return value is of no interest here: the joined box stops the sending, and the language
    // is written before that check.
    w->CollectFields();
    EXPECT_EQ(fields->GetLanguagePreference(), "yue");
}

TEST_F(PatronEditorDunqTest, SelfCheckingEdits)
{
    TPatronEditorDunq* w = Open(Valid());
    w->ProgramIdEdit->SetText("ab-12345");
    EXPECT_TRUE(w->CheckProgramIdEdit());
    EXPECT_EQ(w->ProgramIdEdit->GetText(), "AB-12345");
    w->ProgramIdEdit->SetText("A-12345");
    Responder().ExpectMessage(ui::mrOk, "Invalid program ID");
    EXPECT_FALSE(w->CheckProgramIdEdit());
    // The blanks are taken off by the check. This valid number and the invalid one below differ in
    // the last digit alone.
    w->HKIDEdit->SetText(" Z0000001 ");
    EXPECT_TRUE(w->CheckHKIDEdit());
    EXPECT_EQ(w->HKIDEdit->GetText(), "Z0000001");
    w->HKIDEdit->SetText("Z0000000");
    Responder().ExpectMessage(ui::mrOk, "Invalid HKID");
    EXPECT_FALSE(w->CheckHKIDEdit());
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(PatronEditorDunqTest, OptInLoadsAndLostWarning)
{
    IPatronFieldsPtr fields = Valid();
    // 4 is discontinued, so the box opens unchecked; 5 further down is lost but still opted in, so
    // its box is checked.
    fields->SetHKIDOptInStatus(4);
    TPatronEditorDunq* w = Open(fields);
    EXPECT_FALSE(w->OptInCheckBox->GetChecked());
    EXPECT_EQ(w->OptInStatusLabel->GetCaption(), "Discontinued");
    ui::TComponent::Free(w);

    fields = Valid();
    fields->SetHKIDOptInStatus(5);
    // The loaded date is what checks the disabled-date box, and the warning below comes from
    // unchecking it.
    fields->SetHKIDDisabledDate(Date() - 20);
    w = Open(fields);
    EXPECT_TRUE(w->OptInCheckBox->GetChecked());
    EXPECT_TRUE(w->DisabledDateCheckBox->GetChecked());
    // Removing the disabled date of a lost status warns.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "");
    // Setting the box in code runs its handler as a click would, which is where the warning comes
    // from.
    w->DisabledDateCheckBox->SetChecked(false);
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(PatronEditorDunqTest, AllBlocksAlreadySet)
{
    IPatronFieldsPtr fields = Valid();
    // Once 30 and 40 are set, no code is left to offer, so the click gives the message and adds
    // nothing.
    fields->AddBlock("30", "Lost card");
    fields->AddBlock("40", "Owes fees");
    TPatronEditorDunq* w = Open(fields);
    Responder().ExpectMessage(ui::mrOk, "All possible blocks are currently set on this patron.");
    w->AddBlockClick(nullptr);
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(w->GetBlocks()->Count(), 2);
}

// The notes list edits a note's type and indicators with drop-downs and its
// content in a plain edit; "Display Note" on both lists shows the text, a
// flag block's grey note shows nothing; the history has its two columns.
TEST_F(PatronEditorDunqTest, NotesAndBlocksEditDisplayAndPaintAsInTheStandardEditor)
{
    IPatronFieldsPtr fields = Valid();
    fields->AddNote("500", "Do not print on notices", "0", "Prefers large print", "");
    fields->AddBlock("30", "Lost card");
    // The flag block: its empty note is the cell painted silver below.
    fields->AddBlock("05", "");
    fields->GetHistory()->SetCreatedDate("20210304");
    fields->GetHistory()->SetCreatedOperator("carol");
    TPatronEditorDunq* w = Open(fields);
    // The steps below edit cells and open popups, so the window is shown and its events are run
    // first.
    w->Show();
    w->PageControl->SetActivePageIndex(TPatronEditorDunq::pgNotes);
    ui::testing::ProcessEvents();
    ui::TStringTree* notes = w->NoteTree;
    TVirtualNode* note = notes->GetRoot(0);
    // Chooses entry `index` of the column's drop-down; its text.
    const auto edit = [&](int column, int index) {
        std::string chosen;
        EXPECT_TRUE(notes->EditNode(note, column)) << column;
        auto* link = dynamic_cast<TComboEditLink*>(notes->GetEditLink());
        // ASSERT cannot be used in a lambda that returns a value, so a missing drop-down is
        // recorded as a failure and the text comes back empty.
        if (!link) {
            ADD_FAILURE() << "no drop-down for column " << column;
            return chosen;
        }
        EXPECT_GT(link->Box()->GetItems().GetCount(), index) << column;
        link->Box()->SetItemIndex(index);
        // Read before EndEditNode, which takes the choice into the note and ends the edit.
        chosen = link->Box()->GetItems().Get(index);
        notes->EndEditNode();
        return chosen;
    };
    const std::string budget = edit(0, 6);   // the seventh type offered: 551
    const std::string printed = edit(1, 1);
    const auto written = std::dynamic_pointer_cast<IPatronNote>(w->GetNotes()->GetItem(0));
    EXPECT_EQ(written->GetTag(), "551");
    EXPECT_EQ(notes->GetText(note, 0), budget);
    EXPECT_EQ(written->GetFirstIndicatorCaption(), printed);
    // The choice must differ from the loaded caption; were it the same, the check above would pass
    // without a write.
    EXPECT_NE(printed, "Do not print on notices");
    ASSERT_TRUE(notes->EditNode(note, 3));
    EXPECT_EQ(notes->GetEditLink(), nullptr);
    notes->CancelEditNode();

    notes->SetSelected(note, true);
    Responder().ExpectPopup("Display Note").ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                                                          "Prefers large print");
    ui::testing::OpenPopup(notes);
    EXPECT_EQ(Responder().Pending(), 0u);

    w->PageControl->SetActivePageIndex(TPatronEditorDunq::pgBlocks);
    ui::testing::ProcessEvents();
    ui::TStringTree* blocks = w->BlockTree;
    ASSERT_EQ(blocks->GetRootNodeCount(), 2);
    EXPECT_EQ(blocks->GetCellStyle(blocks->GetRoot(0), 1).Background, ui::clDefault);
    EXPECT_EQ(blocks->GetCellStyle(blocks->GetRoot(1), 1).Background, ui::clSilver);
    blocks->SetSelected(blocks->GetRoot(0), true);
    Responder().ExpectPopup("Display Note").ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Lost card");
    ui::testing::OpenPopup(blocks);
    blocks->ClearSelection();
    blocks->SetSelected(blocks->GetRoot(1), true);
    // Messages of the first popup are forgotten, so the empty list below speaks for the flag block
    // alone.
    Responder().ClearMessages();
    Responder().ExpectPopup("Display Note");
    ui::testing::OpenPopup(blocks);
    EXPECT_TRUE(Responder().Messages().empty());

    // The history is a heading, the column titles and one row, with a tab between date and
    // operator.
    EXPECT_EQ(w->HistoryList->GetItems().ToVector(),
              (std::vector<std::string>{"Record Created", "Date\tOperator", "20210304\tcarol"}));
    ASSERT_EQ(w->HistoryList->GetSectionCount(), 2);
    EXPECT_EQ(w->HistoryList->GetHeader().GetSection(0).Width, 90);
    EXPECT_EQ(w->HistoryList->GetHeader().GetSection(1).Width, 79);
}

TEST_F(PatronEditorDunqTest, GetZirpDataFillsTheIdentity)
{
    TPatronEditorDunq* w = TPatronEditorDunq::NewPatron(nullptr);
    ASSERT_TRUE(w->GetZirpDataButton->GetVisible());
    // The function runs on the dialog that the click opens, so it is announced before the click.
    // The typed line holds fields joined by "+", with a tag and "-" in front of the value.
    Responder().ExpectForm("TZirpInputForm", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TZirpInputForm&>(form);
        EXPECT_EQ(dialog.GetCaption(), "Insert Zirp Card");
        // The reader types; the line is complete with END.
        ui::testing::Type(dialog.ZirpInfoEdit, "HKID-A1234563+CHI-陳大文+ENG-CHAN, Tai Man+DOB-19800415+END");
    });
    w->GetZirpDataClick(nullptr);
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(w->HKIDEdit->GetText(), "A1234563");
    EXPECT_EQ(w->ChineseNameEdit->GetText(), "陳大文");
    EXPECT_EQ(w->EnglishNameEdit->GetText(), "CHAN, Tai Man");
    EXPECT_EQ(w->BirthdateEdit->GetText(), "19800415");

    // A line without an HKID field: the general read error, nothing taken.
    Responder().ExpectForm("TZirpInputForm", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TZirpInputForm&>(form);
        // A complete line, as it ends with END, but without the HKID; the name in it must not be
        // taken over.
        ui::testing::Type(dialog.ZirpInfoEdit, "ENG-OTHER+END");
    });
    Responder().ExpectMessage(ui::mrOk, "Zirp Error: There was problem reading data from the Zirp card, please try again.");
    w->GetZirpDataClick(nullptr);
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(w->EnglishNameEdit->GetText(), "CHAN, Tai Man");
}

}  // namespace
}  // namespace halvex
