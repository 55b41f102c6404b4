// The card screen preview on a real X server (run under xvfb-run): a
// screenshot of each tab, written beside the build output, and the main path
// by real keys from FullGrid: Ctrl+Tab to the MARC tab, Down to the 856,
// Enter opens its address (through a recorded shell), Esc closes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "client/cat/card_preview_form.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/view_builtin.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

TPartialPtr<TMARCRec> Record(const std::vector<TViewRow>& rows, char type) {
    std::string text = BuildViewRecordText(rows);
    // Set before parsing, since the kind of record comes from the text: 'a' for the book, 'P' for
    // the patron.
    text[6] = type;
    text[7] = 'm';
    return TMARCRecFactory::CreateRecord(text, kMARC21RecordSyntax);
}

TPartialPtr<TMARCRec> Book() {
    return Record({{"001", "  ", {{'a', "4711"}}},
                   {"100", "1 ", {{'a', "Smith, Ann,"}, {'d', "1950-"}}},
                   {"245", "10", {{'a', "Cats of the city :"}, {'b', "a field guide /"}, {'c', "by Ann Smith."}}},
                   {"260", "  ", {{'a', "London :"}, {'b', "Faber,"}, {'c', "1999."}}},
                   {"650", " 0", {{'a', "Cats"}, {'x', "Identification."}}},
                   {"856", "40", {{'u', "https://example.org/cats"}}}},
                  'a');
}

// ShowPreview keeps its window to itself, so the script steps find it among the application's
// forms. The result is null before the window shows and after it closes, and the last test relies
// on that.
TCardPreviewForm* OpenPreview() {
    for (ui::TForm* form : ui::Application().Forms())
        if (auto* preview = dynamic_cast<TCardPreviewForm*>(form); preview && preview->GetVisible()) return preview;
    return nullptr;
}

void Shoot(const std::string& file) {
    TCardPreviewForm* form = OpenPreview();
    // A failed ASSERT leaves only this function; the script goes on to its Escape, so the modal
    // window still closes.
    ASSERT_NE(form, nullptr);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot)) << file;
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + file)) << file;
}

// Takes a pointer to member because the script is written before the window exists; the tab is
// looked up only when the step runs.
void ShowPage(ui::TTabSheet* TCardPreviewForm::*page) {
    if (TCardPreviewForm* form = OpenPreview()) form->RecordViewPage->SetActivePage(form->*page);
}

class CardPreviewXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // ShowPreview blocks until the window closes. If a key gets lost, SIGALRM ends the process
        // after 90 seconds instead of letting the run hang; TearDown cancels the timer.
        alarm(90);
        RegisterTypedTagClasses();
        ui::SetShellOpenHandler([this](const std::string& url) {
            Opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        ui::SetShellOpenHandler(nullptr);
        alarm(0);
    }
    std::vector<std::string> Opened;
};

TEST_F(CardPreviewXvfb, ScreenshotOfEachTab) {
    auto book = Book();
    TKeyScript script;
    script.WaitForWindow("Card Screen Preview")
        .Pause(300)
        .Do([] { Shoot("card_preview_full.png"); })
        .Do([] { ShowPage(&TCardPreviewForm::MARCSheet); })
        .Pause(300)
        .Do([] { Shoot("card_preview_marc.png"); })
        .Keys("Escape");
    // The script has to be running before ShowPreview, which does not return until the closing
    // Escape has been handled. Started afterwards, its steps would never be reached.
    script.Start();
    TCardPreviewForm::ShowPreview(book.get(), nullptr);
    EXPECT_TRUE(script.Finish());

    // The patron needs a second script, as the first one ended with its window.
    auto patron = Record({{"100", "  ", {{'a', "Smith, Ann"}}}, {"015", "  ", {{'a', "21234"}}}}, 'P');
    TKeyScript again;
    again.WaitForWindow("Card Screen Preview")
        .Pause(300)
        .Do([] { Shoot("card_preview_patron_card.png"); })
        .Do([] { ShowPage(&TCardPreviewForm::PatronMARCSheet); })
        .Pause(300)
        .Do([] { Shoot("card_preview_patron_marc.png"); })
        .Keys("Escape");
    again.Start();
    TCardPreviewForm::ShowPreview(patron.get(), nullptr);
    EXPECT_TRUE(again.Finish());
}

TEST_F(CardPreviewXvfb, KeysFromTheCardToTheWebAddressAndClose) {
    auto book = Book();
    TKeyScript script;
    // Six Downs lead from the leader in row 0 to the 856 in row 6, which holds because no field of
    // this book is long enough to be split. The script waits for the address before Escape, so the
    // window cannot close ahead of the click. A field added to Book() needs one more Down.
    script.WaitForWindow("Card Screen Preview")
        .ExpectFocus("FullGrid")
        .Keys("ctrl+Tab")
        .ExpectFocus("MARCGrid")
        .WaitFor("the MARC tab", [] { return OpenPreview() && OpenPreview()->RecordViewPage->GetActivePage() ==
                                                                    OpenPreview()->MARCSheet; })
        // LDR, 001, 100, 245, 260, 650, 856.
        .Keys("Down Down Down Down Down Down")
        .Keys("Return")
        .WaitFor("the address opened", [this] { return !Opened.empty(); })
        .Keys("Escape");
    script.Start();
    TCardPreviewForm::ShowPreview(book.get(), nullptr);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(Opened, std::vector<std::string>{"https://example.org/cats"});
    // No visible preview is left once ShowPreview has returned.
    EXPECT_EQ(OpenPreview(), nullptr);
}

}  // namespace
}  // namespace halvex
