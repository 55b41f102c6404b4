// Duplicate barcodes: the candidate records and iterators, the two choice
// windows, and the challenge answered over loopback against the stand-in's
// --dup-barcode fixture (three copies under one barcode).

#include <gtest/gtest.h>

#include "client/cat/items/duplicate_barcode_forms.h"
#include "client/cat/items/duplicate_barcode_records.h"
#include "client/cat/items/item_loopback_test_support.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/catalogue/dup_barcode.h"
#include "server/opac_records.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrOk;
using ui::testing::Click;
using ui::testing::PressKey;
using ui::testing::TUiTest;

// A duplicate-barcode record of the schema with (tag, texts) candidates.
template <class TRecord>
TPartialPtr<TRecord> DbRecord(int schema, int tag, const std::vector<std::vector<std::pair<int, std::string>>>& rows)
{
    // Two elements carry tag 1. The schema identifier passes an explicit fourth argument, while
    // the barcode leaves it at its default and is the one GetRecordId reads back.
    std::vector<TBERValue> elements;
    elements.push_back(server::GrsElement(1, 1, server::GrsText(SchemaOid(schema)), 1));
    elements.push_back(server::GrsElement(1, 1, server::GrsText("39700000000007")));
    // Candidates share one tag, so the occurrence tells them apart: three rows give 1, 2 and 3.
    // Fields within a row have distinct tags and stay at occurrence 1.
    int occurrence = 0;
    for (const auto& row : rows) {
        std::vector<TBERValue> children;
        for (const auto& [field, text] : row) children.push_back(server::GrsElement(field, 1, server::GrsText(text)));
        elements.push_back(server::GrsElement(tag, ++occurrence, server::GrsSubtree(std::move(children))));
    }
    return MakePartial<TRecord>(GRS1RecordSyntax, TBERValue::SequenceOf(std::move(elements)));
}

// Each row lists tag and text: 4 is the identifier, 101 the name, 2 the institution. The first and
// third patrons share institution 10000, so an institution alone does not identify a candidate.
std::vector<std::vector<std::pair<int, std::string>>> DbPatrons()
{
    return {{{4, "p1"}, {101, "Ames, Ann"}, {2, "10000"}},
            {{4, "p2"}, {101, "Brook, Ben"}, {2, "20000"}},
            {{4, "p3"}, {101, "Cole, Cy"}, {2, "10000"}}};
}

// Same layout as the patrons, with 201 for the title and 202 for the call number. The identifiers
// 11 to 13 differ from the row numbers, so a test that got an index back instead of an identifier
// would fail.
std::vector<std::vector<std::pair<int, std::string>>> DbItems()
{
    return {{{4, "11"}, {201, "First"}, {202, "Z 1"}, {2, "10000"}},
            {{4, "12"}, {201, "Second"}, {202, "Z 2"}, {2, "10000"}},
            {{4, "13"}, {201, "Third"}, {202, "Z 3"}, {2, "20000"}}};
}

// Registration is repeated before each test, which is harmless because it is idempotent.
class DuplicateBarcode : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterDuplicateBarcodeRecordClasses();
    }
};

TEST_F(DuplicateBarcode, CandidatesAndIterators)
{
    auto record = DbRecord<TDuplicatePatronBarcodeRecord>(31, 100, DbPatrons());
    EXPECT_EQ(record->GetRecordId(), "39700000000007");
    // The iterator refers to the record's own list and keeps just a position of its own, so the
    // record must outlive it.
    TDuplicatePatronIterator patrons = record->GetPatronIterator();
    ASSERT_EQ(patrons.Count(), 3);
    EXPECT_EQ(patrons.Current().GetName(), "Ames, Ann");
    // The search starts at the current position and stops on the match: from index 0 it passes two
    // names and rests on index 2, whose identifier is p3.
    EXPECT_TRUE(patrons.FindNext("Cole, Cy"));
    EXPECT_EQ(patrons.Current().GetIdentifier(), "p3");
    EXPECT_EQ(patrons.Current().GetInstitution(), "10000");
    // Without going back to the start, the next search would begin at index 2 and skip the first
    // two patrons.
    patrons.First();
    EXPECT_FALSE(patrons.FindNext("Nobody"));
    EXPECT_TRUE(patrons.IsDone());
    // After the failed search the position is 3, equal to the count, so there is no current
    // candidate and the access has to throw.
    EXPECT_THROW(patrons.Current(), Exception);
    // A record of patrons has no item candidates.
    EXPECT_EQ(record->GetItemIterator().Count(), 0);

    // A new candidate goes into the record as well.
    TDuplicatePatronIterator more = record->GetPatronIterator();
    more.Append();
    // A fresh iterator sees 3 + 1 = 4 candidates because iterators share the record's list instead
    // of copying it.
    EXPECT_EQ(record->GetPatronIterator().Count(), 4);
    // Counting the (4, 100) elements under the root shows that the element tree grew too, not just
    // the list of candidate objects.
    auto copy = TGRS1TagAdapter::CountElements(4, 100, record->GetRoot());
    EXPECT_EQ(copy, 4);

    auto items = DbRecord<TDuplicateItemBarcodeRecord>(32, 200, DbItems());
    TDuplicateItemIterator it = items->GetItemIterator();
    // For items the text is compared with the call number, not the title, so "Z 2" finds the
    // candidate titled "Second".
    EXPECT_TRUE(it.FindNext("Z 2"));
    EXPECT_EQ(it.Current().GetTitle(), "Second");
    EXPECT_THROW(TDuplicateItemRecord(nullptr), EXarInvalidData);
    EXPECT_THROW(TDuplicatePatronRecord(nullptr), EXarInvalidData);
}

TEST_F(DuplicateBarcode, PatronWindowAsksForASelection)
{
    auto record = DbRecord<TDuplicatePatronBarcodeRecord>(31, 100, DbPatrons());
    auto* window = ui::Create<TDuplicateBarcodeForm>(&ui::Application());
    window->SetRecord(record.get());
    EXPECT_EQ(window->GetCaption(), "Duplicate Patron");
    ASSERT_EQ(window->CandidateList->GetItems().GetCount(), 3);
    EXPECT_EQ(window->CandidateList->GetItems().GetItem(1)->GetCaption(), "Brook, Ben");
    // Filling the list chooses no row, so OK starts disabled.
    EXPECT_FALSE(window->OkButton->GetEnabled());
    // The expected message is queued before the handler runs, because the handler shows it at
    // once. Calling the handler directly reaches the case of no selection although the button is
    // disabled.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "You must select a Patron.");
    window->OkButtonClick();
    // A modal result of 0 keeps the window open, so the user can still choose after the message.
    EXPECT_EQ(window->GetModalResult(), 0);
    window->CandidateList->SetItemIndex(1);
    // The index is set from code and the button refreshed by hand, so this check does not rest on
    // a selection event.
    window->UpdateOkButton();
    EXPECT_TRUE(window->OkButton->GetEnabled());
    window->OkButtonClick();
    EXPECT_EQ(window->GetModalResult(), mrOk);
    EXPECT_EQ(window->GetChosenIdentifier(), "p2");
}

TEST_F(DuplicateBarcode, ItemWindowHasARowPerCandidate)
{
    auto record = DbRecord<TDuplicateItemBarcodeRecord>(32, 200, DbItems());
    auto* window = ui::Create<TDuplicateItemForm>(&ui::Application());
    window->SetRecord(record.get());
    EXPECT_EQ(window->GetCaption(), "Duplicate Item Barcodes");
    ASSERT_EQ(window->CandidateList->GetItems().GetCount(), 3);
    // The title is the row's caption and the call number its first sub-item, so row 2 shows "Z 3"
    // here.
    EXPECT_EQ(window->CandidateList->GetItems().GetItem(2)->GetSubItems().Get(0), "Z 3");
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "You must select an item.");
    window->OkButtonClick();
    // The third row is reachable by the arrow keys, and OK follows.
    window->Show();
    window->CandidateList->SetFocus();
    window->CandidateList->SetItemIndex(0);
    // From index 0 two presses lead to 1 and then 2, the row with identifier 13. UpdateOkButton is
    // not called in this part, so the key handling itself has to enable OK.
    PressKey(window->CandidateList, ui::vk::Down);
    PressKey(window->CandidateList, ui::vk::Down);
    EXPECT_TRUE(window->OkButton->GetEnabled());
    window->OkButtonClick();
    EXPECT_EQ(window->GetChosenIdentifier(), "13");
}

// One server serves the whole suite, while each test logs in anew.
class DuplicateBarcodeLoopback : public TItemLoopbackTest {
protected:
    static void SetUpTestSuite()
    {
        server::TServerOptions options;
        // The option has to be set before the server starts, since the options are handed over in
        // StartServer; the duplicate items are then added to the running server, which yields
        // their shared barcode.
        options.Faults.DuplicateBarcodes = true;
        barcode_ = server::AddDemoDuplicateItems(StartServer(options));
    }
    void SetUp() override
    {
        TItemLoopbackTest::SetUp();
        RegisterDuplicateBarcodeRecordClasses();
        alice_ = Login("alice", "secret", {});
    }
    // The challenge arrives while the search executes, so a test queues its form expectation
    // before calling this.
    TAPISearchPtr SearchBarcode()
    {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(alice_->Connection()), "", 10, 12127, barcode_);
        search->Execute();
        return search;
    }

    // Static because SetUpTestSuite fills it before any test object exists.
    static inline std::string barcode_;
};

TEST_F(DuplicateBarcodeLoopback, TheThirdCopyChosen)
{
    Responder().ExpectForm("TDuplicateItemForm",
                           [](ui::TForm& form) {
                               // The cast is to a reference, so a window of another class throws
                               // std::bad_cast instead of giving null.
                               auto& window = dynamic_cast<TDuplicateItemForm&>(form);
                               ASSERT_EQ(window.CandidateList->GetItems().GetCount(), 3);
                               EXPECT_EQ(window.CandidateList->GetItems().GetItem(2)->GetCaption(),
                                         "The third copy with the same barcode /");
                               window.CandidateList->SetItemIndex(2);
                               window.UpdateOkButton();
                               Click(window.OkButton);
                           },
                           mrOk);
    TAPISearchPtr search = SearchBarcode();
    ASSERT_EQ(search->GetResultCount(), 1);
    // Result records are numbered from 1, unlike the rows of the list, which start at 0.
    TXarRecord* record = search->FindRecord(1);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->GetMARCRecord(), nullptr);
    // rfind with position 0 tries a match at the very start alone, so this is a prefix test: the
    // title may continue after the slash.
    EXPECT_EQ(TMARCGeneralAdapter::GetTitle(record->GetMARCRecord(), false).rfind("The third copy with the same barcode /", 0),
              0u);
}

TEST_F(DuplicateBarcodeLoopback, CancelDeclines)
{
    // The window is closed without choosing a row. The refusal then ends the search with no
    // results, not with an exception.
    Responder().ExpectForm("TDuplicateItemForm", [](ui::TForm&) {}, mrCancel);
    TAPISearchPtr search = SearchBarcode();
    EXPECT_EQ(search->GetResultCount(), 0);
    // The session goes on: another barcode search is challenged again.
    Responder().ExpectForm("TDuplicateItemForm",
                           [](ui::TForm& form) {
                               auto& window = dynamic_cast<TDuplicateItemForm&>(form);
                               window.CandidateList->SetItemIndex(0);
                               window.UpdateOkButton();
                               Click(window.OkButton);
                           },
                           mrOk);
    EXPECT_EQ(SearchBarcode()->GetResultCount(), 1);
}

// A patron barcode on two patrons: the desk's patron search is challenged
// with "Duplicate Patron"; the chosen patron comes back, Cancel finds none.
class DuplicatePatronLoopback : public DuplicateBarcodeLoopback {
protected:
    // This hides the base's static function, and the test framework calls just the most derived
    // one. The base version must therefore be called here, and first, since it starts the server
    // whose catalogue receives the patrons.
    static void SetUpTestSuite()
    {
        DuplicateBarcodeLoopback::SetUpTestSuite();
        patronBarcode_ = server::AddDemoDuplicatePatrons(server_->Catalogue());
    }
    TAPISearchPtr SearchPatron(int use)
    {
        TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(alice_->Connection()), kPatronInfoSuffix,
                                                          patronBarcode_, use, "1.2.840.10003.5.1000.24.31");
        search->Execute();
        return search;
    }
    static std::string patronBarcode_;
};

std::string DuplicatePatronLoopback::patronBarcode_;

TEST_F(DuplicatePatronLoopback, TheChosenPatronIsFoundAndCancelFindsNone)
{
    // The same shared barcode is searched under two uses, and both must lead to the challenge.
    // Each pass runs one search, so it queues one window.
    for (const int use : {126, 121}) {
        Responder().ExpectForm("TDuplicateBarcodeForm",
                               [](ui::TForm& form) {
                                   auto& window = dynamic_cast<TDuplicateBarcodeForm&>(form);
                                   ASSERT_EQ(window.CandidateList->GetItems().GetCount(), 2);
                                   EXPECT_EQ(window.CandidateList->GetItems().GetItem(1)->GetCaption(), "Tomas Twin");
                                   window.CandidateList->SetItemIndex(1);
                                   window.UpdateOkButton();
                                   Click(window.OkButton);
                               },
                               mrOk);
        TAPISearchPtr search = SearchPatron(use);
        // The use is added to the message so that a failure tells which pass it came from.
        ASSERT_EQ(search->GetResultCount(), 1) << use;
        auto* patron = dynamic_cast<TXarGeneralRecord*>(search->FindRecord(1));
        ASSERT_NE(patron, nullptr);
        // The chosen patron is recognised by a barcode of its own, P0201, because the shared one
        // would not tell the two patrons apart.
        EXPECT_EQ(TXarRecExt2709(patron->GetRecordSyntax(), patron->GetData()).PatronBarcode(), "P0201");
    }
    Responder().ExpectForm("TDuplicateBarcodeForm", [](ui::TForm&) {}, mrCancel);
    EXPECT_EQ(SearchPatron(126)->GetResultCount(), 0);
    // A barcode on one patron is not challenged.
    TAPISearchPtr single = TCirculationSearch::Create(SearchConnectionOf(alice_->Connection()), kPatronInfoSuffix,
                                                      "P0201", 126, "1.2.840.10003.5.1000.24.31");
    // No window is queued for this search, as none should open.
    single->Execute();
    EXPECT_EQ(single->GetResultCount(), 1);
}

}  // namespace
}  // namespace halvex
