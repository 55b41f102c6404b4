/*
 * Checks template loading through the public interface: short texts go through Load, and the
 * sections, numbers, value lists and element kinds that come out are compared. Several tests run a
 * table of cases, with SCOPED_TRACE naming the one that failed. Connection, from the fixture's
 * base, lets a test set up general parameters, which must happen before the load that reads them.
 * Loaded files put their elements in one program-wide list, so where shared values are resolved it
 * matters which files are still held.
 */
#include "client/cat/fields/fixed_field_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "client/cat/fields/fixed_field_elements.h"
#include "client/cat/fields/parameter_fields.h"
#include "client/parameters/current_connection_test_util.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using testing_parameters::Nested;
using testing_parameters::TItem;

class FixedFieldFileTest : public testing_parameters::TCurrentConnectionTest {
protected:
    static std::unique_ptr<TFixedFieldFile> Load(const std::string& text)
    {
        // The stream may end with this function, because the constructor reads it to the end. The
        // elements live as long as the returned file, so a caller that keeps pointers to them must
        // hold on to it.
        std::istringstream in(text);
        return std::make_unique<TFixedFieldFile>(in);
    }

    static std::vector<std::string> Captions(const TFixedFieldList& elements)
    {
        std::vector<std::string> captions;
        for (const TFixedField* e : elements) captions.push_back(e->GetCaption());
        return captions;
    }
};

TEST_F(FixedFieldFileTest, SectionsAndElementLines)
{
    // Each text reaches a different branch of Read. In the second, [A] renames the section that
    // already holds Lead, and [B] stores it. In the fourth, a carriage return left in place would
    // make the last field "0\r", which is not an integer, and the load would raise.
    struct {
        const char* Name;
        std::string Text;
        const char* Section;
        std::vector<std::string> Captions;
    } cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF[BKS21]\nForm@8T 23 1 0 0\n", "BKS21", {"Form"}},
        {"lines before the first header join the first section", "Lead@8T 0 1 0 0\n[A]\nNext@8T 1 1 0 0\n[B]\n",
         "A", {"Lead", "Next"}},
        {"two sections of one name: the first wins", "[X]\nOne@8T 0 1 0 0\n[x]\nTwo@8T 0 1 0 0\n", "X", {"One"}},
        {"names compare without case", "[Bks21]\nForm@8T 23 1 0 0\r\n", "BKS21", {"Form"}},
        {"comments and blank lines", "; about\n[A]\n\n   \n;Form@8T 0 1 0 0\nReal@8T 0 1 0 0\n", "A", {"Real"}},
        {"Unassigned makes no element and skips its values",
         "[A]\nUnassigned 18-19@8T 18 2 0 0\n a Value\nNext@8T 20 1 0 0\n", "A", {"Next"}},
        {"a caption with blanks", "[A]\nDate entered on file@8T 0 6 1 1\n", "A", {"Date entered on file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto file = Load(c.Text);
        // Comparing whole caption lists checks the order and also that no extra element was made.
        EXPECT_EQ(Captions(file->GetSection(c.Section)), c.Captions);
    }
}

TEST_F(FixedFieldFileTest, TheNumbersOfAnElementLine)
{
    // Each line varies the optional end. Title ends in a blank, which gives an empty seventh
    // field; Codes has two blanks, which leave the help empty; Bad width has an "x" where the code
    // width belongs.
    const auto file = Load("[A]\nTitle@8T 22 1 1 1 1101 \nOpen@8T 5 -1 0 0\nCodes@8T 24 4 0 0  1\nBad width@8T 1 2 0 0 0 x\n");
    const TFixedFieldList& elements = file->GetSection("A");
    // Fatal, since the indexing below needs all four elements.
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0]->GetStartPosition(), 22);
    EXPECT_EQ(elements[0]->GetLength(), 1);
    EXPECT_TRUE(elements[0]->GetReadOnly());
    EXPECT_TRUE(elements[0]->GetEndsRow());
    EXPECT_EQ(elements[0]->GetHelpContext(), 1101);
    // The field after the last blank is empty, so the code width falls back to the length, 1.
    EXPECT_EQ(elements[0]->GetCodeWidth(), 1);
    // Negative lengths are accepted by the parser and passed on unchanged.
    EXPECT_EQ(elements[1]->GetLength(), -1);
    EXPECT_FALSE(elements[1]->GetReadOnly());
    EXPECT_EQ(elements[2]->GetHelpContext(), 0);  // two blanks: an empty field
    // The 1 comes after the empty help field, so it is the code width and not the help; the length
    // is 4.
    EXPECT_EQ(elements[2]->GetCodeWidth(), 1);
    // The "x" raises nothing here, and the length, 2, is used.
    EXPECT_EQ(elements[3]->GetCodeWidth(), 2);
}

TEST_F(FixedFieldFileTest, ValueLinesBuildAListOrderedByDescription)
{
    // The expected lists show the state after FinishValues, not the order of the lines. A # in the
    // text comes out as a blank code, and that entry stands first although "No attempt to code"
    // sorts after "Apple".
    struct {
        const char* Name;
        std::string Values;
        std::vector<std::string> Codes;
        std::vector<std::string> Descriptions;
    } cases[] = {
        {"ordered by description, the blank entry removed", " b Zebra\n a Apple\n c Mango\n", {"a", "c", "b"},
         {"Apple", "Mango", "Zebra"}},
        {"# describes the blank entry, which stays", " a Apple\n # No attempt to code\n", {" ", "a"},
         {"No attempt to code", "Apple"}},
        {"a code without description goes first and is removed; the blank stays", " a Apple\n z\n", {" ", "a"},
         {" ", "Apple"}},
        {"codes are cut to the width", " abc Alpha\n", {"a"}, {"Alpha"}},
        {"equal descriptions: the later goes first", " a Same\n b Same\n", {"b", "a"}, {"Same", "Same"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The element has length 1 and no code width, so codes are one character wide and "abc"
        // becomes "a". The Next line closes the value list, as a following element does in a
        // longer template.
        const auto file = Load("[A]\nE@8T 0 1 0 0\n" + c.Values + "Next@8T 1 1 0 0\n");
        const TFixedField* e = file->GetSection("A").front();
        EXPECT_EQ(e->GetCodes(), c.Codes);
        EXPECT_EQ(e->GetDescriptions(), c.Descriptions);
    }
}

TEST_F(FixedFieldFileTest, ParameterReferences)
{
    // Must precede the loads, because the institutions are read while the PARAMETER_7 line is
    // handled.
    Connection.General({Nested(7, {TItem{1, "HCL", "Halvex City Library"}, TItem{2, "HCO", "Halvex County Library"}})});
    // The second names a parameter other than 7. The third lacks the closing character: its 11
    // characters are not more than from + 1, which is 11, so no number is read. In the fourth "x"
    // is no integer.
    struct {
        const char* Line;
        std::vector<std::string> Codes;
    } cases[] = {
        {" PARAMETER_7)", {"1", "2"}},
        {" PARAMETER_9)", {}},
        {" PARAMETER_7", {}},
        {" PARAMETER_x)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        // The "a Dropped" line comes first to show that a parameter line clears earlier values
        // even when it supplies none itself.
        const auto file = Load(std::string("[A]\nInstitution@590ab 0 10 0 0\n a Dropped\n") + c.Line + "\n");
        const TFixedField* e = file->GetSection("A").front();
        EXPECT_EQ(e->GetCodes(), c.Codes);
        // With no institutions expected there are no descriptions to compare.
        if (!c.Codes.empty()) {
            EXPECT_EQ(e->GetDescriptions(), (std::vector<std::string>{"Halvex City Library", "Halvex County Library"}));
        }
    }
}

TEST_F(FixedFieldFileTest, ASharedListComesFromTheFirstProviderInAnyLiveFile)
{
    // The element has both the list name and values of its own, which is what makes it a provider.
    const auto provider = Load("[A]\nLanguage@8T 35 3 0 0\n <LANGUAGES>\n eng English\n fre French\n");
    const auto other = Load("[B]\nEmpty@8T 35 3 0 0\n <COUNTRIES>\n");
    // All three files are held in variables, so their elements stay in the program-wide list while
    // the test resolves them.
    const auto user = Load("[C]\nLanguage of 041@0410a 0 3 0 0\n <LANGUAGES>\n");
    TFixedField* element = user->GetSection("C").front();
    // Loading alone does not fill a shared list; the values arrive with the call below.
    EXPECT_FALSE(element->HasValues());
    TFixedFieldFile::ResolveSharedList(*element);
    EXPECT_EQ(element->GetCodes(), (std::vector<std::string>{"eng", "fre"}));

    // Nobody provides the countries: the list stays empty.
    TFixedField* countries = other->GetSection("B").front();
    // The element itself is the one entry that names this list, and the search skips it.
    TFixedFieldFile::ResolveSharedList(*countries);
    EXPECT_FALSE(countries->HasValues());
}

TEST_F(FixedFieldFileTest, LookupDescriptions)
{
    // Each keyword is the whole description, so both are replaced during the load. The expected
    // texts differ in form: the language keeps its code in brackets, the place shows its name
    // alone.
    const auto file = Load("[A]\nLanguage@8T 35 3 0 0\n fre LANGUAGE_LOOKUP\nPlace@8T 15 3 0 0\n xxu PLACE_LOOKUP\n");
    EXPECT_EQ(file->GetSection("A")[0]->GetDescriptions(), (std::vector<std::string>{"French (France) (fre)"}));
    EXPECT_EQ(file->GetSection("A")[1]->GetDescriptions(), (std::vector<std::string>{"United States"}));
}

TEST_F(FixedFieldFileTest, OriginsChooseTheElementKind)
{
    // The rows cover overlapping origins: 100Ta and 245ab both have five characters, and 998Pc and
    // 998k both contain 998. 998Pz makes nothing, while 998k falls to the default of its switch.
    struct {
        const char* Origin;
        const char* Kind;  // "" for no element
    } cases[] = {
        {"L", "TLeaderFixedField"},
        {"8T", "T00XFixedField"},
        {"6T", "T00XFixedField"},
        {"39Ty", "TGenericTagWithSubFixedField"},
        {"100Ta", "TGenericTagWithSubFixedField"},
        {"VT", "THalvexFixedField"},
        {"030a", "TParameterField"},
        {"302c", "TParameterField"},
        {"302l", "TParameterField"},  // the patron-controlled values setting is off
        {"302a", ""},
        {"248a", "TUpdateRelatedFieldParameterField"},
        {"997a", "TParameterFieldMultipleSubfields"},
        {"998Pc", "TBISubfield"},
        {"998Pf", "TParameterField"},
        {"998Pz", ""},
        {"998b", "TParameterField"},
        {"998f", "TSpecialValueSourceTagSubfield"},
        {"998g", "TBIRejectionReasonSourceTagSubfield"},
        {"998l", "TBISubscriptionStatusSourceTagSubfield"},
        {"998k", "TBISubfield"},
        {"697a", "TMultipleSourceTagSubfield"},
        {"245ab", "TSourceTagSubfield"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Origin);
        const auto file = Load(std::string("[A]\nE@") + c.Origin + " 0 2 0 0\n");
        const TFixedFieldList& elements = file->GetSection("A");
        // An empty kind means the origin is left out without an error, so the section exists but
        // holds no element.
        if (*c.Kind == 0) {
            EXPECT_TRUE(elements.empty());
        } else {
            ASSERT_EQ(elements.size(), 1u);
            EXPECT_EQ(elements[0]->ClassName(), c.Kind);
        }
    }
    // With the setting on, the other 302 subfields give way.
    Connection.General({testing_parameters::Flat(87, 1)});
    EXPECT_TRUE(Load("[A]\nE@302l 0 2 0 0\n")->GetSection("A").empty());
    EXPECT_EQ(Load("[A]\nE@302a 0 2 0 0\n")->GetSection("A").size(), 1u);
    // The code is the fifth character of the origin, "b", and not the "a" before it.
    const auto subfield = Load("[A]\nE@245ab 0 2 0 0\n");
    EXPECT_EQ(dynamic_cast<TSourceTagSubfield&>(*subfield->GetSection("A")[0]).GetSubfieldCode(), 'b');
}

TEST_F(FixedFieldFileTest, LoadFailures)
{
    // The third line stops after the read-only field, so the row end reads as empty text. The
    // fourth shows that help must be a number when it is present, unlike the code width.
    struct {
        const char* Line;
        const char* Message;
    } cases[] = {
        {"E@XYZ 0 1 0 0", "Unknown fixed field origin found in tem file."},
        {"E@8T 0 one 0 0", "'one' is not a valid integer value"},
        {"E@8T 0 1 0", "'' is not a valid integer value"},
        {"E@8T 0 1 0 0 x", "'x' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        try {
            // The good element comes first, so the load fails with one element already in the
            // program-wide list and Read has to take it out again.
            Load(std::string("[A]\nGood@8T 0 1 0 0\n") + c.Line + "\n");
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            // Caught by the common base, because an unknown origin and a bad number raise
            // different types.
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // A header alone makes a section, so the lookup below fails on the name and not for want of
    // sections.
    const auto file = Load("[A]\n");
    try {
        file->GetSection("BKS21");
        ADD_FAILURE() << "found";
    } catch (const EFixedFieldFileError& e) {
        EXPECT_EQ(e.Message(), "Fixed field \"tem\" file missing BKS21 special type.");
    }
}

TEST_F(FixedFieldFileTest, AMissingFileIsReportedAndHasNoSections)
{
    std::vector<std::string> shown;
    // Collects the error box texts in shown. The handler refers to that local, so it is reset
    // before the test ends.
    SetErrorBoxHandler([&](const std::string& text) { shown.push_back(text); });
    TFixedFieldFile file("/nonexistent/Catalog/ff008.tem");
    SetErrorBoxHandler(nullptr);
    // The English text is expected, so the message table must give no translation here. One entry
    // also shows that the box came up just once.
    EXPECT_EQ(shown, (std::vector<std::string>{"The fixed field template file /nonexistent/Catalog/ff008.tem is missing."}));
    // Not even the placeholder section is there, because the constructor returns before Read.
    EXPECT_TRUE(file.GetSectionNames().empty());
}

}  // namespace
}  // namespace halvex
