/*
 * Fills the fields of a place request and turns the two kinds of answer, the operation's reply and
 * the requests record, into objects the windows can read. Request setters translate an index to a
 * wire tag and write straight into the request's fields, so what is set is what gets encoded. The
 * reply first checks its operation, then decodes its payload into item objects, while the record
 * decodes its list of entries. Both use the same request entry class, which also builds display
 * lines. Record entries start without a connection and get one when they are handed over.
 */
#include "client/protocol/circ/place_request.h"

#include <utility>

#include "client/parameters/current_connection.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/user_list.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// Zero means "no such field", which SetField and GetField test before they touch anything. The
// zero in the table's first slot is a filler, so the index needs no shift: index 5 gives tag 10,
// index 11 gives 0.
int IntegerTag(int index)
{
    static constexpr int kTags[] = {0, 2, 3, 5, 6, 10, 11, 12, 14, 15, 16};
    return index >= 1 && index <= 10 ? kTags[index] : 0;
}

// Works as IntegerTag does for the text fields: index 3 gives tag 9, index 4 gives 0.
int TextTag(int index)
{
    static constexpr int kTags[] = {0, 1, 4, 9};
    return index >= 1 && index <= 3 ? kTags[index] : 0;
}

// The request lines' captions: the old messages module's text, else the
// desk's English caption (the module holds few of them before the language
// table is loaded).
std::string Caption(const std::string& key)
{
    static const std::pair<const char*, const char*> kDefaults[] = {
        {"PatronNumber", "Patron Barcode:"},   {"RequestType", "Request Type:"},
        {"ItemNumber", "Item Barcode:"},       {"PickupLocation", "Pickup Location:"},
        {"ExpireDate", "Expire Date:"},        {"MinPeriodNeeded", "Minimum Period Needed:"},
        {"Days", "days"},                      {"BibId", "Bib Id:"},
        {"CallNumber", "Call Number:"},        {"VolumeNo", "Volume No:"},
        {"PlacedDateTime", "Placed:"},         {"ExpireDateTime", "Expire Date:"},
        {"PlacedLocation", "Placed At:"},      {"PatronName", "Patron Name:"},
        {"PatronType", "Patron Type:"},        {"Units", "Units:"},
        {"GroupRequest", "Group Request:"},
    };
    // CircObjText answers with the key itself when it has no text for it, so equality with the key
    // is the sign to try the defaults. A key in neither place comes back unchanged and is shown as
    // it stands.
    const std::string text = CircObjText(key);
    if (text != key) return text;
    for (const auto& [name, caption] : kDefaults)
        if (key == name) return caption;
    return text;
}

void AddLine(TItemDataList& list, std::string caption, std::string value)
{
    list.push_back(std::make_unique<TItemData>(std::move(caption), std::move(value)));
}

}  // namespace

TXarHRLPRequest::TXarHRLPRequest(TObject* connection) : TXarCircRequest(connection, coHRLPRequest, bt::T195)
{
    // These three are filled at once so that a request is sent with them even if no setter for
    // them is ever called.
    SetCircInteger(*Field(3), -1);
    SetCircText(*Field(4), std::string());
    SetCircInteger(*Field(11), -1);
}

void TXarHRLPRequest::SetField(int index, int64_t value)
{
    const int tag = IntegerTag(index);
    if (tag == 0) return;
    TBERValue* field = Field(tag);
    if (!field) return;
    // Tags 3 and 11 must keep a -1, which for tag 11 is the cancel action. For the other tags -1
    // means "leave out": SetField(6, -1) writes -1 to tag 11, but SetField(7, -1) makes tag 12
    // absent.
    if (tag == 3 || tag == 11) SetCircInteger(*field, value);
    else SetCircOptionalInteger(*field, value, -1);
}

void TXarHRLPRequest::CopyFrom(TXarHRLPRequest& other)
{
    // Walks the tags rather than the indexes, so the flags and the date, which no index reaches,
    // are copied too. A field that is absent in other also becomes absent here, which clears an
    // earlier value.
    for (int tag = 1; tag <= 19; ++tag) {
        TBERValue* to = Field(tag);
        TBERValue* from = other.Field(tag);
        if (to && from) *to = *from;
    }
}

int64_t TXarHRLPRequest::GetField(int index)
{
    const int tag = IntegerTag(index);
    // A -1 does not tell an unknown index from an absent field, nor from a stored -1 such as the
    // cancel action in index 6.
    return tag == 0 ? -1 : GetFieldInteger(tag);
}

void TXarHRLPRequest::SetText(int index, const std::string& text)
{
    const int tag = TextTag(index);
    if (tag == 0) return;
    TBERValue* field = Field(tag);
    if (!field) return;
    // Tag 4 stays present even when empty, as the constructor left it. The other texts are
    // replaced by a default value, which takes the field out of the request.
    if (tag != 4 && text.empty()) *field = TBERValue();
    else SetCircText(*field, text);
}

std::string TXarHRLPRequest::GetText(int index)
{
    const int tag = TextTag(index);
    return tag == 0 ? "" : GetFieldText(tag);
}

void TXarHRLPRequest::SetImmediateRecall(bool flag)
{
    // Setting false after true removes the field again, and the getter reads an absent field as
    // false, so both sides agree.
    if (TBERValue* f = Field(7)) *f = flag ? TBERValue::Boolean(true) : TBERValue();
}

bool TXarHRLPRequest::GetImmediateRecall()
{
    TBERValue* f = Field(7);
    return f && CircBoolean(*f);
}

void TXarHRLPRequest::SetExpireDate(TDateTime value)
{
    // Zero stands for "no date" in both directions: it clears the field here, and GetExpireDate
    // gives 0 for a cleared one.
    if (TBERValue* f = Field(8)) *f = value == 0 ? TBERValue() : CircDateAndTimeValue(value);
}

TDateTime TXarHRLPRequest::GetExpireDate()
{
    TBERValue* f = Field(8);
    return f ? CircDateAndTime(*f) : 0;
}

void TXarHRLPRequest::SetConfirmed(bool flag)
{
    if (TBERValue* f = Field(17)) *f = flag ? TBERValue::Boolean(true) : TBERValue();
}

bool TXarHRLPRequest::GetConfirmed()
{
    TBERValue* f = Field(17);
    return f && CircBoolean(*f);
}

void TXarHRLPRequest::SetDeleteFees(bool flag)
{
    // Unlike SetConfirmed, this writes false as a value of its own. Once it has been called, the
    // field cannot be made absent again through this setter.
    if (TBERValue* f = Field(18)) *f = TBERValue::Boolean(flag);
}

void TXarHRLPRequest::SetFeeExempt(bool flag)
{
    if (TBERValue* f = Field(19)) *f = TBERValue::Boolean(flag);
}

bool TXarHRLPRequest::GetFeeExempt()
{
    TBERValue* f = Field(19);
    return f && CircBoolean(*f);
}

// Lines are appended in a fixed order, whatever order the setters ran in. Fields that are not set
// add no line, so a line's position depends on which of the earlier ones are present.
TItemDataList TXarHRLPRequest::GetInfoLines(const TRequestGroupNamer& groupName)
{
    TItemDataList list;
    const std::string patron = GetText(1);
    if (!patron.empty()) AddLine(list, Caption("PatronNumber"), patron);
    const int64_t type = GetField(3);
    // Type 0 is a real type and gets a line. The -1 of an absent field and values above 10 are
    // dropped before they can be turned into a key.
    if (type >= 0 && type <= 10) AddLine(list, Caption("RequestType"), CircObjText(CircRequestTypeKey(static_cast<int>(type))));
    const std::string item = GetText(3);
    if (!item.empty()) AddLine(list, Caption("ItemNumber"), item);
    const int64_t pickup = GetField(5);
    if (pickup != -1) AddLine(list, Caption("PickupLocation"), CircLocationName(GetConnection(), static_cast<int>(pickup)));
    const int64_t group = GetField(9);
    if (group != -1)
        AddLine(list, GetNewMessage("RequestGroup"),
                groupName ? groupName(static_cast<int>(group)) : std::to_string(group));
    const TDateTime expires = GetExpireDate();
    if (expires != 0) AddLine(list, Caption("ExpireDate"), TStringWizard::FormatDateTimeUTF8("ddddd", expires));
    // Both -1 (absent) and 0 give no line; 7 gives "7 days".
    const int64_t period = GetField(4);
    if (period > 0) AddLine(list, Caption("MinPeriodNeeded"), std::to_string(period) + " " + Caption("Days"));
    // Added without a condition, so the list holds at least this line. An unset field reads as not
    // exempt.
    AddLine(list, GetNewMessage("RequestFeeExempt"), TYesNoTranslator::Translate(GetFeeExempt()));
    return list;
}

// ---------------------------------------------------------------------------

TXarHRLPFirstInfo::TXarHRLPFirstInfo(const TBERValue& payload)
{
    // Tag 1 lands in slot 0, so GetFlag has to take one off its index again.
    for (int i = 0; i < 3; ++i) flags_[i] = CircBoolean(CircField(payload, bt::T191, i + 1));
}

bool TXarHRLPFirstInfo::GetFlag(int index) const
{
    return index >= 1 && index <= 3 && flags_[index - 1];
}

TXarHRLPSecondData::TXarHRLPSecondData(const TBERValue& entry)
{
    Text = CircText(CircField(entry, bt::T192, 1));
    Date1 = CircDateAndTime(CircField(entry, bt::T192, 2));
    Date2 = CircDateAndTime(CircField(entry, bt::T192, 3));
    Field4 = static_cast<int>(CircInteger(CircField(entry, bt::T192, 4)));
    // The number on the wire becomes a yes or no: absent counts as 0 and so as false, and another
    // value than 0 as true.
    Field5 = CircInteger(CircField(entry, bt::T192, 5), 0) != 0;
    DatabaseItems = static_cast<int>(CircInteger(CircField(entry, bt::T192, 6)));
    GroupsAllowed = CircBoolean(CircField(entry, bt::T192, 7));
}

// ---------------------------------------------------------------------------

TXarViewReqData::TXarViewReqData(TObject* connection, const TBERValue& entry) : connection_(connection)
{
    const auto text = [&](int tag) { return CircText(CircField(entry, bt::T190, tag)); };
    // The second argument is the value for an absent tag and matches the member's initial value in
    // the class. GetInfoLines relies on the -1 of HoldingsId and MinPeriod to leave their lines
    // out, so these defaults must stay in step with its tests.
    const auto integer = [&](int tag, int64_t absent) { return CircInteger(CircField(entry, bt::T190, tag), absent); };
    PatronBarcode = text(1);
    VolumeNumber = text(2);
    ItemBarcode = text(3);
    RequestNumber = static_cast<int>(integer(4, -1));
    RequestType = static_cast<int>(integer(5, -1));
    Status = static_cast<int>(integer(6, -1));
    Level = static_cast<int>(integer(7, -1));
    PlacedLocation = static_cast<int>(integer(8, -1));
    PickupLocation = static_cast<int>(integer(9, -1));
    PlacedDateTime = CircDateTimeText(CircField(entry, bt::T190, 11));
    ExpireDateTime = CircDateTimeText(CircField(entry, bt::T190, 15));
    MinPeriod = static_cast<int>(integer(17, -1));
    RequestGroup = static_cast<int>(integer(18, -1));
    Queue = static_cast<int>(integer(20, 0));
    // Kept in 64 bits without the cast used for its neighbours, to fit the 64-bit member and the
    // request's priority setter.
    Priority = integer(21, 0);
    CallNumber = text(22);
    PatronType = text(23);
    PatronName = text(24);
    BibId = static_cast<int>(integer(25, 0));
    FRBRLevel = static_cast<int>(integer(32, 0));
    HoldingsId = static_cast<int>(integer(33, -1));
    ImmediateRecall = CircBoolean(CircField(entry, bt::T190, 35));
    // Tags 36 to 41 go to the first list, 42 and 43 to the second, 44 to 47 to the third and 48 to
    // the fourth. Absent tags are skipped, so a position does not reveal the tag: with 36 absent
    // and 37 present, the text of 37 is the first in Units1.
    for (int tag = 36; tag <= 48; ++tag) {
        const TBERValue& f = CircField(entry, bt::T190, tag);
        if (!f.IsPresent()) continue;
        std::vector<std::string>& list = tag <= 41 ? Units1 : tag <= 43 ? Units2 : tag <= 47 ? Units3 : Units4;
        list.push_back(f.GetText());
    }
    UnitsOption = static_cast<int>(integer(49, -1));
    BibRecordOctets = text(50);
    UnitsText = text(51);
    GroupRequest = static_cast<int>(integer(52, 0));
    FeeExempt = static_cast<int>(integer(53, 0));
    const TBERValue& active = CircField(entry, bt::T190, 54);
    // An absent flag means active, the opposite of the other flags here, so an entry sent without
    // tag 54 is not shown as inactive.
    Active = !active.IsPresent() || active.GetBool();
}

TXarViewReqData::~TXarViewReqData() = default;

// Decodes on the first call and keeps the result. The returned record belongs to this entry and
// must not outlive it.
TMARCRec* TXarViewReqData::GetBibRecord()
{
    if (!bibRead_) {
        // Set before decoding, so that octets which fail to decode are not tried again on each
        // call.
        bibRead_ = true;
        if (!BibRecordOctets.empty()) {
            try {
                bib_ = TMARCRecFactory::CreateRecord(BibRecordOctets, "1.2.840.10003.5.10");
            } catch (const std::exception&) {
                // A record that cannot be decoded looks the same to callers as none at all, so one
                // bad record does not stop the other lines from being shown.
                bib_.reset();
            }
        }
    }
    return bib_.get();
}

// Appends to the caller's list and returns that same list, so lines already in it stay in front.
TItemDataList& TXarViewReqData::GetInfoLines(TItemDataList& list)
{
    AddLine(list, Caption("BibId"), std::to_string(BibId));
    if (HoldingsId != -1) {
        // Here a missing translation shows as an empty text, not as the key, so the test differs
        // from the one in Caption.
        std::string caption = TranslateMessage("CircModule", "HoldingsId");
        AddLine(list, caption.empty() ? "Holdings Id:" : caption, std::to_string(HoldingsId));
    }
    if (!CallNumber.empty()) AddLine(list, Caption("CallNumber"), CallNumber);
    if (!ItemBarcode.empty()) AddLine(list, Caption("ItemNumber"), ItemBarcode);
    if (!VolumeNumber.empty()) AddLine(list, Caption("VolumeNo"), VolumeNumber);
    // In contrast to the request's summary, a period of 0 gets a line here, and the number stands
    // without a unit.
    if (MinPeriod != -1) AddLine(list, Caption("MinPeriodNeeded"), std::to_string(MinPeriod));
    AddLine(list, Caption("PlacedDateTime"), TStringWizard::FormatDateTimeUTF8("ddddd tt", PlacedDateTime));
    AddLine(list, Caption("ExpireDateTime"), TStringWizard::FormatDateTimeUTF8("ddddd tt", ExpireDateTime));
    AddLine(list, Caption("PlacedLocation"), CircLocationName(connection_, PlacedLocation));
    AddLine(list, Caption("PickupLocation"), CircLocationName(connection_, PickupLocation));
    if (!PatronName.empty()) AddLine(list, Caption("PatronName"), PatronName);
    {
        std::string typeName = PatronType;
        // The cast yields null for a null connection, as entries of the requests record have until
        // they are bound. The patron type then stays the code from the wire, as it does when the
        // lookup finds no name.
        if (auto* source = dynamic_cast<IParameterSource*>(connection_)) {
            TGeneralParameters general(source);
            const std::string name = general.GetPatronTypeName(PatronType);
            if (!name.empty()) typeName = name;
        }
        AddLine(list, Caption("PatronType"), typeName);
    }
    // The text sent with the entry wins. Otherwise the line needs both a decodable record and an
    // installed formatter; if either is missing, units stays empty and no line is added.
    std::string units = UnitsText;
    if (units.empty()) {
        TMARCRec* bib = GetBibRecord();
        const TActivityUnitsFormatter& formatter = GetActivityUnitsFormatter();
        if (bib && formatter) {
            int control = 0;
            try {
                // std::stoi throws when the control number does not start with digits or does not
                // fit an int. The formatter then gets 0 rather than the whole summary failing.
                control = std::stoi(TMARCGeneralAdapter::GetControlNumber(bib));
            } catch (const std::exception&) {
                control = 0;
            }
            // The formatter gets pointers to this entry's own lists and record, which are valid
            // while the entry lives.
            units = formatter(TActivityUnits{&Units1, &Units2, &Units3, &Units4, bib, connection_, control, UnitsOption});
        }
    }
    if (!units.empty()) AddLine(list, Caption("Units"), units);
    AddLine(list, Caption("GroupRequest"), TYesNoTranslator::Translate(GroupRequest != 0));
    AddLine(list, GetNewMessage("RequestFeeExempt"), TYesNoTranslator::Translate(FeeExempt != 0));
    // Shown only for a connection of this kind and with the patron editor enabled. An active entry
    // gets the caption with an empty value; an inactive one gets the status text.
    if (dynamic_cast<IParameterConnection*>(connection_) && TPatronEditorParameters::IsEnabled())
        AddLine(list, GetNewMessage("ActiveStatus"), Active ? std::string() : CircObjText(CircRequestActivityKey(false)));
    return list;
}

// ---------------------------------------------------------------------------

TXarHRLPResponse::TXarHRLPResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    // Has to come before the field reads below, because their tags mean something only in the body
    // of this operation.
    RequireCircOperation(coHRLPResponse, "Create: PDU is not a circ HRLP Response");
    SetSuccess(CircInteger(Field(9), 0) != 0);
    SetMessages(Field(11));
    SetDiagnostics(Field(10));
    SetTransactionRef(static_cast<int>(CircInteger(Field(13))));
    const TBERValue& payload = Field(8);
    // Without a payload the kind stays 0 and the item list empty, which GetItem and GetPayloadItem
    // depend on.
    if (!payload.IsPresent()) return;
    payloadKind_ = payload.GetChoice();
    const TBERValue& content = payload.GetAlternative();
    switch (payloadKind_) {
    case 1: items_.push_back(std::make_unique<TXarHRLPFirstInfo>(content)); break;
    case 2:
        for (const TBERValue& entry : content.Items()) items_.push_back(std::make_unique<TXarHRLPSecondData>(entry));
        break;
    case 3: items_.push_back(std::make_unique<TXarViewReqData>(connection, content)); break;
    // The count is a bare number and makes no item object; GetField(7) reads it from the body when
    // asked.
    case 4: break;
    // An unknown alternative is treated as no payload, so the later checks need to know only the
    // kinds 0 to 4.
    default: payloadKind_ = 0; break;
    }
}

TXarHRLPResponse::~TXarHRLPResponse() = default;

const TBERValue& TXarHRLPResponse::Field(int tag) const
{
    return CircField(GetOperationBody(), bt::T194, tag);
}

int TXarHRLPResponse::GetField(int index) const
{
    // The indexes do not follow the tag order: index 2 reads tag 5, while index 4 reads tag 4.
    static constexpr int kTags[] = {0, 1, 5, 6, 4, 7};
    if (index >= 1 && index <= 5) return static_cast<int>(CircInteger(Field(kTags[index])));
    if (index == 6) return static_cast<int>(items_.size());
    if (index == 7) {
        // The alternative is a plain integer only for payload 4, so another kind is refused before
        // GetInt is reached.
        if (payloadKind_ != 4) throw Exception("TXarHRLPResponse: Invalid format requested");
        return static_cast<int>(Field(8).GetAlternative().GetInt());
    }
    return -1;
}

std::string TXarHRLPResponse::GetText(int index) const
{
    if (index == 1) return CircText(Field(2));
    if (index == 2) return CircText(Field(3));
    return std::string();
}

TObject* TXarHRLPResponse::GetItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        throw ERangeError("TXarHRLPResponse: Item Index out of range");
    return items_[static_cast<size_t>(index)].get();
}

std::unique_ptr<TObject> TXarHRLPResponse::GetPayloadItem(int index) const
{
    const TBERValue& payload = Field(8);
    // Must be tested before the alternative is fetched, since kind 0 also covers an absent
    // payload.
    if (payloadKind_ == 0 || payloadKind_ == 4) return nullptr;
    const TBERValue& content = payload.GetAlternative();
    if (payloadKind_ == 2) {
        if (index < 0 || index >= static_cast<int>(content.GetCount())) return nullptr;
        // Built afresh from the body, so changes made to the object from GetItem do not show in
        // this one.
        return std::make_unique<TXarHRLPSecondData>(content.Items()[static_cast<size_t>(index)]);
    }
    if (index != 0) throw Exception("Wrong format");
    if (payloadKind_ == 1) return std::make_unique<TXarHRLPFirstInfo>(content);
    return std::make_unique<TXarViewReqData>(GetConnection(), content);
}

// ---------------------------------------------------------------------------

TXarRecCircViewReq::TXarRecCircViewReq(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    const TBERValue& list = CircField(GetData(), bt::T196, 5);
    // The entries are decoded without a connection, since the record is given none; TakeEntries
    // supplies it later.
    if (list.IsPresent())
        for (const TBERValue& entry : list.Items()) entries_.push_back(std::make_unique<TXarViewReqData>(nullptr, entry));
    messages_ = MessagesOf(CircField(GetData(), bt::T196, 6));
}

TXarRecCircViewReq::~TXarRecCircViewReq() = default;

int TXarRecCircViewReq::GetField(int index) const
{
    if (index == 1) return static_cast<int>(CircInteger(CircField(GetData(), bt::T196, 3)));
    if (index == 2) return static_cast<int>(messages_.size());
    if (index == 3) {
        const TBERValue& list = CircField(GetData(), bt::T196, 5);
        // Counts the data, not entries_, so the number stays the same after TakeEntries has
        // emptied that list.
        return list.IsPresent() ? static_cast<int>(list.GetCount()) : 0;
    }
    return -1;
}

std::string TXarRecCircViewReq::GetText(int index) const
{
    if (index == 1) return CircText(CircField(GetData(), bt::T196, 1));
    if (index == 2) return CircText(CircField(GetData(), bt::T196, 2));
    // Text 3 reads tag 4, because tag 3 holds the integer target.
    if (index == 3) return CircText(CircField(GetData(), bt::T196, 4));
    return std::string();
}

std::vector<std::unique_ptr<TXarViewReqData>> TXarRecCircViewReq::TakeEntries(TObject* connection)
{
    std::vector<std::unique_ptr<TXarViewReqData>> taken = std::move(entries_);
    // Makes the record's list plainly empty after the move; a second call returns an empty vector.
    entries_.clear();
    // Binding comes before the handover so that the entries can look up location and patron type
    // names for their lines.
    for (auto& entry : taken) entry->SetConnection(connection);
    return taken;
}

std::unique_ptr<TXarViewReqData> TXarRecCircViewReq::GetEntry(int index, TObject* connection) const
{
    const TBERValue& list = CircField(GetData(), bt::T196, 5);
    if (!list.IsPresent() || index < 0 || index >= static_cast<int>(list.GetCount())) return nullptr;
    return std::make_unique<TXarViewReqData>(connection, list.Items()[static_cast<size_t>(index)]);
}

void RegisterPlaceRequestClasses()
{
    // Ties the record class to its syntax, so this has to run before such a record can be created
    // as this class.
    RegisterRecordClassOf<TXarRecCircViewReq>(kCircViewReqSyntax);
}

}  // namespace halvex
