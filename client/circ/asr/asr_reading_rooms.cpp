/*
 * Supplies the choices for a stack request from two sources. Reading rooms come from a database
 * search for a patron and a second key; the record found wraps its room elements, and the manager
 * keeps that list so that later questions about a room need no new search. Seats, slip codes and
 * cancel reasons come from numbered parameters, read once in the constructors into objects kept
 * for lookup. The fill methods append names to a string list and attach an id or a record to each,
 * which is how a selection is traced back.
 */
#include "client/circ/asr/asr_reading_rooms.h"

#include "client/circ/asr/asr_record.h"
#include "client/circ/asr/asr_services.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

// Tag type shared by the elements read here: tag 2 is a reading room in the placement record, and
// within it tag 3 is the room's number and tag 4 its seat flag.
constexpr int kRoomTagType = 4;
constexpr int kRoomUseLocalNumber = 12;
constexpr int kSeatsParameter = 71;
constexpr int kSlipCodesParameter = 72;
constexpr int kCancelReasonsParameter = 75;

// Terms are joined with And, so a record has to match every one added. The attribute of type 1
// tells the server to look the term up as a local number.
void AddRoomTerm(TAPISearch& search, const std::string& term)
{
    TXarAttributesPlusTerm& leaf = search.GetSearchRequest().GetQuery().AddAttributesPlusTerm(kOperatorAnd);
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, kRoomUseLocalNumber));
    leaf.GetTerm().SetText(term);
}

}  // namespace

// --- reading rooms ------------------------------------------------------------

TReadingRoomRecord::TReadingRoomRecord(const TXarTaggedElement* element)
{
    if (!element) throw EXarInvalidData("TReadingRoomRecord: Constructor was given NIL tag pointer");
    // Works on its own copy, so the record outlives the element it was made from, and the setters
    // below change the copy and not the source tree.
    element_ = TXarTaggedElement::CreateCopy(element);
}

TReadingRoomRecord::~TReadingRoomRecord() = default;

int32_t TReadingRoomRecord::GetNumber() const
{
    // The first argument is the default, so a room element without a number reads as -1, the value
    // that GetName and GetReadingRooms treat as no room.
    return TGRS1TagAdapter::GetInteger(-1, kRoomTagType, 3, -1, false, element_.get());
}

bool TReadingRoomRecord::IsSeatRequired() const
{
    return TGRS1TagAdapter::GetBoolean(false, kRoomTagType, 4, -1, false, element_.get());
}

void TReadingRoomRecord::GetName(std::string& name) const
{
    const int32_t number = GetNumber();
    name = number == -1 ? std::string() : StackLocationName(nullptr, number);
}

void TReadingRoomRecord::SetNumber(int32_t value)
{
    TGRS1TagAdapter::SetValue(ElementValue(value), kRoomTagType, 3, -1, false, element_.get());
}

void TReadingRoomRecord::SetSeatRequired(bool value)
{
    TGRS1TagAdapter::SetValue(ElementValue(value), kRoomTagType, 4, -1, false, element_.get());
}

TASRStackRequestRecord::TASRStackRequestRecord(std::string recordSyntax, TBERValue elementList,
                                               std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root)),
      readingRooms_(TStdTypedListFactory::CreateList<IReadingRoomRecord>())
{
    // Occurrences are counted from 1, so the loop runs up to and including count. GetRoot() is
    // used because the root parameter has already been moved into the base class.
    for (int i = 1, count = TGRS1TagAdapter::CountElements(kRoomTagType, 2, GetRoot()); i <= count; ++i)
        readingRooms_->Append(
            std::make_shared<TReadingRoomRecord>(TGRS1TagAdapter::FindElement(kRoomTagType, 2, i, false, GetRoot())));
}

// Rooms are appended to strings, which is not cleared here. An empty barcode returns at once and
// leaves the rooms of the previous call held, whereas a search that fails or finds nothing leaves
// none.
void TASRReadingRoomManager::GetReadingRooms(const std::string& patronBarcode, int32_t value, const std::string& code,
                                             ui::TStrings& strings)
{
    if (patronBarcode.empty()) return;
    TConnection* connection = StackConnection(connection_);
    rooms_.reset();
    if (!connection) return;
    // Done before the search, because the cast further down needs the found record to be a
    // TASRStackRequestRecord.
    RegisterASRRecordClasses();
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection), kReadingRoomDatabase);
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    // One record is enough: all the rooms sit inside the single placement record.
    search->SetWindowStart(1);
    search->SetWindowCount(1);
    AddRoomTerm(*search, "126:" + patronBarcode);
    // The second term pairs the caller's code with the value: code "x" and value 77 give "x:77".
    AddRoomTerm(*search, code + ":" + std::to_string(value));
    search->Execute();
    const TSearchValidator validator(search.get());
    // Messages are shown even when the result is valid, so a warning does not keep the rooms from
    // being listed.
    if (!validator.GetMessages().empty())
        ui::Create<TMsgDispForm>(&ui::Application())->ShowMessageList(validator.GetMessages());
    if (!validator.GetValid() || search->GetResultCount() < 1) return;
    auto* placement = dynamic_cast<TASRStackRequestRecord*>(search->FindRecord(1));
    if (!placement) return;
    rooms_ = placement->GetReadingRooms();
    for (const auto& room : ListItems<IReadingRoomRecord>(rooms_)) {
        const int32_t number = room->GetNumber();
        // A room without a number still gets an entry, with an empty name and the id -1, so
        // entries keep the order and count of the held rooms.
        strings.AddObject(number == -1 ? std::string() : StackLocationName(connection, number), IdObject(number));
    }
}

// Answers from the rooms held since the last GetReadingRooms. A room that is not among them needs
// no seat as far as this method can tell.
bool TASRReadingRoomManager::IsSeatRequired(int32_t room) const
{
    for (const auto& held : ListItems<IReadingRoomRecord>(rooms_))
        if (held->GetNumber() == room) return held->IsSeatRequired();
    return false;
}

// --- seats ------------------------------------------------------------------------

std::shared_ptr<ISeat> TSeatFactory::CreateSeat(int32_t number, const std::string& name)
{
    return std::make_shared<TSeat>(number, name);
}

bool TSeatMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto seat = std::dynamic_pointer_cast<ISeat>(item);
    // An item that is not a seat simply does not match.
    return seat && seat->GetNumber() == number_;
}

bool TAssignSeats::Execute(const std::shared_ptr<IInterface>& item)
{
    if (auto seat = std::dynamic_pointer_cast<ISeat>(item)) strings_.AddObject(seat->GetName(), IdObject(seat->GetNumber()));
    // True for an item that is not a seat as well: such an item is passed over without ending the
    // walk through the list.
    return true;
}

std::shared_ptr<ISeat> TReadingRoomSeat::FindSeat(int32_t number) const
{
    TSeatMatch match(number);
    return std::dynamic_pointer_cast<ISeat>(FindIf(seats_->BeginIterator(), seats_->EndIterator(), match)->GetValue());
}

// Each row is one room with its seats. A row of 5, [1, "A"], [2, "B"] has a count of 3, so the
// loop takes children 1 and 2 and room 5 gets two seats; a row holding just the room number gives
// a room with an empty list.
TReadingRoomSeats::TReadingRoomSeats(IParameterSource* connection)
    : fallback_(-1, TStdTypedListFactory::CreateList<ISeat>())
{
    const auto parameter = ReadParameter(connection, 0, kSeatsParameter);
    ForEachRow(parameter.get(), "TReadingRoomSeats", 0, kSeatsParameter, [&](int row) {
        const int32_t room = parameter->GetValue({row, 0}).AsInteger();
        IListPtr seats = TStdTypedListFactory::CreateList<ISeat>();
        // Child 0 is the room; each later child a seat [number, name].
        for (int i = 1, count = parameter->GetCountAt({row}); i < count; ++i)
            seats->Append(TSeatFactory::CreateSeat(parameter->GetValue({row, i, 0}).AsInteger(),
                                                   parameter->GetValue({row, i, 1}).AsString()));
        rooms_.push_back(std::make_unique<TReadingRoomSeat>(room, std::move(seats)));
    });
}

// Returns a reference in every case: for an unknown room it is the fallback, numbered -1 and
// without seats, so callers need no null check. The reference is good for as long as this object
// lives. If a room occurs twice, the first row wins.
const TReadingRoomSeat& TReadingRoomSeats::FindRoom(int32_t room) const
{
    for (const auto& entry : rooms_)
        if (entry->GetRoom() == room) return *entry;
    return fallback_;
}

void TReadingRoomSeats::FillSeats(int32_t room, ui::TStrings& strings) const
{
    // An unknown room yields the fallback's empty list, so nothing is added.
    const IListPtr seats = FindRoom(room).GetSeats();
    ForEach(seats->BeginIterator(), seats->EndIterator(), std::make_shared<TAssignSeats>(strings));
}

// --- slip codes and cancel reasons -------------------------------------------------

TSlipCodeParameters::TSlipCodeParameters(IParameterSource* connection)
{
    const auto parameter = ReadParameter(connection, 0, kSlipCodesParameter);
    ForEachRow(parameter.get(), "TSlipCodeParameters", 0, kSlipCodesParameter, [&](int row) {
        codes_.push_back(std::make_unique<TSlipCodeParameter>(parameter->GetValue({row, 0}).AsInteger(),
                                                              parameter->GetValue({row, 1}).AsString()));
    });
}

void TSlipCodeParameters::FillStrings(ui::TStrings& strings) const
{
    // The object attached to each name is the record itself, not an id as with rooms and seats. It
    // stays owned by codes_, so the strings must not be used for lookups after this object is
    // gone.
    for (const auto& code : codes_) strings.AddObject(code->Name, code.get());
}

TASRCancelReasonParameters::TASRCancelReasonParameters(IParameterSource* connection)
{
    // Rows here carry three values, an integer followed by two texts, and their order must match
    // the constructor's parameters.
    const auto parameter = ReadParameter(connection, 0, kCancelReasonsParameter);
    ForEachRow(parameter.get(), "TASRCancelReasonParameters", 0, kCancelReasonsParameter, [&](int row) {
        reasons_.push_back(std::make_unique<TASRCancelReasonParameter>(parameter->GetValue({row, 0}).AsInteger(),
                                                                       parameter->GetValue({row, 1}).AsString(),
                                                                       parameter->GetValue({row, 2}).AsString()));
    });
}

void TASRCancelReasonParameters::FillStrings(ui::TStrings& strings) const
{
    // As with the slip codes, the attached pointers belong to this object and are valid only while
    // it lives.
    for (const auto& reason : reasons_) strings.AddObject(reason->Description, reason.get());
}

// Gives null for an unknown code, so the caller must test the result. The pointer remains owned by
// reasons_, and of duplicate codes the first is returned.
const TASRCancelReasonParameter* TASRCancelReasonParameters::FindReason(int32_t code) const
{
    for (const auto& reason : reasons_)
        if (reason->Code == code) return reason.get();
    return nullptr;
}

}  // namespace halvex
