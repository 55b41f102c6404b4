/*
 * Checks what the typed MARC tag classes derive from their own text, the leader of the owning
 * record and the settings in force: material types, dates, web addresses and links between fields.
 * The fixture joins the classes to TMARCTagFactory and installs fake services that log what the
 * tags ask of them. Tests then choose a delimiter and format, make tags through the factory or
 * directly with a null owner, and mostly walk tables of cases. The last test runs the same classes
 * over a file of 142 records.
 */
#include "client/protocol/records/typed_tags.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709_test_reader.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/records/typed_tags_test_support.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using test::MakeRecord;
using TypedTags = test::TTypedTagsTest;

// Leader/06 giving each record kind under the default type tables.
char TypeOfKind(int kind) { return "azywPql"[kind]; }

// A format starting with 'l' gives eight digits, anything else six: year 2031, month 2, day 3
// becomes "20310203" or "310203". The zero padding keeps these widths fixed, which the substr(8)
// and substr(6) of the callers rely on.
std::string TodayText(const char* format) {
    int y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    char text[16];
    if (format[0] == 'l')
        std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
    else
        std::snprintf(text, sizeof text, "%02d%02d%02d", y % 100, m, d);
    return text;
}

TEST_F(TypedTags, FactoryMakesTheTypedClasses) {
    UseSettings('\\', kFormatMARC21);
    auto record = MakeRecord('a');
    EXPECT_TRUE(dynamic_cast<T008Tag*>(TMARCTagFactory::CreateTagFromText(record.get(), 8, "").get()));
    EXPECT_TRUE(dynamic_cast<TSpecialTyped007Tag*>(TMARCTagFactory::CreateTagFromText(record.get(), 7, "cr").get()));
    EXPECT_TRUE(dynamic_cast<TAltGraphicsTag*>(TMARCTagFactory::CreateTag(record.get(), 880, "", "").get()));
    EXPECT_TRUE(dynamic_cast<TElectronicLocationTag*>(TMARCTagFactory::CreateTag(record.get(), 856, "", "40").get()));
    EXPECT_TRUE(dynamic_cast<TParentBibIdTag*>(TMARCTagFactory::CreateTag(record.get(), 4, "12 x", "").get()));
    // A clone keeps the typed class.
    auto tag = TMARCTagFactory::CreateTagFromText(nullptr, 6, "i");
    // Clone is called through a base pointer, so a copy of the base part alone would fail this
    // cast.
    EXPECT_TRUE(dynamic_cast<TSpecialTyped006Tag*>(tag->Clone().get()));
}

// The result depends on the tag's display type, the format and the presence of an owner. When
// nothing matches, the code is still BKS21 but the name is empty, so the unknown 'x' differs from
// the books 'a' and 't' by its name alone.
TEST_F(TypedTags, MaterialTypeOf006) {
    struct Case {
        int format;  // -1: no owner
        char type;
        std::string code, name;
    };
    const Case cases[] = {
        {0, 'a', "BKS21", "Book"},          {0, 't', "BKS21", "Book"},
        {0, 'c', "MUSIC21", "Music"},       {0, 'i', "MUSIC21", "Sound Recording"},
        {0, 'j', "MUSIC21", "Sound Recording"}, {0, 'f', "MAP21", "Map"},
        {0, 'o', "VIS21", "Visual Material"}, {1, 'r', "VIS21", "Visual Material"},
        {0, 'm', "COMP21", "Computer File"}, {0, 'p', "MIXED21", "Mixed Material"},
        {1, 's', "SER21", "Serial"},        {0, 'x', "BKS21", ""},
        {-1, 's', "BKS21", ""},             {2, 's', "BKS21", ""},
        {4, 'm', "BKS21", ""},
    };
    for (const Case& c : cases) {
        UseSettings('\\', c.format < 0 ? 0 : c.format);
        auto record = MakeRecord('a');
        TSpecialTyped006Tag tag(c.format < 0 ? nullptr : record.get());
        tag.SetDisplayType(c.type);
        EXPECT_EQ(tag.GetMaterialTypeCode(), c.code) << c.format << c.type;
        EXPECT_EQ(tag.GetMaterialTypeName(), c.name) << c.format << c.type;
    }
}

// The owner's kind counts here as well as the format: in format 4 an 's' is SOUND21 under kind 2
// (leader 'y') but unmatched under kind 0 (leader 'a'). An unmatched type shares the code UNSPEC21
// with the real type 'z' and differs by its empty name.
TEST_F(TypedTags, MaterialTypeOf007) {
    struct Case {
        int format;
        int kind;  // -1: no owner
        char type;
        std::string code, name;
    };
    const Case cases[] = {
        {0, 0, 'a', "MAP21", "Map"},
        {0, 0, 'c', "COMP21", "Computer"},
        {0, 0, 'e', "DISAB21", "Disabilities (CIF)"},
        {0, 0, 'h', "MICROFORMS21", "Microform"},
        {0, 0, 'p', "PATR21", "Blocks and Restrictions (Patron)"},
        {0, 0, 'r', "REMOTEIMAGE21", "Remote Sensing Image"},
        {0, 0, 's', "SOUND21", "Sound Recording"},
        {0, 0, 'v', "VIDEO21", "Video Recording"},
        {0, 0, 'z', "UNSPEC21", "Unspecified"},
        {0, 0, 'b', "UNSPEC21", ""},
        {1, 2, 'k', "NONPROJGRAPH21", "Non-Projected Graphic"},
        {2, 0, 'r', "UNSPEC21", ""},
        {3, 0, 's', "UNSPEC21", ""},
        {4, 0, 's', "UNSPEC21", ""},
        {5, 1, 's', "UNSPEC21", ""},
        {4, 2, 's', "SOUND21", "Sound Recording"},
        {0, -1, 's', "UNSPEC21", ""},
    };
    for (const Case& c : cases) {
        UseSettings('\\', c.format);
        // Kind -1 is mapped to 0 because TypeOfKind would index before its string; that record is
        // built but never given to the tag.
        auto record = MakeRecord(TypeOfKind(c.kind < 0 ? 0 : c.kind));
        TSpecialTyped007Tag tag(c.kind < 0 ? nullptr : record.get());
        tag.SetDisplayType(c.type);
        EXPECT_EQ(tag.GetMaterialTypeCode(), c.code) << c.format << c.type;
        EXPECT_EQ(tag.GetMaterialTypeName(), c.name) << c.format << c.type;
    }
}

TEST_F(TypedTags, ValidDisplayTypes) {
    UseSettings('\\', kFormatMARC21);
    auto record = MakeRecord('a');
    TSpecialTyped006Tag tag006(record.get());
    TSpecialTyped007Tag tag007(record.get());
    for (char c : std::string("acdefgijkmoprst")) EXPECT_TRUE(tag006.IsValidDisplayType(c)) << c;
    for (char c : std::string("bhlnquvz ")) EXPECT_FALSE(tag006.IsValidDisplayType(c)) << c;
    for (char c : std::string("acdefghkmnopqrstvz")) EXPECT_TRUE(tag007.IsValidDisplayType(c)) << c;
    for (char c : std::string("bijluwxy ")) EXPECT_FALSE(tag007.IsValidDisplayType(c)) << c;
    // With no owner the list is not applied: 'b' passes, though tag007 refuses it above.
    EXPECT_TRUE(TSpecialTyped007Tag(nullptr).IsValidDisplayType('b'));
    // The same two tags now refuse 'a', so the format must be read at each call and not remembered
    // from construction.
    UseSettings('\\', kFormatCATMARC);
    EXPECT_FALSE(tag006.IsValidDisplayType('a'));
    EXPECT_FALSE(tag007.IsValidDisplayType('a'));
}

// The type comes from leader/06 and, for 'a' in format 0, also from leader/07: levels 's', 'b' and
// 'i' make a serial, 'm' a book. In format 1 the types 'a', 't' and 'l' give serials.
TEST_F(TypedTags, MaterialTypeOf008) {
    struct Case {
        int format;
        char type;   // leader/06; 0: no owner
        char level;  // leader/07
        std::string code, name;
    };
    // Code and name need not match up: type 'l' in format 0 has the book code under the name
    // "Note", and type 'y' in format 4 gives HOLD21 with an empty name. BKS21 without a name is
    // the fallback.
    const Case cases[] = {
        {0, 'a', 's', "SER21", "Serial"},
        {0, 'a', 'b', "SER21", "Serial"},
        {0, 'a', 'i', "SER21", "Serial"},
        {0, 'a', 'm', "BKS21", "Book"},
        {0, ' ', 'm', "BKS21", "Book"},  // a blank type reads as "a"
        {1, 'a', 's', "SER21", "Serial"},
        {1, 'a', 'm', "SER21", "Serial"},
        {0, 't', 'm', "BKS21", "Book"},
        {1, 't', 'm', "SER21", "Serial"},
        {0, 'j', 'm', "MUSIC21", "Sound Recording"},
        {0, 'c', 'm', "MUSIC21", "Music"},
        {0, 'e', 'm', "MAP21", "Map"},
        {0, 'k', 'm', "VIS21", "Visual Material"},
        {0, 'p', 'c', "MIXED21", "Mixed Material"},
        {0, 'm', 'm', "COMP21", "Computer File"},
        {0, 'l', 'l', "BKS21", "Note"},
        {1, 'l', 'l', "SER21", "Serial"},
        {0, 'q', ' ', "COMM21", "Community Information"},
        {0, 'y', ' ', "HOLD21", "Holdings"},
        {0, 'z', ' ', "AUTH21", "Authority"},
        {0, 'P', ' ', "PATR21", "Patron"},
        {2, 'a', 'm', "CATMARC", "Bibliographic Material"},
        {2, 'z', ' ', "AUTH21", "Authority"},
        {3, 'a', 's', "BKS21", ""},
        {4, 'a', 's', "BKS21", ""},
        {5, 'z', ' ', "BKS21", ""},
        {4, 'y', ' ', "HOLD21", ""},
        {0, 0, ' ', "BKS21", ""},
    };
    for (const Case& c : cases) {
        UseSettings('\\', c.format);
        auto record = MakeRecord(c.type ? c.type : 'a', c.level);
        T008Tag tag(c.type ? record.get() : nullptr);
        EXPECT_EQ(tag.GetMaterialTypeCode(), c.code) << c.format << " '" << c.type << c.level << "'";
        EXPECT_EQ(tag.GetMaterialTypeName(), c.name) << c.format << " '" << c.type << c.level << "'";
    }
}

// Positions count from 0: the date entered is 0-5, the kind of date 6, the first date 7-10, the
// second 11-14. SetSingleDate writes 's' and the first date and leaves "0701" standing;
// SetMultipleDates writes 'm' and the second date and leaves "1991". SetHeadingUse writes 'a' or
// 'b' at position 14, here the last character of the second date.
TEST_F(TypedTags, DatesOf008) {
    const std::string full = "910710c19910701nju           00010 eng  ";
    struct Case {
        std::string text;
        void (*change)(T008Tag&);
        std::string result;
    };
    // A date that is not four characters long is ignored as a whole: "85" and "20011" leave even
    // position 6 alone. In the short rows "9107" gets two blanks so that 's' lands on position 6.
    const Case cases[] = {
        {full, [](T008Tag& t) { t.SetSingleDate("1985"); }, "910710s19850701nju           00010 eng  "},
        {full, [](T008Tag& t) { t.SetMultipleDates("2001"); }, "910710m19912001nju           00010 eng  "},
        {full, [](T008Tag& t) { t.SetSingleDate("85"); }, full},
        {full, [](T008Tag& t) { t.SetMultipleDates("20011"); }, full},
        {full, [](T008Tag& t) { t.SetHeadingUse(true); }, "910710c1991070anju           00010 eng  "},
        {full, [](T008Tag& t) { t.SetHeadingUse(false); }, "910710c1991070bnju           00010 eng  "},
        // A short text keeps the positions: blanks fill what is missing.
        {"9107", [](T008Tag& t) { t.SetSingleDate("1985"); }, "9107  s1985"},
        {"910710", [](T008Tag& t) { t.SetMultipleDates("2001"); }, "910710m    2001"},
        {"", [](T008Tag& t) { t.SetHeadingUse(true); }, "              a"},
    };
    for (const Case& c : cases) {
        T008Tag tag(nullptr);
        tag.SetData(c.text);
        c.change(tag);
        EXPECT_EQ(tag.GetData(), c.result) << c.text;
    }

    T008Tag tag(nullptr);
    tag.SetData(full);
    EXPECT_EQ(tag.GetDateEntered(), "910710");
    EXPECT_EQ(tag.GetDate1(), "1991");
    // Seven characters end just before the first date, and "91071" is one short of a date entered.
    // Both read as empty, not as a partial value.
    tag.SetData("9107101");
    EXPECT_EQ(tag.GetDate1(), "");
    tag.SetData("91071");
    EXPECT_EQ(tag.GetDateEntered(), "");

    tag.SetData(full);
    tag.SetDateEnteredToday();
    EXPECT_EQ(tag.GetData(), TodayText("s") + full.substr(6));
    T008PatronTag patron(nullptr);
    patron.SetData("19990101abc");
    patron.SetDateEnteredTodayLong();
    EXPECT_EQ(patron.GetData(), TodayText("l") + "abc");
}

TEST_F(TypedTags, UNIMARCCodedFieldsKeepTheirBlanks) {
    UseSettings('\\', kFormatUNIMARCWithUNIMARCAuth);
    auto record = MakeRecord('a', 'm');
    const std::string coded = "19981201d1998    k  y0frey0103    ba";
    // The literal is split because a hex escape takes in each hex digit after it, so "\x1Fa" would
    // not be a delimiter and a code. The two leading blanks are the indicators; the two at the end
    // belong to subfield a.
    auto read = TMARCTagFactory::CreateTagFromText(record.get(), 100, "  \x1F" "a" + coded + "  ");
    ASSERT_TRUE(dynamic_cast<TUNIMARC1xxTag*>(read.get()));
    EXPECT_EQ(read->GetRawSubfield('a', 0), coded + "  ");
    EXPECT_EQ(read->GetMaterialTypeCode(), "UNI100");
    EXPECT_EQ(read->GetMaterialTypeName(), "Bibliographic Material");

    // The display text round-trips without gaining or losing a blank.
    auto edited = TMARCTagFactory::CreateTag(record.get(), 105, read->GetData(), "  ");
    EXPECT_EQ(edited->GetRawSubfield('a', 0), coded + "  ");
    // Parsing drops only the separators, one blank after a code and one before the next delimiter.
    // So a keeps one of two leading and two of three trailing blanks, and b, being last, keeps its
    // trailing one.
    edited->SetData("\\a  y   \\b x ");
    EXPECT_EQ(edited->GetRawSubfield('a', 0), " y  ");
    EXPECT_EQ(edited->GetRawSubfield('b', 0), "x ");
    edited->SetSubfield('c', 0, "  z ");
    EXPECT_EQ(edited->GetRawSubfield('c', 0), "  z ");

    auto authority = MakeRecord('z');
    auto heading = TMARCTagFactory::CreateTag(authority.get(), 150, "\\a x", "  ");
    ASSERT_TRUE(dynamic_cast<TUNIMARCAuthTag*>(heading.get()));
    EXPECT_EQ(heading->GetMaterialTypeCode(), "UNIAUTH");
    EXPECT_EQ(heading->GetMaterialTypeName(), "Authority");

    SetUNIMARCDateEntered(*read);
    EXPECT_EQ(read->GetRawSubfield('a', 0), TodayText("l") + coded.substr(8) + "  ");
    SetUNIMARCDateEntered(*edited);  // a 105: nothing
    EXPECT_EQ(edited->GetRawSubfield('a', 0), " y  ");
}

// For 856 the first indicator picks the scheme: 4 http, 0 mailto, 1 ftp, 2 telnet, while 7 and
// blank give nothing from the parts. Tag 271 takes a mail address from a and ignores u; 520 uses u
// alone.
TEST_F(TypedTags, ElectronicLocationAddresses) {
    struct Case {
        int tagNumber;
        std::string indicators, data, url;
    };
    // In the http rows a ready u wins over the parts. A file name counts only together with a
    // directory: without c the address stops at the host. For mail, f joined to a wins over h.
    const Case cases[] = {
        {856, "4 ", "\\a host.org \\p 8080 \\c dir \\f file.html", "http://host.org:8080/dir/file.html"},
        {856, "4 ", "\\a host.org \\p 8080 \\c dir \\f file.html \\u https://x.org/", "https://x.org/"},
        {856, "4 ", "\\a host.org \\f file.html", "http://host.org"},
        {856, "4 ", "\\p 80", ""},
        {856, "0 ", "\\h user@host", "mailto:user@host"},
        {856, "0 ", "\\a host.org \\f user \\h other@x", "mailto:user@host.org"},
        {856, "0 ", "\\c x", ""},
        {856, "1 ", "\\a ftp.host \\c pub \\f a.txt", "ftp://ftp.host/pub/a.txt"},
        {856, "1 ", "\\a ftp.host \\f a.txt", "ftp://ftp.host"},
        {856, "2 ", "\\a host \\p 23", "telnet://host:23"},
        {856, "7 ", "\\a host", ""},
        {856, "  ", "\\a host", ""},
        {856, "40", "\\3 Table of contents \\u http://www.loc.gov/toc.html", "http://www.loc.gov/toc.html"},
        {271, "  ", "\\a reader@host \\u http://ignored", "mailto:reader@host"},
        {520, "  ", "\\a note \\u http://x.org/n", "http://x.org/n"},
        {520, "  ", "\\a note", ""},
    };
    for (const Case& c : cases) {
        TElectronicLocationTag tag(nullptr);
        tag.SetTagNumber(c.tagNumber);
        tag.SetIndicators(c.indicators);
        tag.SetData(c.data);
        EXPECT_EQ(tag.GetURL(), c.url) << c.tagNumber << " " << c.data;
    }
}

// In these rows http, https, ftp and mailto are openable, and upper case makes no difference. A
// scheme with no host or mailbox after it fails, as does a line break inside or a leading blank,
// which is not trimmed.
TEST_F(TypedTags, OnlySafeAddressesGoToTheShell) {
    struct Case {
        std::string url;
        bool openable;
    };
    const Case cases[] = {
        {"http://www.whitehouse.gov", true}, {"HTTPS://x.org/a?b=c", true},
        {"ftp://ftp.host/pub/", true},       {"mailto:user@host.org", true},
        {"telnet://host:23", false},         {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},      {"C:\\Windows\\calc.exe", false},
        {"/usr/bin/xterm", false},           {"http://", false},
        {"http:///etc", false},              {"mailto:", false},
        {"http://host/\nrm -rf", false},     {"", false},
        {"  http://x.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableURL(c.url), c.openable) << c.url;

    TElectronicLocationTag tag(nullptr);
    tag.SetTagNumber(856);
    tag.SetIndicators("2 ");
    tag.SetData("\\a host \\p 23");
    // GetURL does build a telnet address from these parts, so a non-empty address does not mean
    // that Open will accept it.
    EXPECT_FALSE(tag.Open());
    tag.SetData("\\u file:///etc/passwd");
    EXPECT_FALSE(tag.Open());
    // The log is needed here because false alone could also come from a shell that was called and
    // failed.
    EXPECT_TRUE(services->opened.empty());
    tag.SetData("\\u https://x.org/");
    EXPECT_TRUE(tag.Open());
    services->shellResult = false;
    EXPECT_FALSE(tag.Open());
    EXPECT_EQ(services->opened, (std::vector<std::string>{"https://x.org/", "https://x.org/"}));
    SetTypedTagServices(nullptr);
    EXPECT_FALSE(tag.Open());
}

TEST_F(TypedTags, DigitalContentLink) {
    UseSettings('\\', kFormatMARC21);
    auto record = MakeRecord('a');
    const std::string link = "1 \x1F" "iFENRA\x1F" "wobj-7";
    auto tag = TMARCTagFactory::CreateTagFromText(record.get(), 856, link);
    auto* fenra = dynamic_cast<TFenraDigitalContentTag*>(tag.get());
    ASSERT_TRUE(fenra);
    EXPECT_EQ(fenra->GetObjectId(), "obj-7");
    EXPECT_EQ(fenra->GetURL(), "https://repository.example/fenra/access/manager/Repository/obj-7");
    EXPECT_TRUE(fenra->Open());
    // Only the second indicator changes, so the id has to be worked out from the current
    // indicators. Without an id there is no address, and Open fails.
    fenra->SetIndicator2("0");
    EXPECT_EQ(fenra->GetObjectId(), "");
    EXPECT_EQ(fenra->GetURL(), "");
    EXPECT_FALSE(fenra->Open());
}

// Once the record is stored, SetData puts the old values of the controlled subfields back and
// takes the others from the new text. Later steps start from the text and flags left by earlier
// ones, so their order matters.
TEST_F(TypedTags, ISSNSubfieldsOfRegisterRecords) {
    UseSettings('\\', kFormatMARC21ISSN);
    auto record = MakeRecord('a', 's');
    auto made = TMARCTagFactory::CreateTagFromText(record.get(), 22, "0 \x1F" "a1234-5679\x1F" "90\x1F" "z9999-9999");
    // The plain pointer is taken before the move and stays usable because the record then owns the
    // tag; made is spent afterwards.
    auto* issn = dynamic_cast<TISSNTag*>(made.get());
    ASSERT_TRUE(issn);
    record->AppendTagObject(std::move(made));

    // A new record: a plain data field.
    EXPECT_FALSE(issn->IsRegisterControlledSubfield('a'));
    issn->SetData("\\a 1111-1111 \\y 2222-2222");
    EXPECT_EQ(issn->GetData(), "\\a 1111-1111 \\y 2222-2222");
    EXPECT_TRUE(services->information.empty());

    // Stored on the server: a (and 9 while centre "_0" has no flag) stay.
    issn->SetData("\\a 1234-5679 \\9 0 \\z 9999-9999");
    // The flags follow the text because from here on a and 9 can no longer be replaced. The saved
    // flag is set so that its clearing shows below.
    record->SetInDatabase(true);
    record->SetSavedToDatabase(true);
    issn->SetData("\\a 0000-0000 \\9 0 \\y 0025-9535");
    EXPECT_EQ(issn->GetData(), "\\a 1234-5679 \\9 0 \\y 0025-9535");
    EXPECT_EQ(services->information,
              (std::vector<std::string>{"Changes to restricted ISSN subfields will be discarded."}));
    EXPECT_EQ(services->keys.front(), "_0");
    EXPECT_FALSE(record->GetSavedToDatabase());

    services->information.clear();
    // Order and surrounding blanks do not count as a change, so no message appears. The controlled
    // subfields come out first although y was typed first.
    issn->SetData("\\y 1 \\a  1234-5679  \\9 0");  // same controlled values
    EXPECT_EQ(issn->GetData(), "\\a 1234-5679 \\9 0 \\y 1");
    EXPECT_TRUE(services->information.empty());

    services->centerFlag = true;  // the centre lets the user change 9
    EXPECT_FALSE(issn->IsRegisterControlledSubfield('9'));
    EXPECT_TRUE(issn->IsRegisterControlledSubfield('a'));
    EXPECT_FALSE(issn->IsRegisterControlledSubfield('y'));
    issn->SetData("\\a 1234-5679 \\9 7");
    EXPECT_EQ(issn->GetData(), "\\a 1234-5679 \\9 7");
    services->centerFlag = false;
    EXPECT_TRUE(issn->IsRegisterControlledSubfield('9'));
    SetTypedTagServices(nullptr);  // no connection
    EXPECT_TRUE(issn->IsRegisterControlledSubfield('9'));
    EXPECT_FALSE(TISSNTag(nullptr).IsRegisterControlledSubfield('a'));
}

// With '$' as delimiter, the script code "$1" looks like the start of a subfield. After the '/' in
// subfield 6 it stays part of the link; in "A$1B" it does open a subfield 1.
TEST_F(TypedTags, AltGraphicsKeepsTheScriptCode) {
    struct Case {
        char delimiter;
        std::string text;
        std::vector<std::pair<char, std::string>> subfields;
    };
    // The exception is for '$' and not for the delimiter in use: under '\\' the text "/\\1" still
    // opens an empty subfield 1.
    const Case cases[] = {
        {'$', "$6 245-01/$1 $a Title", {{'6', "245-01/$1"}, {'a', "Title"}}},
        {'$', "$6 245-01/(N $a Title", {{'6', "245-01/(N"}, {'a', "Title"}}},
        {'$', "$6 245-01 $a A$1B", {{'6', "245-01"}, {'a', "A"}, {'1', "B"}}},
        {'\\', "\\6 245-01/$1 \\a Title", {{'6', "245-01/$1"}, {'a', "Title"}}},
        {'\\', "\\6 245-01/\\1 \\a Title", {{'6', "245-01/"}, {'1', ""}, {'a', "Title"}}},
    };
    for (const Case& c : cases) {
        UseSettings(c.delimiter, kFormatMARC21);
        TAltGraphicsTag tag(nullptr);
        tag.SetTagNumber(880);
        tag.SetData(c.text);
        std::vector<std::pair<char, std::string>> subfields;
        for (int i = 0; i < tag.GetSubfieldCount(); ++i)
            subfields.emplace_back(tag.GetSubfieldCodeAt(i), tag.GetRawSubfieldAt(i));
        EXPECT_EQ(subfields, c.subfields) << c.text;
    }
}

// Subfield 6 holds a tag, a hyphen and an occurrence. Occurrence 00 means unlinked though the tag
// still counts, and "100-0a" is linked with occurrence -1, so -1 alone does not mean unlinked.
TEST_F(TypedTags, AltGraphicsLinkage) {
    struct Case {
        std::string link;
        bool linked;
        int occurrence;
        bool to245;
    };
    const Case cases[] = {
        {"245-00", false, 0, true}, {"245-01/$1", true, 1, true}, {"245-12", true, 12, true},
        {"100-0a", true, -1, false}, {"245", false, -1, true},    {"", false, -1, false},
        {"24", false, -1, false},
    };
    for (const Case& c : cases) {
        TAltGraphicsTag tag(nullptr);
        tag.SetTagNumber(880);
        tag.SetRawSubfield('6', 0, c.link);
        EXPECT_EQ(tag.IsLinked(), c.linked) << c.link;
        EXPECT_EQ(tag.GetLinkOccurrence(), c.occurrence) << c.link;
        EXPECT_EQ(tag.LinksToTag("245"), c.to245) << c.link;
    }

    UseSettings('\\', kFormatMARC21);
    auto record = MakeRecord('a');
    record->AppendTag("245", "10", "\\6 880-01 \\a Title");
    record->AppendTag("880", "10", "\\6 245-01 \\a linked");
    record->AppendTag("880", "10", "\\6 245-00 \\a unlinked");
    record->AppendTag("880", "  ", "\\6 500-00 \\a note");
    record->AppendTag("880", "  ", "\\6 245-00 \\a second");
    std::vector<TAltGraphicsTag*> list;
    // Collects, in record order, the 880 tags that name 245 with occurrence 00; the 01 and the 500
    // stay out. The list points into the record and must not outlive it.
    CollectUnlinkedAltGraphicsTags(*record, "245", list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetSubfield('a', 0), "unlinked");
    EXPECT_EQ(list[1]->GetSubfield('a', 0), "second");
    EXPECT_FALSE(list[0]->GetShown());
}

TEST_F(TypedTags, ParentBibId) {
    TParentBibIdTag tag(nullptr);
    tag.SetData("12345 extra");
    EXPECT_EQ(tag.GetParentId(), "12345");
    tag.SetData("678");
    EXPECT_EQ(tag.GetParentId(), "678");
}

TEST_F(TypedTags, RecordsOfTheSampleFile) {
    UseSettings('\\', kFormatMARC21);
    const auto raws = test::ReadIso2709File(std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc");
    ASSERT_EQ(raws.size(), 142u);
    std::set<std::string> codes;
    std::vector<std::string> urls;
    int authorities = 0;
    for (const auto& raw : raws) {
        auto record = test::BuildRecord(raw, '\\');
        // The leader string is indexed from 0, while SetLeaderChar in MakeRecord counts from 1 and
        // reaches this same place with 7.
        const char type = record->GetLeader()[6];
        for (int i = 0; i < record->GetTagCount(); ++i) {
            TMARCTag* tag = record->GetTag(i);
            if (auto* fixed = dynamic_cast<T008Tag*>(tag)) {
                codes.insert(fixed->GetMaterialTypeCode());
                if (type == 'z') {
                    ++authorities;
                    EXPECT_EQ(fixed->GetMaterialTypeCode(), "AUTH21");
                    EXPECT_EQ(fixed->GetMaterialTypeName(), "Authority");
                }
            }
            if (auto* physical = dynamic_cast<TSpecialTyped007Tag*>(tag)) {
                const char kind = physical->GetDisplayType();
                if (kind == 's' || kind == 'c') {
                    EXPECT_EQ(physical->GetMaterialTypeCode(), kind == 's' ? "SOUND21" : "COMP21");
                }
            }
            if (auto* link = dynamic_cast<TElectronicLocationTag*>(tag); link && !link->GetURL().empty()) {
                urls.push_back(link->GetURL());
                EXPECT_TRUE(IsOpenableURL(link->GetURL())) << link->GetURL();
            }
        }
    }
    // These totals show that the checks in the loop ran. Had the factory made plain tags, the
    // casts would give null and the loop would pass without testing anything.
    EXPECT_EQ(authorities, 40);
    EXPECT_TRUE(codes.count("BKS21") && codes.count("MUSIC21") && codes.count("SER21")) << codes.size();
    EXPECT_NE(std::find(urls.begin(), urls.end(), "http://www.whitehouse.gov"), urls.end());
    EXPECT_NE(std::find(urls.begin(), urls.end(), "http://www.loc.gov/catdir/toc/ecip068/2006004307.html"), urls.end());
}

}  // namespace
}  // namespace halvex
