#pragma once
// The program-wide tables of the record model: which leader/06 values make
// which record kind, the MARC formats with their names and record syntaxes,
// the help files per format and kind, and a few file helpers. Settings,
// message texts, help and the current connection come from sources the layers
// above plug in; without them the documented defaults apply.

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "utilities/object.h"

namespace halvex {

class IHelpService;

// The leader/06 values, in this order, that the editor's record-type lists
// offer for bibliographic records.
inline constexpr std::string_view RecordTypeCodes = "acdefgijkmoprt";

// A set of byte values.
using TCharSet = std::bitset<256>;

inline bool InCharSet(const TCharSet& set, char c) { return set.test(static_cast<unsigned char>(c)); }

// The record kinds and MARC formats.
enum : int {
    kRecordKindBib = 0,
    kRecordKindAuthority = 1,
    kRecordKindHoldings = 2,
    kRecordKindItem = 3,
    kRecordKindPatron = 4,
    kRecordKindCommunity = 5,
    kRecordKindNote = 6,
};

enum : int {
    kFormatMARC21 = 0,
    kFormatMARC21ISSN = 1,
    kFormatCATMARC = 2,
    kFormatSWEMARC = 3,
    kFormatUNIMARCWithMARC21Auth = 4,
    kFormatUNIMARCWithUNIMARCAuth = 5,
};

// The cataloguing settings the record model reads: the editor's subfield
// delimiter ("MARCEditorSubfieldDelimiter") and the bibliographic MARC
// format's name ("BibliographicMARCFormat").
class ICatalogingSettingsSource : public virtual IInterface {
public:
    virtual char GetMARCEditorSubfieldDelimiter() = 0;
    virtual std::string GetBibliographicMARCFormatName() = 0;
};

// A message text by section and key; defaultText when none is known.
using TUnitMessageLookup =
    std::function<std::string(const std::string& section, const std::string& key, const std::string& defaultText)>;

// What the views' field lookup needs of the current connection.
struct TCurrentConnectionState {
    bool MultiFormatMARCFlag = false;  // the connection's MARC flag is the multi-format flag
    bool ForeignServer = false;        // a server that is not the system's own
};
using TCurrentConnectionSource = std::function<TCurrentConnectionState()>;

class TGlobals : public TObject {
public:
    TGlobals();

    const TCharSet& GetAuthorityTypes() const { return authorityTypes_; }
    const TCharSet& GetBibTypes() const { return bibTypes_; }
    const TCharSet& GetCommunityTypes() const { return communityTypes_; }
    const TCharSet& GetHoldingsTypes() const { return holdingsTypes_; }
    const TCharSet& GetItemTypes() const { return itemTypes_; }
    const TCharSet& GetPatronTypes() const { return patronTypes_; }
    const TCharSet& GetNoteTypes() const { return noteTypes_; }

    // Names compare exactly; an unknown name gives 0 (MARC 21).
    int GetFormatNumber(const std::string& name) const;
    // "" for numbers outside 0-5.
    std::string GetFormatName(int number) const;
    // MARC 21's syntax for numbers outside 1-5.
    std::string GetRecordSyntaxOid(int number) const;
    // The message of section "GlobType" for kinds 0-6; "" for other kinds.
    std::string GetRecordKindName(int kind) const;

    // '\' or '$': the cataloguing setting, '\' without a source or for any
    // other stored character.
    char GetSubfieldDelimiter() const;
    // The bibliographic MARC format setting as a number (0 without a source).
    int GetBibliographicMARCFormat() const;

    // The folder of the program file, ending in a separator.
    std::string GetProgramFolder() const;
    // The help file's name as the system knows it ("Help\UniPop.hlp").
    std::string GetHelpFileName(int format, int kind) const;
    // Where that file is: found in the data folders (matched without regard
    // to case), else below the program folder.
    std::string GetHelpFile(int format, int kind) const;
    int GetEditorHelpContext(int kind) const;
    // -1 means no help.
    int GetBibLevelHelpContext(int kind) const;
    // Switches the application's help file to GetHelpFile for the call and
    // shows the context; false without a help service or for context -1.
    bool ShowHelp(int format, int kind, int context) const;

    // True only for a file that exists and has length 0.
    static bool IsFileEmpty(const std::string& fileName);
    // Copies source's bytes into destination (created or overwritten).
    // Raises EFileError when either cannot be opened.
    static void CopyFile(const std::string& destination, const std::string& source);

    // The sources the layers above plug in; nullptr / empty restores the defaults.
    void SetSettingsSource(std::shared_ptr<ICatalogingSettingsSource> source) { settings_ = std::move(source); }
    const std::shared_ptr<ICatalogingSettingsSource>& GetSettingsSource() const { return settings_; }
    void SetHelpService(std::shared_ptr<IHelpService> service) { helpService_ = std::move(service); }
    const std::shared_ptr<IHelpService>& GetHelpService() const { return helpService_; }
    void SetMessageLookup(TUnitMessageLookup lookup) { messageLookup_ = std::move(lookup); }
    void SetCurrentConnectionSource(TCurrentConnectionSource source) { connectionSource_ = std::move(source); }

    // A message text through the plugged-in lookup; defaultText without one.
    std::string GetUnitMessage(const std::string& section, const std::string& key,
                               const std::string& defaultText) const;
    TCurrentConnectionState GetCurrentConnectionState() const;

private:
    TCharSet authorityTypes_;
    TCharSet bibTypes_;
    TCharSet communityTypes_;
    TCharSet holdingsTypes_;
    TCharSet itemTypes_;
    TCharSet patronTypes_;
    TCharSet noteTypes_;

    std::shared_ptr<ICatalogingSettingsSource> settings_;
    std::shared_ptr<IHelpService> helpService_;
    TUnitMessageLookup messageLookup_;
    TCurrentConnectionSource connectionSource_;
};

// The program's TGlobals, made on the first call; it lives until the program ends.
TGlobals& Globals();

}  // namespace halvex
