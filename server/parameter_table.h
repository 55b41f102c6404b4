#pragma once
// The configuration parameters the server hands to clients, read from a text
// file. One parameter a line:
//
//   <kind> <number> text <the rest of the line>
//   <kind> <number> codes <int> <int> ... ; "text" "text" ...
//   <kind> <number> pairs "key" "value" "key" "value" ...
//   <kind> <number> tree <item> <item> ...
//   <kind> <number> record <file>
//
// where a tree item is an integer, a "quoted text" (\" and \\ escape) or a
// bracketed list of items [ ... ]. A record is the octets of a file (a view
// record in ISO 2709) named relative to the parameter file's folder, without
// ".." or an absolute path. '#' starts a comment line; a trailing '\'
// continues a line. Kinds: 0 general, 1 acquisitions, 2 circulation, 3 other.
// "<number>/<profile>" is the value for users of that permission profile,
// in place of the plain line's.

#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/exceptions.h"

namespace halvex::server {

HALVEX_EXCEPTION(EParameterFileError, Exception);

class TParameterTable {
public:
    struct TEntry {
        int Kind;
        int Number;
        std::string Profile;  // empty: everyone's
        TBERValue Value;  // the value CHOICE (forms 4 to 7)
    };

    // Raises EParameterFileError "<file>:<line>: <what>".
    void LoadFile(const std::string& path);
    // folder: where record files are found (the current folder when empty).
    void LoadText(const std::string& text, const std::string& sourceName, const std::string& folder = "");
    // As LoadText, each line taking the place of the one of its kind, number
    // and profile already loaded.
    void ReplaceText(const std::string& text, const std::string& sourceName);

    // The payload record of a kind for a user's profile: the numbers asked
    // for (all when empty).
    TBERValue Payload(int kind, const std::vector<int>& numbers, const std::string& profile = "") const;
    const std::vector<TEntry>& GetEntries() const { return entries_; }
    // The value of one parameter for a profile (its own line, else the plain
    // one); nullptr when there is none.
    const TBERValue* Find(int kind, int number, const std::string& profile = "") const;
    // As the client reads the named permissions (general parameter 9): true
    // only when the name is listed with the value 0.
    bool IsPermissionDenied(const std::string& name, const std::string& profile) const;

private:
    std::vector<TEntry> entries_;
};

}  // namespace halvex::server
