/*
 * Builds two fixed in-memory lists of names and codes and answers lookups in them by exact name or
 * by code. Each manager fills its list in its constructor, with the row index of a static table as
 * the code and the result of CodeName as the name; the lookups then run a match object over that
 * list through shared templates. The module and the database flag therefore have to be in place
 * before a manager is made, since a later change to either does not reach its entries.
 */
#include "client/acqz/orders/po_codes.h"

#include "client/acqz/acqz_modules.h"
#include "client/parameters/parameter_flags.h"
#include "client/shell/data_modules.h"
#include "platform/ui/strings.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace {

struct TCodeRow {
    const char* Key;
    const char* Text;
};

// A row's index becomes its code, so POAutoProcessInvoicePay is code 4. Inserting or reordering
// rows changes the codes.
const TCodeRow kAutoProcess[] = {
    {"POAutoProcessNone", "None"},
    {"POAutoProcessReceive", "Auto Receive"},
    {"POAutoProcessReceiveInvoice", "Auto Receive & Invoice"},
    {"POAutoProcessReceiveInvoicePay", "Auto Receive, Invoice & Pay"},
    {"POAutoProcessInvoicePay", "Auto Invoice & Pay"},
};
// The constructor takes this many rows from the front, codes 0 to 2, so rows that depend on the
// flag have to stay at the end.
constexpr int32_t kPlainAutoProcessCount = 3;

// The index is the code here too, and the None row has to stay at index 6 to agree with
// kPOLineTreatmentNone.
const TCodeRow kTreatments[] = {
    {"POLineTreatmentB", "B"},       {"POLineTreatmentD", "D"},       {"POLineTreatmentFCH", "FCH"},
    {"POLineTreatmentFLM", "FLM"},   {"POLineTreatmentTBD1", "TBD1"}, {"POLineTreatmentTBD2", "TBD2"},
    {"POLineTreatmentNone", " "},
};

// The module's text (translated when the language table has the key); the
// default text while program start has made no module (tests below windows).
std::string CodeName(const TCodeRow& row)
{
    if (!AcqModule) return row.Text;
    return GetDataModuleMessage(AcqModule, row.Key);
}

template <class I>
std::shared_ptr<I> FindEntry(const IListPtr& entries, IUnaryFunction& match)
{
    // The first accepted entry wins. An empty list or no match ends at EndIterator, which is
    // tested before GetValue because there is no entry at that position.
    IStdIteratorPtr found = FindIf(entries->BeginIterator(), entries->EndIterator(), match);
    if (found->IsEqual(entries->EndIterator())) return nullptr;
    return Supports<I>(found->GetValue());
}

template <class I>
void ListEntryNames(const IListPtr& entries, ui::TStrings& strings)
{
    strings.Clear();
    for (int i = 0; i < entries->Count(); ++i)
        if (auto entry = Supports<I>(entries->GetItem(i))) strings.Add(entry->GetName());
}

}  // namespace

bool TPOAutoProcessMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto entry = Supports<IPOAutoProcess>(item);
    // An item without the interface gives a null entry and counts as no match.
    return entry && entry->GetName() == name_;
}

bool TPOAutoProcessCodeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto entry = Supports<IPOAutoProcess>(item);
    return entry && entry->GetCode() == code_;
}

TPOAutoProcessManager::TPOAutoProcessManager() : entries_(TStdTypedListFactory::CreateList<IPOAutoProcess>())
{
    const int32_t count = TQelDatabaseFlag::IsSet() ? int32_t(std::size(kAutoProcess)) : kPlainAutoProcessCount;
    for (int32_t code = 0; code < count; ++code) {
        IPOAutoProcessPtr entry;
        // The entry comes back through the reference parameter; CreateEntry does not put it in the
        // list, so the Append below is needed.
        CreateEntry(CodeName(kAutoProcess[code]), code, entry);
        entries_->Append(entry);
    }
}

void TPOAutoProcessManager::CreateEntry(const std::string& name, int32_t code, IPOAutoProcessPtr& entry)
{
    entry = std::make_shared<TPOAutoProcess>(name, code);
}

void TPOAutoProcessManager::ListNames(ui::TStrings& strings) { ListEntryNames<IPOAutoProcess>(entries_, strings); }

int32_t TPOAutoProcessManager::FindCode(const std::string& name)
{
    TPOAutoProcessMatch match(name);
    auto entry = FindEntry<IPOAutoProcess>(entries_, match);
    // Real codes start at 0, so -1 cannot be mistaken for one.
    return entry ? entry->GetCode() : -1;
}

std::string TPOAutoProcessManager::FindName(int32_t code)
{
    TPOAutoProcessCodeMatch match(code);
    auto entry = FindEntry<IPOAutoProcess>(entries_, match);
    return entry ? entry->GetName() : std::string();
}

bool TPOLineTreatmentMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto entry = Supports<IPOLineTreatment>(item);
    return entry && entry->GetName() == name_;
}

bool TPOLineTreatmentCodeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto entry = Supports<IPOLineTreatment>(item);
    return entry && entry->GetCode() == code_;
}

TPOLineTreatmentManager::TPOLineTreatmentManager() : entries_(TStdTypedListFactory::CreateList<IPOLineTreatment>())
{
    for (int32_t code = 0; code < int32_t(std::size(kTreatments)); ++code) {
        IPOLineTreatmentPtr entry;
        CreateEntry(CodeName(kTreatments[code]), code, entry);
        entries_->Append(entry);
    }
}

void TPOLineTreatmentManager::CreateEntry(const std::string& name, int32_t code, IPOLineTreatmentPtr& entry)
{
    entry = std::make_shared<TPOLineTreatment>(name, code);
}

void TPOLineTreatmentManager::ListNames(ui::TStrings& strings) { ListEntryNames<IPOLineTreatment>(entries_, strings); }

int32_t TPOLineTreatmentManager::FindCode(const std::string& name)
{
    TPOLineTreatmentMatch match(name);
    auto entry = FindEntry<IPOLineTreatment>(entries_, match);
    return entry ? entry->GetCode() : -1;
}

std::string TPOLineTreatmentManager::FindName(int32_t code)
{
    TPOLineTreatmentCodeMatch match(code);
    auto entry = FindEntry<IPOLineTreatment>(entries_, match);
    // An unknown code gives an empty string, which differs from the single blank that names code
    // 6.
    return entry ? entry->GetName() : std::string();
}

}  // namespace halvex
