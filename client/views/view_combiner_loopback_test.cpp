// Demo titles of the stand-in server on loopback, written through the views:
// the holdings table of view 20002 with its location names, and the card
// view 20003 into every kind of presentation, all of which show the same
// labels and values.

#include <gtest/gtest.h>

#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/views/item_combiner.h"
#include "client/views/marc_combiners.h"
#include "client/views/view.h"
#include "client/views/view_combiner_test_support.h"
#include <map>
#include <set>

#include "components/halvex_list_view.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"

namespace halvex {
namespace view_testing {
// Declared here by hand, so the signature must match the definition exactly; a changed parameter
// would declare another overload and fail at link time. It takes the writing step as a function
// and returns one "label value" text per line, ready to compare with the other presentations.
std::vector<std::string> GridLines(const std::function<void(std::shared_ptr<IViewPresentation>)>& write,
                                   ui::TComponent* owner);
}  // namespace view_testing
namespace {

using namespace halvex::ui;
using namespace halvex::ui::testing;

// Gathers the callback's lines in the same "label value" form as the expected lines. The two
// numbers passed with each line are ignored.
class TPairs : public IListCallback {
public:
    void WriteLine(const std::string& label, const std::string& value, int, int) override {
        Lines.push_back(label + " " + value);
    }
    std::vector<std::string> Lines;
};

// Gives each test its own server on loopback, a session logged in to it and a form to put controls
// on. Records reach the tests through Title and stay owned by search_.
class ViewCombinerLoopbackTest : public TUiTest {
protected:
    // The record classes, the MARC factory, the search UI and the connection handler are all
    // global hooks, set before the session opens so that they are in place when the first answer
    // arrives.
    void SetUp() override {
        TUiTest::SetUp();
        RegisterOPACRecordClass();
        RegisterExtendedServicesClasses();
        RegisterTypedTagClasses();
        SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            return TMARCRecFactory::CreateRecord(octets, syntax);
        });
        SetSearchUI(ui_);
        SetConnectionHandler(&handler_);
        TConnectionSettings entry;
        entry.Name = "halvex";
        entry.Address = "127.0.0.1";
        entry.Port = server_.Port();
        entry.DefaultDatabase = "Default";
        connection_ = handler_.AddConnection(entry, true);
        connection_->OpenSession();
        TXarInitializeRequest init(connection_);
        init.SetString(4, "alice");
        init.SetString(5, "secret");
        init.SetBit(10, 2, true);
        // A refused login does not fail here; the parameter request is merely skipped. That is why
        // each test first asserts IsInitialized.
        connection_->SendRequest(init);
        // The locations, as the login's parameter load brings them.
        if (connection_->IsInitialized()) connection_->RequestParameters(0, {2, 4});
        // Owner of the controls that the tests create with new.
        form_ = Create<TForm>(&Application());
        form_->SetBounds(0, 0, 600, 400);
    }
    // The form goes first, because list rows point at item records that belong to the search. The
    // search goes next, while the handler and its connection still exist. The global hooks are
    // cleared last, so that nothing reaches this fixture's members once they are destroyed.
    void TearDown() override {
        TComponent::Free(form_);
        search_.reset();
        SetConnectionHandler(nullptr);
        SetSearchUI(nullptr);
        SetMARCRecordFactory(nullptr);
        TUiTest::TearDown();
    }
    // The first title found for the word, in element set "F".
    TXarOvelOPACRecord* Title(const std::string& word, int position = 1) {
        // Replaces the search of an earlier call, and with it the records that search owned. A
        // pointer returned before must not be used after this.
        search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 5, 1016, word);
        search_->Execute();
        // A search that is not ready, has no hits or has fewer than the wanted position gives
        // null. The tests that walk through titles take null as the end of the results.
        if (search_->GetState() != ssReady || search_->GetResultCount() < 1) return nullptr;
        if (position > search_->GetResultCount()) return nullptr;
        // The record is fetched in full before it is looked up. The cast gives null when the
        // record found is not an OPAC record.
        search_->Refresh(position, "F");
        return dynamic_cast<TXarOvelOPACRecord*>(search_->FindRecord(position));
    }

    // Declared first, so the server is running before the handler and connection are made and is
    // destroyed after them.
    server::testing::TTestServer server_{{}, true, false};
    std::shared_ptr<search_test::TSilentSearchUI> ui_ = std::make_shared<search_test::TSilentSearchUI>();
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    // Pointer and deleter are both empty until Title makes the first search.
    TAPISearchPtr search_{nullptr, nullptr};
    TForm* form_ = nullptr;
};

TEST_F(ViewCombinerLoopbackTest, HoldingsTableOfView20002HasOneRowPerHoldingsWithLocationNames) {
    ASSERT_TRUE(connection_->IsInitialized());
    TXarOvelOPACRecord* opac = Title("scintillation");
    // The first error the silent UI caught, if there is one, explains a missing title.
    ASSERT_NE(opac, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors[0]);
    const int holdings = opac->GetHoldingsCount();
    ASSERT_GE(holdings, 1);
    // Holdings are numbered from 1, while the list's rows below count from 0.
    for (int h = 1; h <= holdings; ++h) ASSERT_NE(opac->GetHoldingsRecord(h), nullptr);
    std::shared_ptr<IView> view = TViewFactory::CreateView(connection_, 20002, 'a', 'm');
    auto* list = new THalvexListView(form_);
    list->SetBounds(0, 0, 500, 200);
    auto presentation = TViewPresentationFactory::CreatePresentation(list, 0);
    // The record belongs to the search; the combiner only borrows it.
    std::shared_ptr<IOPACRecord> borrowed(std::shared_ptr<IOPACRecord>(), opac);
    // The borrowed pointer has no owner behind it, so letting go of it deletes nothing. It must
    // not outlive the search; here the combiner is a temporary that ends with this statement.
    TTabularViewMARCCombiner(view->GetMARCColumns(), connection_, presentation, borrowed).Write(0);
    ASSERT_GE(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetColumn(0).Caption, "Location");
    ASSERT_EQ(list->GetItems().GetCount(), holdings);
    // A location left as its number, such as "10000", is not in this set and fails the check.
    const std::set<std::string> names = {"Main Library", "Branch Library", "County Library"};
    for (int i = 0; i < holdings; ++i) {
        TListItem* item = list->GetItems().GetItem(i);
        EXPECT_EQ(names.count(item->GetCaption()), 1u) << item->GetCaption();
        // The caption is column 0, so sub-item 1 is the third column.
        ASSERT_GE(item->GetSubItems().GetCount(), 2);
        EXPECT_FALSE(item->GetSubItems()[1].empty());
    }
}

TEST_F(ViewCombinerLoopbackTest, ItemsThroughView20009CarryTheirRecordsAndTheSymbolColumn) {
    ASSERT_TRUE(connection_->IsInitialized());
    // A title with a copy that has a web address (every fifth demo copy) and
    // one that is booked (every tenth).
    TXarOvelOPACRecord* opac = nullptr;
    // Stops at the first title that has both kinds of copy. This matters beyond speed, since one
    // more call of Title would replace the search that owns the record just chosen.
    for (int position = 1; position <= 60 && !opac; ++position) {
        TXarOvelOPACRecord* candidate = Title("", position);
        if (!candidate) break;
        bool url = false, booked = false;
        for (int n = 1; n <= candidate->GetItemCount(); ++n) {
            TXarOvelItemRecord* item = candidate->GetItem(n);
            url = url || (item && !item->GetItemURL().empty());
            booked = booked || (item && item->IsBooked());
        }
        if (url && booked) opac = candidate;
    }
    ASSERT_NE(opac, nullptr);
    std::shared_ptr<IView> view = TViewFactory::CreateView(connection_, 20009, ' ', ' ');
    auto* list = new THalvexListView(form_);
    list->SetBounds(0, 0, 500, 200);
    auto presentation = TViewPresentationFactory::CreatePresentation(list, 0);
    TViewGRS1ItemCombiner(view->GetGRS1Columns(), presentation, connection_, opac->GetItemIterator()).Write(0);
    // The symbol column, which has no caption, and six columns from the view. Column 0 is the
    // row's caption, so sub-item i belongs to column i + 1 and each row has six.
    ASSERT_EQ(list->GetColumnCount(), 7);
    EXPECT_EQ(list->GetColumn(0).Caption, "");
    EXPECT_EQ(list->GetColumn(1).Caption, "Call Number");
    ASSERT_EQ(list->GetItems().GetCount(), opac->GetItemCount());
    for (int n = 1; n <= opac->GetItemCount(); ++n) {
        TListItem* row = list->GetItems().GetItem(n - 1);
        TXarOvelItemRecord* item = opac->GetItem(n);
        // The row carries the item record itself, not a copy, so the list must not be used after
        // the search is gone.
        EXPECT_EQ(row->GetData(), item);
        // Image 0 marks a copy with a web address; -1 means no image.
        EXPECT_EQ(row->GetImageIndex(), item->GetItemURL().empty() ? -1 : 0);
        ASSERT_EQ(row->GetSubItems().GetCount(), 6);
        // Item number (element 25) and status.
        EXPECT_EQ(row->GetSubItems()[4], item->GetElementText(25));
        // The expected status by precedence: a copy with a loan period of zero under the loan
        // matrix is non-circulating even when it is also booked, and a booking comes before plain
        // availability.
        std::string status = "Available";
        if (item->UsesLoanMatrix() && item->GetLoanPeriod() == 0) {
            status = "Non-circulating";
        } else if (item->IsBooked()) {
            // The server's booking date-time (199) as the user's locale shows it.
            const TDateTime booked = item->GetBookingDateTime();
            // Time and month are checked against fixed texts because the expected status below is
            // built from this same value; a wrongly read date would otherwise agree with itself.
            // In these formats "nn" is minutes, "mm" the month.
            EXPECT_EQ(FormatDateTime("hh:nn", booked), "14:30");
            EXPECT_EQ(FormatDateTime("yyyy-mm", booked), "2027-03");
            status = "Booked " + FormatDateTime("c", booked);
        }
        EXPECT_EQ(row->GetSubItems()[3], status);
    }
}

// The item list's Location column names each copy's shelf location by the
// connection's location list, as the holdings lines do, not by its number.
TEST_F(ViewCombinerLoopbackTest, TheItemsLocationColumnNamesTheLocation) {
    ASSERT_TRUE(connection_->IsInitialized());
    const std::map<int32_t, std::string> names = {
        {10000, "Main Library"}, {10001, "Branch Library"}, {20000, "County Library"}};
    std::set<std::string> seen;
    // Goes through titles until two different locations have been seen, so a column that showed
    // one fixed name could not pass.
    for (int position = 1; position <= 40 && seen.size() < 2; ++position) {
        TXarOvelOPACRecord* opac = Title("", position);
        if (!opac) break;
        std::shared_ptr<IView> view = TViewFactory::CreateView(connection_, 20009, ' ', ' ');
        auto* list = new THalvexListView(form_);
        auto presentation = TViewPresentationFactory::CreatePresentation(list, 0);
        TViewGRS1ItemCombiner(view->GetGRS1Columns(), presentation, connection_, opac->GetItemIterator()).Write(0);
        int column = -1;
        for (int c = 0; c < list->GetColumnCount(); ++c)
            if (list->GetColumn(c).Caption == "Location") column = c;
        // Rejects a missing column (-1) and also column 0, which is the caption and has no
        // sub-item: the lookup below uses column - 1.
        ASSERT_GT(column, 0);
        ASSERT_EQ(list->GetItems().GetCount(), opac->GetItemCount());
        for (int n = 1; n <= opac->GetItemCount(); ++n) {
            const std::string number = opac->GetItem(n)->GetElementText(4);
            // Text without a number converts to 0, which is not in the map, so the next line fails
            // and shows the text.
            const auto name = names.find(std::atoi(number.c_str()));
            ASSERT_NE(name, names.end()) << number;
            TListItem* row = list->GetItems().GetItem(n - 1);
            ASSERT_GE(row->GetSubItems().GetCount(), column);
            EXPECT_EQ(row->GetSubItems()[column - 1], name->second);
            seen.insert(name->second);
        }
        // Freed before the next Title call replaces the search, because the rows still point at
        // its items.
        TComponent::Free(list);
    }
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(ViewCombinerLoopbackTest, CardView20003WritesTheSameLinesIntoEveryPresentation) {
    ASSERT_TRUE(connection_->IsInitialized());
    TXarOvelOPACRecord* opac = Title("scintillation");
    ASSERT_NE(opac, nullptr);
    TMARCRec* record = opac->GetMARCRecord();
    ASSERT_NE(record, nullptr);
    std::shared_ptr<IView> view = TViewFactory::CreateView(connection_, 20003, 'a', 'm');
    // Makes a fresh combiner and asks the view for its fields anew on every call, so no
    // presentation depends on how far an earlier one has read.
    const auto write = [&](std::shared_ptr<IViewPresentation> presentation) {
        TListViewMARCCombiner(view->GetFields(kMARC21RecordSyntax), std::move(presentation), *record).Write(0);
    };

    // The table every presentation must show: label and value pairs.
    auto recording = std::make_shared<view_testing::TRecordingPresentation>();
    write(recording);
    std::vector<std::pair<std::string, std::string>> pairs;
    // The card writes a label and then its value, so the writes are taken two by two.
    for (std::size_t i = 0; i + 1 < recording->Writes.size(); i += 2) {
        // Takes the text between the first ':' and the first '['. "search:Optics[Optics|21|a]" has
        // them at 6 and 13 and gives the 6 characters "Optics". "v:Author:" has no '[', so the
        // length runs past the end and substr stops at the last character: "Author:".
        const auto text = [](const std::string& w) { return w.substr(w.find(':') + 1, w.find('[') - w.find(':') - 1); };
        pairs.emplace_back(text(recording->Writes[i]), text(recording->Writes[i + 1]));
    }
    ASSERT_GE(pairs.size(), 2u);
    EXPECT_EQ(pairs.front().first, "Author:");
    std::vector<std::string> lines;
    for (const auto& [label, value] : pairs) lines.push_back(label + " " + value);

    auto* memo = new TMemo(form_);
    write(TViewPresentationFactory::CreatePresentation(memo, 0));
    EXPECT_EQ(memo->GetLines().ToVector(), lines);

    auto callback = std::make_shared<TPairs>();
    write(TViewPresentationFactory::CreateListCallbackPresentation(callback, 0, 0));
    EXPECT_EQ(callback->Lines, lines);

    EXPECT_EQ(view_testing::GridLines(write, form_), lines);

    // The two sections are set up before writing, as the rows are read back from cells 0 and 1.
    auto* box = new TMultiColumnListBox(form_);
    box->AddSection("Label", 100);
    box->AddSection("Value", 300);
    box->SetVisibleHeader(false);
    write(TViewPresentationFactory::CreatePresentation(box, 0));
    std::vector<std::string> boxRows;
    for (int row = 0; row < box->GetItems().GetCount(); ++row)
        boxRows.push_back(box->GetCell(row, 0) + " " + box->GetCell(row, 1));
    EXPECT_EQ(boxRows, lines);

    auto* tree = new TStringTree(form_);
    tree->AddColumn("Label");
    tree->AddColumn("Value");
    // Kept in a variable because the lines are read back from the presentation, through
    // IListValueSource, and not from the tree control.
    auto treePresentation = TViewPresentationFactory::CreatePresentation(tree, 0);
    write(treePresentation);
    std::vector<std::string> values;
    for (const auto& value : *std::dynamic_pointer_cast<IListValueSource>(treePresentation)->GetListValues())
        values.push_back(value->GetLabel() + " " + value->GetValue());
    EXPECT_EQ(values, lines);
}

}  // namespace
}  // namespace halvex
