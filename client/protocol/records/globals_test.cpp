/*
 * Checks the tables, the defaults without sources, the effect of plugged-in sources, the help
 * switching and the file helpers. Most tests build their own TGlobals instead of using the shared
 * instance, so a source set in one cannot leak into another. The help and file tests work in
 * folders below the system's temporary directory and remove them at the end.
 */
#include "client/protocol/records/globals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/protocol/records/help_service.h"
#include "client/protocol/records/records_test_support.h"

namespace halvex {
namespace {

TEST(Globals, FormatsAndRecordSyntaxes) {
    struct Case {
        int number;
        std::string name, oid;
    };
    // The numbers and texts are written out here instead of taken from the constants, so
    // reordering the table or changing a row makes the test fail.
    const Case cases[] = {
        {0, "MARC 21", "1.2.840.10003.5.10"},
        {1, "MARC 21 (ISSN Version)", "1.2.840.10003.5.1000.24.40"},
        {2, "CATMARC", "1.2.840.10003.5.22"},
        {3, "SWEMARC", "1.2.840.10003.5.25"},
        {4, "UNIMARC (w/MARC21 Auth)", "1.2.840.10003.5.1"},
        {5, "UNIMARC (w/UNIMARC Auth)", "1.2.840.10003.5.1"},
    };
    TGlobals globals;
    for (const Case& c : cases) {
        EXPECT_EQ(globals.GetFormatName(c.number), c.name);
        EXPECT_EQ(globals.GetFormatNumber(c.name), c.number);
        EXPECT_EQ(globals.GetRecordSyntaxOid(c.number), c.oid);
    }
    // Names are neither case-folded nor trimmed: a lower-case name and one with a trailing blank
    // both fall back to 0, although the exact "CATMARC" is 2.
    EXPECT_EQ(globals.GetFormatNumber("catmarc"), 0);
    EXPECT_EQ(globals.GetFormatNumber("CATMARC "), 0);
    EXPECT_EQ(globals.GetFormatName(6), "");
    EXPECT_EQ(globals.GetFormatName(-1), "");
    // The two lookups differ outside the table: the name is empty, while the syntax falls back to
    // that of MARC 21.
    EXPECT_EQ(globals.GetRecordSyntaxOid(6), "1.2.840.10003.5.10");
    EXPECT_EQ(globals.GetRecordSyntaxOid(-3), "1.2.840.10003.5.10");
}

TEST(Globals, RecordTypeSets) {
    TGlobals globals;
    // Walks the 256 byte values in ascending order, so the result is the sorted, complete content
    // of the set. A surplus member fails the comparison as surely as a missing one.
    auto members = [](const TCharSet& set) {
        std::string text;
        for (int c = 0; c < 256; ++c)
            if (set.test(static_cast<std::size_t>(c))) text += static_cast<char>(c);
        return text;
    };
    EXPECT_EQ(members(globals.GetAuthorityTypes()), "xz");
    EXPECT_EQ(members(globals.GetBibTypes()), "abcdefghijkmoprtu");
    EXPECT_EQ(members(globals.GetCommunityTypes()), "q");
    EXPECT_EQ(members(globals.GetHoldingsTypes()), "vxy");
    EXPECT_EQ(members(globals.GetItemTypes()), "w");
    EXPECT_EQ(members(globals.GetPatronTypes()), "P");
    EXPECT_EQ(members(globals.GetNoteTypes()), "l");
    EXPECT_EQ(RecordTypeCodes, "acdefgijkmoprt");
}

TEST(Globals, RecordKindNames) {
    TGlobals globals;
    const char* names[] = {"Bib", "Authority", "Holdings", "Item", "Patron", "Community", "Note"};
    for (int kind = 0; kind < 7; ++kind) EXPECT_EQ(globals.GetRecordKindName(kind), names[kind]);
    EXPECT_EQ(globals.GetRecordKindName(7), "");
    EXPECT_EQ(globals.GetRecordKindName(-1), "");
    // Translates one key and hands back the default for the rest, so kind 0 shows the translation
    // while kind 1 shows that the key itself is passed as default text.
    globals.SetMessageLookup([](const std::string& section, const std::string& key, const std::string& text) {
        return section == "GlobType" && key == "Bib" ? std::string("Bibliographic") : text;
    });
    EXPECT_EQ(globals.GetRecordKindName(0), "Bibliographic");
    EXPECT_EQ(globals.GetRecordKindName(1), "Authority");
}

TEST(Globals, SettingsSource) {
    struct Case {
        char stored;
        char delimiter;
    };
    // Anything but '$' reads as a backslash, including a stored zero character.
    const Case cases[] = {{'$', '$'}, {'\\', '\\'}, {'#', '\\'}, {'\0', '\\'}};
    TGlobals globals;
    EXPECT_EQ(globals.GetSubfieldDelimiter(), '\\');
    EXPECT_EQ(globals.GetBibliographicMARCFormat(), 0);
    for (const Case& c : cases) {
        // Replacing the source must show at once, which holds because TGlobals asks the source on
        // each call and stores no result.
        globals.SetSettingsSource(std::make_shared<test::TFixedCatalogingSettings>(c.stored, "SWEMARC"));
        EXPECT_EQ(globals.GetSubfieldDelimiter(), c.delimiter);
        EXPECT_EQ(globals.GetBibliographicMARCFormat(), 3);
    }
    globals.SetSettingsSource(std::make_shared<test::TFixedCatalogingSettings>('$', "no such format"));
    EXPECT_EQ(globals.GetBibliographicMARCFormat(), 0);
}

TEST(Globals, HelpFilesAndContexts) {
    struct Case {
        int format, kind;
        std::string file;
        int editorContext, bibLevelContext;
    };
    // The file names are compared with their exact case, and ".hlp" and ".HLP" both occur. Formats
    // 4 and 5 share a file for kind 0 but part for kind 1.
    const Case cases[] = {
        {4, 0, "Help\\UniPop.hlp", 1013, 1014},    {5, 0, "Help\\UniPop.hlp", 1013, 1014},
        {0, 0, "Help\\DeveZev.hlp", 1013, 1014},   {5, 1, "Help\\UniAuth.HLP", 1001, 1002},
        {4, 1, "Help\\VuveZudi.HLP", 1001, 1002},  {0, 2, "Help\\Holdings.HLP", 879, -1},
        {0, 3, "Help\\DeveZev.HLP", 1013, 1013},   {0, 4, "Help\\Patron.HLP", 1003, 1004},
        {0, 5, "Help\\CommInfo.HLP", 1012, 1013},  {0, 6, "Help\\DeveZev.HLP", 1013, 1013},
    };
    TGlobals globals;
    // The folder depends on where the test program lies, so only its form is checked: not empty
    // and ending in a slash.
    const std::string folder = globals.GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    for (const Case& c : cases) {
        EXPECT_EQ(globals.GetHelpFileName(c.format, c.kind), c.file) << c.format << "/" << c.kind;
        EXPECT_EQ(globals.GetEditorHelpContext(c.kind), c.editorContext) << c.kind;
        EXPECT_EQ(globals.GetBibLevelHelpContext(c.kind), c.bibLevelContext) << c.kind;
    }
}

// Stands in for the help system and notes which file was set at the moment a context was shown.
// Looking at the file after the call would not reveal the switch, since ShowHelp has restored it
// by then.
class TRecordingHelp : public IHelpService {
public:
    std::string GetHelpFile() const override { return file; }
    void SetHelpFile(const std::string& name) override { file = name; }
    bool ShowHelpContext(int context) override {
        shown.push_back(file + "#" + std::to_string(context));
        return true;
    }
    std::string file = "main.hlp";
    std::vector<std::string> shown;
};

TEST(Globals, ShowHelpSwitchesTheHelpFileForTheCall) {
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "halvex-records-help";
    std::filesystem::create_directories(dataDir / "help");
    // The file on disk is all lower case while the name asked for is "Help\UniPop.hlp", so finding
    // it needs the lookup that ignores case.
    std::ofstream(dataDir / "help" / "unipop.hlp") << "x";
    setenv("HALVEX_DATA_DIR", dataDir.c_str(), 1);

    TGlobals globals;
    // No help service is set yet, so the call returns false.
    EXPECT_FALSE(globals.ShowHelp(4, 0, 1014));
    auto help = std::make_shared<TRecordingHelp>();
    globals.SetHelpService(help);
    EXPECT_TRUE(globals.ShowHelp(4, 0, globals.GetBibLevelHelpContext(0)));
    // Holdings have the level context -1, so nothing is shown and the recorder still holds one
    // entry afterwards.
    EXPECT_FALSE(globals.ShowHelp(0, 2, globals.GetBibLevelHelpContext(2)));
    ASSERT_EQ(help->shown.size(), 1u);
    EXPECT_EQ(help->shown[0], (dataDir / "help" / "unipop.hlp").string() + "#1014");
    EXPECT_EQ(help->file, "main.hlp");
    // A file not in the data folders is looked for beside the program.
    EXPECT_EQ(globals.GetHelpFile(0, 4), globals.GetProgramFolder() + "Help/Patron.HLP");

    // The variable belongs to the whole process, so it is cleared to keep later tests from
    // searching a deleted folder.
    unsetenv("HALVEX_DATA_DIR");
    std::filesystem::remove_all(dataDir);
}

TEST(Globals, FileHelpers) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "halvex-records-files";
    std::filesystem::create_directories(dir);
    const std::string empty = (dir / "empty").string(), full = (dir / "full").string(),
                      copy = (dir / "copy").string(), missing = (dir / "missing").string();
    std::ofstream(empty).close();
    std::string bytes;
    // Since 7 and 256 have no common factor, the first 256 steps run through each byte value once,
    // zero and line breaks included. The length of 1000 also leaves a short last block for
    // CopyFile.
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
    std::ofstream(full, std::ios::binary) << bytes;
    std::ofstream(copy) << "previous content that is longer than nothing";

    EXPECT_TRUE(TGlobals::IsFileEmpty(empty));
    EXPECT_FALSE(TGlobals::IsFileEmpty(full));
    EXPECT_FALSE(TGlobals::IsFileEmpty(missing));
    // A directory exists but is no regular file, so it does not count as empty.
    EXPECT_FALSE(TGlobals::IsFileEmpty(dir.string()));

    TGlobals::CopyFile(copy, full);
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    // Copying an empty file over 1000 bytes shows that the old content is truncated and not merely
    // overwritten from the start.
    TGlobals::CopyFile(copy, empty);
    EXPECT_TRUE(TGlobals::IsFileEmpty(copy));
    EXPECT_THROW(TGlobals::CopyFile(copy, missing), EFileError);
    // The parent folder does not exist and CopyFile creates none, so opening the destination
    // fails.
    EXPECT_THROW(TGlobals::CopyFile((dir / "no" / "such").string(), full), EFileError);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace halvex
