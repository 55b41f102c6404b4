// Authority records from the headings of a bibliographic record: which
// fields can head one, the heading kinds, the MARC 21 and UNIMARC records
// made from the shipped workforms, the dialog's choice and the run that
// opens the records.

#include "client/cat/derive/authority_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "client/cat/catalogue_services.h"
#include "client/cat/derive/bib_marc21_adapter.h"
#include "client/cat/derive/create_auth_choices_dlg.h"
#include "client/cat/derive/derive_test_support.h"
#include "client/cat/derive/derive_text.h"
#include "client/cat/record_files.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/records_test_support.h"
#include "client/protocol/records/system_fields.h"
#include "platform/ui/check_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using derive_test::FieldText;
using derive_test::MakeRecord;

// A 24-character leader whose "am" at positions 06 and 07 marks a bibliographic record for a book.
// The kind matters: a leader with "z" at 06 lists no headings at all.
constexpr const char* kAuthBook = "00000nam a2200000 a 4500";

// A connection of the registration office: MARC flag 0, sub-flag 8.
class TRegistrationOfficeFlags : public IMARCFlagConnection {
public:
    // Answers "0" for the flag and "8" for every other number, but the return value is true only
    // for the two parameters it knows, so the rest count as not set.
    bool GetConfigurationParameter(int number, std::string& value) override
    {
        value = number == TMARCFlag::kMARCFlagParameter ? "0" : "8";
        return number == TMARCFlag::kMARCFlagParameter || number == TMARCFlag::kMARCSubFlagParameter;
    }
    std::string GetPreferredRecordSyntax() override { return kMARC21RecordSyntax; }
};

// The source belongs to TMARCFlag and not to a test, so a test that switches it on would affect
// later ones if TearDown did not switch it off. Each request gets a new connection object, which
// works because the class holds no state.
void SetRegistrationOffice(bool on)
{
    if (on) TMARCFlag::SetCurrentConnectionSource([] { return std::make_shared<TRegistrationOfficeFlags>(); });
    else TMARCFlag::SetCurrentConnectionSource(nullptr);
}

// The records the run opens, instead of editor windows.
class TAuthorityOpenings : public ICatalogueServices {
public:
    // Takes ownership and appends, so the vector shows both how many records a run opened and in
    // what order, and the records stay readable after the run.
    void EditRecord(TPartialPtr<TMARCRec> record) override { opened.push_back(std::move(record)); }
    std::vector<TPartialPtr<TMARCRec>> opened;
};

// Gives each test temporary user folders, a MARC 21 settings scope and catalogue services that
// collect records. The optional members let SetUp and TearDown decide exactly when the folders and
// the scope begin and end.
class AuthorityRecords : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_.emplace("authrecords");
        ASSERT_TRUE(folders_->Made());
        scope_.emplace('\\', kFormatMARC21);
        RegisterSystemFieldClasses();
        openings_ = std::make_shared<TAuthorityOpenings>();
        SetCatalogueServices(openings_);
    }
    void TearDown() override
    {
        // Runs even when a test stopped at a failed ASSERT, so the office mode is off again
        // whatever the test did. The scope goes before the folders, the reverse of SetUp.
        SetRegistrationOffice(false);
        SetCatalogueServices(nullptr);
        scope_.reset();
        folders_.reset();
        TUiTest::TearDown();
    }
    // The old scope ends before the new one starts, so two never overlap. The format is looked up
    // when asked for: a record made earlier answers to the new format too, which the dialog test
    // relies on.
    void Format(int format)
    {
        scope_.reset();
        scope_.emplace('\\', format);
    }
    // The authority made from the record's first field with the tag.
    TPartialPtr<TMARCRec> Authority(const TMARCRec& record, int tag)
    {
        // The tag must be present, since the result of FindTag is dereferenced at once.
        return TAuthRecordCreator::CreateAuthorityRecord(record, *record.FindTag(tag, 0));
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<test::TSettingsScope> scope_;
    std::shared_ptr<TAuthorityOpenings> openings_;
};

// Uses the dialog's own selection of headings without opening a window, so the order is that of
// the check list.
std::vector<std::string> ListedTags(const TMARCRec& record)
{
    std::vector<std::string> tags;
    for (const TMARCTag* field : TCreateAuthChoicesDlg::ListableHeadings(record)) tags.push_back(field->GetTagCode());
    return tags;
}

// Covers the listing only, not the building: a 740 is listed although it has no heading field in
// an authority.
TEST_F(AuthorityRecords, WhichFieldsCanHeadAnAuthority)
{
    TPartialPtr<TMARCRec> record = MakeRecord(kAuthBook,
                                              "001 1\n100 1  \\a Smith, John,\n240 10 \\a Works\n245 10 \\a Title\n"
                                              "260    \\a London \\b Methuen\n650  0 \\a , ;\n650  0 \\a Cats\n"
                                              "740 0  \\a Other title\n960    \\a Printer");
    // Left out are the 245, the 650 that holds nothing but punctuation, and the 260 and 960, which
    // need the office mode.
    EXPECT_EQ(ListedTags(*record), (std::vector<std::string>{"100", "240", "650", "740"}));
    // A 240 under indicator 0, or without a name main entry, is not listed.
    record->FindTag(240, 0)->SetIndicator1("0");
    EXPECT_FALSE(TBibMARC21Adapter::CanCreateAuthority(record->FindTag(240, 0)));
    TPartialPtr<TMARCRec> untitled = MakeRecord(kAuthBook, "130 0  \\a Bible\n240 10 \\a Works");
    EXPECT_EQ(ListedTags(*untitled), std::vector<std::string>{"130"});
    // The registration office adds the publisher and the printer.
    SetRegistrationOffice(true);
    // Undoes the indicator change made above; without it the 240 would be missing from the next
    // list.
    record->FindTag(240, 0)->SetIndicator1("1");
    EXPECT_EQ(ListedTags(*record), (std::vector<std::string>{"100", "240", "260", "650", "740", "960"}));
    SetRegistrationOffice(false);
    // Only bibliographic records; a free-standing field has no record.
    TPartialPtr<TMARCRec> authority = MakeRecord("00000nz  a2200000n  4500", "100 1  \\a Smith, John");
    EXPECT_TRUE(ListedTags(*authority).empty());
    // The null argument leaves the field without an owning record.
    TMARCDataFieldTag loose(nullptr);
    EXPECT_FALSE(TBibMARC21Adapter::CanCreateAuthority(&loose));
    // UNIMARC headings for format 5, none for format 4.
    Format(kFormatUNIMARCWithUNIMARCAuth);
    TPartialPtr<TMARCRec> unimarc = MakeRecord("00000nam  2200000   450 ",
                                               "200 1  \\a Titre\n606    \\a Chats\n676    \\a 636\n700  1 \\a Dupont",
                                               kUNIMARCRecordSyntax);
    // The 676 is left out although it counts as a subject tag by number in the MARC 21 table
    // below.
    EXPECT_EQ(ListedTags(*unimarc), (std::vector<std::string>{"200", "606", "700"}));
    Format(kFormatUNIMARCWithMARC21Auth);
    EXPECT_TRUE(ListedTags(*unimarc).empty());
}

// These tests take the bare number and ignore the record format, so each tag is checked against
// both families. The kinds overlap: 705 and 752 are name and title, 754 is subject and title, and
// 830 is none of the six.
TEST_F(AuthorityRecords, HeadingKindsByTagNumber)
{
    struct TCase {
        int Tag;
        bool Name, Subject, Title, UniName, UniSubject, UniTitle;
    } cases[] = {
        {100, true, false, false, false, false, false}, {130, false, false, true, false, false, false},
        {245, false, false, true, false, false, false}, {600, false, true, false, false, true, false},
        {700, true, false, true, true, false, false},   {705, true, false, true, false, false, false},
        {730, false, false, true, true, false, false},  {754, false, true, true, false, false, false},
        {752, true, false, true, false, false, false},  {200, false, false, true, false, false, true},
        {410, false, false, false, false, false, true}, {626, false, true, false, false, true, false},
        {676, false, true, false, false, false, false}, {830, false, false, false, false, false, false},
    };
    // The tag is added to each message because all the rows share the same six checks.
    for (const TCase& c : cases) {
        EXPECT_EQ(TBibMARC21Adapter::IsNameTag(c.Tag), c.Name) << c.Tag;
        EXPECT_EQ(TBibMARC21Adapter::IsSubjectTag(c.Tag), c.Subject) << c.Tag;
        EXPECT_EQ(TBibMARC21Adapter::IsTitleTag(c.Tag), c.Title) << c.Tag;
        EXPECT_EQ(TBibMARC21Adapter::IsUNIMARCNameTag(c.Tag), c.UniName) << c.Tag;
        EXPECT_EQ(TBibMARC21Adapter::IsUNIMARCSubjectTag(c.Tag), c.UniSubject) << c.Tag;
        EXPECT_EQ(TBibMARC21Adapter::IsUNIMARCTitleTag(c.Tag), c.UniTitle) << c.Tag;
    }
}

// Only a 240 looks at the record, which is why two records are needed: the 111 leads to get110 and
// the 100 to get100. The other tags would give the same answer with either.
TEST_F(AuthorityRecords, WorkformsByHeading)
{
    TPartialPtr<TMARCRec> corporate = MakeRecord(kAuthBook, "111 2  \\a Congress\n240 10 \\a Acts");
    TPartialPtr<TMARCRec> personal = MakeRecord(kAuthBook, "100 1  \\a Smith\n240 10 \\a Works");
    struct TCase {
        int Tag;
        const char* Workform;
    } cases[] = {{110, "get110"}, {711, "get110"}, {630, "get130"}, {610, "get100"}, {400, "get800"},
                 {811, "get810"}, {490, "get830"}, {650, "get650"}, {651, "get651"}, {655, "get655"},
                 {740, "get100"}, {240, "get100"}};
    for (const TCase& c : cases) EXPECT_EQ(TAuthRecordCreator::WorkformName(*personal, c.Tag), c.Workform) << c.Tag;
    EXPECT_EQ(TAuthRecordCreator::WorkformName(*corporate, 240), "get110");
    // 603 and 200 stand for tags that no list names; both end at the fallback, the same workform
    // that 410 gets.
    struct TUniCase {
        int Tag;
        const char* Workform;
    } uni[] = {{410, "getuni410"}, {545, "getuni500"}, {603, "getuni410"}, {620, "getuni600"}, {722, "getuni700"},
               {200, "getuni410"}};
    for (const TUniCase& c : uni) EXPECT_EQ(TUNIMARCAuthorityBuilder::WorkformName(c.Tag), c.Workform) << c.Tag;
}

// Each row pairs a heading with the field expected from it. The 610 row shows how far the cleaning
// goes: brackets vanish and "History." at the end loses its full stop, but "Acme Firm." keeps its
// own because another subfield follows. In the 655 row "Novels." keeps its full stop for the same
// reason, with $2 last.
TEST_F(AuthorityRecords, TheHeadingFieldOfAMARC21Authority)
{
    struct TCase {
        const char* Heading;
        const char* Field;  // the authority's heading field
    } cases[] = {
        {"700 1  \\a Smith, John, \\d 1950- \\e editor. \\4 edt", "100 1_ \\a Smith, John, \\d 1950-"},
        {"610 20 \\a Acme [Firm]. \\x History.", "110 2_ \\a Acme Firm. \\x History"},
        {"110 2  \\a Acme Corp.", "110 2_ \\a Acme Corp"},
        {"711 2  \\a Congress \\n (3rd : \\d 1990) \\e Committee \\j chair", "111 2_ \\a Congress \\n (3rd : \\d 1990) \\e Committee"},
        {"730 02 \\a Bible. \\l Latin. \\x skipped", "130 _0 \\a Bible. \\l Latin"},
        {"630 00 \\a Bible \\x Criticism.", "130 _0 \\a Bible \\x Criticism"},
        {"830  4 \\a The series ; \\v 3", "130 _4 \\a The series"},
        {"650  0 \\a Cats \\x Behavior \\2 local", "150 __ \\a Cats \\x Behavior \\2 local"},
        {"651  0 \\a Paris (France)", "151 __ \\a Paris (France)"},
        {"655  7 \\a Novels. \\2 lcgft", "155 __ \\a Novels. \\2 lcgft"},
    };
    for (const TCase& c : cases) {
        TPartialPtr<TMARCRec> record = MakeRecord(kAuthBook, c.Heading);
        // Both strings begin with a three-digit tag, and the pointer-and-count constructor cuts it
        // out, so the table needs no column for it.
        const int tag = std::stoi(std::string(c.Heading, 3));
        TPartialPtr<TMARCRec> authority = Authority(*record, tag);
        ASSERT_NE(authority, nullptr) << c.Heading;
        const int authorityTag = std::stoi(std::string(c.Field, 3));
        EXPECT_EQ(FieldText(authority->FindTag(authorityTag, 0)), c.Field) << c.Heading;
        // The kind comes from the workform's leader, so this also shows that a workform was really
        // loaded.
        EXPECT_EQ(authority->GetRecordKind(), kRecordKindAuthority) << c.Heading;
    }
    // An unmapped heading still gives a record from get100, without heading.
    TPartialPtr<TMARCRec> record = MakeRecord(kAuthBook, "740 0  \\a Other title");
    TPartialPtr<TMARCRec> authority = Authority(*record, 740);
    ASSERT_NE(authority, nullptr);
    EXPECT_EQ(authority->FindTag(740, 0), nullptr);
    // Also proves that no empty 1xx from the workform is left in the finished record.
    EXPECT_EQ(derive::FirstTagIn(*authority, 100, 199), nullptr);
}

// The name's $e is not a personal code, so $a is the last name subfield kept and takes the full
// stop, straight after its own comma. The 240's $x is not among the title parts that are copied.
TEST_F(AuthorityRecords, ANameTitleHeadingFromA240)
{
    TPartialPtr<TMARCRec> record = MakeRecord(kAuthBook, "100 1  \\a Smith, John, \\e author.\n240 10 \\a Works \\l French \\x no");
    TPartialPtr<TMARCRec> authority = Authority(*record, 240);
    EXPECT_EQ(FieldText(authority->FindTag(100, 0)), "100 1_ \\a Smith, John,. \\t Works \\l French");
    // A name ending in a hyphen takes no full stop.
    record = MakeRecord(kAuthBook, "110 1  \\a Acme \\d 1990-\n240 10 \\a Reports");
    authority = Authority(*record, 240);
    EXPECT_EQ(FieldText(authority->FindTag(110, 0)), "110 1_ \\a Acme \\d 1990- \\t Reports");
}

// The citation is drawn from 245 and 260 whichever field the authority is made from; the heading
// decides only whether there is one and whether $b is added. In the first row "History", "2" and
// "Wars" are joined by blanks and the date follows after a comma. The last two rows differ in the
// tag: 830 leaves $b out, 440 fills it.
TEST_F(AuthorityRecords, SourceCitationAndReferences)
{
    struct TCase {
        const char* Name;
        const char* Fields;
        int Heading;
        const char* Citation;  // the 670
    } cases[] = {
        {"title with number and part and the date", "100 1  \\a Doe, Jane\n245 10 \\a History \\n 2 \\p Wars\n260    \\c 1999",
         100, "670 __ \\a History 2 Wars, 1999"},
        {"a form title when there is no title proper", "100 1  \\a Doe, Jane\n245 00 \\k Papers, \\f 1900-1950", 100,
         "670 __ \\a Papers, 1900-1950"},
        {"no citation for a subject heading", "600 10 \\a Doe, Jane\n245 10 \\a History", 600, "(none)"},
        {"a series heading names itself", "245 10 \\a History\n830  0 \\a Studies \\v 3", 830, "670 __ \\a History"},
        {"a 440 heading puts its title in $b", "245 10 \\a History\n440  0 \\a Studies \\v 3", 440,
         "670 __ \\a History \\b (Studies)"},
    };
    for (const TCase& c : cases) {
        TPartialPtr<TMARCRec> record = MakeRecord(kAuthBook, c.Fields);
        TPartialPtr<TMARCRec> authority = Authority(*record, c.Heading);
        // FieldText gives "(none)" when there is no such field, so a missing 670 can sit in the
        // same table.
        EXPECT_EQ(FieldText(authority->FindTag(670, 0)), c.Citation) << c.Name;
    }
}

// "De la Cruz" has two later words and so gives two references, the longer remainder first, with
// "la" raised to "La" as an entry word but kept small behind the forenames. "Smith" is a single
// word, so its one reference comes from $q. "Homer" has no comma and the last row has a $t, so
// neither gives any.
TEST_F(AuthorityRecords, CrossReferencesOfPersonalNames)
{
    struct TCase {
        const char* Heading;
        std::vector<std::string> References;
    } cases[] = {
        {"100 1  \\a Garcia Marquez, Gabriel \\d 1927-", {"400 1_ \\a Marquez, Gabriel Garcia, \\d 1927-"}},
        {"100 1  \\a De la Cruz, Juan", {"400 1_ \\a La Cruz, Juan De", "400 1_ \\a Cruz, Juan De la"}},
        {"100 1  \\a Smith, J. R. \\q (John Robert)", {"400 1_ \\a Smith, John Robert"}},
        {"100 0  \\a Homer", {}},
        {"100 1  \\a Smith, John \\t Works", {}},
    };
    for (const TCase& c : cases) {
        TPartialPtr<TMARCRec> record = MakeRecord(kAuthBook, c.Heading);
        TPartialPtr<TMARCRec> authority = Authority(*record, 100);
        std::vector<std::string> references;
        // The second argument counts occurrences from 0, so the references are compared in the
        // order they were added.
        for (int n = 0; n < authority->CountTags(400); ++n) references.push_back(FieldText(authority->FindTag(400, n)));
        EXPECT_EQ(references, c.References) << c.Heading;
    }
}

// The two headings differ in what decides the result: the 600 has an $x and gets 'b' and level
// 'y', the 700 has no subdivision and gets 'a' and no 'y'.
TEST_F(AuthorityRecords, HeadingUseLevelAndDateEntered)
{
    TPartialPtr<TMARCRec> record = MakeRecord(kAuthBook, "600 10 \\a Doe, Jane \\x Childhood\n700 1  \\a Roe, Ann");
    TPartialPtr<TMARCRec> subject = Authority(*record, 600);
    const std::string today = TodayText();
    const std::string fixed = subject->FindTag(8, 0)->GetData();
    // Must hold before position 14 is read, and shows that setting the date and the heading use
    // did not change the length of the 008.
    ASSERT_EQ(fixed.size(), 40u);
    // Dropping the first two of the eight date characters leaves the six that 008/00-05 hold.
    EXPECT_EQ(fixed.substr(0, 6), today.substr(2));
    EXPECT_EQ(fixed[14], 'b');
    EXPECT_EQ(TMARCGeneralAdapter::GetBibLevel(*subject), 'y');
    // The workform's own file is forgotten: the record is new.
    EXPECT_EQ(subject->GetFileName(), "");
    EXPECT_FALSE(subject->GetInFile());
    TPartialPtr<TMARCRec> added = Authority(*record, 700);
    EXPECT_EQ(added->FindTag(8, 0)->GetData()[14], 'a');
    EXPECT_NE(TMARCGeneralAdapter::GetBibLevel(*added), 'y');
}

// Format 5 has to be set before the record is made, since SetUp leaves the settings at MARC 21.
TEST_F(AuthorityRecords, UNIMARCAuthorities)
{
    Format(kFormatUNIMARCWithUNIMARCAuth);
    TPartialPtr<TMARCRec> record = MakeRecord("00000nam  2200000   450 ",
                                              "606    \\a Chats \\x Comportement\n700  1 \\a Dupont \\b Jean",
                                              kUNIMARCRecordSyntax);
    const std::string today = TodayText();
    TPartialPtr<TMARCRec> subject = TUNIMARCAuthorityBuilder::CreateAuthorityRecord(*record, *record->FindTag(606, 0));
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(FieldText(subject->FindTag(250, 0)), "250 __ \\a Chats \\x Comportement");
    const std::string general = subject->FindTag(100, 0)->GetSubfield('a', 0);
    EXPECT_EQ(general, today + "cengy03      ba0");
    // Eight characters of date plus sixteen fixed ones; a blank lost from the literal would show
    // up here.
    EXPECT_EQ(general.size(), 24u);
    // The builder writes only $b and $c, so the indicators and $a "XX" come from the workform.
    EXPECT_EQ(FieldText(subject->FindTag(801, 0)), "801 _0 \\a XX \\b OVEL \\c " + today);
    TPartialPtr<TMARCRec> name = TUNIMARCAuthorityBuilder::CreateAuthorityRecord(*record, *record->FindTag(700, 0));
    // The rule takes the first indicator, which a UNIMARC 700 leaves blank.
    EXPECT_EQ(FieldText(name->FindTag(200, 0)), "200 __ \\a Dupont \\b Jean");
}

TEST_F(AuthorityRecords, PublisherAndPrinterRecordsOfTheRegistrationOffice)
{
    SetRegistrationOffice(true);
    TPartialPtr<TMARCRec> record = MakeRecord(kAuthBook,
                                              "100 1  \\a Doe, Jane\n260    \\a Helsinki \\b Otava\n960    \\a Printing Ltd");
    // The fields are passed in an order that is not the record's, with the 100 last, so the checks
    // below show that records open in the order chosen. The 100 also shows that the office mode
    // leaves other tags to the ordinary builder.
    TAuthRecordManager::CreateAuthorities(
        record.get(), {record->FindTag(260, 0), record->FindTag(960, 0), record->FindTag(100, 0)});
    ASSERT_EQ(openings_->opened.size(), 3u);
    EXPECT_EQ(FieldText(openings_->opened[0]->FindTag(160, 0)), "160 __ \\a Otava");
    EXPECT_EQ(FieldText(openings_->opened[1]->FindTag(165, 0)), "165 __ \\a Printing Ltd");
    EXPECT_EQ(FieldText(openings_->opened[2]->FindTag(100, 0)), "100 1_ \\a Doe, Jane");
}

// Two failures are covered: a workform that does not exist, called directly so that the exception
// is seen, and one that exists but cannot be read, met in the middle of a run.
TEST_F(AuthorityRecords, AWorkformThatCannotBeReadStopsTheRunAfterTheRecordsMade)
{
    try {
        LoadAuthorityWorkform("nosuchworkform");
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        // rfind with position 0 tests how the text begins; whatever follows the fixed sentence is
        // not compared.
        EXPECT_EQ(std::string(error.what()).rfind("The specified file does not exist.\n\r", 0), 0u) << error.what();
    }
    // The user's own get651 (found before the shipped one) is no record.
    std::ofstream(folders_->MakeDataFolder("Catalog") + "/get651.wfm") << "not a record";
    // The 650 succeeds, the 651 meets the bad file, and the 700 comes after it only to show that
    // the run does not go on.
    TPartialPtr<TMARCRec> record = MakeRecord(kAuthBook, "650  0 \\a Cats\n651  0 \\a Paris\n700 1  \\a Roe, Ann");
    ui::testing::Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    TAuthRecordManager::CreateAuthorities(record.get(),
                                          {record->FindTag(650, 0), record->FindTag(651, 0), record->FindTag(700, 0)});
    ui::testing::Responder().VerifyAndClear();
    // One record rather than two: the 700 was never reached, and the 650 was not withdrawn.
    ASSERT_EQ(openings_->opened.size(), 1u);
    EXPECT_NE(openings_->opened[0]->FindTag(150, 0), nullptr);
}

TEST_F(AuthorityRecords, TheDialogHandsOnTheTickedLinesInListOrder)
{
    TPartialPtr<TMARCRec> record =
        MakeRecord(kAuthBook, "100 1  \\a Doe, Jane\n245 10 \\a Life\n650  0 \\a Cats\n651  0 \\a Paris");
    // The handler has to be registered before the command runs, because the dialog is shown and
    // answered inside that call. An ASSERT that fails in here leaves only the lambda, not the
    // test.
    ui::testing::Responder().ExpectForm("TCreateAuthChoicesDlg", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TCreateAuthChoicesDlg&>(form);
        // The 245 is not offered, so the lines are 100, 650 and 651 at indexes 0, 1 and 2.
        ASSERT_EQ(dialog.HeadingsCheckListBox->GetItems().GetCount(), 3);
        EXPECT_EQ(dialog.HeadingsCheckListBox->GetItems().Get(0), "100 \\a Doe, Jane");
        EXPECT_EQ(dialog.HeadingsCheckListBox->CheckedCount(), 0);
        dialog.CheckAllButton->Click();
        EXPECT_EQ(dialog.HeadingsCheckListBox->CheckedCount(), 3);
        dialog.UncheckAllButton->Click();
        // Ticks the last line before the first, so that click order and list order differ; the
        // records opened below follow the list.
        dialog.HeadingsCheckListBox->ToggleChecked(2);
        dialog.HeadingsCheckListBox->ToggleChecked(0);
        dialog.OKButton->Click();
    });
    TAuthorityBuilder::CreateAuthoritiesFromRecord(record.get());
    ui::testing::Responder().VerifyAndClear();
    // Two records for two ticks: the 650 was unticked with the rest and not ticked again.
    ASSERT_EQ(openings_->opened.size(), 2u);
    EXPECT_NE(openings_->opened[0]->FindTag(100, 0), nullptr);
    EXPECT_NE(openings_->opened[1]->FindTag(151, 0), nullptr);

    // Cancel builds nothing; another format is refused before any dialog.
    ui::testing::Responder().ExpectForm("TCreateAuthChoicesDlg", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TCreateAuthChoicesDlg&>(form);
        dialog.CheckAllButton->Click();
        dialog.CancelButton->Click();
    });
    TAuthorityBuilder::CreateAuthoritiesFromRecord(record.get());
    ui::testing::Responder().VerifyAndClear();
    // Still the two from the first run, as the collected records are not cleared in between.
    EXPECT_EQ(openings_->opened.size(), 2u);
    Format(kFormatUNIMARCWithMARC21Auth);
    ui::testing::Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                                           "This feature is only available for MARC21 records.");
    TAuthorityBuilder::CreateAuthoritiesFromRecord(record.get());
    ui::testing::Responder().VerifyAndClear();
    // The editor's popup command opens the dialog anyway, empty, and builds nothing.
    ui::testing::Responder().ExpectForm("TCreateAuthChoicesDlg", [](ui::TForm& form) {
        // The list is empty because format 4 has no listable headings, so OK passes on an empty
        // choice.
        EXPECT_EQ(dynamic_cast<TCreateAuthChoicesDlg&>(form).HeadingsCheckListBox->GetItems().GetCount(), 0);
        dynamic_cast<TCreateAuthChoicesDlg&>(form).OKButton->Click();
    });
    TAuthorityBuilder::CreateAuthoritiesFromEditor(record.get());
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(openings_->opened.size(), 2u);
}

// Follows the archive route from single texts to an opened authority. The builder owns the record
// and outlives the run, so the chosen field pointers stay valid.
TEST_F(AuthorityRecords, TheArchiveBuilderMakesItsOwnRecord)
{
    TKamsyAuthorityBuilder builder;
    builder.AddTopicalSubject("Films");
    builder.AddGeographicSubject("Helsinki");
    builder.AddSeries("Newsreels");
    builder.AddPersonalName("Doe, Jane", "director", "1950-");
    EXPECT_EQ(FieldText(builder.GetRecord()->FindTag(650, 0)), "650 __ \\a Films");
    EXPECT_EQ(FieldText(builder.GetRecord()->FindTag(700, 0)), "700 __ \\a Doe, Jane \\c director \\d 1950-");
    ui::testing::Responder().ExpectForm("TCreateAuthChoicesDlg", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TCreateAuthChoicesDlg&>(form);
        EXPECT_EQ(dialog.HeadingsCheckListBox->GetItems().GetCount(), 4);
        // Index 3 is the 700, which comes last both in the order of adding and by tag.
        dialog.HeadingsCheckListBox->ToggleChecked(3);
        dialog.OKButton->Click();
    });
    builder.CreateAuthorities();
    ui::testing::Responder().VerifyAndClear();
    ASSERT_EQ(openings_->opened.size(), 1u);
    // $c and $d are personal codes and are kept, the blank indicators come from the 700, and the
    // closing hyphen is not one of the marks the cleaning removes.
    EXPECT_EQ(FieldText(openings_->opened[0]->FindTag(100, 0)), "100 __ \\a Doe, Jane \\c director \\d 1950-");
}

// The fixture sets up no connection, so the call ends at the message and does not reach the
// catalogue services.
TEST_F(AuthorityRecords, AHeadingSearchNeedsAConnection)
{
    ui::testing::Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "You must open a connection first");
    TAuthoritySearchHandler::SearchHeading(103, "Cats");
    ui::testing::Responder().VerifyAndClear();
}

}  // namespace
}  // namespace halvex
