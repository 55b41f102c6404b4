// TViewFactory against real servers: the stand-in server on loopback (as
// alice, with the demo views 20001 and 20003 among its parameters) and
// yaz-ztest (a foreign server: record files from the data folder).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/views/marc_combiners.h"
#include "client/views/marc_view.h"
#include "client/views/view.h"
#include "client/views/view_builtin.h"
#include "client/views/view_combiner_test_support.h"
#include "server/catalogue.h"
#include "server/halvex_server.h"
#include "server/parameter_table.h"
#include "server/password.h"
#include "server/test_passwords.h"
#include "utilities/language/language_test_support.h"
#include "utilities/singleton.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex {
namespace {

// Stands in for the user: hands over the prepared server instead of asking, and collects error
// texts so that a failed connect can name its cause in the test output.
class TScriptedUI : public TSilentConnectionUI {
public:
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    // Copies the whole settings and reports a choice made, so Server has to be filled before a
    // connection is asked for.
    bool ChooseServer(TConnectionSettings& server) override {
        server = Server;
        return true;
    }
    TConnectionSettings Server;
    std::vector<std::string> Errors;
};

// Binary mode keeps every octet, line ends included, which the comparison with a record from the
// wire depends on. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The labels in row order, copied out as strings, so the result stays good after the view and its
// iterator are gone.
std::vector<std::string> FieldLabels(IView& view, const std::string& syntax = kMARC21RecordSyntax) {
    std::vector<std::string> labels;
    auto rows = view.GetFields(syntax);
    for (rows->First(); !rows->IsDone(); rows->Next()) labels.push_back(rows->Current()->GetLabel());
    return labels;
}

// Joins label and element number, as in "Call Number 27", so one comparison checks both. The
// iterator is read from where GetGRS1Columns leaves it, without a call to First.
std::vector<std::string> GRS1Labels(IView& view) {
    std::vector<std::string> labels;
    auto columns = view.GetGRS1Columns();
    for (; !columns->IsDone(); columns->Next())
        labels.push_back(columns->Current()->GetLabel() + " " + std::to_string(columns->Current()->GetElement()));
    return labels;
}

class ViewFactoryTest : public ::testing::Test {
protected:
    // The members, Singletons among them, are already built when this body runs; it only registers
    // the UI and then the handler it creates.
    ViewFactoryTest() {
        SetConnectionUI(UI);
        Handler = std::make_unique<TConnectionHandler>();
        SetConnectionHandler(Handler.get());
    }
    // Takes things down in dependency order: the handler goes while the UI is still registered,
    // the server stops before the catalogue it was built on is freed, and the folder goes last
    // because catalogue.db lies in it. The language is put back because a test may have left the
    // shared table on another one.
    ~ViewFactoryTest() override {
        Handler.reset();
        SetConnectionHandler(nullptr);
        SetConnectionUI(nullptr);
        LanguageTable().LanguageName = "English";
        // Null in a test that never called StartOwnServer, one that talks to yaz-ztest alone.
        if (server_) server_->Stop();
        server_.reset();
        catalogue_.reset();
        // The overload with an error code does not throw when a file cannot be removed; an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        if (!serverFolder_.empty()) std::filesystem::remove_all(serverFolder_, ignored);
    }

    // The stand-in server over an empty catalogue and the demo parameters.
    int StartOwnServer() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. The path is kept in a member because the destructor removes it.
        serverFolder_ = ::testing::TempDir() + "/views-server-" + std::to_string(::getpid());
        std::filesystem::create_directories(serverFolder_);
        catalogue_ = std::make_unique<server::TCatalogue>(serverFolder_ + "/catalogue.db");
        // Connect logs in under this name, so the user has to exist before the first connection.
        catalogue_->SetUser({"alice", server::test_passwords::kAlice, false, "librarian"});
        parameters_.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt");
        server::TServerOptions options;
        // Port 0 leaves the choice of a free port to the system, so the real number is read with
        // GetPort, after Start.
        options.Port = 0;
        server_ = std::make_unique<server::THalvexServer>(*catalogue_, &parameters_, options);
        // Drops the server's log lines, which would otherwise mix with the test output.
        server_->OnLog = [](const std::string&) {};
        server_->Start();
        return server_->GetPort();
    }

    // Returns null after a failed connect and marks the test failed without ending it, as EXPECT
    // does. Callers therefore follow with ASSERT_NE before they use the pointer.
    TConnection* Connect(const std::string& name, int port) {
        UI->Server.Name = name;
        UI->Server.Info = name + " (test)";
        UI->Server.Address = "127.0.0.1";
        UI->Server.Port = port;
        UI->Server.LoginKind = 3;
        UI->Server.UserID = "alice";
        UI->Server.Password = "secret";
        // Connect takes no arguments: the settings reach the manager through the registered UI,
        // whose ChooseServer returns UI->Server as filled above.
        TConnection* connection = Singletons.InstanceOf<TConnectionManager>().Connect();
        EXPECT_NE(connection, nullptr) << (UI->Errors.empty() ? "" : UI->Errors[0]);
        return connection;
    }

    // A record file in the data folder.
    void PutDataFile(const std::string& relative, const std::string& bytes) {
        // Needs HALVEX_DATA_DIR in the environment, since a path cannot be built from a null
        // pointer. Missing parent folders are created, so a test can name a file in a subfolder
        // directly.
        const std::filesystem::path path = std::filesystem::path(std::getenv("HALVEX_DATA_DIR")) / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk when the method returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    testing_support::TLanguageFixture Language;
    std::shared_ptr<TScriptedUI> UI = std::make_shared<TScriptedUI>();
    std::unique_ptr<TConnectionHandler> Handler;
    TSingletonList Singletons;

private:
    std::string serverFolder_;
    std::unique_ptr<server::TCatalogue> catalogue_;
    // Passed to the server by address, so it must outlive it: the destructor resets server_ in its
    // body, before any member is destroyed.
    server::TParameterTable parameters_;
    std::unique_ptr<server::THalvexServer> server_;
};

TEST_F(ViewFactoryTest, TheOwnServersViewsInBothLanguagesAndTheBuiltInOnesForTheRest) {
    TConnection* own = Connect("own", StartOwnServer());
    ASSERT_NE(own, nullptr);
    // The view record crossed the wire octet for octet.
    auto parameter = own->GetConfigurationParameter(0, 20001);
    ASSERT_NE(parameter, nullptr);
    // Compared as raw octets, so a changed delimiter, line end or character encoding anywhere
    // between the file and the parameter would show here.
    EXPECT_EQ(parameter->GetText(), ReadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/views/20001.mrc"));

    // One view number, four answers: the language picks the label texts and the level picks the
    // rows, 'm' for a monograph and 's' for a serial as in a MARC leader.
    struct Case {
        std::string language;
        char level;
        std::vector<std::string> fields, columns;
    } cases[] = {
        {"English", 'm', {"Author", "Title", "Publication"}, {"Call Number 27", "Location 4"}},
        {"French", 'm', {"Auteur", "Titre", "Publication"}, {"Cote 27", "Localisation 4"}},
        {"English", 's', {"Journal Title", "Frequency"}, {"Copy 3"}},
        {"French", 's', {"Titre du journal", "Périodicité"}, {"Exemplaire 3"}},
    };
    for (const Case& c : cases) {
        // Switched before the view is made and before its labels are read, so both steps see the
        // same language.
        LanguageTable().LanguageName = c.language;
        auto view = TViewFactory::CreateView(own, 20001, 'a', c.level);
        EXPECT_EQ(FieldLabels(*view), c.fields) << c.language << c.level;
        EXPECT_EQ(GRS1Labels(*view), c.columns) << c.language << c.level;
    }
    // The label checks that follow expect English, and the loop ended on French.
    LanguageTable().LanguageName = "English";
    auto monograph = TViewFactory::CreateView(own, 20001, 'a', 'm');
    auto columns = monograph->GetMARCColumns();
    ASSERT_EQ(columns->GetCount(), 1);
    EXPECT_EQ(columns->Current()->GetWidth(), 40);

    // The server has no 20024: the built-in check-in columns.
    auto lines = TViewFactory::CreateView(own, 20024, ' ', ' ');
    EXPECT_EQ(GRS1Labels(*lines), (std::vector<std::string>{"Line 17", "Item Barcode 8", "Due Date/Time 6",
                                                            "Fine 7", "New Status 3"}));
    // 20019 is the server's own now, with the location the account page sorts by.
    auto fees = TViewFactory::CreateView(own, 20019, ' ', ' ');
    EXPECT_EQ(GRS1Labels(*fees), (std::vector<std::string>{"Posted 23", "Item Barcode 28", "Title 34",
                                                           "Location 27", "Balance 25"}));
    // 20003 is the server's too (no formats: the rows with blank indicators).
    auto display = TViewFactory::CreateView(own, 20003, 'a', 'm');
    const std::vector<std::string> labels = FieldLabels(*display);
    // Has to be an ASSERT: front() on an empty vector is undefined, so the test must end here when
    // there are no labels.
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "Type of Record");

    // The same record as a MARC view lays a real record out with search links.
    auto full = own->GetConfigurationParameter(0, 20003);
    ASSERT_NE(full, nullptr);
    auto marcView = TMARCViewFactory::CreateView(20003, full->GetText());
    const std::string octets = ReadFile(std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc");
    std::size_t start = 0;
    // Each MARC record ends with the octet 1D, so a step goes to the one after the next
    // terminator. From 0, three steps leave start at the fourth record of the file.
    for (int skip = 0; skip < 3; ++skip) start = octets.find('\x1D', start) + 1;
    // The length takes the terminator in: with start at 100 and the terminator at 149 it is 149 +
    // 1 - 100 = 50 octets.
    auto bible = TMARCRecFactory::CreateRecord(octets.substr(start, octets.find('\x1D', start) + 1 - start),
                                               kMARC21RecordSyntax);
    bool titleLinked = false;
    // A rfind from position 0 that returns 0 means "starts with". Lines without a link are passed
    // over; if several title lines had one, the last would decide.
    for (const auto& line : marcView->GetTagDataAndDisplayInfo(*bible))
        if (line.Label == "Title" && line.Link) titleLinked = line.Link->GetTerm().rfind("Computer Bible", 0) == 0;
    EXPECT_TRUE(titleLinked);
}

// The full display's edition and note lines show their fields: the notes the
// last two, the latest first.
TEST_F(ViewFactoryTest, TheFullDisplayShowsTheEditionAndTheLastNotes) {
    TConnection* own = Connect("own", StartOwnServer());
    ASSERT_NE(own, nullptr);
    auto view = TViewFactory::CreateView(own, 20003, 'a', 'm');
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    // Set before any tag is added, because the field texts below write their subfields with a
    // backslash.
    record->SetSubfieldDelimiter('\\');
    // Positions 6 and 7 hold 'a' and 'm', the same type and level the view above was made for.
    record->SetLeader("00000nam a2200000 a 4500");
    record->AppendTag("245", "10", "\\a Qqzannotated /");
    record->AppendTag("250", "  ", "\\a 2nd ed. / \\b rev. by A. Reader.");
    // Three notes go in although two are expected out, so the test sees both the limit and the
    // reversed order: the first note must be missing and the third must lead.
    for (const char* note : {"Qqzfirst note.", "Qqzsecond note.", "Qqzthird note."})
        record->AppendTag("500", "  ", std::string("\\a ") + note);
    auto recording = std::make_shared<view_testing::TRecordingPresentation>();
    TListViewMARCCombiner(view->GetFields(kMARC21RecordSyntax), recording, *record).Write(0);
    std::vector<std::string> shown;
    // A label is followed by its value in the next entry, so the loop stops one short of the end.
    // Writing i + 1 < size also holds for an empty list, where size - 1 would wrap to a huge
    // number.
    for (std::size_t i = 0; i + 1 < recording->Writes.size(); ++i)
        if (recording->Writes[i] == "v:Edition:" || recording->Writes[i] == "v:Note:") {
            // Trailing blanks are cut from a copy, so the expected texts need not repeat the
            // padding behind a value.
            std::string value = recording->Writes[i + 1];
            while (!value.empty() && value.back() == ' ') value.pop_back();
            shown.push_back(recording->Writes[i] + " " + value);
        }
    EXPECT_EQ(shown, (std::vector<std::string>{"v:Edition: v:2nd ed. / rev. by A. Reader.",
                                               "v:Note: v:Qqzthird note.", "v:Note: v:Qqzsecond note."}));
}

// The Full display names a record's language in words, a Chinese or a
// Russian one too, not by its code.
TEST_F(ViewFactoryTest, TheFullDisplayNamesTheLanguageInWords) {
    TConnection* own = Connect("own", StartOwnServer());
    ASSERT_NE(own, nullptr);
    auto view = TViewFactory::CreateView(own, 20003, 'a', 'm');
    // Each code gets a record and a recording of its own, so no language can be left over from the
    // round before.
    for (const auto& [code, name] : {std::pair<const char*, const char*>{"chi", "Chinese"}, {"rus", "Russian"},
                                     {"eng", "English"}}) {
        SCOPED_TRACE(code);
        auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
        record->SetSubfieldDelimiter('\\');
        record->SetLeader("00000nam a2200000 a 4500");
        // These are 18 characters; the padding to 35 puts the code at 35-37, and " d" fills 38 and
        // 39, which makes the 40 characters a MARC 21 field 008 has.
        std::string fixed = "910710s1991    cc ";
        fixed.resize(35, ' ');  // the language at 35-37
        record->AppendTag("008", "", fixed + code + " d");
        record->AppendTag("245", "10", "\\a Qqzlanguage /");
        auto recording = std::make_shared<view_testing::TRecordingPresentation>();
        TListViewMARCCombiner(view->GetFields(kMARC21RecordSyntax), recording, *record).Write(0);
        // Stays empty when no language line is written, and then fails the comparison, since the
        // expected text at least holds "v:".
        std::string language;
        for (std::size_t i = 0; i + 1 < recording->Writes.size(); ++i)
            if (recording->Writes[i] == "v:Language:") language = recording->Writes[i + 1];
        while (!language.empty() && language.back() == ' ') language.pop_back();
        EXPECT_EQ(language, std::string("v:") + name);
    }
}

// Every record the demo catalogue holds lays out with a title in the list of
// titles: the types and levels of the shared records it loads and of the
// records the stand-in adds (collections, the ISSN register's category
// digits), and a type no format names falls to the rows of no format.
TEST_F(ViewFactoryTest, TheDemoListOfTitlesShowsEveryRecordTypeOfTheCatalogue) {
    TConnection* own = Connect("own", StartOwnServer());
    ASSERT_NE(own, nullptr);
    // Pairs of record type and level, the leader's positions 6 and 7. Being a set, it drops the
    // many repeats from the files, so each pair is checked once.
    std::set<std::pair<char, char>> kinds = {{'a', 'm'}, {'a', 's'}, {'a', 'c'}, {'a', '1'}, {'a', '3'},
                                             {'a', '4'}, {'a', '5'}, {'a', '9'}, {'g', 'm'}, {'k', ' '}};
    for (const char* file : {"sample-utf8-142.mrc", "zebra-sample-marc.mrc", "microlif.001", "specials.001"}) {
        const std::string octets = ReadFile(std::string(HALVEX_SHARED_DATA) + "/marc/" + file);
        // A MARC leader has 24 octets, so the condition keeps the reads at start + 6 and start + 7
        // inside the text and ends the loop on a short tail such as a last line end. An empty file
        // gives no round at all.
        for (std::size_t start = 0; start + 24 <= octets.size();) {
            const std::size_t end = octets.find('\x1D', start);
            // Type 'z' marks authority records, which are no titles and have no place in a list of
            // them.
            if (octets[start + 6] != 'z') kinds.insert({octets[start + 6], octets[start + 7]});
            // Must come before the next line: npos + 1 wraps to 0 and would start the file again
            // without end. The last record has been counted by then, even without its terminator.
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    // The shared records hold sound recordings and computer files too.
    EXPECT_TRUE(kinds.count({'i', 'm'}) && kinds.count({'j', 'm'}) && kinds.count({'m', 'm'}));
    kinds.insert({'c', 'm'});  // scores
    LanguageTable().LanguageName = "English";
    for (const auto& [type, level] : kinds) {
        // The view is a temporary that lives to the end of this statement, which is enough because
        // FieldLabels returns copies.
        const std::vector<std::string> labels = FieldLabels(*TViewFactory::CreateView(own, 20001, type, level));
        // Either label will do, as serials head their title row "Journal Title".
        const bool titled = std::find(labels.begin(), labels.end(), "Title") != labels.end() ||
                            std::find(labels.begin(), labels.end(), "Journal Title") != labels.end();
        EXPECT_TRUE(titled) << "type " << type << " level " << level;
        // The columns for the holdings are checked for each pair too, so a type cannot get field
        // rows and yet come out with no columns.
        EXPECT_FALSE(GRS1Labels(*TViewFactory::CreateView(own, 20001, type, level)).empty())
            << "type " << type << " level " << level;
    }
    // Music and computer files show what sets them apart.
    const std::vector<std::string> file = FieldLabels(*TViewFactory::CreateView(own, 20001, 'm', 'm'));
    EXPECT_NE(std::find(file.begin(), file.end(), "File Type"), file.end());
    const std::vector<std::string> sound = FieldLabels(*TViewFactory::CreateView(own, 20001, 'j', 'm'));
    EXPECT_NE(std::find(sound.begin(), sound.end(), "Description"), sound.end());
}

TEST_F(ViewFactoryTest, AForeignServerReadsTheDataFoldersRecordFiles) {
    if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    test_support::TYazZtest ztest;
    // The port is only asked for once the process runs, so a failed start ends the test here.
    ASSERT_TRUE(ztest.Start());
    // The name on disk differs in case, the file ends in a line end.
    PutDataFile("catalog/marc21 list of TITLES.rec",
                BuildViewRecordText({{"100", "  ", {{'a', "From the file"}, {'b', "245****"}}}}) + "\r\n");
    TConnection* foreign = Connect("ztest", ztest.GetPort());
    ASSERT_NE(foreign, nullptr);
    // Guards the meaning of the rest: against a Halvex server the views could come from its
    // parameters and the record file would prove nothing.
    ASSERT_NE(foreign->GetServerKind(), skHalvex);

    EXPECT_EQ(FieldLabels(*TViewFactory::CreateView(foreign, 20001, 'a', 'm')),
              std::vector<std::string>{"From the file"});
    // No file: the list of titles for 20001-20009 and 20020, nothing for the rest.
    EXPECT_EQ(FieldLabels(*TViewFactory::CreateView(foreign, 20003, 'a', 'm')).size(), 27u);
    EXPECT_EQ(FieldLabels(*TViewFactory::CreateView(foreign, 20020, 'a', 'm')).size(), 27u);
    // A number with neither file nor built-in rows still yields a view object, one whose lists are
    // done at once; callers need no null check for this case.
    auto fees = TViewFactory::CreateView(foreign, 20019, ' ', ' ');
    EXPECT_TRUE(fees->GetGRS1Columns()->IsDone());
    EXPECT_TRUE(fees->GetFields(kMARC21RecordSyntax)->IsDone());
    EXPECT_TRUE(TViewFactory::CreateView(foreign, 20010, ' ', ' ')->GetGRS1Columns()->IsDone());
}

// With two servers open, each view reads its own connection for the $9
// test, whichever connection is current.
TEST_F(ViewFactoryTest, TwoOpenServersDoNotPickEachOthersRows) {
    if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    test_support::TYazZtest ztest;
    ASSERT_TRUE(ztest.Start());
    // Two rows that differ in the $9, so the labels alone tell whether the $9 test was applied.
    // The file has to be there before the views are made.
    PutDataFile("CATALOG/MARC21 List of Titles.REC",
                BuildViewRecordText({{"100", "  ", {{'a', "Plain"}}}, {"100", "  ", {{'a', "One"}, {'9', "x"}}}}));
    TConnection* own = Connect("own", StartOwnServer());
    TConnection* foreign = Connect("ztest", ztest.GetPort());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(foreign, nullptr);

    // Each view is read once with its own connection current and once with the other. If the rows
    // followed the current connection, "One" would vanish from the foreign view while own is
    // current.
    for (TConnection* current : {own, foreign}) {
        Handler->SetCurrentConnection(current);
        // The own server is not multi-format: the row with a $9 stays out.
        EXPECT_EQ(FieldLabels(*TViewFactory::CreateView(own, 20001, 'a', 'm'), kUNIMARCRecordSyntax),
                  (std::vector<std::string>{"Author", "Title", "Publication"}));
        // A foreign server shows both.
        EXPECT_EQ(FieldLabels(*TViewFactory::CreateView(foreign, 20001, 'a', 'm'), kUNIMARCRecordSyntax),
                  (std::vector<std::string>{"Plain", "One"}));
    }
}

}  // namespace
}  // namespace halvex
