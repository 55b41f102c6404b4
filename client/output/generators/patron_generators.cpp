/*
 * Writes patron activity and account data through an IPSEFormatter, as lists laid out in columns
 * or as category summaries with totals. A tab or complete generator takes a combined data set,
 * lets a chooser pick the section generator that fits a member's class, and hands that section the
 * member and its own formatter. Detail sections write their headings first, because that step
 * fills columns_, which WriteRow then uses to place each tab-separated row. Summary sections write
 * headings and then a body that keeps certain categories out of the total and lists them after it.
 * Horizontal positions run from 0 to 100, the right margin.
 */
#include "client/output/generators/patron_generators.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "client/circ/patron_info/categ_info.h"
#include "client/circ/patron_info/patron_export_data.h"
#include "client/opac/holdings/item_columns.h"
#include "client/output/export/export_records.h"
#include "client/output/pse_module.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/text_routines.h"

namespace halvex {
namespace {

// Used for both the headings and the rows of the account list; the two must name the same view, or
// the values would not sit under their captions.
constexpr int kPatronAccountView = 20019;

std::string PatInfoText(const char* key) { return GetUnitMessage("PatInfo", key); }

// Keeps the order of the data set and skips items of other classes. The result holds plain
// pointers obtained from the items, and nothing here frees them.
std::vector<TXarTaggedElement*> ActivityElements(const TExportPatronData& data)
{
    std::vector<TXarTaggedElement*> elements;
    for (TXarPatDataItem* item : data.GetItems())
        if (auto* activity = dynamic_cast<TXarPatActivItem*>(item)) elements.push_back(activity->GetElement());
    return elements;
}

std::vector<TXarTaggedElement*> AccountElements(const TExportPatronData& data)
{
    std::vector<TXarTaggedElement*> elements;
    for (TXarPatDataItem* item : data.GetItems())
        if (auto* fee = dynamic_cast<TXarPatAccountItem*>(item)) elements.push_back(fee->GetElement());
    return elements;
}

// The section generator of a tab's data set; nullptr for another class.
std::shared_ptr<TFormatGenerator> ActivitySection(TExportDataSet* member)
{
    // A null member fails both casts and so ends in nullptr, which lets the callers pass on
    // GetDataSet's result without a check of their own.
    if (dynamic_cast<TExportPatronActivityData*>(member)) return std::make_shared<TPatronActivityGenerator>();
    if (dynamic_cast<TExportPatronActivitySummaryData*>(member))
        return std::make_shared<TPatronActivitySummaryGenerator>();
    return nullptr;
}

std::shared_ptr<TFormatGenerator> AccountSection(TExportDataSet* member)
{
    if (dynamic_cast<TExportPatronAccountData*>(member)) return std::make_shared<TPatronAccountGenerator>();
    if (dynamic_cast<TExportPatronAccountSummaryData*>(member))
        return std::make_shared<TPatronAccountSummaryGenerator>();
    return nullptr;
}

using TSectionChooser = std::shared_ptr<TFormatGenerator> (*)(TExportDataSet*);

// The shown tab as a document of its own, with its own progress window.
void GenerateShownTab(TFormatGenerator& owner, TSectionChooser choose)
{
    // Nothing is written when the data set is not a combined one or when the shown tab has no
    // section generator.
    auto* combined = dynamic_cast<TExportCombinedData*>(owner.GetDataSet());
    if (!combined) return;
    TExportDataSet* member = combined->GetDataSet(combined->GetTabIndex());
    std::shared_ptr<TFormatGenerator> section = choose(member);
    if (!section) return;
    // The data set and the formatter must be in place before Generate, which uses the formatter in
    // its first statement.
    section->SetDataSet(member);
    section->SetFormatter(owner.GetFormatterPtr());
    section->Generate();
}

// Every tab as a further section of the owner's document.
void GenerateEveryTab(TFormatGenerator& owner, TSectionChooser choose)
{
    auto* combined = dynamic_cast<TExportCombinedData*>(owner.GetDataSet());
    if (!combined) return;
    // The formatter is asked again before every tab, so once it is no longer active the remaining
    // tabs are left out.
    for (int i = 0; i < combined->GetCount() && owner.GetFormatter()->IsActive(); ++i) {
        TExportDataSet* member = combined->GetDataSet(i);
        std::shared_ptr<TFormatGenerator> section = choose(member);
        // A member without a section generator is passed over and the loop goes on, unlike
        // GenerateShownTab, which ends there.
        if (!section) continue;
        section->SetDataSet(member);
        section->SetFormatter(owner.GetFormatterPtr());
        // Both progress settings have to precede Generate, so that the section reports to the
        // owner's progress form instead of one of its own.
        section->SetUseExternalProgress(true);
        section->SetProgressForm(owner.GetProgressForm());
        section->Generate();
        // The Abort button is the owner's.
        owner.UpdateProgress();
    }
}

}  // namespace

// ---------------------------------------------------------------------------

bool TPatronGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    // The cast is made on a pointer because a failed pointer cast gives nullptr, while a failed
    // reference cast would throw.
    return dynamic_cast<const TExportPatronData*>(&dataSet) != nullptr;
}

void TPatronGenerator::GenerateBody()
{
    WriteHeadings();
    WriteBody();
}

void TPatronGenerator::Generate()
{
    // Set before the base class starts the output. Sections of a complete document share the
    // owner's formatter, so each of them sets this on the same object.
    GetFormatter()->SetPrintHeaders(true);
    TFormatGenerator::Generate();
}

void TPatronViewFormatGenerator::Generate()
{
    GetFormatter()->SetPrintHeaders(true);
    TFormatGenerator::Generate();
}

void TPatronViewFormatGenerator::WriteColumnHeadings(int viewNumber, bool lastToMargin)
{
    TItemColumns items;
    // View 0 means there is no view: the list stays empty, and the overload below then clears
    // columns_ and writes neither captions nor a line break.
    if (viewNumber > 0) LoadItemColumns(viewNumber, GetDataSet()->GetConnection(), items);
    WriteColumnHeadings(items, lastToMargin);
}

void TPatronViewFormatGenerator::WriteColumnHeadings(const std::vector<TItemColumnInfo>& items, bool lastToMargin)
{
    // Columns of an earlier call must go, since WriteRow matches values to columns by their order.
    columns_.clear();
    IPSEFormatter& formatter = *GetFormatter();
    int position = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const TListColumn column = ItemColumn(position, items[i].Width);
        // Each column starts where the previous one's width ended, held at 100. Widths of 60, 50
        // and 20 give starts of 0, 60 and 100, as 110 is cut back.
        position = std::min(position + items[i].Width, 100);
        // Stored even if its caption is not written below; leaving one out would shift all later
        // values of a row one column to the left.
        columns_.push_back(column);
        // Only the caption is stretched to the margin. The stored column keeps its own right edge,
        // and WriteRow does its own stretching.
        const int right = lastToMargin && i + 1 == items.size() ? 100 : column.Right;
        if (column.Left < right) formatter.OutputLine(items[i].Caption, oaLeft, column.Left, right);
    }
    if (!items.empty()) formatter.NewLine();
}

bool TPatronViewFormatGenerator::WriteRow(const std::string& text, int)
{
    IPSEFormatter& formatter = *GetFormatter();
    std::string rest = text;
    // Each pass takes one value off the front of rest. With three columns, "A\tB\tC" puts A and B
    // in the first two, and C, which has no tab after it, runs from the third column to the
    // margin. With two columns the loop ends after B and C is dropped.
    for (const TListColumn& column : columns_) {
        const size_t tab = rest.find('\t');
        if (tab == std::string::npos) {
            // The row's last value gets all the space up to 100, even when the row has fewer
            // values than there are columns.
            const int right = std::max(column.Right, 100);
            if (column.Left < right) formatter.OutputLine(rest, oaLeft, column.Left, right);
            break;
        }
        // A column that is not shown still uses up its value, so the following values stay in
        // their own columns.
        if (column.Shown()) formatter.OutputLine(rest.substr(0, tab), oaLeft, column.Left, column.Right);
        rest.erase(0, tab + 1);
    }
    formatter.NewLine();
    UpdateProgress();
    return true;
}

// ---------------------------------------------------------------------------

int TPatronActivityGenerator::ActivityViewNumber(int category)
{
    // Indexed by category, with 0 where there is no view. Several categories share a view: 3, 15
    // and 16 all give 20012, and 4 and 17 both give 20013. The array size and the bound in the
    // return statement must change together.
    static const int kViews[20] = {0,     20010, 20011, 20012, 20013, 20015, 20016, 0,     0,     20017,
                                   20018, 99999, 20014, 20021, 0,     20012, 20012, 20013, 20014, 20029};
    return category >= 0 && category < 20 ? kViews[category] : 0;
}

bool TPatronActivityGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportPatronActivityData*>(&dataSet) != nullptr;
}

void TPatronActivityGenerator::GenerateBody()
{
    auto* data = dynamic_cast<TExportPatronActivityData*>(GetDataSet());
    if (!data) throw Exception("TPatronActivityGenerator: Invalid dataset type selected.  Please report this error.");
    IPSEFormatter& formatter = *GetFormatter();
    formatter.OutputLine(PatInfoText("Total"), oaLeft, 0, 6);
    formatter.OutputLine(std::to_string(data->GetItems().size()), oaLeft, 10, 100);
    // The first break ends the total's line, the second leaves an empty line before the headings.
    for (int i = 0; i < 2; ++i) {
        formatter.NewLine();
        UpdateProgress();
    }
    const int view = ActivityViewNumber(data->GetCategory());
    // Bold is switched here because WriteColumnHeadings does not touch it; it has to be off again
    // before the rows.
    formatter.SetBold(true);
    WriteColumnHeadings(view, true);
    formatter.SetBold(false);
    const std::vector<TXarTaggedElement*> elements = ActivityElements(*data);
    // Uses the same view as the headings, and the tab passed as separator is the character
    // WriteRow splits on. The headings must come first, since WriteRow places nothing while
    // columns_ is empty.
    FormatItemRows(
        &elements, view, data->GetConnection(), [this](const std::string& row, int index) { return WriteRow(row, index); },
        '\t');
}

bool TPatronAccountGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportPatronAccountData*>(&dataSet) != nullptr;
}

void TPatronAccountGenerator::GenerateBody()
{
    auto* data = dynamic_cast<TExportPatronAccountData*>(GetDataSet());
    if (!data) throw Exception("TPatronAccountGenerator: Invalid dataset type selected.  Please report this error.");
    IPSEFormatter& formatter = *GetFormatter();
    formatter.SetBold(true);
    // With false, the last caption keeps its column's own width and does not run to the margin.
    WriteColumnHeadings(kPatronAccountView, false);
    formatter.SetBold(false);
    const std::vector<TXarTaggedElement*> elements = AccountElements(*data);
    FormatItemRowsOfKind(
        &elements, kPatronAccountView, data->GetCategory(),
        [this](const std::string& row, int index) { return WriteRow(row, index); }, '\t', data->GetConnection());
    // Whole hundredths: in floats 0.10 + 0.20 is not 0.30.
    int64_t cents = 0;
    // The items are filtered by the data set's category here as well, so fees of another category
    // do not enter the total.
    for (TXarPatDataItem* item : data->GetItems())
        if (auto* fee = dynamic_cast<TXarPatAccountItem*>(item); fee && fee->GetCategory() == data->GetCategory())
            cents += fee->GetAmountCents();
    // A sum of zero or less gets no total line.
    if (cents > 0) {
        formatter.SetBold(true);
        formatter.OutputLine(PatInfoText("Total"), oaLeft, 79, 84);
        formatter.OutputLine(FormatCents(cents), oaLeft, 88, 100);
        formatter.SetBold(false);
        formatter.NewLine();
    }
}

// ---------------------------------------------------------------------------

std::string TPatronActivitySummaryGenerator::CategoryText(int category)
{
    // A number the window has no tab for prints as itself.
    return CircActivityGroupKey(category).empty() ? std::to_string(category)
                                                  : TActivCategInfo(nullptr, category).GetTabName();
}

void TPatronActivitySummaryGenerator::WriteHeadings()
{
    IPSEFormatter& formatter = *GetFormatter();
    formatter.SetBold(true);
    formatter.OutputLine(PatInfoText("Category"), oaLeft, 0, 36);
    formatter.SetBold(false);
    formatter.NewLine();
    UpdateProgress();
}

void TPatronActivitySummaryGenerator::WriteBody()
{
    auto* data = dynamic_cast<TExportPatronData*>(GetDataSet());
    if (!data) return;
    IPSEFormatter& formatter = *GetFormatter();
    // Writes one complete line, break included; the counts start at 40, as does the total's number
    // below.
    const auto line = [&](const std::string& category, int count) {
        formatter.OutputLine(category, oaLeft, 0, 36);
        formatter.OutputLine(std::to_string(count), oaLeft, 40, 100);
        formatter.NewLine();
        UpdateProgress();
    };
    int total = 0;
    std::vector<TXarPatActivSummary*> others;
    for (TXarPatDataItem* item : data->GetItems()) {
        auto* summary = dynamic_cast<TXarPatActivSummary*>(item);
        if (!summary) continue;
        switch (summary->GetGroup()) {
        // Only these groups count towards the total; all others wait in others and are listed
        // after it. With counts of 3 for group 1, 2 for group 5 and 4 for group 9, the lines read
        // 3, 4, total 7, then 2.
        case 1: case 2: case 3: case 4: case 9: case 12: case 17: case 18:
            line(CategoryText(summary->GetGroup()), summary->GetCount());
            total += summary->GetCount();
            break;
        default: others.push_back(summary);
        }
    }
    // With a total of zero, the total and the empty line after it are both left out, and the other
    // groups follow directly.
    if (total > 0) {
        formatter.SetBold(true);
        formatter.OutputLine(PatInfoText("Total"), oaLeft, 0, 36);
        formatter.OutputLine(std::to_string(total), oaLeft, 40, 100);
        formatter.SetBold(false);
        for (int i = 0; i < 2; ++i) {
            formatter.NewLine();
            UpdateProgress();
        }
    }
    for (TXarPatActivSummary* summary : others) line(CategoryText(summary->GetGroup()), summary->GetCount());
}

void TPatronAccountSummaryGenerator::WriteHeadings()
{
    IPSEFormatter& formatter = *GetFormatter();
    formatter.SetBold(true);
    formatter.OutputLine(PatInfoText("Category"), oaLeft, 0, 36);
    formatter.OutputLine(PatInfoText("Amount"), oaLeft, 40, 100);
    formatter.SetBold(false);
    formatter.NewLine();
    UpdateProgress();
}

void TPatronAccountSummaryGenerator::WriteBody()
{
    auto* data = dynamic_cast<TExportPatronData*>(GetDataSet());
    if (!data) return;
    IPSEFormatter& formatter = *GetFormatter();
    // Leaves the line open, unlike the lambda of the activity summary: the callers end it
    // themselves, since the two loops space their lines differently.
    const auto pair = [&](const TXarPatAccountSummary& summary) {
        formatter.OutputLine(GetFineCodeName(summary.GetCategory()), oaLeft, 0, 36);
        formatter.OutputLine(FormatCents(summary.GetTotalCents()), oaLeft, 40, 100);
    };
    int64_t cents = 0;
    std::vector<TXarPatAccountSummary*> apart;
    for (TXarPatDataItem* item : data->GetItems()) {
        auto* summary = dynamic_cast<TXarPatAccountSummary*>(item);
        if (!summary) continue;
        // Disputed (1) and waived (2) fees are not owed: listed after the total.
        if (summary->GetCategory() == 1 || summary->GetCategory() == 2) {
            apart.push_back(summary);
            continue;
        }
        pair(*summary);
        formatter.NewLine();
        UpdateProgress();
        // Reached only by categories other than 1 and 2. Amounts of 500 in category 3, 200 in
        // category 1 and 300 in category 5 make a total of 800.
        cents += summary->GetTotalCents();
    }
    if (cents > 0) {
        formatter.SetBold(true);
        formatter.OutputLine(PatInfoText("Total"), oaLeft, 0, 36);
        formatter.OutputLine(FormatCents(cents), oaLeft, 40, 100);
        formatter.SetBold(false);
        formatter.NewLine();
        UpdateProgress();
    }
    // The break before each entry leaves an empty line, as the previous line has already been
    // ended; entries are thus set apart from the total and from each other.
    for (TXarPatAccountSummary* summary : apart) {
        formatter.NewLine();
        UpdateProgress();
        pair(*summary);
        formatter.NewLine();
    }
}

// ---------------------------------------------------------------------------

std::string TPatronActivityTabDetailGenerator::GetFormatName() const { return GetPSEText("PSEPatronActivityTabFormat"); }

bool TPatronActivityTabDetailGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportPatronActivityCombinedData*>(&dataSet) != nullptr;
}

// Replaces Generate as a whole, not just the body, because the section's own Generate produces the
// document. The class's GenerateBody is therefore empty.
void TPatronActivityTabDetailGenerator::Generate() { GenerateShownTab(*this, ActivitySection); }

std::string TPatronActivityCompleteDetailGenerator::GetFormatName() const
{
    return GetPSEText("PSEPatronActivityCompleteFormat");
}

bool TPatronActivityCompleteDetailGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportPatronActivityCombinedData*>(&dataSet) != nullptr;
}

// Overrides only the body and keeps the inherited Generate, so the tabs are written inside the
// document this generator runs.
void TPatronActivityCompleteDetailGenerator::GenerateBody() { GenerateEveryTab(*this, ActivitySection); }

std::string TPatronAccountTabDetailGenerator::GetFormatName() const { return GetPSEText("PSEPatronAccountTabFormat"); }

bool TPatronAccountTabDetailGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    // The tab and the complete generator accept the same class of data set, so both fit the same
    // account data.
    return dynamic_cast<const TExportPatronAccountCombinedData*>(&dataSet) != nullptr;
}

void TPatronAccountTabDetailGenerator::Generate() { GenerateShownTab(*this, AccountSection); }

std::string TPatronAccountCompleteDetailGenerator::GetFormatName() const
{
    return GetPSEText("PSEPatronAccountCompleteFormat");
}

bool TPatronAccountCompleteDetailGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportPatronAccountCombinedData*>(&dataSet) != nullptr;
}

void TPatronAccountCompleteDetailGenerator::GenerateBody() { GenerateEveryTab(*this, AccountSection); }

// ---------------------------------------------------------------------------

std::string TPatronCardGenerator::GetFormatName() const { return GetPSEText("PSEPatronCardFormat"); }

bool TPatronCardGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    // Takes a patron's MARC record set, not the TExportPatronData family that the summary sections
    // accept.
    return dynamic_cast<const TExportSinglePatronMARCRecords*>(&dataSet) != nullptr;
}

}  // namespace halvex
