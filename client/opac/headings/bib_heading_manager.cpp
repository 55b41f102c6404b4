/*
 * Turns an authority record into a field of the record open in the MARC editor, either as a new
 * field or in place of the one a heading search started from. BuildBibField copies the heading and
 * renumbers it; AddAuthority then asks the user and adds it, while ReplaceHeading writes its text
 * into the searched field. Field edits go through IBibHeadingEditor, which ActiveEditor looks up
 * anew at each step. The searched tag number is the shared state: -1 means no target. Search
 * replies arrive through handlers that InstallHeadingReplies must set first.
 */
#include "client/opac/headings/bib_heading_manager.h"

#include <algorithm>
#include <exception>

#include "client/cat/editor/add_tag_dialogs.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor_list.h"
#include "client/opac/headings/authority_tag_mapper.h"
#include "client/opac/headings/browse_form.h"
#include "client/opac/headings/browse_heading_types.h"
#include "client/opac/headings/heading_list_form.h"
#include "client/opac/headings/label_manager.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/heading_record.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search/api_search.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

constexpr int kRecordKindBibliographic = kRecordKindBib;

// An empty translation counts as none and gives the English text, so the message box is not blank.
std::string HeadingMessage(const std::string& key, const std::string& english)
{
    const std::string text = TranslateMessage("TEditorWindow", key);
    return text.empty() ? english : text;
}

bool IsSubjectLevel(char level) { return std::string("egxwytu").find(level) != std::string::npos && level != 0; }

// Takes the first match in field order, not the lowest tag, with both bounds included. The caller
// gets a copy because it renumbers and edits the field, which must not reach the authority; null
// means no such field.
std::unique_ptr<TMARCTag> FirstFieldBetween(const TMARCRec& record, int low, int high)
{
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        if (tag && tag->GetTagNumber() >= low && tag->GetTagNumber() <= high) return tag->Clone();
    }
    return nullptr;
}

// Reads both values before writing either, and stores a blank for an empty one. Title fields need
// this because an authority's 130 counts nonfiling characters in the second indicator and
// bibliographic title fields such as 130 and 730 in the first: " 4" becomes "4 ".
void SwapIndicators(TMARCTag& field)
{
    const std::string first = field.GetIndicator1();
    const std::string second = field.GetIndicator2();
    field.SetIndicator1(second.empty() ? " " : second);
    field.SetIndicator2(first.empty() ? " " : first);
}

// The active TEditorWindow as the heading manager sees it.
class TEditorWindowHeadingTarget : public IBibHeadingEditor {
public:
    // Keeps a reference only, so the target must not outlive the window; callers fetch a fresh one
    // and drop it when they are done.
    explicit TEditorWindowHeadingTarget(TEditorWindow& window) : window_(window) {}

    TMARCRec* GetRecord() override { return window_.GetCurrentRecord(); }
    bool IsLabelsMode() override
    {
        const TMARCDisplay* display = window_.GetCurrentDisplay();
        return display && display->GetMode() == TMARCDisplay::dmLabels;
    }
    int GetSearchedTagNumber() override { return window_.SearchedTagNumber; }
    int GetSearchedTagOccurrence() override { return window_.SearchedTagOccurrence; }
    // Resets the pair together, since an occurrence has no meaning without its tag. The -1 in the
    // tag number is what the replace methods test for.
    void ClearSearchedTag() override
    {
        window_.SearchedTagNumber = -1;
        window_.SearchedTagOccurrence = -1;
    }

    // Runs the dialog modally and copies the fields out before it is freed. The answer is filled
    // in on a cancel too, so only the return value tells whether to use it.
    bool AskAddTag(const std::string& tagCode, const std::string& indicators, bool holdings,
                   TAddTagAnswer& answer) override
    {
        TMARCRec* record = GetRecord();
        auto* dialog = ui::Create<TAddTagDlg>(&window_);
        dialog->SetConnection(GetObjectConnection(record));
        if (record) dialog->SetRecordKind(record->GetRecordKind(), window_.GetTagPermissionApplier());
        dialog->SetTagNumber(tagCode);
        dialog->SetIndicators(indicators);
        if (holdings) dialog->FixSorted();
        const bool ok = dialog->ShowModal() == ui::mrOk;
        answer.TagCode = dialog->GetTagNumber();
        // Pads short codes with zeros to three characters: "20" becomes "020" and an empty code
        // "000".
        if (answer.TagCode.size() < 3) answer.TagCode.insert(0, 3 - answer.TagCode.size(), '0');
        answer.Indicators = dialog->GetIndicators();
        answer.Sorted = !dialog->GetTagPosition();
        ui::TComponent::Free(dialog);
        return ok;
    }

    // Counterpart of AskAddTag for labels mode, where a heading becomes one row per subfield and
    // so needs a label for each.
    bool AskAddField(const TMARCTag& field, TAddFieldAnswer& answer) override
    {
        TMARCDisplay* display = window_.GetCurrentDisplay();
        auto* dialog = ui::Create<TAddFieldDlg>(&window_);
        dialog->SetConnection(GetObjectConnection(GetRecord()));
        const bool ok = dialog->ShowForHeading(display ? display->CurrentRow : nullptr, LanguageTable().LanguageName,
                                               field) == ui::mrOk;
        answer.TagCode = dialog->GetAnswer().TagCode;
        answer.Above = dialog->GetFieldPlacement() == 1;
        answer.Associate = dialog->GetFieldAssociation() == 1;
        answer.SubfieldLabels.clear();
        for (const TAddFieldDlg::THeadingLabel& label : dialog->GetHeadingLabels())
            answer.SubfieldLabels.push_back({label.Label, label.Repeatable});
        ui::TComponent::Free(dialog);
        // OK without a chosen tag counts as a cancel, as there would be no field to add the rows
        // to.
        return ok && !answer.TagCode.empty();
    }

    void AddTag(const std::string& tagCode, const std::string& indicators, bool sorted,
                const std::string& data) override
    {
        window_.AddTag(tagCode, indicators, false, sorted, data, "");
    }
    void AddField(const std::string& label, const std::string& tagCode, bool associate, bool above,
                  const std::string& data, bool repeatable, char subfieldCode, const std::string& indicators) override
    {
        window_.AddField(label, tagCode, associate, above, data, repeatable, subfieldCode, "", indicators);
    }

    // Finds the field through the displayed rows, so it gives null when the window has no display
    // or the field has no row.
    TMARCTag* FindSearchedField() override
    {
        TMARCDisplay* display = window_.GetCurrentDisplay();
        if (!display) return nullptr;
        const std::vector<TMARCDisplayRow*> rows =
            display->GetRowsOfTag(window_.SearchedTagNumber, window_.SearchedTagOccurrence);
        return rows.empty() ? nullptr : rows.front()->GetTag();
    }
    void FieldChanged(TMARCTag& field) override
    {
        TMARCDisplay* display = window_.GetCurrentDisplay();
        if (!display) return;
        // The rows show the field's texts as they were built: build them again.
        display->Refresh();
        // Rows must be looked up after the refresh, because those found earlier belong to the old
        // build. The first row of the field becomes current before the redraw, so that the window
        // scrolls to the changed text.
        const std::vector<TMARCDisplayRow*> rows = display->GetRowsOfField(&field);
        if (!rows.empty()) display->CurrentRow = rows.front();
        window_.RedrawRows();
        window_.ShowCurrentPart();
        window_.ScrollToRow(window_.GetCurrentRow());
    }

private:
    TEditorWindow& window_;
};

// A static inside a function is built on first use, whatever the order in which other globals
// start up. An empty source means the active editor window is used.
TBibHeadingManager::TEditorSource& EditorSource()
{
    static TBibHeadingManager::TEditorSource source;
    return source;
}

// Gives the heading windows the static manager behind an interface. It keeps no editor of its own
// and asks for the active one at each call, so the answers follow the user from window to window.
class TEditorBibHeadingManager : public IBibHeadingManager {
public:
    bool HasEditor() override
    {
        const std::shared_ptr<IBibHeadingEditor> editor = TBibHeadingManager::ActiveEditor();
        return editor && editor->GetRecord();
    }
    bool CanReplaceHeading() override
    {
        const std::shared_ptr<IBibHeadingEditor> editor = TBibHeadingManager::ActiveEditor();
        // Needs a record as well as a target, the same conditions under which PutIntoTarget would
        // act.
        return editor && editor->GetRecord() && editor->GetSearchedTagNumber() != -1;
    }
    void AddAuthority(const TMARCRec& record, bool subjectUse) override
    {
        TBibHeadingManager::AddAuthority(record, subjectUse);
    }
    void ReplaceHeading(const TMARCRec& record) override { TBibHeadingManager::ReplaceHeading(record); }
};

}  // namespace

void TBibHeadingManager::SetEditorSource(TEditorSource source) { EditorSource() = std::move(source); }

// A source that was set wins and may itself give null. Otherwise the active editor must be a
// TEditorWindow; null here makes the callers do nothing.
std::shared_ptr<IBibHeadingEditor> TBibHeadingManager::ActiveEditor()
{
    if (EditorSource()) return EditorSource()();
    auto* window = dynamic_cast<TEditorWindow*>(GetActiveEditor());
    if (!window) return nullptr;
    return std::make_shared<TEditorWindowHeadingTarget>(*window);
}

// The ranges include both ends: 21 and 29 are subject uses, 20 and 30 are not.
bool TBibHeadingManager::IsSubjectUse(int u)
{
    return (u >= 21 && u <= 29) || (u >= 1085 && u <= 1088) || u == 1008 || u == 1009 || u == 1210 ||
           (u >= 12200 && u <= 12220);
}

// Asks the first open heading window in the screen's order and skips closed ones. The -1 for none
// matches no subject range and no other use tested in BuildBibField, so the heading then keeps its
// authority tag unless a 160 or 165 renumbers it.
int TBibHeadingManager::GetBrowseUseAttribute()
{
    for (ui::TForm* form : ui::Screen().GetForms()) {
        if (!form->IsOpen()) continue;
        if (auto* browse = dynamic_cast<TOPACBrowseForm*>(form)) return browse->GetCurrentUseAttribute();
        if (auto* list = dynamic_cast<THeadingListForm*>(form)) return list->CurrentUseAttribute();
    }
    return -1;
}

// Gathers what the other overload needs from the live windows, so that the rules themselves depend
// on their arguments alone. Without an editor the context keeps its default values.
std::unique_ptr<TMARCTag> TBibHeadingManager::BuildBibField(const TMARCRec& authority)
{
    THeadingBuildContext context;
    if (const std::shared_ptr<IBibHeadingEditor> editor = ActiveEditor()) {
        if (TMARCRec* record = editor->GetRecord()) context.EditedRecordKind = record->GetRecordKind();
        context.SearchedTagNumber = editor->GetSearchedTagNumber();
    }
    context.UseAttribute = GetBrowseUseAttribute();
    return BuildBibField(authority, context);
}

// Copies the heading field and fits it to the edited record. With subject use 21 and level x, a
// 150 becomes 650; with use 1003 a 151 becomes 110. Null means the authority has no field in the
// heading range.
std::unique_ptr<TMARCTag> TBibHeadingManager::BuildBibField(const TMARCRec& authority,
                                                            const THeadingBuildContext& context)
{
    const bool bibliographic = context.EditedRecordKind == kRecordKindBibliographic;
    const char level = TMARCGeneralAdapter::GetBibLevel(authority);
    // UNIMARC is settled here by the tag mapper, for example 215 at level y to 607, and never
    // reaches the subject, publisher or indicator steps below.
    if (authority.GetRecordFormat() == kFormatUNIMARCWithUNIMARCAuth) {
        std::unique_ptr<TMARCTag> field = FirstFieldBetween(authority, 200, 780);
        if (field && bibliographic) field->SetTagNumber(TAuthorityTagMapper::Map(field->GetTagNumber(), level));
        return field;
    }
    std::unique_ptr<TMARCTag> field = FirstFieldBetween(authority, 100, 199);
    // A record of another kind gets the heading under its authority tag, with nothing changed.
    if (!field || !bibliographic) return field;
    // The branches exclude one another: once the use is a subject use, the 160 and 165 cases are
    // not tried, even if the level leaves the tag as it is.
    if (IsSubjectUse(context.UseAttribute)) {
        if (IsSubjectLevel(level)) {
            // 100 becomes 600, 150 becomes 650 and 151 becomes 651. The second indicator then has
            // to name the subject system, which an authority's 1XX does not hold there.
            field->SetTagNumber(field->GetTagNumber() + 500);
            field->SetIndicator2(std::string(1, TMARCGeneralAdapter::GetSubjectIndicator2(&authority)));
        }
    } else if (context.UseAttribute == 1003 && field->GetTagNumber() == 151) {
        field->SetTagNumber(110);
    } else if (TMARCGeneralAdapter::HasTag160(&authority)) {
        field->SetTagNumber(264);
        // Stops at the first $a, so a later one keeps its code.
        for (int i = 0; i < field->GetSubfieldCount(); ++i) {
            if (field->GetSubfieldCodeAt(i) != 'a') continue;
            field->SetSubfieldCodeAt(i, 'b');  // the publisher's name goes to $b
            break;
        }
    } else if (TMARCGeneralAdapter::HasTag165(&authority)) {
        field->SetTagNumber(960);
    }
    // The choice rests on the field being replaced, not on the tag just built, because that
    // field's indicator order is the one the data must fit.
    const int searched = context.SearchedTagNumber;
    if (searched == 130 || searched == 630 || searched == 730 || searched == 740) SwapIndicators(*field);
    return field;
}

std::string TBibHeadingManager::SourceCode(const TMARCRec& authority)
{
    return TMARCGeneralAdapter::GetSubjectSource(&authority);
}

// In MARC a 6XX with second indicator 7 names its source in $2. A Sears heading going to 650 with
// " 7" passes; with " 0" it does not, nor does one going to 700.
bool TBibHeadingManager::NeedsSourceSubfield(int recordKind, int tagNumber, const TMARCRec& authority,
                                             char indicator2)
{
    // A $2 without a code says nothing: only a known system gets one.
    return recordKind == kRecordKindBibliographic && tagNumber >= 600 && tagNumber <= 699 && indicator2 == '7' &&
           !TMARCGeneralAdapter::GetSubjectConventions(&authority).empty() && !SourceCode(authority).empty();
}

// The first test is cheap and settles most calls without looking for an editor. Beyond the flag,
// the open record must be bibliographic.
bool TBibHeadingManager::UseLanguageSubfield(bool subjectUse)
{
    if (!subjectUse || !TMultiLingualSubjectHeadingsFlag::IsSet()) return false;
    const std::shared_ptr<IBibHeadingEditor> editor = ActiveEditor();
    TMARCRec* record = editor ? editor->GetRecord() : nullptr;
    return record && record->GetRecordKind() == kRecordKindBibliographic;
}

// Builds the field, then takes one of two ways: in tag mode the whole field goes in as one text,
// in labels mode it goes in row by row. Without an open record nothing happens; an authority
// without a heading is reported.
void TBibHeadingManager::AddAuthority(const TMARCRec& authority, bool subjectUse)
{
    const std::shared_ptr<IBibHeadingEditor> editor = ActiveEditor();
    TMARCRec* record = editor ? editor->GetRecord() : nullptr;
    if (!record) return;
    const std::unique_ptr<TMARCTag> field = BuildBibField(authority);
    if (!field) {
        ui::MessageDlg(HeadingMessage("NoHeading", "No appropriate heading found!"), ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    const int kind = record->GetRecordKind();
    const char delimiter = authority.GetSubfieldDelimiter();
    const std::string language = TMARCGeneralAdapter::GetCatalogingLanguage(&authority);
    const bool withLanguage = UseLanguageSubfield(subjectUse) && !language.empty();
    if (!editor->IsLabelsMode()) {
        if (field->GetRawData().empty()) return;
        IBibHeadingEditor::TAddTagAnswer answer;
        if (!editor->AskAddTag(field->GetTagCode(), field->GetIndicators(), kind == kRecordKindHoldings, answer))
            return;
        // Reads the indicator the user left in the dialog, not the heading's own, so typing " 7"
        // there brings in the $2. An answer shorter than two characters counts as a blank.
        const char indicator2 = answer.Indicators.size() >= 2 ? answer.Indicators[1] : ' ';
        // A code that is no number leaves -1, which lies outside 600 to 699, so no $2 is added,
        // and the code still goes to the editor as typed.
        int tagNumber = -1;
        try {
            tagNumber = TagCodeToNumber(answer.TagCode);
        } catch (const std::exception&) {
        }
        std::string source;
        if (NeedsSourceSubfield(kind, tagNumber, authority, indicator2))
            source = std::string(1, delimiter) + "2 " + SourceCode(authority);
        const std::string languageText = withLanguage ? std::string(1, delimiter) + "9 " + language : std::string();
        // A missing source or language is an empty string here and leaves just the blanks between
        // the parts.
        editor->AddTag(answer.TagCode, answer.Indicators, answer.Sorted,
                       field->GetRawData() + " " + source + " " + languageText);
        return;
    }
    IBibHeadingEditor::TAddFieldAnswer answer;
    if (!editor->AskAddField(*field, answer)) return;
    int tagNumber = -1;
    try {
        tagNumber = TagCodeToNumber(answer.TagCode);
    } catch (const std::exception&) {
    }
    // This dialog asks for no indicators, so the built field's own decide about the $2 and go into
    // each row.
    const std::string indicator2Text = field->GetIndicator2();
    const char indicator2 = indicator2Text.empty() ? ' ' : indicator2Text[0];
    const std::string indicators = field->GetIndicators();
    // Set when a $2 or $9 row has gone in before the heading, so that the loop below knows it is
    // not starting the field.
    bool extraRow = false;
    if (NeedsSourceSubfield(kind, tagNumber, authority, indicator2)) {
        editor->AddField(TLabelManager::GetLabel(tagNumber, '2'), answer.TagCode, answer.Associate, answer.Above,
                         SourceCode(authority), false, '2', indicators);
        extraRow = true;
    }
    if (withLanguage) {
        editor->AddField(TLabelManager::GetLabel(tagNumber, '9'), answer.TagCode, answer.Associate, answer.Above,
                         language, false, '9', indicators);
        extraRow = true;
    }
    for (int i = 0; i < field->GetSubfieldCount(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        // The dialog may have given fewer labels than there are subfields; the rest get a default
        // label instead of a read past the end.
        const IBibHeadingEditor::TAddFieldAnswer::TLabel label =
            index < answer.SubfieldLabels.size() ? answer.SubfieldLabels[index]
                                                 : IBibHeadingEditor::TAddFieldAnswer::TLabel{};
        // The heading's rows follow one another under the first one added.
        const bool first = i == 0 && !extraRow;
        // For a heading with $a and $d and no extra row, $a takes the user's placement and $d is
        // tied to it from below. After a $2 or $9 row, $a is tied in the same way.
        editor->AddField(label.Label, answer.TagCode, first ? answer.Associate : true, first ? answer.Above : false,
                         field->GetSubfieldAt(i), label.Repeatable, field->GetSubfieldCodeAt(i), indicators);
    }
}

// An authority without a heading changes nothing and keeps the searched tag set, so the user can
// try another one.
void TBibHeadingManager::ReplaceHeading(const TMARCRec& authority)
{
    const std::unique_ptr<TMARCTag> field = BuildBibField(authority);
    // A 160 heading had its $a recoded to $b when it was built as a publisher, so the text carries
    // a $b marker that has to go before it is stored as the value of $b.
    if (field) PutIntoTarget(field->GetRawData(), TMARCGeneralAdapter::HasTag160(&authority), true);
}

// Takes ownership of the search: the holder releases it on every way out of the function, while
// ReplaceFromSearchResult only borrows.
void TBibHeadingManager::ReplaceFromSearch(TAPISearch* search, bool publisherUse)
{
    if (!search) return;
    TAPISearchPtr released(search, ReleaseSearch);
    ReplaceFromSearchResult(*search, publisherUse);
}

// Shows the search's own errors first and stops there. A target that has gone, or a first record
// that is no heading record, ends it silently.
void TBibHeadingManager::ReplaceFromSearchResult(TAPISearch& search, bool publisherUse)
{
    try {
        if (search.ShowErrors()) return;
        const std::shared_ptr<IBibHeadingEditor> editor = ActiveEditor();
        if (!editor || editor->GetSearchedTagNumber() == -1) return;
        if (auto* heading = dynamic_cast<TXarHeadingRecord*>(search.FindRecord(1)))
            ReplaceFromHeadingRecord(*heading, publisherUse);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void TBibHeadingManager::AddFromSearchResult(TAPISearch& search, bool subjectUse)
{
    // The check has to come first, because the next line dereferences the first record and its
    // MARC record without a test.
    if (!CheckEditorSearchResult(search)) return;
    AddAuthority(*search.FindRecord(1)->GetMARCRecord(), subjectUse);
}

void TBibHeadingManager::ReplaceFromHeadingRecord(const TXarHeadingRecord& heading, bool publisherUse)
{
    const std::string content = heading.GetFieldText();
    // Drops the first two characters, so a text of two or fewer gives empty data instead of substr
    // throwing for one that is too short.
    std::string data = content.size() > 2 ? content.substr(2) : std::string();
    const std::shared_ptr<IBibHeadingEditor> editor = ActiveEditor();
    TMARCRec* record = editor ? editor->GetRecord() : nullptr;
    // The reply separates subfields with 0x1F, the ISO 2709 delimiter, while the open record may
    // use another character. Without the exchange its field would not split into subfields.
    if (record && editor->GetSearchedTagNumber() != -1)
        std::replace(data.begin(), data.end(), '\x1F', record->GetSubfieldDelimiter());
    PutIntoTarget(data, publisherUse, false);
}

// Writes data into the searched field and then forgets the target. In publisher mode on a
// bibliographic record just the first $b changes and the other subfields stay; otherwise the data
// replaces the whole field.
void TBibHeadingManager::PutIntoTarget(const std::string& data, bool publisherMode, bool stripB)
{
    const std::shared_ptr<IBibHeadingEditor> editor = ActiveEditor();
    TMARCRec* record = editor ? editor->GetRecord() : nullptr;
    if (!record || editor->GetSearchedTagNumber() == -1) return;
    if (TMARCTag* field = editor->FindSearchedField()) {
        if (record->GetRecordKind() == kRecordKindBibliographic && publisherMode) {
            std::string value = data;
            if (stripB) {
                const std::string marker = std::string(1, record->GetSubfieldDelimiter()) + "b";
                // SetSubfield is told the code separately, so the marker would otherwise end up
                // inside the value. Only the first one is removed.
                if (const std::size_t at = value.find(marker); at != std::string::npos) value.erase(at, marker.size());
            }
            field->SetSubfield('b', 0, value);
        } else {
            field->SetData(data);
        }
        editor->FieldChanged(*field);
    }
    // Cleared even when the field was not found, so each searched target serves one replace at
    // most.
    editor->ClearSearchedTag();
}

// Passes the search on to the active editor window, which runs it and gets the reply. Without a
// window it is dropped here, along with the holder it came in.
void TBibHeadingManager::TakeHeadingSearch(TAPISearchPtr search, bool replace, int useAttribute)
{
    auto* window = dynamic_cast<TEditorWindow*>(GetActiveEditor());
    if (!search || !window) return;
    // Only 21 and 12163 set one of the two flags; any other use passes false for both.
    window->RunHeadingSearch(std::move(search), replace, useAttribute == 21, useAttribute == 12163);
}

std::shared_ptr<IBibHeadingManager> CreateEditorBibHeadingManager()
{
    return std::make_shared<TEditorBibHeadingManager>();
}

namespace {

// A heading reply is the search the editor ran; anything else is reported.
TAPISearch* HeadingSearchOf(TObject& reply)
{
    auto* search = dynamic_cast<TAPISearch*>(&reply);
    if (!search)
        ui::MessageDlg("Received illegal PDU class " + reply.ClassName(), ui::TMsgDlgType::mtError, ui::mbOK);
    // Null tells the caller that the reply was of a foreign class and has been reported already.
    return search;
}

}  // namespace

// Connects the editor's replies to this manager; it must run before an editor starts a heading
// search. The handlers are global and ignore the window they are given, since the manager looks up
// the active editor itself.
void InstallHeadingReplies()
{
    TEditorReplyHandlers& handlers = EditorReplyHandlers();
    handlers.HeadingForInsertion = [](TEditorWindow&, TObject& reply, bool subjectUse) {
        if (TAPISearch* search = HeadingSearchOf(reply)) TBibHeadingManager::AddFromSearchResult(*search, subjectUse);
    };
    handlers.HeadingInsertionBySearch = [](TEditorWindow&, TObject& reply, bool publisherUse) {
        if (TAPISearch* search = HeadingSearchOf(reply))
            TBibHeadingManager::ReplaceFromSearchResult(*search, publisherUse);
    };
}

// Empties both handlers together, undoing InstallHeadingReplies; until it is called again no
// heading reply reaches the manager.
void RemoveHeadingReplies()
{
    EditorReplyHandlers().HeadingForInsertion = nullptr;
    EditorReplyHandlers().HeadingInsertionBySearch = nullptr;
}

}  // namespace halvex
