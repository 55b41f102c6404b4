/*
 * Turns purchase orders from BER into plain fields and owned lists, builds lines from catalogue
 * records, purchase requests or other lines, and writes them back as BER. An order holds its
 * header fields and one line list, which may be null; a line owns its accounts, locations, volume
 * parts, prices and notes. Reading a line ends by computing account amounts from percents, so
 * quantity, prices and lists must be read before that. PrepareCopy and PrepareRenewal rework an
 * order in place. WriteHeader and the lists' Write methods mirror the reading constructors slot by
 * slot, so a change to one side needs the other.
 */
#include "client/acqz/orders/po_record.h"

#include <algorithm>
#include <cctype>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_code_lists.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/po_account_distributor.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/qel_distribution.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// Passed to each TAcqzStatuses built here, so order and line status ids are looked up in the same
// set.
constexpr int32_t kOrderLineStatuses = 10002;
constexpr int32_t kCustomerDatabase = 156;
// An order without a location of its own takes the first library's statuses.
constexpr int32_t kFirstLibrary = 10000;

// --- reading ---

using po_fields::At;
using po_fields::Flag;
using po_fields::Int;
using po_fields::Text;
// An absent slot reads as 0, the value DateUnlessZero leaves out, so a date written that way stays
// absent after a round trip.
TDateTime Date(const TBERValue& element, size_t slot)
{
    const TBERValue* value = At(element, slot);
    return value ? CircZDateTime(*value) : 0;
}
// nullptr when absent.
std::unique_ptr<TCurrencyUnit> Unit(const TBERValue& element, size_t slot)
{
    const TBERValue* value = At(element, slot);
    if (!value) return nullptr;
    const TIntUnitRecord record = IntUnitFromBER(*value);
    return TCurrencyUnit::CreateFrom(&record);
}
// Null stays null, so a copied line keeps the difference between no price and a price of zero, on
// which GetLineTotal depends.
std::unique_ptr<TCurrencyUnit> CopyUnit(const TCurrencyUnit* unit)
{
    return unit ? TCurrencyUnit::CreateFrom(unit->GetIntUnitRecord()) : nullptr;
}
using po_fields::Trimmed;
using po_fields::ValueOf;
std::string Upper(std::string text)
{
    // The lambda takes unsigned char because toupper is undefined for negative values, which plain
    // char can give for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// --- writing ---

// The line table starts at [1], the header table at [0].
constexpr size_t LineSlot(int tag) { return static_cast<size_t>(tag - 1); }

// Fills the slots of one SEQUENCE by tag number, so the write code can show the protocol's tags
// rather than indexes. It keeps a reference to the element, which must outlive the writer. With a
// first tag of 1, tag 6 goes to slot 5; with a first tag of 0 it goes to slot 6.
class TWriter {
public:
    TWriter(TBERValue& element, int firstTag) : element_(element), first_(firstTag) {}
    void Int(int tag, int64_t value) { Slot(tag) = TBERValue::Integer(value); }
    // Leaves the slot absent when the value is the one that means nothing for that field. The
    // caller names it because it differs: ReceivedQuantity is left out at 0, BibId at -1.
    void IntUnless(int tag, int32_t value, int32_t absent)
    {
        if (value != absent) Int(tag, value);
    }
    void Bool(int tag, bool value) { Slot(tag) = TBERValue::Boolean(value); }
    // Writes an empty string too, as a present but empty element; TextUnlessEmpty is the variant
    // that leaves the slot absent.
    void Text(int tag, const std::string& value, TTagKind kind = TTagKind::TTbString)
    {
        Slot(tag) = TBERValue::Text(value, kind);
    }
    void TextUnlessEmpty(int tag, const std::string& value, TTagKind kind = TTagKind::TTbString)
    {
        if (!value.empty()) Text(tag, value, kind);
    }
    void Date(int tag, TDateTime value) { Slot(tag) = CircZDateTimeValue(value); }
    void DateUnlessZero(int tag, TDateTime value)
    {
        if (value != 0) Date(tag, value);
    }
    // A null unit leaves the slot absent, while a unit with value zero is written. Reading the
    // absent slot gives null again.
    void Unit(int tag, const TCurrencyUnit* unit)
    {
        if (unit) Slot(tag) = IntUnitToBER(*unit->GetIntUnitRecord());
    }
    template <class L>
    void List(int tag, const L* list)
    {
        // Only a null list is left out here. A list that exists is written whatever it holds,
        // placeholder entries included.
        if (list) Slot(tag) = list->Write();
    }
    void Notes(int tag, const TXarAcqzAttachedNotes* notes)
    {
        std::unique_ptr<TAcqNoteChain> chain;
        // The chain stays null when there is nothing to write, and the slot then stays absent.
        // Otherwise its notes become the first element of the attached notes sequence; they can be
        // moved out because the chain is local.
        BuildNoteLines(chain, notes, true);
        if (!chain) return;
        TBERValue attached = TBERValue::Sequence(bt::T254);
        attached[0] = TBERValue::SequenceOf(std::move(chain->Notes));
        Slot(tag) = std::move(attached);
    }
    // The tag must not be below the first tag, since the difference is converted to an unsigned
    // index.
    TBERValue& Slot(int tag) { return element_[static_cast<size_t>(tag - first_)]; }

private:
    TBERValue& element_;
    int first_;
};

// A null connection counts as not being in this mode, so callers may ask before they have tested
// the connection.
bool CustomerMode(IParameterSource* connection)
{
    return connection && parameter_flags::ReadFlag(connection, kCustomerDatabase);
}

TCurrencyUnit* EnsureUnit(std::unique_ptr<TCurrencyUnit>& unit)
{
    if (!unit) unit = std::make_unique<TCurrencyUnit>();
    return unit.get();
}

// The status a new line gets: the user's default within the institution,
// else (and always in the customer database mode) the default status.
const TAcqzStatus& NewLineStatus(const TAcqzStatuses& statuses, TConnection* connection, int32_t location)
{
    // The connection must not be null here: CustomerMode accepts null, but the save options below
    // need its name. The returned reference comes from statuses, so callers read the id and type
    // while that object is still alive.
    if (CustomerMode(connection)) return statuses.GetDefaultStatus();
    const TAcqzSaveOptions defaults(connection->GetName(), location);
    const int32_t wanted = defaults.GetUserDefaultStatusId();
    if (wanted == -1) return statuses.GetDefaultStatus();
    const TAcqzStatus& status = statuses.FindInstitutionStatus(wanted);
    // Id -1 is how the lookup reports that the wanted status is not among the institution's own,
    // for instance when the user's default belongs to another institution.
    return status.Id == -1 ? statuses.GetDefaultStatus() : status;
}

// False for an empty list's single empty entry (quantity -1).
bool HoldsVolumes(const TXarAcqzVolumePartList& parts)
{
    // One entry with quantity 0 still counts as holding volumes; only the single entry with -1
    // does not. The reading constructor uses this twice, for the line's quantity and for the way
    // amounts are spread.
    return !(parts.Count() == 1 && parts.GetVolumePart(0).Quantity == -1);
}

bool IsDisabledYear(const TFiscalYearManager& years, int32_t id)
{
    // A year id that is not found counts as not disabled, so an account with an unknown year is
    // not reported on that ground.
    const TAcqzFiscalYear* year = years.FindFiscalYear(id);
    return year && year->Disabled;
}

}  // namespace

// --- TXarAcqzPOProcessStateList ---

TXarAcqzPOProcessStateList::TXarAcqzPOProcessStateList(const TBERValue* chain)
{
    // A missing chain gives an empty list rather than an error, unlike the line list's
    // constructor, which throws.
    if (!chain || !chain->IsPresent()) return;
    for (const TBERValue& item : chain->Items())
        states_.push_back(std::make_unique<TXarAcqzPOProcessState>(static_cast<int32_t>(item.GetInt())));
}

std::unique_ptr<TXarAcqzPOProcessStateList>
TXarAcqzPOProcessStateList::CreateCopy(const TXarAcqzPOProcessStateList& source)
{
    std::unique_ptr<TXarAcqzPOProcessStateList> copy(new TXarAcqzPOProcessStateList());
    // Each state is made anew, so the copy shares no object with its source.
    for (const auto& state : source.states_) copy->states_.push_back(std::make_unique<TXarAcqzPOProcessState>(state->Code));
    return copy;
}

int32_t TXarAcqzPOProcessStateList::GetState(int index) const
{
    if (index < 0 || index >= Count()) throw ERangeError("Acqz Process State List: Data out of range");
    return states_[static_cast<size_t>(index)]->Code;
}

bool TXarAcqzPOProcessStateList::Contains(int32_t code) const
{
    return std::any_of(states_.begin(), states_.end(), [code](const auto& state) { return state->Code == code; });
}

// --- TXarAcqzPODetail ---

TXarAcqzPODetail::TXarAcqzPODetail()
    : accounts_(std::make_unique<TXarAcqzPOAccountList>()),
      firstEnriched_(std::make_unique<TXarAcqzEnrichedValueList>()),
      secondEnriched_(std::make_unique<TXarAcqzEnrichedValueList>()),
      volumeParts_(std::make_unique<TXarAcqzVolumePartList>()),
      locations_(std::make_unique<TXarAcqzMultipleLocationList>()),
      unitPrice_(std::make_unique<TCurrencyUnit>()),
      discount_(std::make_unique<TCurrencyUnit>()),
      surcharge_(std::make_unique<TCurrencyUnit>())
{
    // A list made without data already has an entry 0. Resetting it turns it into the placeholder
    // that the print methods and HoldsVolumes recognise by its quantity of -1. Notes, groups and
    // credits have no such entry and stay null until something fills them.
    firstEnriched_->GetValue(0).Reset();
    secondEnriched_->GetValue(0).Reset();
    volumeParts_->GetVolumePart(0).Reset();
    DueDate = Now();
}

TXarAcqzPODetail::~TXarAcqzPODetail() = default;

std::vector<TPrintAccount> TXarAcqzPODetail::GetPrintAccounts() const
{
    std::vector<TPrintAccount> accounts;
    // The pointer is tested in the loop condition, so a line without an account list gives an
    // empty vector. The two print methods below do the same.
    for (int i = 0; accounts_ && i < accounts_->Count(); ++i) {
        const TXarAcqzPOAccount& account = accounts_->GetAccount(i);
        accounts.push_back({account.GetAccountId(), account.GetFiscalYearId(), nullptr});
    }
    return accounts;
}

std::vector<TPrintVolumePart> TXarAcqzPODetail::GetPrintVolumeParts() const
{
    std::vector<TPrintVolumePart> parts;
    for (int i = 0; volumeParts_ && i < volumeParts_->Count(); ++i) {
        const TXarAcqzVolumeRecord& part = volumeParts_->GetVolumePart(i);
        // A new line's placeholder part is no volume.
        if (part.Quantity == -1) continue;
        // Holds a pointer to the part's own unit price instead of a copy. The result must
        // therefore not be used after the line, or its volume part list, has been replaced or
        // destroyed.
        parts.push_back({part.VolumeDesignation, part.Quantity, &part.GetUnitPrice(), part.LocationId, part.ShipToId});
    }
    return parts;
}

std::vector<TPrintLocation> TXarAcqzPODetail::GetPrintLocations() const
{
    std::vector<TPrintLocation> locations;
    for (int i = 0; locations_ && i < locations_->Count(); ++i) {
        const TXarAcqzMultipleLocationRecord& entry = locations_->GetLocation(i);
        // A new line's placeholder entry names no location.
        if (entry.LocationId == -1) continue;
        locations.push_back({entry.LocationId, entry.ShipToId, entry.Copies, entry.CancelledCopies,
                             entry.ReceivedCopies, 0});
    }
    return locations;
}

// Reads a line in three steps: the nested lists, the plain fields, then the account amounts.
// Missing slots fall back to a default per field, mostly -1 for ids and 0 for quantities. Null or
// absent data throws, so a line object made here has had a real element behind it.
TXarAcqzPODetail::TXarAcqzPODetail(const TBERValue* decoded)
{
    if (!decoded || !decoded->IsPresent()) throw EInvalidPointer("PODetailRecord: nil data");
    const TBERValue& e = *decoded;
    auto slot = [](int tag) { return LineSlot(tag); };

    secondAccounts_ = std::make_unique<TXarAcqzPOAccountList>();
    // Made even when the slot is absent, because the distribution at the end dereferences the list
    // without a test.
    accounts_ = std::make_unique<TXarAcqzPOAccountList>(At(e, slot(13)));
    if (const TBERValue* groups = At(e, slot(26))) groups_ = std::make_unique<TXarAcqzPOGroupDistList>(groups);
    if (const TBERValue* values = At(e, slot(31))) firstEnriched_ = std::make_unique<TXarAcqzEnrichedValueList>(values);
    if (const TBERValue* values = At(e, slot(32))) secondEnriched_ = std::make_unique<TXarAcqzEnrichedValueList>(values);
    // Must come before the volume parts, whose total replaces it. A line with quantity 1 and parts
    // of 2 and 3 ends with quantity 5.
    Quantity = Int(e, slot(27), 0);
    if (const TBERValue* parts = At(e, slot(36))) {
        volumeParts_ = std::make_unique<TXarAcqzVolumePartList>(parts);
        // A list holding only its empty entry leaves the line's own quantity.
        if (HoldsVolumes(*volumeParts_)) Quantity = static_cast<int32_t>(volumeParts_->GetTotalQuantity());
    }
    if (const TBERValue* locations = At(e, slot(46)))
        locations_ = std::make_unique<TXarAcqzMultipleLocationList>(locations);
    // Credits are read here but neither Write nor CreateCopy carries them on.
    if (const TBERValue* credits = At(e, slot(53))) credits_ = std::make_unique<TXarCreditList>(credits);

    ActionCode = Int(e, slot(1), kPOActionUnchanged);
    RequestorBarcode = Text(e, slot(2));
    SubjectCodeId = Int(e, slot(3), -1);
    LineValue4 = Int(e, slot(4), -1);
    StandardNumber = Text(e, slot(5));
    // Becomes null when the slot is absent, replacing nothing with a zero price; GetLineTotal then
    // adds up the volume parts instead.
    unitPrice_ = Unit(e, slot(6));
    DueDate = Date(e, slot(7));
    LineNumber = Int(e, slot(8), -1);
    StatusId = Int(e, slot(9), -1);
    BibId = Int(e, slot(10), -1);
    Author = Text(e, slot(11));
    Title = Text(e, slot(12));
    if (const TBERValue* notes = At(e, slot(14))) notes_ = std::make_unique<TXarAcqzAttachedNotes>(notes);
    SubscriptionStart = Date(e, slot(15));
    SubscriptionEnd = Date(e, slot(16));
    Enumeration = Text(e, slot(17));
    PublisherName = Text(e, slot(20));
    SubscriptionCancelDate = Date(e, slot(21));
    SplitReference = Text(e, slot(22));
    ReceivedQuantity = Int(e, slot(23), 0);
    VendorTitleId = Text(e, slot(24));
    DistributionGroupCount = Int(e, slot(25), -1);
    ShipToId = Int(e, slot(28), -1);
    LocationId = Int(e, slot(29), -1);
    FiscalYearExemption = Flag(e, slot(30));
    SecondProgressQuantity = Int(e, slot(33), 0);
    VolumeText = Text(e, slot(34));
    SetPriceFlag = Flag(e, slot(35));
    LineValue37 = Int(e, slot(37), 0);
    CollectionCodeId = Int(e, slot(38), -1);
    SourceOfSelectionId = Int(e, slot(39), -1);
    MaterialType = Int(e, slot(40), -1);
    discount_ = Unit(e, slot(41));
    surcharge_ = Unit(e, slot(42));
    AddedAuthor = Text(e, slot(43));
    Binding = Text(e, slot(44));
    MusicPublisherNumber = Text(e, slot(45));
    PurchaseRequestId = Int(e, slot(47), -1);
    HoldingsRecordId = Int(e, slot(48), -1);
    PublisherBound = Flag(e, slot(49));
    IssuesToBind = Int(e, slot(50), -1);
    ExpectedIssues = Int(e, slot(51), -1);
    BranchReferenceNumber = Text(e, slot(52));
    ItemBarcodes = Text(e, slot(54));
    IssuesNotYetAdded = Int(e, slot(55), 0);
    // Set by this constructor alone here; CreateCopy turns it off again, so a copy does not pass
    // for a line the server sent.
    FromServer = true;

    // The wire carries percents only; the windows show amounts.
    const TDecimalAmount discount = ValueOf(discount_.get());
    const TDecimalAmount surcharge = ValueOf(surcharge_.get());
    // Volume parts carry prices of their own, so the line's unit price plays no part in this
    // branch; discount and surcharge are handed over separately. Without volumes they are worked
    // into the base amount first.
    if (volumeParts_ && HoldsVolumes(*volumeParts_)) {
        TPOAccountDistributor::DistributeByVolumeParts(*accounts_, *volumeParts_, false, nullptr, nullptr, discount,
                                                       surcharge);
    } else {
        // With a unit price of 10.00, quantity 3, surcharge 2.00 and discount 5.00 the base is
        // 30.00 + 2.00 - 5.00 = 27.00, and the accounts' percents are taken of that.
        TDecimalAmount base = po_decimal::Multiply(ValueOf(unitPrice_.get()), Quantity);
        base = po_decimal::Subtract(po_decimal::Add(base, surcharge), discount);
        TPOAccountDistributor::DistributeByLocations(*accounts_, locations_.get(), Quantity, base);
    }
}

std::unique_ptr<TXarAcqzPODetail> TXarAcqzPODetail::CreateEmpty()
{
    return std::unique_ptr<TXarAcqzPODetail>(new TXarAcqzPODetail());
}

// Gives a new line the user's and the institution's defaults. The creators call it first and then
// overwrite what their source record knows better, so calling it later would lose that data.
// Without a connection the line keeps the values of its constructor.
void TXarAcqzPODetail::Initialize(TConnection* connection, int32_t location, int32_t institution)
{
    if (!connection) return;
    const bool customer = CustomerMode(connection);
    const TAcqzSaveOptions defaults(connection->GetName(), location);

    accounts_ = std::make_unique<TXarAcqzPOAccountList>();
    // In customer database mode the first account keeps its freshly made state and no default
    // account is chosen.
    if (!customer) accounts_->GetAccount(0).InitializeDefault(*connection);

    TAcquisitionsParameters acquisitions(connection);
    groups_.reset();
    // Groups exist only in distribution mode 1. In other modes the pointer stays null and Write
    // leaves the slot out.
    if (acquisitions.GetDistributionMode() == 1) {
        groups_ = std::make_unique<TXarAcqzPOGroupDistList>();
        groups_->GetGroup(0).Reset(connection);
    }

    const TAcqzStatuses statuses(connection, institution, kOrderLineStatuses);
    const TAcqzStatus& status = NewLineStatus(statuses, connection, location);
    StatusId = status.Id;
    StatusType = status.StatusType;

    // The ship-to address is chosen in three steps: the user's own default; else the first
    // address, if the parameter does not restrict the choice or the user is a super user; else the
    // first address that serves the location. If none serves it the result is -1.
    if (defaults.GetUserDefaultLocationId() != -1) {
        ShipToId = defaults.GetUserDefaultLocationId();
    } else if (acquisitions.GetParameter10062() != 1 || TAcqSuperUserFlag::IsSet(connection)) {
        ShipToId = acquisitions.GetAddressId(0);
    } else {
        const std::vector<std::string> serving = acquisitions.GetAddressNamesForLocation(location);
        ShipToId = serving.empty() ? -1 : acquisitions.GetAddressIdByName(serving.front());
    }

    SubjectCodeId = defaults.GetUserDefaultSubjectId();
    if (SubjectCodeId == -1) {
        // The institution's subject codes have no default of their own: its first one.
        const IListPtr codes = TAcqSubjectCodeManagerFactory::GetManager(connection)->GetInstitutionSubjectCodes(institution);
        // A missing or empty code list leaves the subject code at -1.
        if (codes && codes->Count() > 0)
            if (const auto code = Supports<IAcqSubjectCode>(codes->GetItem(0))) SubjectCodeId = code->GetId();
    }
    LocationId = defaults.GetUserDefaultSubLocationId();
    CollectionCodeId = defaults.GetUserDefaultCollectionCodeId();
    MaterialType = defaults.GetUserDefaultMaterialTypeId();
}

// Builds a line from a catalogue record: defaults first, then the bibliographic fields over them.
// The quantity starts at 1 and no price is taken from the record; AddQelLine adds one itself. A
// null record throws before anything is made.
std::unique_ptr<TXarAcqzPODetail> TXarAcqzPODetail::CreateFromMARC(const TMARCRec* record, int32_t institution,
                                                                  int32_t location, TConnection* connection)
{
    if (!record) throw EInvalidPointer("PODetailRecord: nil Bib data");
    std::unique_ptr<TXarAcqzPODetail> line(new TXarAcqzPODetail());
    line->Initialize(connection, location, institution);
    // stoi throws both for text without a leading number and for a number too large for int.
    // Either way the line is kept with BibId -1, which AddQelLine and PrepareCopy treat as a line
    // without a catalogue record.
    try {
        line->BibId = std::stoi(TMARCGeneralAdapter::GetControlNumber(record));
    } catch (const std::exception&) {
        line->BibId = -1;
    }
    // The display title joins its subfields with blanks: an absent one leaves
    // blanks at the end that the order, its letters and exports would keep.
    line->Title = po_fields::Trimmed(TMARCGeneralAdapter::GetTitle(record, true));
    line->Author = TMARCGeneralAdapter::GetAuthor(record);
    line->VolumeText = TMARCGeneralAdapter::GetSeriesVolume(record);
    line->StandardNumber = TMARCGeneralAdapter::GetStandardNumber(record);
    if (connection && TIndexPublisherNumberFlag::IsSet(connection))
        line->MusicPublisherNumber = TMARCGeneralAdapter::GetPublisherNumber(record);
    // The other standard identifier is only a substitute: it is used when the publisher number is
    // not indexed or the record has none.
    if (line->MusicPublisherNumber.empty() && connection && TIndexOtherStandardIdentifierFlag::IsSet(connection))
        line->MusicPublisherNumber = TMARCGeneralAdapter::GetOtherStandardIdentifier(record);
    line->Quantity = 1;
    line->notes_.reset();
    line->PurchaseRequestId = -1;
    // HoldingsRecordId, IssuesToBind and ExpectedIssues are left out of the written line at -1.
    // LineValue37 is written whatever its value, so there -1 goes out as a number.
    line->LineValue37 = line->HoldingsRecordId = line->IssuesToBind = line->ExpectedIssues = -1;
    line->IssuesNotYetAdded = -1;
    // Outside this mode the flag keeps its initial value and the record's status is not looked at.
    if (CustomerMode(connection)) line->BibRecordUsable = TMARCGeneralAdapter::HasOpenBIStatus(record);
    return line;
}

// Builds a line from a purchase request. Initialize fills in defaults, and the request's fields
// then replace them. The order of the later steps matters: the price must be settled before the
// account takes its amount, and quantity and location before the location entry copies them.
std::unique_ptr<TXarAcqzPODetail> TXarAcqzPODetail::CreateFromPurchaseRequest(const TPurchaseRequestRecord& request,
                                                                             int32_t orderType, int32_t institution,
                                                                             int32_t location, TConnection* connection)
{
    std::unique_ptr<TXarAcqzPODetail> line(new TXarAcqzPODetail());
    line->Initialize(connection, location, institution);
    const bool customer = CustomerMode(connection);

    line->BibId = request.GetBibId();
    line->Title = request.GetTitle();
    line->Author = request.GetAuthor();
    line->PublisherName = request.GetPublisherName();
    line->RequestorBarcode = request.GetRequestorBarcode();
    line->MusicPublisherNumber = request.GetMusicPublisherNumber();
    line->PurchaseRequestId = request.GetRequestId();
    line->BranchReferenceNumber = request.GetBranchReferenceNumber();
    line->Quantity = request.GetQuantity();
    // The ISBN wins when the request has both numbers; the ISSN is used only when there is no
    // ISBN.
    line->StandardNumber = request.GetISBN().empty() ? request.GetISSN() : request.GetISBN();
    if (!request.GetNotes().empty()) line->EnsureNotes().GetNotes().AddNote(request.GetNotes(), true, false);

    // Only a price the request carries.
    TPurchaseRequestPriceRule rule;
    rule.CustomerDatabaseMode = true;
    if (std::unique_ptr<TCurrencyUnit> price = request.GetPrice(rule)) {
        line->unitPrice_ = std::move(price);
        // Order type 5 keeps the currency of the request's price but not the amount, so a price of
        // 12.50 becomes 0 in the same currency. This has to happen before the account below copies
        // the unit price.
        if (orderType == 5) line->unitPrice_->SetValue(TDecimalAmount{});
    }
    // The request's fund replaces the default account from Initialize with a single account at the
    // whole percentage. A request without a fiscal year leaves the default account in place.
    if (request.GetFiscalYearId() != -1) {
        auto accounts = std::make_unique<TXarAcqzPOAccountList>();
        TXarAcqzPOAccount& account = accounts->GetAccount(0);
        account.SetFiscalYearId(request.GetFiscalYearId());
        account.SetAccountId(request.GetFundAccountId());
        account.SetPercent(po_decimal::Whole());
        account.EnsureAmount().Assign(line->unitPrice_.get());
        // The name is only for display and needs a lookup. Without a connection, or when the
        // account is not found, the ids are still set and the name is left alone.
        if (connection)
            if (const IAccountPtr found = TAcqzAccountFiscalYearFactory::GetManager()->FindAccount(
                    request.GetFiscalYearId(), request.GetFundAccountId(), connection))
                account.SetAccountName(found->GetName());
        line->accounts_ = std::move(accounts);
    }
    line->LocationId = request.GetLocationId();
    line->SourceOfSelectionId = request.GetSourceOfSelectionId();
    line->MaterialType = request.GetMaterialType();
    if (request.GetRushOrder() && !request.GetRushReason().empty())
        line->EnsureNotes().GetNotes().AddNote(request.GetRushReason(), true, true);
    line->LineValue37 = line->HoldingsRecordId = line->IssuesToBind = line->ExpectedIssues = -1;
    line->IssuesNotYetAdded = -1;

    // With multiple locations allowed, the whole quantity starts in one entry. A request for 4
    // copies gives one entry with 4 copies at the line's location, which can be split later.
    if (connection && TAcqAllowMultipleLocationsFlag::IsSet(connection)) {
        line->locations_ = std::make_unique<TXarAcqzMultipleLocationList>();
        TXarAcqzMultipleLocationRecord& entry = line->locations_->GetLocation(0);
        entry.Copies = line->Quantity;
        entry.LocationId = line->LocationId;
        // In customer database mode the location entry also carries its own fund, shipping method
        // and treatment.
        if (customer) {
            entry.AccountId = request.GetFundAccountId();
            entry.ShipMethodId = request.GetShipMethodId();
            entry.Treatment = request.GetTreatment();
        }
    }
    if (customer) {
        line->VendorTitleId = request.GetSupplierNumber();
        if (!request.GetIssuesVolumesAvailable().empty())
            line->EnsureNotes().GetNotes().AddNote(request.GetIssuesVolumesAvailable(), false, false);
    }
    return line;
}

// Copies the line deeply, so that neither line sees later changes to the other's lists, prices or
// notes. Fields are listed one by one: a field added to the class is not copied until it is added
// here. Null throws.
std::unique_ptr<TXarAcqzPODetail> TXarAcqzPODetail::CreateCopy(const TXarAcqzPODetail* line)
{
    if (!line) throw EInvalidPointer("PODetailRecord: nil data");
    std::unique_ptr<TXarAcqzPODetail> copy(new TXarAcqzPODetail());
    TXarAcqzPODetail& c = *copy;
    // Null pointers are copied as null on purpose. The constructor has already made lists with
    // placeholder entries, and keeping those would give the copy elements that the source does not
    // write.
    c.accounts_ = line->accounts_ ? TXarAcqzPOAccountList::CreateCopy(line->accounts_.get()) : nullptr;
    c.groups_ = line->groups_ ? TXarAcqzPOGroupDistList::CreateCopy(line->groups_.get()) : nullptr;
    c.firstEnriched_ = line->firstEnriched_ ? TXarAcqzEnrichedValueList::CreateCopy(line->firstEnriched_.get()) : nullptr;
    c.secondEnriched_ =
        line->secondEnriched_ ? TXarAcqzEnrichedValueList::CreateCopy(line->secondEnriched_.get()) : nullptr;
    c.volumeParts_ = line->volumeParts_ ? TXarAcqzVolumePartList::CreateCopy(line->volumeParts_.get()) : nullptr;
    c.locations_ = line->locations_ ? TXarAcqzMultipleLocationList::CreateCopy(line->locations_.get()) : nullptr;
    c.secondAccounts_ = line->secondAccounts_ ? TXarAcqzPOAccountList::CreateCopy(line->secondAccounts_.get()) : nullptr;
    c.unitPrice_ = CopyUnit(line->unitPrice_.get());
    c.discount_ = CopyUnit(line->discount_.get());
    c.surcharge_ = CopyUnit(line->surcharge_.get());
    c.notes_ = line->notes_ ? TXarAcqzAttachedNotes::CreateCopy(*line->notes_) : nullptr;
    c.credits_.reset();

    c.ActionCode = line->ActionCode;
    c.WindowMark = line->WindowMark;
    c.SubjectCodeId = line->SubjectCodeId;
    c.LineValue4 = line->LineValue4;
    c.StandardNumber = line->StandardNumber;
    c.DueDate = line->DueDate;
    c.LineNumber = line->LineNumber;
    c.StatusId = line->StatusId;
    c.BibId = line->BibId;
    c.Author = line->Author;
    c.Title = line->Title;
    c.SubscriptionStart = line->SubscriptionStart;
    c.SubscriptionEnd = line->SubscriptionEnd;
    c.Enumeration = line->Enumeration;
    c.PublisherName = line->PublisherName;
    c.SubscriptionCancelDate = line->SubscriptionCancelDate;
    c.SplitReference = line->SplitReference;
    c.ReceivedQuantity = line->ReceivedQuantity;
    c.VendorTitleId = line->VendorTitleId;
    c.DistributionGroupCount = line->DistributionGroupCount;
    c.RequestorBarcode = line->RequestorBarcode;
    c.Quantity = line->Quantity;
    c.ShipToId = line->ShipToId;
    c.LocationId = line->LocationId;
    c.FiscalYearExemption = line->FiscalYearExemption;
    c.SecondProgressQuantity = line->SecondProgressQuantity;
    c.VolumeText = line->VolumeText;
    c.SetPriceFlag = line->SetPriceFlag;
    c.CollectionCodeId = line->CollectionCodeId;
    c.SourceOfSelectionId = line->SourceOfSelectionId;
    c.MaterialType = line->MaterialType;
    c.PurchaseRequestId = line->PurchaseRequestId;
    c.HoldingsRecordId = line->HoldingsRecordId;
    c.PublisherBound = line->PublisherBound;
    c.IssuesToBind = line->IssuesToBind;
    c.ExpectedIssues = line->ExpectedIssues;
    c.BibRecordUsable = line->BibRecordUsable;
    c.BranchReferenceNumber = line->BranchReferenceNumber;
    c.ItemBarcodes = line->ItemBarcodes;
    c.IssuesNotYetAdded = line->IssuesNotYetAdded;
    // What only the original keeps.
    c.LineValue37 = -1;
    // The status id is copied but its type is not. Until a caller sets it, type 0 makes the copy
    // count in both GetTotalPrice and GetTotalQuantity.
    c.StatusType = 0;
    c.AddedHere = c.Changed = c.FromServer = c.Copied = c.AlreadySplit = false;
    c.AddedAuthor.clear();
    c.Binding.clear();
    c.MusicPublisherNumber.clear();
    return copy;
}

// Copies a line as one the server has not seen: action new, marked as copied, and with the status
// a new line would get. Without a connection the source's status id stays and its type remains 0.
// The caller still has to give it a line number.
std::unique_ptr<TXarAcqzPODetail> TXarAcqzPODetail::CreateAsNewCopy(const TXarAcqzPODetail* line,
                                                                   int32_t institution, int32_t location,
                                                                   TConnection* connection)
{
    std::unique_ptr<TXarAcqzPODetail> copy = CreateCopy(line);
    copy->ActionCode = kPOActionNew;
    copy->Copied = true;
    if (connection) {
        const TAcqzStatuses statuses(connection, institution, kOrderLineStatuses);
        const TAcqzStatus& status = NewLineStatus(statuses, connection, location);
        copy->StatusId = status.Id;
        copy->StatusType = status.StatusType;
    }
    return copy;
}

// Creates the notes on first use, so a line that never gets a note keeps a null pointer. The
// returned reference ends when SetNotes replaces the notes.
TXarAcqzAttachedNotes& TXarAcqzPODetail::EnsureNotes()
{
    if (!notes_) notes_ = std::make_unique<TXarAcqzAttachedNotes>();
    return *notes_;
}

// Adds up what the line costs. A unit price that exists is used even at zero; volume parts count
// only when it is null. Discount and surcharge are amounts for the whole line, not per copy: 4 at
// 5.00 with 3.00 off and 1.00 added gives 18.00.
TDecimalAmount TXarAcqzPODetail::GetLineTotal() const
{
    TDecimalAmount total;
    if (unitPrice_) {
        total = po_decimal::Multiply(unitPrice_->GetValue(), Quantity);
    } else if (volumeParts_) {
        for (int i = 0; i < volumeParts_->Count(); ++i) {
            const TXarAcqzVolumeRecord& part = volumeParts_->GetVolumePart(i);
            // Each part is priced by itself: 2 volumes at 10.00 and 1 at 15.00 give 35.00.
            total = po_decimal::Add(total, po_decimal::Multiply(part.GetUnitPrice().GetValue(), part.Quantity));
        }
    }
    if (discount_) total = po_decimal::Subtract(total, discount_->GetValue());
    if (surcharge_) total = po_decimal::Add(total, surcharge_->GetValue());
    return total;
}

// Writes the line by the same tags that the reading constructor uses. Fields written without a
// condition are always present, even when empty or -1; the Unless variants leave the slot absent.
// Tags 18, 19 and 53 are not written.
TBERValue TXarAcqzPODetail::Write() const
{
    TBERValue element = TBERValue::Sequence(bt::T276);
    TWriter w(element, 1);
    w.Int(1, ActionCode);
    w.Text(2, RequestorBarcode);
    w.Int(3, SubjectCodeId);
    w.Int(4, LineValue4);
    // The string kind is chosen per tag and is part of the encoding: fields with TTbPChar must
    // keep it, the others use the default kind.
    w.Text(5, StandardNumber, TTagKind::TTbPChar);
    w.Unit(6, unitPrice_.get());
    w.Date(7, DueDate);
    w.Int(8, LineNumber);
    w.Int(9, StatusId);
    w.IntUnless(10, BibId, -1);
    w.Text(11, Author, TTagKind::TTbPChar);
    w.Text(12, Title, TTagKind::TTbPChar);
    // Always there, an empty SEQUENCE OF for a line without accounts.
    w.Slot(13) = accounts_ ? accounts_->Write() : TBERValue::SequenceOf();
    w.Notes(14, notes_.get());
    w.DateUnlessZero(15, SubscriptionStart);
    w.DateUnlessZero(16, SubscriptionEnd);
    w.TextUnlessEmpty(17, Enumeration, TTagKind::TTbPChar);
    w.Text(20, PublisherName);
    w.DateUnlessZero(21, SubscriptionCancelDate);
    w.TextUnlessEmpty(22, SplitReference);
    w.IntUnless(23, ReceivedQuantity, 0);
    w.Text(24, VendorTitleId);
    w.IntUnless(25, DistributionGroupCount, -1);
    w.List(26, groups_.get());
    w.Int(27, Quantity);
    w.Int(28, ShipToId);
    w.Int(29, LocationId);
    w.Bool(30, FiscalYearExemption);
    w.List(31, firstEnriched_.get());
    w.List(32, secondEnriched_.get());
    w.IntUnless(33, SecondProgressQuantity, 0);
    w.Text(34, VolumeText);
    w.Bool(35, SetPriceFlag);
    // The quantity at tag 27 is written as well. When the line is read again and this list holds
    // volumes, their total takes its place.
    w.List(36, volumeParts_.get());
    w.Int(37, LineValue37);
    w.IntUnless(38, CollectionCodeId, -1);
    w.IntUnless(39, SourceOfSelectionId, -1);
    w.IntUnless(40, MaterialType, -1);
    w.Unit(41, discount_.get());
    w.Unit(42, surcharge_.get());
    w.Text(43, AddedAuthor);
    w.Text(44, Binding);
    w.Text(45, MusicPublisherNumber);
    w.List(46, locations_.get());
    w.IntUnless(47, PurchaseRequestId, -1);
    w.IntUnless(48, HoldingsRecordId, -1);
    w.Bool(49, PublisherBound);
    w.IntUnless(50, IssuesToBind, -1);
    w.IntUnless(51, ExpectedIssues, -1);
    w.Text(52, BranchReferenceNumber);
    w.Text(54, ItemBarcodes);
    w.IntUnless(55, IssuesNotYetAdded, -1);
    return element;
}

// --- TXarAcqzPODetailList ---

TXarAcqzPODetailList::TXarAcqzPODetailList(const TBERValue* decodedLines)
{
    // Throws on missing data, so callers test for the slot first, as the order's constructor does.
    // A present list without items is accepted and gives an empty list.
    if (!decodedLines || !decodedLines->IsPresent()) throw EInvalidPointer("PO Detail List: nil data");
    lines_.reserve(decodedLines->Items().size());
    for (const TBERValue& line : decodedLines->Items()) lines_.push_back(std::make_unique<TXarAcqzPODetail>(&line));
}

TXarAcqzPODetailList::~TXarAcqzPODetailList() = default;

// Takes ownership of the line. It sets no number; the three creators below give their line number
// 1 before they call it.
std::unique_ptr<TXarAcqzPODetailList> TXarAcqzPODetailList::CreateWith(std::unique_ptr<TXarAcqzPODetail> line)
{
    std::unique_ptr<TXarAcqzPODetailList> list(new TXarAcqzPODetailList());
    list->lines_.push_back(std::move(line));
    return list;
}

std::unique_ptr<TXarAcqzPODetailList> TXarAcqzPODetailList::CreateFromMARC(const TMARCRec* record, int32_t institution,
                                                                          int32_t location, TConnection* connection)
{
    auto line = TXarAcqzPODetail::CreateFromMARC(record, institution, location, connection);
    line->LineNumber = 1;
    return CreateWith(std::move(line));
}

std::unique_ptr<TXarAcqzPODetailList>
TXarAcqzPODetailList::CreateFromPurchaseRequest(const TPurchaseRequestRecord& request, int32_t orderType,
                                                int32_t institution, int32_t location, TConnection* connection)
{
    auto line = TXarAcqzPODetail::CreateFromPurchaseRequest(request, orderType, institution, location, connection);
    line->LineNumber = 1;
    return CreateWith(std::move(line));
}

// Unlike the other two creators this one starts from an existing line, which stays unchanged; the
// list owns a new copy.
std::unique_ptr<TXarAcqzPODetailList> TXarAcqzPODetailList::CreateFromLine(const TXarAcqzPODetail* line,
                                                                          int32_t institution, int32_t location,
                                                                          TConnection* connection)
{
    auto copy = TXarAcqzPODetail::CreateAsNewCopy(line, institution, location, connection);
    copy->LineNumber = 1;
    return CreateWith(std::move(copy));
}

// Throws when the index is out of range. Lines are held by pointer, so the reference stays valid
// while other lines are added or removed and ends when this line is deleted.
TXarAcqzPODetail& TXarAcqzPODetailList::GetDetail(int index) const
{
    if (index < 0 || index >= Count()) throw ERangeError("Acqz Distribution List: Data out of range");
    return *lines_[static_cast<size_t>(index)];
}

// Compares addresses, not contents: a copy with equal fields is not found. Gives -1 when the line
// is not in this list, null included.
int TXarAcqzPODetailList::IndexOf(const TXarAcqzPODetail* line) const
{
    for (int i = 0; i < Count(); ++i)
        if (lines_[static_cast<size_t>(i)].get() == line) return i;
    return -1;
}

void TXarAcqzPODetailList::Delete(int index)
{
    // Called only for its range check; erasing at a bad index would be undefined behaviour.
    GetDetail(index);
    lines_.erase(lines_.begin() + index);
}

// The line must not be null, since the result dereferences it. The list owns it from here on.
TXarAcqzPODetail& TXarAcqzPODetailList::Append(std::unique_ptr<TXarAcqzPODetail> line)
{
    lines_.push_back(std::move(line));
    return *lines_.back();
}

TXarAcqzPODetail& TXarAcqzPODetailList::DuplicateLine(int index)
{
    // GetDetail checks the index before anything is copied, so a bad index leaves the list
    // unchanged.
    std::unique_ptr<TXarAcqzPODetail> copy = TXarAcqzPODetail::CreateCopy(&GetDetail(index));
    // Past every number the list holds, deleted lines' too: numbers stay unique.
    int32_t highest = 0;
    // With lines numbered 1, 2 and 5 the copy gets 6. The list need not be sorted, so the last
    // line's number would not do.
    for (const auto& line : lines_) highest = std::max(highest, line->LineNumber);
    copy->LineNumber = highest + 1;
    // Nothing has been received for the copy yet, whatever the original has.
    copy->ReceivedQuantity = 0;
    copy->SecondProgressQuantity = 0;
    return Append(std::move(copy));
}

// Picks the way to build the line by the record's actual class. A null record matches neither cast
// and ends in the exception, whose text then says nil record. The line is complete before it is
// appended, so a failure leaves the list as it was.
TXarAcqzPODetail& TXarAcqzPODetailList::AddFromRecord(TXarRecord* record, TConnection* connection, int32_t orderType,
                                                      int32_t institution, int32_t location)
{
    std::unique_ptr<TXarAcqzPODetail> line;
    if (const auto* marc = dynamic_cast<const TMARCRec*>(record)) {
        line = TXarAcqzPODetail::CreateFromMARC(marc, institution, location, connection);
    } else if (const auto* request = dynamic_cast<const TPurchaseRequestRecord*>(record)) {
        line = TXarAcqzPODetail::CreateFromPurchaseRequest(*request, orderType, institution, location, connection);
    } else {
        throw EXarInvalidData("TXarAcqzPODetailList: cannot make an order line of a " +
                              (record ? record->ClassName() : std::string("nil record")));
    }
    if (lines_.empty()) {
        line->LineNumber = 1;
    } else {
        const TXarAcqzPODetail& last = *lines_.back();
        line->LineNumber = last.ActionCode == kPOActionDeleted ? last.LineNumber : last.LineNumber + 1;
    }
    return Append(std::move(line));
}

TXarAcqzPODetail& TXarAcqzPODetailList::AddCopyOfLine(const TXarAcqzPODetail* line, TConnection* connection,
                                                      int32_t institution, int32_t location)
{
    std::unique_ptr<TXarAcqzPODetail> copy = TXarAcqzPODetail::CreateAsNewCopy(line, institution, location, connection);
    copy->LineNumber = lines_.empty() ? 1 : lines_.back()->LineNumber + 1;
    return Append(std::move(copy));
}

// Writes the lines in list order without looking at their action codes. An empty list gives a
// present, empty SEQUENCE OF, which WriteRecord and the modify request avoid by checking the count
// first.
TBERValue TXarAcqzPODetailList::Write() const
{
    std::vector<TBERValue> items;
    items.reserve(lines_.size());
    for (const auto& line : lines_) items.push_back(line->Write());
    return TBERValue::SequenceOf(std::move(items));
}

// --- TXarRecAcqzPO ---

TXarRecAcqzPO::TXarRecAcqzPO(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // Sets the defaults first, because a record without data or without a header returns early and
    // must still have defined values. CreateNew depends on this: it passes an absent value and
    // gets an empty order.
    Clear();
    const TBERValue& record = GetData();
    if (!record.IsPresent()) return;

    OrderId = Int(record, 0, -1);
    // The id, lines and access flag are read before the header test, so they are kept even when
    // the header is missing.
    if (const TBERValue* lines = At(record, 2)) lines_ = std::make_unique<TXarAcqzPODetailList>(lines);
    AccessRestricted = Flag(record, 4);
    const TBERValue* header = At(record, 1);
    if (!header) return;
    const TBERValue& h = *header;
    if (const TBERValue* states = At(h, 24)) processStates_ = std::make_unique<TXarAcqzPOProcessStateList>(states);
    VendorId = Int(h, 0, -1);
    VendorName = Text(h, 1);
    ShipToId = Int(h, 2, -1);
    ShipMethodId = Int(h, 3, -1);
    BillToId = Int(h, 4, -1);
    BillMethod = Int(h, 5, -1);
    OrderDate = Date(h, 6);
    if (const TBERValue* notes = At(h, 7)) notes_ = std::make_unique<TXarAcqzAttachedNotes>(notes);
    StatusId = Int(h, 8, -1);
    OrderType = Int(h, 9, -1);
    PaymentType = Int(h, 10, -1);
    OrderNumber = Text(h, 11);
    Description = Text(h, 12);
    CancelDate = Date(h, 13);
    // The fallback applies only to an absent slot; text that is present but empty stays empty. It
    // also differs from a new order, whose language code Clear leaves empty.
    LanguageCode = At(h, 14) ? Text(h, 14) : "ENG";
    RushOrder = Flag(h, 15);
    DescriptionBibId = Int(h, 16, -1);
    OrderedBy = Text(h, 17);
    AutoProcessCode = Int(h, 18, 0);
    CustomerAccountId = Int(h, 19, -1);
    TransmissionMethod = Int(h, 20, -1);
    ServerDate21 = Date(h, 21);
    ServerDate22 = Date(h, 22);
    ServerDate23 = Date(h, 23);
    ExchangeOrder = Flag(h, 25);
    CurrencyCode = At(h, 26) ? Trimmed(Text(h, 26)) : "USD";
    Location = Int(h, 27, -1);
    PrefixId = Int(h, 28, -1);
    AccessionNumber = Text(h, 29);
    PaymentSAPCodeId = Int(h, 30, -1);
    PaymentMethodId = Int(h, 31, -1);
}

TXarRecAcqzPO::~TXarRecAcqzPO() = default;

TPartialPtr<TXarRecAcqzPO> TXarRecAcqzPO::CreateNew()
{
    return MakePartial<TXarRecAcqzPO>(kPurchaseOrderSyntax, TBERValue());
}

// Resets the order's own fields and its notes. The lines, process states and vendor record are not
// touched, so this alone does not turn a filled order into a new one.
void TXarRecAcqzPO::Clear()
{
    ChangeState = kPOActionNew;
    OrderId = VendorId = -1;
    VendorName.clear();
    ShipToId = ShipMethodId = BillToId = BillMethod = -1;
    StatusId = -1;
    OrderDate = 0;
    notes_.reset();
    OrderType = PaymentType = -1;
    OrderNumber.clear();
    Description.clear();
    CancelDate = 0;
    LanguageCode.clear();
    RushOrder = false;
    DescriptionBibId = -1;
    OrderedBy.clear();
    AutoProcessCode = 0;
    CustomerAccountId = -1;
    TransmissionMethod = -1;
    ServerDate21 = ServerDate22 = ServerDate23 = 0;
    ExchangeOrder = false;
    CurrencyCode = "USD";
    Location = -1;
    AccessRestricted = false;
    PrefixId = -1;
    AccessionNumber.clear();
    PaymentSAPCodeId = PaymentMethodId = -1;
}

// The order takes over the vendor record and frees the one it held, so a pointer from an earlier
// GetPrintVendor call must not be used afterwards.
void TXarRecAcqzPO::SetVendorRecord(TPartialPtr<TVendorRecord> record) { vendorRecord_ = std::move(record); }

// The order keeps ownership. The pointer is null until a vendor record has been set.
IVendorRecord* TXarRecAcqzPO::GetPrintVendor() const { return vendorRecord_.get(); }

TXarAcqzAttachedNotes& TXarRecAcqzPO::EnsureNotes()
{
    if (!notes_) notes_ = std::make_unique<TXarAcqzAttachedNotes>();
    return *notes_;
}

// Returns the first date that is set, in a fixed order of preference and not by comparing them. An
// order with only CancelDate and OrderDate shows CancelDate, even if the other is later. With no
// date set the result is 0.
TDateTime TXarRecAcqzPO::GetShownDate() const
{
    for (TDateTime date : {ServerDate22, ServerDate23, ServerDate21, CancelDate, OrderDate})
        if (date != 0) return date;
    return 0;
}

// Gives -1 without a connection. An order without a location is looked up as the first library's,
// so that it still gets the statuses of some institution.
int32_t TXarRecAcqzPO::GetOrderInstitution(IParameterSource* connection) const
{
    if (!connection) return -1;
    TCirculationParameters circulation(connection);
    return circulation.GetInstitutionOfLocation(Location == -1 ? kFirstLibrary : Location);
}

// Derives the order's status from its lines by folding PreferStatus over them from the first line
// on, so each step compares the winner so far with the next line. An order without lines gets the
// default status.
void TXarRecAcqzPO::ComputeOrderStatus(IParameterSource* connection)
{
    const TAcqzStatuses statuses(connection, GetOrderInstitution(connection), kOrderLineStatuses);
    if (LineCount() == 0) {
        StatusId = statuses.GetDefaultStatus().Id;
        return;
    }
    // A pointer, since a reference could not be moved to another status. It must not outlive
    // statuses, so only the id is kept at the end.
    const TAcqzStatus* combined = &statuses.FindStatus(lines_->GetDetail(0).StatusId);
    for (int i = 1; i < lines_->Count(); ++i)
        combined = &TAcqzStatuses::PreferStatus(*combined, statuses.FindStatus(lines_->GetDetail(i).StatusId));
    StatusId = combined->Id;
}

// Adds up the lines whose status type is below 6. The type is a field of its own beside the status
// id, so the result depends on it having been set for the line.
TDecimalAmount TXarRecAcqzPO::GetTotalPrice() const
{
    TDecimalAmount total;
    for (int i = 0; i < LineCount(); ++i) {
        const TXarAcqzPODetail& line = lines_->GetDetail(i);
        if (line.StatusType < 6) total = po_decimal::Add(total, line.GetLineTotal());
    }
    return total;
}

int64_t TXarRecAcqzPO::GetTotalQuantity() const
{
    int64_t total = 0;
    for (int i = 0; i < LineCount(); ++i) {
        const TXarAcqzPODetail& line = lines_->GetDetail(i);
        // This leaves out other lines than GetTotalPrice does: types 8 and 9 count in the quantity
        // but not in the price, while 6, 7 and 10 count in neither.
        if (line.StatusType != 6 && line.StatusType != 7 && line.StatusType != 10) total += line.Quantity;
    }
    return total;
}

// Adds a line made from a record, creating the list if this is the first one. Afterwards order and
// line statuses are brought into step, in a direction that depends on the order type. A record of
// another class throws.
TXarAcqzPODetail& TXarRecAcqzPO::AddLineFromRecord(TXarRecord* record, TConnection* connection, int32_t orderType,
                                                   int32_t institution, int32_t location)
{
    TXarAcqzPODetail* line = nullptr;
    if (lines_) {
        line = &lines_->AddFromRecord(record, connection, orderType, institution, location);
    } else if (const auto* marc = dynamic_cast<const TMARCRec*>(record)) {
        lines_ = TXarAcqzPODetailList::CreateFromMARC(marc, institution, location, connection);
        line = &lines_->GetDetail(0);
    } else if (const auto* request = dynamic_cast<const TPurchaseRequestRecord*>(record)) {
        lines_ = TXarAcqzPODetailList::CreateFromPurchaseRequest(*request, orderType, institution, location, connection);
        line = &lines_->GetDetail(0);
        // A first line from a purchase request decides the order's currency. Later lines, and
        // lines from catalogue records, leave it alone here.
        if (line->GetUnitPrice()) CurrencyCode = line->GetUnitPrice()->GetCurrencyCode();
    } else {
        throw EXarInvalidData("TXarAcqzPODetailList: cannot make an order line of a " +
                              (record ? record->ClassName() : std::string("nil record")));
    }
    // For types 0, 1 and 5 the order's status follows from its lines. For other types the order's
    // status leads and the new line takes it over.
    if (OrderType == 0 || OrderType == 1 || OrderType == 5) ComputeOrderStatus(connection);
    else line->StatusId = StatusId;
    return *line;
}

TXarAcqzPODetail& TXarRecAcqzPO::AddLineCopy(const TXarAcqzPODetail* line, TConnection* connection,
                                             int32_t institution, int32_t location)
{
    TXarAcqzPODetail* added = nullptr;
    if (lines_) {
        added = &lines_->AddCopyOfLine(line, connection, institution, location);
    } else {
        lines_ = TXarAcqzPODetailList::CreateFromLine(line, institution, location, connection);
        added = &lines_->GetDetail(0);
    }
    // The currency comes from the order's first line, not from the line just added, so adding a
    // copy in another currency does not change the order's. A first line without a unit price
    // leaves the code as it is.
    if (const TCurrencyUnit* price = lines_->GetDetail(0).GetUnitPrice()) CurrencyCode = price->GetCurrencyCode();
    return *added;
}

// Makes this line the order's only one: an existing line list is replaced, and references into it
// end. Price and currency come from the record's local fields, and quantity and accounts from the
// distribution found for the catalogue record.
TXarAcqzPODetail& TXarRecAcqzPO::AddQelLine(const TMARCRec* record, TConnection* connection, int32_t institution,
                                            int32_t location)
{
    lines_ = TXarAcqzPODetailList::CreateFromMARC(record, institution, location, connection);
    TXarAcqzPODetail& line = lines_->GetDetail(0);
    // The distribution is looked up by BibId, so without one the line is returned with its
    // defaults.
    if (line.BibId == -1) return line;
    TCurrencyUnit* price = EnsureUnit(line.unitPrice_);
    price->SetCurrencyCode(TMARCGeneralAdapter::GetLocal998b(record));
    price->SetValue(TMARCGeneralAdapter::GetLocal998Amount(record));

    const TQelDistribution distribution(connection, line.BibId, -1, false, -1);
    // Without a location list the line keeps the quantity of 1 that CreateFromMARC gave it.
    if (!distribution.GetMultipleLocationList()) return line;
    // A copy, because the distribution object is local and ends with this method.
    line.locations_ = distribution.CopyMultipleLocationList();
    int32_t total = 0;
    // Entries with 2 and 3 copies give a total of 5, which the account distribution needs first
    // and the line then takes as its quantity.
    for (int i = 0; i < line.locations_->Count(); ++i) total += line.locations_->GetLocation(i).Copies;
    TPOAccountDistributor::DistributeLineByLocations(*line.accounts_, *line.locations_, price->GetValue(), connection,
                                                     total);
    line.Quantity = total;
    return line;
}

// Removes a line the server has not seen, but only marks one it knows as deleted, so that the line
// is still written and the server learns of it. Callers must not assume that the count goes down.
// The remaining lines keep their numbers.
void TXarRecAcqzPO::DiscardLine(int index)
{
    if (!lines_ || index < 0 || index >= lines_->Count())
        throw ERangeError("Acqz Distrbution List: Data out of range");
    TXarAcqzPODetail& line = lines_->GetDetail(index);
    if (line.ActionCode != kPOActionNew && line.ActionCode != kPOActionRenewed) {
        line.ActionCode = kPOActionDeleted;
    } else if (lines_->Count() == 1) {
        // Removing the last line drops the whole list, so the next line added goes through the
        // first-line path of AddLineFromRecord again.
        lines_.reset();
    } else {
        lines_->Delete(index);
    }
}

// Tells whether a line's accounts can be used: 2 when it has no account, 1 when an account or its
// fiscal year is disabled, 0 otherwise. It changes nothing; RenewLineAccounts is the method that
// replaces accounts.
int TXarRecAcqzPO::CheckLineAccounts(const TXarAcqzPODetail& line, IParameterSource* connection) const
{
    const TXarAcqzPOAccountList* accounts = line.GetAccounts();
    // The list may hold only a placeholder account, which shows as fiscal year -1 in the first
    // entry.
    if (!accounts || accounts->Count() == 0 || accounts->GetAccount(0).GetFiscalYearId() == -1) return 2;
    const TFiscalYearManager years(connection);
    const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
    for (int i = 0; i < accounts->Count(); ++i) {
        const TXarAcqzPOAccount& account = accounts->GetAccount(i);
        if (IsDisabledYear(years, account.GetFiscalYearId())) return 1;
        const IAccountPtr found = manager->FindAccount(account.GetFiscalYearId(), account.GetAccountId(), connection);
        // An account that is not found is not reported; only one that is found and disabled gives
        // 1.
        if (found && !found->IsEnabled()) return 1;
    }
    return 0;
}

// Chooses the status for a copied line by the type of its present status, with a different table
// in customer database mode. Type 9, for example, leads to type 8 there and to type 2 otherwise.
// Types without an entry, such as 1 or 3, lead to the default status.
int32_t TXarRecAcqzPO::CopyStatusFor(TXarAcqzPODetail& line, IParameterSource* connection) const
{
    const TAcqzStatuses statuses(connection, GetOrderInstitution(connection), kOrderLineStatuses);
    const int32_t t = statuses.FindStatus(line.StatusId).StatusType;
    line.StatusType = t;
    int32_t type = -1;
    if (CustomerMode(connection)) {
        if (t == 2) type = 2;
        else if (t == 4) type = 4;
        else if (t >= 5 && t <= 10) type = 8;
    } else {
        if (t == 2 || t == 9 || t == 10) type = 2;
        else if (t >= 4 && t <= 7) type = 4;
        else if (t == 8) type = 8;
    }
    // Id 0 names no status: a copy with it could not be saved.
    if (type == -1) return statuses.GetDefaultStatus().Id;
    return statuses.FindStatusByType(type).Id;
}

// Replaces accounts that can no longer be used by the account with the same number in the current
// fiscal year. Gives 0 when nothing was disabled, 1 when something was but no replacement was
// found, and 2 when at least one account was replaced. PrepareRenewal chooses a status by this
// result.
int TXarRecAcqzPO::RenewLineAccounts(TXarAcqzPODetail& line, IParameterSource* connection) const
{
    TXarAcqzPOAccountList* accounts = line.GetAccounts();
    if (!accounts || accounts->Count() == 0 || accounts->GetAccount(0).GetFiscalYearId() == -1) return 0;
    const TFiscalYearManager years(connection);
    const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
    int result = 0;
    for (int i = 0; i < accounts->Count(); ++i) {
        TXarAcqzPOAccount& account = accounts->GetAccount(i);
        const IAccountPtr found = manager->FindAccount(account.GetFiscalYearId(), account.GetAccountId(), connection);
        const bool disabled = IsDisabledYear(years, account.GetFiscalYearId());
        // Accounts still in use are skipped, so they keep their fiscal year even if it is not the
        // current one.
        if (!disabled && !(found && !found->IsEnabled())) continue;
        // max keeps a 2 from an earlier account from being lowered to 1 by a later one.
        result = std::max(result, 1);
        TCirculationParameters circulation(connection);
        const TAcqzFiscalYear* current = years.FindCurrentFiscalYear(circulation.GetInstitution());
        const int32_t currentId = current ? current->Id : -1;
        // The search goes by account number because the id belongs to the old account. Without the
        // old account there is no number, and so no replacement.
        const IAccountPtr renewed =
            found ? manager->FindActiveAccountByNumber(found->GetNumber(), currentId, connection) : nullptr;
        if (!renewed) continue;
        // Must run before the account gets its new id below, since the location entries are
        // matched by the old one. In the other order no entry would match, and they would go on
        // naming the disabled account.
        if (TXarAcqzMultipleLocationList* locations = line.GetMultipleLocations())
            for (int j = 0; j < locations->Count(); ++j)
                if (locations->GetLocation(j).AccountId == account.GetAccountId())
                    locations->GetLocation(j).AccountId = renewed->GetId();
        account.SetAccountId(renewed->GetId());
        account.SetFiscalYearId(currentId);
        account.SetAccountName(renewed->GetName());
        result = 2;
    }
    return result;
}

// Turns this order into a copy ready to be saved as new. Continuation orders lose their lines; for
// others, lines without a catalogue record are removed and the rest start again with nothing
// received, new numbers and a fitting status. The list is null afterwards if no line is left.
void TXarRecAcqzPO::PrepareCopy(IParameterSource* connection)
{
    if (TAcquisitionsParameters::IsContinuationOrderType(OrderType)) lines_.reset();
    if (!lines_) return;
    // Runs backwards, because deleting shifts the later lines down and a forward loop would skip
    // the one after each deletion.
    for (int i = lines_->Count() - 1; i >= 0; --i)
        if (lines_->GetDetail(i).BibId == -1) lines_->Delete(i);
    if (lines_->Count() == 0) {
        lines_.reset();
        return;
    }
    const bool customer = CustomerMode(connection);
    // Stays null without a connection; the group names are then not looked up.
    std::unique_ptr<TAcquisitionsParameters> acquisitions;
    if (connection) acquisitions = std::make_unique<TAcquisitionsParameters>(connection);
    for (int i = 0; i < lines_->Count(); ++i) {
        TXarAcqzPODetail& line = lines_->GetDetail(i);
        line.ActionCode = kPOActionNew;
        line.ReceivedQuantity = 0;
        line.SecondProgressQuantity = 0;
        // Numbers run from 1 without gaps because the unusable lines were removed before this
        // loop.
        line.LineNumber = i + 1;
        line.StatusId = CopyStatusFor(line, connection);
        if (TXarAcqzVolumePartList* parts = line.GetVolumeParts())
            for (int p = 0; p < parts->Count(); ++p) parts->GetVolumePart(p).ReceivedQuantity = 0;
        if (TXarAcqzMultipleLocationList* locations = line.GetMultipleLocations()) {
            // Backwards again, as entries are removed on the way. An entry with neither a ship-to
            // nor a location is dropped; one with either of them is kept and its received and
            // cancelled counts go to 0.
            for (int l = locations->Count() - 1; l >= 0; --l) {
                TXarAcqzMultipleLocationRecord& entry = locations->GetLocation(l);
                if (entry.ShipToId == -1 && entry.LocationId == -1) {
                    locations->Remove(&entry);
                    continue;
                }
                entry.ReceivedCopies = 0;
                entry.CancelledCopies = 0;
            }
        }
        if (!customer) {
            // Only the amount is cleared. The unit and its currency stay, so a zero surcharge is
            // still written.
            if (line.GetSurcharge()) line.GetSurcharge()->SetValue(TDecimalAmount{});
            if (line.GetDiscount()) line.GetDiscount()->SetValue(TDecimalAmount{});
        }
        if (CheckLineAccounts(line, connection) == 1) {
            disabledAccounts_ = true;
            disabledAccountsText_ += std::to_string(line.LineNumber) + ", ";
        }
        if (TXarAcqzPOGroupDistList* groups = line.GetGroupDistribution()) {
            for (int g = 0; g < groups->Count(); ++g) {
                TXarAcqzPOGroupDist& group = groups->GetGroup(g);
                group.ReceivedQuantity = 0;
                if (acquisitions) {
                    group.LibraryName = acquisitions->GetAddressName(group.LibraryId);
                    group.GroupName = acquisitions->GetListName(group.GroupCode);
                }
                group.NamesResolved = true;
            }
        }
    }
}

// Reworks the order's lines for a renewal. They are marked as renewed and their received
// quantities cleared; notes and statuses follow different rules in and outside customer database
// mode. The order's own notes are dropped in either case, even when there are no lines.
void TXarRecAcqzPO::PrepareRenewal(IParameterSource* connection)
{
    if (LineCount() > 0) {
        // Two status sets are needed: one asked for with institution -1, to look up the lines'
        // present statuses, and one of the first line's institution, from which the new statuses
        // are taken.
        const TAcqzStatuses all(connection, -1, kOrderLineStatuses);
        const TAcqzStatuses own(connection, all.FindStatus(lines_->GetDetail(0).StatusId).InstitutionId,
                                kOrderLineStatuses);
        const bool customer = CustomerMode(connection);
        auto firstOfType = [&own](int32_t type) { return own.FindStatusByType(type).Id; };
        for (int i = 0; i < lines_->Count(); ++i) {
            TXarAcqzPODetail& line = lines_->GetDetail(i);
            // Read before the status is changed, since the choices below all go by the type the
            // line had.
            const int32_t t = all.FindStatus(line.StatusId).StatusType;
            line.ActionCode = kPOActionRenewed;
            line.ReceivedQuantity = 0;
            line.SecondProgressQuantity = 0;
            if (!customer) {
                // Outside customer database mode the line loses its notes altogether, and the
                // account check is left out. A status type the chain does not name, such as 2,
                // keeps its status.
                line.SetNotes(nullptr);
                if (t == 4 || t == 6 || t == 7 || t == 9 || t == 10) line.StatusId = firstOfType(2);
                else if (t == 5) line.StatusId = firstOfType(4);
                else if (t == 8) line.StatusId = firstOfType(8);
                continue;
            }
            if (TXarAcqzAttachedNotes* notes = line.GetNotes()) {
                // Here the line keeps the notes meant for the vendor; the family notes and the
                // other own notes go. The loop runs backwards because it deletes.
                notes->DropFamilyNotes();
                TXarAcqzNoteList& own_notes = notes->GetNotes();
                for (int n = own_notes.GetCount() - 1; n >= 0; --n)
                    if (!own_notes.GetNote(n).TransmitToVendor) own_notes.DeleteNote(n);
            }
            // Accounts are renewed only for order type 1. For other types the result is 0, and a
            // line of status type 5 goes to type 4.
            const int renewed = OrderType == 1 ? RenewLineAccounts(line, connection) : 0;
            if (t == 4) line.StatusId = firstOfType(2);
            else if (t == 5) line.StatusId = firstOfType(renewed == 1 ? 2 : 4);
            else if (t == 8 || t == 9 || t == 10) line.StatusId = firstOfType(8);
        }
        if (customer) {
            // A separate pass, run after the statuses have been changed, so it judges lines by
            // their new status. The numbers are closed up afterwards, since deleting leaves gaps.
            for (int i = lines_->Count() - 1; i >= 0; --i)
                if (all.FindStatus(lines_->GetDetail(i).StatusId).StatusType > 5) lines_->Delete(i);
            for (int i = 0; i < lines_->Count(); ++i) lines_->GetDetail(i).LineNumber = i + 1;
        }
    }
    notes_.reset();
}

// Writes the header as the client sends it. Tags equal slots here, as the table starts at 0. Slots
// 21 to 24, the server's dates and the process states, are left out; WriteRecord adds them.
TBERValue TXarRecAcqzPO::WriteHeader() const
{
    TBERValue header = TBERValue::Sequence(bt::T273);
    TWriter w(header, 0);
    w.Int(0, VendorId);
    w.TextUnlessEmpty(1, VendorName, TTagKind::TTbPChar);
    w.Int(2, ShipToId);
    w.Int(3, ShipMethodId);
    w.Int(4, BillToId);
    w.Int(5, BillMethod);
    w.Date(6, OrderDate);
    w.Notes(7, notes_.get());
    w.Int(8, StatusId);
    w.Int(9, OrderType);
    w.Int(10, PaymentType);
    w.Text(11, OrderNumber);
    w.TextUnlessEmpty(12, Description, TTagKind::TTbPChar);
    w.DateUnlessZero(13, CancelDate);
    // Language and currency codes go out in capitals whatever was typed; the fields themselves
    // keep their spelling.
    w.Text(14, Upper(LanguageCode));
    w.Bool(15, RushOrder);
    w.IntUnless(16, DescriptionBibId, -1);
    w.Text(17, OrderedBy);
    w.Int(18, AutoProcessCode);
    w.IntUnless(19, CustomerAccountId, -1);
    w.Int(20, TransmissionMethod);
    w.Bool(25, ExchangeOrder);
    w.Text(26, Upper(CurrencyCode));
    w.IntUnless(27, Location, -1);
    w.IntUnless(28, PrefixId, -1);
    w.TextUnlessEmpty(29, AccessionNumber);
    w.IntUnless(30, PaymentSAPCodeId, -1);
    w.IntUnless(31, PaymentMethodId, -1);
    return header;
}

// Writes the complete record in the layout the constructor reads, so that the result can be read
// into an equal order. The modify request does not use it; it takes the header and the lines
// separately.
TBERValue TXarRecAcqzPO::WriteRecord() const
{
    TBERValue record = TBERValue::Sequence(bt::T278);
    record[0] = TBERValue::Integer(OrderId);
    record[1] = WriteHeader();
    // Works directly on the header just stored in the record, so that header must be in place
    // before the writer is made.
    TWriter header(record[1], 0);
    header.DateUnlessZero(21, ServerDate21);
    header.DateUnlessZero(22, ServerDate22);
    header.DateUnlessZero(23, ServerDate23);
    if (processStates_) {
        std::vector<TBERValue> states;
        for (int i = 0; i < processStates_->Count(); ++i) states.push_back(TBERValue::Integer(processStates_->GetState(i)));
        header.Slot(24) = TBERValue::SequenceOf(std::move(states));
    }
    // An empty list is left out like a missing one, so reading the record back gives a null list
    // in both cases.
    if (lines_ && lines_->Count() > 0) record[2] = lines_->Write();
    record[3] = TBERValue::Integer(0);
    record[4] = TBERValue::Boolean(AccessRestricted);
    return record;
}

// Connects the purchase order syntax with this class in the record factory. It has to run before
// the factory is asked for such a record.
void RegisterPurchaseOrderRecordClass() { RegisterRecordClassOf<TXarRecAcqzPO>(kPurchaseOrderSyntax); }

}  // namespace halvex
