// Publisher address labels over the stand-in's publisher authorities, from
// a file of record numbers as the cataloguing module's command runs them:
// an unknown number in the middle, Cancel during the first lookup, an empty
// file, and the command's switch.

#include "client/regoffice/publisher_label_print_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "client/cat/cat_modules.h"
#include "client/output/labels/label_printing_progress_form.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/regoffice/regoffice_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/regoffice_demo.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/singleton.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

TLabelPrintingProgressForm* PublisherProgress()
{
    for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
        if (auto* form = dynamic_cast<TLabelPrintingProgressForm*>(ui::Application().GetComponent(i)))
            if (!form->IsReleased()) return form;
    return nullptr;
}

// At every message pump while the labels run: the progress window's count as
// it changes, and Cancel clicked at the first pump when asked to.
class TProgressWatcher : public ui::TForm {
public:
    static constexpr unsigned kLook = 0x8000 + 72;
    TProgressWatcher(ui::TComponent* owner, bool cancel) : ui::TForm(owner), cancel_(cancel) {}
    void MessageHandler(ui::TMessage& message) override
    {
        if (message.Msg != kLook) return ui::TForm::MessageHandler(message);
        if (TLabelPrintingProgressForm* progress = PublisherProgress()) {
            const std::string count = progress->CurrentCountLabel->GetCaption();
            if (Counts.empty() || Counts.back() != count) Counts.push_back(count);
            if (cancel_) {
                cancel_ = false;
                ui::testing::Click(progress->CancelButton);
            }
        }
        PostMessage(kLook);
    }
    Strings Counts;

private:
    bool cancel_;
};

class PublisherLabelTest : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        server::AddDemoPublisherAuthorities(server_->Catalogue());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        ASSERT_TRUE(folders_.Made());
        TSingleton<THalvexIniFile>::Instance().Open(folders_.Root() + "/config/");
        connection_ = regoffice_testing::LogInToRegistrationOffice(*server_, handler_);
        SetConnectionHandler(&handler_);
        std::ofstream(File("PubInput.txt"), std::ios::binary) << "ENGLISH_PUBLISHER_NAME\nENGLISH_MAIN_CONTACT\n";
        TCatalogingRegistryInterface().SetPublisherLabelTemplate(File("PubInput.txt"));
    }
    void TearDown() override
    {
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i) {
            ui::TComponent* component = ui::Application().GetComponent(i);
            if (dynamic_cast<TLabelPrintingProgressForm*>(component) || dynamic_cast<TProgressWatcher*>(component))
                ui::TComponent::Free(component);
        }
        RemovePublisherAddressLabels();
        SetConnectionHandler(nullptr);
        SetCurrentConnectionProvider(nullptr);
        TUiTest::TearDown();
    }
    std::string File(const std::string& name) const { return folders_.Root() + "/" + name; }
    std::string Numbers(const std::string& text)
    {
        std::ofstream(File("numbers.txt"), std::ios::binary) << text;
        return File("numbers.txt");
    }
    Strings Labels() const
    {
        std::ifstream file(File("PubInput.OUT"), std::ios::binary);
        Strings lines;
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static inline server::testing::TTestServer* server_ = nullptr;
    testing_support::TTemporaryUserFolders folders_{"publisher-labels"};
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

// Three numbers, the second unknown (with a Windows line end): labels for
// the first and the third, the count going from 1 to 3.
TEST_F(PublisherLabelTest, AnUnknownNumberMakesNoLabelAndNoCount)
{
    auto* watcher = new TProgressWatcher(&ui::Application(), false);
    watcher->PostMessage(TProgressWatcher::kLook);
    TPublisherAddressLabelPrintManager(connection_)
        .PrintLabels(Numbers(std::string(server::kLotusEnglishNumber) + "\n779999\r\n" +
                             server::kHarbourEnglishNumber + "\n"));
    EXPECT_EQ(Labels(), (Strings{"Lotus Press,Ms Wu Lan", "Harbour House,Ms Olsen"}));
    TLabelPrintingProgressForm* progress = PublisherProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->TotalCountLabel->GetCaption(), "3");
    EXPECT_EQ(progress->CurrentCountLabel->GetCaption(), "3");
    EXPECT_EQ(progress->ProcessingLabel->GetCaption(), "Completed Processing:");
    EXPECT_TRUE(progress->CloseButton->GetEnabled());
    // Never 2: the unknown number is not counted.
    Strings counts = watcher->Counts;
    counts.erase(std::remove(counts.begin(), counts.end(), "0"), counts.end());
    EXPECT_EQ(counts, (Strings{"1", "3"}));
    EXPECT_EQ(Responder().Messages().size(), 0u);
}

// Cancel while the first number is looked up: its label is still made, the
// other numbers make none.
TEST_F(PublisherLabelTest, CancelStopsTheLookupsOfTheLinesNotYetStarted)
{
    auto* watcher = new TProgressWatcher(&ui::Application(), true);
    watcher->PostMessage(TProgressWatcher::kLook);
    TPublisherAddressLabelPrintManager(connection_)
        .PrintLabels(Numbers(std::string(server::kLotusEnglishNumber) + "\n" + server::kHarbourEnglishNumber + "\n" +
                             server::kBambooChineseNumber + "\n"));
    EXPECT_EQ(Labels(), (Strings{"Lotus Press,Ms Wu Lan"}));
    TLabelPrintingProgressForm* progress = PublisherProgress();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->CurrentCountLabel->GetCaption(), "1");
    EXPECT_EQ(progress->ProcessingLabel->GetCaption(), "Cancelled Processing:");
}

// The command: nothing while the switch is off, even with the file there;
// an empty file shows no progress window; with the switch on, the labels.
TEST_F(PublisherLabelTest, TheCataloguingCommandFollowsItsSwitchAndFile)
{
    InstallPublisherAddressLabels();
    TCatModule module(&ui::Application());
    TCatalogingRegistryInterface settings;
    settings.SetPublisherAuthIDFile(Numbers(std::string(server::kHarbourEnglishNumber) + "\n"));
    settings.SetUsePublisherAuthIDFile(false);
    module.CreatePublisherAddressLabelsActionExecute();
    EXPECT_EQ(PublisherProgress(), nullptr);
    EXPECT_TRUE(Labels().empty());

    settings.SetUsePublisherAuthIDFile(true);
    Numbers("");
    module.CreatePublisherAddressLabelsActionExecute();
    EXPECT_EQ(PublisherProgress(), nullptr);

    Numbers(std::string(server::kHarbourEnglishNumber) + "\n");
    module.CreatePublisherAddressLabelsActionExecute();
    EXPECT_EQ(Labels(), (Strings{"Harbour House,Ms Olsen"}));
    ASSERT_NE(PublisherProgress(), nullptr);
    EXPECT_EQ(PublisherProgress()->CurrentCountLabel->GetCaption(), "1");
}

}  // namespace
}  // namespace halvex
