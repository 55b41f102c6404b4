// The request wrapper: the values of its bookmarks over their edge cases,
// the filled document as the office suite gets it (stand-ins for soffice and
// lp on PATH), a template without a bookmark or none at all, no office
// suite, the template that ships, and a check-in on the stand-in with
// "Print Request Wrapper" ticked.

#include "client/circ/setup/wrapper_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "client/circ/desk/checkin_form.h"
#include "client/circ/desk/checkin_services.h"
#include "client/circ/desk/checkin_test_support.h"
#include "client/circ/receipts/receipt_replies_test_support.h"
#include "client/circ/receipts/receipts_test_support.h"
#include "client/protocol/circ/checkin_messages.h"
#include "platform/ui/std_ctrls.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/data_path.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using namespace ui;
using namespace ui::testing;
using receipts_test::MakeCkInReply;
using receipts_test::TCkInReplyFields;
using receipts_test::TRequestFields;
using wordproc_testing::Slurp;

const std::string kProblem = "Sorry, there was a problem printing the requested wrapper.";
const std::string kMissing = "Sorry, the requested wrapper cannot be printed because the template file is missing.";

std::unique_ptr<TXarCkInResponse> ReplyWith(const TRequestFields& request)
{
    TCkInReplyFields fields;
    fields.Status = 4705;
    fields.Request = request;
    return MakeCkInReply(fields);
}

class WrapperTest : public receipts_test::TReceiptTest {
protected:
    void SetUp() override
    {
        TReceiptTest::SetUp();
        root_ = GetUserDataFolder();
        fs::create_directories(root_);
        fakes_ = std::make_unique<wordproc_testing::TFakePrograms>(root_ + "/fake");
        fakes_->Office();
        fakes_->Lp();
    }
    void TearDown() override
    {
        fakes_.reset();
        TReceiptTest::TearDown();
    }
    // A template with every bookmark but those left out, each holding "?".
    std::string Template(const std::set<std::string>& without = {})
    {
        std::string paragraphs;
        for (const std::string& name : TWrapperManager::BookmarkNames())
            if (!without.count(name)) paragraphs += wordproc_testing::RangeBookmark(name, "?");
        const std::string path = root_ + "/requestwrapper.odt";
        EXPECT_TRUE(wordproc_testing::WriteOdtText(path, wordproc_testing::ContentXml(paragraphs)));
        return path;
    }
    // The text of each bookmark in the document soffice was given.
    std::map<std::string, std::string> Converted()
    {
        std::map<std::string, std::string> texts;
        const std::string xml = ReadConverted();
        for (const std::string& name : TWrapperManager::BookmarkNames()) {
            const std::string start = "<text:bookmark-start text:name=\"" + name + "\"/>";
            const size_t at = xml.find(start);
            if (at == std::string::npos) continue;
            const size_t from = at + start.size();
            texts[name] = xml.substr(from, xml.find("<text:bookmark-end", from) - from);
        }
        return texts;
    }
    std::string ReadConverted()
    {
        TOdfTextDocument document;
        document.Open(Log("converted.odt"));
        return document.ContentXml();
    }
    std::string Log(const std::string& name) const { return fakes_->Log() + "/" + name; }

    std::string root_;
    std::unique_ptr<wordproc_testing::TFakePrograms> fakes_;
    receipts_test::TReceiptsConnection connection_;
};

TEST_F(WrapperTest, TheValuesOfTheBookmarks)
{
    struct TCase {
        const char* Name;
        const char* Card;
        int Pickup;
        TDateTime Expires;
        const char* Letters;
        const char* Initial;
        const char* Digits;
        const char* Location;
        const char* Month;
        const char* Day;
    };
    const TCase cases[] = {
        {"Hill, Hana", "21234000567890", 10001, EncodeDate(2027, 3, 7), "HIL", "H", "7890", "Branch Library", "3", "7"},
        {"Bo", "123", 10000, EncodeDate(2026, 12, 24), "BO ", "", "123 ", "Main Library", "12", "24"},
        {"Prince", "", 555, 0, "PRI", "", "    ", "555", "", ""},
        {"Ng,Al", "1234", -1, 0, "NG,", "l", "1234", "-1", "", ""},
        {"Hill, ", "A1", 10001, 0, "HIL", "", "A1  ", "Branch Library", "", ""},
        {"éva, Öz", "Ø12345", 10001, 0, "éVA", "Ö", "2345", "Branch Library", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRequestFields fields;
        fields.PatronName = c.Name;
        fields.PatronBarcode = c.Card;
        fields.Pickup = c.Pickup;
        fields.Expires = c.Expires;
        const auto reply = ReplyWith(fields);
        const TXarCircCkinRequestInfo* request = reply->RequestInfo();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(TWrapperManager::GetPatronLetters(request), c.Letters);
        EXPECT_EQ(TWrapperManager::GetFirstNameInitial(request), c.Initial);
        EXPECT_EQ(TWrapperManager::GetCardDigits(request), c.Digits);
        EXPECT_EQ(TWrapperManager::GetPickupLocationName(request, &connection_), c.Location);
        EXPECT_EQ(TWrapperManager::GetPullDateMonth(request), c.Month);
        EXPECT_EQ(TWrapperManager::GetPullDateDay(request), c.Day);
        EXPECT_EQ(TWrapperManager::GetPickupLocationName(request, nullptr), "");
    }
    // Without a request part.
    EXPECT_EQ(TWrapperManager::GetPatronLetters(nullptr), "   ");
    EXPECT_EQ(TWrapperManager::GetCardDigits(nullptr), "    ");
    EXPECT_EQ(TWrapperManager::GetPickupLocationName(nullptr, &connection_), "");
    EXPECT_EQ(TWrapperManager::GetPullDateMonth(nullptr), "");
    EXPECT_EQ(TWrapperManager::GetFirstNameInitial(nullptr), "");
}

TEST_F(WrapperTest, TitlesAreCutByCharacters)
{
    const std::string ascii45(45, 'a');
    const std::string accented = "Caf\xC3\xA9 society and its many friends";  // 33 characters
    const std::pair<std::string, std::string> cases[] = {
        {ascii45, std::string(40, 'a') + "..."},
        {std::string(40, 'b'), std::string(40, 'b')},
        {accented, "Caf\xC3\xA9 society and its..."},
        {"Caf\xC3\xA9 twenty chars..", "Caf\xC3\xA9 twenty chars.."},
        {"", ""},
    };
    for (const auto& [title, cut] : cases) EXPECT_EQ(TWrapperManager::GetRequestTitle(title), cut) << title;
}

// The document soffice is given holds each value at its bookmark, a title
// with markup as literal text; lp gets the PDF.
TEST_F(WrapperTest, TheFilledDocumentGoesToThePrinter)
{
    TRequestFields fields;
    fields.PatronName = "Hill, Hana";
    fields.PatronBarcode = "21234000567890";
    fields.Pickup = 10001;
    fields.Expires = EncodeDate(2027, 3, 7);
    const auto reply = ReplyWith(fields);
    TWrapperManager::PrintWrapperFrom(Template(), reply->RequestInfo(), "Cats <&> Dogs", "39000001", &connection_);
    EXPECT_TRUE(Responder().Messages().empty());
    const std::map<std::string, std::string> expected = {
        {"PATRON_FIRST_NAME_CHAR", "H"}, {"PATRON_FIRST_CHAR", "H"},   {"PATRON_SECOND_CHAR", "I"},
        {"PATRON_THIRD_CHAR", "L"},      {"CARD_ONE", "7"},            {"CARD_TWO", "8"},
        {"CARD_THREE", "9"},             {"CARD_FOUR", "0"},           {"PULL_DATE_MONTH", "3"},
        {"PULL_DATE_DAY", "7"},          {"PICKUP_LOC", "Branch Library"}, {"REQUEST_TITLE", "Cats &lt;&amp;&gt; Dogs"},
        {"REQUEST_ITEM_BARCODE", "39000001"},
    };
    EXPECT_EQ(Converted(), expected);
    EXPECT_EQ(Slurp(Log("printed")), "PDF of requestwrapper");

    // A name without a comma leaves the template's text for the initial.
    fields.PatronName = "Prince";
    fields.Expires = 0;
    TWrapperManager::PrintWrapperFrom(Template(), ReplyWith(fields)->RequestInfo(), "T", "1", &connection_);
    const std::map<std::string, std::string> prince = Converted();
    EXPECT_EQ(prince.at("PATRON_FIRST_NAME_CHAR"), "?");
    EXPECT_EQ(prince.at("PATRON_FIRST_CHAR"), "P");
    EXPECT_EQ(prince.at("PULL_DATE_MONTH"), "");
}

TEST_F(WrapperTest, WhatStopsAWrapper)
{
    const auto reply = ReplyWith({});
    // A bookmark missing: the message, and nothing goes to the office suite.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, kProblem);
    TWrapperManager::PrintWrapperFrom(Template({"CARD_FOUR"}), reply->RequestInfo(), "T", "1", &connection_);
    Responder().VerifyAndClear();
    EXPECT_FALSE(fs::exists(Log("soffice.args")));
    // No template.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, kMissing);
    TWrapperManager::PrintWrapperFrom(std::nullopt, reply->RequestInfo(), "T", "1", &connection_);
    Responder().VerifyAndClear();
    // A template that is no document.
    const std::string broken = root_ + "/broken.odt";
    std::ofstream(broken) << "not a zip";
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, kProblem);
    TWrapperManager::PrintWrapperFrom(broken, reply->RequestInfo(), "T", "1", &connection_);
    Responder().VerifyAndClear();
    EXPECT_FALSE(fs::exists(Log("soffice.args")));
    // No office suite on this workstation: the filled wrapper is kept.
    fs::remove(root_ + "/fake/bin/soffice");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              kProblem + "\n\nsoffice (LibreOffice) is not installed. It is kept as \"" + root_ +
                                  "/Unprinted/requestwrapper.odt\".");
    TWrapperManager::PrintWrapperFrom(Template(), reply->RequestInfo(), "T", "1", &connection_);
    Responder().VerifyAndClear();
}

// The template that ships has every bookmark, and the data folders find it
// under its ".dot" name's twin.
TEST_F(WrapperTest, TheShippedTemplateHasEveryBookmark)
{
    const auto path = TWrapperManager::TemplatePath();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(fs::path(*path).filename(), "requestwrapper.odt");
    TOdfTextDocument document;
    ASSERT_TRUE(document.Open(*path)) << document.Error();
    const std::vector<std::string> names = document.GetBookmarkNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              std::set<std::string>(TWrapperManager::BookmarkNames().begin(), TWrapperManager::BookmarkNames().end()));
}

// A held item checked in on the stand-in with "Print Request Wrapper"
// ticked: the wrapper printer the program installs gets the reply's
// request part and the window's connection.
TEST_F(WrapperTest, ACheckInWithTheWrapperTickedPrintsIt)
{
    Template();
    checkin_testing::TCheckInDesk desk;
    ASSERT_TRUE(desk.LogIn("alice", "secret"));
    SetCheckInClock([] { return checkin_testing::kDeskNow; });
    SetCheckInWrapperPrinter(MakeRequestWrapperPrinter());
    auto* window = Create<TCircCkInForm>(&Application());
    window->Show();
    ProcessEvents();
    window->PrintWrapperCheckbox->SetChecked(true);
    Type(window->ItemNumEdit, "CIN-HELD");
    PressKey(window->ItemNumEdit, vk::Return);
    ProcessEvents();
    const std::map<std::string, std::string> texts = Converted();
    SetCheckInWrapperPrinter(nullptr);
    SetCheckInClock(nullptr);
    TComponent::Free(window);
    ASSERT_EQ(texts.size(), TWrapperManager::BookmarkNames().size()) << Slurp(Log("soffice.args"));
    // The stand-in's requester, Hana Hill (no comma) with card P0008, picks
    // up at the desk a week from now.
    EXPECT_EQ(texts.at("PATRON_FIRST_CHAR") + texts.at("PATRON_SECOND_CHAR") + texts.at("PATRON_THIRD_CHAR"), "HAN");
    EXPECT_EQ(texts.at("PATRON_FIRST_NAME_CHAR"), "?");
    EXPECT_EQ(texts.at("CARD_ONE") + texts.at("CARD_TWO") + texts.at("CARD_THREE") + texts.at("CARD_FOUR"), "0008");
    EXPECT_EQ(texts.at("PULL_DATE_MONTH") + "/" + texts.at("PULL_DATE_DAY"), "12/22");
    EXPECT_EQ(texts.at("PICKUP_LOC"), "Main Library");
    EXPECT_EQ(texts.at("REQUEST_ITEM_BARCODE"), "CIN-HELD");
}

}  // namespace
}  // namespace halvex
