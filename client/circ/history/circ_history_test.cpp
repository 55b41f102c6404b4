// The history windows' parts without a server round trip of their own: the
// search frame's location tree and its validation (against the stand-in's
// institutions and parameters), the type texts of the window and of its
// outputs over hand-made entries, the printed listings and the CSV lines
// with their quoting, and a CSV file read back line by line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/circ/circ_modules.h"
#include "client/circ/history/circ_audit_form.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/history/circ_search_parameters_frame.h"
#include "client/circ/history/circ_trans_log_form.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/output/formatters/file_formatter.h"
#include "client/output/generators/circ_history_generators.h"
#include "client/output/generators/circ_output_test_support.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/new_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using namespace history_testing;
using Strings = std::vector<std::string>;

// The pair serves as due date and entry time: a renewal on March 5 against a due date of March 1
// is late. The due date lies at the last minute of its day.
const TDateTime kMarch1 = EncodeDateTime(2026, 3, 1, 23, 59, 0, 0);
const TDateTime kMarch5 = EncodeDateTime(2026, 3, 5, 9, 30, 0, 0);

Strings Ids(const IListPtr& list)
{
    // The entries must all be ILocation objects, since the result of the cast is used without a
    // check. The order of the list is kept, so the tests can compare it as well.
    Strings ids;
    for (int i = 0; i < list->Count(); ++i)
        ids.push_back(std::to_string(std::dynamic_pointer_cast<ILocation>(list->GetItem(i))->GetId()));
    return ids;
}

// The values of one CSV line, quoted values read back whole.
Strings SplitCSV(const std::string& line)
{
    // Starting with one empty value makes an empty line one value, and a trailing comma adds an
    // empty last one. The tests rely on this when they count 22 or 30 values.
    Strings values(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one character, so the second is skipped.
            // This has to be tested before the closing quote: in "Said ""hi""" the quotes around
            // hi would otherwise end the value early.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') values.back() += '"', ++i;
            else if (c == '"') quoted = false;
            else values.back() += c;
        } else if (c == '"') {
            // The opening quote switches the state and is not part of the value. Commas up to the
            // closing quote are then ordinary text, so "Doe, Jo",x gives two values and not three.
            quoted = true;
        } else if (c == ',') {
            values.emplace_back();
        } else {
            values.back() += c;
        }
    }
    return values;
}

// Raw lines kept in memory, as the file formatter writes them.
class TRawLines : public TTextLinesFormatter, public IFileFormatter {
public:
    // Combines lines kept in memory with the interface that the CSV generators require. The call
    // is qualified because an unqualified one would call this override again.
    void WriteLine(const std::string& text) override { TTextLinesFormatter::WriteLine(text); }
};

// Runs a generator over the data and returns what it wrote when the formatter keeps its lines in
// memory. For other formatters the result is empty, so the test that writes to disk ignores it and
// reads the file.
template <class G>
Strings Generate(G& generator, TExportDataSet& data, std::shared_ptr<IPSEFormatter> formatter)
{
    generator.SetDataSet(&data);
    generator.SetFormatter(formatter);
    generator.Generate();
    if (auto* raw = dynamic_cast<TTextLinesFormatter*>(formatter.get())) return raw->GetLines();
    if (auto* placed = dynamic_cast<output_test::TPlacingFormatter*>(formatter.get())) return placed->Lines;
    return {};
}

// Fixture for tests that need a logged-in desk and the search frame alone, without a history
// window around it. Nothing is created until a test calls Frame.
class HistoryFrame : public TUiTest {
protected:
    void TearDown() override
    {
        // The frame is null when a test never called Frame. It is freed before the desk it was
        // initialised against, and both go before the base class tears down.
        if (frame_) TComponent::Free(frame_);
        desk_.reset();
        TUiTest::TearDown();
    }
    // Call it once per test: a second call would overwrite frame_, and TearDown frees only the
    // frame it still knows. The parameter text and the user decide which institutions and settings
    // the frame sees.
    TCircSearchParametersFrame& Frame(const std::string& parameters = "", const char* user = "alice",
                                      const char* password = "secret")
    {
        desk_ = std::make_unique<THistoryDesk>(parameters);
        // This is an EXPECT because the ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_NE(desk_->LogIn(user, password), nullptr);
        frame_ = new TCircSearchParametersFrame(&Application());
        // Initialize comes after the login, since the location tree and the electronic reference
        // field depend on the server's data and on who is logged in.
        frame_->Initialize();
        return *frame_;
    }
    std::unique_ptr<THistoryDesk> desk_;
    TCircSearchParametersFrame* frame_ = nullptr;
};

TEST_F(HistoryFrame, TheConsortiumTreeNamesItsInstitutionsAndSelectsEachLocationOnce)
{
    TCircSearchParametersFrame& f = Frame();
    TStringTree& tree = *f.InstitutionLocationSelection->LocationTree;
    ASSERT_EQ(tree.GetRootNodeCount(), 2);
    EXPECT_EQ(tree.GetText(tree.GetRoot(0), 0), "Halvex City Library");
    EXPECT_EQ(tree.GetText(tree.GetRoot(1), 0), "Halvex County Library");
    // In consortium mode nothing is opened for the user.
    EXPECT_FALSE(tree.GetExpanded(tree.GetRoot(0)));
    tree.FullExpand();
    TVirtualNode* city = tree.GetRoot(0);
    ASSERT_GE(city->ChildCount(), 2);
    EXPECT_EQ(tree.GetText(city->Child(1), 0), "Branch Library");

    // The institution and one of its own locations: each location once (the
    // closed stacks, way station and reading room are the city's too).
    tree.SetSelected(city, true);
    // Selecting the institution already covers its locations, so adding a child must not list that
    // child twice. The result is still six different ids.
    tree.SetSelected(city->Child(1), true);
    EXPECT_EQ(Ids(f.InstitutionLocationSelection->GetSelectedLocations()),
              (Strings{"10000", "10001", "10002", "10005", "10006", "10007"}));
    // Locations of two institutions: both, in tree order.
    tree.ClearSelection();
    // The county's location is selected before the city's, yet 10000 comes out ahead of 20000. The
    // order of the result follows the tree and not the clicks.
    tree.SetSelected(tree.GetRoot(1)->Child(0), true);
    tree.SetSelected(city->Child(0), true);
    EXPECT_EQ(Ids(f.InstitutionLocationSelection->GetSelectedLocations()), (Strings{"10000", "20000"}));
    // The frame hands them out only with the filter on, as new entries.
    EXPECT_EQ(f.GetSelectedLocations()->Count(), 0);
    // The two nodes stayed selected while the filter was off and the frame reported none. Ticking
    // the box is enough to bring them back, once as location entries and once as plain numbers in
    // the same order.
    f.LocationCheckBox->SetChecked(true);
    EXPECT_EQ(Ids(f.GetSelectedLocations()), (Strings{"10000", "20000"}));
    EXPECT_EQ(*f.GetLocationNumbers(), (TCircLocationList{10000, 20000}));
}

TEST_F(HistoryFrame, OneLibraryShowsItsLocationsUnderOneBlankOpenNodeAndNoEmptyInstitution)
{
    // One institution with locations and one without any, outside consortium mode.
    TCircSearchParametersFrame& f =
        Frame("0 22 tree 0\n0 7 tree [1 \"HCL\" \"Halvex City Library\"] [3 \"EMP\" \"Empty Library\"]\n");
    TStringTree& tree = *f.InstitutionLocationSelection->LocationTree;
    // The second institution has no locations and so gets no node of its own.
    ASSERT_EQ(tree.GetRootNodeCount(), 1);
    TVirtualNode* only = tree.GetRoot(0);
    // With a single library its name would tell the user nothing, so the node is blank and already
    // open. The consortium tree does the opposite, with named nodes that start closed.
    EXPECT_EQ(tree.GetText(only, 0), "");
    EXPECT_TRUE(tree.GetExpanded(only));
    ASSERT_GE(only->ChildCount(), 2);
    EXPECT_EQ(tree.GetText(only->Child(0), 0), "Main Library");
}

// Table test of Validate: a case sets the fields, and the frame must either accept them silently
// or show exactly one message. Where a case has two faults, the expected message shows which check
// comes first.
TEST_F(HistoryFrame, ValidationRefusesInItsOrderAndNamesTheFirstFault)
{
    TCircSearchParametersFrame& f = Frame();
    const std::string wrongRange = "The beginning date occurs after the ending date.";
    const std::string noLocation = "Please select at least one location for filtering.";
    const std::string nothing = "Please enter search criteria.";
    const std::string numeric = "Transaction Reference Number must be numeric.";
    const TDateTime day = EncodeDate(2026, 12, 15);
    // Fill sets what the case is about, on top of the cleared boxes and texts. The lambdas refer
    // to the frame and the date of this test by reference, so they must not outlive it.
    struct Case {
        const char* Name;
        std::function<void()> Fill;
        std::string Message;  // empty: valid
    };
    const Case cases[] = {
        {"same day, times not ticked, end earlier", [&] {
             // The times 15:00 and 9:00 are set but not ticked, so they must not count and the
             // same day is a valid range.
             f.UseDateTimeCheckbox->SetChecked(true);
             f.SetBeginDate(day);
             f.SetEndDate(day);
             f.TimeBegin->SetChecked(false);
             f.TimeEnd->SetChecked(false);
             f.TimeBegin->SetTime(EncodeTime(15, 0, 0, 0));
             f.TimeEnd->SetTime(EncodeTime(9, 0, 0, 0));
         }, ""},
        {"same day, both ticked, end earlier", [&] {
             // The same day and times as before, now ticked: 9:00 lies before 15:00 and the range
             // is refused.
             f.UseDateTimeCheckbox->SetChecked(true);
             f.SetBeginDate(day);
             f.SetEndDate(day);
             f.TimeBegin->SetChecked(true);
             f.TimeEnd->SetChecked(true);
             f.TimeBegin->SetTime(EncodeTime(15, 0, 0, 0));
             f.TimeEnd->SetTime(EncodeTime(9, 0, 0, 0));
         }, wrongRange},
        {"end day before the begin day", [&] {
             // Subtracting 1 from a date is one day, so the range runs from December 15 to
             // December 14. The days alone are already wrong.
             f.UseDateTimeCheckbox->SetChecked(true);
             f.SetBeginDate(day);
             f.SetEndDate(day - 1);
         }, wrongRange},
        {"a wrong range before an empty location filter", [&] {
             // Two faults at once: the range is backwards and the location filter has no location.
             // The range is checked first, and one message is all the user gets.
             f.UseDateTimeCheckbox->SetChecked(true);
             f.SetBeginDate(day);
             f.SetEndDate(day - 1);
             f.LocationCheckBox->SetChecked(true);
         }, wrongRange},
        {"location filter without a location, with a barcode", [&] {
             // The barcode is a valid criterion by itself, so the refusal can come from the
             // location filter alone.
             f.SetPatronBarcode("P0001");
             f.LocationCheckBox->SetChecked(true);
         }, noLocation},
        {"nothing at all", [] {}, nothing},
        {"an empty reference number is no criterion", [&] { f.TransactionRefNumEdit->SetText("   "); }, nothing},
        {"the reference number between blanks", [&] { f.TransactionRefNumEdit->SetText(" 12 "); }, ""},
        {"a letter among the digits", [&] { f.TransactionRefNumEdit->SetText("1a2"); }, numeric},
        {"a barcode and a bad reference number", [&] {
             // A good barcode does not excuse the letter in the reference number, which is checked
             // even when another criterion is present.
             f.SetItemBarcode("39500001001");
             f.TransactionRefNumEdit->SetText("1a2");
         }, numeric},
        {"the denied filter alone", [&] { f.DeniedCheckBox->SetChecked(true); }, ""},
        {"an electronic reference while 141 is 0", [&] { f.ETRNEdit->SetText("OC000123"); }, nothing},
    };
    for (const Case& c : cases) {
        // Clears boxes and texts between cases, but not the dates and times. Cases about a range
        // set them all, and the later ones run with the backwards range still in place, which must
        // not matter while the date box is off.
        for (TCheckBox* box : {f.UseDateTimeCheckbox, f.LocationCheckBox, f.DeniedCheckBox, f.PatronInitiatedCheckBox})
            box->SetChecked(false);
        for (TMaskEdit* edit : {f.ItemBarcodeEdit, f.PatronBarcodeEdit, f.ReceiptNumberEdit, f.TransactionRefNumEdit,
                                f.ETRNEdit})
            edit->SetText("");
        c.Fill();
        // Messages of the case before are dropped, so the count below is either 0 or 1 for this
        // case alone.
        Responder().ClearMessages();
        if (!c.Message.empty()) Responder().ExpectMessage(mrOk, c.Message);
        // Validate gives its verdict through SearchParametersValid and shows the message itself,
        // so both are checked.
        f.Validate();
        EXPECT_EQ(f.SearchParametersValid, c.Message.empty()) << c.Name;
        EXPECT_EQ(Responder().Messages().size(), c.Message.empty() ? 0u : 1u) << c.Name;
    }
    f.TransactionRefNumEdit->SetText(" 12 ");
    // The blanks are trimmed before the text becomes a number. An empty field gives -1, which the
    // caller can tell from an entered number.
    EXPECT_EQ(f.GetTransactionRefNum(), 12);
    f.TransactionRefNumEdit->SetText("");
    EXPECT_EQ(f.GetTransactionRefNum(), -1);
    EXPECT_FALSE(f.ETRNEdit->GetVisible());
    // The separator stands between terms only, so a single term would stay as it is and an empty
    // list gives an empty text.
    EXPECT_EQ(f.JoinSearchTerms({"Item Barcode: 1", "Patron Barcode: P"}), "Item Barcode: 1 AND Patron Barcode: P");
    EXPECT_EQ(f.JoinSearchTerms({}), "");
}

TEST_F(HistoryFrame, TheElectronicReferenceShowsAndCountsWhereParameter141IsOne)
{
    TCircSearchParametersFrame& f = Frame("", "dora", "reasons");
    EXPECT_TRUE(f.ETRNEdit->GetVisible());
    // The same text was refused as no criterion in the table above, where the field is hidden. For
    // this user it is visible and enough on its own.
    f.ETRNEdit->SetText("OC000123");
    f.Validate();
    EXPECT_TRUE(f.SearchParametersValid);
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(HistoryFrame, TheReferenceNumberTakesDigitsAndEnterSearches)
{
    TCircSearchParametersFrame& f = Frame();
    int searches = 0;
    // The rows give the field, the key and whether the key survives. Letters are dropped in the
    // reference number but kept in the barcode; 8 is backspace and must pass, or the number could
    // not be corrected.
    for (const auto& [sender, key, kept] : std::initializer_list<std::tuple<TControl*, char32_t, bool>>{
             {f.TransactionRefNumEdit, U'7', true}, {f.TransactionRefNumEdit, U'a', false},
             {f.TransactionRefNumEdit, 8, true}, {f.ItemBarcodeEdit, U'a', true}, {f.TransactionRefNumEdit, 13, false},
             {f.PatronBarcodeEdit, 13, false}}) {
        // The handler takes the key by reference and sets it to 0 to swallow it, so it needs a
        // copy that can be changed.
        char32_t k = key;
        f.EditFieldKeyPress(sender, k, [&] { ++searches; });
        EXPECT_EQ(k != 0, kept) << static_cast<int>(key);
    }
    // Enter is pressed twice in the table, in two different fields. Both presses are swallowed and
    // start one search apiece; the other keys start none.
    EXPECT_EQ(searches, 2);
}

// ------------------------------------------------------------ type texts

class HistoryTexts : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterCirculationClasses();
    }
};

TEST_F(HistoryTexts, TheWindowAndTheOutputsNameEachEntryAsTheyShould)
{
    // Makes a function that puts one diagnostic per condition into field 31. The inner lambda
    // copies the initializer list but not the numbers behind it, so the result must be used in the
    // same expression as the call, as is done below.
    auto diag = [](std::initializer_list<int> conditions) {
        return [conditions](TBERValue& line) {
            std::vector<TBERValue> list;
            for (int c : conditions) list.push_back(Diagnostic(c, "Renewal limit reached"));
            Field(line, bt::T183, 31) = TBERValue::SequenceOf(std::move(list));
        };
    };
    // Window and Output are the two texts of one entry, which may differ: the window marks notes
    // and rollbacks that the outputs leave out. Blocked is the flag expected on the entry itself.
    struct Case {
        const char* Name;
        std::unique_ptr<TXarTransLogData> Entry;
        std::string Window, Output;
        bool Blocked;
    };
    std::vector<Case> cases;
    // The entry is from March 5 and the old due date was March 1, which makes the renewal late.
    // Both the denial and the block are named, with the block first.
    auto late = LogEntry(6, kMarch5, diag({4041}));
    late->PreviousDueDate = kMarch1;
    late->Denied = true;
    cases.push_back({"late renewal, denied and blocked", std::move(late), "Blocked - Denied - Late Renewal",
                     "Blocked - Denied - Late Renewal", true});
    // One day before the due date the same type is a regular renewal.
    auto onTime = LogEntry(6, kMarch1 - 1);
    onTime->PreviousDueDate = kMarch1;
    cases.push_back({"renewal before its due date", std::move(onTime), "Regular Renewal", "Regular Renewal", false});
    // In the window the rollback hides the denial. The outputs do not mention the rollback and
    // name the denial.
    auto rolled = LogEntry(1, kMarch5);
    rolled->Denied = rolled->RolledBack = true;
    cases.push_back({"rolled back and denied", std::move(rolled), "Rolled Back - Regular CkOut",
                     "Denied - Regular CkOut", false});
    // Two blocking diagnostics still give a single "Blocked". The star comes from the note and
    // appears in the window only.
    auto twice = LogEntry(1, kMarch5, diag({4004, 4145}));
    twice->Notes = "Owes 12.50";
    cases.push_back({"two blocks and a note", std::move(twice), "* Blocked - Regular CkOut", "Blocked - Regular CkOut",
                     true});
    // Having a diagnostic is not enough to count as blocked; the condition number decides, and
    // 4002 is not among the blocking ones.
    auto other = LogEntry(11, kMarch5, diag({4002}));
    cases.push_back({"another diagnostic blocks nothing", std::move(other), "Regular Check-in", "Regular Check-in",
                     false});
    // Here the note is the entry itself, so the text that earns other types a star adds none.
    auto note = LogEntry(56, kMarch5);
    note->Notes = "Prefers e-mail";
    cases.push_back({"a patron note has no marker", std::move(note), "Patron note added", "Patron note added", false});
    // Without a code list there is nothing to describe "01" with, and the text ends after the type
    // instead of showing the bare code.
    auto block = LogEntry(46, kMarch5);
    block->FirstText = "01";
    cases.push_back({"a manual block without the code list", std::move(block), "Manual Block Added",
                     "Manual Block Added", false});
    // A type without a name leaves its part empty, but the prefix is still written, including the
    // dash and the blank.
    auto unknown = LogEntry(70, kMarch5);
    unknown->Denied = true;
    cases.push_back({"code 70", std::move(unknown), "Denied - ", "Denied - ", false});
    for (Case& c : cases) {
        EXPECT_EQ(TransLogTypeText(*c.Entry, nullptr), c.Window) << c.Name;
        EXPECT_EQ(c.Entry->Blocked, c.Blocked) << c.Name;
        EXPECT_EQ(CircTransLogOutputTypeText(*c.Entry), c.Output) << c.Name;
    }
}

TEST_F(HistoryTexts, AManualBlockNamesItsCodeFromTheConnectionsBlockCodes)
{
    THistoryDesk desk;
    TConnection* connection = desk.LogIn();
    ASSERT_NE(connection, nullptr);
    // The same entry as in the case without a code list; the list is what adds the description.
    // The entry has no note, so there is no star either.
    TBlockCodeList codes(connection);
    auto block = LogEntry(46, kMarch5);
    block->FirstText = "01";
    EXPECT_EQ(TransLogTypeText(*block, &codes), "Manual Block Added - " + codes.GetDescription("01"));
    // Guards the check above: a list that only echoed the code would satisfy it too.
    EXPECT_NE(codes.GetDescription("01"), "01");
}

TEST_F(HistoryTexts, AuditTypesShowTheirMarkerOnlyInTheWindow)
{
    // Two different fields can earn the star: 17, a number, on the waiver and 23, a text, on the
    // assessment. The outputs leave it off.
    auto reason = AuditEntry(5, 1, 500, 500, 0, [](TBERValue& l) { Field(l, bt::T197, 17) = TBERValue::Integer(2); });
    auto lost = AuditEntry(1, 18, 2500, 2500, 2500, [](TBERValue& l) { Field(l, bt::T197, 23) = Text("Cover torn"); });
    auto plain = AuditEntry(2, 1, 500, 200, 300);
    auto odd = AuditEntry(9, 1, 0, 0, 0);
    const std::string fine = GetFineCodeName(1);
    EXPECT_EQ(AuditTypeText(*reason), "Waive - " + fine + " *");
    EXPECT_EQ(CircAuditOutputTypeText(*reason), "Waive - " + fine);
    EXPECT_EQ(AuditTypeText(*lost), "Assessment - " + GetFineCodeName(18) + " *");
    EXPECT_EQ(AuditTypeText(*plain), "Payment - " + fine);
    // An audit type without a name shows its number, unlike the transaction log, where an unknown
    // type leaves the text empty. An unknown payment method gives an empty text as well.
    EXPECT_EQ(AuditTypeText(*odd), "9 - " + fine);
    EXPECT_TRUE(AuditHasNote(*lost));
    EXPECT_FALSE(AuditHasNote(*plain));
    EXPECT_EQ(CircPaymentMethodText(8), "Deposit Account");
    EXPECT_EQ(CircPaymentMethodText(9), "");
}

// ------------------------------------------------------------ outputs

class HistoryOutputs : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterCirculationClasses();
    }
};

TEST_F(HistoryOutputs, TheTransactionLogListingPlacesItsColumnsAndSaysTheSearch)
{
    // The fields set here come back in the row checked below. Field 27 is the old due date, and
    // being earlier than the entry's own time it turns the renewal into a late one.
    auto first = LogEntry(6, kMarch5, [](TBERValue& l) {
        Field(l, bt::T183, 8) = Text("P0001");
        Field(l, bt::T183, 10) = Text("39500001001");
        Field(l, bt::T183, 25) = TBERValue::Integer(42);
        Field(l, bt::T183, 26) = Text("DESK-1");
        Field(l, bt::T183, 27) = Stamp(kMarch1);
        Field(l, bt::T183, 28) = TBERValue::Integer(4);
    });
    auto second = LogEntry(11, kMarch5, [](TBERValue& l) { Field(l, bt::T183, 28) = TBERValue::Integer(0); });
    // The data sets get the address of this list of plain pointers. The entries are owned by first
    // and second, so those and the list must stay alive while a generator uses the data.
    const std::vector<const TXarTransLogData*> entries{first.get(), second.get()};
    // The expected dates go through the same formatting as the output, so the test does not depend
    // on the date settings of the machine.
    const std::string march1 = TStringWizard::FormatDateTimeUTF8("ddddd t", kMarch1);
    const std::string march5 = TStringWizard::FormatDateTimeUTF8("ddddd t", kMarch5);

    TExportCircTransLogData undated(&entries, "", "P0001", "", 0, 0, nullptr);
    TCircTransLogGenerator generator;
    generator.SetDataSet(&undated);
    // Labels are written even when their value is empty, which is where the run of blanks comes
    // from. Dates of 0 leave nothing after "Between:".
    EXPECT_EQ(generator.GetSelectionText(), "Patron Barcode: P0001  Item Barcode:   Between: ");
    const Strings lines = Generate(generator, undated, std::make_shared<output_test::TPlacingFormatter>());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "*Date@0-10 | *Transaction@12-24 | *Patron@26-36 | *Item@38-48 | *Bib Id@50-58 | "
                        "*Location@60-68 | *TRN@70-73 | *Machine Name@75-83 | *Prev Due@85-94 | *Login Mode@96-120");
    // Fields the entry lacks show in two ways: the unset Bib Id is printed as 0, while the missing
    // location leaves its cell empty. The cell ranges are those of the heading.
    EXPECT_EQ(lines[1], march5 + "@0-10 | Late Renewal@12-24 | P0001@26-36 | 39500001001@38-48 | 0@50-58 | @60-68 | "
                        "42@70-73 | DESK-1@75-83 | " + march1 + "@85-94 | Self-Check@96-120");
    // Login mode 0 after one with a mode: the cell stays empty.
    EXPECT_TRUE(lines[2].ends_with(" | @96-120")) << lines[2];

    TExportCircTransLogData dated(&entries, "", "", "39500001001", EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 5),
                                  nullptr);
    // The same generator is given another data set, and its selection text must follow the new
    // one. The dates appear without a time here.
    generator.SetDataSet(&dated);
    EXPECT_EQ(generator.GetSelectionText(), "Patron Barcode:   Item Barcode: 39500001001  Between: " +
                                                TStringWizard::FormatDateTimeUTF8("ddddd", EncodeDate(2026, 3, 1)) +
                                                " - " +
                                                TStringWizard::FormatDateTimeUTF8("ddddd", EncodeDate(2026, 3, 5)));
}

TEST_F(HistoryOutputs, EveryTransactionTypeWritesThirtyValuesAndQuotesWhatNeedsIt)
{
    THistoryDesk desk;
    TConnection* connection = desk.LogIn();
    ASSERT_NE(connection, nullptr);
    // The range includes numbers that are no known type. The count of values must not depend on
    // the type, or the columns would slip under their headings.
    for (int type = 0; type <= 70; ++type) {
        auto entry = LogEntry(type, kMarch5, [](TBERValue& l) {
            Field(l, bt::T183, 5) = TBERValue::Integer(1);
            Field(l, bt::T183, 29) = Text("Said \"hi\", then left");
            Field(l, bt::T183, 30) = TBERValue::Integer(1);
            Field(l, bt::T183, 31) = TBERValue::SequenceOf({Diagnostic(4004, "Owes 12.50"), Diagnostic(4002, "")});
        });
        // The set holds the zero-based columns that may be quoted: two operator names, the note
        // and the block details. Splitting the line again shows that commas and quotes inside them
        // survive.
        const std::string line = CircCSVLine(TCircTransLogCSVGenerator::Values(*entry, connection), {12, 15, 23, 29});
        const Strings values = SplitCSV(line);
        // This has to be an ASSERT, since the checks below index into the values.
        ASSERT_EQ(values.size(), 30u) << type << ": " << line;
        // The operator's display name has a comma; the note a quote and a comma.
        EXPECT_EQ(values[12], "Archer, Alice") << type;
        EXPECT_EQ(values[15], "Said \"hi\", then left") << type;
        EXPECT_EQ(values[23], "Archer, Alice") << type;
        EXPECT_EQ(values[22], "Yes") << type;
        // The texts of the two diagnostics are joined with ", ", so this column can contain a
        // comma even when the single texts have none. What follows the first text is left open.
        EXPECT_TRUE(values[29].starts_with("Owes 12.50, ")) << values[29];
    }
    EXPECT_EQ(TCircTransLogCSVGenerator::Headings().size(), 30u);
    // Columns 0 and 2 are in the set and contain a comma, so they are quoted. Column 1 has the
    // same text as column 0 but is not in the set and is written unchanged.
    EXPECT_EQ(CircCSVLine({"Doe, Jo", "Doe, Jo", "1,234.00"}, {0, 2}), "\"Doe, Jo\",Doe, Jo,\"1,234.00\"");
    // A note without a comma or quote stays as it is.
    EXPECT_EQ(CircCSVLine({"plain note"}, {0}), "plain note");
}

TEST_F(HistoryOutputs, TheAuditOutputsShowOperatorsDatesMethodsAndNotesAsEachOneShould)
{
    THistoryDesk desk;
    TConnection* connection = desk.LogIn();
    ASSERT_NE(connection, nullptr);
    // A payment with host, receipt, method and a note of two lines. The entry after it has none of
    // these, so the two show filled and empty cells side by side.
    auto withHost = AuditEntry(2, 1, 1250, 500, 750, [](TBERValue& l) {
        Field(l, bt::T197, 7) = TBERValue::Integer(1);
        Field(l, bt::T197, 14) = Text("R12");
        Field(l, bt::T197, 16) = TBERValue::Integer(8);
        Field(l, bt::T197, 18) = TBERValue::Integer(31);
        Field(l, bt::T197, 19) = Text("DESK-1");
        Field(l, bt::T197, 12) = Text("Paid in two\r\nparts");
    });
    auto withoutHost = AuditEntry(1, 1, 1250, 1250, 1250);
    const std::vector<const TXarAuditData*> entries{withHost.get(), withoutHost.get()};
    TExportCircAuditData data(&entries, "", "P0006", "", EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 2), connection);
    TCircAuditGenerator printed;
    printed.SetDataSet(&data);
    // The audit listing joins its dates with a bare "-", the transaction log with " - ".
    EXPECT_EQ(printed.GetSelectionText(), "Patron Barcode: P0006  Item Barcode:   Between: " +
                                              TStringWizard::FormatDateTimeUTF8("ddddd", EncodeDate(2026, 12, 1)) + "-" +
                                              TStringWizard::FormatDateTimeUTF8("ddddd", EncodeDate(2026, 12, 2)));
    const Strings lines = Generate(printed, data, std::make_shared<output_test::TPlacingFormatter>());
    ASSERT_EQ(lines.size(), 3u);
    const std::string day = TStringWizard::FormatDateTimeUTF8("ddddd", withHost->GetDateTime());
    // The amounts are 12.50 owed, 5.00 paid and 7.50 left. The entry has no item, so the second
    // cell is empty, and the date is printed without its time.
    EXPECT_EQ(lines[1], "P0006@0-13 | @15-27 | Payment - " + GetFineCodeName(1) + "@29-35 | " + CircAuditAmount(1250) +
                            "@37-43 | " + day + "@45-51 | " + CircAuditAmount(500) + "@53-59 | " +
                            CircAuditAmount(750) + "@61-67 | 1@69-72 | R12@74-77 | No@79-82 | Deposit Account@84-92 | "
                            "Main Library@94-97 | 31@99-104 | DESK-1@106-120");

    // The zero-based columns that may be quoted differ from those of the transaction log.
    // Splitting gives the plain values back, so the checks below need no quotes.
    const Strings first = SplitCSV(CircCSVLine(TCircAuditCSVGenerator::Values(*withHost, connection), {3, 5, 6, 7, 14, 18}));
    const Strings second =
        SplitCSV(CircCSVLine(TCircAuditCSVGenerator::Values(*withoutHost, connection), {3, 5, 6, 7, 14, 18}));
    ASSERT_EQ(first.size(), 22u);
    ASSERT_EQ(second.size(), 22u);
    EXPECT_EQ(first[7], "Archer, Alice");
    // The file keeps the time of day, which the printed listing drops.
    EXPECT_EQ(first[4], TStringWizard::FormatDateTimeUTF8("ddddd tt", withHost->GetDateTime()));
    EXPECT_EQ(first[10], "Deposit Account");
    EXPECT_EQ(first[13], "DESK-1");
    EXPECT_EQ(second[13], "");
    // The line break is two characters and becomes two blanks. Left in, it would split the record
    // over two lines of the file.
    EXPECT_EQ(first[14], "Paid in two  parts");
    EXPECT_EQ(first[19], "7");
    EXPECT_EQ(TCircAuditCSVGenerator::Headings().size(), 22u);
}

TEST_F(HistoryOutputs, TheCSVGeneratorsWriteOnlyIntoAFileAndTheFileReadsBackLineByLine)
{
    auto entry = LogEntry(1, kMarch5, [](TBERValue& l) { Field(l, bt::T183, 8) = Text("P0001"); });
    const std::vector<const TXarTransLogData*> entries{entry.get()};
    TExportCircTransLogData data(&entries, "", "P0001", "", 0, 0, nullptr);
    TCircTransLogCSVGenerator csv;
    // A formatter without raw lines gets nothing.
    EXPECT_TRUE(Generate(csv, data, std::make_shared<output_test::TPlacingFormatter>()).empty());

    const std::string path = (std::filesystem::temp_directory_path() / "halvex-translog-test.csv").string();
    // The name is fixed, so overwriting matters: a file left behind by an interrupted run would
    // otherwise end up in the comparison.
    auto file = std::make_shared<TFileFormatter>(path, TWriteMode::wmOverwrite);
    TCircTransLogCSVGenerator toFile;
    Generate(toFile, data, file);
    // Binary mode keeps the line ends as they were written, so the \r\n can be checked. The
    // formatter still exists here, so the lines must be on disk without waiting for its
    // destruction.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    const std::string values = CircCSVLine(TCircTransLogCSVGenerator::Values(*entry, nullptr), {12, 15, 23, 29});
    // Both lines end in \r\n, the last one too. The headings are passed with an empty set, so none
    // of them may be quoted.
    EXPECT_EQ(text, CircCSVLine(TCircTransLogCSVGenerator::Headings(), {}) + "\r\n" + values + "\r\n");
    // The comparison above builds its expected line with the same functions as the generator. This
    // one checks the start of it against fixed text.
    EXPECT_TRUE(values.starts_with(TStringWizard::FormatDateTimeUTF8("ddddd t", kMarch5) + ",Regular CkOut,P0001,"))
        << values;

    // Another data set is refused.
    const std::vector<const TXarAuditData*> none;
    // The list is empty on purpose: the kind of data set alone decides. Both transaction log
    // generators refuse it and the audit generator accepts it.
    TExportCircAuditData audit(&none, "", "", "", 0, 0, nullptr);
    EXPECT_FALSE(csv.SupportsDataSet(audit));
    EXPECT_FALSE(TCircTransLogGenerator().SupportsDataSet(audit));
    EXPECT_TRUE(TCircAuditCSVGenerator().SupportsDataSet(audit));
}

}  // namespace
}  // namespace halvex
