// The binding-list builder over fixture records: volumes of monographs,
// issues and note sheets of serials, the side each copy counts on, and the
// country summaries the titles add up in.
#include "client/acqz/binding/binding_list_print.h"

#include <gtest/gtest.h>

#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_summary_test_support.h"
#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/organisation/reference_list_test_support.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

// SetUp brings the first two locations to the connection. The third is left out on purpose, so
// that its lookup fails and its copies fall to the participants.
constexpr int32_t kCustomerLocation = 10000;
constexpr int32_t kParticipantLocation = 20000;
constexpr int32_t kUnknownLocation = 55555;

// Issues is the text of the copy, and IssueIds is how many ids List generates for it. The two are
// independent, so a test can give a copy ids but no text.
struct TCopy {
    int32_t Location;
    const char* Volume;
    const char* Issues;
    int IssueIds;
    int NoteSheets;
};

struct TTitle {
    const char* Title;
    const char* Country;
    // The numbers stored on the title, free to disagree with Copies, so a test can tell which of
    // the two a result was counted from.
    int32_t QelCopies, ParticipantCopies;
    std::vector<TCopy> Copies;
    std::vector<int32_t> QelAttributes = {};
    std::vector<int32_t> ParticipantAttributes = {};
};

// Keeps what the builder hands over. The list type starts at -1, which no test list uses, so a
// call that never came would show.
class RecordingOutput : public IBindingListOutput {
public:
    void OutputBindingList(int32_t listType, const IBindingListFieldsPtr& fields) override
    {
        ListType = listType;
        Fields = fields;
    }
    int32_t ListType = -1;
    IBindingListFieldsPtr Fields;
};

class BindingListBuilderTest : public organisation_test::TReferenceListTest {
protected:
    // The base fixture is set up first, then the parameters the builder reads arrive on its
    // connection: two locations, two binding types, one size and two attributes.
    void SetUp() override
    {
        TReferenceListTest::SetUp();
        Connection.General({Flat(156, 1),
                            Nested(2, {TItem{kCustomerLocation, "Main", "MAIN", 1, 1, 1, 0, 0, "", "", 1, 0, "MN", 1},
                                       TItem{kParticipantLocation, "County", "CTY", 1, 1, 2, 0, 0, "", "", 1, 0, "CO", 0}}),
                            Nested(kBindingTypesParameter, {TItem{1, "Buckram", 0, 1, 0}, TItem{2, "Leather", 0, 0, 1}}),
                            Nested(kBindingSizesParameter, {TItem{3, "Large", 0, 1}}),
                            Nested(kBindingAttributesParameter, {TItem{7, "Note Sheet", 0}, TItem{8, "Map Pocket", 0}})});
    }

    // Qel type 1, participant type 2, size 3 on every title.
    std::unique_ptr<TQelBindingListRecord> List(int32_t listType, const std::vector<TTitle>& titles)
    {
        // Builds the record through the same iterators the builder later reads with. Append leaves
        // the iterator on the new row, so the setters that follow write to that row.
        auto list = std::make_unique<TQelBindingListRecord>();
        list->SetListId("BL-7");
        list->SetListType(listType);
        auto iterator = list->GetTitles();
        int line = 0;
        for (const TTitle& t : titles) {
            iterator->Append();
            TQelBindingTitleRecord& title = *iterator->Current();
            title.SetTitle(t.Title);
            title.SetOrderLines("PO-1/" + std::to_string(++line));
            // The country is written straight into the title's element under tag 43, and the
            // builder reads it back through GetCountry.
            acq_grs1::WriteText(title.GetElement(), 43, t.Country);
            title.SetQelCopies(t.QelCopies);
            title.SetParticipantCopies(t.ParticipantCopies);
            title.SetQelBindingType(1);
            title.SetParticipantBindingType(2);
            title.SetSize(3);
            for (const int32_t id : t.QelAttributes) {
                auto it = title.GetQelAttributes();
                it->Append();
                it->SetAttribute(id);
            }
            for (const int32_t id : t.ParticipantAttributes) {
                auto it = title.GetParticipantAttributes();
                it->Append();
                it->SetAttribute(id);
            }
            auto copies = title.GetBoundCopies();
            for (const TCopy& c : t.Copies) {
                copies->Append();
                TQelBoundCopyRecord& copy = *copies->Current();
                copy.SetLocation(c.Location);
                copy.SetVolume(c.Volume);
                copy.SetIssues(c.Issues);
                copy.SetCopyStatus(4);  // at the binder: nobody asks the server for issues
                auto ids = copy.GetIssueIds();
                // Ids start at 100 again for each copy, so two copies share ids. The totals
                // expected below add up the ids of each copy and do not merge equal ones.
                for (int i = 0; i < c.IssueIds; ++i) {
                    ids->Append();
                    ids->SetIssueId(100 + i);
                }
                auto notes = copy.GetNoteSheets();
                for (int i = 0; i < c.NoteSheets; ++i) {
                    notes->Append();
                    notes->SetNote("note " + std::to_string(i));
                }
            }
        }
        return list;
    }
    // Without an output the builder only builds. The record is gone when this returns, so the
    // checks also rely on the model standing without it. No connection is passed, so the current
    // one is read.
    IBindingListFieldsPtr Build(int32_t listType, const std::vector<TTitle>& titles)
    {
        auto list = List(listType, titles);
        TQelBindingListBuilder builder(nullptr);
        return builder.BuildFields(*list);
    }
    // "volume q+p qel-attributes|participant-attributes" per entry.
    static Strings Entries(const IBindingListFields& fields)
    {
        Strings out;
        for (const auto& e : fields.GetTitles())
            out.push_back(e->GetVolume() + " " + e->GetQelCopies() + "+" + e->GetParticipantCopies() + " " +
                          e->GetQelAttributeNames() + "|" + e->GetParticipantAttributeNames());
        return out;
    }
    // A text reads "type/size copies issues", each number pair as Qel+participant: "Buckram/Large
    // 1+0 12+0" is one Qel copy with twelve Qel issues.
    static Strings Pairs(const TBindingTypeSizeList& list) { return binding_test::PairTexts(list); }
};

// A volume repeated later is one entry; only the last volume's entry shows
// the attributes, and the summaries count the title's own copies. A copy at
// an unknown location and a volume in other letter case count apart.
TEST_F(BindingListBuilderTest, MonographVolumesInFirstAppearanceOrder)
{
    // The title claims 4 and 9 copies but has only four bound copies, one at the customer's
    // location. The entries must follow the bound copies and the summaries the claimed numbers.
    const auto fields = Build(0, {{"Atlas", "xxu", 4, 9,
                                   {{kCustomerLocation, "v.1", "", 0, 0},
                                    {kParticipantLocation, "v.2", "", 0, 0},
                                    {kParticipantLocation, "v.1", "", 0, 0},
                                    {kUnknownLocation, "V.1", "", 0, 0}},
                                   {7},
                                   {8}}});
    // "v.1" takes the first and third copy, one for each side, hence 1+1. "V.1" is a volume of its
    // own and comes last, so it carries the attributes.
    EXPECT_EQ(Entries(*fields), (Strings{"v.1 1+1 |", "v.2 0+1 |", "V.1 0+1 Note Sheet; |Map Pocket; "}));
    // The total adds up the entries, 2 + 1 + 1 = 4, and not the title's 4 + 9.
    EXPECT_EQ(fields->GetTotalCopies(), "4");
    EXPECT_EQ(fields->GetTitles()[0]->GetCountry(), "United States");
    ASSERT_EQ(fields->GetCountries().size(), 1u);
    const auto& country = fields->GetCountries()[0];
    EXPECT_EQ(country->GetName(), "United States");
    EXPECT_EQ(Pairs(country->GetTypeSizes()), (Strings{"Buckram/Large 4+0 0+0", "Leather/Large 0+9 0+0"}));
    ASSERT_EQ(country->GetAttributes().size(), 2u);
    // Attribute 7 stands on the Qel side and takes the title's 4 copies; attribute 8 stands on the
    // participant side and takes its 9.
    EXPECT_EQ(country->GetAttributes()[0]->GetTotalCopies(), "4");
    EXPECT_EQ(country->GetAttributes()[1]->GetTotalCopies(), "9");
}

// A monograph title without copies has no entry, but its country still
// counts it.
TEST_F(BindingListBuilderTest, MonographWithoutCopiesOnlyFeedsItsCountry)
{
    // The spaces around the code also check that it is trimmed before the country name is looked
    // up.
    const auto fields = Build(0, {{"Empty", " xxu ", 2, 0, {}, {7}}});
    EXPECT_TRUE(fields->GetTitles().empty());
    ASSERT_EQ(fields->GetCountries().size(), 1u);
    EXPECT_EQ(fields->GetCountries()[0]->GetName(), "United States");
    EXPECT_EQ(fields->GetCountries()[0]->GetAttributes().size(), 1u);
}

// The second case guards against searching the joined text: "1-1" is contained in "1-12" and must
// still be added.
TEST_F(BindingListBuilderTest, SerialIssuesTextJoinsEachTextOnce)
{
    const struct {
        const char* Name;
        std::vector<const char*> Issues;
        const char* Want;
    } cases[] = {
        {"repeated", {"1-12", "1-12", "13-24"}, "1-12, 13-24"},
        {"contained but different", {"1-12", "1-1"}, "1-12, 1-1"},
        {"empty texts add nothing", {"", "1-12", ""}, "1-12"},
        {"no copies", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TCopy> copies;
        // Every copy sits at the customer's location with one issue id, so the cases differ in
        // their texts alone.
        for (const char* issues : c.Issues) copies.push_back({kCustomerLocation, "", issues, 1, 0});
        const auto fields = Build(1, {{"Journal", "xxu", 1, 0, copies}});
        ASSERT_EQ(fields->GetTitles().size(), 1u);
        EXPECT_EQ(fields->GetTitles()[0]->GetIssues(), c.Want);
    }
}

// Issue ids and note sheets count on the side of each copy's location.
TEST_F(BindingListBuilderTest, SerialCountsIssuesAndNoteSheetsPerSide)
{
    // The unknown location has one issue id and one note sheet but no issues text. Its numbers
    // must still reach the participant side.
    const auto fields = Build(1, {{"Journal", "xxu", 1, 2,
                                   {{kCustomerLocation, "", "1-12", 12, 2},
                                    {kParticipantLocation, "", "1-6", 6, 0},
                                    {kUnknownLocation, "", "", 1, 1}},
                                   {7},
                                   {7}}});
    ASSERT_EQ(fields->GetTitles().size(), 1u);
    const auto& entry = fields->GetTitles()[0];
    EXPECT_EQ(entry->GetQelIssueCount(), "12");
    // Six issues from the participant location and one from the unknown location.
    EXPECT_EQ(entry->GetParticipantIssueCount(), "7");
    // The entry shows one number for both sides: two note sheets at the customer's location and
    // one at the unknown one.
    EXPECT_EQ(entry->GetNoteSheetCount(), "3");
    EXPECT_EQ(entry->GetVolume(), "");
    // Three bound copies exist, one against two, but for a serial these numbers come from the
    // title.
    EXPECT_EQ(entry->GetQelCopies() + "+" + entry->GetParticipantCopies(), "1+2");
    const auto& country = fields->GetCountries()[0];
    EXPECT_EQ(Pairs(country->GetTypeSizes()), (Strings{"Buckram/Large 1+0 12+0", "Leather/Large 0+2 0+7"}));
    // One attribute on both sides: one record with both sides' counts.
    ASSERT_EQ(country->GetAttributes().size(), 1u);
    const auto& attribute = country->GetAttributes()[0];
    // One Qel copy and two participant copies, added by two calls for the same attribute id.
    EXPECT_EQ(attribute->GetTotalCopies(), "3");
    EXPECT_EQ(attribute->GetQelIssues(), 12);
    EXPECT_EQ(attribute->GetParticipantIssues(), 7);
    EXPECT_EQ(attribute->GetNoteSheets(), 3);
}

// Two titles of one country merge their pair; a title with no Qel copies
// still adds its Qel pair, with zero copies.
TEST_F(BindingListBuilderTest, TitlesOfOneCountryMergeAndZeroCountsStillAddTheirPair)
{
    // None of the titles has bound copies. All the numbers below come from the titles themselves,
    // and the issue counts stay zero.
    const auto fields = Build(1, {{"One", "xxu", 2, 0, {}}, {"Two", "xxu", 3, 1, {}}, {"Three", "zz", 0, 1, {}}});
    ASSERT_EQ(fields->GetCountries().size(), 2u);
    // The Qel copies of the first two titles add up, 2 + 3 = 5, and the participant copies come
    // from the second title alone.
    EXPECT_EQ(Pairs(fields->GetCountries()[0]->GetTypeSizes()),
              (Strings{"Buckram/Large 5+0 0+0", "Leather/Large 0+1 0+0"}));
    // A code without a known name stands as its own country name, so the title is not lost from
    // the summaries.
    EXPECT_EQ(fields->GetCountries()[1]->GetName(), "zz");
    EXPECT_EQ(Pairs(fields->GetCountries()[1]->GetTypeSizes()),
              (Strings{"Buckram/Large 0+0 0+0", "Leather/Large 0+1 0+0"}));
    // The totals run over both countries: the Leather pair adds one participant copy from each.
    EXPECT_EQ(Pairs(fields->GetTypeSizeTotals()), (Strings{"Buckram/Large 5+0 0+0", "Leather/Large 0+2 0+0"}));
    // Both sides of all three titles: 2 + 0, 3 + 1 and 0 + 1.
    EXPECT_EQ(fields->GetTotalCopies(), "7");
}

TEST_F(BindingListBuilderTest, PrintingHandsTheListTypeAndModelToTheOutput)
{
    auto output = std::make_shared<RecordingOutput>();
    auto list = List(1, {{"Journal", "xxu", 1, 0, {}}});
    TQelBindingListBuilder builder(output);
    builder.PrintBindingList(*list);
    EXPECT_EQ(output->ListType, 1);
    ASSERT_TRUE(output->Fields);
    // Compares the pointers: the output receives the very model the builder keeps, not a copy.
    EXPECT_EQ(output->Fields, builder.GetFields());
    EXPECT_EQ(output->Fields->GetListId(), "BL-7");
    EXPECT_EQ(output->Fields->GetTitleCount(), "1");
}

}  // namespace
}  // namespace halvex
