/*
 * Turns check-out and check-in replies into rows of a server view. Building the columns writes the
 * headings and remembers their tags; each Combine then copies the reply into a local record and
 * writes one value per remembered tag in the same order, so values line up with headings. Names
 * for locations, classes and statuses come through an ICircDeskNames, which may be absent.
 * Check-out rows are plain text, with a key for presentations that take one, while check-in rows
 * are numbered and hand their record over to the presentation.
 */
#include "client/circ/desk/circ_view_combiners.h"

#include <memory>

#include "client/circ/desk/circ_desk_texts.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

// Keeps only a reference, so the connection must outlive this object and the combiners that share
// it. The parameters are fetched again on each call and not cached here.
class TConnectionDeskNames : public ICircDeskNames {
public:
    explicit TConnectionDeskNames(TConnection& connection) : connection_(connection) {}
    std::string LocationName(int32_t location) override
    {
        return connection_.GetCirculationParameters().GetLocationName(location);
    }
    std::string CodeDescription(int32_t code) override
    {
        return connection_.GetCirculationParameters().GetCodeDescription(code);
    }
    std::string StatusName(int32_t status) override
    {
        TCirculationParameters& parameters = connection_.GetCirculationParameters();
        // A status name depends on the institution, so the current location goes along with the
        // number.
        return parameters.GetNameForInstitution(status, parameters.GetLocation());
    }

private:
    TConnection& connection_;
};

// Searches tag type 4, where the records put their values; null means the record has no element
// for this tag.
TXarTaggedElement* Element(const TXarGenericRecord& record, int tag)
{
    return TGRS1TagAdapter::FindElement(4, tag, -1, false, record.GetRoot());
}

int32_t Number(const TXarTaggedElement& element)
{
    // The fallback is -1, the same number that stands for an absent field in a reply.
    return TGRS1TagAdapter::VariantToInteger(-1, element.GetContent());
}

}  // namespace

std::shared_ptr<ICircDeskNames> CircDeskNamesOf(TConnection* connection)
{
    if (!connection) return nullptr;
    return std::make_shared<TConnectionDeskNames>(*connection);
}

TViewGRS1CircCombiner::TViewGRS1CircCombiner(std::shared_ptr<IView> view, TConnection* connection,
                                             std::shared_ptr<IViewPresentation> presentation)
    : TViewGRS1CircCombiner(std::move(view), CircDeskNamesOf(connection), std::move(presentation)) {}

TViewGRS1CircCombiner::TViewGRS1CircCombiner(std::shared_ptr<IView> view, std::shared_ptr<ICircDeskNames> names,
                                             std::shared_ptr<IViewPresentation> presentation)
    : view_(std::move(view)), names_(std::move(names)), presentation_(std::move(presentation)) {}

// The old tags are cleared before the early returns, so without a view or presentation there are
// no columns at all. A null column is skipped for heading and tag alike; skipping just one of them
// would shift the later values under the wrong headings.
void TViewGRS1CircCombiner::BuildColumns()
{
    columns_.clear();
    if (!view_ || !presentation_) return;
    std::shared_ptr<IViewGRS1ColumnIterator> columns = view_->GetGRS1Columns();
    if (!columns) return;
    for (columns->First(); !columns->IsDone(); columns->Next()) {
        std::shared_ptr<IViewGRS1Column> column = columns->Current();
        if (!column) continue;
        presentation_->WriteColumn(column->GetLabel(), column->GetWidth(), column->GetElement());
        columns_.push_back({column->GetElement()});
    }
}

std::string TViewGRS1CircCombiner::LocationName(int32_t location)
{
    return names_ ? names_->LocationName(location) : std::to_string(location);
}

// ------------------------------------------------------------ check-out

TViewGRS1CircCkOutCombiner::TViewGRS1CircCkOutCombiner(std::shared_ptr<IView> view, TConnection* connection,
                                                       std::shared_ptr<IViewPresentation> presentation)
    : TViewGRS1CircCombiner(std::move(view), connection, std::move(presentation))
{
    BuildColumns();
}

TViewGRS1CircCkOutCombiner::TViewGRS1CircCkOutCombiner(std::shared_ptr<IView> view,
                                                       std::shared_ptr<ICircDeskNames> names,
                                                       std::shared_ptr<IViewPresentation> presentation)
    : TViewGRS1CircCombiner(std::move(view), std::move(names), std::move(presentation))
{
    BuildColumns();
}

std::string TViewGRS1CircCkOutCombiner::TransactionTypeName(int32_t type)
{
    // The index is the transaction type, so the order is fixed: 0 is Regular, 7 RenewInHouse and
    // 12 Requested. Type 13 is past the end and comes back as the text 13.
    static const char* const keys[] = {"Regular",      "InHouse",        "FixedDate",        "UserDate",
                                       "MaterialsBooking", "Reserved",   "RenewRegular",     "RenewInHouse",
                                       "RenewFixedDate", "RenewUserDate", "RenewMaterialsBooking", "RenewReserved",
                                       "Requested"};
    if (type < 0 || type > 12) return std::to_string(type);
    return DeskUnitText("TCircCkOutForm", keys[type]);
}

void TViewGRS1CircCkOutCombiner::Combine(const TXarCircResponse& response)
{
    const auto* reply = dynamic_cast<const TXarCkOutResponse*>(&response);
    if (!reply) throw EInvalidArgument("TViewGRS1CircCkOutCombiner: cannot combine a " + response.ClassName());
    // Remembered before the presentation test, so LastCombined answers even when no row is
    // written. Only the pointer is kept; the reply stays the caller's.
    last_ = reply;
    if (!presentation_) return;
    // This record can live on the stack because only text leaves the method; the check-in combiner
    // has to allocate its own.
    const TCircCheckOutRecord record(*reply);
    for (const TColumn& column : columns_) {
        const TXarTaggedElement* element = Element(record, column.Tag);
        // Stays empty when the element is missing but is still written below, so that the
        // following values keep their columns.
        std::string text;
        if (element) {
            switch (column.Tag) {
            case 6:
            case 7: text = LocationName(Number(*element)); break;
            case 8: {
                // With type 7 and fields 2 and 3 holding 1 and 3, the cell reads "1/ 3 Renew In
                // House". The counts come straight from the reply, not from tags 9 and 10. Type
                // 10, a booking renewal, gets no counts.
                const int32_t type = Number(*element);
                text = TransactionTypeName(type);
                // Renewals name how often the item went out before the type.
                if (type == 6 || type == 7 || type == 8 || type == 9 || type == 11)
                    text = std::to_string(reply->GetField(2)) + "/ " + std::to_string(reply->GetField(3)) + " " +
                           text;
                break;
            }
            case 4:
                // The display text is UTF-8 already; it is not converted again.
                text = element->GetDisplayText();
                // The mark goes only onto an existing date; a flagged reply without a due date
                // leaves the cell empty.
                if (reply->IsFlagSet(1)) text += "*";
                break;
            case 13: text = TCircLetterTypeTranslator::GetLetterTypeName(Number(*element)); break;
            case 17: {
                // The record writes tag 17 even without a class, so -1 does reach this lookup.
                const int32_t code = Number(*element);
                text = names_ ? names_->CodeDescription(code) : std::to_string(code);
                break;
            }
            default: text = element->GetDisplayText(); break;
            }
        }
        presentation_->WriteValue(text);
    }
    // A presentation that does not implement ICircRowKeys simply gets no key. The key is read from
    // the record, so it does not depend on the view having a barcode column.
    if (auto* keys = dynamic_cast<ICircRowKeys*>(presentation_.get())) keys->SetRowKey(record.GetItemBarcode());
}

// ------------------------------------------------------------- check-in

TViewGRS1CircCkInCombiner::TViewGRS1CircCkInCombiner(std::shared_ptr<IView> view, TConnection* connection,
                                                     std::shared_ptr<IViewPresentation> presentation)
    : TViewGRS1CircCombiner(std::move(view), connection, std::move(presentation))
{
    // Called here because a virtual call made in the base constructor would not reach the override
    // that also resets the row number.
    BuildColumns();
}

TViewGRS1CircCkInCombiner::TViewGRS1CircCkInCombiner(std::shared_ptr<IView> view,
                                                     std::shared_ptr<ICircDeskNames> names,
                                                     std::shared_ptr<IViewPresentation> presentation)
    : TViewGRS1CircCombiner(std::move(view), std::move(names), std::move(presentation))
{
    BuildColumns();
}

void TViewGRS1CircCkInCombiner::BuildColumns()
{
    TViewGRS1CircCombiner::BuildColumns();
    row_ = 1;
}

void TViewGRS1CircCkInCombiner::Combine(const TXarCircResponse& response)
{
    const auto* reply = dynamic_cast<const TXarCkInResponse*>(&response);
    if (!reply) throw EInvalidArgument("TViewGRS1CircCkInCombiner: cannot combine a " + response.ClassName());
    last_ = reply;
    if (!presentation_) return;
    // Allocated on the heap because each cell of the row gets a pointer to it that has to stay
    // valid after this method returns.
    auto record = std::make_unique<TCircCheckInRecord>(*reply);
    // Must come before the loop, which looks up tag 17 like any other element.
    record->SetRowNumber(row_);
    for (const TColumn& column : columns_) {
        const TXarTaggedElement* element = Element(*record, column.Tag);
        std::string text;
        if (!element) {
            // A missing due date is the one gap that gets words; other missing elements leave the
            // cell blank.
            if (column.Tag == 6) text = DeskUnitText("TCircCkInForm", "NotCheckedOut");
        } else {
            switch (column.Tag) {
            case 3: {
                // Status -1 is split by the piece count: below 0 means available, while 0 or more,
                // such as 1, means a partial check-in. In transit becomes a hold text only when
                // the reply carries request info; otherwise it gets its plain status name.
                const int32_t status = Number(*element);
                if (status == -1)
                    text = reply->GetPieces() < 0 ? DeskUnitText("TCircCkInForm", "Available")
                                                  : GetNewMessage("PartialCheckin");
                else if (status == kCkInHeldForRequest)
                    text = DeskUnitText("TCircCkInForm", "OnHold");
                else if (status == kCkInInTransit && reply->RequestInfo())
                    text = DeskUnitText("TCircCkInForm", "HoldTransit");
                else
                    text = names_ ? names_->StatusName(status) : std::to_string(status);
                break;
            }
            case 4:
            case 6: text = FormatDateTime("ddddd tt", element->GetContent().GetDateTime()); break;
            // The element holds hundredths, so 125 shows as 1.25.
            case 7: text = FormatCents(Number(*element)); break;
            case 10:
            case 14: text = LocationName(Number(*element)); break;
            default: text = element->GetDisplayText(); break;
            }
        }
        // The cells share one raw pointer while the unique_ptr still owns the record. With no
        // columns nobody has received the pointer, and the unique_ptr frees the record.
        presentation_->WriteValueWithAttachment(text, record.get());
    }
    // The row holds the record from here on; the window frees it with the row.
    if (!columns_.empty()) record.release();
    // Counted only after the row is written, so a rejected reply or a missing presentation uses up
    // no number.
    ++row_;
}

}  // namespace halvex
