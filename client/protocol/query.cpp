/*
 * Wraps the BER value tree of a Z39.50 RPN query in objects that read, build and extend it in
 * place. TXarQuery holds a tree of nodes: boolean nodes have two sides, and leaves have attributes
 * and a term or name a result set. The wrappers keep raw pointers into the values, so the values
 * must outlive them. Moving or replacing a value changes the addresses below it, and Rebind then
 * passes the new ones down. New nodes enter through Join, which puts the old root under a new
 * boolean node. A node created on its own holds its data in owned_ until TakeData hands it over.
 */
#include "client/protocol/query.h"

#include <algorithm>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// Alternatives of the CHOICEs the model walks.
constexpr int32_t kQueryType1 = 1;
constexpr int32_t kQueryType101 = 101;
// Two CHOICEs are nested here: an RPN structure is an operand (0) or an operator node (1), and an
// operand is in turn 102 or 31. A leaf's content therefore lies two GetAlternative calls deep.
constexpr int32_t kRpnOperand = 0;
constexpr int32_t kRpnRpnOp = 1;
constexpr int32_t kOperandAttrTerm = 102;
constexpr int32_t kOperandResultSet = 31;
constexpr int32_t kAttributeNumeric = 121;
constexpr int32_t kTermGeneral = 45;
constexpr int32_t kTermNumeric = 215;
constexpr int32_t kTermCharacterString = 216;
constexpr int32_t kTermOid = 217;
constexpr int32_t kTermDateTime = 218;
constexpr int32_t kTermExternal = 219;
constexpr int32_t kTermIntegerAndUnit = 220;
constexpr int32_t kTermNull = 221;

// Filter elements [n] of the filtered scan term sit in slot n - 1; [1] is
// the inner term.
constexpr size_t kFilterInnerTerm = 0;
// Limit on how many filtered terms inside one another TermText opens.
constexpr int kMaxTermNesting = 16;

// Presence and kind are tested before GetChoice, so an absent value or one of another kind gives
// false.
bool IsChoice(const TBERValue& v, int32_t alternative)
{
    return v.IsPresent() && v.GetKind() == TTagKind::TTbChoice && v.GetChoice() == alternative;
}

// Extra slots are accepted. A true result means that indexes 0 to slots - 1 exist, though the
// values in them may still be absent.
bool IsSequence(const TBERValue& v, size_t slots)
{
    return v.IsPresent() && v.GetKind() == TTagKind::TTbSeq && v.GetCount() >= slots;
}

bool IsRpnRpnOp(const TBERValue& rpn)
{
    return IsChoice(rpn, kRpnRpnOp) && IsSequence(rpn.GetAlternative(), bt::RpnRpnOp.Count);
}

bool IsOperand(const TBERValue& rpn, int32_t kind)
{
    return IsChoice(rpn, kRpnOperand) && IsChoice(rpn.GetAlternative(), kind);
}

// The caller must have checked IsOperand with kOperandAttrTerm. The first step opens the RPN
// CHOICE, the second the operand CHOICE.
TBERValue& AptOf(TBERValue& rpn)
{
    return rpn.GetAlternative().GetAlternative();
}

TBERValue GeneralTerm(const std::string& octets)
{
    return TBERValue::Choice(kTermGeneral, TBERValue::Text(octets, TTagKind::TTbOctets));
}

// Slot 0 is the attribute list and slot 1 the term. Both are filled, so the wrappers find a
// present, empty list and a general term without octets.
TBERValue NewAttributesPlusTerm()
{
    TBERValue apt = TBERValue::Sequence(bt::AttributesPlusTerm);
    apt[0] = TBERValue::SequenceOf();
    apt[1] = GeneralTerm("");
    return apt;
}

// The operator number doubles as the CHOICE alternative, which is why GetOperator can return
// GetChoice unchanged. Operators other than proximity carry a null value; proximity without fields
// takes the defaults of TProximityOperator.
TBERValue OperatorValue(int op, const TProximityOperator* prox)
{
    if (op != kOperatorProximity) return TBERValue::Choice(op, TBERValue::Null());
    const TProximityOperator fields = prox ? *prox : TProximityOperator{};
    TBERValue p = TBERValue::Sequence(bt::ProximityOperator);
    p[0] = TBERValue::Boolean(fields.Exclusion);
    p[1] = TBERValue::Integer(fields.Distance);
    p[2] = TBERValue::Boolean(fields.Ordered);
    p[3] = TBERValue::Integer(fields.RelationType);
    p[4] = TBERValue::Choice(fields.UnitKind, TBERValue::Integer(fields.UnitValue));
    return TBERValue::Choice(kOperatorProximity, std::move(p));
}

// The checks narrow step by step, from external term to format, encoding and decoded content.
// Passing them guarantees the T123 slots that SetText and Filters index.
bool IsFiltered(const TBERValue& term)
{
    if (!IsChoice(term, kTermExternal)) return false;
    const TBERValue& ext = term.GetAlternative();
    return ext.GetKind() == TTagKind::TTbExt && ext.GetDirectReference() == kFilteredScanTermFormat &&
           ext.GetEncoding() == 0 && !ext.IsRawContent() && IsSequence(ext.GetContent(), bt::T123.Count);
}

// Text-like terms give their text, numbers are printed, and kinds without a plain text form give a
// fixed marker. An absent term or an unlisted alternative gives an empty string.
std::string TermText(const TBERValue& term, int depth)
{
    if (!term.IsPresent() || term.GetKind() != TTagKind::TTbChoice) return {};
    const TBERValue& value = term.GetAlternative();
    switch (term.GetChoice()) {
    case kTermGeneral:
    case kTermCharacterString:
    case kTermOid:
        return value.GetText();
    case kTermNumeric:
        return std::to_string(value.GetInt());
    case kTermDateTime:
        return "***Date and time***";
    case kTermIntegerAndUnit:
        return "***IntegerAndUnit***";
    case kTermNull:
        return "No term";
    case kTermExternal:
        // A filtered term shows the text of its inner term. Depth starts at 0, so 16 nested
        // wrappers are opened and a seventeenth reads "***External***", which bounds the recursion
        // however deeply the data nests.
        if (IsFiltered(term) && depth < kMaxTermNesting)
            return TermText(value.GetContent()[kFilterInnerTerm], depth + 1);
        return "***External***";
    default:
        return {};
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// TXarAttribute

TXarAttribute::TXarAttribute(TBERValue* data) : data_(data)
{
    if (!data) throw EInvalidPointer("TXarAttribute: nil constructor data");
}

// Relies on data_ being declared before owned_: members are initialised in declaration order, and
// owned.get() would be null once the pointer had been moved.
TXarAttribute::TXarAttribute(std::unique_ptr<TBERValue> owned) : data_(owned.get()), owned_(std::move(owned)) {}

TXarAttribute::~TXarAttribute() = default;

// The new attribute owns its element until TXarAttributeList::Add moves it into a list. Slot 1
// takes the type and slot 2 the value; slot 0 is not set here.
std::unique_ptr<TXarAttribute> TXarAttribute::CreateNumeric(int type, int value)
{
    auto element = std::make_unique<TBERValue>(TBERValue::Sequence(bt::AttributeElement));
    (*element)[1] = TBERValue::Integer(type);
    (*element)[2] = TBERValue::Choice(kAttributeNumeric, TBERValue::Integer(value));
    return std::unique_ptr<TXarAttribute>(new TXarAttribute(std::move(element)));
}

void TXarAttribute::Assign(const TXarAttribute& other)
{
    // Copying before the move keeps the source whole even if both wrappers point to the same
    // value.
    TBERValue copy = *other.data_;
    *data_ = std::move(copy);
}

// Gives -1 when the element is malformed or has no type, so FindByType passes over it when looking
// for a real type.
int TXarAttribute::GetType() const
{
    if (!IsSequence(*data_, bt::AttributeElement.Count) || !(*data_)[1].IsPresent()) return -1;
    return static_cast<int>((*data_)[1].GetInt());
}

// A value in another alternative than the numeric one gives -1 rather than an error.
int TXarAttribute::GetNumericValue() const
{
    if (!IsSequence(*data_, bt::AttributeElement.Count)) return -1;
    const TBERValue& value = (*data_)[2];
    return IsChoice(value, kAttributeNumeric) ? static_cast<int>(value.GetAlternative().GetInt()) : -1;
}

// ---------------------------------------------------------------------------
// TXarAttributeList

TXarAttributeList::TXarAttributeList(TBERValue* chain) : chain_(chain)
{
    if (!chain) throw EInvalidPointer("TXarAttributeList: nil constructor data");
    Wrap();
}

TXarAttributeList::~TXarAttributeList() = default;

// Rebuilds the wrappers in chain order, so that items_[i] stands for element i. The old
// TXarAttribute objects are destroyed, and references to them end here.
void TXarAttributeList::Wrap()
{
    items_.clear();
    if (!chain_->IsPresent()) return;
    for (TBERValue& element : chain_->Items()) items_.push_back(std::make_unique<TXarAttribute>(&element));
}

void TXarAttributeList::Rebind(TBERValue* chain)
{
    // With an unchanged count the wrappers are kept and follow their elements by position, so
    // references to them stay usable. Another count, or an absent chain, means building them anew.
    chain_ = chain;
    if (!chain_->IsPresent() || chain_->GetCount() != items_.size()) {
        Wrap();
        return;
    }
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->Rebind(&chain_->Items()[i]);
}

// Puts the attribute at the front and returns its wrapper, now bound to the list's element. Adding
// A and then B leaves the chain as B, A.
TXarAttribute& TXarAttributeList::Add(std::unique_ptr<TXarAttribute> attribute)
{
    HX_ASSERT(attribute, "TXarAttributeList: nil attribute");
    // An attribute that owns its element gives it up; one that points into other data is copied
    // and leaves that data alone. After the reset below, an owner's data_ is stale until the
    // Rebind loop.
    TBERValue element = attribute->owned_ ? std::move(*attribute->owned_) : *attribute->data_;
    attribute->owned_.reset();
    // An absent chain has no items to insert into, so it first becomes an empty list.
    if (!chain_->IsPresent()) *chain_ = TBERValue::SequenceOf();
    chain_->Items().insert(chain_->Items().begin(), std::move(element));
    items_.insert(items_.begin(), std::move(attribute));
    // Inserting moved the elements: every item follows its own.
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->Rebind(&chain_->Items()[i]);
    return *items_.front();
}

TXarAttribute* TXarAttributeList::FindByType(int type) const
{
    // The search runs from the back because Add inserts at the front: of several attributes added
    // with the same type, the one added first is found. Adding type 1 with value 4 and then type 1
    // with value 7 gives the chain 7, 4, and the result is 4.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->GetType() == type) return it->get();
    return nullptr;
}

void TXarAttributeList::Clear()
{
    // The wrappers point at the elements, so they go before the elements do. The chain stays
    // present as an empty list.
    items_.clear();
    *chain_ = TBERValue::SequenceOf();
}

void TXarAttributeList::Assign(const TXarAttributeList& other)
{
    AssignNodes(*other.chain_);
}

void TXarAttributeList::AssignNodes(const TBERValue& chain)
{
    // The copy is completed before the chain is touched, so the source may be this list's own
    // chain. An absent source gives an empty list.
    TBERValue copy = TBERValue::SequenceOf();
    if (chain.IsPresent())
        for (const TBERValue& element : chain.Items()) copy.Items().push_back(element);
    items_.clear();
    *chain_ = std::move(copy);
    // The old wrappers belonged to the replaced elements, so new ones are made for the copies.
    Wrap();
}

TXarAttribute& TXarAttributeList::GetItem(int index) const
{
    // The test for negative values comes first, since the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= items_.size())
        throw ERangeError("TXarAttributeList: Data out of range (" + std::to_string(index) + ")");
    return *items_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------
// TXarTerm

TXarTerm::TXarTerm(TBERValue* data) : data_(data)
{
    if (!data) throw EInvalidPointer("TXarTerm: nil constructor data");
}

TXarTerm::~TXarTerm() = default;

void TXarTerm::Assign(const TXarTerm& other)
{
    // The source may be the inner term of this very term, which the assignment would destroy while
    // it was being read; hence the copy.
    TBERValue copy = *other.data_;
    *data_ = std::move(copy);
}

// Drops any filters along with the text and leaves a general term with no octets. SetText with an
// empty string differs: it leaves a null term, or keeps the filters if there are some.
void TXarTerm::Clear()
{
    *data_ = GeneralTerm("");
}

std::string TXarTerm::GetText() const
{
    return TermText(*data_, 0);
}

void TXarTerm::SetText(const std::string& text)
{
    // In a filtered term just the inner term is replaced, so filters set earlier survive a change
    // of text. Here an empty text stays a general term, whereas an unfiltered term becomes null
    // and reads back as "No term".
    if (IsFiltered(*data_)) {
        data_->GetAlternative().GetContent()[kFilterInnerTerm] = GeneralTerm(text);
        return;
    }
    *data_ = text.empty() ? TBERValue::Choice(kTermNull, TBERValue::Null()) : GeneralTerm(text);
}

bool TXarTerm::IsFilteredScanTerm() const
{
    return IsFiltered(*data_);
}

// Turns a plain term into a filtered one on first use and returns its slots. A later call finds
// the wrapper and returns the same content, so the term is not wrapped twice.
TBERValue& TXarTerm::Filters()
{
    if (!IsFiltered(*data_)) {
        TBERValue filters = TBERValue::Sequence(bt::T123);
        // The current term moves into the inner slot before the external value takes its place;
        // GetText therefore still shows the same text.
        filters[kFilterInnerTerm] = data_->IsPresent() ? std::move(*data_) : GeneralTerm("");
        *data_ = TBERValue::Choice(kTermExternal,
                                   TBERValue::ExternalValue(kFilteredScanTermFormat, std::move(filters)));
    }
    return data_->GetAlternative().GetContent();
}

// The list is created with its first value, and later values go to the front: adding 3 and then 7
// stores 7, 3.
void TXarTerm::AddToList(size_t slot, int value)
{
    TBERValue& list = Filters()[slot];
    if (!list.IsPresent()) list = TBERValue::SequenceOf();
    list.Items().insert(list.Items().begin(), TBERValue::Integer(value));
}

void TXarTerm::SetFlag(size_t slot)
{
    Filters()[slot] = TBERValue::Boolean(true);
}

// Calling any of these setters on a plain term makes it a filtered scan term, through Filters.
void TXarTerm::AddElement2(int value) { AddToList(1, value); }
void TXarTerm::SetElement8() { SetFlag(7); }
void TXarTerm::AddElement9(int value) { AddToList(8, value); }
void TXarTerm::AddElement10(int value) { AddToList(9, value); }
void TXarTerm::SetElement11() { SetFlag(10); }
void TXarTerm::SetElement12() { SetFlag(11); }
void TXarTerm::AddElement13(int value) { AddToList(12, value); }
void TXarTerm::AddElement14(int value) { AddToList(13, value); }

// ---------------------------------------------------------------------------
// TXarAttributesPlusTerm

TXarAttributesPlusTerm::TXarAttributesPlusTerm(TBERValue* data) : data_(data)
{
    if (!data) throw EInvalidPointer("TXarAttributesPlusTerm: nil constructor data");
    // A message's fresh, empty field becomes an empty attributes-plus-term.
    if (!IsSequence(*data_, bt::AttributesPlusTerm.Count)) *data_ = NewAttributesPlusTerm();
    // The wrappers point at the slots of *data_, so they are made after a malformed value has been
    // replaced above.
    term_ = std::make_unique<TXarTerm>(&(*data_)[1]);
    attributes_ = std::make_unique<TXarAttributeList>(&(*data_)[0]);
}

TXarAttributesPlusTerm::~TXarAttributesPlusTerm() = default;

void TXarAttributesPlusTerm::Assign(const TXarAttributesPlusTerm& other)
{
    AssignData(other.data_);
}

// Replaces the content but keeps the term and list wrappers, so references from GetTerm and
// GetAttributes still hold. A source without the expected slots counts as an empty
// attributes-plus-term.
void TXarAttributesPlusTerm::AssignData(const TBERValue* data)
{
    if (!data) throw EInvalidPointer("TXarAttributesPlusTerm: nil copy data");
    TBERValue copy = IsSequence(*data, bt::AttributesPlusTerm.Count) ? *data : NewAttributesPlusTerm();
    *data_ = std::move(copy);
    // The assignment gave *data_ new children, so both wrappers need their addresses again. The
    // list also rebuilds its items if the number of attributes changed.
    attributes_->Rebind(&(*data_)[0]);
    term_->Rebind(&(*data_)[1]);
}

// Expects data that already has both slots, as the constructor ensures; nothing is repaired here.
void TXarAttributesPlusTerm::Rebind(TBERValue* data)
{
    data_ = data;
    term_->Rebind(&(*data_)[1]);
    attributes_->Rebind(&(*data_)[0]);
}

// ---------------------------------------------------------------------------
// TXarQueryNode

TXarQueryNode::TXarQueryNode(TBERValue* data) : data_(data) {}

// Here too data_ has to be declared before owned_, because the pointer is read before ownership
// moves.
TXarQueryNode::TXarQueryNode(std::unique_ptr<TBERValue> owned) : data_(owned.get()), owned_(std::move(owned)) {}

TXarQueryNode::~TXarQueryNode() = default;

// Picks the node class from the shape of the data. A boolean node calls this again for its sides,
// so one unsupported operand deep in the tree makes the whole construction throw. Null data ends
// in the same exception.
std::unique_ptr<TXarQueryNode> TXarQueryNode::CreateFromRPN(TBERValue* data)
{
    if (data && IsRpnRpnOp(*data)) return std::make_unique<TXarBooleanQueryNode>(data);
    if (data && IsOperand(*data, kOperandAttrTerm)) return std::make_unique<TXarAttrTermQueryNode>(data);
    if (data && IsOperand(*data, kOperandResultSet)) return std::make_unique<TXarResultSetQueryNode>(data);
    throw Exception("Invalid RPN query structure in constructor");
}

std::unique_ptr<TXarQueryNode> TXarQueryNode::CreateCopy(const TXarQueryNode* node)
{
    if (!node) throw Exception("CreateCopy: nil parameters");
    return node->Copy();
}

// Default for nodes without attributes, such as result set nodes; boolean and attribute nodes
// override it.
bool TXarQueryNode::UsesAttribute(int) const
{
    return false;
}

void TXarQueryNode::Rebind(TBERValue* data)
{
    data_ = data;
}

// Makes the node the owner of its structure. Rebind is virtual, so the nodes below follow the data
// to its new place as well.
void TXarQueryNode::Adopt(TBERValue data)
{
    owned_ = std::make_unique<TBERValue>(std::move(data));
    Rebind(owned_.get());
}

// An owning node is left with a null data_ and must be rebound to wherever the caller stores the
// value before it is used again. Join and TXarBooleanQueryNode::Create both do so.
TBERValue TXarQueryNode::TakeData()
{
    if (owned_) {
        TBERValue data = std::move(*owned_);
        owned_.reset();
        data_ = nullptr;
        return data;
    }
    // A structure of someone else's stays where it is.
    return *data_;
}

// ---------------------------------------------------------------------------
// TXarBooleanQueryNode

TXarBooleanQueryNode::TXarBooleanQueryNode(TBERValue* data) : TXarQueryNode(data)
{
    HX_ASSERT(data && IsRpnRpnOp(*data), "Boolean query node: invalid RPN");
    WrapSides();
}

// Leaves both sides unset. Create puts existing nodes there and CreateCopy calls WrapSides; until
// then Rebind and the text methods have no sides to work on.
TXarBooleanQueryNode::TXarBooleanQueryNode(std::unique_ptr<TBERValue> owned) : TXarQueryNode(std::move(owned)) {}

// Slots 0 and 1 of the operator node are the left and right operand, slot 2 is the operator.
void TXarBooleanQueryNode::WrapSides()
{
    TBERValue& op = data_->GetAlternative();
    left_ = CreateFromRPN(&op[0]);
    right_ = CreateFromRPN(&op[1]);
}

// Builds the parent around existing nodes rather than wrapping the data afresh, so references
// callers hold to those nodes or their terms stay usable.
std::unique_ptr<TXarBooleanQueryNode> TXarBooleanQueryNode::Create(std::unique_ptr<TXarQueryNode> left,
                                                                   const TProximityOperator* prox, int op,
                                                                   std::unique_ptr<TXarQueryNode> right)
{
    HX_ASSERT(left && right, "Boolean query node: nil parameters in tree constructor");
    HX_ASSERT(op >= kOperatorAnd && op <= kOperatorProximity, "Boolean query node: invalid operator");
    auto data = std::make_unique<TBERValue>(TBERValue::Choice(kRpnRpnOp, TBERValue::Sequence(bt::RpnRpnOp)));
    TBERValue& rpnOp = data->GetAlternative();
    // TakeData moves or copies the sides' structures into the slots. Owning sides point nowhere
    // from here until the Rebind below.
    rpnOp[0] = left->TakeData();
    rpnOp[1] = right->TakeData();
    rpnOp[2] = OperatorValue(op, prox);
    std::unique_ptr<TXarBooleanQueryNode> node(new TXarBooleanQueryNode(std::move(data)));
    node->left_ = std::move(left);
    node->right_ = std::move(right);
    // Binds the sides to slots 0 and 1 of the new value. It has to follow the setting of left_ and
    // right_, which Rebind dereferences.
    node->Rebind(node->data_);
    return node;
}

std::unique_ptr<TXarBooleanQueryNode> TXarBooleanQueryNode::CreateCopy(const TXarQueryNode& node)
{
    const auto* source = dynamic_cast<const TXarBooleanQueryNode*>(&node);
    HX_ASSERT(source, "Boolean query node: invalid class for copy construction");
    HX_ASSERT(source->data_ && IsRpnRpnOp(*source->data_), "Boolean query node: invalid RPN data for copy construction");
    // The value tree is copied as a whole and wrapped with new nodes, so the copy shares no data
    // with its source.
    std::unique_ptr<TXarBooleanQueryNode> copy(new TXarBooleanQueryNode(std::make_unique<TBERValue>(*source->data_)));
    copy->WrapSides();
    return copy;
}

std::unique_ptr<TXarQueryNode> TXarBooleanQueryNode::Copy() const
{
    return CreateCopy(*this);
}

void TXarBooleanQueryNode::Rebind(TBERValue* data)
{
    // The base call sets data_, which the next line reads. The sides are then rebound recursively,
    // so the new data must have the same shape as the old.
    TXarQueryNode::Rebind(data);
    TBERValue& op = data_->GetAlternative();
    left_->Rebind(&op[0]);
    right_->Rebind(&op[1]);
}

bool TXarBooleanQueryNode::UsesAttribute(int value) const
{
    return left_->UsesAttribute(value) || right_->UsesAttribute(value);
}

// Returns the operator's CHOICE number, or -1 if the operator is absent.
int TXarBooleanQueryNode::GetOperator() const
{
    const TBERValue& op = data_->GetAlternative()[2];
    return op.IsPresent() ? op.GetChoice() : -1;
}

TProximityOperator TXarBooleanQueryNode::GetProximity() const
{
    TProximityOperator fields;
    const TBERValue& op = data_->GetAlternative()[2];
    // For any other operator, or a malformed proximity value, the caller gets the default fields.
    if (!IsChoice(op, kOperatorProximity) || !IsSequence(op.GetAlternative(), bt::ProximityOperator.Count))
        return fields;
    const TBERValue& p = op.GetAlternative();
    // An absent exclusion flag reads as false.
    fields.Exclusion = p[0].IsPresent() && p[0].GetBool();
    fields.Distance = static_cast<int32_t>(p[1].GetInt());
    fields.Ordered = p[2].GetBool();
    fields.RelationType = static_cast<int32_t>(p[3].GetInt());
    fields.UnitKind = p[4].GetChoice();
    fields.UnitValue = static_cast<int32_t>(p[4].GetAlternative().GetInt());
    return fields;
}

std::string TXarBooleanQueryNode::GetNodeText(int kind) const
{
    std::string sign;
    switch (GetOperator()) {
    case kOperatorAnd: sign = "&"; break;
    case kOperatorOr: sign = "+"; break;
    case kOperatorAndNot: sign = "-"; break;
    // The 1 is fixed text before the distance: a distance of 3 gives "&13".
    case kOperatorProximity: sign = "&1" + std::to_string(GetProximity().Distance); break;
    default: break;
    }
    // Sides are written left to right without brackets, so joining A and B with "&" and then C
    // with "+" gives "A & B + C".
    return left_->GetNodeText(kind) + " " + sign + " " + right_->GetNodeText(kind);
}

// ---------------------------------------------------------------------------
// TXarAttrTermQueryNode

TXarAttrTermQueryNode::TXarAttrTermQueryNode(TBERValue* data) : TXarOperandQueryNode(data)
{
    HX_ASSERT(data && IsOperand(*data, kOperandAttrTerm), "Attr/Term query node: invalid RPN");
    term_ = std::make_unique<TXarAttributesPlusTerm>(&AptOf(*data_));
}

TXarAttrTermQueryNode::TXarAttrTermQueryNode(std::unique_ptr<TBERValue> owned)
    : TXarOperandQueryNode(std::move(owned))
{
    term_ = std::make_unique<TXarAttributesPlusTerm>(&AptOf(*data_));
}

std::unique_ptr<TXarAttrTermQueryNode> TXarAttrTermQueryNode::Create()
{
    // Builds the two nested CHOICEs from the inside out, the same path AptOf follows back to the
    // content.
    auto data = std::make_unique<TBERValue>(
        TBERValue::Choice(kRpnOperand, TBERValue::Choice(kOperandAttrTerm, NewAttributesPlusTerm())));
    return std::unique_ptr<TXarAttrTermQueryNode>(new TXarAttrTermQueryNode(std::move(data)));
}

std::unique_ptr<TXarAttrTermQueryNode> TXarAttrTermQueryNode::CreateCopy(const TXarQueryNode& node)
{
    const auto* source = dynamic_cast<const TXarAttrTermQueryNode*>(&node);
    HX_ASSERT(source, "Attr/Term query node: invalid class for copy construction");
    HX_ASSERT(source->data_ && IsOperand(*source->data_, kOperandAttrTerm),
              "Attr/Term query node: invalid RPN data for copy construction");
    return std::unique_ptr<TXarAttrTermQueryNode>(
        new TXarAttrTermQueryNode(std::make_unique<TBERValue>(*source->data_)));
}

std::unique_ptr<TXarQueryNode> TXarAttrTermQueryNode::Copy() const
{
    return CreateCopy(*this);
}

void TXarAttrTermQueryNode::Rebind(TBERValue* data)
{
    // data_ has to be set first, since AptOf starts from it.
    TXarQueryNode::Rebind(data);
    term_->Rebind(&AptOf(*data_));
}

// Compares the numeric value of the attribute of type 1; a leaf without one matches nothing.
bool TXarAttrTermQueryNode::UsesAttribute(int value) const
{
    const TXarAttribute* use = term_->GetAttributes().FindByType(1);
    return use && use->GetNumericValue() == value;
}

std::string TXarAttrTermQueryNode::GetNodeText(int kind) const
{
    const TXarAttributeList& attributes = term_->GetAttributes();
    const TXarAttribute* use = attributes.FindByType(1);
    // Without an attribute of type 1 the caption is looked up with an empty string. The term's
    // text follows after a colon.
    std::string text = GetSearchAttributeCaption(use ? std::to_string(use->GetNumericValue()) : std::string(), kind) +
                       ": " + term_->GetTerm().GetText();
    // Truncation 101: the server reads "#" in the term as a wildcard.
    const TXarAttribute* truncation = attributes.FindByType(5);
    if (truncation && truncation->GetNumericValue() == 101) std::replace(text.begin(), text.end(), '#', '*');
    return text;
}

// ---------------------------------------------------------------------------
// TXarResultSetQueryNode

TXarResultSetQueryNode::TXarResultSetQueryNode(TBERValue* data) : TXarOperandQueryNode(data)
{
    HX_ASSERT(data && IsOperand(*data, kOperandResultSet), "Result set query node: invalid RPN");
    displayText_ = GetNewMessage("OriginalResultSet");
}

TXarResultSetQueryNode::TXarResultSetQueryNode(std::unique_ptr<TBERValue> owned, std::string displayText)
    : TXarOperandQueryNode(std::move(owned)), displayText_(std::move(displayText))
{
}

std::unique_ptr<TXarResultSetQueryNode> TXarResultSetQueryNode::Create(const std::string& resultSetName,
                                                                       const std::string& displayText)
{
    auto data = std::make_unique<TBERValue>(TBERValue::Choice(
        kRpnOperand,
        TBERValue::Choice(kOperandResultSet, TBERValue::Text(resultSetName, TTagKind::TTbPChar))));
    return std::unique_ptr<TXarResultSetQueryNode>(new TXarResultSetQueryNode(
        std::move(data), displayText.empty() ? GetNewMessage("OriginalResultSet") : displayText));
}

std::unique_ptr<TXarResultSetQueryNode> TXarResultSetQueryNode::CreateCopy(const TXarQueryNode& node)
{
    const auto* source = dynamic_cast<const TXarResultSetQueryNode*>(&node);
    HX_ASSERT(source, "Result set query node: invalid class for copy construction");
    HX_ASSERT(source->data_ && IsOperand(*source->data_, kOperandResultSet),
              "Result set query node: invalid RPN data for copy construction");
    // The display text is handed over separately because copying the value alone would lose it.
    return std::unique_ptr<TXarResultSetQueryNode>(
        new TXarResultSetQueryNode(std::make_unique<TBERValue>(*source->data_), source->displayText_));
}

std::unique_ptr<TXarQueryNode> TXarResultSetQueryNode::Copy() const
{
    return CreateCopy(*this);
}

std::string TXarResultSetQueryNode::GetNodeText(int) const
{
    return displayText_;
}

std::string TXarResultSetQueryNode::GetResultSetName() const
{
    return data_->GetAlternative().GetAlternative().GetText();
}

// ---------------------------------------------------------------------------
// TXarQuery

TXarQuery::TXarQuery(TBERValue* queryData) : data_(queryData)
{
    if (!queryData) throw Exception("TXarQuery: Cannot construct from a nil QueryPtr");
    if (!IsChoice(*queryData, kQueryType1) && !IsChoice(*queryData, kQueryType101))
        throw Exception("TXarQuery: Types other than 1 and 101 are not supported.");
    TBERValue& rpnQuery = data_->GetAlternative();
    // A query whose content is not yet an RPN query gets an empty one with the default attribute
    // set. Existing content is kept.
    if (!IsSequence(rpnQuery, bt::RPNQuery.Count)) {
        rpnQuery = TBERValue::Sequence(bt::RPNQuery);
        rpnQuery[0] = TBERValue::Text(kBib1AttributeSet, TTagKind::TTbPOID);
    }
    // An empty query has no root: its texts are empty and UsesAttribute is false until a node is
    // added.
    if (Rpn().IsPresent()) root_ = TXarQueryNode::CreateFromRPN(&Rpn());
}

TXarQuery::~TXarQuery() = default;

TBERValue& TXarQuery::Rpn()
{
    return data_->GetAlternative()[1];
}

// For use after the query's value has moved. The nodes are kept and just follow, so the new value
// must hold the same tree.
void TXarQuery::Rebind(TBERValue* queryData)
{
    HX_ASSERT(queryData, "TXarQuery: nil query data");
    data_ = queryData;
    if (root_) root_->Rebind(&Rpn());
}

void TXarQuery::SetAttributeSet(const std::string& oid)
{
    // The nodes are bound below slot 1, so replacing slot 0 needs no rebinding.
    data_->GetAlternative()[0] = TBERValue::Text(oid, TTagKind::TTbPOID);
}

std::string TXarQuery::GetAttributeSet() const
{
    return data_->GetAlternative()[0].GetText();
}

// Adds a node and leaves it, or a boolean node above it, as the root. Starting empty, adding A,
// then B, then C first gives A, then (A op B), then (C op (A op B)). The first operator is checked
// but not stored, as there is nothing to join.
void TXarQuery::Join(int op, std::unique_ptr<TXarQueryNode> node, bool nodeFirst)
{
    HX_ASSERT(node, "TXarQuery: nil node");
    HX_ASSERT(op >= kOperatorAnd && op <= kOperatorProximity, "Boolean query node: invalid operator");
    if (root_) {
        // The old root's structure moves into the new boolean node.
        std::unique_ptr<TXarQueryNode> old = std::move(root_);
        // The old root points into the query's own slot. Adopting the data makes it an owner, so
        // TakeData in Create moves the structure instead of copying it.
        old->Adopt(std::move(Rpn()));
        Rpn() = TBERValue();
        node = nodeFirst ? TXarBooleanQueryNode::Create(std::move(node), nullptr, op, std::move(old))
                         : TXarBooleanQueryNode::Create(std::move(old), nullptr, op, std::move(node));
    }
    // The slot gets the value before root_ gets the node; the Rebind below then points the whole
    // tree at its final place.
    Rpn() = node->TakeData();
    root_ = std::move(node);
    root_->Rebind(&Rpn());
}

TXarAttributesPlusTerm& TXarQuery::AddAttributesPlusTerm(int op)
{
    std::unique_ptr<TXarAttrTermQueryNode> leaf = TXarAttrTermQueryNode::Create();
    // The reference is taken before the leaf is moved away. Moving a unique_ptr does not move the
    // object, and later joins rebind the leaf, so the caller can go on filling in the term.
    TXarAttributesPlusTerm& term = leaf->GetTerm();
    Join(op, std::move(leaf), false);
    return term;
}

TXarAttributesPlusTerm& TXarQuery::AddAttributesPlusTermFirst(int op)
{
    std::unique_ptr<TXarAttrTermQueryNode> leaf = TXarAttrTermQueryNode::Create();
    TXarAttributesPlusTerm& term = leaf->GetTerm();
    Join(op, std::move(leaf), true);
    return term;
}

void TXarQuery::AddNode(int op, std::unique_ptr<TXarQueryNode> node)
{
    Join(op, std::move(node), false);
}

void TXarQuery::AddNodeFirst(int op, std::unique_ptr<TXarQueryNode> node)
{
    Join(op, std::move(node), true);
}

bool TXarQuery::UsesAttribute(int value) const
{
    return root_ && root_->UsesAttribute(value);
}

std::string TXarQuery::GetText() const
{
    // The number is passed down the tree to the leaves, where it goes into the caption lookup; the
    // heading, holdings and patron texts differ from this one by that number alone.
    return root_ ? root_->GetNodeText(1) : std::string();
}

std::string TXarQuery::GetHeadingText() const
{
    return root_ ? root_->GetNodeText(3) : std::string();
}

std::string TXarQuery::GetHoldingsText() const
{
    return root_ ? root_->GetNodeText(4) : std::string();
}

std::string TXarQuery::GetPatronText() const
{
    return root_ ? root_->GetNodeText(5) : std::string();
}

}  // namespace halvex
