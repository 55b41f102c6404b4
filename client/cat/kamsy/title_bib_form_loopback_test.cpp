// "Edit Title Bib" against the stand-in server as the archive user: a new
// title made from the demo reel, saved, and the reel then linked to it; the
// demo title opened by the editor manager, edited and saved back with what
// no control shows; its place pairs deleted; subjects, places and people
// taken from the authority file, edited in place, replaced from a heading
// list and turned into new authorities.

#include "client/cat/kamsy/title_bib_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/cat/derive/create_auth_choices_dlg.h"
#include "client/opac/headings/heading_manager.h"
#include "client/opac/search/search_form.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/check_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/serials/archive_title_work.h"
#include "server/iso_record.h"

namespace halvex::kamsy_test {
namespace {

// The program's services, which open the Search window for the title
// window's authority searches.
class TSearchingCatalogueServices : public TRecordingCatalogueServices {
public:
    // Stands in for the program's way into the Search window: the search is chosen by its command,
    // then the term is filled in. The tests read the result back through
    // TOPACSearchForm::Instance().
    void SearchHeading(int command, const std::string& term) override
    {
        TOPACSearchForm* form = TOPACSearchForm::Open();
        form->SelectSearchCommand(command);
        form->SetSearchTerm(term);
    }
    // The new authorities, opened unsaved.
    void EditRecord(TPartialPtr<TMARCRec> record) override { Opened.push_back(std::move(record)); }
    // Takes ownership of the records handed over, so that a test can still look into them once the
    // window's click has returned.
    std::vector<TPartialPtr<TMARCRec>> Opened;
};

// Each test gets its own loopback server with the demo title work on it, the title window
// registered as editor for stored titles and as the target of the heading windows. The helpers
// work from both ends: some drive the window's controls, others read what the server's catalogue
// really holds.
class TitleBibLoopback : public KamsyLoopback {
protected:
    void SetUp() override
    {
        // Has to come first: server_, demo_ and Dir() are used further down.
        KamsyLoopback::SetUp();
        // As the program registers them at start.
        RegisterHeadingRecordClass();
        // Kept under its own type as well, because Opened is not reachable through the services
        // the catalogue is given.
        services_ = std::make_shared<TSearchingCatalogueServices>();
        SetCatalogueServices(services_);
        work_ = server::AddDemoArchiveTitleWork(server_->Catalogue(), demo_);
        // The window's value lists come from TITLEBIB.TXT, so the combo texts the tests expect
        // ("None", "not allocated", "Film - 16mm") hang on this copy. copy_file throws when a
        // source does not exist, which stops the test here and not at some later expectation.
        const std::filesystem::path data = std::filesystem::path(Dir()) / "data" / "Catalog";
        std::filesystem::create_directories(data / "Kamsy");
        const std::string source = std::string(HALVEX_SOURCE_DIR) + "/data/catalog/";
        std::filesystem::copy_file(source + "kamsy/TITLEBIB.TXT", data / "Kamsy" / "TITLEBIB.TXT",
                                   std::filesystem::copy_options::overwrite_existing);
        for (const char* workform : {"get100.wfm", "get650.wfm", "get651.wfm"})
            std::filesystem::copy_file(source + workform, data / workform,
                                       std::filesystem::copy_options::overwrite_existing);
        // OpenStored relies on this: the editor manager finds the title window for a stored title
        // through the registry.
        SetRecordEditors(JoinArchiveRecordEditors(nullptr, MakeKamsyLevelRegistry()));
        // The finder is asked at the time a heading is handed over, so it gives whichever title
        // window is open then, or nullptr when there is none.
        TKamsyHeadingManager::SetTitleEditorFinder(
            []() -> ITitleHeadingEditor* { return TTitleBibForm::FindTitleBibForm(); });
    }
    void TearDown() override
    {
        // The finder is static and would outlive the test; it is taken out before the base fixture
        // is torn down.
        TKamsyHeadingManager::SetTitleEditorFinder(nullptr);
        KamsyLoopback::TearDown();
    }
    // Gives nullptr when the record is not found and no title window is open. As it returns the
    // first window open, a test must have closed an earlier one before it calls this again.
    TTitleBibForm* OpenStored(TConnection* connection, int64_t id)
    {
        if (auto record = Found(connection, id)) TEditorManager().OpenRecord(*record);
        return TTitleBibForm::FindTitleBibForm();
    }
    // Reads the server's catalogue directly, past the client. A record that does not exist or
    // cannot be parsed comes back empty, so that the comparison fails with a readable difference.
    server::TIsoRecord Stored(int64_t id)
    {
        const auto record = server::ParseIso(server_->Catalogue().GetRecord(id));
        return record ? *record : server::TIsoRecord{};
    }
    // The fields of one tag in record order, indicators in front and the subfield delimiter 0x1F
    // shown as $: the bytes "00", 0x1F, "aKestrel" read "00$aKestrel".
    static std::vector<std::string> Texts(const server::TIsoRecord& record, const std::string& tag)
    {
        std::vector<std::string> texts;
        for (const server::TIsoField& field : record.Fields)
            if (field.Tag == tag) {
                std::string text = field.Data;
                for (char& c : text)
                    if (c == '\x1f') c = '$';
                texts.push_back(text);
            }
        return texts;
    }
    // An ASSERT leaves just the function it stands in, so after an unknown text the combo is
    // unchanged and the calling test goes on.
    static void Choose(ui::TComboBox& combo, const std::string& text)
    {
        const int index = combo.GetItems().IndexOf(text);
        ASSERT_GE(index, 0) << text;
        combo.SetItemIndex(index);
    }
    // One column of the top-level rows, top to bottom.
    static std::vector<std::string> Rows(ui::TStringTree& tree, int column = 0)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < tree.GetRootNodeCount(); ++i) rows.push_back(tree.GetText(tree.GetRoot(i), column));
        return rows;
    }
    // Clears first, so that exactly one row is selected and a search or replacement has one row to
    // work on.
    static void Select(ui::TStringTree& tree, int row)
    {
        tree.ClearSelection();
        tree.SetSelected(tree.GetRoot(row), true);
    }
    // A cell typed in place, as the plain editor ends it.
    static void Type(ui::TStringTree& tree, int row, int column, const std::string& text)
    {
        // EditNode says no for a cell that may not be edited, and then there is no editor to type
        // into. The text stays in the editor control until EndEditNode closes it.
        ASSERT_TRUE(tree.EditNode(tree.GetRoot(row), column));
        auto* edit = dynamic_cast<ui::TEdit*>(tree.GetEditor());
        ASSERT_NE(edit, nullptr);
        edit->SetText(text);
        tree.EndEditNode();
    }
    // What a heading window's "Add Authority" sends for an authority
    // record (replace off), or its replace for a heading (on).
    void HandBack(TConnection* connection, int64_t id, bool replace)
    {
        // The two cases differ in database, search and record syntax: a full MARC 21 authority
        // record to be added, or an entry of the headings list to replace a row. The syntax is set
        // on the search request and on the present request alike, and the id goes in as a decimal
        // term.
        const char* syntax = replace ? "1.2.840.10003.5.105" : kMARC21Syntax;
        TAPISearchPtr search =
            replace ? TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "DEFAULT-HEADINGS", 1, 12,
                                                   std::to_string(id))
                    : TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12101, std::to_string(id));
        search->GetSearchRequest().SetString(5, syntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
        // The search is moved away here and must not be touched afterwards; the title window gets
        // it by way of the finder set in SetUp.
        SendHeadingSearch(connection, std::move(search), replace, 21);
    }

    // Read by the authority test, which looks at the records collected in Opened.
    std::shared_ptr<TSearchingCatalogueServices> services_;
    // The ids of the stored title and of the subject, place and person authorities, filled in by
    // SetUp.
    server::TDemoArchiveTitleWork work_;
};

TEST_F(TitleBibLoopback, ANewTitleFromTheReelIsLinkedBothWays)
{
    TConnection* maud = Archivist();
    auto reel = Found(maud, demo_.Reel);
    ASSERT_NE(reel, nullptr);
    TTitleBibForm* form = TTitleBibForm::NewForReel(*reel, maud);
    // The caller's record goes before the window is used, which shows that the window works from
    // its own copy.
    reel.reset();
    EXPECT_EQ(form->GetCaption().rfind("Edit Title Bib", 0), 0u);
    EXPECT_EQ(form->PageControl->GetPageCount(), 4);
    EXPECT_EQ(form->GetActiveControl(), form->OriginalTitleEdit);
    EXPECT_EQ(form->DubbedSubtitledCombo->GetText(), "None");
    EXPECT_EQ(form->OriginalFormatCombo->GetText(), "not allocated");
    EXPECT_EQ(form->OriginalTitleEdit->GetText(), "");

    // Meanwhile someone adds a note to the reel: the link must not undo it.
    server::TIsoRecord changed = Stored(demo_.Reel);
    // Stored straight into the catalogue, so the window's copy of the reel is now out of date.
    // Were that copy sent back with the link, the note would be lost.
    changed.Fields.push_back({"500", server::DataField("  ", {{'a', "Rewound."}})});
    server_->Catalogue().StoreRecord(demo_.Reel, server::BuildIso(changed));

    form->OriginalTitleEdit->SetText("Kestrel Bay ferry crossing");
    Choose(*form->OriginalFormatCombo, "Film - 16mm");
    form->DirectorEdit->SetText("Jack Howells");
    form->AddButtonClick(*form->SubjectTree);
    Type(*form->SubjectTree, 0, 0, "Ferries");
    // The ids before and after the save show that exactly one record was added; the new title is
    // taken to be the last of them.
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    form->SaveButton->Click();
    const server::TRecordIds after = server_->Catalogue().AllRecords();
    ASSERT_EQ(after.size(), before.size() + 1) << ::testing::PrintToString(ShownMessages());
    const int64_t id = after.back();
    // A successful save closes the window, so form must not be used from here on.
    EXPECT_EQ(TTitleBibForm::FindTitleBibForm(), nullptr);

    const server::TIsoRecord title = Stored(id);
    // The test typed the bare title; the indicators, $h and the closing full stop are added when
    // the record is built. The director below likewise gets a label and a full stop.
    EXPECT_EQ(Texts(title, "245"), std::vector<std::string>{"00$aKestrel Bay ferry crossing$h[motion picture]."});
    EXPECT_EQ(Texts(title, "508"), std::vector<std::string>{"  $aDirector: Jack Howells."});
    EXPECT_EQ(Texts(title, "650"), std::vector<std::string>{" 0$aFerries"});
    // The title's link carries the reel's own title and its control number behind the organisation
    // code in brackets.
    EXPECT_EQ(Texts(title, "787"), std::vector<std::string>{"1 $7nngm$gReel$tKestrel Bay regatta$w(XrOmVD)" +
                                                            std::to_string(demo_.Reel)});
    const server::TIsoRecord linked = Stored(demo_.Reel);
    const auto links = Texts(linked, "787");
    // Looks at the last 787 alone, so links the reel already had do not matter.
    EXPECT_EQ(links.back(), "1 $7nngm$gTitle$tKestrel Bay ferry crossing$w(XrOmVD)" + std::to_string(id));
    EXPECT_NE(::testing::PrintToString(Texts(linked, "500")).find("Rewound."), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Dir() + "/data/Catalog/TitleBib.rec"));
}

TEST_F(TitleBibLoopback, AStoredTitleKeepsWhatNoControlShows)
{
    TConnection* maud = Archivist();
    TTitleBibForm* form = OpenStored(maud, work_.Title);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->OriginalTitleEdit->GetText(), "Kestrel Bay ferry");
    EXPECT_EQ(form->ProductionCompanyMemo->GetText(), "Gwynant Films");
    EXPECT_EQ(form->DubbedSubtitledCombo->GetText(), "None");
    // One row comes from the 650 and two from the 653s. A 653 with two $a is shown as one row with
    // "SUBHEADING:" between them; "$aPier$a", whose second $a is empty, shows as plain "Pier".
    EXPECT_EQ(Rows(*form->SubjectTree),
              (std::vector<std::string>{"Ferries", "Kestrel Bay SUBHEADING: Harbour", "Pier"}));
    EXPECT_EQ(Rows(*form->PeopleTree, 2), std::vector<std::string>{"1905-1995"});
    // The record has three 659s but the list one row: two of them form the pair, and the third, a
    // place name without a partner, is not listed.
    ASSERT_EQ(form->PlaceInfoListBox->GetItems().GetCount(), 1);
    EXPECT_EQ(form->PlaceInfoListBox->GetItems().Get(0), "Bae Cudyll\tKestrel Bay");

    // The one change made; the other fields checked below must come back as they were.
    form->VersionEdit->SetText("Short version");
    form->SaveButton->Click();
    EXPECT_EQ(TTitleBibForm::FindTitleBibForm(), nullptr) << ::testing::PrintToString(ShownMessages());
    const server::TIsoRecord saved = Stored(work_.Title);
    EXPECT_EQ(Texts(saved, "250"), std::vector<std::string>{"  $aShort version"});
    // The distributor has no control, so it survives just because the window remembers it from the
    // record it read.
    EXPECT_EQ(Texts(saved, "260"), std::vector<std::string>{
                                       "  $a[S.l.] :$bGwynant Films :$bHarbour Pictures [Distributor],$c1958."});
    EXPECT_EQ(Texts(saved, "546"), std::vector<std::string>{"  $aIn English."});
    EXPECT_EQ(Texts(saved, "659").size(), 3u);
    // Still one link: saving a stored title again does not add a second 787.
    EXPECT_EQ(Texts(saved, "787").size(), 1u);
    EXPECT_EQ(Texts(saved, "653"), (std::vector<std::string>{"  $aKestrel Bay$aHarbour", "  $aPier$a"}));
    EXPECT_EQ(Texts(saved, "700"), std::vector<std::string>{"1 $aThomas, Rachel$cDame$d1905-1995$4prf"});
    // The lock on the record has to be gone once the window has saved and closed.
    EXPECT_FALSE(Locked(work_.Title));
}

TEST_F(TitleBibLoopback, ADeletedPlacePairGoesAndTheLoneHalfStays)
{
    TConnection* maud = Archivist();
    TTitleBibForm* form = OpenStored(maud, work_.Title);
    ASSERT_NE(form, nullptr);
    form->PlaceInfoListBox->SetSelected(0, true);
    form->PlaceInfoDeleteButton->Click();
    EXPECT_EQ(form->PlaceInfoListBox->GetItems().GetCount(), 0);
    form->SaveButton->Click();
    // Of the three 659s the two halves of the pair are gone, which leaves one.
    EXPECT_EQ(Texts(Stored(work_.Title), "659"), std::vector<std::string>{"  $aYnys Fach$93W"});
}

TEST_F(TitleBibLoopback, EditsInTheListsAreSavedAsEdited)
{
    TConnection* maud = Archivist();
    TTitleBibForm* form = OpenStored(maud, work_.Title);
    ASSERT_NE(form, nullptr);
    // The subject came with its field; the person keeps its $c and $4.
    Type(*form->SubjectTree, 0, 0, "Ferry boats");
    Type(*form->PeopleTree, 0, 2, "1905-1996");
    // An index term is not for editing.
    EXPECT_FALSE(form->SubjectTree->EditNode(form->SubjectTree->GetRoot(1), 0));
    form->SaveButton->Click();
    const server::TIsoRecord saved = Stored(work_.Title);
    // The edited subject is written from its text, whereas for the person below the new dates
    // replace $d and the other subfields stay.
    EXPECT_EQ(Texts(saved, "650"), std::vector<std::string>{" 0$aFerry boats"});
    EXPECT_EQ(Texts(saved, "700"), std::vector<std::string>{"1 $aThomas, Rachel$cDame$d1905-1996$4prf"});
    EXPECT_EQ(Texts(saved, "653").size(), 2u);
}

TEST_F(TitleBibLoopback, ASubjectSearchOpensTheSearchWindowAndTheAuthorityComesBack)
{
    TConnection* maud = Archivist();
    auto reel = Found(maud, demo_.Reel);
    TTitleBibForm* form = TTitleBibForm::NewForReel(*reel, maud);
    form->AddButtonClick(*form->SubjectTree);
    Type(*form->SubjectTree, 0, 0, "Regattas");
    Select(*form->SubjectTree, 0);
    // Stands for a right click on the subject list: the menu goes by its popup component, and
    // Prepare sets which items are enabled.
    form->ListsMenu->SetPopupComponent(form->SubjectTree);
    form->ListsMenu->Prepare();
    EXPECT_TRUE(form->SearchSubjectItem->GetEnabled());
    EXPECT_FALSE(form->SearchPeopleItem->GetEnabled());
    EXPECT_TRUE(form->CreateNewAuthorityItem->GetEnabled());
    form->SearchSubjectItem->Click();
    // The pending kind is what later tells the window which list the authority belongs to.
    EXPECT_EQ(form->GetPendingSearch(), TTitleAuthoritySearch::Subject);
    TOPACSearchForm* search = TOPACSearchForm::Instance();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->SearchPageBook->GetActivePage(), search->BrowseTab);
    EXPECT_EQ(search->BrowseTermCombo->GetText(), "Regattas");
    EXPECT_EQ(search->BrowseTypeCombo->GetItemIndex(), 2) << search->BrowseTypeCombo->GetText();

    // The heading window's "Add Authority" with no MARC editor open.
    HandBack(maud, work_.SubjectAuthority, false);
    EXPECT_EQ(form->GetPendingSearch(), TTitleAuthoritySearch::None);
    // With replace off the authority becomes a new row, even though the typed row is selected.
    EXPECT_EQ(Rows(*form->SubjectTree), (std::vector<std::string>{"Regattas", "Regattas Wales"}));
    // Nothing pending: a second one adds nothing.
    HandBack(maud, work_.SubjectAuthority, false);
    EXPECT_EQ(form->GetSubjectsList()->Count(), 2);

    form->OriginalTitleEdit->SetText("Regatta day");
    form->SaveButton->Click();
    const int64_t id = server_->Catalogue().AllRecords().back();
    // The typed row gives a plain $a. The authority's row shows "Regattas Wales" but is saved from
    // its own subfields, so Wales stays in $x.
    EXPECT_EQ(Texts(Stored(id), "650"), (std::vector<std::string>{" 0$aRegattas", " 0$aRegattas$xWales"}));
}

TEST_F(TitleBibLoopback, ThePlaceAndSeriesSearchesTakeTheirAuthorities)
{
    TConnection* maud = Archivist();
    auto reel = Found(maud, demo_.Reel);
    TTitleBibForm* form = TTitleBibForm::NewForReel(*reel, maud);
    // No row selected: an empty term.
    form->SearchAuthorities(TTitleAuthoritySearch::Place);
    EXPECT_EQ(TOPACSearchForm::Instance()->BrowseTermCombo->GetText(), "");
    HandBack(maud, work_.PlaceAuthority, false);
    EXPECT_EQ(Rows(*form->PlaceTree), std::vector<std::string>{"Kestrel Bay (Wales)"});

    form->SeriesTitleEdit->SetText("Wythnos");
    form->SeriesTitleMenu->Prepare();
    EXPECT_TRUE(form->CreateSeriesAuthorityItem->GetEnabled());
    form->SearchTitleKeywordItem->Click();
    EXPECT_EQ(form->GetPendingSearch(), TTitleAuthoritySearch::SeriesByKeyword);
    // The keyword search opens on another page of the Search window than the browse searches do.
    EXPECT_EQ(TOPACSearchForm::Instance()->SearchPageBook->GetActivePage(),
              TOPACSearchForm::Instance()->HeadingSearchTabSheet);
    // A subject authority serves here as well: what decides is the pending kind, and the heading's
    // text goes into the series title box. It is therefore saved as one $a, without the $x seen in
    // the subject test.
    HandBack(maud, work_.SubjectAuthority, false);
    EXPECT_EQ(form->SeriesTitleEdit->GetText(), "Regattas Wales");
    EXPECT_EQ(form->GetPendingSearch(), TTitleAuthoritySearch::None);

    form->OriginalTitleEdit->SetText("Regatta week");
    form->SaveButton->Click();
    const server::TIsoRecord saved = Stored(server_->Catalogue().AllRecords().back());
    EXPECT_EQ(Texts(saved, "651"), std::vector<std::string>{" 0$aKestrel Bay (Wales)"});
    EXPECT_EQ(Texts(saved, "490"), std::vector<std::string>{" 0$aRegattas Wales"});
}

TEST_F(TitleBibLoopback, ABrowsedHeadingReplacesTheSelectedPerson)
{
    TConnection* maud = Archivist();
    TTitleBibForm* form = OpenStored(maud, work_.Title);
    ASSERT_NE(form, nullptr);
    // The stored title already has one person, so the added row is row 1.
    form->AddButtonClick(*form->PeopleTree);
    Type(*form->PeopleTree, 1, 0, "Howells");
    Select(*form->PeopleTree, 1);
    form->SearchAuthorities(TTitleAuthoritySearch::People);
    EXPECT_EQ(TOPACSearchForm::Instance()->BrowseTermCombo->GetText(), "Howells");
    HandBack(maud, work_.PersonAuthority, true);
    // Browse mode ends with the one heading it was set for; a later answer is not taken for a
    // replacement.
    EXPECT_FALSE(form->IsHeadingBrowseMode());
    // Still two rows: the typed "Howells" was replaced and nothing was added.
    EXPECT_EQ(Rows(*form->PeopleTree), (std::vector<std::string>{"Thomas, Rachel", "Howells, Jack"}));
    EXPECT_EQ(Rows(*form->PeopleTree, 1)[1], "Sir");
    form->SaveButton->Click();
    const auto people = Texts(Stored(work_.Title), "700");
    ASSERT_EQ(people.size(), 2u);
    // The first 20 characters end after the S of "Sir", so the comparison does not depend on how
    // $c ends.
    EXPECT_EQ(people[1].substr(0, 20), "1 $aHowells, Jack$cS") << people[1];
    EXPECT_NE(people[1].find("$d1913-1990"), std::string::npos) << people[1];

    // A heading chosen with no search pending replaces nothing, and the
    // next save answer is handled.
    TTitleBibForm* again = OpenStored(maud, work_.Title);
    ASSERT_NE(again, nullptr);
    // A row is selected on purpose, so that a wrong replacement would show in the list.
    Select(*again->PeopleTree, 0);
    HandBack(maud, work_.PersonAuthority, true);
    EXPECT_EQ(Rows(*again->PeopleTree), (std::vector<std::string>{"Thomas, Rachel", "Howells, Jack"}));
    again->SaveButton->Click();
    // The save closed the window as usual, so the unasked heading left no state behind that
    // swallows the answer.
    EXPECT_EQ(TTitleBibForm::FindTitleBibForm(), nullptr);
}

TEST_F(TitleBibLoopback, CreateNewAuthorityMakesTheAuthorities)
{
    TConnection* maud = Archivist();
    auto reel = Found(maud, demo_.Reel);
    TTitleBibForm* form = TTitleBibForm::NewForReel(*reel, maud);
    form->ListsMenu->SetPopupComponent(form->PlaceTree);
    form->ListsMenu->Prepare();
    // With no rows in the lists there is nothing to make an authority from, and the series item is
    // off while its title is empty.
    EXPECT_FALSE(form->CreateNewAuthorityItem->GetEnabled());
    form->SeriesTitleMenu->Prepare();
    EXPECT_FALSE(form->CreateSeriesAuthorityItem->GetEnabled());
    form->AddButtonClick(*form->PlaceTree);
    Type(*form->PlaceTree, 0, 0, "Aberporth");
    form->AddButtonClick(*form->PeopleTree);
    Type(*form->PeopleTree, 0, 0, "Price, Tom");
    form->ListsMenu->Prepare();
    EXPECT_TRUE(form->CreateNewAuthorityItem->GetEnabled());
    EXPECT_TRUE(form->SearchPlaceItem->GetEnabled());
    // Announced before the click, since the dialog is answered while Click is still running. It
    // offers two headings although the menu was opened on the place list: the person's row is
    // included.
    ui::testing::Responder().ExpectForm("TCreateAuthChoicesDlg", [](ui::TForm& dialog) {
        auto& choices = dynamic_cast<TCreateAuthChoicesDlg&>(dialog);
        EXPECT_EQ(choices.HeadingsCheckListBox->GetItems().GetCount(), 2);
        choices.CheckAllButton->Click();
        choices.OKButton->Click();
    });
    form->CreateNewAuthorityItem->Click();
    ui::testing::Responder().VerifyAndClear();
    std::vector<std::string> made;
    for (const TPartialPtr<TMARCRec>& record : services_->Opened)
        for (int tag : {100, 151})
            if (const TMARCTag* heading = record->FindTag(tag, 0))
                made.push_back(std::to_string(tag) + " " + heading->GetSubfield('a', 0));
    // Sorted because the order in which the authorities are opened is not part of the test.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"100 Price, Tom", "151 Aberporth"}));
}

}  // namespace
}  // namespace halvex::kamsy_test
