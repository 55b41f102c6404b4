#pragma once
// The query model: wrappers over the decoded type-1 (or type-101) query of a
// search request, through which the modules build and edit queries, and the
// readable text of a query. The wrappers edit the message's own value tree,
// so encoding the message encodes what they built. A wrapper refers to its
// part of the tree and never owns it; a node made from values owns its new
// structure only until it is joined into a query, which moves the structure
// into the tree.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TBERValue;

// The attribute set of Bib-1, and the external format of the filtered scan
// term.
inline constexpr const char* kBib1AttributeSet = "1.2.840.10003.3.1";
inline constexpr const char* kFilteredScanTermFormat = "1.2.840.10003.10.1000.24.3";

// Operators of the joining operations.
inline constexpr int kOperatorAnd = 0;
inline constexpr int kOperatorOr = 1;
inline constexpr int kOperatorAndNot = 2;
inline constexpr int kOperatorProximity = 3;

struct TProximityOperator {
    bool Exclusion = false;
    int32_t Distance = 0;
    bool Ordered = false;
    int32_t RelationType = 2;  // less than or equal
    int32_t UnitKind = 1;      // known
    int32_t UnitValue = 2;     // word
};

// One AttributeElement: attribute set, type and a numeric or complex value.
class TXarAttribute : public TObject {
public:
    // nullptr raises EInvalidPointer "TXarAttribute: nil constructor data".
    explicit TXarAttribute(TBERValue* data);
    ~TXarAttribute() override;
    // A new element of its own: no attribute set, Type, numeric Value.
    static std::unique_ptr<TXarAttribute> CreateNumeric(int type, int value);

    // Copies attribute set, type and value.
    void Assign(const TXarAttribute& other);
    // -1 when the element has none.
    int GetType() const;
    // -1 unless the value is numeric.
    int GetNumericValue() const;
    TBERValue* GetData() const { return data_; }

private:
    friend class TXarAttributeList;
    TXarAttribute(std::unique_ptr<TBERValue> owned);
    void Rebind(TBERValue* data) { data_ = data; }

    TBERValue* data_;
    std::unique_ptr<TBERValue> owned_;
};

// The attribute chain of an attributes-plus-term (a SEQUENCE OF
// AttributeElement); Items are in chain order.
class TXarAttributeList : public TObject {
public:
    // nullptr raises EInvalidPointer "TXarAttributeList: nil constructor data".
    explicit TXarAttributeList(TBERValue* chain);
    ~TXarAttributeList() override;

    // Puts the attribute's element at the front of the chain and the
    // attribute at the front of Items; the list owns it. An attribute over
    // another structure's element gets a copy of that element.
    TXarAttribute& Add(std::unique_ptr<TXarAttribute> attribute);
    // The last item of that type (the one added first); nullptr when none.
    TXarAttribute* FindByType(int type) const;
    void Clear();
    void Assign(const TXarAttributeList& other);
    // Clear, then a copy of each element of the chain, in order.
    void AssignNodes(const TBERValue& chain);

    int GetCount() const { return static_cast<int>(items_.size()); }
    // Raises ERangeError "TXarAttributeList: Data out of range (n)".
    TXarAttribute& GetItem(int index) const;
    TBERValue* GetData() const { return chain_; }

    void Rebind(TBERValue* chain);

private:
    void Wrap();

    TBERValue* chain_;
    std::vector<std::unique_ptr<TXarAttribute>> items_;
};

// A Term CHOICE.
class TXarTerm : public TObject {
public:
    // nullptr raises EInvalidPointer "TXarTerm: nil constructor data".
    explicit TXarTerm(TBERValue* data);
    ~TXarTerm() override;

    void Assign(const TXarTerm& other);
    // An empty general term.
    void Clear();
    std::string GetText() const;
    // A filtered scan term keeps its filters and gets a general inner term;
    // any other term becomes a general term, or a null term for "".
    void SetText(const std::string& text);

    bool IsFilteredScanTerm() const;
    // The scan filters of the browse window. Each first makes the term a
    // filtered scan term (its old value the inner term, no filters); values
    // go to the front of their list.
    void AddElement2(int value);
    void SetElement8();
    void AddElement9(int value);
    void AddElement10(int value);
    void SetElement11();
    void SetElement12();
    void AddElement13(int value);
    void AddElement14(int value);

    TBERValue* GetData() const { return data_; }
    void Rebind(TBERValue* data) { data_ = data; }

private:
    TBERValue& Filters();
    void AddToList(size_t slot, int value);
    void SetFlag(size_t slot);

    TBERValue* data_;
};

// An AttributesPlusTerm: the attribute chain and the term.
class TXarAttributesPlusTerm : public TObject {
public:
    // nullptr raises EInvalidPointer "TXarAttributesPlusTerm: nil constructor data".
    explicit TXarAttributesPlusTerm(TBERValue* data);
    ~TXarAttributesPlusTerm() override;

    void Assign(const TXarAttributesPlusTerm& other);
    // nullptr raises EInvalidPointer "TXarAttributesPlusTerm: nil copy data".
    void AssignData(const TBERValue* data);

    TXarTerm& GetTerm() const { return *term_; }
    TXarAttributeList& GetAttributes() const { return *attributes_; }
    TBERValue* GetData() const { return data_; }

    void Rebind(TBERValue* data);

private:
    TBERValue* data_;
    std::unique_ptr<TXarTerm> term_;
    std::unique_ptr<TXarAttributeList> attributes_;
};

// A node of the RPN tree over its RPNStructure value.
class TXarQueryNode : public TObject {
public:
    ~TXarQueryNode() override;

    // A boolean node for rpnRpnOp, an attr-term node for operand [102], a
    // result-set node for operand [31]; anything else raises Exception
    // "Invalid RPN query structure in constructor".
    static std::unique_ptr<TXarQueryNode> CreateFromRPN(TBERValue* data);
    // The node class's copy of Node (a structure of its own); nullptr raises
    // Exception "CreateCopy: nil parameters".
    static std::unique_ptr<TXarQueryNode> CreateCopy(const TXarQueryNode* node);

    virtual std::unique_ptr<TXarQueryNode> Copy() const = 0;
    virtual bool UsesAttribute(int value) const;
    // The readable text with the captions of one search kind: 1 keyword,
    // 3 heading, 4 holdings keyword, 5 patron keyword.
    virtual std::string GetNodeText(int kind) const = 0;

    TBERValue* GetData() const { return data_; }
    // True while the node holds a structure not yet joined into a tree.
    bool IsDetached() const { return owned_ != nullptr; }

    // Points the node (and its parts) at a new place of its structure.
    virtual void Rebind(TBERValue* data);
    // The node's structure for joining elsewhere: its own one moved out, or
    // a copy of the one it refers to. Rebind must follow.
    TBERValue TakeData();

protected:
    explicit TXarQueryNode(TBERValue* data);
    explicit TXarQueryNode(std::unique_ptr<TBERValue> owned);

    // The query hands its old root the root's structure before joining it.
    friend class TXarQuery;
    void Adopt(TBERValue data);

    TBERValue* data_;
    std::unique_ptr<TBERValue> owned_;
};

class TXarBooleanQueryNode : public TXarQueryNode {
public:
    // Asserts "Boolean query node: invalid RPN" unless Data is rpnRpnOp.
    explicit TXarBooleanQueryNode(TBERValue* data);
    // A new rpnRpnOp over Left's and Right's structures (which the new node
    // takes); Prox gives the fields of a proximity Operator (3), nullptr the
    // defaults. Asserts "Boolean query node: nil parameters in tree
    // constructor" when Left or Right is nullptr.
    static std::unique_ptr<TXarBooleanQueryNode> Create(std::unique_ptr<TXarQueryNode> left,
                                                        const TProximityOperator* prox, int op,
                                                        std::unique_ptr<TXarQueryNode> right);
    // Asserts "Boolean query node: invalid class for copy construction" and
    // "Boolean query node: invalid RPN data for copy construction".
    static std::unique_ptr<TXarBooleanQueryNode> CreateCopy(const TXarQueryNode& node);

    std::unique_ptr<TXarQueryNode> Copy() const override;
    bool UsesAttribute(int value) const override;
    std::string GetNodeText(int kind) const override;
    void Rebind(TBERValue* data) override;

    TXarQueryNode& GetLeft() const { return *left_; }
    TXarQueryNode& GetRight() const { return *right_; }
    // 0 and, 1 or, 2 and-not, 3 proximity.
    int GetOperator() const;
    // The proximity fields (the defaults for other operators).
    TProximityOperator GetProximity() const;

private:
    explicit TXarBooleanQueryNode(std::unique_ptr<TBERValue> owned);
    void WrapSides();

    std::unique_ptr<TXarQueryNode> left_;
    std::unique_ptr<TXarQueryNode> right_;
};

class TXarOperandQueryNode : public TXarQueryNode {
protected:
    using TXarQueryNode::TXarQueryNode;
};

class TXarAttrTermQueryNode : public TXarOperandQueryNode {
public:
    // Asserts "Attr/Term query node: invalid RPN" unless Data is operand [102].
    explicit TXarAttrTermQueryNode(TBERValue* data);
    // A new operand with no attributes and an empty general term.
    static std::unique_ptr<TXarAttrTermQueryNode> Create();
    // Asserts "Attr/Term query node: invalid class for copy construction" and
    // "Attr/Term query node: invalid RPN data for copy construction".
    static std::unique_ptr<TXarAttrTermQueryNode> CreateCopy(const TXarQueryNode& node);

    std::unique_ptr<TXarQueryNode> Copy() const override;
    bool UsesAttribute(int value) const override;
    std::string GetNodeText(int kind) const override;
    void Rebind(TBERValue* data) override;

    TXarAttributesPlusTerm& GetTerm() const { return *term_; }

private:
    explicit TXarAttrTermQueryNode(std::unique_ptr<TBERValue> owned);

    std::unique_ptr<TXarAttributesPlusTerm> term_;
};

class TXarResultSetQueryNode : public TXarOperandQueryNode {
public:
    // Asserts "Result set query node: invalid RPN" unless Data is operand
    // [31]; the display text is message "OriginalResultSet".
    explicit TXarResultSetQueryNode(TBERValue* data);
    // A new operand naming the result set; an empty DisplayText gives the
    // "OriginalResultSet" text.
    static std::unique_ptr<TXarResultSetQueryNode> Create(const std::string& resultSetName,
                                                          const std::string& displayText);
    // Asserts "Result set query node: invalid class for copy construction"
    // and "Result set query node: invalid RPN data for copy construction".
    static std::unique_ptr<TXarResultSetQueryNode> CreateCopy(const TXarQueryNode& node);

    std::unique_ptr<TXarQueryNode> Copy() const override;
    std::string GetNodeText(int kind) const override;

    std::string GetResultSetName() const;
    const std::string& GetDisplayText() const { return displayText_; }
    void SetDisplayText(const std::string& text) { displayText_ = text; }

private:
    TXarResultSetQueryNode(std::unique_ptr<TBERValue> owned, std::string displayText);

    std::string displayText_;
};

// The editable view of a search request's query (the Query CHOICE value).
class TXarQuery : public TObject {
public:
    // nullptr raises Exception "TXarQuery: Cannot construct from a nil
    // QueryPtr"; a query of another type "TXarQuery: Types other than 1 and
    // 101 are not supported.".
    explicit TXarQuery(TBERValue* queryData);
    ~TXarQuery() override;

    void SetAttributeSet(const std::string& oid);
    std::string GetAttributeSet() const;

    // A new leaf (no attributes, an empty general term) joined to Root by
    // Operator (0, 1, 2) with Root on the left (First: the leaf on the left);
    // the leaf alone becomes Root of an empty query. Returns the leaf's
    // attributes-plus-term for filling.
    TXarAttributesPlusTerm& AddAttributesPlusTerm(int op);
    TXarAttributesPlusTerm& AddAttributesPlusTermFirst(int op);
    // The same for a node of the caller's; the query takes it.
    void AddNode(int op, std::unique_ptr<TXarQueryNode> node);
    void AddNodeFirst(int op, std::unique_ptr<TXarQueryNode> node);

    bool UsesAttribute(int value) const;
    TXarQueryNode* GetRoot() const { return root_.get(); }
    TBERValue* GetData() const { return data_; }

    std::string GetText() const;
    std::string GetHeadingText() const;
    std::string GetHoldingsText() const;
    std::string GetPatronText() const;

    // Points the model at the query's new place after its message moved it.
    void Rebind(TBERValue* queryData);

private:
    TBERValue& Rpn();
    void Join(int op, std::unique_ptr<TXarQueryNode> node, bool nodeFirst);

    TBERValue* data_;
    std::unique_ptr<TXarQueryNode> root_;
};

}  // namespace halvex
