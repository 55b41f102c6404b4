// "Edit Reel Bib" against the stand-in server as the archive user: a new
// reel made from the demo accession, its running time computed from the
// footage, titles dropped on it, saved, and the accession, the titles and
// the reel then linked to each other; stored reels opened by the editor
// manager (one without an 852, one whose format the 340 does not name)
// and saved back; refused saves and refused links that say why.

#include "client/cat/kamsy/reel_bib_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/cat/kamsy/kamsy_levels.h"
#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/cat/kamsy/reel_bib_converter.h"
#include "client/opac/search/result_set_form.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "components/halvex_grid.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/drag.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"
#include "server/record_locks.h"

namespace halvex::kamsy_test {
namespace {

// Runs the reel window against an in-process server, so a test can act on the window and then read
// the stored record back. The helpers fall into three groups: opening windows (Windows,
// OpenStored), working their controls (Drop, Choose, Select, GridTexts, Selected), and reading and
// phrasing stored fields (Stored, Texts, Link).
class ReelBibLoopback : public KamsyLoopback {
protected:
    void SetUp() override
    {
        KamsyLoopback::SetUp();
        const std::filesystem::path lists = std::filesystem::path(Dir()) / "data" / "Catalog" / "Kamsy";
        // The folder has to exist before the copy, since copy_file makes no directories;
        // overwrite_existing keeps it from throwing when a list is already there. The expected
        // texts in the tests, such as "16mm film", depend on the content of this source-tree file.
        std::filesystem::create_directories(lists);
        std::filesystem::copy_file(std::string(HALVEX_SOURCE_DIR) + "/data/catalog/kamsy/REELBIB.TXT",
                                   lists / "REELBIB.TXT", std::filesystem::copy_options::overwrite_existing);
        // OpenStored goes through TEditorManager, which needs the level registry to find the reel
        // window. Tests that call NewFromAccession or EditRecord make the window directly.
        SetRecordEditors(JoinArchiveRecordEditors(nullptr, MakeKamsyLevelRegistry()));
    }
    // The reel windows on screen, the newest last.
    static std::vector<TReelBibForm*> Windows()
    {
        std::vector<TReelBibForm*> windows;
        // Hidden forms are skipped, so a window that has closed no longer counts and
        // Windows().empty() can stand for "the save went through". Inserting at the front reverses
        // the order of GetForms, which is what puts the newest last.
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TReelBibForm*>(form); window && window->GetVisible())
                windows.insert(windows.begin(), window);
        return windows;
    }
    // A stored reel as the archive user opens it from a result list: locked.
    TReelBibForm* OpenStored(TConnection* connection, int64_t id)
    {
        // The count before opening tells a new window from one that was already there. Without it
        // a refused open would hand back an older window instead of nullptr.
        const size_t before = Windows().size();
        // A record that is not found is not opened, so the count stays the same and the caller
        // gets nullptr.
        if (auto record = Found(connection, id)) TEditorManager().OpenRecord(*record);
        const auto windows = Windows();
        return windows.size() > before ? windows.back() : nullptr;
    }
    server::TIsoRecord Stored(int64_t id)
    {
        // A record that is missing or does not parse comes back as an empty one, so Texts gives an
        // empty list for it instead of the test dereferencing nothing. An empty list therefore
        // means "no such field" only where the record is known to exist.
        const auto record = server::ParseIso(server_->Catalogue().GetRecord(id));
        return record ? *record : server::TIsoRecord{};
    }
    // Each field of the tag as indicators and "$" subfields.
    static std::vector<std::string> Texts(const server::TIsoRecord& record, const std::string& tag)
    {
        std::vector<std::string> texts;
        for (const server::TIsoField& field : record.Fields)
            if (field.Tag == tag) {
                // The data begins with the two indicators, and byte 0x1F introduces each subfield.
                // A 306 with blank indicators and a subfield a of 003320 becomes "  $a003320". The
                // replacement works on a copy because the record is const.
                std::string text = field.Data;
                for (char& c : text)
                    if (c == '\x1f') c = '$';
                texts.push_back(text);
            }
        return texts;
    }
    static std::string Link(const char* label, const std::string& title, int64_t id)
    {
        // The 787 text expected for a link, in the form Texts returns. Link("Reel", "X", 7) gives
        // "1 $7nngm$gReel$tX$w(XrOmVD)7"; only the label "Accession" changes nngm to nngc. The
        // label is made a std::string first because comparing two char pointers would compare
        // addresses, not text.
        return std::string("1 $7") + (std::string(label) == "Accession" ? "nngc" : "nngm") + "$g" + label + "$t" +
               title + "$w(XrOmVD)" + std::to_string(id);
    }
    // The record dragged onto the grid, as the List of Titles carries it.
    static void Drop(TReelBibForm& form, TMARCRec* record)
    {
        TMARCRecordDragObject object(form.LinkedTitlesGrid, record);
        // As in a real drag, the drop is delivered only when the drag-over handler accepts the
        // object.
        if (form.LinkedTitlesGridDragOver(object)) form.LinkedTitlesGridDragDrop(object);
    }
    static std::vector<std::string> GridTexts(TReelBibForm& form)
    {
        std::vector<std::string> texts;
        // Rows without a value in column 1 are left out, so the size of the result is the number
        // of links listed, not the number of rows the grid has.
        for (int row = 0; row < form.LinkedTitlesGrid->GetRowLimit(); ++row) {
            TVariant value;
            form.LinkedTitlesGrid->GetValue(1, row, value);
            if (!value.IsEmpty() && !value.IsNull()) texts.push_back(value.AsString());
        }
        return texts;
    }
    static void Choose(ui::TComboBox& combo, const std::string& text)
    {
        const int index = combo.GetItems().IndexOf(text);
        // A fatal assertion leaves only this helper, so the test itself runs on after a failure.
        // It still keeps an index of -1 from reaching the combo box, where it would clear the
        // choice.
        ASSERT_GE(index, 0) << text;
        combo.SetItemIndex(index);
    }
    static void Select(ui::TListBox& list, const std::string& text)
    {
        const int index = list.GetItems().IndexOf(text);
        ASSERT_GE(index, 0) << text;
        list.SetSelected(index, true);
    }
    static std::vector<std::string> Selected(ui::TListBox& list)
    {
        std::vector<std::string> texts;
        // The texts come back in list order, whatever the order in which they were selected.
        for (int i = 0; i < list.GetItems().GetCount(); ++i)
            if (list.GetSelected(i)) texts.push_back(list.GetItems().Get(i));
        return texts;
    }
    std::string DumpFile() const { return Dir() + "/data/Catalog/ReelBib.rec"; }
    static std::string Contents(const std::string& path)
    {
        // Binary mode keeps the record's separator bytes as they are on disk. A file that cannot
        // be opened gives an empty string, so a search in it finds nothing and the calling test
        // fails.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ReelBibLoopback, ANewReelStartsEmptyWithTheFirstOfEachList)
{
    TConnection* maud = Archivist();
    auto accession = Found(maud, demo_.Accession);
    ASSERT_NE(accession, nullptr);
    TReelBibForm* form = TReelBibForm::NewFromAccession(*accession, maud);
    accession.reset();  // the window keeps a copy of its own
    // rfind with position 0 tests for a prefix: the caption may go on after these words.
    EXPECT_EQ(form->GetCaption().rfind("Edit Reel Bib", 0), 0u) << form->GetCaption();
    EXPECT_EQ(form->GetConnection(), maud);
    EXPECT_TRUE(form->IsFromAccession());
    ASSERT_NE(form->GetAccessionRecord(), nullptr);
    // The caller's record is already gone here, so a window that held only a pointer to it could
    // not pass.
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(form->GetAccessionRecord()), std::to_string(demo_.Accession));
    EXPECT_EQ(form->GetActiveControl(), form->TitleEdit);
    EXPECT_EQ(form->PageControl->GetPageCount(), 4);
    EXPECT_EQ(form->PageControl->GetActivePageIndex(), 0);
    EXPECT_TRUE(form->MaskedCheckBox->GetChecked());
    EXPECT_FALSE(form->CanOutput());
    // Nothing of the accession shows.
    EXPECT_EQ(form->TitleEdit->GetText(), "");
    EXPECT_TRUE(GridTexts(*form).empty()) << ::testing::PrintToString(GridTexts(*form));
    // Both the index and the text are checked: index 0 shows that the window made a choice, the
    // text shows that the right section filled the box. Changing the first entry of one of these
    // sections in REELBIB.TXT means changing this table too.
    const std::pair<ui::TComboBox*, const char*> firsts[] = {
        {form->ReelFormatCombo, "16mm film"},  {form->ArchiveStatusCombo, "Preservation duplicate negative"},
        {form->LocationCombo, "Vault A"},      {form->StereoMonoCombo, "?"},
        {form->PlaySpeedCombo, "?"},           {form->DolbyCombo, "?"},
        {form->CanSizeCombo, "?"},             {form->SignalCombo, "?"},
        {form->TimecodeCombo, "?"},            {form->ReelStatusCombo, "?"},
        {form->ProductionStatusCombo, "?"},    {form->WithdrawnCombo, "No"},
        {form->PreservedCombo, "?"},           {form->ShotlistCombo, "None"}};
    for (const auto& [combo, text] : firsts) {
        EXPECT_EQ(combo->GetItemIndex(), 0) << combo->GetName();
        EXPECT_EQ(combo->GetText(), text) << combo->GetName();
    }
    EXPECT_EQ(form->StockTypeListBox->GetItems().GetCount(), 6);
    // Unlike the combo boxes, the list box starts with no entry chosen, so a new reel claims no
    // stock until the user picks one.
    EXPECT_EQ(form->StockTypeListBox->GetSelCount(), 0);
    EXPECT_TRUE(form->ReelNumberGroupBox->GetEnabled());
}

TEST_F(ReelBibLoopback, ARunningTimeNeedsAFilmGaugeAFootageAndAFrameRate)
{
    TConnection* maud = Archivist();
    auto accession = Found(maud, demo_.Accession);
    TReelBibForm* form = TReelBibForm::NewFromAccession(*accession, maud);
    const std::string refusal =
        "In order to compute the running time, the reel format, footage, and frame rate must be specified.";
    struct TCase {
        std::string Format, Footage, FrameRate;
    };
    // No footage, a frame rate that is no number, a frame rate of 0, a
    // video format (no gauge), no format at all.
    const TCase refused[] = {{"16mm film", "", "24"},  {"16mm film", "1200", "24fps"}, {"16mm film", "1200", "0"},
                             {"VHS", "1200", "24"},    {"", "1200", "24"}};
    for (const TCase& c : refused) {
        if (c.Format.empty())
            form->ReelFormatCombo->SetItemIndex(-1);
        else
            Choose(*form->ReelFormatCombo, c.Format);
        form->FootageEdit->SetText(c.Footage);
        form->FrameRateEdit->SetText(c.FrameRate);
        // A known value is put in first: a refusal that emptied or zeroed the minutes would show
        // up as something other than "9".
        form->MinutesEdit->SetText("9");
        // The expected answer is registered before the click, because the message appears, and has
        // to be answered, while Click is still running.
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, refusal);
        form->CalculateRunTimeButton->Click();
        EXPECT_EQ(form->MinutesEdit->GetText(), "9") << c.Format << " " << c.Footage << " " << c.FrameRate;
        EXPECT_FALSE(form->DerivedFromFootageCheckBox->GetChecked());
    }
    Choose(*form->ReelFormatCombo, "16mm film");
    form->FootageEdit->SetText("1200");
    form->FrameRateEdit->SetText("24");
    // 16mm film has 40 frames to the foot, so 1200 feet are 48000 frames; at 24 frames a second
    // that is 2000 seconds, or 33 minutes (1980 seconds) and 20 seconds.
    form->CalculateRunTimeButton->Click();
    EXPECT_EQ(form->MinutesEdit->GetText(), "33");
    EXPECT_EQ(form->SecondsEdit->GetText(), "20");
    EXPECT_TRUE(form->DerivedFromFootageCheckBox->GetChecked());
}

TEST_F(ReelBibLoopback, AReelMadeFromTheAccessionLinksTheAccessionTheTitlesAndItself)
{
    TConnection* maud = Archivist();
    auto accession = Found(maud, demo_.Accession);
    TReelBibForm* form = TReelBibForm::NewFromAccession(*accession, maud);
    form->TitleEdit->SetText("Kestrel Bay regatta, second reel");
    Choose(*form->ReelFormatCombo, "16mm film");
    form->FootageEdit->SetText("1200");
    form->FrameRateEdit->SetText("24");
    form->CalculateRunTimeButton->Click();
    Select(*form->StockTypeListBox, "Kodak");
    Select(*form->ColorTypeListBox, "Colour");
    form->StockDateEdit->SetText("1955");

    // Two titles dropped; a second drop of one, a reel and a record of no
    // level add nothing.
    auto pier = Found(maud, demo_.PierOpeningTitle);
    auto lifeboat = Found(maud, demo_.LifeboatDayTitle);
    auto reel = Found(maud, demo_.Reel);
    ASSERT_TRUE(pier && lifeboat && reel);
    // The order of the drops matters: the added titles, the grid rows and the 787s of the saved
    // reel are all expected in this order.
    Drop(*form, pier.get());
    Drop(*form, lifeboat.get());
    Drop(*form, pier.get());
    Drop(*form, reel.get());
    Drop(*form, nullptr);
    // Five drops leave two control numbers. The repeated title, the reel and the null record are
    // turned away without a message being expected.
    EXPECT_EQ(form->GetAddedTitles(), (std::vector<std::string>{std::to_string(demo_.PierOpeningTitle),
                                                                std::to_string(demo_.LifeboatDayTitle)}));
    const auto rows = GridTexts(*form);
    ASSERT_EQ(rows.size(), 2u) << ::testing::PrintToString(rows);
    EXPECT_NE(rows[0].find("Kestrel Bay pier opening."), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("Kestrel Bay lifeboat day."), std::string::npos) << rows[1];

    // The new reel's number is not known in advance. It is taken as the last entry of the list
    // after the save, which relies on AllRecords putting the newest record last; the size check
    // makes sure that exactly one was added.
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    form->SaveButton->Click();
    const server::TRecordIds after = server_->Catalogue().AllRecords();
    ASSERT_EQ(after.size(), before.size() + 1) << ::testing::PrintToString(ShownMessages());
    const int64_t id = after.back();
    const std::string reelTitle = "Kestrel Bay regatta, second reel";
    // A successful save closes the window and hands the new record's number to the record display.
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(services_->Shown, std::vector<std::string>{std::to_string(id)});
    // Masked was never touched in this test, so the tick a new window starts with has to reach the
    // server.
    EXPECT_TRUE(server_->Catalogue().GetCopies(id).Masked);

    // The reel: its running time from the footage, and its three links.
    const server::TIsoRecord saved = Stored(id);
    // Leader positions 5 to 7 hold the record status, the type of record and the bibliographic
    // level.
    EXPECT_EQ(saved.Leader.substr(5, 3), "ngm");
    EXPECT_EQ(Texts(saved, "245"), std::vector<std::string>{"00$a" + reelTitle + "$h[motion picture]."});
    // 306 holds the time as six digits, hhmmss: 33 minutes and 20 seconds become 003320, with the
    // hours filled by zeros.
    EXPECT_EQ(Texts(saved, "306"), std::vector<std::string>{"  $a003320"});
    EXPECT_EQ(Texts(saved, "260"), std::vector<std::string>{"  $bKodak [Manufacturer],$c1955."});
    EXPECT_EQ(Texts(saved, "300"), std::vector<std::string>{"  $a1 film reel [1200] :$bColour."});
    // This note comes from the "derived from footage" box, which the calculation ticked; the notes
    // memo was left empty.
    EXPECT_EQ(Texts(saved, "500"), std::vector<std::string>{"  $aRunning time derived from footage."});
    // Archive status code, format code and location, joined by slashes. The status and the
    // location are the preselected first entries. No end number was typed, so there is no fourth
    // part, as there is in "POSN/35_/Vault A/1" for the demo reel.
    EXPECT_EQ(saved.Subfield("852", 'j'), "POSN/16_/Vault A");
    // The dropped titles come first, in drop order, and the accession last. The comparison is
    // exact, so a reordered or doubled link fails.
    EXPECT_EQ(Texts(saved, "787"),
              (std::vector<std::string>{Link("Title", "Kestrel Bay pier opening.", demo_.PierOpeningTitle),
                                        Link("Title", "Kestrel Bay lifeboat day.", demo_.LifeboatDayTitle),
                                        Link("Accession", "Kestrel Bay Film Society donation.", demo_.Accession)}));
    // The accession and both titles point back at it.
    const auto accessionLinks = Texts(Stored(demo_.Accession), "787");
    EXPECT_EQ(accessionLinks.size(), 3u);
    // The exact link is counted, as the accession also holds links to other records; a count of 1
    // rules out both a missing and a doubled one.
    EXPECT_EQ(std::count(accessionLinks.begin(), accessionLinks.end(), Link("Reel", reelTitle, id)), 1)
        << ::testing::PrintToString(accessionLinks);
    for (int64_t title : {demo_.PierOpeningTitle, demo_.LifeboatDayTitle})
        EXPECT_EQ(Texts(Stored(title), "787"), std::vector<std::string>{Link("Reel", reelTitle, id)}) << title;
    // The links said nothing; the save's own warnings name the fields that
    // hold an empty subfield (852 $3, 901 $h).
    for (const std::string& message : ShownMessages())
        EXPECT_TRUE(message == "852" || message == "901") << ::testing::PrintToString(ShownMessages());

    // The local copy holds the record just saved.
    EXPECT_NE(Contents(DumpFile()).find(reelTitle), std::string::npos);
}

TEST_F(ReelBibLoopback, AStoredReelWithoutLocationOpensWithItsReelNumberDisabled)
{
    TConnection* maud = Archivist();
    // Counted before the window opens, to be compared after the save at the end of the test.
    const size_t accessionLinks = Texts(Stored(demo_.Accession), "787").size();
    TReelBibForm* form = OpenStored(maud, demo_.ReelWithoutLocation);
    ASSERT_NE(form, nullptr);
    // Opening takes the record lock and the save has to give it back, which is checked again once
    // the window has closed.
    EXPECT_TRUE(Locked(demo_.ReelWithoutLocation));
    EXPECT_FALSE(form->IsFromAccession());
    EXPECT_FALSE(form->ReelNumberGroupBox->GetEnabled());
    EXPECT_EQ(form->TitleEdit->GetText(), "Kestrel Bay regatta");
    EXPECT_EQ(form->StereoMonoCombo->GetText(), "Stereo");
    EXPECT_EQ(Selected(*form->SoundSilentListBox), std::vector<std::string>{"Sound"});
    EXPECT_EQ(Selected(*form->ColorTypeListBox), std::vector<std::string>{"Colour"});
    // Its accession link is listed.
    const auto rows = GridTexts(*form);
    ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
    EXPECT_NE(rows[0].find("Kestrel Bay Film Society donation"), std::string::npos) << rows[0];

    form->NotesMemo->SetText("Checked for damage");
    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    EXPECT_FALSE(Locked(demo_.ReelWithoutLocation));
    const server::TIsoRecord saved = Stored(demo_.ReelWithoutLocation);
    // The combo boxes of the disabled group must not lead to an 852 in a reel that had none.
    EXPECT_TRUE(Texts(saved, "852").empty());
    // The converter ends the note with a full stop: "Checked for damage" is stored as "Checked for
    // damage."
    EXPECT_EQ(Texts(saved, "500"), std::vector<std::string>{"  $aChecked for damage."});
    // The title stands here without the closing full stop that a link made from the accession
    // record gets in the new-reel test.
    EXPECT_EQ(Texts(saved, "787"),
              std::vector<std::string>{Link("Accession", "Kestrel Bay Film Society donation", demo_.Accession)});
    // A replacement writes nothing into the accession.
    EXPECT_EQ(Texts(Stored(demo_.Accession), "787").size(), accessionLinks);
}

TEST_F(ReelBibLoopback, AReelKeepsItsFormatThroughASaveAlsoWhenTheListLacksIt)
{
    TConnection* maud = Archivist();
    // The demo film reel has no 340 $3: its format is in the 852 only.
    TReelBibForm* form = OpenStored(maud, demo_.Reel);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ReelFormatCombo->GetText(), "35mm film");
    EXPECT_EQ(form->ArchiveStatusCombo->GetText(), "Preservation duplicate negative");
    EXPECT_EQ(form->LocationCombo->GetText(), "Vault A");
    EXPECT_EQ(form->EndNumberField->GetText(), "1");
    EXPECT_EQ(form->FootageEdit->GetText(), "800");
    EXPECT_EQ(form->MinutesEdit->GetText(), "22");
    // Not in the list: kept as stored.
    EXPECT_EQ(form->CanSizeCombo->GetText(), "1000 ft can");
    // Nothing is edited before this save, so whatever differs afterwards was changed by the trip
    // through the window.
    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    // Not const, because the second half of the test alters this record and stores it again.
    server::TIsoRecord saved = Stored(demo_.Reel);
    EXPECT_EQ(saved.Subfield("852", 'j'), "POSN/35_/Vault A/1");
    EXPECT_EQ(saved.Leader[6], 'g');
    // The first two characters of the 007 are m for motion picture and r for film reel, so the
    // save has to treat the format as film.
    EXPECT_EQ(saved.Find("007")->Data.substr(0, 2), "mr");
    // The format, read from the code 35_ in the 852, is now written to the 340 as well.
    EXPECT_EQ(saved.Subfield("340", '3'), "35mm film");
    EXPECT_EQ(Texts(saved, "300"), std::vector<std::string>{"  $a1 film reel [800] :$bSound, Mono, Colour ;$c1000 ft can."});
    EXPECT_EQ(Texts(saved, "787").size(), 2u);

    // A sound format the list does not have, named by no 340: still a sound
    // reel after a save, shown by its code.
    saved.Set("852", server::DataField("41", {{'a', "XrOmVD"}, {'b', "15000000"}, {'j', "POSN/LP_/Vault B"}}));
    // Type i is a nonmusical sound recording. With the leader saying sound and the 340 removed,
    // the code LP_ in the 852 is the only thing left that names the format.
    saved.Leader[6] = 'i';
    std::erase_if(saved.Fields, [](const server::TIsoField& field) { return field.Tag == "340"; });
    // Storing under an existing number replaces that record; the first window has closed by now,
    // so the next one reads the altered reel.
    server_->Catalogue().StoreRecord(demo_.Reel, server::BuildIso(saved));
    form = OpenStored(maud, demo_.Reel);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ReelFormatCombo->GetText(), "LP_");
    EXPECT_EQ(form->LocationCombo->GetText(), "Vault B");
    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    // The unknown code has to survive as it is. Falling back to the first list entry would turn it
    // into 16_.
    EXPECT_EQ(Stored(demo_.Reel).Subfield("852", 'j'), "POSN/LP_/Vault B");
}

TEST_F(ReelBibLoopback, StoredValuesComeBackUnchangedThroughTheWindow)
{
    TConnection* maud = Archivist();
    // A reel with a value in every list, some the lists do not have.
    auto fields = std::make_shared<TReelBibFields>();
    fields->SetTitle("Kestrel Bay carnival parade");
    fields->SetSeriesTitle("The Kestrel Bay films");
    fields->SetFormatCode("35_");
    fields->SetFormatDescription("35mm film");
    fields->SetMinutes("12");
    fields->SetSeconds("30");
    fields->SetArchiveStatusCode("MN__");
    fields->SetLocation("Nitrate store");
    fields->SetEndNumber("3");
    fields->SetPartNumber("1 of 2");
    fields->SetStockDate("1950-1959");
    fields->AddStockType("Agfa", "Agfa");
    fields->AddStockType("Pathe", "Pathe");
    fields->AddSoundSilent("SS_SILENT", "Silent");
    fields->AddColourType("CT_BW", "Black and white");
    fields->AddBaseType("BT_NITRATE", "Nitrate");
    fields->AddTintTone("TT_TINTED", "Tinted");
    fields->AddColourMethod("CM_HAND", "Hand coloured");
    fields->SetAspectRatio("1.33:1");
    fields->SetFrameRate("18");
    // "?" is the first entry of this list, the one a new reel starts with; here it is set
    // explicitly so that it too makes the trip.
    fields->SetStereoMono("?");
    fields->SetPlaySpeed("3 3/4");
    fields->SetDolby("?");
    fields->SetCanSize("2000 ft");
    fields->SetSignalType("?");
    fields->SetTimecode("?");
    fields->SetReelStatus("Orig NEG");
    fields->SetProductionStatus("Final cut");
    fields->SetBurntInTimecode(true);
    // The line break has to come back as a second line in the memo, which is checked before the
    // save, and survive into the 500 again.
    fields->SetNotes("Shrinkage at the tail\nTwo splices");
    fields->SetWithdrawn("Yes-Decomposed");
    fields->SetPreserved("No(but intended)");
    fields->SetActionTaken("Cleaned");
    fields->SetActionRequired("Copy to polyester");
    fields->SetShotlist("Full");
    fields->SetHostBibId("55");
    fields->AddRelationship("Accession", "Kestrel Bay Film Society donation.", "(XrOmVD)" + std::to_string(demo_.Accession));
    auto made = TReelBibConverter().CreateRecord(*fields, nullptr);
    // The number -1 asks for a new record; the call returns the number it was given.
    const int64_t id = server_->Catalogue().StoreRecord(-1, BuildRecordText(*made, false));
    ASSERT_GT(id, 0);
    // Read before the window opens, so that it holds the state the save is compared with.
    const server::TIsoRecord before = Stored(id);

    TReelBibForm* form = OpenStored(maud, id);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Selected(*form->TintToneListBox), std::vector<std::string>{"Tinted"});
    EXPECT_EQ(Selected(*form->ColorMethodListBox), std::vector<std::string>{"Hand coloured"});
    // A stock the list lacks is an entry of its own, chosen.
    EXPECT_EQ(Selected(*form->StockTypeListBox), (std::vector<std::string>{"Agfa", "Pathe"}));
    EXPECT_EQ(form->PlaySpeedCombo->GetText(), "3 3/4");
    EXPECT_EQ(form->NotesMemo->GetLines().GetCount(), 2);
    form->SaveButton->Click();
    EXPECT_TRUE(Windows().empty()) << ::testing::PrintToString(ShownMessages());
    const server::TIsoRecord after = Stored(id);
    // Only these tags are compared. A tag added to what the converter writes has to be added here
    // to be covered.
    for (const char* tag : {"007", "008", "245", "260", "300", "306", "340", "351", "500", "556", "562", "583", "787",
                            "852", "901"})
        EXPECT_EQ(Texts(after, tag), Texts(before, tag)) << tag;
    EXPECT_EQ(after.Find("008")->Data, before.Find("008")->Data);
}

TEST_F(ReelBibLoopback, ALockedReelIsRefusedAndTheWindowKeepsItsWork)
{
    TConnection* maud = Archivist();
    TConnection* other = Connect("alice", "secret");
    // A stored reel the window holds without a lock (as after a lost
    // session), which another session has locked since.
    auto reel = Found(maud, demo_.Reel);
    ASSERT_NE(reel, nullptr);
    // Found returns the record without locking it, unlike OpenStored. The flag marks it as a
    // stored one, so that the save replaces the reel instead of adding another.
    reel->SetInDatabase(true);
    // The window takes the record over; reel must not be used after the move.
    TReelBibForm* form = TReelBibForm::EditRecord(std::move(reel));
    ASSERT_NE(form, nullptr);
    // The lock is taken only after the window is open, so the refusal comes at the save and not at
    // the opening.
    ASSERT_TRUE(LockAs(other, demo_.Reel));
    form->TitleEdit->SetText("Typed before the save");
    form->SaveButton->Click();
    // After a refusal the same window stays, with the typed title in it and Save enabled, so the
    // user can try again once the lock is gone.
    EXPECT_EQ(Windows(), std::vector<TReelBibForm*>{form});
    EXPECT_EQ(form->TitleEdit->GetText(), "Typed before the save");
    EXPECT_TRUE(form->SaveButton->GetEnabled());
    EXPECT_TRUE(services_->Shown.empty());
    EXPECT_EQ(Stored(demo_.Reel).Subfield("245", 'a'), "Kestrel Bay regatta");
    const auto messages = ShownMessages();
    ASSERT_FALSE(messages.empty());
    // The messages are searched as one printed text, so it does not matter which of them carries
    // the words or how many there are.
    EXPECT_NE(::testing::PrintToString(messages).find("locked by alice"), std::string::npos)
        << ::testing::PrintToString(messages);
}

TEST_F(ReelBibLoopback, ARefusedTitleLinkShowsItsMessagesAndTheOtherTitleIsLinked)
{
    TConnection* maud = Archivist();
    TConnection* other = Connect("alice", "secret");
    auto accession = Found(maud, demo_.Accession);
    TReelBibForm* form = TReelBibForm::NewFromAccession(*accession, maud);
    form->TitleEdit->SetText("Kestrel Bay reel three");
    auto pier = Found(maud, demo_.PierOpeningTitle);
    auto lifeboat = Found(maud, demo_.LifeboatDayTitle);
    Drop(*form, pier.get());
    Drop(*form, lifeboat.get());
    // Locked after the drops and before the save: the title can still be listed on the grid, and
    // only writing the link into it is refused.
    ASSERT_TRUE(LockAs(other, demo_.PierOpeningTitle));
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    form->SaveButton->Click();
    const server::TRecordIds after = server_->Catalogue().AllRecords();
    ASSERT_EQ(after.size(), before.size() + 1);
    // The reel is saved and shown; the locked title stays as it was.
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(services_->Shown, std::vector<std::string>{std::to_string(after.back())});
    EXPECT_TRUE(Texts(Stored(demo_.PierOpeningTitle), "787").empty());
    // One refused title must not keep the other from getting its link.
    EXPECT_EQ(Texts(Stored(demo_.LifeboatDayTitle), "787"),
              std::vector<std::string>{Link("Reel", "Kestrel Bay reel three", after.back())});
    const auto messages = ShownMessages();
    EXPECT_FALSE(messages.empty());
    // The message has to name the record, as the user may have dropped several titles and needs to
    // know which one lacks its link.
    EXPECT_NE(::testing::PrintToString(messages).find("record " + std::to_string(demo_.PierOpeningTitle) +
                                                     " is locked by alice"),
              std::string::npos)
        << ::testing::PrintToString(messages);
}

TEST_F(ReelBibLoopback, ALockedAccessionLeavesTheReelSavedAndSaysWhy)
{
    TConnection* maud = Archivist();
    TConnection* other = Connect("alice", "secret");
    auto accession = Found(maud, demo_.Accession);
    TReelBibForm* form = TReelBibForm::NewFromAccession(*accession, maud);
    form->TitleEdit->SetText("Kestrel Bay reel four");
    ASSERT_TRUE(LockAs(other, demo_.Accession));
    // The full texts are kept, not just their number, so a link that was altered or swapped would
    // be noticed too.
    const std::vector<std::string> links = Texts(Stored(demo_.Accession), "787");
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    form->SaveButton->Click();
    // The reel is stored before the accession is linked, so the lock costs the link but not the
    // reel.
    ASSERT_EQ(server_->Catalogue().AllRecords().size(), before.size() + 1);
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(Texts(Stored(demo_.Accession), "787"), links);
    EXPECT_NE(::testing::PrintToString(ShownMessages()).find("locked by alice"), std::string::npos)
        << ::testing::PrintToString(ShownMessages());
}

TEST_F(ReelBibLoopback, AnAccessionThatIsGoneLeavesTheReelSavedAndSaysSo)
{
    TConnection* maud = Archivist();
    auto accession = Found(maud, demo_.Accession);
    TReelBibForm* form = TReelBibForm::NewFromAccession(*accession, maud);
    form->TitleEdit->SetText("Kestrel Bay orphan reel");
    // Deleted while the window is open: the window still has its copy of the accession, but the
    // server no longer has a record to link.
    server_->Catalogue().DeleteRecord(demo_.Accession);
    // Counted after the deletion, so that the one record more is the reel. Counted before it, the
    // lost accession and the new reel would cancel out.
    const size_t before = server_->Catalogue().AllRecords().size();
    form->SaveButton->Click();
    EXPECT_EQ(server_->Catalogue().AllRecords().size(), before + 1);
    EXPECT_TRUE(Windows().empty());
    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(ShownMessages().empty());
}

}  // namespace
}  // namespace halvex::kamsy_test
