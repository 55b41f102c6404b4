/*
 * Builds the patron activity and account requests and reads their responses, translating small
 * public indexes into the tags of the wire tables. Requests write straight into their BER fields,
 * while responses first check the operation, then pass success, messages and diagnostics to the
 * base class and read other fields on demand. An account response also turns its entry list into
 * summary and fee objects. These hold references into the decoded body instead of copies, so they
 * must not outlive it. Their table and detail texts rely on the fine code names and location names
 * resolved here.
 */
#include "client/protocol/circ/patron_activity_messages.h"

#include <utility>

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/fine_codes.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace bt = ber_tables;

// ------------------------------------------------------------ activity request

TXarPatActivRequest::TXarPatActivRequest(TObject* connection)
    : TXarCircRequest(connection, coPatActivRequest, bt::T223)
{
    SetCircText(*Field(1), std::string());
    SetCircInteger(*Field(2), -1);
    SetCircText(*Field(3), std::string());
    SetCircInteger(*Field(4), -1);
    SetCircInteger(*Field(5), 0);
}

void TXarPatActivRequest::SetText(int index, const std::string& text)
{
    // Maps the public index to the wire tag; slot 0 is a filler because indexes start at 1.
    // SetText(3, ...) therefore writes tag 1.
    static constexpr int kTags[] = {0, 3, 6, 1};
    if (index < 1 || index > 3) return;
    TBERValue* f = Field(kTags[index]);
    // Without a field to write to the call is dropped silently, just as for an index out of range.
    if (!f) return;
    // Only the note disappears when empty; the item number and the barcode stay present as empty
    // texts.
    if (index == 2 && text.empty()) f->Clear();
    else SetCircText(*f, text);
}

void TXarPatActivRequest::SetField(int index, int value)
{
    static constexpr int kTags[] = {0, 2, 4, 5, 7, 12};
    if (index < 1 || index > 5) return;
    TBERValue* f = Field(kTags[index]);
    if (!f) return;
    // For pickup location and transaction reference -1 means absent, while for the first three
    // indexes it is sent as a number.
    if (index >= 4) SetCircOptionalInteger(*f, value, -1);
    else SetCircInteger(*f, value);
}

void TXarPatActivRequest::SetDeleteRequestFees(bool flag)
{
    // Once set, the field cannot be made absent again through this method; false is still sent.
    if (TBERValue* f = Field(8)) *f = TBERValue::Boolean(flag);
}

void TXarPatActivRequest::SetDate(int index, TDateTime value)
{
    if (index < 1 || index > 3) return;
    // Indexes 1 to 3 land on the consecutive tags 9 to 11, so index 2 writes tag 10.
    if (TBERValue* f = Field(8 + index)) SetCircDateTimeText(*f, value);
}

// ------------------------------------------------------------ activity response

TXarPatActivResponse::TXarPatActivResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    // Must come first: the reads below interpret the body by the tags of T222, which fit no other
    // operation. The record was moved into the base class, so it is read back from there.
    RequireCircOperation(coPatActivResponse, "Create: PDU is not a circ PatActiv Response");
    const TBERValue& body = GetOperationBody();
    SetSuccess(CircBoolean(CircField(body, bt::T222, 5)));
    SetDiagnostics(CircField(body, bt::T222, 6));
    SetMessages(CircField(body, bt::T222, 7));
    SetTransactionRef(static_cast<int>(CircInteger(CircField(body, bt::T222, 8))));
}

// The indexes are not those of the request: the patron barcode is 1 here and 3 in its SetText.
std::string TXarPatActivResponse::GetText(int index) const
{
    if (index == 1) return CircText(CircField(GetOperationBody(), bt::T222, 1));
    if (index == 2) return CircText(CircField(GetOperationBody(), bt::T222, 3));
    return std::string();
}

int TXarPatActivResponse::GetField(int index) const
{
    const TBERValue& body = GetOperationBody();
    switch (index) {
    case 1: return static_cast<int>(CircInteger(CircField(body, bt::T222, 4)));
    // An absent category reads 0, unlike the other two fields, which use the default of
    // CircInteger.
    case 2: return static_cast<int>(CircInteger(CircField(body, bt::T222, 2), 0));
    case 3: return static_cast<int>(CircInteger(CircField(body, bt::T222, 8)));
    default: return -1;
    }
}

// ------------------------------------------------------------ account request

namespace {

// One public index of the account request: its wire tag, and whether an empty text or a -1 removes
// the field instead of being sent. In both tables slot 0 only fills the place before index 1.
// Index 7 of the numbers, for instance, is tag 10 and not optional, so -1 goes out as a value.
struct TAcctIndex {
    int Tag;
    bool Optional;
};
// SetField/GetField indexes 1-10.
constexpr TAcctIndex kAcctFields[] = {{0, false}, {3, true},  {4, true},  {5, true}, {9, false}, {7, true},
                                      {6, true},  {10, false}, {11, true}, {13, true}, {15, true}};
// SetText/GetText indexes 1-6.
constexpr TAcctIndex kAcctTexts[] = {{0, false}, {8, true}, {2, true}, {1, false}, {12, true}, {14, true}, {16, true}};

}  // namespace

TXarPatAcctRequest::TXarPatAcctRequest(TObject* connection)
    : TXarCircRequest(connection, coPatAcctRequest, bt::T206)
{
    SetCircText(*Field(1), std::string());
    SetCircInteger(*Field(9), -1);
    SetCircInteger(*Field(10), -1);
}

void TXarPatAcctRequest::SetText(int index, const std::string& text)
{
    if (index < 1 || index > 6) return;
    TBERValue* f = Field(kAcctTexts[index].Tag);
    if (!f) return;
    // The patron barcode, index 3, is the one text not marked optional, so an empty one is still
    // written.
    if (kAcctTexts[index].Optional && text.empty()) f->Clear();
    else SetCircText(*f, text);
}

std::string TXarPatAcctRequest::GetText(int index)
{
    if (index < 1 || index > 6) return std::string();
    return GetFieldText(kAcctTexts[index].Tag);
}

void TXarPatAcctRequest::SetField(int index, int value)
{
    if (index < 1 || index > 10) return;
    TBERValue* f = Field(kAcctFields[index].Tag);
    if (!f) return;
    // The amount is handled before the optional flag of the table is looked at, because its absent
    // value is 0 and not -1. A value of 250 is sent as 2.50.
    if (index == 5) {
        // The wire holds hundredths; nothing to pay is no amount at all.
        if (value == 0) f->Clear();
        else *f = CircAmountValue(value);
    } else if (kAcctFields[index].Optional) {
        SetCircOptionalInteger(*f, value, -1);
    } else {
        SetCircInteger(*f, value);
    }
}

int TXarPatAcctRequest::GetField(int index)
{
    // The body is tested before the record is read, so a request without one answers -1 even for
    // the amount, which otherwise reads 0 when absent.
    if (index < 1 || index > 10 || !HasBody()) return -1;
    const TBERValue& f = CircField(GetOperationRecord(), bt::T206, kAcctFields[index].Tag);
    if (index == 5) return static_cast<int>(CircAmount(f, 0));
    return static_cast<int>(CircInteger(f, -1));
}

void TXarPatAcctRequest::SetCardNumber(int64_t number)
{
    // Writes the same tag as SetField(10, ...), so the later of the two calls wins. Only this pair
    // of methods carries a number beyond the range of int.
    if (TBERValue* f = Field(kAcctFields[10].Tag)) SetCircOptionalInteger(*f, number, -1);
}

int64_t TXarPatAcctRequest::GetCardNumber()
{
    if (!HasBody()) return -1;
    return CircInteger(CircField(GetOperationRecord(), bt::T206, kAcctFields[10].Tag), -1);
}

// ------------------------------------------------------------ entries

TXarPatAcctData::TXarPatAcctData(const TBERValue& data) : data_(data) {}

const TBERValue& TXarPatAcctData::Field(int tag) const
{
    return CircField(data_, bt::T202, tag);
}

// Joins a date sequence and a time sequence into one value, with 0 standing for no date. A date
// without a time gives midnight; a time that does not convert discards the good date as well. A
// time of 14:30 adds 870/1440 of a day, about 0.604.
TDateTime TXarPatAcctData::DateTimeOf(int dateTag, int timeTag) const
{
    const TBERValue& date = Field(dateTag);
    if (!date.IsPresent()) return 0;
    // A short sequence or an absent slot reads as 0 instead of being indexed past its end; whether
    // the parts make a date is left to the encoding calls.
    auto part = [](const TBERValue& seq, size_t slot) {
        return slot < seq.Items().size() && seq[slot].IsPresent() ? static_cast<int>(seq[slot].GetInt()) : 0;
    };
    TDateTime day = 0, time = 0;
    if (!TryEncodeDate(part(date, 0), part(date, 1), part(date, 2), day)) {
        // A fee's date that makes no date is shown without it, not in a box
        // for every row of the account.
        GetLogger().Log("TXarPatAcctData: date %d-%d-%d does not convert\n", part(date, 0), part(date, 1),
                        part(date, 2));
        return 0;
    }
    const TBERValue& t = Field(timeTag);
    if (t.IsPresent() && !TryEncodeTime(part(t, 0), part(t, 1), 0, 0, time)) {
        GetLogger().Log("TXarPatAcctData: time %d:%d does not convert\n", part(t, 0), part(t, 1));
        return 0;
    }
    return day + time;
}

std::string TXarPatAcctData::GetItemBarcode() const { return CircText(Field(1)); }
int TXarPatAcctData::GetTrackingNumber() const { return static_cast<int>(CircInteger(Field(2))); }
TDateTime TXarPatAcctData::GetDueDateTime() const { return DateTimeOf(3, 4); }
TDateTime TXarPatAcctData::GetTransactionDateTime() const { return DateTimeOf(7, 8); }
int TXarPatAcctData::GetField5() const { return static_cast<int>(CircInteger(Field(5))); }
int TXarPatAcctData::GetField6() const { return static_cast<int>(CircInteger(Field(6))); }
int TXarPatAcctData::GetBilledCount() const { return static_cast<int>(CircInteger(Field(9), 0)); }
int TXarPatAcctData::GetPostedAtLocation() const { return static_cast<int>(CircInteger(Field(10))); }
// Absent amounts read 0, so here a missing amount cannot be told from a zero one.
int64_t TXarPatAcctData::GetOriginalAmount() const { return CircAmount(Field(11), 0); }
int64_t TXarPatAcctData::GetBalance() const { return CircAmount(Field(12), 0); }
std::string TXarPatAcctData::GetNotes() const { return CircText(Field(13)); }

TXarPatActivSummary::TXarPatActivSummary(TObject* connection, int group, int count)
    : TXarPatDataItem(connection), group_(group), count_(count)
{
    // Kind 0 marks the summary lines, whose table rows have two columns; fee entries use kind 1
    // and have five.
    SetItemKind(0);
}

std::vector<std::string>& TXarPatActivSummary::GetTableInfo(std::vector<std::string>& list)
{
    // Appends to the caller's list without clearing it, and returns the same list.
    list.push_back(CircObjText(CircActivityGroupKey(group_)));
    list.push_back(std::to_string(count_));
    return list;
}

namespace {

// Holds the one namer shared by the whole program. As a local static it is constructed on first
// use, so it can be installed even during static initialization elsewhere.
TFineCodeNamer& FineCodeNamer()
{
    static TFineCodeNamer namer;
    return namer;
}

}  // namespace

// Installing an empty function brings the built-in lookup back, because GetFineCodeName tests the
// namer before calling it.
void SetFineCodeNamer(TFineCodeNamer namer) { FineCodeNamer() = std::move(namer); }

namespace {

// The keys must stay "FineCode" plus the decimal code, since GetFineCodeName composes them that
// way. A further code here also needs the upper bound of 23 raised there.
const TMessageTable& FinesMessages()
{
    static const TMessageTable table("FinesModule",
                                     {{"FineCode0", "Summary"},
                                      {"FineCode1", "Dispute"},
                                      {"FineCode2", "Waive"},
                                      {"FineCode3", "Item Price Fee"},
                                      {"FineCode4", "Late Renewal"},
                                      {"FineCode5", "Materials Booking"},
                                      {"FineCode6", "Overdue"},
                                      {"FineCode7", "Recalled Overdue"},
                                      {"FineCode8", "Processing Fee"},
                                      {"FineCode9", "Collection Fee"},
                                      {"FineCode10", "Booking Fines"},
                                      {"FineCode11", "Checked Out Overdue"},
                                      {"FineCode12", "Checked Out Requested"},
                                      {"FineCode13", "Request Placed"},
                                      {"FineCode14", "Request Trapped"},
                                      {"FineCode15", "Request Picked Up"},
                                      {"FineCode16", "Request Not Picked Up"},
                                      {"FineCode17", "Request Canceled"},
                                      {"FineCode18", "Lost Item Replacement Fee"},
                                      {"FineCode19", "Replacement Card"},
                                      {"FineCode20", "Miscellaneous Fee"},
                                      {"FineCode21", "Billed Overdue"},
                                      {"FineCode22", "Billed Lost/Damaged Replacement Fee"},
                                      {"FineCode23", "Damaged Item Replacement Fee"},
                                      {"NotTranslatableString", "Sorry, the fine code could not be translated:"}});
    return table;
}

}  // namespace

std::string GetFineCodeName(int code)
{
    // An installed namer answers for every code, including those with built-in names.
    if (FineCodeNamer()) return FineCodeNamer()(code);
    // Code 6 becomes the key "FineCode6", listed above with "Overdue". A negative code, such as
    // the -1 of an absent fee code, skips this branch and is treated like a higher one.
    if (code >= 0 && code <= 23) return GetDataModuleMessage(FinesMessages(), "FineCode" + std::to_string(code));
    // Higher codes are the server's own.
    if (IParameterConnection* connection = GetCurrentParameterConnection()) return TFineCodeList(connection).GetName(code);
    return GetDataModuleMessage(FinesMessages(), "NotTranslatableString") + " " + std::to_string(code);
}

// Keeps a reference to the entry, so the getters read the decoded body at each call.
TXarPatAcctSummary::TXarPatAcctSummary(TObject* connection, const TBERValue& entry)
    : TXarPatDataItem(connection), entry_(entry)
{
    SetItemKind(0);
}

int TXarPatAcctSummary::GetFeeCode() const { return static_cast<int>(CircInteger(CircField(entry_, bt::T201, 1))); }
int64_t TXarPatAcctSummary::GetTotal() const { return CircAmount(CircField(entry_, bt::T201, 2), 0); }

std::vector<std::string>& TXarPatAcctSummary::GetTableInfo(std::vector<std::string>& list)
{
    list.push_back(GetFineCodeName(GetFeeCode()));
    // The total goes in as plain hundredths, 12.50 as "1250", whereas the fee entries format their
    // amounts with FormatCents.
    list.push_back(std::to_string(GetTotal()));
    return list;
}

TXarPatAcctItems::TXarPatAcctItems(TObject* connection, const TBERValue& entry)
    : TXarPatDataItem(connection), entry_(entry)
{
    SetItemKind(1);
    // The fee data is a nested sequence in field 6. When it is absent data_ stays null, and each
    // use of it below has to allow for that.
    const TBERValue& data = CircField(entry_, bt::T203, 6);
    if (data.IsPresent()) data_ = std::make_unique<TXarPatAcctData>(data);
}

TXarPatAcctItems::~TXarPatAcctItems() = default;

std::string TXarPatAcctItems::GetAuthor() const { return CircText(CircField(entry_, bt::T203, 1)); }
std::string TXarPatAcctItems::GetTitle() const { return CircText(CircField(entry_, bt::T203, 2)); }
std::string TXarPatAcctItems::GetCallNumber() const { return CircText(CircField(entry_, bt::T203, 3)); }
int TXarPatAcctItems::GetField4() const { return static_cast<int>(CircInteger(CircField(entry_, bt::T203, 4))); }
int TXarPatAcctItems::GetField5() const { return static_cast<int>(CircInteger(CircField(entry_, bt::T203, 5))); }

// Falls back to the number when the connection is null, is no parameter connection or has no
// circulation parameters; dynamic_cast turns the first two cases alike into null.
std::string CircLocationName(TObject* connection, int number)
{
    if (auto* c = dynamic_cast<IParameterConnection*>(connection))
        if (TCirculationParameters* parameters = c->GetCirculationParameterSet())
            return parameters->GetLocationName(number);
    return std::to_string(number);
}

// Always adds five columns, with empty texts or zero amounts where the fee data is missing, so
// that later columns keep their places.
std::vector<std::string>& TXarPatAcctItems::GetTableInfo(std::vector<std::string>& list)
{
    list.push_back(data_ ? data_->GetItemBarcode() : std::string());
    list.push_back(GetTitle());
    // 0 means no date here; formatting it would show the calendar's day zero as if it were real.
    list.push_back(data_ && data_->GetTransactionDateTime() != 0
                       ? TStringWizard::FormatDateTimeUTF8("ddddd", data_->GetTransactionDateTime())
                       : std::string());
    // The wire holds hundredths.
    list.push_back(FormatCents(data_ ? data_->GetOriginalAmount() : 0));
    list.push_back(FormatCents(data_ ? data_->GetBalance() : 0));
    return list;
}

// Lists captioned details. Unlike the table row, it leaves out an empty text such as a missing
// author instead of adding a blank line.
TItemDataList& TXarPatAcctItems::GetMoreInfo(TItemDataList& list)
{
    // The key selects the caption through CircObjText; the value is shown as given.
    auto add = [&list](const char* key, std::string value) {
        list.push_back(std::make_unique<TItemData>(CircObjText(key), std::move(value)));
    };
    const std::string barcode = data_ ? data_->GetItemBarcode() : std::string();
    if (!barcode.empty()) add("ItemNumber", barcode);
    if (data_ && data_->GetTrackingNumber() != -1) add("TrackingNumber", std::to_string(data_->GetTrackingNumber()));
    if (!GetCallNumber().empty()) add("CallNumber", GetCallNumber());
    if (!GetAuthor().empty()) add("Author", GetAuthor());
    if (!GetTitle().empty()) add("Title", GetTitle());
    // Author, title and call number belong to the entry itself and are listed even without fee
    // data. Everything below dereferences data_, so the method has to stop here when there is
    // none.
    if (!data_) return list;
    if (data_->GetDueDateTime() != 0)
        add("DueDateTime", TStringWizard::FormatDateTimeUTF8("ddddd tt", data_->GetDueDateTime()));
    add("TransactionDateTime", TStringWizard::FormatDateTimeUTF8("ddddd tt", data_->GetTransactionDateTime()));
    add("PostedAtLocation", CircLocationName(GetConnection(), data_->GetPostedAtLocation()));
    add("BilledCount", std::to_string(data_->GetBilledCount()));
    add("OriginalAmount", FormatCents(data_->GetOriginalAmount()));
    add("Balance", FormatCents(data_->GetBalance()));
    if (!data_->GetNotes().empty()) add("Notes", data_->GetNotes());
    return list;
}

// Builds one object per entry, choice 0 as a summary and choice 1 as a fee. Absent entries and
// other choices are skipped, so the result can be shorter than the wire list. The objects refer
// into the list, which must therefore outlive them.
std::vector<std::unique_ptr<TXarPatDataItem>> PatAcctEntriesOf(TObject* connection, const TBERValue& list)
{
    std::vector<std::unique_ptr<TXarPatDataItem>> items;
    if (!list.IsPresent()) return items;
    for (const TBERValue& entry : list.Items()) {
        if (!entry.IsPresent()) continue;
        if (entry.GetChoice() == 0) items.push_back(std::make_unique<TXarPatAcctSummary>(connection, entry.GetAlternative()));
        else if (entry.GetChoice() == 1)
            items.push_back(std::make_unique<TXarPatAcctItems>(connection, entry.GetAlternative()));
    }
    return items;
}

// ------------------------------------------------------------ account response

TXarPatAcctResponse::TXarPatAcctResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    RequireCircOperation(coPatAcctResponse, "Create: PDU is not a circ PatAcct Response");
    // Reads the list from the body held by the base class, not from the parameter, which has been
    // moved from. The entries keep references, so they need that lasting body.
    items_ = PatAcctEntriesOf(connection, Field(8));
    SetSuccess(CircBoolean(Field(3)));
    SetMessages(Field(9));
    SetDiagnostics(Field(4));
    SetTransactionRef(static_cast<int>(CircInteger(Field(11))));
}

TXarPatAcctResponse::~TXarPatAcctResponse() = default;

// Looks the tag up in the layout of the account response, T207; the other methods of the class
// read the body through it.
const TBERValue& TXarPatAcctResponse::Field(int tag) const
{
    return CircField(GetOperationBody(), bt::T207, tag);
}

std::string TXarPatAcctResponse::GetText(int index) const
{
    // The indexes are not tags: 1 reads tag 2 and 2 reads tag 1.
    switch (index) {
    case 1: return CircText(Field(2));
    case 2: return CircText(Field(1));
    case 5: return CircText(Field(10));
    default: return std::string();
    }
}

int TXarPatAcctResponse::GetField(int index) const
{
    switch (index) {
    // Counts the entries that were kept, so the valid indexes for GetItem run from 0 to this
    // number less one.
    case 1: return static_cast<int>(items_.size());
    case 2: return static_cast<int>(CircInteger(Field(5)));
    // Both amounts read -1 when absent, so unlike in the entries a missing amount differs from
    // zero.
    case 3: return static_cast<int>(CircAmount(Field(7), -1));
    case 4: return static_cast<int>(CircAmount(Field(6), -1));
    case 6: return static_cast<int>(CircInteger(Field(11)));
    default: return -1;
    }
}

// The response keeps ownership: the pointer must not be deleted and is valid only as long as the
// response.
TXarPatDataItem* TXarPatAcctResponse::GetItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        throw ERangeError("TXarPatAcctResponse: Item index out of range");
    return items_[static_cast<size_t>(index)].get();
}

TDateTime TXarPatAcctResponse::GetPaymentDate() const
{
    // The payment date is one text field, not the pair of date and time sequences used in the fee
    // data.
    return CircDateTimeText(Field(12));
}

// ------------------------------------------------------------ account record

TXarRecCircPatAcct::TXarRecCircPatAcct(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // The messages are extracted once from the data now held by the base class, since the
    // parameter has been moved from.
    messages_ = MessagesOf(CircField(GetData(), bt::T205, 4));
}

TXarRecCircPatAcct::~TXarRecCircPatAcct() = default;

}  // namespace halvex
