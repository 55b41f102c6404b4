// "Import Configuration": what it shows from the settings, what the file
// name chooses as it is typed, and what OK and Cancel write.

#include "client/cat/import/oclc_import_configuration_form.h"

#include "client/cat/import/import_test_support.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::import_test {
namespace {

using namespace ui;

class OCLCImportConfigurationTest : public ImportTest {
protected:
    TOCLCImportConfigurationForm& Shown()
    {
        form_ = Create<TOCLCImportConfigurationForm>(&Application());
        form_->Show();
        return *form_;
    }
    void TearDown() override
    {
        if (form_) TComponent::Free(form_);
        ImportTest::TearDown();
    }
    TOCLCImportConfigurationForm* form_ = nullptr;
};

TEST_F(OCLCImportConfigurationTest, NothingStoredShowsTheDefaults)
{
    TOCLCImportConfigurationForm& form = Shown();
    EXPECT_EQ(form.GetCaption(), "Import Configuration");
    EXPECT_EQ(form.FileNameEdit->GetText(), TCatalogingRegistryInterface().GetOCLCImportExportFile());
    EXPECT_NE(form.FileNameEdit->GetText().find("OCLC/Passport/Export.dat"), std::string::npos);
    EXPECT_EQ(form.FormatComboBox->GetText(), "MARC 21");
    EXPECT_TRUE(form.SaveRecordsToDatabaseRadioBtn->GetChecked());
    EXPECT_TRUE(form.AddImportFilenameCheckBox->GetEnabled());
    EXPECT_FALSE(form.AddImportFilenameCheckBox->GetChecked());
    // The stored "UTF-8" is no entry of the source list.
    EXPECT_EQ(form.CharacterSetComboBox->GetItemIndex(), -1);
    EXPECT_EQ(form.GetActiveControl(), form.FileNameEdit);
    EXPECT_EQ(form.FormatComboBox->GetItems().ToVector(), (std::vector<std::string>{"ISSN MARC", "MARC 21", "UNIMARC"}));
}

TEST_F(OCLCImportConfigurationTest, TheFileNameChoosesAsItIsTyped)
{
    struct TCase {
        const char* Name;
        const char* CharacterSet;  // nullptr: the choice stays as it was
        const char* Format;
        bool ValidateOnly;
    };
    const TCase cases[] = {
        {"/srv/records-UNIM-0.5426", "ISO-5426", "UNIMARC", true},
        {"/srv/Records-ma21-1.MARC", "MARC-8", "MARC 21", false},
        {"/srv/records-ISSN-2.txt", nullptr, "ISSN MARC", false},
        // ".utf8" asks for an entry the list lacks: none is chosen.
        {"/srv/records.utf8", "", "MARC 21", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOCLCImportConfigurationForm& form = Shown();
        form.CharacterSetComboBox->SetItemIndex(0);
        const std::string first = form.CharacterSetComboBox->GetText();
        form.FileNameEdit->SetText(c.Name);
        EXPECT_EQ(form.CharacterSetComboBox->GetItemIndex() < 0 ? "" : form.CharacterSetComboBox->GetText(),
                  c.CharacterSet ? std::string(c.CharacterSet) : first);
        EXPECT_EQ(form.FormatComboBox->GetText(), c.Format);
        EXPECT_EQ(form.ValidateRadioButton->GetChecked(), c.ValidateOnly);
        // Validating only leaves the file's name out, its check mark kept.
        EXPECT_EQ(form.AddImportFilenameCheckBox->GetEnabled(), !c.ValidateOnly);
        TComponent::Free(form_);
        form_ = nullptr;
    }
}

TEST_F(OCLCImportConfigurationTest, TheStoredCharacterSetIsACodeOrAName)
{
    TCatalogingRegistryInterface settings;
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"13", "ISO-5426"}, {"MARC-8", "MARC-8"}, {"marc-8", "MARC-8"}, {"99", ""}}) {
        SCOPED_TRACE(stored);
        settings.SetOCLCImportCharacterSetByIndex(stored);
        TOCLCImportConfigurationForm& form = Shown();
        EXPECT_EQ(form.CharacterSetComboBox->GetItemIndex() < 0 ? "" : form.CharacterSetComboBox->GetText(), shown);
        TComponent::Free(form_);
        form_ = nullptr;
    }
}

TEST_F(OCLCImportConfigurationTest, OKWritesWhatIsShownAndCancelNothing)
{
    TCatalogingRegistryInterface settings;
    // The stored settings override what the name chose.
    settings.SetOCLCImportExportFile("/srv/records-UNIM-0.5426");
    settings.SetImportRecordFormat(1);
    settings.SetOCLCImportCharacterSetByIndex("5");
    TOCLCImportConfigurationForm& form = Shown();
    EXPECT_EQ(form.FormatComboBox->GetText(), "MARC 21");
    EXPECT_EQ(form.CharacterSetComboBox->GetText(), "MARC-8");
    EXPECT_TRUE(form.SaveRecordsToDatabaseRadioBtn->GetChecked());
    EXPECT_TRUE(form.AddImportFilenameCheckBox->GetEnabled());
    form.CharacterSetComboBox->SetItemIndex(-1);
    form.FormatComboBox->SetItemIndex(2);
    form.OpenRecordsInMARCEditorRadioBtn->SetChecked(true);
    form.MaskCheckBox->SetChecked(true);
    form.OkBtn->Click();
    EXPECT_EQ(form.GetModalResult(), mrOk);
    EXPECT_EQ(settings.GetOCLCImportCharacterSetByIndex(), "");
    EXPECT_EQ(settings.GetImportRecordFormat(), 2);
    EXPECT_TRUE(settings.GetOCLCImportOpenRecordsInMARCEditor());
    EXPECT_FALSE(settings.GetOCLCImportSaveRecordsToDatabase());
    EXPECT_FALSE(settings.GetImportValidateWithDatabaseOnly());
    EXPECT_TRUE(settings.GetMaskImportedRecords());
    TComponent::Free(form_);

    form_ = &Shown();
    form_->FileNameEdit->SetText("/srv/other.dat");
    form_->CharacterSetComboBox->SetItemIndex(0);
    form_->CancelBtn->Click();
    EXPECT_EQ(settings.GetOCLCImportExportFile(), "/srv/records-UNIM-0.5426");
    EXPECT_EQ(settings.GetOCLCImportCharacterSetByIndex(), "");
}

}  // namespace
}  // namespace halvex::import_test
