// The patron record converter and its field builders on records made here.

#include <gtest/gtest.h>

#include "client/circ/patrons/patron_builders.h"
#include "client/circ/patrons/patron_test_support.h"

namespace halvex {
namespace {

using namespace patron_test;

// The encrypted value put into the records. Tests that use several tags append a letter to it, so
// a value that ended up in the wrong tag would show.
const std::string kToken = "enc1:7f3a9c";

// Every Read and Update runs on a converter made for that call, so nothing a test sees can come
// from state left in an earlier one. What passes between the steps is only the record and the
// fields, both held by the test itself.
class PatronConverterTest : public ::testing::Test {
protected:
    // The institution number matters in consortium mode only, so most tests leave it at 1.
    IPatronFieldsPtr Read(TMARCRec& record, int institution = 1) { return Converter().FromMARC(record, institution); }
    void Update(TMARCRec& record, IPatronFields& fields, int institution = 1)
    {
        // The false leaves the registration date in 042 $a alone. A test that wants it written
        // calls UpdateMARC itself.
        Converter().UpdateMARC(record, fields, institution, false);
    }
    // Replaces the converter of the previous call, so a reference returned earlier must not be
    // used after the next call. Records and fields got from the old converter stay valid, as their
    // owners are the callers.
    TPatronConverter& Converter()
    {
        converter_ = std::make_unique<TPatronConverter>(&connection_);
        return *converter_;
    }
    // Occurrences count from 0: Tag(record, 15, 1) is the second 015. The pointer belongs to the
    // record.
    const TMARCTag* Tag(const TMARCRec& record, int number, int occurrence = 0)
    {
        return record.FindTag(number, occurrence);
    }

    // Declared before the converter, which holds a plain pointer to it: members are destroyed in
    // reverse order, so the converter goes first.
    TPatronConnection connection_;
    std::unique_ptr<TPatronConverter> converter_;
};

TEST_F(PatronConverterTest, ToMARCOnFreshFieldsWritesTheFullLayout)
{
    TPatronFields fields;
    auto record = Converter().ToMARC(fields, true, true, true);
    // Covers positions 05 to 23. The eight blanks after "22" are the base address at 12-16, which
    // is not computed yet, and the blanks set at 17-19.
    EXPECT_EQ(record->GetLeader().substr(5, 19), "nPa  22        4500");
    // Most builders insert their tag even when the fields are empty, which is why an unedited set
    // of fields gives this many. The zeros include tags that depend on a list, such as 015 for
    // barcodes, 043 for blocks and 500 for notes, and those lists are empty here.
    const std::pair<int, int> counts[] = {{7, 1},   {8, 1},   {16, 1},  {17, 1},  {19, 1},  {22, 1},  {25, 1},
                                          {29, 1},  {42, 1},  {100, 1}, {110, 1}, {111, 1}, {250, 1}, {270, 2},
                                          {271, 2}, {301, 1}, {302, 1}, {303, 1}, {711, 1}, {716, 1}, {719, 2},
                                          {15, 0},  {30, 0},  {36, 0},  {43, 0},  {247, 0}, {248, 0}, {500, 0}};
    for (const auto& [tag, count] : counts) EXPECT_EQ(record->CountTags(tag), count) << tag;
    EXPECT_EQ(ControlTextOf(*record, 7), std::string(25, '0'));
    // An opt-in status that was not set is written as the digit 0, not left out.
    EXPECT_EQ(Tag(*record, 17)->GetSubfield('o', 0), "0");
    // This is the one build in these tests that passes addTimestamp as true.
    EXPECT_EQ(Tag(*record, 42)->GetSubfield('e', 0).size(), 12u);
    // The two 270s are told apart by their first indicator, not by their order alone.
    EXPECT_EQ(Tag(*record, 270, 0)->GetIndicator1(), "1");
    EXPECT_EQ(Tag(*record, 270, 1)->GetIndicator1(), "2");
}

// 008: which lengths are read, the negated positions, out-of-range values.
TEST_F(PatronConverterTest, FixedFieldLengthsAndNegation)
{
    // Codes starts at position 08, so its index plus 8 is the position: in "ca1110110111" the
    // ValidName digit is index 4, position 12, and the last digit is PhoneCallOptIn at 19.
    struct TCase {
        std::string Codes;  // 008 from position 08
        bool ValidName, NameDisplay, BlockEResources, PhoneCallOptIn;
        std::string RecordPermission;
    } cases[] = {
        {"ca1110110", false, false, false, false, "0"},     // 17 characters: nothing read
        {"ca11101101", true, true, false, false, "c"},      // 18: up to 17
        {"ca111011011", true, true, true, false, "c"},      // 19: 18 too
        {"ca1110110111", true, true, true, true, "c"},      // 20: all
        {"ca1100000000", false, false, false, false, "c"},
    };
    // The rows differ in length by one character each, so a wrong length limit fails in exactly
    // the row for that length. The last row has full length with zeros, which shows that the false
    // values come from the digits and not from a short field.
    for (const TCase& c : cases) {
        auto record = PatronRecord({{"008", "20240101" + c.Codes}});
        auto fields = Read(*record);
        EXPECT_EQ(fields->GetValidName(), c.ValidName) << c.Codes;
        EXPECT_EQ(fields->GetNameDisplay(), c.NameDisplay) << c.Codes;
        EXPECT_EQ(fields->GetBlockEResources(), c.BlockEResources) << c.Codes;
        EXPECT_EQ(fields->GetPhoneCallOptIn(), c.PhoneCallOptIn) << c.Codes;
        EXPECT_EQ(fields->GetRecordPermission(), c.RecordPermission) << c.Codes;
    }
    // Written negated, read plain.
    TPatronFields fields;
    // Both values are set to true so that the negation is visible: an untouched false would be
    // written as '1'.
    fields.SetValidName(true);
    fields.SetNameDisplay(true);
    auto written = Converter().ToMARC(fields, false, false, false);
    const std::string text = ControlTextOf(*written, 8);
    ASSERT_EQ(text.size(), 20u);
    // The first eight characters are the day of writing, even though no registration date was
    // asked for.
    EXPECT_EQ(text.substr(0, 8), TDateFormatter::FormatDate("yyyymmdd", Now()));
    EXPECT_EQ(text[12], '0');
    EXPECT_EQ(text[17], '0');
    auto back = Read(*written);
    // A true that went out as '0' comes back as false. Code that saves what it has read must
    // therefore allow for the negation of these two values, or each save turns them over.
    EXPECT_FALSE(back->GetValidName());
    EXPECT_FALSE(back->GetNameDisplay());
}

TEST_F(PatronConverterTest, FixedFieldReadsDigitsAndPosition16)
{
    // The literal is split so that the second part starts at position 08. The 3 is position 10,
    // the 9 position 12 and the 1 position 15; the x characters test what a non-digit does.
    auto record = PatronRecord({{"008", "20240101" "ra3x9xx1xxxx"}});
    auto fields = Read(*record);
    EXPECT_EQ(fields->GetCommunicationPreference(), 3);
    EXPECT_FALSE(fields->GetIsMinor());  // a non-digit is false...
    // Position 12 holds 9: any digit other than 0 counts as true, not just 1.
    EXPECT_TRUE(fields->GetValidName());
    EXPECT_EQ(fields->GetProxyNotification(), 0);
    EXPECT_TRUE(fields->GetKeepHistory());
    EXPECT_TRUE(fields->GetAllowDuplicateCheckouts());  // ...except at 16
}

// A value that does not fit its one character keeps the old 008's there.
TEST_F(PatronConverterTest, FixedFieldOutOfRangeValuesKeepTheirWidth)
{
    // Each row sets four values on fields read from the same 008, whose characters at 08-10 and 14
    // are c, a, 3 and 5. A value that fits replaces its character and any other leaves it, so the
    // expected text is either all new or all old.
    struct TCase {
        std::string RecordPermission, NonLibraryUse;
        int CommunicationPreference, ProxyNotification;
        std::string Expected;  // positions 08-10 and 14
    } cases[] = {
        {"r", "a", 2, 1, "ra21"},
        {"", "", -1, -1, "ca35"},      // the editors' "none": the old characters
        {"rc", "ab", 4, 10, "ca35"},   // too long or out of range
    };
    for (const TCase& c : cases) {
        // This 008 has 21 characters, one more than the layout. The update writes it back with 20,
        // and a value that does not fit must not shift the characters after it.
        auto record = PatronRecord({{"008", "20240101" "ca31005000000"}});
        auto fields = Read(*record);
        fields->SetRecordPermission(c.RecordPermission);
        fields->SetNonLibraryUse(c.NonLibraryUse);
        // The 4 of the last row is one digit and still refused, while the 3 in the record is
        // accepted, so the limit here is the range and not just the width.
        fields->SetCommunicationPreference(c.CommunicationPreference);
        fields->SetProxyNotification(c.ProxyNotification);
        Update(*record, *fields);
        const std::string text = ControlTextOf(*record, 8);
        ASSERT_EQ(text.size(), 20u);
        EXPECT_EQ(text.substr(8, 3) + text.substr(14, 1), c.Expected) << c.RecordPermission;
    }
    // Without an old 008: "0".
    TPatronFields fresh;
    // There is no earlier 008 to take a character from, so the empty permission and the 7 both
    // become '0', as does the non-library use that was left alone.
    fresh.SetRecordPermission("");
    fresh.SetCommunicationPreference(7);
    auto record = Converter().ToMARC(fresh, false, false, false);
    EXPECT_EQ(ControlTextOf(*record, 8).substr(8, 3), "000");
}

// The password rule through a read and an update: what only the encrypted
// value carries survives, a plain value read back is not re-encrypted.
TEST_F(PatronConverterTest, SecretsThroughReadAndUpdate)
{
    // The first row has no plain value, so FromMARC puts the marker in its place and the update
    // must turn it back into the encrypted value, with no plain subfield filled. In the second row
    // the plain value goes back alone. In the third the typed password goes into $b and the $c
    // that was read stays.
    struct TCase {
        const char* Name;
        TFieldRows Rows;
        const char* TypedPassword;  // nullptr: untouched
        std::vector<std::pair<int, std::string>> Expected;  // tag and "b|c" after the update
    } cases[] = {
        {"encrypted only",
         {{"015", DataField("  ", {{'a', "P1"}, {'c', kToken}})},
          {"016", DataField("  ", {{'a', "A1"}, {'c', kToken + "a"}})},
          {"019", DataField("  ", {{'b', kToken + "p"}})}},
         nullptr,
         {{15, "|" + kToken}, {16, "|" + kToken + "a"}, {19, "|" + kToken + "p"}}},
        {"plain read and unchanged",
         {{"015", DataField("  ", {{'a', "P1"}, {'b', "pw"}, {'c', kToken}})},
          {"019", DataField("  ", {{'a', "1234"}, {'b', kToken + "p"}})}},
         nullptr,
         {{15, "pw|"}, {19, "1234|"}}},
        {"newly typed",
         {{"015", DataField("  ", {{'a', "P1"}, {'b', "pw"}, {'c', kToken}})}},
         "fresh",
         {{15, "fresh|" + kToken}}},
    };
    for (const TCase& c : cases) {
        auto record = PatronRecord(c.Rows);
        auto fields = Read(*record);
        // SetPassword is the path of a typed value; the converter itself uses SetLoadedPassword
        // for what comes from the record.
        if (c.TypedPassword) fields->SetPassword(c.TypedPassword);
        Update(*record, *fields);
        for (const auto& [tag, expected] : c.Expected) {
            const TMARCTag* field = Tag(*record, tag);
            ASSERT_NE(field, nullptr) << c.Name << " " << tag;
            // 019 has the plain value in $a and the encrypted one in $b, while 015 and 016 use $b
            // and $c with the number in $a.
            const char plain = tag == 19 ? 'a' : 'b';
            const char secret = tag == 19 ? 'b' : 'c';
            EXPECT_EQ(field->GetSubfield(plain, 0) + "|" + field->GetSubfield(secret, 0), expected)
                << c.Name << " " << tag;
        }
    }
}

TEST_F(PatronConverterTest, PasswordComesFrom015Before017)
{
    // With no 015 in the record, the password is taken from 017 $b.
    auto only017 = PatronRecord({{"017", DataField("  ", {{'a', "A123"}, {'b', "hk"}, {'c', "hkenc"}})}});
    EXPECT_EQ(Read(*only017)->GetPassword(), "hk");
    // The first 015 has no $b, and that must not end the search: the second one still supplies the
    // password, ahead of 017. Both count as barcodes all the same.
    auto both = PatronRecord({{"015", DataField("  ", {{'a', "P1"}})},
                              {"015", DataField("  ", {{'a', "P2"}, {'b', "second"}})},
                              {"017", DataField("  ", {{'a', "A123"}, {'b', "hk"}})}});
    auto fields = Read(*both);
    EXPECT_EQ(fields->GetPassword(), "second");
    EXPECT_EQ(fields->GetBarcodes()->Count(), 2);
}

// A malformed date reads as unset, its text goes back unchanged, a set
// date replaces it.
TEST_F(PatronConverterTest, MalformedDatesAreKept)
{
    // One row for each date subfield, with the record that holds it and functions to set and get
    // the date. The lambdas capture nothing, which lets them convert to plain function pointers.
    // The texts fail in different ways: letters O instead of zeros, hyphens, a month 13, a year
    // alone, or a word.
    struct TCase {
        int Tag;
        char Code;
        TFieldRows Rows;
        void (*Set)(IPatronFields&);
        TDateTime (*Get)(IPatronFields&);
    } cases[] = {
        {42, 'b', {{"042", DataField("  ", {{'a', "20240101"}, {'b', "2O3O1231"}})}},
         [](IPatronFields& f) { f.SetExpirationDate(EncodeDate(2031, 1, 2)); },
         [](IPatronFields& f) { return f.GetExpirationDate(); }},
        {100, 'd', {{"100", DataField("  ", {{'a', "Reader"}, {'d', "1980-01-01"}})}},
         [](IPatronFields& f) { f.SetBirthdate(EncodeDate(1980, 1, 1)); },
         [](IPatronFields& f) { return f.GetBirthdate(); }},
        {17, 'd', {{"017", DataField("  ", {{'a', "A1"}, {'d', "20241340"}})}},
         [](IPatronFields& f) { f.SetHKIDDisabledDate(EncodeDate(2024, 12, 1)); },
         [](IPatronFields& f) { return f.GetHKIDDisabledDate(); }},
        {22, 'e', {{"022", DataField("  ", {{'a', "X1"}, {'e', "soon"}})}},
         [](IPatronFields& f) { f.SetVisaExpirationDate(EncodeDate(2026, 6, 30)); },
         [](IPatronFields& f) { return f.GetVisaExpirationDate(); }},
        {301, 'h', {{"301", DataField("  ", {{'a', "Student"}, {'h', "2027"}})}},
         [](IPatronFields& f) { f.SetDegreeDate(EncodeDate(2027, 6, 1)); },
         [](IPatronFields& f) { return f.GetDegreeDate(); }},
        {303, 'd', {{"303", DataField("  ", {{'a', "SUM"}, {'d', "2024-07"}})}},
         [](IPatronFields& f) { f.SetReadingProgramDateJoined(EncodeDate(2024, 7, 1)); },
         [](IPatronFields& f) { return f.GetReadingProgramDateJoined(); }},
        {15, 'f', {{"015", DataField("  ", {{'a', "P1"}, {'f', "20301301"}})}},
         [](IPatronFields& f) {
             // The barcode and block dates belong to list items, so the row reaches them through
             // item 0, the only one its record produces.
             Supports<IPatronBarcode>(f.GetBarcodes()->GetItem(0))->SetExpireDate(EncodeDate(2030, 12, 1));
         },
         [](IPatronFields& f) { return Supports<IPatronBarcode>(f.GetBarcodes()->GetItem(0))->GetExpireDate(); }},
        {43, 'd', {{"043", DataField("  ", {{'a', "30"}, {'b', "Confiscated"}, {'d', "yesterday"}})}},
         [](IPatronFields& f) { Supports<IPatronBlock>(f.GetBlocks()->GetItem(0))->SetDate(EncodeDate(2024, 2, 3)); },
         [](IPatronFields& f) { return Supports<IPatronBlock>(f.GetBlocks()->GetItem(0))->GetDate(); }},
    };
    for (const TCase& c : cases) {
        auto record = PatronRecord(c.Rows);
        // Taken from the record before any write, as the update below works on the same record.
        const std::string malformed = Tag(*record, c.Tag)->GetSubfield(c.Code, 0);
        auto fields = Read(*record);
        // A date of 0 means unset. The text is kept beside it, so code that sees 0 can't assume
        // that the record has no date text.
        EXPECT_EQ(c.Get(*fields), 0) << c.Tag;
        Update(*record, *fields);
        EXPECT_EQ(Tag(*record, c.Tag)->GetSubfield(c.Code, 0), malformed) << c.Tag;
        // A new record from the same fields carries it too.
        auto fresh = Converter().ToMARC(*fields, false, false, true);
        EXPECT_EQ(Tag(*fresh, c.Tag)->GetSubfield(c.Code, 0), malformed) << c.Tag;
        // Setting a date has to win over the kept text, or the malformed text would be written
        // again on the next save.
        c.Set(*fields);
        Update(*record, *fields);
        // Only the first eight characters are compared, since 042 $b can carry more characters
        // after its date.
        EXPECT_EQ(Tag(*record, c.Tag)->GetSubfield(c.Code, 0).substr(0, 8),
                  TDateFormatter::FormatDate("yyyymmdd", c.Get(*fields)))
            << c.Tag;
    }
}

TEST_F(PatronConverterTest, ExpiryRewriteKeepsSixFollowingCharacters)
{
    // The $b is a date of eight characters, then 123456, then xyz. Rewriting the date keeps six
    // characters after it and drops the rest, so 20251231123456xyz becomes 20270115123456.
    auto record = PatronRecord({{"042", DataField("  ", {{'a', "20200101"}, {'b', "20251231123456xyz"}})}});
    auto fields = Read(*record);
    EXPECT_EQ(fields->GetExpirationDate(), EncodeDate(2025, 12, 31));
    fields->SetExpirationDate(EncodeDate(2027, 1, 15));
    // Set to show that a changed registration date alone is not enough: the first update leaves $a
    // at 20200101, and only the one with writeRegistrationDate true writes 20210202.
    fields->SetRegistrationDate(EncodeDate(2021, 2, 2));
    Update(*record, *fields);
    EXPECT_EQ(Tag(*record, 42)->GetSubfield('b', 0), "20270115123456");
    EXPECT_EQ(Tag(*record, 42)->GetSubfield('a', 0), "20200101");
    Converter().UpdateMARC(*record, *fields, 1, true);
    EXPECT_EQ(Tag(*record, 42)->GetSubfield('a', 0), "20210202");
}

TEST_F(PatronConverterTest, BirthdateInDateModeIsWrittenOnlyWhenSetAndPast)
{
    auto record = PatronRecord({{"100", DataField("  ", {{'a', "Reader"}, {'d', "19800101"}})}});
    auto fields = Read(*record);
    // Today is not in the past, so the old $d stays. Fresh fields start with the time of their
    // making, and this rule keeps that time out of the record.
    fields->SetBirthdate(Now());
    Update(*record, *fields);
    EXPECT_EQ(Tag(*record, 100)->GetSubfield('d', 0), "19800101");
    // Clearing the date does not clear the subfield: 0 means nothing to write, and $d keeps its
    // text.
    fields->SetBirthdate(0);
    Update(*record, *fields);
    EXPECT_EQ(Tag(*record, 100)->GetSubfield('d', 0), "19800101");
    fields->SetBirthdate(EncodeDate(1990, 5, 6));
    Update(*record, *fields);
    EXPECT_EQ(Tag(*record, 100)->GetSubfield('d', 0), "19900506");
    // Text mode, from the converter's own connection, not the current one.
    TPatronConnection textMode(false);
    auto text = TPatronConverter(&textMode).FromMARC(*record, 1);
    EXPECT_EQ(text->GetBirthdateText(), "19900506");
    EXPECT_TRUE(text->GetHasBirthdate());
}

TEST_F(PatronConverterTest, BlocksFlagsAndCodes)
{
    // The flag for code n is character n counted from 1, so the 1 in the fifth place is block 05.
    // Code 30 is beyond the 25 flags and has its own 043.
    auto record = PatronRecord({{"007", "0000100000000000000000000"},
                                {"043", DataField("  ", {{'a', "30"}, {'b', "Card confiscated"}})}});
    auto fields = Read(*record);
    ASSERT_EQ(fields->GetBlocks()->Count(), 2);
    EXPECT_TRUE(fields->HasBlock("05"));
    EXPECT_TRUE(fields->HasBlock("30"));
    const std::string octets = Octets(*record);
    Update(*record, *fields);
    EXPECT_EQ(ControlTextOf(*record, 7), "0000100000000000000000000");
    EXPECT_EQ(Tag(*record, 43)->GetSubfield('b', 0), "Card confiscated");

    // Each row starts from a record with blocks 05 and 30 and lists what a window added and
    // removed. Flags is the 007 expected afterwards and Others the $a of each 043 in order, so in
    // the second row the added codes stand before the 30 already there.
    struct TCase {
        std::vector<std::string> Added;
        std::vector<std::string> Removed;
        std::string Flags;
        std::vector<std::string> Others;
    } cases[] = {
        {{"5"}, {}, "0000100000000000000000000", {"30"}},                       // 5 is the stored 05
        {{"17", "AB", "0"}, {}, "0000100000000000100000000", {"AB", "0", "30"}},  // letters and 0 go to 043
        {{}, {"5"}, std::string(25, '0'), {"30"}},                              // "5" removes "05"
        {{}, {"30"}, "0000100000000000000000000", {}},
    };
    for (const TCase& c : cases) {
        auto r = PatronRecord({{"007", "0000100000000000000000000"},
                               {"043", DataField("  ", {{'a', "30"}, {'b', "Card confiscated"}})}});
        TPatronFields window;  // a window that loaded none of the record's blocks
        for (const auto& code : c.Added) window.AddBlock(code, "");
        for (const auto& code : c.Removed) window.AddRemovedBlockCode(code);
        // The fields hold only the window's changes, so blocks of the record that they do not
        // mention must survive the write. Replacing the record's blocks with the window's list
        // would lose 05 and 30.
        TPatronBlockFieldBuilder::WriteField(*r, window);
        EXPECT_EQ(ControlTextOf(*r, 7), c.Flags);
        std::vector<std::string> others;
        for (int i = 0; i < r->CountTags(43); ++i) others.push_back(Tag(*r, 43, i)->GetSubfield('a', 0));
        EXPECT_EQ(others, c.Others);
    }
    EXPECT_TRUE(TPatronBlockUtils::IsSystemBlock("17"));
    // The number decides here, so a leading zero makes no difference: 024 is 24. Code 20 below is
    // a flag code as well, but not one of the six system blocks.
    EXPECT_TRUE(TPatronBlockUtils::IsSystemBlock("024"));
    EXPECT_FALSE(TPatronBlockUtils::IsSystemBlock("20"));
    EXPECT_FALSE(TPatronBlockUtils::IsFlagCode("26"));
    EXPECT_TRUE(TPatronBlockUtils::IsFlagCode("5"));
}

TEST_F(PatronConverterTest, BarcodesShareThePasswordAndSkipEmptyValues)
{
    TPatronFields fields;
    // The password is held once for the patron and written into the $b of each 015.
    fields.SetPassword("pw");
    fields.GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode("P1", "Lost", EncodeDate(2024, 1, 2), 0));
    // An empty barcode gives no tag, so three list items become two 015s and P2 is the second.
    fields.GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode(""));
    fields.GetBarcodes()->Append(TPatronBarcodeFactory::CreateBarcode("P2"));
    auto record = Converter().ToMARC(fields, false, false, false);
    ASSERT_EQ(record->CountTags(15), 2);
    EXPECT_EQ(Tag(*record, 15, 0)->GetSubfield('b', 0), "pw");
    EXPECT_EQ(Tag(*record, 15, 1)->GetSubfield('b', 0), "pw");
    EXPECT_EQ(Tag(*record, 15, 0)->GetSubfield('d', 0), "20240102");
    // An expiry date of 0 leaves $f out altogether instead of writing it empty.
    EXPECT_EQ(Tag(*record, 15, 0)->CountSubfields('f'), 0);
}

TEST_F(PatronConverterTest, NotesKeepTheirIndicators)
{
    // The 502 has a $t that is not a number and reads as empty, while the 12 of 501 is kept. The
    // 520 is outside the note tags, so the list has three notes and not four.
    auto record = PatronRecord({{"500", DataField("  ", {{'a', "Blank"}})},
                                {"501", DataField("14", {{'a', "Held"}, {'t', "12"}})},
                                {"502", DataField("03", {{'a', "Mixed t"}, {'t', "1a"}})},
                                {"520", DataField("  ", {{'a', "Not a patron note"}})}});
    auto fields = Read(*record);
    ASSERT_EQ(fields->GetNotes()->Count(), 3);
    auto held = Supports<IPatronNote>(fields->GetNotes()->GetItem(1));
    EXPECT_EQ(held->GetSubfieldT(), "12");
    EXPECT_EQ(Supports<IPatronNote>(fields->GetNotes()->GetItem(2))->GetSubfieldT(), "");
    // A note may be added under any tag number, but the write takes the patron note tags only, so
    // this one is dropped.
    fields->AddNote("520", "Print on notices", "0", "Dropped", "");
    Update(*record, *fields);
    // Blank indicators are read as a note without settings and go back as 00; the others return as
    // they were.
    EXPECT_EQ(Tag(*record, 500)->GetIndicators(), "00");
    EXPECT_EQ(Tag(*record, 501)->GetIndicators(), "14");
    EXPECT_EQ(Tag(*record, 501)->GetSubfield('t', 0), "12");
    EXPECT_EQ(record->CountTags(520), 1);  // the record's own, not the added one
}

TEST_F(PatronConverterTest, LibrariesOutsideAndInsideConsortiumMode)
{
    const TFieldRows rows = {
        {"247", DataField("  ", {{'a', "Main"}, {'b', "10000"}, {'5', "Halvex City Library"}})},
        {"247", DataField("  ", {{'a', "County"}, {'b', "20000"}, {'5', "Halvex County Library"}})},
        {"247", DataField("  ", {{'a', "Main again"}, {'b', "10001"}, {'5', "Halvex City Library"}})},
        {"248", DataField("  ", {{'a', "Branch"}, {'b', "10001"}, {'5', "Halvex City Library"}})},
    };
    {
        // Outside consortium mode only a 247 without $5 counts, so the name reads as empty
        // although three 247s are there. Saving a name then replaces all three with one that has
        // no $5.
        auto record = PatronRecord(rows);
        auto fields = Read(*record);
        EXPECT_EQ(fields->GetHomeLibraryName(), "");  // no 247 without $5
        fields->SetHomeLibraryName("Main");
        Update(*record, *fields);
        EXPECT_EQ(record->CountTags(247), 1);
        // The registering library was never set, so the old 248 is deleted and none takes its
        // place.
        EXPECT_EQ(record->CountTags(248), 0);
        EXPECT_EQ(Tag(*record, 247)->CountSubfields('5'), 0);
    }
    // The second argument turns consortium mode on; the first keeps date mode.
    TPatronConnection consortium(true, true);
    TPatronConverter converter(&consortium);
    auto record = PatronRecord(rows);
    // Institution 1 matches the $5 of the first and third 247. The first match gives the name, so
    // the result is Main and not Main again.
    auto fields = converter.FromMARC(*record, 1);
    EXPECT_EQ(fields->GetHomeLibraryName(), "Main");
    EXPECT_EQ(fields->GetRegisteringLibraryName(), "Branch");
    converter.UpdateMARC(*record, *fields, 1, false);
    // Both of this institution's 247s went; the other institution's stays.
    ASSERT_EQ(record->CountTags(247), 2);
    // The new 247 is inserted after the one that stayed, so County is now first.
    EXPECT_EQ(Tag(*record, 247, 0)->GetSubfield('a', 0), "County");
    EXPECT_EQ(Tag(*record, 247, 1)->GetSubfield('a', 0), "Main");
    EXPECT_EQ(Tag(*record, 247, 1)->GetSubfield('5', 0), "Halvex City Library");
    // Institution 2 reads its own library from the same record, which shows that saving for one
    // institution leaves the other's data usable.
    EXPECT_EQ(converter.FromMARC(*record, 2)->GetHomeLibraryName(), "County");
}

TEST_F(PatronConverterTest, AcademicCodesFromTheValueLists)
{
    // The college has an entry in its value list and becomes a code; the department has none and
    // goes into 302 as typed.
    TPatronFields fields;
    fields.SetCollege("College of Arts");
    fields.SetDepartment("Unknown department");
    fields.SetAffiliation("Student");
    auto record = Converter().ToMARC(fields, false, false, false);
    EXPECT_EQ(Tag(*record, 302)->GetSubfield('c', 0), "ART");
    EXPECT_EQ(Tag(*record, 302)->GetSubfield('d', 0), "Unknown department");
    EXPECT_EQ(Tag(*record, 302)->CountSubfields('a'), 0);  // 87 off: no list for $a
    // The third argument turns parameter 87 on, which gives $a a list, so Student now becomes STU.
    TPatronConnection controlled(true, false, true);
    auto other = TPatronConverter(&controlled).ToMARC(fields, false, false, false);
    EXPECT_EQ(Tag(*other, 302)->GetSubfield('a', 0), "STU");
    EXPECT_EQ(Tag(*other, 302)->GetSubfield('c', 0), "ART");
}

TEST_F(PatronConverterTest, HKIDFieldIsRebuiltFromTheFirst)
{
    // Two 017s, of which the read takes the first. The update deletes both and writes one, so B2
    // is gone afterwards.
    auto record = PatronRecord({{"017", DataField("  ", {{'a', "A1"}, {'o', "2"}, {'p', "20240115"}})},
                                {"017", DataField("  ", {{'a', "B2"}})}});
    auto fields = Read(*record);
    EXPECT_EQ(fields->GetHKID(), "A1");
    EXPECT_EQ(fields->GetHKIDOptInStatus(), 2);
    Update(*record, *fields);
    ASSERT_EQ(record->CountTags(17), 1);
    EXPECT_EQ(Tag(*record, 17)->GetSubfield('p', 0), "20240115");
    // The rebuilt tag has its subfields in a fixed order, with $b, $c and $x present even when
    // there is nothing for them. The unset disabled date gives no $d.
    EXPECT_EQ(Tag(*record, 17)->GetSubfieldCodes(), "abcoxp");
}

TEST_F(PatronConverterTest, HistoryValuesInOrder)
{
    // The repeated $c and $d are matched by occurrence: the second $d is carol, and as there is no
    // third $c, the third date reads as empty.
    auto record = PatronRecord({{"039", DataField("  ", {{'a', "20240301"}, {'b', "alice"}, {'c', "20240201"},
                                                         {'d', "bob"}, {'c', "20240101"}, {'d', "carol"},
                                                         {'y', "20200101"}, {'z', "admin"}})}});
    auto history = Read(*record)->GetHistory();
    EXPECT_EQ(history->GetPreviousChangeOperator2(), "carol");
    EXPECT_EQ(history->GetPreviousChangeDate3(), "");
    EXPECT_EQ(history->GetCreatedOperator(), "admin");
}

// Each fixture read, saved as the editors save and read again gives the
// same fields; a further update writes the same octets.
TEST_F(PatronConverterTest, FixturesRoundTrip)
{
    // Every fixture has its birth and expiry dates: fresh fields start with
    // the time of their making.
    const TFieldRows fixtures[] = {
        {{"007", "0000100000000000000000000"},
         {"008", "20240101" "ca1110110111"},
         {"015", DataField("  ", {{'a', "P1"}, {'b', "pw"}, {'c', kToken}, {'f', "20301231"}})},
         {"015", DataField("  ", {{'a', "P2"}, {'d', "20240102"}, {'x', "Lost"}})},
         {"042", DataField("  ", {{'a', "20200101"}, {'b', "20301231"}})},
         {"043", DataField("  ", {{'a', "30"}, {'b', "Confiscated"}, {'d', "yesterday"}})},
         {"100", DataField("  ", {{'a', "Reader"}, {'h', "Ada"}, {'d', "19800101"}})}},
        {{"016", DataField("  ", {{'a', "A1"}, {'c', kToken}})},
         {"019", DataField("  ", {{'b', kToken}})},
         {"042", DataField("  ", {{'a', "20200101"}, {'b', "2O3O1231"}})},
         {"100", DataField("  ", {{'a', "Young"}, {'d', "1980-01-01"}})},
         {"501", DataField("14", {{'a', "Held"}, {'t', "12"}})},
         {"711", DataField("1 ", {{'a', "Young"}, {'h', "Carl"}})},
         {"719", DataField("  ", {{'a', "Carl Young"}, {'d', "B1"}})}},
        {{"017", DataField("  ", {{'a', "A1"}, {'b', "hk"}, {'o', "2"}, {'d', "20241340"}})},
         {"022", DataField("  ", {{'a', "X1"}, {'e', "soon"}})},
         {"042", DataField("  ", {{'b', "20301231123456"}})},
         {"100", DataField("  ", {{'a', "Lind"}, {'d', "19700101"}})},
         {"270", DataField("1 ", {{'a', "1 Lane"}, {'a', "Flat 2"}, {'b', "City"}})},
         {"271", DataField("2 ", {{'a', "x@example.org"}, {'m', "1"}})},
         {"301", DataField("  ", {{'a', "Student"}, {'c', "College of Arts"}, {'h', "2027"}})},
         {"303", DataField("  ", {{'a', "SUM"}, {'d', "2024-07"}})}},
    };
    // Three rounds on one record: the first checks that the fields survive a save, the second and
    // third that saving again changes nothing more.
    for (const TFieldRows& rows : fixtures) {
        auto record = PatronRecord(rows);
        auto fields = Read(*record);
        // Described before the save step, which works on these same fields and may change them.
        const std::string read = Describe(*fields);
        SaveAsTheEditorsDo(*fields);
        Update(*record, *fields);
        // An update can insert tags that have nothing in them; they are removed before the record
        // is read again.
        record->RemoveEmptyFields();
        auto again = Read(*record);
        // An empty difference means equal descriptions. The tag of the fixture's first row names
        // it in a failure: 007, 016 or 017.
        EXPECT_EQ(DescriptionDifference(read, Describe(*again)), "") << rows.front().first;
        SaveAsTheEditorsDo(*again);
        Update(*record, *again);
        // The day of writing at the start of 008 belongs to the moment of the save and not to the
        // fields, so the octets are compared without it.
        const std::string second = OctetsWithoutWriteDate(*record);
        auto third = Read(*record);
        SaveAsTheEditorsDo(*third);
        Update(*record, *third);
        EXPECT_EQ(OctetsWithoutWriteDate(*record), second) << rows.front().first;
    }
}

}  // namespace
}  // namespace halvex
