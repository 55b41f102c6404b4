/*
 * Exercises the label set through its public methods against files in a data folder that the
 * fixture creates, in both the record form and the text form. Many of the tests start from the
 * same small bilingual set, built through the editing calls. Persistence is checked either by
 * opening a second set on the saved file, or by reading the raw text or the stored MARC record to
 * pin down the exact layout. That starting set addresses labels and languages by position, so it
 * has to be applied to a set that is still empty.
 */
#include "client/protocol/records/catalogue/marc_labels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/record_file.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

// A settings store and a data folder of the test's own.
class LabelsTest : public testing_support::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // A fatal assertion in the base returns from the base's SetUp only; without this check the
        // code would carry on with a half-built fixture.
        if (HasFatalFailure()) return;
        // The label files live in data/Catalog; the base restores the variable.
        setenv("HALVEX_DATA_DIR", (dir_ + "/data").c_str(), 1);
        // Creates both levels at once. Opening a file for writing does not create its folder, so
        // label files could not be written without this.
        std::filesystem::create_directories(dir_ + "/data/Catalog");
    }

    std::string Path(const std::string& name) const { return dir_ + "/data/Catalog/" + name; }

    // Binary mode leaves line ends as stored, so expectations can include the exact "\n". A file
    // that cannot be opened reads as an empty string.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The temporary stream is flushed and closed when the statement ends, so the file is complete
    // before a label set opens it. Binary mode keeps "\r\n" as given.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A label set with the default language and one more.
    static void Fill(TMARCLabels& labels) {
        // Positions 0 and 1 below are those of the two new labels only if the set had none before.
        labels.AddLabel();
        labels.SetLabelTag(0, "245");
        labels.SetLabelSubfield(0, "a");
        labels.SetLabelRepeatable(0, "NR");
        labels.SetLabelText(0, "Title");
        labels.AddLabel();
        labels.SetLabelTag(1, "650");
        labels.SetLabelSubfield(1, "a");
        labels.SetLabelRepeatable(1, "R");
        labels.SetLabelText(1, "Subject");
        labels.SetIndicator1Name("245", "Added entry");
        labels.SetIndicator1Values("245", {"0 - No", "1 - Yes"});
        // The new language lands at position 1, behind the default language, and is renamed there.
        labels.AddLanguage();
        labels.RenameLanguage(1, "French (France)");
        // The lower-case name shows that selection ignores case. French stays selected when this
        // helper returns, so tests that look at default texts have to select "Default" first.
        labels.SelectLanguage("french (france)");
        labels.SetLabelText(0, "Titre");
        labels.SetLabelText(1, "Sujet");
    }

};

TEST_F(LabelsTest, LookupFallsBackToTagAndSubfield) {
    TMARCLabels labels(Path("Labels.rec"));
    EXPECT_EQ(labels.GetLabel(245, 'a'), "Tag 245, Subfield a");
    // Tag 8 is padded to three digits, and the subfield is left out although one was passed: tags
    // below 010 are MARC control fields, which have none.
    EXPECT_EQ(labels.GetLabel(8, 'a'), "Tag 008");
    EXPECT_FALSE(labels.IsRepeatable(245, 'a'));
    Fill(labels);
    labels.SetLabelSubfield(1, "ax");  // only the first character counts
    EXPECT_EQ(labels.GetLabel(650, 'a'), "Sujet");
    EXPECT_EQ(labels.GetLabel(650, 'x'), "Tag 650, Subfield x");
    EXPECT_TRUE(labels.IsRepeatable(650, 'a'));
    // An unknown name does not raise; the selection goes to position 0 and lookups give the
    // default texts again.
    labels.SelectLanguage("Klingon");
    EXPECT_EQ(labels.GetCurrentLanguage(), 0);
    EXPECT_EQ(labels.GetLabel(245, 'a'), "Title");
    EXPECT_EQ(labels.CurrentLanguageName(), "Default");
}

TEST_F(LabelsTest, RecordFormRoundTripKeepsTwoLanguages) {
    {
        // The inner scope ends this set's life before the second one opens, so what the second one
        // returns must come from the file.
        TMARCLabels labels(Path("Labels.rec"));
        Fill(labels);
        EXPECT_FALSE(labels.GetSaved());
        ASSERT_TRUE(labels.Save());
        EXPECT_TRUE(labels.IsRecordForm());
        EXPECT_TRUE(labels.GetSaved());
    }
    TMARCLabels labels(Path("labels.rec"));  // found whatever its case
    EXPECT_TRUE(labels.IsRecordForm());
    EXPECT_EQ(labels.LanguageNames(), (std::vector<std::string>{"Default", "French (France)"}));
    EXPECT_EQ(labels.LabelTexts(), (std::vector<std::string>{"Title", "Subject"}));
    labels.SelectLanguage("French (France)");
    EXPECT_EQ(labels.GetLabel(245, 'a'), "Titre");
    EXPECT_EQ(labels.GetIndicator1Values("245"), (std::vector<std::string>{"0 - No", "1 - Yes"}));
}

TEST_F(LabelsTest, RecordFormLanguageWithFewerFieldsGivesTheFallback) {
    // 050 names one language, which translates only the first of two labels.
    auto record = MakePartial<TMARCRec>();
    // Blank indicators mark the default language's definitions, and "1 " marks the texts of the
    // first language named in 050. A translation carries no tag, so it belongs to a label by
    // order: "Titel" goes with the first definition, 245 $a.
    record->AppendTag("050", "  ", "\\a Deutsch");
    record->AppendTag("100", "  ", "\\a Title \\b 245 \\c a \\d NR");
    record->AppendTag("100", "  ", "\\a Subject \\b 650 \\c a \\d R");
    record->AppendTag("100", "1 ", "\\a Titel");
    SaveToFile(*record, Path("Labels.rec"), false);
    TMARCLabels labels(Path("Labels.rec"));
    labels.SelectLanguage("Deutsch");
    EXPECT_EQ(labels.GetLabel(245, 'a'), "Titel");
    // The missing translation gives the generic text, not the default language's "Subject".
    EXPECT_EQ(labels.GetLabel(650, 'a'), "Tag 650, Subfield a");
}

TEST_F(LabelsTest, ThirdLanguageTurnsTheSetIntoText) {
    TMARCLabels labels(Path("Labels.rec"));
    Fill(labels);
    ASSERT_TRUE(labels.Save());
    // This is the third language, one more than the record form can hold, so the next save has to
    // change form.
    labels.AddLanguage();
    std::string shown;
    labels.OnInformation = [&](const std::string& text) { shown = text; };
    ASSERT_TRUE(labels.Save());
    EXPECT_FALSE(labels.IsRecordForm());
    EXPECT_EQ(labels.GetFileName(), Path("labels.txt"));
    EXPECT_EQ(TCatalogingRegistryInterface().GetLabelSourceFile(), Path("labels.txt"));
    EXPECT_NE(shown.find("converted from a .rec format to a .txt format"), std::string::npos);
    const std::string text = ReadAll(Path("labels.txt"));
    EXPECT_EQ(text.substr(0, text.find('\n')), "LANGUAGE$Default$0$French (France)$1$New Language$2");
    EXPECT_NE(text.find("LABEL$Bib$0$Title$245$a$NR\n"), std::string::npos);
    EXPECT_NE(text.find("LABEL$Bib$1$Titre\n"), std::string::npos);
    // The two closing "$" stand for the empty name and the empty values of the second indicator.
    EXPECT_NE(text.find("INDICATOR$Bib$0$245$Added entry$0 - No,1 - Yes$$\n"), std::string::npos);

    // The settings now name the text file.
    TMARCLabels reopened;
    EXPECT_FALSE(reopened.IsRecordForm());
    EXPECT_EQ(reopened.LanguageCount(), 3);
    reopened.SelectLanguage("New Language");
    // No text was ever set for this language, yet it answers with the default's "Title".
    EXPECT_EQ(reopened.GetLabel(245, 'a'), "Title");
}

TEST_F(LabelsTest, SeparatorsInValuesSurviveSaveAndReload) {
    // Covers each escaped character, alone and combined. The last value is the three characters
    // \$, and is written to the text form as \\\$\, because each of them gets its own backslash.
    const std::vector<std::string> values = {"a$b", "c,d", "back\\slash", "C:\\names", "\\$,"};
    for (const std::string name : {"labels.txt", "Labels.rec"}) {
        {
            TMARCLabels labels(Path(name));
            labels.AddLabel();
            labels.SetLabelTag(0, "245");
            labels.SetLabelText(0, "Price $ or, cost \\ total");
            labels.SetIndicator2Name("245", "Non$filing, chars");
            labels.SetIndicator2Values("245", values);
            ASSERT_TRUE(labels.Save()) << name;
        }
        TMARCLabels labels(Path(name));
        EXPECT_EQ(labels.LabelTexts(), (std::vector<std::string>{"Price $ or, cost \\ total"})) << name;
        EXPECT_EQ(labels.GetLabelTag(0), "245") << name;
        EXPECT_EQ(labels.GetIndicator2Name("245"), "Non$filing, chars") << name;
        EXPECT_EQ(labels.GetIndicator2Values("245"), values) << name;
    }
}

TEST_F(LabelsTest, TextFilesWithoutEscapesRead) {
    // The French label line comes before the definition it translates, so reading must not depend
    // on the default language's lines coming first.
    Write(Path("labels.txt"),
          "LANGUAGE$Default$0$French (France)$1\r\n"
          "LABEL$Bib$1$Titre\r\n"
          "LABEL$Bib$0$Title$245$a$NR\r\n"
          "LABEL$Auth$0$Heading C:\\names$100$a$R\r\n"
          "INDICATOR$Bib$1$245$Vedette$0 Non,1 Oui$Car.$0,1,2\r\n");
    TMARCLabels labels(Path("labels.txt"));
    // Loading does not count as a change.
    EXPECT_TRUE(labels.GetSaved());
    labels.SelectLanguage("French (France)");
    EXPECT_EQ(labels.GetLabel(245, 'a'), "Titre");
    EXPECT_EQ(labels.GetIndicator1Values("245"), (std::vector<std::string>{"0 Non", "1 Oui"}));
    EXPECT_EQ(labels.GetIndicator2Values("245"), (std::vector<std::string>{"0", "1", "2"}));
    labels.SetCurrentFormat(1);
    labels.SelectLanguage("Default");
    // The single backslash stands before "n", which is not a separator, so it is kept as a
    // character.
    EXPECT_EQ(labels.GetLabel(100, 'a'), "Heading C:\\names");
    EXPECT_THROW(labels.SetCurrentFormat(3), Exception);
}

TEST_F(LabelsTest, DeletingALanguage) {
    for (const std::string name : {"Labels.rec", "labels.txt"}) {
        TMARCLabels labels(Path(name));
        Fill(labels);
        labels.AddLanguage();
        labels.RenameLanguage(2, "Second");
        labels.AddLanguage();
        labels.RenameLanguage(3, "Third");
        labels.SelectLanguage("Third");
        labels.SetLabelText(0, "Third title");
        // Removes "Second"; "Third" moves from position 3 to position 2, hence the new selection
        // by name below.
        labels.DeleteLanguage(2);
        EXPECT_EQ(labels.LanguageNames(), (std::vector<std::string>{"Default", "French (France)", "Third"})) << name;
        labels.SelectLanguage("Third");
        EXPECT_EQ(labels.GetLabel(245, 'a'), "Third title") << name;
        if (name == "labels.txt") {
            // Text form: the codes stay as they were.
            ASSERT_TRUE(labels.Save());
            const std::string text = ReadAll(Path("labels.txt"));
            EXPECT_EQ(text.substr(0, text.find('\n')), "LANGUAGE$Default$0$French (France)$1$Third$3");
            EXPECT_NE(text.find("LABEL$Bib$3$Third title\n"), std::string::npos);
        } else {
            // Record form: three languages go to the text form, numbered by position.
            labels.ConvertToText();
            ASSERT_TRUE(labels.SaveAsText());
            const std::string text = ReadAll(Path("labels.txt"));
            EXPECT_EQ(text.substr(0, text.find('\n')), "LANGUAGE$Default$0$French (France)$1$Third$2");
            EXPECT_NE(text.find("LABEL$Bib$2$Third title\n"), std::string::npos);
            // The next round opens this same name and needs an empty set, otherwise the positions
            // used by the helper would meet the labels saved here.
            std::filesystem::remove(Path("labels.txt"));
        }
    }
}

TEST_F(LabelsTest, RecordFormLanguageNumbersFollowPositions) {
    {
        TMARCLabels labels(Path("Labels.rec"));
        Fill(labels);
        labels.AddLanguage();
        labels.RenameLanguage(2, "Second");
        // Deleting French leaves two languages, so the set still fits the record form, and
        // "Second" moves to position 1. Its texts must then be stored under indicator 1, with
        // nothing left under 2.
        labels.DeleteLanguage(1);
        labels.SelectLanguage("Second");
        labels.SetLabelText(0, "Zweiter");
        ASSERT_TRUE(labels.Save());
        EXPECT_TRUE(labels.IsRecordForm());
    }
    auto record = MakePartial<TMARCRec>();
    ReadFromFile(*record, Path("Labels.rec"), 0);
    // The record model keeps indicators without their trailing blank.
    ASSERT_NE(record->FindTagByIndicators(100, "1", 0), nullptr);
    EXPECT_EQ(record->FindTagByIndicators(100, "1", 0)->GetSubfield('a', 0), "Zweiter");
    EXPECT_EQ(record->FindTagByIndicators(100, "2", 0), nullptr);
}

TEST_F(LabelsTest, ValidateReportsTheFirstProblem) {
    // Each case changes label 0, "Title", and leaves label 1 at 650 $a. So 650 with "a" collides
    // with label 1, while 008 passes without a subfield where 245 does not.
    struct Case {
        std::string tag;
        std::string subfield;
        std::string problem;
    } cases[] = {
        {"245", "", "Bibliographic: Title. A target subfield is missing."},
        {"008", "", "No Error"},
        {"000", "a", "Bibliographic: Title. A valid target tag number is missing."},
        {"", "a", "Bibliographic: Title. A valid target tag number is missing."},
        {"650", "a", "Bibliographic: Title - 650a. The same target tag number and subfield as another label in the "
                     "same format."},
    };
    for (const Case& c : cases) {
        TMARCLabels labels(Path("Labels.rec"));
        Fill(labels);
        // The expected messages quote the default texts, and the helper leaves French selected.
        labels.SelectLanguage("Default");
        labels.SetLabelTag(0, c.tag);
        labels.SetLabelSubfield(0, c.subfield);
        EXPECT_EQ(labels.Validate(), c.problem) << c.tag << c.subfield;
    }
    TMARCLabels text(Path("labels.txt"));
    Fill(text);
    text.SelectLanguage("Default");
    text.SetLabelTag(0, "650");
    // The text form names the later label.
    EXPECT_EQ(text.Validate(), "Bibliographic: Subject - 650a. The same target tag number and subfield as another "
                               "label in the same format.");
}

TEST_F(LabelsTest, RecordSaveDropsIndicatorsOfTagsWithoutLabels) {
    {
        TMARCLabels labels(Path("Labels.rec"));
        Fill(labels);
        // No label uses tag 999, so its indicators are gone after the save, while those of 245,
        // which has a label, remain.
        labels.SetIndicator1Name("999", "Orphan");
        ASSERT_TRUE(labels.Save());
    }
    TMARCLabels labels(Path("Labels.rec"));
    EXPECT_EQ(labels.GetIndicator1Name("999"), "");
    EXPECT_EQ(labels.GetIndicator1Name("245"), "Added entry");
}

TEST_F(LabelsTest, FailedTextSaveReportsAndStaysUnsaved) {
    // The folder is never created, so opening gives an empty set without raising, and the later
    // write must fail.
    TMARCLabels labels(dir_ + "/missing-folder/labels.txt");
    labels.AddLabel();
    std::string error;
    labels.OnError = [&](const std::string& text) { error = text; };
    // The failure comes back as false plus the error event, not as an exception, and the set still
    // counts as unsaved.
    EXPECT_FALSE(labels.Save());
    EXPECT_FALSE(labels.GetSaved());
    EXPECT_EQ(error, "There was a problem saving the label file.  Please contact Ovel Development.");
}

TEST_F(LabelsTest, DefaultFileFromTheSettings) {
    // The test stores no label file setting, so the default name applies. Even with no labels
    // loaded, the set holds one language, the default.
    TMARCLabels labels;
    EXPECT_EQ(labels.GetFileName(), TCatalogingRegistryInterface::GetDefaultLabelSourceFile());
    EXPECT_TRUE(labels.IsRecordForm());
    EXPECT_EQ(labels.LanguageCount(), 1);
}

}  // namespace
}  // namespace halvex
