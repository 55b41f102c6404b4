// "XML Record Import" without a server: the settings the window shows and
// keeps, the browse dialog, the checks before a run and Cancel.

#include "client/cat/import/xml_import_form.h"

#include <filesystem>
#include <fstream>

#include "client/cat/import/import_diagnostics.h"
#include "client/cat/import/import_test_support.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::import_test {
namespace {

using namespace ui;

// Fixture for windows opened without a server. SetUp runs the base class first, because folders_
// is inherited and is used on the next line.
class XMLImportFormTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        folder_ = folders_->MakeDataFolder("import");
    }
    TXMLImportForm* Show()
    {
        // The application is passed as the owner, so no test here frees a form itself.
        auto* form = Create<TXMLImportForm>(&Application());
        form->Show();
        return form;
    }
    std::string folder_;
};

TEST_F(XMLImportFormTest, TheWindowStartsInTheFolderAndWithTheElementOfTheLastRun)
{
    // Only the path is stored and last.xml is never written: the window takes the folder part,
    // with its closing slash, whether or not the file exists.
    TCatalogingRegistryInterface().SetXMLImportFile(folder_ + "/last.xml");
    TCatalogingRegistryInterface().SetXMLImportRecordElement("MODS");
    auto* form = Show();
    EXPECT_EQ(form->GetCaption(), "XML Record Import");
    EXPECT_EQ(form->FileNameEdit->GetText(), folder_ + "/");
    EXPECT_EQ(form->RecordElementComboBox->GetItems().ToVector(), (std::vector<std::string>{"MARCXML", "MODS"}));
    EXPECT_EQ(form->RecordElementComboBox->GetText(), "MODS");
    EXPECT_EQ(form->RecordCountLabel->GetCaption(), "0");
    EXPECT_TRUE(form->OKButton->GetDefault());
    EXPECT_EQ(form->GetActiveControl(), form->FileNameEdit);

    // A stored element the list does not hold chooses none.
    TCatalogingRegistryInterface().SetXMLImportRecordElement("Dublin Core");
    // Show() opens a second window here. The variable form still points to the first one, whose
    // list is used below.
    EXPECT_EQ(Show()->RecordElementComboBox->GetItemIndex(), -1);

    // The list's choice is kept for the next window.
    form->RecordElementComboBox->SetItemIndex(0);
    // The handler is called by hand, so the check does not depend on whether setting the index
    // from code raises a change event. Index 0 is "MARCXML".
    form->RecordElementComboBoxChange();
    EXPECT_EQ(TCatalogingRegistryInterface().GetXMLImportRecordElement(), "MARCXML");
}

TEST_F(XMLImportFormTest, BrowsingChoosesTheFileAndKeepsIt)
{
    TCatalogingRegistryInterface().SetXMLImportFile(folder_ + "/last.xml");
    auto* form = Show();
    // The answer is queued before the click because the dialog is answered while Click() runs. The
    // expected InitialDir is the folder of the stored last.xml, and next.xml need not exist to be
    // chosen.
    Responder().ExpectOpenFile(folder_ + "/next.xml", [&](TOpenDialog& dialog) {
        EXPECT_EQ(dialog.Title, "Select an XML file to import");
        EXPECT_EQ(dialog.Filter, "(*.xml)|*.xml");
        EXPECT_EQ(dialog.InitialDir, folder_ + "/");
    });
    form->BrowseBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->FileNameEdit->GetText(), folder_ + "/next.xml");
    EXPECT_EQ(TCatalogingRegistryInterface().GetXMLImportFile(), folder_ + "/next.xml");
}

TEST_F(XMLImportFormTest, ARunNeedsAFileAndAnElement)
{
    // What the run before found stays until a run starts.
    TImportDiagnostics::Clear();
    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // window reads the diagnostics.
    std::ofstream(TImportDiagnostics::GetFileName(), std::ios::binary) << "000000 Record Update failed^*1\r\n";
    auto* form = Show();
    // 7 is a mark that no run here would leave. Finding it again after the error shows that the
    // file check comes before the diagnostics are cleared and the count is reset.
    form->SetRecordCount("7");
    form->FileNameEdit->SetText(folder_ + "/missing.xml");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The specified file does not exist.");
    form->OKButton->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(TImportDiagnostics::GetKeys().size(), 1u);
    EXPECT_EQ(form->RecordCountLabel->GetCaption(), "7");

    // A folder is no file either.
    form->FileNameEdit->SetText(folder_);
    // folder_ does exist as a path, so this case fails if the check asks only for existence and
    // not for a file.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The specified file does not exist.");
    form->OKButton->Click();
    Responder().VerifyAndClear();

    // Without an element the diagnostics are cleared and the count reset,
    // and nothing else happens.
    std::ofstream(folder_ + "/records.xml") << "<collection><record>1</record></collection>";
    form->FileNameEdit->SetText(folder_ + "/records.xml");
    form->RecordElementComboBox->SetItemIndex(-1);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please select a record element name.");
    form->OKButton->Click();
    Responder().VerifyAndClear();
    EXPECT_TRUE(TImportDiagnostics::GetKeys().empty());
    EXPECT_EQ(form->RecordCountLabel->GetCaption(), "0");
    // No report is written when the element is missing, since the run ends before that step.
    // IsCancelled() is true because no run goes on.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/records.log"));
    EXPECT_TRUE(form->IsCancelled());
}

TEST_F(XMLImportFormTest, CancelWithoutARunClosesTheWindow)
{
    auto* form = Show();
    form->CancelButton->Click();
    // The window is gone only once the pending events are handled, so they are pumped before the
    // check.
    ui::testing::ProcessEvents();
    EXPECT_FALSE(IsFormOpen(form));
}

TEST_F(XMLImportFormTest, TheListsEntriesNameTheirElements)
{
    // Only the two list entries are translated. Other text comes back unchanged, a prefix
    // included.
    const std::pair<const char*, const char*> cases[] = {
        {"MARCXML", "record"}, {"MODS", "mods"}, {"dc", "dc"}, {"marc:record", "marc:record"}};
    for (const auto& [entry, element] : cases) EXPECT_EQ(TXMLRecordImportUtils::ElementNameOf(entry), element);
}

}  // namespace
}  // namespace halvex::import_test
