#pragma once
// Fixed-field template files (".tem" in the data folder's "Catalog"): named
// sections, each an ordered list of elements that the fixed-field and BI
// profile editors lay out. A file is plain UTF-8 text:
//
//   ; a comment
//   [BKS21]
//   Target audience@8T 22 1 0 1 1101
//    a Preschool
//    # No attempt to code
//    <LANGUAGES>
//
// An element line is "Caption@Origin start length readonly rowend [help]
// [codewidth]"; the origin says where its value lies (fixed_field_elements.h).
// Lines starting with a blank give the element's values: "code description",
// "<NAME>" for a value list shared with another element of that name,
// "PARAMETER_n)" for the values of a general configuration parameter
// (7: the institutions).
//
// The loaded files live in one program-wide cache (TTagEditorManager), so
// every window shares them and the shared value lists can always be found
// (tag_editor_manager.h).

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/fields/fixed_fields.h"
#include "utilities/exceptions.h"

namespace halvex {

// A failed load or a missing section.
HALVEX_EXCEPTION(EFixedFieldFileError, Exception);

using TFixedFieldList = std::vector<TFixedField*>;

class TFixedFieldFile : public TObject {
public:
    // Reads the file at a path; a missing file is reported in an error box
    // and gives a file without sections. A bad element line raises
    // EFixedFieldFileError or EConvertError.
    explicit TFixedFieldFile(const std::string& path);
    // Reads template text (tests, files read elsewhere).
    explicit TFixedFieldFile(std::istream& in);
    ~TFixedFieldFile() override;
    TFixedFieldFile(const TFixedFieldFile&) = delete;
    TFixedFieldFile& operator=(const TFixedFieldFile&) = delete;

    // The section's elements; names compare without regard to case and the
    // first of two sections of one name wins. Raises EFixedFieldFileError
    // "Fixed field "tem" file missing <name> special type.".
    const TFixedFieldList& GetSection(const std::string& name) const;
    bool HasSection(const std::string& name) const;
    // In file order.
    std::vector<std::string> GetSectionNames() const;

    // Gives an element that names a shared list and has no values the values
    // of the first element loaded (in any live file) that names the same
    // list and has values.
    static void ResolveSharedList(TFixedField& element);

    // The message for a missing file: the language table's text of
    // ("TFixedFieldFile", "MissingFixedFieldFile") followed by the path, or
    // an English text naming it.
    static std::string MissingFileMessage(const std::string& path);

private:
    struct TSection {
        std::string Name;
        std::vector<std::unique_ptr<TFixedField>> Owned;
        TFixedFieldList Elements;
    };

    void Read(std::istream& in);
    std::vector<TSection> sections_;
};

}  // namespace halvex
