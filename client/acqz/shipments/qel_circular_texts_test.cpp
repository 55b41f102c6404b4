// A title's circulars and boxes: the code texts of the two modules (with a
// language-table override), the views over their elements as absent,
// coded or unconvertible values give them, and View Record's Circulars and
// Shipment tabs of the demo title with the texts, as the program shows them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/cat/items/item_record.h"
#include "client/opac/narrowing/filter_lists.h"
#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/record_view/record_view_test_support.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/shell/data_modules.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/opac_record_extras.h"
#include "server/test_passwords.h"
#include "utilities/logger.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

// The two modules as program start makes them, with their lookups installed.
class TQelCodeModules {
public:
    // The modules are created before InstallQelCodeTexts runs, so both globals already point to
    // live objects when the lookups go in. The application owns the two components, yet the
    // destructor frees them itself so that each test starts with its own pair.
    TQelCodeModules()
    {
        QelCircularStrings = ui::Create<TQelCircularStrings>(&ui::Application());
        QelShipmentStrings = ui::Create<TQelShipmentStrings>(&ui::Application());
        InstallQelCodeTexts();
    }
    ~TQelCodeModules()
    {
        // Teardown runs against the order of construction. The lookups and the status source are
        // taken out first, so that no view can ask a module that is already freed, and the globals
        // are nulled last so that none of them dangles.
        SetQelCodeTexts({});
        SetCircularStatusSource(nullptr);
        ui::TComponent::Free(QelCircularStrings);
        ui::TComponent::Free(QelShipmentStrings);
        QelCircularStrings = nullptr;
        QelShipmentStrings = nullptr;
    }
    // The object stands for two global pointers, so a copy would free the same modules a second
    // time.
    TQelCodeModules(const TQelCodeModules&) = delete;
    TQelCodeModules& operator=(const TQelCodeModules&) = delete;
};

class QelCodeTextsTest : public ui::testing::TUiTest {
protected:
    void TearDown() override
    {
        // The translator and the logger are process-wide. Left in place, the German caption or the
        // memory log of one test would show up in the next.
        SetMessageTranslator(nullptr);
        SetLogger(nullptr);
        // The modules go before the base fixture is torn down, because they are UI components
        // owned by its application. The test that already dropped them arrives here with a null
        // pointer, and a second reset does nothing.
        modules_.reset();
        TUiTest::TearDown();
    }
    std::unique_ptr<TQelCodeModules> modules_ = std::make_unique<TQelCodeModules>();
};

TEST_F(QelCodeTextsTest, CodesTurnIntoTextsAndOthersStayNumbers)
{
    using TText = void (*)(int32_t, std::string&);
    // The lambdas capture nothing, so they convert to plain function pointers and read the module
    // globals only when called. Each table is tried with known codes and with one just outside or
    // far from them: status 4 is the last text, while 7 and -1 come back as their own digits.
    const struct {
        const char* Table;
        TText Text;
        int32_t Code;
        const char* Expected;
    } cases[] = {
        {"status", [](int32_t c, std::string& t) { QelCircularStrings->GetStatusText(c, t); }, 0, "Draft"},
        {"status", [](int32_t c, std::string& t) { QelCircularStrings->GetStatusText(c, t); }, 3, "Closed"},
        {"status", [](int32_t c, std::string& t) { QelCircularStrings->GetStatusText(c, t); }, 4, "Deleted"},
        {"status", [](int32_t c, std::string& t) { QelCircularStrings->GetStatusText(c, t); }, 7, "7"},
        {"status", [](int32_t c, std::string& t) { QelCircularStrings->GetStatusText(c, t); }, -1, "-1"},
        {"type", [](int32_t c, std::string& t) { QelCircularStrings->GetTypeText(c, t); }, 2,
         "Computer Files/E-resources"},
        {"type", [](int32_t c, std::string& t) { QelCircularStrings->GetTypeText(c, t); }, 6, "Mixed Materials"},
        {"type", [](int32_t c, std::string& t) { QelCircularStrings->GetTypeText(c, t); }, 12, "12"},
        {"box", [](int32_t c, std::string& t) { QelShipmentStrings->GetBoxStatusText(c, t); }, 1,
         "Prepared for Shipment"},
        {"box", [](int32_t c, std::string& t) { QelShipmentStrings->GetBoxStatusText(c, t); }, 3, "Received"},
        {"box", [](int32_t c, std::string& t) { QelShipmentStrings->GetBoxStatusText(c, t); }, 4, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + std::to_string(c.Code));
        // The string starts filled so that a getter that appends, or that leaves its argument
        // alone for an unknown code, fails the comparison.
        std::string text = "left over";
        c.Text(c.Code, text);
        EXPECT_EQ(text, c.Expected);
    }
}

TEST_F(QelCodeTextsTest, TheStatusListReplacesWhatTheListHeld)
{
    // The two entries put in beforehand would make the count 7 if GetStatusList only added its
    // own. The count of 5 shows that the list is cleared first.
    ui::TStringList list;
    list.Add("old entry");
    list.AddObject("another", IdObject(99));
    QelCircularStrings->GetStatusList(list);
    ASSERT_EQ(list.GetCount(), 5);
    const char* const texts[] = {"Draft", "Needs Approval", "Approved", "Closed", "Deleted"};
    // The object beside each text carries the status code, here equal to the index. A caller can
    // therefore get from a chosen row to its code without comparing texts, which a translation may
    // change.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.Get(i), texts[i]);
        EXPECT_EQ(ObjectId(list.GetObject(i)), i);
    }
}

TEST_F(QelCodeTextsTest, TheLanguageTableReplacesADraftEverywhere)
{
    // The translator answers for one caption and returns an empty string for all else. The
    // expectation on "Needs Approval" below shows that an empty answer leaves the built-in text in
    // place.
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string& property) {
        return section == "QelCircularStrings" && key == "StatusDraft" && property == "Caption" ? "Entwurf"
                                                                                                : std::string();
    });
    std::string text;
    QelCircularStrings->GetStatusText(0, text);
    EXPECT_EQ(text, "Entwurf");
    ui::TStringList list;
    QelCircularStrings->GetStatusList(list);
    EXPECT_EQ(list.Get(0), "Entwurf");
    EXPECT_EQ(list.Get(1), "Needs Approval");

    // The same override has to reach the view as well. A circular element (4,203) with status
    // child (4,210) of content 0 goes through the installed lookup and must give the translated
    // draft text, just as the direct call and the list do.
    auto circular = std::make_unique<TXarTaggedElement>();
    circular->SetTagType(4);
    circular->SetTagValue(ElementValue(203));
    auto status = std::make_unique<TXarTaggedElement>();
    status->SetTagType(4);
    status->SetTagValue(ElementValue(210));
    status->SetContent(ElementValue(0));
    circular->AddElement(std::move(status));
    EXPECT_EQ(TQelCircular(circular.get()).GetStatusText(), "Entwurf");
}

// A (4,parent) element with (4,tag) children of the given contents.
std::unique_ptr<TXarTaggedElement> CodedElement(int parent, const std::vector<std::pair<int, ElementValue>>& values)
{
    // The children are added in the order given, and nothing checks for a repeated tag. The caller
    // owns the element and has to keep it while a view built on its raw pointer is in use.
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(4);
    element->SetTagValue(ElementValue(parent));
    for (const auto& [tag, value] : values) {
        auto child = std::make_unique<TXarTaggedElement>();
        child->SetTagType(4);
        child->SetTagValue(ElementValue(tag));
        child->SetContent(value);
        element->AddElement(std::move(child));
    }
    return element;
}

TEST_F(QelCodeTextsTest, TheViewsReadAbsentCodedAndUnconvertibleValues)
{
    auto trace = std::make_shared<TMemoryLogger>();
    SetLogger(trace);
    // Only the number (4,205) is present. The missing id reads as -1, the missing date as 0 and
    // the missing status as an empty text, so an absent status cannot be taken for code 0, which
    // is the draft.
    auto bare = CodedElement(203, {{205, ElementValue("C-1")}});
    TQelCircular circular(bare.get());
    EXPECT_EQ(circular.GetId(), -1);
    EXPECT_EQ(circular.GetCreationDate(), 0);
    EXPECT_EQ(circular.GetStatusText(), "");
    EXPECT_EQ(circular.GetNumber(), "C-1");

    const struct {
        ElementValue Status;
        const char* Text;
    } statuses[] = {{ElementValue(3), "Closed"}, {ElementValue(9), "9"}};
    for (const auto& s : statuses) {
        auto element = CodedElement(203, {{210, s.Status}});
        EXPECT_EQ(TQelCircular(element.get()).GetStatusText(), s.Text);
    }
    // The box has its number and status 1 only, which gives the same defaults on the shipment
    // view: -1 for the location and 0 for the date.
    auto box = CodedElement(217, {{218, ElementValue("B30000-0001")}, {222, ElementValue(1)}});
    TQelShipment shipment(box.get());
    EXPECT_EQ(shipment.GetStatusText(), "Prepared for Shipment");
    EXPECT_EQ(shipment.GetLocationId(), -1);
    EXPECT_EQ(shipment.GetShippingDate(), 0);
    // Neither an absent value nor an unknown code such as 9 counts as an error, so up to here
    // nothing may have been logged.
    EXPECT_TRUE(trace->GetText().empty()) << trace->GetText();

    // A content that does not convert reads as absent, with one line of log.
    auto odd = CodedElement(203, {{204, ElementValue("seventy-one")}});
    EXPECT_EQ(TQelCircular(odd.get()).GetId(), -1);
    // The entry must name the tag path of the bad value. The first and last newline being at the
    // same position means there is at most one, hence a single line.
    const std::string log = trace->GetText();
    EXPECT_NE(log.find("(4,204)"), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.rfind('\n')) << log;

    // Without the modules a code reads in decimal.
    modules_.reset();
    auto coded = CodedElement(217, {{222, ElementValue(2)}});
    EXPECT_EQ(TQelShipment(coded.get()).GetStatusText(), "2");
}

// View Record of the demo title as the customer, with the program's modules.
class QelRecordViewTabsTest : public opac_test::TOPACLoopbackTest {
protected:
    // The server, the demo titles and the user are set up once for the whole suite. The user has
    // to exist before SetUp signs on under that name.
    static void SetUpTestSuite()
    {
        StartServer(false);
        demoTitle_ = server::AddDemoRecordViewTitles(server_->Catalogue());
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    }
    void SetUp() override
    {
        TOPACLoopbackTest::SetUp();
        // The record classes are registered before the session opens, so they are known by the
        // time any record arrives.
        RegisterExtendedServicesClasses();
        InstallItemRecordClass();
        SetOPACWindows(nullptr);
        modules_ = std::make_unique<TQelCodeModules>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        ASSERT_TRUE(session_->IsInitialized());
        // This points into the session and is usable only as long as session_ lives. A failed
        // sign-on stops at the assertion above and leaves it unset.
        connection_ = &session_->Connection();
    }
    void TearDown() override
    {
        // The form is freed first because it still holds the manager and draws its texts through
        // the modules. Shared gives null when a test never opened the form.
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        manager_.reset();
        modules_.reset();
        UninstallItemRecordClass();
        TOPACLoopbackTest::TearDown();
    }

    static inline int64_t demoTitle_ = -1;
    std::shared_ptr<TTitlesSearchManager> manager_;
    std::unique_ptr<TQelCodeModules> modules_;
};

TEST_F(QelRecordViewTabsTest, TheCircularsAndBoxesOfATitleShowTheirTexts)
{
    manager_ = TTitlesSearchManager::Create(record_view_test::GRS1TitleSearch(*connection_, demoTitle_), false, -1);
    // The first record is fetched before the form is given the search, so the form opens on a
    // title that is already there.
    manager_->GetMARCRecord(1);
    TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
    form->SetSearch(manager_, 1, false);
    ASSERT_TRUE(form->VisiblePages()[rvpCirculars]);
    ASSERT_TRUE(form->VisiblePages()[rvpShipment]);
    ASSERT_EQ(form->CircularsTree->GetRootNodeCount(), 2);
    // Columns 5 and 6 hold type and status. They must arrive as texts, "Books" and "Closed", and
    // not as the numbers the element carries.
    const std::vector<std::string> first = {form->CircularText(0, 0), form->CircularText(0, 1),
                                            form->CircularText(0, 2), form->CircularText(0, 5),
                                            form->CircularText(0, 6)};
    EXPECT_EQ(first, (std::vector<std::string>{"71", "C-2026-01", "Spring acquisitions", "Books", "Closed"}));
    EXPECT_EQ(form->CircularText(1, 5), "Music");
    EXPECT_EQ(form->CircularText(1, 6), "Approved");
    ASSERT_EQ(form->ShipmentTree->GetRootNodeCount(), 2);
    EXPECT_EQ(form->ShipmentText(0, 0), "B30000-0001");
    EXPECT_EQ(form->ShipmentText(0, 1), "North Participant Library");
    EXPECT_EQ(form->ShipmentText(0, 2), "2026/1");
    EXPECT_EQ(form->ShipmentText(0, 4), "Shipped");
    EXPECT_EQ(form->ShipmentText(1, 4), "In Progress");
    // The second box has nothing to show in this column, and that must give an empty cell.
    EXPECT_EQ(form->ShipmentText(1, 3), "");
}

TEST_F(QelRecordViewTabsTest, TheCircularFilterListsTheStatusesOfTheTable)
{
    auto* form = new TQelCircularFiltersForm(&ui::Application(), connection_);
    form->Show();
    ui::testing::ProcessEvents();
    std::vector<std::string> shown;
    // The texts are copied out and the form freed before the comparison, so the expectation does
    // not depend on the form.
    for (int i = 0; i < form->StatusListBox->GetItems().GetCount(); ++i)
        shown.push_back(form->StatusListBox->GetItems().Get(i));
    ui::TComponent::Free(form);
    EXPECT_EQ(shown, (std::vector<std::string>{"Draft", "Needs Approval", "Approved", "Closed", "Deleted"}));
}

}  // namespace
}  // namespace halvex
