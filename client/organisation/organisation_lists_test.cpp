// Institutions, acquisitions addresses, status lists and the library
// bill-to and ship-to record over small parameter trees.
#include <gtest/gtest.h>

#include "client/organisation/acq_addresses.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/institutions.h"
#include "client/organisation/library_bill_ship.h"
#include "client/organisation/reference_rows.h"
#include "client/organisation/reference_list_test_support.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/record_factory.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;
namespace bt = ber_tables;

using OrganisationListsTest = organisation_test::TReferenceListTest;

TEST_F(OrganisationListsTest, InstitutionsAreIdSymbolAndName)
{
    // The last row ends after its symbol and is kept with an empty name, while the row with id "x"
    // is dropped.
    Connection.General({Nested(7, {TItem{1, "HCL", "City"}, TItem{2, "HCO", "County"}, TItem{"x", "BAD", "Broken"},
                                   TItem{3, "ONE"}})});
    const TInstitutions institutions(&Connection);
    ASSERT_EQ(institutions.GetCount(), 3);
    EXPECT_TRUE(Logged("row 2 of parameter 0/7 left out"));
    EXPECT_EQ(institutions.FindInstitution(2).Symbol, "HCO");
    EXPECT_EQ(institutions.FindInstitution(2).Name, "County");
    EXPECT_EQ(institutions.FindInstitution(3).Name, "");
    // A miss gives an entry with id -1 and empty texts, so callers test the id and not a pointer.
    EXPECT_EQ(institutions.FindInstitution(9).Id, -1);
    EXPECT_EQ(institutions.FindInstitution(9).Symbol, "");
    EXPECT_EQ(institutions.FindInstitutionBySymbol("HCL").Id, 1);
    // Symbols are compared with case.
    EXPECT_EQ(institutions.FindInstitutionBySymbol("hcl").Id, -1);
    EXPECT_EQ(institutions.FindNameOfIdText("1"), "City");
    // The text is taken as an id, never as a symbol. A text that is no number, or an empty one,
    // gives an empty name and raises nothing.
    EXPECT_EQ(institutions.FindNameOfIdText("HCL"), "");
    EXPECT_EQ(institutions.FindNameOfIdText(""), "");

    ui::TStringList strings;
    // ListSymbols appends: the entry already there stays in front. The location listings, in
    // contrast, clear their target first.
    strings.Add("kept");
    institutions.ListSymbols(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"kept", "HCL", "HCO", "ONE"}));
    EXPECT_EQ(TInstitutionHandler::GetInstitutionSymbol(2), "HCO");
    // The static lookup goes to the current connection on each call, so its answer changes from
    // "HCO" to empty once there is no connection.
    Connected = false;
    EXPECT_EQ(TInstitutionHandler::GetInstitutionSymbol(2), "");
    EXPECT_EQ(TInstitutions(nullptr).GetCount(), 0);
}

TEST_F(OrganisationListsTest, TheInstitutionManagerGivesEntriesAndTheirDistinctIds)
{
    // Id 2 stands before id 1, which shows that the manager keeps the order of the rows and does
    // not sort by id.
    Connection.General({Nested(7, {TItem{2, "HCO", "County"}, TItem{"x"}, TItem{1, "HCL", "City"}})});
    const IInstitutionManagerPtr manager = TInstitutionManagerFactory::GetManager();
    const auto all = ListItems<IInstitution>(manager->GetInstitutions());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->GetSymbol(), "HCO");
    ASSERT_NE(manager->FindInstitution(1), nullptr);
    EXPECT_EQ(manager->FindInstitution(1)->GetName(), "City");
    // The manager answers a miss with null, unlike TInstitutions with its entry of id -1.
    EXPECT_EQ(manager->FindInstitution(5), nullptr);

    // Institutions of many locations: sorted and made unique by id.
    IListPtr list = TStdTypedListFactory::CreateList<IInstitution>();
    for (int id : {2, 1, 2, 3, 1}) list->Append(TInstitutionFactory::CreateInstitution(id));
    TInstitutionLess less;
    TInstitutionEqual equal;
    // Unique drops only neighbours that are equal, so the sort has to come first: 2, 1, 2, 3, 1
    // becomes 1, 1, 2, 2, 3.
    Sort(list->BeginIterator(), list->EndIterator(), less);
    // Unique returns the end of the distinct entries 1, 2, 3. Erasing from there to the end
    // removes the two left over; without it the list would still count five.
    list->EraseRange(Unique(list->BeginIterator(), list->EndIterator(), equal), list->EndIterator());
    std::vector<int32_t> ids;
    for (const auto& institution : ListItems<IInstitution>(list)) ids.push_back(institution->GetId());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));

    // The connection given wins over the current one.
    TFakeParameterSource other;
    // This source has one institution and the current connection two, so a size of 1 tells which
    // of them was read.
    other.Arrive(pkGeneral, {Nested(7, {TItem{9, "OTH", "Other"}})});
    EXPECT_EQ(ListItems<IInstitution>(TInstitutionManagerFactory::GetManager(&other)->GetInstitutions()).size(), 1u);
    Connected = false;
    // Without a connection the factory still returns a manager, whose list is empty, so callers
    // need no null test here.
    EXPECT_EQ(TInstitutionManagerFactory::GetManager()->GetInstitutions()->Count(), 0);
}

TEST_F(OrganisationListsTest, AddressesServeTheLocationsFromColumnFourOn)
{
    // Columns are id, name, enabled flag and institution, then one nested item for each location
    // served. Address 3 has 0 as its enabled flag.
    Connection.Source.Arrive(pkAcquisitions,
                             {Nested(10052, {TItem{1, "Main", 1, 1, TItem{10000}, TItem{10001}}, TItem{2, "Desk", 1, 2},
                                             TItem{"x", "Broken", 1, 1}, TItem{3, "Old", 0, 1, TItem{10001}},
                                             TItem{4, "Main", 1, 2, TItem{20000}}})});
    // Parameter 22 switches consortium mode, which the label check at the end of this test turns
    // off again.
    Connection.General({Flat(22, 1)});
    const IAcqAddressManagerPtr manager = TAcqAddressManagerFactory::GetManager(&Connection);
    const auto ids = [](const IListPtr& list) {
        std::vector<int32_t> result;
        for (const auto& address : ListItems<IAcqAddress>(list)) result.push_back(address->GetId());
        return result;
    };
    EXPECT_EQ(ids(manager->GetAddresses()), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(Logged("row 2 of parameter 1/10052 left out"));
    EXPECT_EQ(ids(manager->GetEnabledAddresses()), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(ids(manager->GetInstitutionAddresses(2)), (std::vector<int32_t>{2, 4}));
    // Addresses 1 and 3 both serve 10001, but 3 is not enabled and is left out.
    EXPECT_EQ(ids(manager->GetLocationAddresses(10001)), (std::vector<int32_t>{1}));
    EXPECT_EQ(ids(manager->GetLocationAddresses(99)), (std::vector<int32_t>{}));

    // A row of four columns serves no location.
    const IAcqAddressPtr desk = manager->FindAddress(2);
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->GetLocations()->Count(), 0);
    EXPECT_EQ(manager->FindAddress(1)->GetLocations()->Count(), 2);
    EXPECT_EQ(manager->FindAddressByName("Main")->GetId(), 4);  // the later row
    EXPECT_EQ(manager->FindAddress(7), nullptr);

    // The label carries the symbol only in consortium mode.
    ui::TStringList strings;
    // The loader looks up the mode on each Execute: the same loader writes "(HCO) Desk" while
    // parameter 22 is 1 and plain "Main" after it becomes 0, although that address has a symbol
    // too.
    TAcqAddressLoader loader(strings);
    desk->SetInstitutionSymbol("HCO");
    loader.Execute(desk);
    Connection.General({Flat(22, 0)});
    const IAcqAddressPtr main = manager->FindAddress(1);
    main->SetInstitutionSymbol("HCL");
    loader.Execute(main);
    EXPECT_EQ(strings.ToVector(), (Strings{"(HCO) Desk", "Main"}));
    // The object slot carries the id of the address, not a pointer to it.
    EXPECT_EQ(ObjectId(strings.GetObject(0)), 2);
}

TEST_F(OrganisationListsTest, StatusListsFilterByTheirInstitutionPlainly)
{
    // [id, name, rank, default, hidden, type, institution]
    Connection.Source.Arrive(pkAcquisitions,
                             {Nested(10002, {TItem{1, "Pending", 1, 1, 0, 1, 1}, TItem{2, "On Order", 2, 0, 0, 5, 1},
                                             TItem{"x", "Broken"}, TItem{9, "Suspended", 4, 0, 1, 1, 1},
                                             TItem{5, "Approved", 3, 0, 0, 4, 1}, TItem{6, "Gone", 1, 1, 0, 6, -1},
                                             TItem{11, "Pending", 1, 1, 0, 1, 2}})});
    // The arguments are the connection, the institution that the filtered lookups keep to, and the
    // number of the parameter to read.
    const TAcqzStatuses statuses(&Connection, 1, 10002);
    // Six of the seven rows are held, those of other institutions and the hidden one included.
    // Filtering happens in the lookups, so FindStatus(11) can reach a status of institution 2
    // while FindInstitutionStatus(11) cannot.
    EXPECT_EQ(statuses.GetCount(), 6);
    EXPECT_TRUE(Logged("row 2 of parameter 1/10002 left out"));
    EXPECT_EQ(statuses.FindStatus(11).InstitutionId, 2);
    EXPECT_EQ(statuses.FindInstitutionStatus(11).Id, -1);
    // Rows 1, 6 and 11 are all marked as default; 1 is the one that belongs to institution 1.
    EXPECT_EQ(statuses.GetDefaultStatus().Id, 1);
    EXPECT_EQ(statuses.FindStatusByType(4).Name, "Approved");
    // Type 6 occurs only in the row of institution -1, which does not serve as a fallback for
    // institution 1.
    EXPECT_EQ(statuses.FindStatusByType(6).Id, -1);
    EXPECT_EQ(statuses.FindStatusByName("Pending").Id, 1);
    EXPECT_EQ(statuses.FindStatusByName("pending").Id, -1);
    // The index counts the visible statuses of the institution: Pending 0, On Order 1, then
    // Suspended is skipped as hidden and Approved gets 2. That is the position in the ListStatuses
    // result below.
    EXPECT_EQ(statuses.IndexOfStatus(5), 2);
    EXPECT_EQ(statuses.IndexOfStatus(9), -1);  // hidden

    ui::TStringList strings;
    statuses.ListStatuses(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"Pending", "On Order", "Approved"}));
    strings.Clear();
    // With the second argument true, Approved is the only one of the three visible statuses that
    // remains.
    statuses.ListStatuses(strings, true);
    EXPECT_EQ(strings.ToVector(), (Strings{"Approved"}));
    strings.Clear();
    // This listing adds the hidden status in its row position but still keeps to institution 1.
    statuses.ListAllStatuses(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"Pending", "On Order", "Suspended", "Approved"}));

    // Institution -1 matches only rows of -1.
    const TAcqzStatuses none(&Connection, -1, 10002);
    // Here -1 is an ordinary value and no wildcard, unlike the -1 given to TLocationList.
    EXPECT_EQ(none.GetDefaultStatus().Id, 6);
    EXPECT_EQ(none.FindInstitutionStatus(1).Id, -1);
}

TEST(AcqzStatuses, PreferStatusTakesRankTwoThenTheHigherRankThenTheLowerId)
{
    const auto status = [](int32_t id, int32_t rank) {
        TAcqzStatus s;
        s.Id = id;
        s.Rank = rank;
        return s;
    };
    // Rank 2 beats even 7, otherwise 5 beats 3 and 1. Equal ranks go to the lower id, also when
    // both are 2: of ids 2 and 4, 2 wins.
    const struct {
        TAcqzStatus A, B;
        int32_t Winner;
    } cases[] = {
        {status(1, 2), status(2, 7), 1}, {status(1, 7), status(2, 2), 2}, {status(1, 3), status(2, 5), 2},
        {status(3, 5), status(2, 1), 3}, {status(4, 3), status(2, 3), 2}, {status(2, 2), status(4, 2), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.A.Id) + " " + std::to_string(c.B.Id));
        EXPECT_EQ(TAcqzStatuses::PreferStatus(c.A, c.B).Id, c.Winner);
        // Swapping the arguments must not change the winner, or the choice would depend on the
        // order of the rows.
        EXPECT_EQ(TAcqzStatuses::PreferStatus(c.B, c.A).Id, c.Winner);
    }
}

// A part of the record: the fourteen fields, absent ones left out.
TBERValue LibraryPart(const std::vector<const char*>& texts, int32_t number)
{
    TBERValue part = TBERValue::Sequence(bt::T251);
    // A null text leaves its field absent, while "" writes a field that is present but empty. The
    // bound of 13 keeps a long list out of field 13, which holds the number.
    for (size_t i = 0; i < texts.size() && i < 13; ++i)
        if (texts[i]) part[i] = TBERValue::Text(texts[i]);
    part[13] = TBERValue::Integer(number);
    return part;
}

TEST(LibraryBillShip, TheRecordFromTheWireGivesEachPartsAddressText)
{
    TBERValue record = TBERValue::Sequence(bt::T252);
    // Fields 2, 4-8, 9 and 10, 12 make the text; 0, 1, 3 and 11 do not.
    record[0] = LibraryPart({"HCL", "id", "Halvex City Library", "x", "Acquisitions", "Main Street 1", nullptr, "",
                             "Halvex", "HX", "12345", "tel", "Norway"},
                            7);
    // All texts but the town are empty, so the address must come out without separators.
    record[1] = LibraryPart({"", "", "", "", "", "", "", "", "Halvex", "", "", "", ""}, 0);
    // Through the codec, so that the record is what the server's octets decode to.
    const TExternalType* type = FindExternalType(kLibraryBillShipSyntax);
    // This has to stop the test, because the type is dereferenced in the next statement.
    ASSERT_NE(type, nullptr);
    TBERValue external =
        TBERValue::ExternalValue(kLibraryBillShipSyntax, DecodeValue(EncodeValue(record, type->Content), type->Content));
    // Registration comes before the factory call, whose result must be a TXarRecLibraryBillShip
    // for the cast to succeed.
    RegisterLibraryBillShipClass();
    TPartialPtr<TXarRecord> made = CreateRecordFromExternal(external);
    // The cast gives a borrowed pointer; made keeps the record and must outlive it.
    auto* billShip = dynamic_cast<TXarRecLibraryBillShip*>(made.get());
    ASSERT_NE(billShip, nullptr);
    // The absent field 6 and the empty field 7 leave no gap. Fields 9 and 10 are joined by a blank
    // into "HX 12345", the others by a comma and a blank.
    EXPECT_EQ(billShip->GetBillTo().GetAddressText(),
              "Halvex City Library, Acquisitions, Main Street 1, Halvex, HX 12345, Norway");
    EXPECT_EQ(billShip->GetBillTo().GetNumber(), 7);
    EXPECT_EQ(billShip->GetBillTo().GetText(11), "tel");
    // Field 13 is the number, so asking for it as text gives an empty string.
    EXPECT_EQ(billShip->GetBillTo().GetText(13), "");
    EXPECT_EQ(billShip->GetShipTo().GetAddressText(), "Halvex");

    const TPartialPtr<TXarRecLibraryBillShip> copy = TXarRecLibraryBillShip::CreateCopy(*billShip);
    EXPECT_EQ(copy->GetBillTo().GetAddressText(), billShip->GetBillTo().GetAddressText());

    // Only state or only postal code: no stray blank or comma.
    const struct {
        const char* State;
        const char* Code;
        const char* Text;
    } cases[] = {{"HX", "", "Town, HX"}, {"", "12345", "Town, 12345"}, {"", "", "Town"}};
    // The town is field 8, so eight null texts stand before it; the country in field 12 stays
    // absent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TXarRecLibrary part(
            LibraryPart({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Town", c.State, c.Code},
                        0));
        EXPECT_EQ(part.GetAddressText(), c.Text);
    }
    // The constructor accepts the record only under its own syntax and asserts on another one.
    EXPECT_THROW(TXarRecLibraryBillShip("1.2.840.10003.5.10", record), EAssertionFailed);
}

}  // namespace
}  // namespace halvex
