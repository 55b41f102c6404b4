/*
 * Works in three steps: it reads which tags a view row or column asks for, picks the matching tags
 * from the record, and has a formatter turn them into text for the presentation. For the list
 * view, CollectTags does the picking and Write hands the result to one of three formatters, chosen
 * by the row's first tag information. The table does the same inline, one cell for each column and
 * shown holdings record. Tags travel as plain pointers into the record, so the record must stay
 * alive and unchanged until Write returns. The holdings location filter is one setting shared by
 * the whole program.
 */
#include "client/views/marc_combiners.h"

#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/typed_tags.h"
#include "client/views/search_link_builders.h"

namespace halvex {

namespace {

// Holds the one shared filter and returns it by reference, so that SetHoldingsLocationFilter can
// replace it and the tabular combiner sees the new one at its next holdings record. It starts as
// null, which means no filtering.
std::shared_ptr<IHoldingsLocationFilter>& LocationFilter() {
    static std::shared_ptr<IHoldingsLocationFilter> filter;
    return filter;
}

// Stands for "..." while the blanks are cleaned: subfield and field marks
// never occur inside field data.
const std::string kEllipsisPlaceholder = "\x1F\x1E\x1F";

// Goes on searching behind the inserted text, so a replacement is not scanned again. The text to
// look for must not be empty, because an empty string is found at every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Decided by the class of the tag object, not by its number.
bool IsControlTag(const TMARCTag& tag) { return dynamic_cast<const TRawTag*>(&tag) != nullptr; }

// Both ends count: 760 and 789 are linking fields, 790 is not.
bool IsLinkingField(const TMARCTag& tag) { return tag.GetTagNumber() >= 760 && tag.GetTagNumber() <= 789; }

// Copies the iterator into a vector because the callers look at the first entry and may walk from
// the end. Null entries are dropped here, so callers use the pointers unchecked; no iterator gives
// an empty vector.
std::vector<std::shared_ptr<IViewMARCTagInformation>> SpecsOf(IViewMARCCommon& common) {
    std::vector<std::shared_ptr<IViewMARCTagInformation>> specs;
    const std::shared_ptr<IViewMARCTagInformationIterator> it = common.GetTagInformation();
    if (!it) return specs;
    for (it->First(); !it->IsDone(); it->Next())
        if (std::shared_ptr<IViewMARCTagInformation> spec = it->Current()) specs.push_back(std::move(spec));
    return specs;
}

// An occurrence of "**" takes every one; a text that is no number reads as 0.
bool AnyOccurrence(IViewMARCTagInformation& spec) { return spec.GetOccurrence() == "**"; }
// Counts from 0, so "01" means the second tag.
int OccurrenceOf(IViewMARCTagInformation& spec) {
    int occurrence = 0;
    return view_text::ParseWholeNumber(spec.GetOccurrence(), occurrence) ? occurrence : 0;
}

// The tags of the tag information's number, by occurrence from 0, whose
// occurrence and indicators it accepts.
template <class Visit>
void ForEachAcceptedTag(const TMARCRec& record, IViewMARCTagInformation& spec, bool backwards, Visit visit) {
    const int number = spec.GetTagNumber();
    const int count = record.CountTags(number);
    for (int k = 0; k < count; ++k) {
        // With three tags, walking backwards visits occurrences 2, 1 and 0.
        const int occurrence = backwards ? count - 1 - k : k;
        // The occurrence is the place among all tags of this number, whatever their indicators. If
        // the second indicators are 0, 7, 0, a request for occurrence 1 with indicator 0 accepts
        // nothing here, while the last branch of CollectTags would find the third tag.
        if (!AnyOccurrence(spec) && occurrence != OccurrenceOf(spec)) continue;
        const TMARCTag* tag = record.FindTag(number, occurrence);
        // The visitor ends the walk by returning false; this is how a first or last limit stops it
        // early.
        if (tag && spec.MatchesIndicators(*tag) && !visit(tag)) return;
    }
}

class TListViewMARCFormatter : public IFormatter {
public:
    TListViewMARCFormatter(std::shared_ptr<IViewMARCField> field, std::shared_ptr<IViewPresentation> presentation)
        : field_(std::move(field)), presentation_(std::move(presentation)) {}

protected:
    // Test the text for empty before calling this: a prefix or suffix alone would make the result
    // non-empty, and a label would be written for a field without content.
    std::string Clean(const std::string& text) {
        return WrapAndClean(field_->GetPrefix(), text, field_->GetSuffix());
    }
    void WriteLabel() { presentation_->WriteValue(field_->GetLabel() + ":"); }

    std::shared_ptr<IViewMARCField> field_;
    std::shared_ptr<IViewPresentation> presentation_;
};

class TListViewMARCSubfieldTagsFormatter : public TListViewMARCFormatter {
public:
    // The base class is built first and has taken over the field parameter by then, so the
    // subfield formatter is built from the member field_ instead.
    TListViewMARCSubfieldTagsFormatter(std::shared_ptr<IViewMARCField> field,
                                       std::shared_ptr<IViewPresentation> presentation,
                                       std::vector<const TMARCTag*> tags, std::shared_ptr<IViewConnection> connection)
        : TListViewMARCFormatter(std::move(field), std::move(presentation)),
          tags_(std::move(tags)),
          subfields_(field_->AsCommon(), std::move(connection)) {}

    void Format() override {
        IViewLinkPresentation* links = presentation_->AsLinkPresentation();
        for (const TMARCTag* tag : tags_) {
            const auto* location = dynamic_cast<const TElectronicLocationTag*>(tag);
            const std::string url = location ? location->GetURL() : std::string();
            // A tag takes the link path only if the presentation offers links and there is
            // something to link to, a search or a web address. Otherwise the same text is written
            // as a plain value below.
            if (links && (field_->GetHasSearchLink() || !url.empty())) {
                if (field_->GetLinkEachSubfield())
                    WriteEachSubfield(*tag, *links);
                else
                    WriteWithLink(*tag, url, *links);
                continue;
            }
            const std::string text = subfields_.FormatTag(*tag);
            if (text.empty()) continue;
            WriteLabel();
            presentation_->WriteValue(Clean(text));
        }
    }

private:
    bool AnySelected(const TMARCTag& tag) {
        for (int i = 0, n = tag.GetSubfieldCount(); i < n; ++i)
            if (IsSelectedSubfield(*field_, tag.GetSubfieldCodeAt(i))) return true;
        return false;
    }

    // Called only when the row has a search link or the address is not empty, so without a search
    // link the address can be used unchecked. When both are there, the search link wins.
    void WriteWithLink(const TMARCTag& tag, const std::string& url, IViewLinkPresentation& links) {
        std::string text = subfields_.FormatTag(tag);
        if (text.empty()) return;
        WriteLabel();
        text = Clean(text);
        if (!field_->GetHasSearchLink()) {
            links.WriteValueWithURLLink(text, std::make_shared<TURLLink>(url));
            return;
        }
        const std::string code = field_->GetOrganizationCode();
        // Fields outside 760 to 789 always get their search link. A linking field needs the
        // organization code in its cleaned text or a selected subfield. The test for an empty code
        // matters because find reports an empty string as found at position 0.
        if (!IsLinkingField(tag) || (!code.empty() && text.find(code) != std::string::npos) || AnySelected(tag))
            links.WriteValueWithSearchLink(text, TSubfieldTagSearchLinkBuilder(field_, tag).BuildLink());
        else
            presentation_->WriteValue(text);
    }

    // Walks by position rather than by code, so a repeated subfield gets a link for each of its
    // occurrences; the position is passed on to the link builder.
    void WriteEachSubfield(const TMARCTag& tag, IViewLinkPresentation& links) {
        bool first = true;
        for (int j = 0, n = tag.GetSubfieldCount(); j < n; ++j) {
            const char code = tag.GetSubfieldCodeAt(j);
            if (!IsSelectedSubfield(*field_, code)) continue;
            std::string text = subfields_.FormatSubfieldAt(code, j, tag.GetSubfieldAt(j));
            if (text.empty()) continue;
            // Every subfield takes a row of its own, under an empty label after the first.
            if (first)
                WriteLabel();
            else
                presentation_->WriteValue("");
            // Set only after something is about to be written, so the label goes to the first
            // subfield with text even if selected ones before it were empty.
            first = false;
            text = Clean(text);
            // In a linking field, $w becomes a link only if the tag's first $w counts as an own
            // record. With the row's code XrOmVD, "(OCoLC)1" is written as plain text.
            if (code == 'w' && IsLinkingField(tag) &&
                !TLinkingFieldManager(field_, tag.GetSubfield('w', 0)).IsOwnRecordLink())
                presentation_->WriteValue(text);
            else
                links.WriteValueWithSearchLink(text, TSubfieldTagSearchLinkBuilder(field_, j, tag).BuildLink());
        }
    }

    // Not owned; they point into the record being written.
    std::vector<const TMARCTag*> tags_;
    TMARCSubfieldFormatter subfields_;
};

class TListViewMARCFixedFieldTagsFormatter : public TListViewMARCFormatter {
public:
    TListViewMARCFixedFieldTagsFormatter(std::shared_ptr<IViewMARCField> field,
                                         std::shared_ptr<IViewPresentation> presentation,
                                         std::vector<const TMARCTag*> tags)
        : TListViewMARCFormatter(std::move(field), std::move(presentation)), tags_(std::move(tags)) {}

    void Format() override {
        IViewLinkPresentation* links = presentation_->AsLinkPresentation();
        for (const TMARCTag* tag : tags_) {
            std::string text = TMARCFixedFieldTagsFormatter(*tag, field_->AsCommon()).FormatTag();
            if (text.empty()) continue;
            text = Clean(text);
            WriteLabel();
            if (field_->GetHasSearchLink() && links)
                links->WriteValueWithSearchLink(text, TFixedFieldTagSearchLinkBuilder(field_, *tag).BuildLink());
            else
                presentation_->WriteValue(text);
        }
    }

private:
    std::vector<const TMARCTag*> tags_;
};

class TListViewMARCLeaderFormatter : public TListViewMARCFormatter {
public:
    TListViewMARCLeaderFormatter(std::shared_ptr<IViewMARCField> field, std::shared_ptr<IViewPresentation> presentation,
                                 std::string leader)
        : TListViewMARCFormatter(std::move(field), std::move(presentation)), leader_(std::move(leader)) {}

    void Format() override {
        const std::string text = TMARCLeaderFormatter(leader_, field_->AsCommon()).FormatLeader();
        if (text.empty()) return;
        // Written without the colon that WriteLabel adds for the other rows.
        presentation_->WriteValue(field_->GetLabel());
        presentation_->WriteValue(Clean(text));
    }

private:
    std::string leader_;
};

// The alternate-graphic rule: what adding one tag adds.
int AddTag(const TMARCRec& record, int mode, const TMARCTag* tag, std::vector<const TMARCTag*>& tags) {
    // A tag without $6 has no alternate form, so it is added in every mode, even one the switch
    // below does not know. Control tags are sorted out first and are not asked for subfields.
    if (IsControlTag(*tag) || tag->CountSubfields('6') == 0) {
        tags.push_back(tag);
        return 1;
    }
    const TMARCTag* linked = TMARCGeneralAdapter::FindLinked880(&record, tag);
    const std::size_t before = tags.size();
    // Modes 1 and 2 show the 880 in place of the tag and fall back to the tag if there is none.
    // Mode 3 puts the 880 after the tag, mode 4 before it. Any other value adds nothing.
    switch (mode) {
        case 0:
            tags.push_back(tag);
            break;
        case 1:
        case 2:
            tags.push_back(linked ? linked : tag);
            break;
        case 3:
            tags.push_back(tag);
            if (linked) tags.push_back(linked);
            break;
        case 4:
            if (linked) tags.push_back(linked);
            tags.push_back(tag);
            break;
        default:
            break;
    }
    // The number of tags added, 0 to 2, which CollectTags counts against the row's limit.
    return static_cast<int>(tags.size() - before);
}

// The 880 fields whose $6 names the tag information's tag with occurrence 00.
void AddUnlinkedAltGraphics(const TMARCRec& record, IViewMARCField& row, IViewMARCTagInformation& spec,
                            std::vector<const TMARCTag*>& tags) {
    if (!row.GetShowUnlinkedAltGraphics()) return;
    // For tag 245 the key is "245-00". Only the start of $6 is compared, so whatever follows the
    // occurrence number does not matter, and "245-01" is passed over.
    const std::string key = PadText(std::to_string(spec.GetTagNumber()), '0', 3, false) + "-00";
    for (int i = 0; const TMARCTag* tag = record.FindTag(880, i); ++i)
        if (tag->GetSubfield('6', 0).compare(0, key.size(), key) == 0) tags.push_back(tag);
}

}  // namespace

// Takes effect for every tabular combiner, including those already built.
void SetHoldingsLocationFilter(std::shared_ptr<IHoldingsLocationFilter> filter) { LocationFilter() = std::move(filter); }

std::string WrapAndClean(const std::string& prefix, const std::string& text, const std::string& suffix) {
    // The parts are joined before the cleaning so that a blank between text and suffix goes too:
    // "Smith, " with the suffix "." gives "Smith,.".
    std::string result = prefix + text + suffix;
    // The ellipses have to be hidden before the next step, which would otherwise turn "word ..."
    // into "word...".
    ReplaceAll(result, "...", kEllipsisPlaceholder);
    ReplaceAll(result, " .", ".");
    ReplaceAll(result, kEllipsisPlaceholder, "...");
    ReplaceAll(result, " ,", ",");
    return result;
}

// TListViewMARCCombiner

TListViewMARCCombiner::TListViewMARCCombiner(std::shared_ptr<IViewMARCFieldIterator> fields,
                                             std::shared_ptr<IViewPresentation> presentation, const TMARCRec& record)
    : fields_(std::move(fields)), presentation_(std::move(presentation)), record_(record) {}

// Has two ways to choose: a row that shows the first or last tags has one limit across all its tag
// informations, while any other row takes what each tag information asks for.
std::vector<const TMARCTag*> TListViewMARCCombiner::CollectTags(IViewMARCField& row) {
    std::vector<const TMARCTag*> tags;
    const auto specs = SpecsOf(*row.AsCommon());
    const int mode = row.GetAltGraphicMode();
    const int wanted = row.GetOccurrenceCount();
    if (row.GetShowFirst() || row.GetShowLast()) {
        // If a row has both settings, first wins.
        const bool last = !row.GetShowFirst();
        int added = 0;
        // A negative count means no limit, and 0 shows nothing. The limit is tested after a tag is
        // added, so with a limit of 1 a tag shown together with its 880 still puts two tags in the
        // row.
        const auto enough = [&] { return wanted >= 0 && added >= wanted; };
        for (std::size_t s = 0; s < specs.size() && !enough(); ++s) {
            // For the last tags both the tag informations and their tags run backwards, so the
            // last tag of the record's field is written first.
            IViewMARCTagInformation& spec = *specs[last ? specs.size() - 1 - s : s];
            ForEachAcceptedTag(record_, spec, last, [&](const TMARCTag* tag) {
                added += AddTag(record_, mode, tag, tags);
                return !enough();
            });
            // Unlinked 880 fields do not count against the limit. They are added for each tag
            // information reached, even when it has just used up the limit.
            AddUnlinkedAltGraphics(record_, row, spec, tags);
        }
        return tags;
    }
    for (const auto& spec : specs) {
        const int number = spec->GetTagNumber();
        if (AnyOccurrence(*spec)) {
            // Relies on FindTag giving null behind the last tag of the number. Sort tags are left
            // out here, but not when a row names one occurrence.
            for (int i = 0; const TMARCTag* tag = record_.FindTag(number, i); ++i)
                if (spec->MatchesIndicators(*tag) && !dynamic_cast<const TOvelSortTag*>(tag))
                    AddTag(record_, mode, tag, tags);
        } else {
            // The occurrence counts among the tags whose indicators match.
            int matching = 0;
            const int occurrence = OccurrenceOf(*spec);
            for (int i = 0; const TMARCTag* tag = record_.FindTag(number, i); ++i) {
                if (!spec->MatchesIndicators(*tag)) continue;
                if (matching++ == occurrence) {
                    AddTag(record_, mode, tag, tags);
                    break;
                }
            }
        }
        AddUnlinkedAltGraphics(record_, row, *spec, tags);
    }
    return tags;
}

void TListViewMARCCombiner::Write(int) {
    if (!fields_ || !presentation_) return;
    // Setting a null connection counts as setting one; the handler is then not asked. Without a
    // call to SetConnection, the current connection is looked up again at each Write.
    if (!connectionSet_) {
        TConnectionHandler* handler = GetConnectionHandler();
        connection_ = MakeViewConnection(handler ? handler->GetCurrentConnection() : nullptr);
    }
    for (fields_->First(); !fields_->IsDone(); fields_->Next()) {
        const std::shared_ptr<IViewMARCField> row = fields_->Current();
        if (!row) continue;
        const auto specs = SpecsOf(*row->AsCommon());
        // A row that names no tag shows nothing.
        if (specs.empty()) continue;
        std::shared_ptr<IFormatter> formatter;
        // The first tag information decides for the whole row, so a row should not mix leader,
        // control and data fields. The leader is read straight from the record, without
        // CollectTags.
        if (specs.front()->IsDataField())
            formatter = std::make_shared<TListViewMARCSubfieldTagsFormatter>(row, presentation_, CollectTags(*row),
                                                                              connection_);
        else if (specs.front()->IsControlField())
            formatter = std::make_shared<TListViewMARCFixedFieldTagsFormatter>(row, presentation_, CollectTags(*row));
        else
            formatter = std::make_shared<TListViewMARCLeaderFormatter>(row, presentation_, record_.GetLeader());
        formatter->Format();
    }
}

// TTabularViewMARCCombiner

TTabularViewMARCCombiner::TTabularViewMARCCombiner(std::shared_ptr<IViewMARCColumnIterator> columns,
                                                   TConnection* connection,
                                                   std::shared_ptr<IViewPresentation> presentation,
                                                   std::shared_ptr<IOPACRecord> record)
    : columns_(std::move(columns)),
      connection_(connection),
      viewConnection_(MakeViewConnection(connection)),
      presentation_(std::move(presentation)),
      record_(std::move(record)) {}

void TTabularViewMARCCombiner::Write(int) {
    if (!columns_ || !presentation_ || !record_) return;
    std::vector<std::shared_ptr<IViewMARCColumn>> columns;
    for (columns_->First(); !columns_->IsDone(); columns_->Next())
        if (std::shared_ptr<IViewMARCColumn> column = columns_->Current()) columns.push_back(std::move(column));
    // The headings are written before the holdings are looked at, so a record without holdings
    // still gives an empty table.
    for (const auto& column : columns) presentation_->WriteColumn(column->GetLabel(), column->GetWidth(), 0);

    // Null when the presentation cannot mark rows; flagged records are then written like the
    // others.
    auto* marker = dynamic_cast<IRowMarker*>(presentation_.get());
    const std::shared_ptr<IHoldingsRecordIterator> holdings = record_->GetHoldingsIterator();
    if (!holdings) return;
    for (holdings->First(); !holdings->IsDone(); holdings->Next()) {
        const std::shared_ptr<IHoldingsRecord> entry = holdings->CurrentHoldings();
        TXarRecord* xar = entry ? entry->GetMARCRecord() : nullptr;
        const TMARCRec* marc = xar ? xar->GetMARCRecord() : nullptr;
        // Records without MARC data or with a hidden location are skipped before the mark and the
        // first cell, so they leave no trace in the table.
        if (!marc) continue;
        if (LocationFilter() && !LocationFilter()->IsLocationShown(*marc, connection_)) continue;
        // The mark has to come before the cells of its row.
        if (entry->GetFlag135() && marker) marker->MarkRow();
        for (const auto& column : columns) {
            const std::shared_ptr<IViewMARCCommon> common = column->AsCommon();
            const auto specs = SpecsOf(*common);
            std::vector<const TMARCTag*> tags;
            for (const auto& spec : specs)
                ForEachAcceptedTag(*marc, *spec, false, [&](const TMARCTag* tag) {
                    tags.push_back(tag);
                    return true;
                });
            std::string text;
            if (specs.empty()) {
                // A column that names no tag still takes its cell.
            } else if (specs.front()->IsDataField()) {
                TMARCSubfieldFormatter formatter(common, viewConnection_);
                // The blank goes between tags even if one gives no text. It adds to a blank the
                // formatter leaves at the end, so "QA 76 " and "QA 77 " become "QA 76  QA 77 ".
                for (std::size_t i = 0; i < tags.size(); ++i) text += (i ? " " : "") + formatter.FormatTag(*tags[i]);
            } else if (specs.front()->IsControlField()) {
                // Several control fields share the one cell, a blank between them.
                for (const TMARCTag* tag : tags) {
                    const std::string part = TMARCFixedFieldTagsFormatter(*tag, common).FormatTag();
                    if (!part.empty()) text += (text.empty() ? "" : " ") + part;
                }
            } else if (TMARCRec* bibliographic = record_->GetMARCRecord()) {
                // The leader comes from the bibliographic record, not from the holdings record of
                // this row.
                text = TMARCLeaderFormatter(bibliographic->GetLeader(), common).FormatLeader();
            }
            // Every column writes exactly one value, empty or not; leaving one out would shift the
            // rest of the row under the wrong headings.
            presentation_->WriteValue(text);
        }
    }
}

}  // namespace halvex
