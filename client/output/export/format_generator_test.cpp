// The generation frame: the heading rules, the checks before any window
// opens, the progress window (its texts, its focus, closed again also after
// a failure), Abort pressed during the fetch taking effect at the first
// progress update, the generation inside a caller's window, descriptor files,
// and the format-name translation of the output texts.

#include "client/output/export/format_generator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "client/output/export/export_data_sets.h"
#include "client/output/export/generation_progress.h"
#include "client/output/export/marc_generators.h"
#include "client/output/formatters/text_formatter.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Lines in memory, with what the frame told the formatter.
class TRecordingFormatter : public TTextLinesFormatter {
public:
    void SetHeading(const std::string& heading) override { Calls.push_back("heading " + heading); }
    void SetServerName(const std::string& name) override { Calls.push_back("server " + name); }
    void SetTitle(const std::string& title) override { Calls.push_back("title " + title); }
    void SetBold(bool bold) override { Calls.push_back(bold ? "bold" : "no bold"); }
    void SetOmitPageLine(bool omit) override { Calls.push_back(omit ? "omit page line" : "page line"); }
    void BeginDoc() override
    {
        Calls.push_back("begin");
        TTextLinesFormatter::BeginDoc();
    }
    void BeginSection() override { Calls.push_back("section"); }
    void EndDoc() override
    {
        Calls.push_back("end");
        TTextLinesFormatter::EndDoc();
    }
    void Abort() override
    {
        Calls.push_back("abort");
        TTextLinesFormatter::Abort();
    }
    std::vector<std::string> Calls;
};

// Text lines whose completion the test controls.
class TFetchingText : public TExportText {
public:
    using TExportText::TExportText;
    bool IsComplete() override
    {
        if (OnComplete) OnComplete();
        return Complete;
    }
    std::function<void()> OnComplete;
    bool Complete = true;
};

class TUntitled : public TExportDataSet {
public:
    std::string GetFormatName() const override { return ""; }
    std::string GetTitle() const override { return "the Message Display Window"; }
    TConnection* GetConnection() const override { return nullptr; }
};

std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

using FormatGeneratorTest = ui::testing::TUiTest;

TEST_F(FormatGeneratorTest, TheHeadingRules)
{
    EXPECT_EQ(TFormatGenerator::HeadingOf(TUntitled()), "the Message Display Window");
    EXPECT_EQ(TFormatGenerator::HeadingOf(TExportText({}, "")), "Text from ");
    EXPECT_EQ(TFormatGenerator::HeadingOf(TExportText({}, "Notes")), "Text from Notes");

    auto formatter = std::make_shared<TRecordingFormatter>();
    TFetchingText text({"one", "two"}, "Notes");
    TTextGenerator generator;
    generator.SetDataSet(&text);
    generator.SetFormatter(formatter);
    generator.Generate();
    EXPECT_EQ(formatter->Calls, (std::vector<std::string>{"no bold", "server Local", "heading Text from Notes", "title ",
                                                          "begin", "end"}));
    EXPECT_EQ(formatter->GetLines(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(FormatGeneratorTest, RefusalsComeBeforeAnyWindow)
{
    TTextGenerator generator;
    TUntitled other;
    EXPECT_EQ(ErrorOf([&] { generator.SetDataSet(&other); }), "TTextGenerator: unsupported dataset type TUntitled");
    EXPECT_EQ(ErrorOf([&] { generator.Generate(); }),
              "TFormatGenerator: Attempt to generate a nil dataset.  Please report this error.");
    TExportText text({"one"}, "Notes");
    generator.SetDataSet(&text);
    EXPECT_EQ(ErrorOf([&] { generator.Generate(); }),
              "TFormatGenerator: Attempt to generate to a nil formatter.  Please report this error.");
    EXPECT_EQ(generator.GetProgressForm(), nullptr);
    EXPECT_EQ(ErrorOf([&] { generator.UpdateProgress(); }),
              "TFormatGenerator: Attempt to update non-existant progress indicator.  Please report this error.");
}

TEST_F(FormatGeneratorTest, TheProgressWindowWhileFetchingAndAfterAFailure)
{
    auto formatter = std::make_shared<TRecordingFormatter>();
    TFetchingText text({"one"}, "Notes");
    TTextGenerator generator;
    generator.SetDataSet(&text);
    generator.SetFormatter(formatter);
    ui::TForm* seen = nullptr;
    text.OnComplete = [&] {
        seen = generator.GetProgressForm();
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(seen->GetVisible());
        EXPECT_FALSE(seen->IsModal());
        EXPECT_EQ(seen->GetFormStyle(), ui::TFormStyle::fsStayOnTop);
        EXPECT_EQ(seen->GetCaption(), "Information");
        auto* label = dynamic_cast<ui::TLabel*>(seen->FindComponent("Message"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetCaption(), "Receiving remaining information");
        auto* abort = dynamic_cast<ui::TButton*>(seen->FindComponent("Abort"));
        ASSERT_NE(abort, nullptr);
        EXPECT_EQ(abort->GetCaption(), "Abort");
        EXPECT_EQ(seen->GetActiveControl(), abort);
    };
    generator.Generate();
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(generator.GetProgressForm(), nullptr);

    // An incomplete set: the completion text, the window closed, no document.
    text.Complete = false;
    formatter->Calls.clear();
    EXPECT_EQ(ErrorOf([&] { generator.Generate(); }),
              "TFormatGenerator: Could not retrieve complete printing data.  Please report this error.");
    EXPECT_EQ(generator.GetProgressForm(), nullptr);
    EXPECT_EQ(formatter->Calls, (std::vector<std::string>{"no bold"}));
}

TEST_F(FormatGeneratorTest, AbortDuringTheFetchActsAtTheFirstProgressUpdate)
{
    auto formatter = std::make_shared<TRecordingFormatter>();
    TFetchingText text({"one", "two", "three"}, "Notes");
    TTextGenerator generator;
    generator.SetDataSet(&text);
    generator.SetFormatter(formatter);
    text.OnComplete = [&] {
        dynamic_cast<ui::TButton*>(generator.GetProgressForm()->FindComponent("Abort"))->Click();
        // Nothing happens yet.
        EXPECT_TRUE(formatter->Calls.back() == "no bold");
    };
    generator.Generate();
    EXPECT_TRUE(generator.GetAbortRequested());
    // Aborted right after the document began; the body wrote nothing, and
    // the aborted document is not ended again.
    EXPECT_EQ(formatter->Calls, (std::vector<std::string>{"no bold", "server Local", "heading Text from Notes", "title ",
                                                          "begin", "abort"}));
    EXPECT_TRUE(formatter->GetLines().empty());
    // The next run starts without the old request.
    text.OnComplete = nullptr;
    generator.Generate();
    EXPECT_FALSE(generator.GetAbortRequested());
    EXPECT_EQ(formatter->GetLines().size(), 3u);
}

TEST_F(FormatGeneratorTest, InsideTheCallersWindowASectionOfItsDocument)
{
    auto formatter = std::make_shared<TRecordingFormatter>();
    TExportText text({"one"}, "Notes");
    TTextGenerator generator;
    generator.SetDataSet(&text);
    generator.SetFormatter(formatter);
    auto* window = new TGenerationProgressForm(&ui::Application());
    EXPECT_TRUE(generator.SetUseExternalProgress(true));
    generator.SetProgressForm(window);
    formatter->BeginDoc();
    formatter->Calls.clear();
    generator.Generate();
    EXPECT_EQ(formatter->Calls, (std::vector<std::string>{"no bold", "server Local", "heading Text from Notes", "title ",
                                                          "omit page line", "section", "page line"}));
    EXPECT_EQ(generator.GetProgressForm(), window);
    EXPECT_EQ(window->Message->GetCaption(), formatter->GetProgressText());
    ui::TComponent::Free(window);
}

TEST_F(FormatGeneratorTest, DescriptorFilesWithoutTheirCommentLines)
{
    testing_support::TTemporaryUserFolders folders("descriptor");
    const std::string data = folders.MakeDataFolder("Catalog");
    std::ofstream(data + "/labels.txt") << "** a comment\r\nfirst\r\n*single star stays\r\n**\r\nlast\r\n";
    const std::vector<std::string> expected = {"first", "*single star stays", "last"};
    EXPECT_EQ(TFormatGenerator::ReadDescriptorFile("catalog/LABELS.TXT", ""), expected);
    EXPECT_EQ(TFormatGenerator::ReadDescriptorFile("catalog/none.txt", "catalog/labels.txt"), expected);
    EXPECT_EQ(TFormatGenerator::ReadDescriptorFile(data + "/labels.txt", ""), expected);
    Responder().ExpectMessage(ui::mrOk, "The descriptor files would not open.");
    EXPECT_TRUE(TFormatGenerator::ReadDescriptorFile("none.txt", "other.txt").empty());
    Responder().ExpectMessage(ui::mrOk, "The descriptor file would not open.");
    EXPECT_TRUE(TFormatGenerator::ReadDescriptorFile("none.txt", "none.txt").empty());
    Responder().ExpectMessage(ui::mrOk, "The descriptor file would not open.");
    EXPECT_TRUE(TFormatGenerator::ReadDescriptorFile("../descriptor/x.txt", "../descriptor/x.txt").empty());
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(FormatGeneratorTest, StoredFormatNamesTranslateWithoutRowNumbers)
{
    // A translator as the language table's: in context it puts row numbers in front.
    std::vector<bool> inContext;
    TLanguageTable& table = LanguageTable();  // opened first: it installs a translator of its own
    SetMessageTranslator([&](const std::string&, const std::string& key, const std::string&) -> std::string {
        inContext.push_back(table.InContext);
        if (key == "PSEFullFormat") return table.InContext ? "12 - Vollanzeige" : "Vollanzeige";
        return {};
    });
    LanguageTable().InContext = true;
    EXPECT_EQ(TPSEModule::TranslateFormatName("Full"), "Vollanzeige");
    EXPECT_EQ(TPSEModule::TranslateFormatName("Text"), "");
    EXPECT_EQ(TPSEModule::UntranslateFormatName("Vollanzeige"), "Full");
    EXPECT_EQ(TPSEModule::UntranslateFormatName("Holdings Menu List"), "Holdings Menu List");
    EXPECT_EQ(TPSEModule::UntranslateFormatName("Anything"), "Anything");
    EXPECT_TRUE(LanguageTable().InContext);
    LanguageTable().InContext = false;
    SetMessageTranslator(nullptr);
    ASSERT_FALSE(inContext.empty());
    for (const bool rows : inContext) EXPECT_FALSE(rows);
    EXPECT_EQ(GetPSEText("PSEMARCBinaryFormat"), "MARC (Binary)");
    EXPECT_EQ(PSEMessageTable().GetCount(), 45);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

TEST(ExportDataSets, ListsAndCombinedSets)
{
    std::vector<std::unique_ptr<TObject>> records;
    records.push_back(std::make_unique<TObject>());
    TObject* first = records.front().get();
    TExportRecordList list(std::move(records), nullptr);
    EXPECT_EQ(list.GetRecordCount(), 1);
    EXPECT_EQ(list.GetRecord(0), first);
    EXPECT_EQ(ErrorOf([&] { list.GetRecord(1); }), "Acqz Export Records: Data out of range");
    EXPECT_EQ(list.GetServerName(), "Local");
    EXPECT_EQ(TFormatGenerator::HeadingOf(list), "");

    std::vector<std::shared_ptr<TExportDataSet>> tabs = {std::make_shared<TExportText>(std::vector<std::string>{}, "a"),
                                                         std::make_shared<TUntitled>()};
    TExportDataSet* second = tabs[1].get();
    TExportCombinedData combined(std::move(tabs), nullptr, 1);
    EXPECT_EQ(combined.GetCount(), 2);
    EXPECT_EQ(combined.GetDataSet(1), second);
    EXPECT_EQ(combined.GetDataSet(2), nullptr);
    EXPECT_EQ(combined.GetDataSet(-1), nullptr);
    EXPECT_EQ(combined.GetTabIndex(), 1);
    EXPECT_TRUE(combined.IsComplete());
    EXPECT_FALSE(combined.IsRetrieving());
}

}  // namespace
}  // namespace halvex
