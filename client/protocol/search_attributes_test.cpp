/*
 * Checks how server attributes travel between the INI file and typed lists. A test puts INI text
 * in place, works on it through a manager or a whole server entry, and then compares either the
 * attributes read back or the raw lines left in the file. Comparing raw text matters for saving
 * and deleting, because leftover or wrongly erased sections would not show in a list read back.
 */
#include "client/protocol/search_attributes.h"

#include <gtest/gtest.h>

#include "client/protocol/halvex_ini_file_test_support.h"
#include "client/protocol/server_entry.h"

namespace halvex {
namespace {

using SearchAttributesTest = testing::HalvexIniTest;

// A plain copy of an attribute with memberwise equality, so that a whole list can be compared in
// one expectation.
struct TAttr {
    std::string Name;
    std::int32_t Value;
    std::int32_t SearchType;
    friend bool operator==(const TAttr&, const TAttr&) = default;
};

// The result of Supports is used without a check, so pass only lists whose items are all
// attributes.
std::vector<TAttr> Contents(const IListPtr& list) {
    std::vector<TAttr> out;
    for (int i = 0; i < list->Count(); ++i) {
        auto a = Supports<IServerAttribute>(list->GetItem(i));
        out.push_back({a->GetName(), a->GetValue(), a->GetSearchType()});
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in TAttr's namespace. A
// failure then prints as "Author/1003/2".
void PrintTo(const TAttr& a, std::ostream* os) { *os << a.Name << "/" << a.Value << "/" << a.SearchType; }

TEST_F(SearchAttributesTest, ReadsTheListInOrderWithoutRegardToCase) {
    // The list names attribute 1 before 0, and Author is expected first: line order decides, not
    // the number in the key.
    PutIni("[Servers]\nServer2=Remote\n"
           "[server2attributes]\nSERVER2ATTRIBUTE1=Author\nServer2Attribute0=Title\nServer2Attribute2=Odd\n"
           "[Server2Attribute0]\nName=Title\nValue=4\nSearchType=1\n"
           "[Server2Attribute1]\nNAME=Author\nvalue=1003\nsearchtype=2\n"
           "[Server2Attribute2]\nName=Odd\nValue=four\nSearchType=\n");
    auto manager = TAttributeManager::Create(Ini(), "Remote");
    EXPECT_EQ(Contents(manager->GetAttributes()),
              (std::vector<TAttr>{{"Author", 1003, 2}, {"Title", 4, 1}, {"Odd", -1, -1}}));
    // A line naming a section that is not there reads as an empty attribute.
    PutIni("[Server2Attributes]\nServer2Attribute5=Gone\n");
    // The manager was made before this text was put in, so GetAttributes has to read the file anew
    // on each call.
    EXPECT_EQ(Contents(manager->GetAttributes()), (std::vector<TAttr>{{"", -1, -1}}));
}

TEST_F(SearchAttributesTest, ManagerFindsTheSectionByServerName) {
    // Server0 is listed twice, and both Alpha and Gamma must lead to it, so the search has to go
    // through the lines rather than look up values by key.
    PutIni("[Servers]\nServer0=Alpha\nServer1=Beta\nServer2=Beta\nServer0=Gamma\n");
    struct Case {
        const char* name;
        const char* section;
    } cases[] = {{"Alpha", "Server0"}, {"Beta", "Server1"}, {"Gamma", "Server0"}, {"beta", ""}, {"", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(TAttributeManager::FindServerSection(Ini(), c.name), c.section) << c.name;
        auto manager = std::dynamic_pointer_cast<TAttributeManager>(TAttributeManager::Create(Ini(), c.name));
        EXPECT_EQ(manager->GetSection(), c.section);
    }
}

TEST_F(SearchAttributesTest, SavingWritesAContiguousRunAndDropsTheOldSections) {
    // The numbers 0, 1, 7 leave a gap. Once A is dropped, B and C must become 0 and 1, and section
    // 7 must go.
    PutIni("[Servers]\nServer0=S\n[Server0]\nName=S\n"
           "[Server0Attributes]\nServer0Attribute0=A\nServer0Attribute1=B\nServer0Attribute7=C\n"
           "[Server0Attribute0]\nName=A\nValue=1\nSearchType=0\n"
           "[Server0Attribute1]\nName=B\nValue=2\nSearchType=1\n"
           "[Server0Attribute7]\nName=C\nValue=3\nSearchType=2\n");
    auto manager = TAttributeManager::Create(Ini(), "S");
    IListPtr list = manager->GetAttributes();
    list->Erase(list->BeginIterator());  // drop A
    // An item of another kind slipped in by position is skipped, not numbered.
    list->Insert(list->BeginIterator(), TStdTypedListFactory::CreateList<IServerAttribute>());
    manager->SaveAttributes(list);

    EXPECT_EQ(Ini().ReadSectionValues("Server0Attributes"),
              (std::vector<std::string>{"Server0Attribute0=B", "Server0Attribute1=C"}));
    EXPECT_EQ(Ini().ReadSectionValues("Server0Attribute0"),
              (std::vector<std::string>{"Name=B", "Value=2", "SearchType=1"}));
    EXPECT_EQ(Ini().ReadSectionValues("Server0Attribute1"),
              (std::vector<std::string>{"Name=C", "Value=3", "SearchType=2"}));
    EXPECT_FALSE(Ini().ReadSection("Server0Attribute7").size() || Ini().ValueExists("Server0Attribute7", "Name"));

    // A second save with a shorter list removes what the first one wrote.
    list->Clear();
    list->Append(TServerAttributeFactory::CreateAttribute("D", 4, SearchTypeBrowse));
    manager->SaveAttributes(list);
    // Attribute1 was last written by the first save, so the manager has to remember what it wrote
    // as well as what it read.
    EXPECT_EQ(Ini().ReadSectionValues("Server0Attributes"), std::vector<std::string>{"Server0Attribute0=D"});
    EXPECT_TRUE(Ini().ReadSection("Server0Attribute1").empty());
    EXPECT_EQ(Contents(TAttributeManager::Create(Ini(), "S")->GetAttributes()), (std::vector<TAttr>{{"D", 4, 0}}));

    manager->DeleteAttributes();
    EXPECT_EQ(GetIni(), "[Servers]\nServer0=S\n[Server0]\nName=S\n");
}

TEST_F(SearchAttributesTest, DeletingNeverErasesSectionsThatAreNotTheEntrysAttributes) {
    // "Server10Attribute0" starts with "Server1", so a bare prefix test on the entry's name would
    // wrongly erase it.
    const std::string others = "[Servers]\nServer1=S\n[Server1]\nName=S\n[Main]\nSrvSetup=1\n"
                               "[Server10Attribute0]\nName=Other entry\n";
    PutIni(others + "[Server1Attributes]\nServers=x\nMain=y\nServer10Attribute0=z\nServer1Attribute0=T\n"
                    "[Server1Attribute0]\nName=T\n");
    auto manager = TAttributeManager::Create(Ini(), "S");
    // All four lines read as attributes, though just one names a section the entry may erase.
    EXPECT_EQ(manager->GetAttributes()->Count(), 4);
    manager->DeleteAttributes();
    EXPECT_EQ(GetIni(), others);
}

TEST_F(SearchAttributesTest, NewEntryKeepsItsAttributesUnderItsOwnSection) {
    PutIni("");
    // Both entries share a name, so a lookup by name would give Server0 for the second one too;
    // each must use its own section.
    for (const char* section : {"Server0", "Server1"}) {
        TServer server(&Ini(), section);
        server.SetName("Same name");
        // Appending to the returned list must reach what Save stores.
        server.GetAttributes()->Append(TServerAttributeFactory::CreateAttribute(section, 21, SearchTypeKeyword));
        server.Save();
    }
    // An entry resolved to the empty section would have written its list here.
    EXPECT_TRUE(Ini().ReadSection("Attributes").empty());
    EXPECT_EQ(Contents(TServer(&Ini(), "Server0").GetAttributes()), (std::vector<TAttr>{{"Server0", 21, 1}}));
    EXPECT_EQ(Contents(TServer(&Ini(), "Server1").GetAttributes()), (std::vector<TAttr>{{"Server1", 21, 1}}));
}

}  // namespace
}  // namespace halvex
