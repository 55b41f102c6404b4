/*
 * Checks server entries against real INI text: a test puts text in place, opens an entry on it,
 * and looks at the getters, the written keys or the whole file. Saved results are mostly read
 * through a second entry, so values that merely stayed in the first object's memory cannot pass.
 * Besides the plain round trip, the tests cover new entries, unreadable values, the choice of
 * login kind, the modified mark and the handling of passwords that are clear, encrypted or
 * undecryptable.
 */
#include "client/protocol/server_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "client/protocol/halvex_ini_file_test_support.h"
#include "client/protocol/secret_box.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using ServerEntryTest = testing::HalvexIniTest;

// Apart from the empty password, the values differ from the defaults, so a key that is not read
// shows up. The spelling of [SERVER0], name, INFO and Ssl differs in case from what the code asks
// for.
const char* const FullEntry =
    "[Servers]\n"
    "Server0=Main library\n"
    "[SERVER0]\n"
    "name=Main library\n"
    "INFO=Catalogue of the main library\n"
    "Address=z3950.example.org\n"
    "Port=9210\n"
    "Ssl=1\n"
    "DefaultDatabase=BOOKS\n"
    "PreferredRecordSyntax=1.2.840.10003.5.10\n"
    "Color=255\n"
    "DefaultCharacterSet=MARC8\n"
    "DisabledLogin=0\n"
    "GuestLogin=0\n"
    "UserNameLogin=0\n"
    "UserAndPassLogin=1\n"
    "UserID=staff\n"
    "Password=\n"
    "GenericZ3950=1\n";

// The state of an entry whose section has no Name. It is modified from the start, so a Save
// without a single setter call would still write it.
void ExpectNewEntry(const TServer& server) {
    EXPECT_EQ(server.GetName(), "New");
    EXPECT_EQ(server.GetInfo(), "");
    EXPECT_EQ(server.GetAddress(), "");
    EXPECT_EQ(server.GetPort(), 210);
    EXPECT_FALSE(server.GetSSL());
    EXPECT_EQ(server.GetDefaultDatabase(), "DEFAULT");
    EXPECT_EQ(server.GetPreferredRecordSyntax(), "");
    EXPECT_EQ(server.GetColor(), 0x8000000Fu);
    EXPECT_EQ(server.GetDefaultCharacterSet(), "UTF8");
    EXPECT_EQ(server.GetLoginKind(), LoginKindDisabled);
    EXPECT_EQ(server.GetUserID(), "");
    EXPECT_EQ(server.GetPassword(), "");
    EXPECT_FALSE(server.GetGenericZ3950());
    EXPECT_EQ(server.GetAttributes()->Count(), 0);
    EXPECT_TRUE(server.IsModified());
}

TEST_F(ServerEntryTest, SectionWithoutNameIsANewEntry) {
    // Listed in "Servers" and with keys of its own, but no Name.
    PutIni("[Servers]\nServer3=Ghost\n[Server3]\nPort=99\nAddress=ghost\n");
    // The address and port in the section must not leak into the new entry, nor may the name
    // "Ghost" from the list. Server9 covers a section that doesn't exist at all.
    ExpectNewEntry(TServer(&Ini(), "Server3"));
    ExpectNewEntry(TServer(&Ini(), "Server9"));
}

TEST_F(ServerEntryTest, NilIniFileIsAnAssertion) {
    try {
        TServer server(nullptr, "Server0");
        // Fails the test if the constructor returns normally; without it a missing assertion would
        // pass unnoticed.
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Text(), "TServerInfo: nil INI file in constructor");
    }
}

TEST_F(ServerEntryTest, ReadsEveryKeyWithoutRegardToCase) {
    PutIni(FullEntry);
    // The third spelling of the section, beside Server0 in the list and SERVER0 in the header.
    TServer server(&Ini(), "server0");
    EXPECT_FALSE(server.IsModified());
    EXPECT_EQ(server.GetName(), "Main library");
    EXPECT_EQ(server.GetInfo(), "Catalogue of the main library");
    EXPECT_EQ(server.GetAddress(), "z3950.example.org");
    EXPECT_EQ(server.GetPort(), 9210);
    EXPECT_TRUE(server.GetSSL());
    EXPECT_EQ(server.GetDefaultDatabase(), "BOOKS");
    EXPECT_EQ(server.GetPreferredRecordSyntax(), "1.2.840.10003.5.10");
    EXPECT_EQ(server.GetColor(), 255u);
    EXPECT_EQ(server.GetDefaultCharacterSet(), "MARC8");
    EXPECT_EQ(server.GetLoginKind(), LoginKindUserAndPassword);
    EXPECT_EQ(server.GetUserID(), "staff");
    EXPECT_EQ(server.GetPassword(), "");
    EXPECT_TRUE(server.GetGenericZ3950());
}

TEST_F(ServerEntryTest, MissingAndUnreadableValuesGiveTheDefaults) {
    // Name is present, so this is an existing entry and takes the full read path. "twelve", "red"
    // and "yes" cannot be read as their types and must give the same result as missing keys.
    PutIni("[Server0]\nName=Bare\nPort=twelve\nColor=red\nSSL=yes\n");
    TServer server(&Ini(), "Server0");
    // Falling back to defaults doesn't mark the entry, so opening it doesn't cause the bad values
    // to be rewritten.
    EXPECT_FALSE(server.IsModified());
    EXPECT_EQ(server.GetPort(), 210);
    EXPECT_EQ(server.GetColor(), 0x8000000Fu);
    EXPECT_FALSE(server.GetSSL());
    EXPECT_EQ(server.GetDefaultDatabase(), "DEFAULT");
    EXPECT_EQ(server.GetDefaultCharacterSet(), "UTF8");
    EXPECT_EQ(server.GetLoginKind(), LoginKindDisabled);
}

TEST_F(ServerEntryTest, LoginKindIsTheFirstSwitchThatIsOn) {
    // The later rows carry the edge cases: guest beats user and password when both are on, "2"
    // counts as on, and all off means disabled. In the last row DisabledLogin=1 is ignored, "x"
    // and the empty text read as off, and "7" turns on the user and password login.
    struct Case {
        const char* disabled;
        const char* guest;
        const char* userName;
        const char* userAndPass;
        std::uint8_t kind;
    } cases[] = {
        {"1", "0", "0", "0", LoginKindDisabled},  {"0", "1", "0", "0", LoginKindGuest},
        {"0", "0", "1", "0", LoginKindUserName},  {"0", "0", "0", "1", LoginKindUserAndPassword},
        {"0", "1", "0", "1", LoginKindGuest},     {"0", "0", "2", "1", LoginKindUserName},
        {"0", "0", "0", "0", LoginKindDisabled},  {"1", "x", "", "7", LoginKindUserAndPassword},
    };
    for (const Case& c : cases) {
        PutIni(std::string("[S]\nName=n\nDisabledLogin=") + c.disabled + "\nGuestLogin=" + c.guest +
               "\nUserNameLogin=" + c.userName + "\nUserAndPassLogin=" + c.userAndPass + "\n");
        EXPECT_EQ(TServer(&Ini(), "S").GetLoginKind(), c.kind)
            << c.disabled << c.guest << c.userName << c.userAndPass;
    }
}

TEST_F(ServerEntryTest, SaveWritesEveryKeyInOrderAndReadsBack) {
    PutIni("");
    {
        // A section that isn't there yet makes a new entry, so keys not set below, such as the
        // colour, are saved with their defaults.
        TServer server(&Ini(), "Server4");
        server.SetName("Branch");
        server.SetInfo("Branch library");
        server.SetAddress("10.0.0.4");
        server.SetPort(2100);
        server.SetSSL(true);
        server.SetDefaultDatabase("BRANCH");
        server.SetPreferredRecordSyntax("1.2.840.10003.5.109.10");
        server.SetDefaultCharacterSet("UTF-8");
        server.SetLoginKind(LoginKindUserName);
        server.SetUserID("desk");
        server.SetGenericZ3950(true);
        // Appending to the list doesn't raise the modified mark. Save still writes the attribute
        // because the entry is new and so already marked.
        server.GetAttributes()->Append(TServerAttributeFactory::CreateAttribute("Title", 4, SearchTypeBoth));
        server.Save();
        EXPECT_FALSE(server.IsModified());
    }
    EXPECT_EQ(Ini().ReadSectionValues("Servers"), std::vector<std::string>{"Server4=Branch"});
    // Compares an ordered list, so moving a write in Save fails here even if the values are right.
    // No password was set, which leaves its key present but empty.
    EXPECT_EQ(Ini().ReadSectionValues("Server4"),
              (std::vector<std::string>{"Name=Branch", "Info=Branch library", "Address=10.0.0.4", "Port=2100",
                                        "SSL=1", "DefaultDatabase=BRANCH",
                                        "PreferredRecordSyntax=1.2.840.10003.5.109.10", "Color=-2147483633",
                                        "DefaultCharacterSet=UTF-8", "DisabledLogin=0", "GuestLogin=0",
                                        "UserNameLogin=1", "UserAndPassLogin=0", "UserID=desk", "Password=",
                                        "GenericZ3950=1"}));
    // Attributes sit between the character set and the login keys, in their own sections.
    EXPECT_EQ(Ini().ReadSectionValues("Server4Attributes"), std::vector<std::string>{"Server4Attribute0=Title"});

    // Reads everything from the file again, including the attribute list through its own manager.
    TServer again(&Ini(), "Server4");
    EXPECT_FALSE(again.IsModified());
    EXPECT_EQ(again.GetName(), "Branch");
    EXPECT_EQ(again.GetInfo(), "Branch library");
    EXPECT_EQ(again.GetAddress(), "10.0.0.4");
    EXPECT_EQ(again.GetPort(), 2100);
    EXPECT_TRUE(again.GetSSL());
    EXPECT_EQ(again.GetDefaultDatabase(), "BRANCH");
    EXPECT_EQ(again.GetPreferredRecordSyntax(), "1.2.840.10003.5.109.10");
    EXPECT_EQ(again.GetColor(), 0x8000000Fu);
    EXPECT_EQ(again.GetDefaultCharacterSet(), "UTF-8");
    EXPECT_EQ(again.GetLoginKind(), LoginKindUserName);
    EXPECT_EQ(again.GetUserID(), "desk");
    EXPECT_TRUE(again.GetGenericZ3950());
    // An ASSERT, because item 0 is fetched next and must exist.
    ASSERT_EQ(again.GetAttributes()->Count(), 1);
    auto title = Supports<IServerAttribute>(again.GetAttributes()->GetItem(0));
    EXPECT_EQ(title->GetName(), "Title");
    EXPECT_EQ(title->GetValue(), 4);
    EXPECT_EQ(title->GetSearchType(), SearchTypeBoth);
}

TEST_F(ServerEntryTest, EachLoginKindWritesExactlyOneSwitch) {
    PutIni("");
    const char* keys[] = {"DisabledLogin", "GuestLogin", "UserNameLogin", "UserAndPassLogin"};
    for (std::uint8_t kind = 0; kind <= 3; ++kind) {
        TServer server(&Ini(), "S");
        server.SetLoginKind(kind);
        // SetLoginKind marks the entry only if the kind differs from the one read, so the mark is
        // set by hand to make Save write in every round.
        server.SetModified(true);
        server.Save();
        for (std::uint8_t k = 0; k <= 3; ++k)
            EXPECT_EQ(Ini().ReadString("S", keys[k], "?"), k == kind ? "1" : "0") << int(kind) << keys[k];
        // Reading back checks that the switch written is the one Read looks for; kind 0 works
        // because the other three are off.
        EXPECT_EQ(TServer(&Ini(), "S").GetLoginKind(), kind);
    }
    // The last round saved kind 3, so the entry starts with it. The refused 4 must leave that
    // value untouched.
    TServer server(&Ini(), "S");
    EXPECT_THROW(server.SetLoginKind(4), ERangeError);
    EXPECT_EQ(server.GetLoginKind(), LoginKindUserAndPassword);
}

TEST_F(ServerEntryTest, OnlyAChangedValueMarksTheEntry) {
    PutIni(FullEntry);
    // Pairs a call that sets the value already in FullEntry with one that changes it. Several
    // changes are of letter case alone, as in "main library", "books" and "Staff": keys ignore
    // case, values do not.
    struct Case {
        const char* what;
        std::function<void(TServer&)> same;
        std::function<void(TServer&)> other;
    } cases[] = {
        {"Name", [](TServer& s) { s.SetName("Main library"); }, [](TServer& s) { s.SetName("main library"); }},
        {"Info", [](TServer& s) { s.SetInfo("Catalogue of the main library"); }, [](TServer& s) { s.SetInfo(""); }},
        {"Address", [](TServer& s) { s.SetAddress("z3950.example.org"); }, [](TServer& s) { s.SetAddress("x"); }},
        {"Port", [](TServer& s) { s.SetPort(9210); }, [](TServer& s) { s.SetPort(210); }},
        {"SSL", [](TServer& s) { s.SetSSL(true); }, [](TServer& s) { s.SetSSL(false); }},
        {"DefaultDatabase", [](TServer& s) { s.SetDefaultDatabase("BOOKS"); },
         [](TServer& s) { s.SetDefaultDatabase("books"); }},
        {"PreferredRecordSyntax", [](TServer& s) { s.SetPreferredRecordSyntax("1.2.840.10003.5.10"); },
         [](TServer& s) { s.SetPreferredRecordSyntax(""); }},
        {"Color", [](TServer& s) { s.SetColor(255); }, [](TServer& s) { s.SetColor(0); }},
        {"DefaultCharacterSet", [](TServer& s) { s.SetDefaultCharacterSet("MARC8"); },
         [](TServer& s) { s.SetDefaultCharacterSet("UTF8"); }},
        {"LoginKind", [](TServer& s) { s.SetLoginKind(3); }, [](TServer& s) { s.SetLoginKind(1); }},
        {"UserID", [](TServer& s) { s.SetUserID("staff"); }, [](TServer& s) { s.SetUserID("Staff"); }},
        {"Password", [](TServer& s) { s.SetPassword(""); }, [](TServer& s) { s.SetPassword("pw"); }},
        {"GenericZ3950", [](TServer& s) { s.SetGenericZ3950(true); }, [](TServer& s) { s.SetGenericZ3950(false); }},
    };
    // Compared as whole text, so even a harmless rewrite of the same values by an unmodified Save
    // would be caught if it altered the layout.
    const std::string before = GetIni();
    for (const Case& c : cases) {
        // A new entry for each case, and the change made at its end is not saved, so the cases
        // don't affect one another.
        TServer server(&Ini(), "Server0");
        c.same(server);
        EXPECT_FALSE(server.IsModified()) << c.what;
        server.Save();  // writes nothing
        EXPECT_EQ(GetIni(), before) << c.what;
        c.other(server);
        EXPECT_TRUE(server.IsModified()) << c.what;
    }
}

TEST_F(ServerEntryTest, BlankNameBecomesNew) {
    PutIni(FullEntry);
    TServer server(&Ini(), "Server0");
    // Space and tab both fall in the range IsBlank accepts.
    server.SetName(" \t ");
    EXPECT_EQ(server.GetName(), "New");
    EXPECT_TRUE(server.IsModified());
    // Surrounding spaces survive as long as something else is in the name.
    server.SetName("  Spaced  ");
    EXPECT_EQ(server.GetName(), "  Spaced  ");

    TServer fresh(&Ini(), "Server1");
    // A new entry comes up marked; clearing that first makes the check below show the effect of
    // SetName alone.
    fresh.SetModified(false);
    fresh.SetName("");
    EXPECT_FALSE(fresh.IsModified());  // "New" already
}

TEST_F(ServerEntryTest, PasswordIsStoredEncryptedOnly) {
    PutIni(FullEntry);
    // Contains a space and a non-ASCII letter, so the round trip also covers bytes above 127.
    const std::string password = "Kenn-wört 42";
    {
        // The scope ends the first entry before the file is examined, leaving the stored form as
        // the source for what follows.
        TServer server(&Ini(), "Server0");
        server.SetPassword(password);
        server.Save();
    }
    const std::string file = GetIni();
    EXPECT_EQ(file.find(password), std::string::npos) << file;
    const std::string stored = Ini().ReadString("Server0", "Password", "");
    // Finding no clear text would also hold for a password that was dropped, so the stored value
    // must carry the protected form as well.
    EXPECT_TRUE(TSecretBox::IsProtected(stored)) << stored;
    EXPECT_EQ(TServer(&Ini(), "Server0").GetPassword(), password);

    // The key file must exist by now, since saving the password needed a key.
    struct stat st{};
    ASSERT_EQ(stat((ConfigFolder() + THalvexIniFile::KeyFileName).c_str(), &st), 0);
    // The mask drops the file type bits from st_mode; what remains must be read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ServerEntryTest, ClearPasswordOfAnOlderFileStillLogsInAndIsEncryptedOnSave) {
    // The value lacks the marker of the protected form, so it is taken as clear text.
    PutIni("[Servers]\nServer0=Old\n[Server0]\nName=Old\nUserAndPassLogin=1\nUserID=u\nPassword=plain-old\n");
    TServer server(&Ini(), "Server0");
    EXPECT_EQ(server.GetPassword(), "plain-old");
    EXPECT_TRUE(server.IsModified());  // due for saving in the protected form
    server.Save();
    EXPECT_EQ(GetIni().find("plain-old"), std::string::npos);
    TServer again(&Ini(), "Server0");
    EXPECT_EQ(again.GetPassword(), "plain-old");
    // Once stored encrypted, the password no longer marks the entry on reading, so the conversion
    // happens one time.
    EXPECT_FALSE(again.IsModified());
}

TEST_F(ServerEntryTest, PasswordThatCannotBeDecryptedReadsEmpty) {
    // Well formed but made with a different key file, as when an INI file comes from somewhere
    // else.
    const std::string foreign = TSecretBox(DataFolder() + "someone-else.key").Protect("theirs");
    PutIni("");
    std::string mine;
    {
        // Saves an entry to obtain a value made with this configuration's own key, which is then
        // damaged below.
        TServer server(&Ini(), "Mine");
        server.SetName("Mine");
        server.SetPassword("mine");
        server.Save();
        mine = Ini().ReadString("Mine", "Password", "");
    }
    std::string tampered = mine;
    // Swaps the middle character for "x", or for "y" if it already is one, so the value is sure to
    // differ.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'x' ? 'y' : 'x';
    // The last value is the marker with junk behind it. It must fail as a protected value and not
    // be taken for a clear password.
    for (const std::string& value : {foreign, tampered, std::string(TSecretBox::Marker) + "garbage"}) {
        PutIni("[S]\nName=n\nUserAndPassLogin=1\nUserID=u\nPassword=" + value + "\n");
        TServer server(&Ini(), "S");
        EXPECT_EQ(server.GetPassword(), "") << value;
        EXPECT_EQ(server.GetLoginKind(), LoginKindUserAndPassword);  // the login dialog asks for it
        // Unmarked, so a Save at this point writes nothing and the undecryptable value stays in
        // the file.
        EXPECT_FALSE(server.IsModified());
    }
}

TEST_F(ServerEntryTest, WithoutAUsableKeyThePasswordIsNotStored) {
    PutIni(FullEntry);
    // A folder at that path can be neither read nor written as a key file, so protecting the
    // password fails.
    fs::create_directory(ConfigFolder() + THalvexIniFile::KeyFileName);  // a folder where the key belongs
    TServer server(&Ini(), "Server0");
    server.SetPassword("not-on-disk");
    server.SetUserID("someone");
    server.Save();
    EXPECT_EQ(GetIni().find("not-on-disk"), std::string::npos);
    // The "?" default tells an empty key from a missing one: the key must be there with no value,
    // replacing whatever was stored.
    EXPECT_EQ(Ini().ReadString("Server0", "Password", "?"), "");
    // Failing to protect the password must not stop the rest of the entry from being saved.
    EXPECT_EQ(Ini().ReadString("Server0", "UserID", ""), "someone");
}

TEST_F(ServerEntryTest, DeleteErasesTheEntryAndItsAttributes) {
    // Attributes take two further levels of sections, the list and one for the attribute itself.
    // Both servers have them, so deleting too little or too much is visible.
    PutIni("[Servers]\nServer0=A\nServer1=B\n"
           "[Server0]\nName=A\n[Server0Attributes]\nServer0Attribute0=Title\n[Server0Attribute0]\nName=Title\n"
           "[Server1]\nName=B\n[Server1Attributes]\nServer1Attribute0=Author\n[Server1Attribute0]\nName=Author\n");
    TServer(&Ini(), "Server0").Delete();
    // Compares the whole file: the list keeps its other line, and the sections of Server1 remain
    // unchanged.
    EXPECT_EQ(GetIni(), "[Servers]\nServer1=B\n[Server1]\nName=B\n[Server1Attributes]\nServer1Attribute0=Author\n"
                        "[Server1Attribute0]\nName=Author\n");
}

}  // namespace
}  // namespace halvex
