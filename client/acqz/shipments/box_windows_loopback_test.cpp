// The box windows over the real connection as the customer (dora) on the
// stand-in: packing a new box by scans and whole titles, its save with the
// packing list and address label written through the file saver, the after-
// save choices, an update of a shipped box and the closing of an update, the
// request window and the shipment search.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/shell/data_modules.h"
#include "components/currency_controller.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shipments/box_add_form.h"
#include "client/acqz/shipments/box_insert_title_form.h"
#include "client/acqz/shipments/box_shipping_links.h"
#include "client/acqz/shipments/packing_lists.h"
#include "client/acqz/shipments/participant_list_form.h"
#include "client/acqz/shipments/qel_box_titles_search.h"
#include "client/acqz/shipments/qel_shipping_search.h"
#include "client/acqz/shipments/shipping_test_support.h"
#include "client/acqz/shipments/view_request_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/record_commands.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/settings/registry_interface.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// What the box windows asked of the Box Shipment window.
class TRecordingShippingLinks : public IShippingWindowLinks {
public:
    // Just the id is kept, as a string of the test's own, so the list can still be compared after
    // the window and its record are gone.
    void OpenWithBox(TConnection*, TQelBoxRecord& box, ui::TForm*) override { Boxes.push_back(box.GetBoxId()); }
    void OpenShipment(TConnection*, int mode, const std::string& id) override
    {
        // Mode and id share one string, so a single comparison checks both: mode 2 with shipment
        // 2026/1 is recorded as "2 2026/1".
        Shipments.push_back(std::to_string(mode) + " " + id);
    }
    void CloseShipmentWindow() override { ++Closed; }
    Strings Boxes;
    Strings Shipments;
    int Closed = 0;
};

// Splits the file at CRLF pairs, reading it in binary so that the line ends arrive as they were
// written. A lone LF stays inside its line, and a tail without CRLF is marked: "a\r\nb" gives "a"
// and "<unterminated>b". A file that is empty or cannot be opened gives an empty list.
Strings FileLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Strings lines;
    const std::string all = text.str();
    size_t start = 0;
    // The condition sets end before the body or the step reads it; the step then skips both
    // characters of the CRLF.
    for (size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(all.substr(start, end - start));
    if (start != all.size()) lines.push_back("<unterminated>" + all.substr(start));
    return lines;
}

// Python's csv module reads the file: the field count of each row.
std::string CsvFieldCounts(const std::string& path)
{
    // With -c the path arrives as sys.argv[1]. Opening with newline='' leaves the CRLF pairs to
    // the csv module, which needs them untouched to tell row ends from line breaks inside quotes.
    const server::testing::TProcessResult run = server::testing::RunProcess(
        {"python3", "-c",
         "import csv,sys\nwith open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
         "    print(' '.join(str(len(r)) for r in csv.reader(f)))",
         path},
        30000);
    // On failure the returned text cannot equal a list of counts, so the caller's comparison fails
    // and shows what Python printed.
    return run.ExitCode == 0 ? run.Output.substr(0, run.Output.find('\n')) : "python failed: " + run.Output;
}

// Gives each test its own server, a session logged in as dora, and recorders in place of the
// message texts and the Box Shipment window. Several of the things set up here are process-wide
// (the status strings, the window links, the record commands, the currency controller), so
// TearDown has to undo them before the members they point to are destroyed.
class BoxWindowsLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        ASSERT_TRUE(folders_.Made());
        RegisterExtendedServicesClasses();
        texts_ = std::make_unique<acq_test::TMessageTexts>();
        server_ = std::make_unique<server::testing::TTestServer>();
        // The user has to be in the catalogue before the next line logs in with that name.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        ASSERT_TRUE(session_->IsInitialized());
        // The program makes the box statuses' texts at its start.
        QelShipmentStrings = ui::Create<TQelShipmentStrings>(&ui::Application());
        links_ = std::make_shared<TRecordingShippingLinks>();
        SetShippingWindowLinks(links_);
        InstallRecordCommands();
        // Needs the session, because the registry section is named after the connection. It gives
        // the tests a known start: with 0 stored, the Add Box window closes after a save, which
        // the save test relies on.
        SetBoxOption(0);
        // The demo's euro and dollar, as the program loads them at login:
        // the euro writes a decimal comma.
        currencies_.LoadFormats({
            {std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("\u20ac"), int64_t(2),
             std::string(","), int64_t(3), int64_t(1), int64_t(3), int64_t(1), std::string("."), int64_t(1),
             int64_t(1), int64_t(0)},
            {std::string("USD"), int64_t(92), int64_t(2), std::string("US dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(1), std::string(","), int64_t(0),
             int64_t(90), int64_t(2)},
        });
        // The controller is installed by address and is a member of the fixture, so TearDown
        // replaces it with null before the fixture goes.
        InstallSharedCurrencyController(&currencies_);
    }
    void TearDown() override
    {
        // The inner loop looks again after each Free, so several open windows of one class all go.
        // This comes first because the windows were opened on the session's connection, which is
        // released further down.
        for (const char* name : {"TAddBoxForm", "TViewUpdateRequestForm", "TSearchShipmentsForm"})
            while (ui::TForm* form = FindOpenWindow(name)) ui::TComponent::Free(form);
        shipping_test::CloseShippingMessages();
        RemoveRecordCommands();
        InstallSharedCurrencyController(nullptr);
        SetShippingWindowLinks(nullptr);
        ui::TComponent::Free(QelShipmentStrings);
        QelShipmentStrings = nullptr;
        // The session goes before the server it is connected to, the reverse of SetUp.
        session_.reset();
        server_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }
    TCurrencyController currencies_;
    void SetBoxOption(int value)
    {
        // The section name joins the connection's name and its location, so the value is found
        // again by a window on this same connection. A test that wants another option has to store
        // it before it opens the window, since the radio button is already ticked when OpenBox
        // returns.
        TRegistryInterface(TAcqzSaveOptions::SectionName(Connection()->GetName(),
                                                        Connection()->GetCirculationParameters().GetLocation()))
            .WriteInteger("BoxSaveOption", value);
    }
    // A new box for the Main Library.
    TAddBoxForm* NewBoxForMain()
    {
        TAddBoxForm* form = TAddBoxForm::OpenBox(Connection(), TAddBoxForm::kAddMode, "");
        if (!form) return nullptr;
        // The row is looked up by name because the list starts with a dashed line and follows the
        // accessible locations, so a fixed index would shift with the test data.
        const int main = form->ParticipantCombo->GetItems().IndexOf("Main Library");
        form->ParticipantCombo->SetItemIndex(main);
        // The handler is called by hand to complete the choice. It is after this call that the
        // address list is filled and whole titles can be inserted.
        form->ParticipantCombo->OnChange(form->ParticipantCombo);
        return form;
    }
    // Goes through the edit and the button as a user would, so the form decides how to read the
    // text. With the radio group at index 1 the same helper enters item ids in place of barcodes.
    static void Scan(TAddBoxForm& form, const std::string& text)
    {
        form.BarcodeEdit->SetText(text);
        form.AddBtn->Click();
    }
    // Reads column 0 of the Details tree from top to bottom; an empty tree gives an empty list.
    static Strings DetailBarcodes(TAddBoxForm& form)
    {
        Strings barcodes;
        for (ui::TVirtualNode* n = form.DetailBoxesTree->GetFirst(); n; n = form.DetailBoxesTree->GetNext(n))
            barcodes.push_back(form.DetailBoxesTree->GetText(n, 0));
        return barcodes;
    }
    // Joins the title in column 0 with the number of pieces in column 3, so two copies of one
    // title read "Talvi, tunturi|2".
    static Strings OverviewRows(TAddBoxForm& form)
    {
        Strings rows;
        for (ui::TVirtualNode* n = form.BoxesTree->GetFirst(); n; n = form.BoxesTree->GetNext(n))
            rows.push_back(form.BoxesTree->GetText(n, 0) + "|" + form.BoxesTree->GetText(n, 3));
        return rows;
    }
    // Ticks (or unticks) the rows of the titles named, as a click on the box does.
    static void Tick(TInsertBoxTitleForm& window, const Strings& titles, int state)
    {
        // Titles are matched by the text in column 3. A title that is not in the tree is passed
        // over in silence, so callers check the piece count or the item ids afterwards.
        for (ui::TVirtualNode* n = window.InsertBoxTitleTree->GetFirst(); n; n = window.InsertBoxTitleTree->GetNext(n))
            for (const std::string& title : titles)
                if (window.InsertBoxTitleTree->GetText(n, 3) == title) {
                    // The state is set first and the handler called second, because it is the
                    // handler that moves copies into or out of the box and it is given just the
                    // node, not the new state.
                    window.InsertBoxTitleTree->SetCheckState(n, state);
                    window.InsertBoxTitleTree->OnChecked(window.InsertBoxTitleTree, n);
                }
    }
    // Joins title, check state and number of copies for each row: "Saaristo|0|2" is an unticked
    // title with two copies waiting.
    static Strings Ticked(TInsertBoxTitleForm& window)
    {
        Strings titles;
        for (ui::TVirtualNode* n = window.InsertBoxTitleTree->GetFirst(); n; n = window.InsertBoxTitleTree->GetNext(n))
            titles.push_back(window.InsertBoxTitleTree->GetText(n, 3) + "|" +
                             std::to_string(window.InsertBoxTitleTree->GetCheckState(n)) + "|" +
                             window.InsertBoxTitleTree->GetText(n, 7));
        return titles;
    }

    // Holds the files that the save dialogs are answered with, apart from the user folders that
    // hold the settings.
    server::testing::TTempDir dir_;
    // The save option the Add Box window keeps: a store of the test's own,
    // which another test program running beside it never rewrites.
    testing_support::TTemporaryUserFolders folders_{"box-windows"};
    std::shared_ptr<TRecordingShippingLinks> links_;
    std::unique_ptr<acq_test::TMessageTexts> texts_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(BoxWindowsLoopbackTest, AParticipantsScansGiveOneBoxIdAndRefuseRepeatsAndStrangers)
{
    // Add mode is opened with an empty id, as a new box has none until its first item is accepted.
    TAddBoxForm* form = TAddBoxForm::OpenBox(Connection(), TAddBoxForm::kAddMode, "");
    ASSERT_NE(form, nullptr);
    // dora's accessible locations by name, each name once.
    EXPECT_EQ(form->ParticipantCombo->GetItems().GetText(),
              "------------\r\nBranch Library\r\nCounty Library\r\nEast Participant Library\r\nMain Library\r\n"
              "North Participant Library\r\nSouth Participant Library\r\nSouth Participant Library - Annex\r\n");
    // Address and whole titles both depend on the participant, so they stay disabled until one is
    // chosen.
    EXPECT_FALSE(form->AddressCombo->GetEnabled());
    EXPECT_FALSE(form->InsertItemsBtn->GetEnabled());
    form->ParticipantCombo->SetItemIndex(form->ParticipantCombo->GetItems().IndexOf("Main Library"));
    form->ParticipantCombo->OnChange(form->ParticipantCombo);
    // The participant's own address comes first and is preselected. The save test picks index 1 of
    // this same list, Branch Library.
    EXPECT_EQ(form->AddressCombo->GetItems().GetText(), "Main Library\r\nBranch Library\r\n");
    EXPECT_EQ(form->AddressCombo->GetText(), "Main Library");
    EXPECT_TRUE(form->AddressCombo->GetEnabled());
    EXPECT_TRUE(form->InsertItemsBtn->GetEnabled());
    EXPECT_TRUE(form->ParticipantCombo->GetEnabled());
    EXPECT_EQ(form->BoxIDDataLabel->GetCaption(), "");

    Scan(*form, "39100000000651");
    // The first accepted item fetches the box id. Its middle part, 10000, is the participant
    // number passed to GetNextBoxId below, so from here on the participant is fixed and the combo
    // boxes for participant and type are disabled.
    EXPECT_EQ(form->BoxIDDataLabel->GetCaption(), "B10000-0001");
    EXPECT_FALSE(form->ParticipantCombo->GetEnabled());
    EXPECT_FALSE(form->BoxTypeCombo->GetEnabled());
    Scan(*form, "39100000000652");
    EXPECT_EQ(form->GetBox()->GetPieceCount(), 2);
    // Barcodes ending in 651 and 652 resolve to items 7651 and 7652. Both are copies of one title,
    // so the overview has one row with the count 2.
    EXPECT_EQ(form->GetItemIds(), (Strings{"7651", "7652"}));
    EXPECT_EQ(OverviewRows(*form), (Strings{"Talvi, tunturi|2"}));
    // The id was asked once: the next one is the second.
    std::string next;
    // Had the second scan asked for an id as well, 0001 and 0002 would be used up and this call
    // would give B10000-0003.
    TQelNextBoxId::GetNextBoxId(Connection(), 10000, next);
    EXPECT_EQ(next, "B10000-0002");

    // The answer to a message box has to be queued before the scan that raises it. The repeat adds
    // nothing and still empties the edit, ready for the next scan.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Item already exists in the Box.");
    Scan(*form, "39100000000651");
    EXPECT_EQ(form->GetBox()->GetPieceCount(), 2);
    EXPECT_EQ(form->BarcodeEdit->GetText(), "");

    Scan(*form, "39100000000671");
    // This refusal is read from the shipping messages after the scan, not answered through the
    // responder. Taking the messages also removes them: the next take, after "76x1", returns just
    // the new one.
    EXPECT_EQ(shipping_test::TakeShippingMessages(), (Strings{"Item is not for this participant."}));
    EXPECT_EQ(form->GetBox()->GetPieceCount(), 2);

    // Setting the index is enough here: the captions below change without a handler being called
    // by the test.
    form->BarcodeItemIdRadioGroup->SetItemIndex(1);
    EXPECT_EQ(form->BarcodeLabel->GetCaption(), "Enter Item Id : ");
    EXPECT_EQ(form->AddBtn->GetCaption(), "Add Item Id");
    // Text that is no number is refused before any lookup by item id, and the box keeps its two
    // pieces; 7653 then makes three.
    Scan(*form, "76x1");
    EXPECT_EQ(shipping_test::TakeShippingMessages(), (Strings{"'76x1' is not a valid integer value"}));
    Scan(*form, "7653");
    EXPECT_EQ(form->GetBox()->GetPieceCount(), 3);
    EXPECT_EQ(OverviewRows(*form), (Strings{"Talvi, tunturi|3"}));
}

TEST_F(BoxWindowsLoopbackTest, WholeTitlesGoInAndAnUntickedTitleLeavesTheRowsRightAfterCancel)
{
    TAddBoxForm* form = NewBoxForMain();
    ASSERT_NE(form, nullptr);
    // The handler runs while the Click below is still showing the modal window, so it has to be
    // queued first. Its captures by reference stay valid because that Click returns inside this
    // scope.
    Responder().ExpectForm("TInsertBoxTitleForm", [&](ui::TForm& shown) {
        auto& window = dynamic_cast<TInsertBoxTitleForm&>(shown);
        EXPECT_EQ(window.GetCaption(), "Insert Box Title - Main Library");
        // Nothing is in the box yet, so both titles are unticked, with three and two copies
        // waiting.
        EXPECT_EQ(Ticked(window), (Strings{"Talvi, tunturi|0|3", "Saaristo|0|2"}));
        Tick(window, {"Talvi, tunturi", "Saaristo"}, 1);
        window.OKBtn->Click();
    });
    form->InsertItemsBtn->Click();
    // Shows that the window really opened. Without this check the expectations inside the handler
    // could be skipped unnoticed.
    ASSERT_EQ(Responder().Pending(), 0u);
    // Three copies of the first title and two of the second make five pieces, added without a
    // scan; the box id is fetched on this path too.
    EXPECT_EQ(form->GetBox()->GetPieceCount(), 5);
    EXPECT_EQ(form->GetItemIds(), (Strings{"7651", "7652", "7653", "7661", "7662"}));
    EXPECT_EQ(OverviewRows(*form), (Strings{"Talvi, tunturi|3", "Saaristo|2"}));
    EXPECT_EQ(form->BoxIDDataLabel->GetCaption(), "B10000-0001");

    Responder().ExpectForm("TInsertBoxTitleForm", [&](ui::TForm& shown) {
        auto& window = dynamic_cast<TInsertBoxTitleForm&>(shown);
        // On the second opening the ticks are rebuilt from the box, so titles packed before come
        // back ticked.
        EXPECT_EQ(Ticked(window), (Strings{"Talvi, tunturi|1|3", "Saaristo|1|2"}));
        // Unticking takes the copies out at once; Cancel keeps that.
        Tick(window, {"Talvi, tunturi"}, 0);
        // Read while the window is still open: five pieces less the three copies of the unticked
        // title leave two.
        EXPECT_EQ(form->GetBox()->GetPieceCount(), 2);
        window.CancelBtn->Click();
    });
    form->InsertItemsBtn->Click();
    ASSERT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(form->GetItemIds(), (Strings{"7661", "7662"}));
    EXPECT_EQ(DetailBarcodes(*form), (Strings{"39100000000661", "39100000000662"}));
    EXPECT_EQ(OverviewRows(*form), (Strings{"Saaristo|2"}));

    // Remove on Details: nothing chosen, then the first row.
    form->ContentsPageControl->SetActivePage(form->DetailsSheet);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Please select a title");
    form->RemoveBtn->Click();
    // With the first row chosen, Remove takes out one copy, not the title: 39100000000661 and its
    // item 7661 go, while 7662 of the same title stays.
    form->DetailBoxesTree->SetSelected(form->DetailBoxesTree->GetFirst(), true);
    form->RemoveBtn->Click();
    EXPECT_EQ(DetailBarcodes(*form), (Strings{"39100000000662"}));
    EXPECT_EQ(form->GetItemIds(), (Strings{"7662"}));
    EXPECT_EQ(form->GetBox()->GetPieceCount(), 1);
}

TEST_F(BoxWindowsLoopbackTest, ASaveStoresTheBoxAndWritesItsPackingListAndAddressLabel)
{
    TAddBoxForm* form = NewBoxForMain();
    ASSERT_NE(form, nullptr);
    // An empty box is refused before anything is stored or written, and the window stays open, so
    // the test goes on with the same form.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "No Item Exists in the Box.");
    form->SaveBtn->Click();

    // Sends the box to another address than the participant's own. The label below has to show
    // both: Main Library as the participant and Branch Library with its street as the address.
    form->AddressCombo->SetItemIndex(1);
    form->AddressCombo->OnChange(form->AddressCombo);
    // Two copies of one title and one of another, so the list below has to show the counts 2 and 1
    // and a total of 3.
    for (const char* barcode : {"39100000000651", "39100000000652", "39100000000661"}) Scan(*form, barcode);
    form->PrintPackingListCheckBox->SetChecked(true);
    form->PrintAddressLabelCheckBox->SetChecked(true);
    const std::string packing = (dir_.Path() / "packing.csv").string();
    const std::string label = (dir_.Path() / "label").string();
    Responder().ExpectSaveFile(packing, [](ui::TOpenDialog& dialog) { EXPECT_EQ(dialog.Title, "Save Records"); });
    // This path has no extension; the label is read back below from the same path with .csv added.
    Responder().ExpectSaveFile(label);
    // A copy of the pointer, just to print its address if the check after the save fails. It is
    // not dereferenced, as the window should be gone by then.
    ui::TComponent* window = form;
    form->SaveBtn->Click();
    ASSERT_EQ(Responder().Pending(), 0u);
    EXPECT_TRUE(shipping_test::TakeShippingMessages().empty());
    // The record id has to be read before ProcessEvents, which completes the closing of the
    // window; form must not be used after that.
    EXPECT_GT(form->GetBox()->GetRecordId(), 0);
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAddBoxForm"), nullptr) << window;

    // Commas inside a value are dropped in this list, not quoted: "Talvi, tunturi" becomes "Talvi
    // tunturi". Empty values keep their commas, so the columns stay aligned.
    EXPECT_EQ(FileLines(packing),
              (Strings{"Participant Name :,Main Library", "Box Id ,B10000-0001", "Box Type :,Monographs",
                       "Shipment Id : ,",
                       "Title,Issue / Volume Number ,Volume Number,LCCN,Material Type,Language,Country,Publisher,"
                       "Price of Title,Number of copies,Date Published",
                       "Talvi tunturi,,,2026000651,Monograph,fin,Finland,Otava Helsinki FI,$19.90,2,2025",
                       "Saaristo,,,2026000661,Monograph,fin,Finland,WSOY,$24.50,1,2024",
                       "Total number of pieces:,3"}));
    // Four heading rows of two fields, then the column titles and two title rows of eleven, then
    // the total with two. A comma left inside a value would raise one of the elevens.
    EXPECT_EQ(CsvFieldCounts(packing), "2 2 2 2 11 11 11 2");
    // Unlike the packing list, the label keeps the commas of the address and puts the line in
    // quotes, so a CSV reader still sees one field in each row.
    EXPECT_EQ(FileLines(label + ".csv"),
              (Strings{"Main Library", "\"Branch Library, Puistotie 5, 00200 Halvex\"", "B10000-0001"}));
    EXPECT_EQ(CsvFieldCounts(label + ".csv"), "1 1 1");

    // The saved copies left the waiting titles: the Main Library waits for one copy of "Talvi, tunturi" and one of "Saaristo".
    TQelBoxTitlesSearchManager titles(Connection());
    titles.Clear();
    titles.SetBoxType(1);
    titles.SetParticipant(10000);
    ASSERT_TRUE(titles.Execute());
    Strings waiting;
    // Three copies of the first title were waiting and two were saved, which leaves one; of the
    // second, two were waiting and one was saved.
    for (const auto& title : titles.GetTitles())
        waiting.push_back(title->GetTitle() + "|" + std::to_string(title->GetCopies()->GetCount()));
    EXPECT_EQ(waiting, (Strings{"Talvi, tunturi|1", "Saaristo|1"}));
}

TEST_F(BoxWindowsLoopbackTest, TheStoredOptionDecidesWhatFollowsASave)
{
    // The values 1 and 2 have choices of their own. The 7 stands for a stored value that matches
    // neither, which has to fall back to Exit.
    const struct {
        int Stored;
        const char* Ticked;
        bool NewWindow;
        bool ToShipment;
    } cases[] = {
        {1, "RepeatRadioBtn", true, false},
        {2, "AddToShipmentRadioBtn", false, true},
        {7, "ExitRadioBtn", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        SetBoxOption(c.Stored);
        // The recorder is shared by the rounds, so boxes noted in an earlier one are cleared.
        links_->Boxes.clear();
        TAddBoxForm* form = NewBoxForMain();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(dynamic_cast<ui::TRadioButton*>(form->FindComponent(c.Ticked))->GetChecked());
        // Each round packs another copy of the same title, because a saved copy leaves the waiting
        // titles and could not be packed again in the next round.
        Scan(*form, c.Stored == 1 ? "39100000000651" : c.Stored == 2 ? "39100000000652" : "39100000000653");
        // Read before the save, since the form may be gone once the events have been processed.
        const std::string boxId = form->GetBoxId();
        form->SaveBtn->Click();
        ui::testing::ProcessEvents();
        auto* open = dynamic_cast<TAddBoxForm*>(FindOpenWindow("TAddBoxForm"));
        if (c.NewWindow) {
            ASSERT_NE(open, nullptr);
            EXPECT_NE(open, form);
            // The repeat window starts from nothing: no pieces, and no id until its first item.
            EXPECT_EQ(open->GetBox()->GetPieceCount(), 0);
            EXPECT_EQ(open->GetBoxId(), "");
        } else if (c.ToShipment) {
            // Here the window stays open after the save and hands its box to the shipment window,
            // so the recorded id has to be the one read before.
            EXPECT_EQ(open, form);
            EXPECT_EQ(links_->Boxes, (Strings{boxId}));
        } else {
            EXPECT_EQ(open, nullptr);
        }
        while (ui::TForm* left = FindOpenWindow("TAddBoxForm")) ui::TComponent::Free(left);
    }
}

TEST_F(BoxWindowsLoopbackTest, AShippedBoxOpensForViewAndAnUpdateReleasesItsLockOnClosing)
{
    // A second session of the same user: the lock has to hold between connections, not just
    // between users.
    opac_test::TOPACSession other(server_->Port(), "dora", "reasons");
    ASSERT_TRUE(other.IsInitialized());
    // Tries to fetch the box for update and reports whether that was refused. A successful try
    // takes the lock itself, so it is given back before returning. Any other reason for not
    // finding the box would also count as locked, so the ids used have to exist.
    const auto lockedByOther = [&](const std::string& boxId) {
        TQelShippingSearchManager manager(&other.Connection());
        manager.SetUpdateFlag(true);
        manager.SetBoxId(boxId);
        const bool found = manager.SearchBox();
        // Clears away whatever message the search left, so that it does not mix with the messages
        // of the windows under test.
        shipping_test::CloseShippingMessages();
        if (found) {
            // Let it go again for the next look.
            TPartialPtr<TQelBoxRecord> box = manager.GetBox();
            TXarESUpdateRequest release(&other.Connection(), kQelShippingDatabase);
            release.SetAction(5);
            // The request gets a bare pointer to the record, which stays valid because box lives
            // until after SendRequest.
            release.AddSuppliedRecord(std::to_string(box->GetRecordId()), box.get());
            other.Connection().SendRequest(release);
        }
        return !found;
    };

    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "Sorry, you are not allowed to update a box that has been added to a shipment or "
                              "already shipped.");
    TAddBoxForm* shipped = TAddBoxForm::OpenBox(Connection(), TAddBoxForm::kUpdateMode, "B10000-0181");
    ASSERT_NE(shipped, nullptr);
    // Update mode was asked for, but after the message the same call goes on and returns a window
    // in view mode, not null.
    EXPECT_EQ(shipped->GetMode(), TAddBoxForm::kViewMode);
    // rfind with position 0 matches just at the start, so it tests for a prefix and lets the
    // caption go on with other text.
    EXPECT_EQ(shipped->GetCaption().rfind("View Box", 0), 0u) << shipped->GetCaption();
    EXPECT_FALSE(shipped->SaveBtn->GetVisible());
    EXPECT_TRUE(shipped->SavePackingListAsCSVAction->GetEnabled());
    EXPECT_EQ(shipped->WhenSavingRadioGroup->GetCaption(), "When Cancelling");
    // The special update released the lock the fetch took.
    EXPECT_FALSE(lockedByOther("B10000-0181"));
    // This window is closed before the next part, which later expects that no Add Box window is
    // open.
    shipped->CancelBtn->Click();
    ui::testing::ProcessEvents();

    TAddBoxForm* update = TAddBoxForm::OpenBox(Connection(), TAddBoxForm::kUpdateMode, "B10000-0201");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(OverviewRows(*update), (Strings{"Kevat, kesa ja syksy|2", "Kirjastolehti|1"}));
    EXPECT_FALSE(update->ParticipantCombo->GetEnabled());
    // The probe is refused here, so it has nothing to release, and the lock of the open window is
    // left as it was.
    EXPECT_TRUE(lockedByOther("B10000-0201"));
    update->Close();
    // Events are processed before looking, because Close alone need not have finished the window
    // and released the box.
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAddBoxForm"), nullptr);
    EXPECT_FALSE(lockedByOther("B10000-0201"));
}

TEST_F(BoxWindowsLoopbackTest, AViewedBoxSavesItsPackingListWithTheSerialAndItsEuroPriceInDollars)
{
    TAddBoxForm* view = TAddBoxForm::OpenBox(Connection(), TAddBoxForm::kViewMode, "B10000-0201");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ReceiptStatusDataLabel->GetCaption(), "In Progress");
    const std::string packing = (dir_.Path() / "view.csv").string();
    Responder().ExpectSaveFile(packing);
    // The action runs straight from the view window: nothing is saved first, and the box stays as
    // it was stored.
    view->SavePackingListAsCSVAction->Execute();
    // Monograph and serial share one layout, with "Vol. 3" and "2026:4" in the same column. Both
    // prices carry a dollar sign and a decimal point, although the euro format loaded in SetUp
    // writes a comma. Two copies and one issue make the total of 3.
    EXPECT_EQ(FileLines(packing),
              (Strings{"Participant Name :,Main Library", "Box Id ,B10000-0201", "Box Type :,Monographs",
                       "Shipment Id : ,",
                       "Title,Issue / Volume Number ,Volume Number,LCCN,Material Type,Language,Country,Publisher,"
                       "Price of Title,Number of copies,Date Published",
                       "Kevat kesa ja syksy,,Vol. 3,,Monograph,fin,Finland,Otava,$12.50,2,2026",
                       "Kirjastolehti,,2026:4,,Serial,fin,Finland,Kirjastoseura,$9.00,1,2026",
                       "Total number of pieces:,3"}));
}

TEST_F(BoxWindowsLoopbackTest, TheRequestWindowOpensABoxOrAsksForAShipment)
{
    TViewUpdateRequestForm* request =
        TViewUpdateRequestForm::OpenRequest(Connection(), 1, TViewUpdateRequestForm::kBoxKind);
    EXPECT_EQ(request->EnterIDLabel->GetCaption(), "Enter Box ID:");
    EXPECT_EQ(request->GetCaption().rfind("View/Update Box Request", 0), 0u) << request->GetCaption();
    // The request passes on the id that was typed; the box window found afterwards is checked by
    // that id, not just by its class.
    request->IDEdit->SetText("B10000-0191");
    request->RequestBtn->Click();
    ui::testing::ProcessEvents();
    auto* box = dynamic_cast<TAddBoxForm*>(FindOpenWindow("TAddBoxForm"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBoxId(), "B10000-0191");
    EXPECT_EQ(box->ReceiptStatusDataLabel->GetCaption(), "Prepared for Shipment");
    EXPECT_EQ(FindOpenWindow("TViewUpdateRequestForm"), nullptr);

    TViewUpdateRequestForm* shipment =
        TViewUpdateRequestForm::OpenRequest(Connection(), 2, TViewUpdateRequestForm::kShipmentKind);
    EXPECT_EQ(shipment->EnterIDLabel->GetCaption(), "Enter Box Shipment ID:");
    shipment->IDEdit->SetText("2026/1");
    shipment->RequestBtn->Click();
    // The first part is the mode given to OpenRequest, handed on unchanged.
    EXPECT_EQ(links_->Shipments, (Strings{"2 2026/1"}));
    // A box request closes its own window once the box is open, while a shipment request leaves
    // its window open behind the shipment.
    EXPECT_EQ(FindOpenWindow("TViewUpdateRequestForm"), shipment);
}

TEST_F(BoxWindowsLoopbackTest, SearchShipmentsFindsByIdAndOpensToView)
{
    auto* search = ui::Create<TSearchShipmentsForm>(&ui::Application());
    search->SetConnection(Connection());
    search->ShipmentIDEdit->SetText("2026/2");
    search->SearchBtn->Click();
    ASSERT_NE(search->ShipmentsTree->GetFirst(), nullptr);
    EXPECT_EQ(search->ShipmentsTree->GetText(search->ShipmentsTree->GetFirst(), 0), "2026/2");
    EXPECT_EQ(search->ShipmentsTree->GetText(search->ShipmentsTree->GetFirst(), 3), "1Z-2026-0002");
    // With a shipment id entered, the tracking number cannot be filled in as well.
    EXPECT_FALSE(search->TrackingNumberEdit->GetEnabled());
    // OpenChosen works on the focused row, so the focus is set before it is called. The recorded
    // mode 1 is the one used for viewing.
    search->ShipmentsTree->SetFocusedNode(search->ShipmentsTree->GetFirst());
    search->OpenChosen();
    EXPECT_EQ(links_->Shipments, (Strings{"1 2026/2"}));
    ui::TComponent::Free(search);
}

TEST_F(BoxWindowsLoopbackTest, TheParticipantListPrintsTheChosenSectionsInListOrder)
{
    TQelShippingSearchManager manager(Connection());
    manager.SetShipmentId("2026/1");
    ASSERT_TRUE(manager.SearchShipment());
    // Has to stay alive until the end of the test, as the list window below is given just the bare
    // pointer.
    TPartialPtr<TQelShipmentRecord> shipment = manager.GetShipment();
    ASSERT_NE(shipment, nullptr);
    const std::string file = (dir_.Path() / "shipping.csv").string();
    Responder().ExpectForm("TPrintParticipantListForm", [&](ui::TForm& shown) {
        auto& list = dynamic_cast<TPrintParticipantListForm&>(shown);
        EXPECT_EQ(list.ParticipantListBox->GetItems().GetText(),
                  "North Participant Library\r\nEast Participant Library\r\n");
        EXPECT_FALSE(list.PrintBtn->GetEnabled());
        // Sets the row and then calls the click handler by hand, since it is the handler that
        // brings the Print button up to date.
        const auto choose = [&](int row, bool chosen) {
            list.ParticipantListBox->SetSelected(row, chosen);
            list.ParticipantListBox->OnClick(list.ParticipantListBox);
        };
        choose(1, true);
        EXPECT_TRUE(list.PrintBtn->GetEnabled());
        choose(0, true);
        choose(1, false);
        // With the last row released the button has to go off again; releasing row 1 alone left
        // row 0 chosen.
        choose(0, false);
        EXPECT_FALSE(list.PrintBtn->GetEnabled());
        // Chosen East first, North then: the file keeps the list's order.
        choose(1, true);
        choose(0, true);
        // The codes follow the rows of the list, North 30000 before East 32000, although East was
        // clicked first.
        EXPECT_EQ(list.GetSelectedParticipants(), (Strings{"30000", "32000"}));
        // Queued inside the handler because the save dialog opens from the Print click while this
        // window is still shown.
        Responder().ExpectSaveFile(file);
        list.PrintBtn->Click();
    });
    auto* list = ui::Create<TPrintParticipantListForm>(&ui::Application());
    list->SetConnection(Connection());
    list->SetShipment(shipment.get());
    // Called directly, it brings up the window and comes back after the handler has printed, so
    // the checks on the file can follow at once.
    list->FormShow();
    ASSERT_EQ(Responder().Pending(), 0u);
    // The Box Shipment window is asked to close once for the whole print, not once for each
    // participant.
    EXPECT_EQ(links_->Closed, 1);
    const Strings lines = FileLines(file);
    ASSERT_EQ(lines.size(), 17u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "Participant Name :,North Participant Library");
    EXPECT_EQ(lines[1], "Shipment Id : ,2026/1");
    EXPECT_EQ(lines[3], "Tracking Number :,1Z-2026-0001");
    EXPECT_EQ(lines[4], "Box Id ,Title,Issue / Volume Number ,Volume Number,LCCN,Country,Publisher,Material Type,"
                        "Price of Title,Number of copies");
    EXPECT_EQ(lines[5], "B30000-0091,Sinuhe,,,,Finland,,Monograph,$22.00,1");
    EXPECT_EQ(lines[7], "Total number of pieces:,2");
    // A line holding a single tab ends each section, the last one included.
    EXPECT_EQ(lines[8], "\t");
    EXPECT_EQ(lines[9], "Participant Name :,East Participant Library");
    EXPECT_EQ(lines[16], "\t");
}

}  // namespace
}  // namespace halvex
