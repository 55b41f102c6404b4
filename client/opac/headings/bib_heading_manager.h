#pragma once
// Taking an authority heading into the bibliographic record open in the
// MARC editor: as a new field (through the Add Tag or Add Field dialog) or
// in place of the heading of the field whose heading search the editor
// started (its searched tag). The authority's heading field becomes a
// bibliographic field: UNIMARC tag mapping, subject conversion with the
// subject heading system in the second indicator, publishers and the 165
// headings, and the source ($2) and language ($9) subfields.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/opac/headings/heading_seams.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

class TAPISearch;
class TMARCRec;
class TMARCTag;
class TXarHeadingRecord;

// What the heading manager uses of the active MARC editor window.
class IBibHeadingEditor {
public:
    virtual ~IBibHeadingEditor() = default;

    // The record being edited; nullptr when none is open.
    virtual TMARCRec* GetRecord() = 0;
    virtual bool IsLabelsMode() = 0;
    // The searched tag: its number and occurrence, both -1 when none.
    virtual int GetSearchedTagNumber() = 0;
    virtual int GetSearchedTagOccurrence() = 0;
    virtual void ClearSearchedTag() = 0;

    // The Add Tag dialog on the built field's tag code and indicators
    // (holdings: sorted placement only); false when cancelled.
    struct TAddTagAnswer {
        std::string TagCode;
        std::string Indicators;
        bool Sorted = true;
    };
    virtual bool AskAddTag(const std::string& tagCode, const std::string& indicators, bool holdings,
                           TAddTagAnswer& answer) = 0;
    // The Add Field dialog for a heading; false when cancelled.
    struct TAddFieldAnswer {
        std::string TagCode;
        bool Above = false;
        bool Associate = true;
        struct TLabel {
            std::string Label;
            bool Repeatable = false;
        };
        std::vector<TLabel> SubfieldLabels;  // one per subfield of the field
    };
    virtual bool AskAddField(const TMARCTag& field, TAddFieldAnswer& answer) = 0;

    // The editor's own additions (text in the editor's text form).
    virtual void AddTag(const std::string& tagCode, const std::string& indicators, bool sorted,
                        const std::string& data) = 0;
    virtual void AddField(const std::string& label, const std::string& tagCode, bool associate, bool above,
                          const std::string& data, bool repeatable, char subfieldCode,
                          const std::string& indicators) = 0;
    // The field the searched tag's rows show; nullptr when none.
    virtual TMARCTag* FindSearchedField() = 0;
    // After that field changed: its rows show it again, the current part is
    // edited again and the current row scrolled into view.
    virtual void FieldChanged(TMARCTag& field) = 0;
};

// The situation BuildBibField works in.
struct THeadingBuildContext {
    int EditedRecordKind = -1;  // -1: no record open
    int UseAttribute = -1;      // of the front-most browse or heading list window
    int SearchedTagNumber = -1;
};

class TBibHeadingManager {
public:
    // "Add Authority to Editor".
    static void AddAuthority(const TMARCRec& authority, bool subjectUse);
    // "Replace Heading in Editor".
    static void ReplaceHeading(const TMARCRec& authority);
    // The answer of the heading search started for a replace; the search
    // is released here.
    static void ReplaceFromSearch(TAPISearch* search, bool publisherUse);
    // The same, the search staying its owner's.
    static void ReplaceFromSearchResult(TAPISearch& search, bool publisherUse);
    // The answer of the authority search started for an add: its first
    // record, a MARC authority, is added (NoHeading when it has no heading).
    static void AddFromSearchResult(TAPISearch& search, bool subjectUse);
    static void ReplaceFromHeadingRecord(const TXarHeadingRecord& heading, bool publisherUse);
    static void PutIntoTarget(const std::string& data, bool publisherMode, bool stripB);
    // Hands the heading search a browse or heading list window started to
    // the active MARC editor, which runs it with its pending flags set: its
    // authority is added (a subject heading when the list was a subject
    // list, use 21), or its heading replaces the searched one (publisher
    // mode for the publisher index, use 12163). Without an editor the
    // search is dropped.
    static void TakeHeadingSearch(TAPISearchPtr search, bool replace, int useAttribute);

    // The bibliographic field of the authority's heading, nullptr when it
    // has none.
    static std::unique_ptr<TMARCTag> BuildBibField(const TMARCRec& authority);
    static std::unique_ptr<TMARCTag> BuildBibField(const TMARCRec& authority, const THeadingBuildContext& context);

    // A $2 goes with the field: a bibliographic 6xx with second indicator 7
    // whose authority names a source (040 $f) and a source code.
    static bool NeedsSourceSubfield(int recordKind, int tagNumber, const TMARCRec& authority, char indicator2);
    // The source code of the authority's subject heading system (008/11).
    static std::string SourceCode(const TMARCRec& authority);
    static bool UseLanguageSubfield(bool subjectUse);
    // The use attribute of the front-most browse or heading list window; -1.
    static int GetBrowseUseAttribute();
    static bool IsSubjectUse(int useAttribute);

    // The active editor; nullptr when none. Tests put their own in.
    using TEditorSource = std::function<std::shared_ptr<IBibHeadingEditor>()>;
    static void SetEditorSource(TEditorSource source);
    static std::shared_ptr<IBibHeadingEditor> ActiveEditor();
};

// The heading windows' seam (heading_seams.h) over TBibHeadingManager.
std::shared_ptr<IBibHeadingManager> CreateEditorBibHeadingManager();

// The MARC editor's handlers of its two heading replies (editor_services.h)
// over TBibHeadingManager; Remove empties them.
void InstallHeadingReplies();
void RemoveHeadingReplies();

}  // namespace halvex
