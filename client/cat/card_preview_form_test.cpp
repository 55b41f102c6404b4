// The card screen preview without a display: a book with a long note and a
// web address, a holdings record, a patron, a record kind without a card
// view; the web link opens through the shell, a search link only says so;
// the preview shows once and works on its own copy.

#include "client/cat/card_preview_form.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/view_builtin.h"
#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"
#include "components/link_cells.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace halvex::ui;
using namespace halvex::ui::testing;

// Builds a record from field rows and makes it the wanted kind by overwriting leader characters 6
// and 7 before the text is parsed. In MARC 21 these hold the record type and bibliographic level.
// The tests pass 'x' for holdings, 'w' for an item and 'P' for a patron; the default 'a' gives a
// book. Patching after CreateRecord would not affect the kind it sees.
TPartialPtr<TMARCRec> Record(const std::vector<TViewRow>& rows, char type = 'a') {
    std::string text = BuildViewRecordText(rows);
    text[6] = type;
    text[7] = 'm';
    return TMARCRecFactory::CreateRecord(text, kMARC21RecordSyntax);
}

std::string Cell(TPersistentGrid& grid, int col, int row) {
    TVariant value;
    grid.GetValue(col, row, value);
    return value.ToString();
}

// The grid's rows, cells joined by "|".
std::vector<std::string> Rows(TPersistentGrid& grid) {
    std::vector<std::string> rows;
    for (int row = 0; row < grid.GetRowLimit(); ++row) {
        std::string text;
        // Empty cells still get their separator, so a leader row reads "LDR|||" and then the
        // leader: the tag, two empty cells and the text in column 3.
        for (int col = 0; col < grid.GetColumns().GetCount(); ++col) text += (col ? "|" : "") + Cell(grid, col, row);
        rows.push_back(text);
    }
    return rows;
}

// 1500 characters in words.
std::string Note() {
    // Six-letter steps reach exactly 1500 after 250 rounds. The cut to 1499 drops the last blank
    // and the "x" fills its place, so the note ends in a visible character and a lost tail would
    // show in a comparison.
    std::string note;
    while (note.size() < 1500) note += "lorem ";
    return note.substr(0, 1499) + "x";
}

// Gives each test a fresh, still empty window and a shell that only records addresses. A test has
// to call Load itself before it looks at the tabs or grids.
class CardPreviewTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        RegisterTypedTagClasses();
        // Returning true reports the address as opened, so no browser is needed. The lambda holds
        // this fixture, which is why TearDown has to remove it.
        SetShellOpenHandler([this](const std::string& url) {
            Opened.push_back(url);
            return true;
        });
        Form = new TCardPreviewForm(nullptr);
    }
    void TearDown() override {
        // The window was made without an owner, so the fixture frees it, and does so before the
        // base class takes down the UI environment.
        TComponent::Free(Form);
        SetShellOpenHandler(nullptr);
        TUiTest::TearDown();
    }
    // The fields are chosen for the rows they give in MARCGrid: 0 leader, 1 the 001, 2 the 245, 3
    // and 4 the long 500, 5 the 856. The 504 has only an empty subfield and gets no row. Adding or
    // moving a field here shifts the row numbers used by the clicks below.
    TPartialPtr<TMARCRec> Book() {
        return Record({{"001", "  ", {{'a', "4711"}}},
                       {"245", "10", {{'a', "Cats"}, {'c', "by Ann Smith"}}},
                       {"500", "  ", {{'a', Note()}}},
                       {"504", "  ", {{'a', ""}}},
                       {"856", "40", {{'u', "https://example.org/cats"}}}});
    }
    TCardPreviewForm* Form = nullptr;
    std::vector<std::string> Opened;
};

TEST_F(CardPreviewTest, ABookAsCardAndAsMARC) {
    auto book = Book();
    Form->Load(book.get(), nullptr);
    EXPECT_EQ(Form->GetCaption(), "Card Screen Preview");
    EXPECT_TRUE(Form->FullSheet->GetTabVisible());
    EXPECT_TRUE(Form->MARCSheet->GetTabVisible());
    EXPECT_FALSE(Form->PatronFullSheet->GetTabVisible());
    EXPECT_FALSE(Form->PatronMARCSheet->GetTabVisible());
    EXPECT_EQ(Form->RecordViewPage->GetActivePage(), Form->FullSheet);
    // With no connection passed to Load, the label names the default view.
    EXPECT_EQ(Form->UsingViewLabel->GetCaption(), "Using Default View");
    // The card through the built-in card view: the title row among them.
    const std::vector<std::string> card = Rows(*Form->FullGrid);
    ASSERT_FALSE(card.empty());
    EXPECT_NE(Cell(*Form->FullGrid, 0, 0), "");
    EXPECT_NE(std::find(card.begin(), card.end(), "Title:|Cats "), card.end()) << ::testing::PrintToString(card);

    // The MARC tab: leader, the fields in order, the note in two rows, the
    // empty 504 left out.
    const std::vector<std::string> marc = Rows(*Form->MARCGrid);
    // One leader row, one each for 001, 245 and 856, and two for the 500 make six. The check is an
    // ASSERT because the lines below index into the list.
    ASSERT_EQ(marc.size(), 6u) << ::testing::PrintToString(marc);
    EXPECT_EQ(marc[0], "LDR|||" + book->GetLeader());
    // A control field shows its bare value, while the 500 below starts with its "\a" subfield
    // mark.
    EXPECT_EQ(marc[1], "001|||4711");
    EXPECT_EQ(Cell(*Form->MARCGrid, 0, 3), "500");
    // Joined without a separator, the two rows must give back the whole text, so the split may
    // neither drop nor add a character. The text is 3 + 1500 = 1503 characters; with at most 1000
    // in the first row, at least 503 fall to the second.
    const std::string note = Cell(*Form->MARCGrid, 3, 3) + Cell(*Form->MARCGrid, 3, 4);
    EXPECT_LE(Cell(*Form->MARCGrid, 3, 3).size(), 1000u);
    EXPECT_EQ(note, "\\a " + Note());
    // A continuation row has no tag, so only the first row of a field can be recognised by column
    // 0.
    EXPECT_EQ(Cell(*Form->MARCGrid, 0, 4), "");
    EXPECT_EQ(Cell(*Form->MARCGrid, 0, 5), "856");
    EXPECT_NE(dynamic_cast<TURLCell*>(Form->MARCGrid->GetCell(3, 5)), nullptr);
    // The copy lost its empty field; the editor's record keeps it.
    EXPECT_EQ(Form->GetRecordCopy()->FindTag(504, 0), nullptr);
    EXPECT_NE(book->FindTag(504, 0), nullptr);
}

TEST_F(CardPreviewTest, TheWebAddressOpensThroughTheShellFromTheCopy) {
    auto book = Book();
    Form->Load(book.get(), nullptr);
    // Changing the editor's record changes nothing in the preview.
    book->FindTag(856, 0)->SetSubfield('u', 0, "https://elsewhere.example.org/");
    Form->GridCellClick(Form->MARCGrid, 3, 5);
    EXPECT_EQ(Opened, std::vector<std::string>{"https://example.org/cats"});
    // Any other cell does nothing.
    Form->GridCellClick(Form->MARCGrid, 3, 2);
    // Column 0 is the tag of the 856 row. The address opens only from the text column, so neither
    // this click nor the one on the 245 text adds to the count.
    Form->GridCellClick(Form->MARCGrid, 0, 5);
    EXPECT_EQ(Opened.size(), 1u);
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(CardPreviewTest, AnAddressThatIsNoWebAddressIsRefused) {
    auto record = Record({{"245", "10", {{'a', "Local"}}}, {"856", "40", {{'u', "file:///etc/passwd"}}}});
    Form->Load(record.get(), nullptr);
    // The answer is registered before the click because the message box comes up during it. The
    // 856 is in row 2 here, after the leader and the 245.
    Responder().ExpectMessage(mrOk, "CannotPerformOpMessage");
    Form->GridCellClick(Form->MARCGrid, 3, 2);
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Responder().Messages().size(), 1u);
}

TEST_F(CardPreviewTest, ASearchLinkOnlySaysWhereItWorks) {
    auto book = Book();
    Form->Load(book.get(), nullptr);
    // A search cell as the grid presentation makes one.
    auto presentation = TViewPresentationFactory::CreatePresentation(Form->FullGrid, 0);
    // The label goes to column 0 and the linked value to column 1 of the same new row, which
    // becomes the last one in the grid.
    presentation->WriteValue("Subject:");
    int searches = 0;
    // Counts runs instead of searching. The link keeps only a pointer to the test's local counter,
    // and the grid that holds it is freed later, in TearDown, so nothing but Execute may follow
    // that pointer.
    class TCountingLink : public TSearchLink {
    public:
        explicit TCountingLink(int* runs) : runs_(runs) {}
        void Execute() override { ++*runs_; }

    private:
        int* runs_;
    };
    presentation->AsLinkPresentation()->WriteValueWithSearchLink("Cats", std::make_shared<TCountingLink>(&searches));
    const int row = Form->FullGrid->GetRowLimit() - 1;
    // Without this check a plain cell could also leave the count at zero, and the test would prove
    // nothing about search links.
    ASSERT_NE(dynamic_cast<TSearchCell*>(Form->FullGrid->GetCell(1, row)), nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Search hyperlink navigation is only allowed on the actual card screen.");
    Form->GridCellClick(Form->FullGrid, 1, row);
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(Responder().Messages().size(), 1u);
}

TEST_F(CardPreviewTest, HoldingsPatronsAndKindsWithoutACardView) {
    auto holdings = Record({{"852", "  ", {{'b', "12"}, {'h', "QA 76"}}}}, 'x');
    Form->Load(holdings.get(), nullptr);
    EXPECT_TRUE(Form->FullSheet->GetTabVisible());
    EXPECT_EQ(Form->RecordViewPage->GetActivePage(), Form->FullSheet);

    // A new window for each kind keeps the tab state of the previous record out of the checks.
    // These windows have no owner and end with the scope.
    TCardPreviewForm item(nullptr);
    auto itemRecord = Record({{"876", "  ", {{'p', "31234"}}}}, 'w');
    item.Load(itemRecord.get(), nullptr);
    // An item has no card view, so its Full tab is hidden and the MARC tab has to become the
    // active one.
    EXPECT_FALSE(item.FullSheet->GetTabVisible());
    EXPECT_TRUE(item.MARCSheet->GetTabVisible());
    EXPECT_EQ(item.RecordViewPage->GetActivePage(), item.MARCSheet);

    TCardPreviewForm patron(nullptr);
    auto patronRecord = Record({{"100", "  ", {{'a', "Smith, Ann"}}}, {"015", "  ", {{'a', "21234"}}}}, 'P');
    patron.Load(patronRecord.get(), nullptr);
    EXPECT_FALSE(patron.FullSheet->GetTabVisible());
    EXPECT_FALSE(patron.MARCSheet->GetTabVisible());
    EXPECT_TRUE(patron.PatronFullSheet->GetTabVisible());
    EXPECT_TRUE(patron.PatronMARCSheet->GetTabVisible());
    EXPECT_EQ(patron.RecordViewPage->GetActivePage(), patron.PatronFullSheet);
    EXPECT_EQ(patron.UsingPatronViewLabel->GetCaption(), "Using Default View");
    const std::vector<std::string> marc = patron.PatronMARCFieldsListBox->GetItems().ToVector();
    // The leader and two fields. The rows follow the record, not the tag numbers: the 100 was
    // given before the 015 and stays first.
    ASSERT_EQ(marc.size(), 3u);
    EXPECT_EQ(marc[0], "LDR\t\t\t" + patronRecord->GetLeader());
    EXPECT_EQ(marc[1], "100\t\t\t\\a Smith, Ann");
}

TEST_F(CardPreviewTest, ShowPreviewShowsTheWindowOnceModally) {
    auto book = Book();
    int shown = 0;
    Responder().ExpectForm("TCardPreviewForm", [&](TForm& form) {
        ++shown;
        // The reference form of dynamic_cast throws on any other window, so a wrong form cannot
        // slip through these checks.
        auto& preview = dynamic_cast<TCardPreviewForm&>(form);
        EXPECT_EQ(preview.GetRecordCopy()->GetLeader(), book->GetLeader());
        EXPECT_EQ(preview.UsingViewLabel->GetCaption(), "Using Default View");
    }, mrCancel);
    TCardPreviewForm::ShowPreview(book.get(), nullptr);
    EXPECT_EQ(shown, 1);
    // Nothing pending means that the expected window did come up and used its answer.
    EXPECT_EQ(Responder().Pending(), 0u);
    // Without a record there is nothing to show.
    TCardPreviewForm::ShowPreview(nullptr, nullptr);
}

}  // namespace
}  // namespace halvex
