#pragma once
// The server's configuration parameters as a connection caches them: a tree
// of values per (kind, number), read through short-lived views.
//
// Shape by convention: the root is the parameter (its own value is the
// parameter's text or scalar), the root's children are the rows, a row's
// children its cells, and a cell may hold a sub-list, to any depth. A
// position is an index path from the root: {3, 1} is row 3, cell 1.
//
// Trees are shared between the cache and its views: a view held across a
// replacement keeps reading the tree it was made over, never freed memory.
// Whoever wants the new values releases its views and asks again.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/parameters/parameter_value.h"
#include "utilities/object.h"

namespace halvex {

class TBERValue;
class TNode;
class TPermissionParameter;
class TRecordStatesParameter;

// Parameter kinds.
inline constexpr int pkGeneral = 0;
inline constexpr int pkAcquisitions = 1;
inline constexpr int pkCirculation = 2;
inline constexpr int pkFourth = 3;
inline constexpr int ParameterKindCount = 4;

// Value forms of a parameter in the payload (the alternatives of its value).
inline constexpr int pfCodeList = 4;
inline constexpr int pfText = 5;
inline constexpr int pfPairList = 6;
inline constexpr int pfNestedList = 7;

using TIndexPath = std::vector<int>;

// A read-only view over one cached parameter tree (or over nothing: then
// every query answers 0, empty or -1).
class TConfigurationParameter : public TObject {
public:
    explicit TConfigurationParameter(std::shared_ptr<const TNode> root = nullptr);

    // Number of rows; 0 without a root.
    int GetCount() const;
    // The root's own value as text; empty when the root or its value is missing.
    std::string GetText() const;
    // The value at the path; empty when there is no such node or it has no value.
    TParameterValue GetValue(const TIndexPath& path) const;
    // Number of children of the node at the path; 0 when there is none.
    int GetCountAt(const TIndexPath& path) const;
    // The first row whose cell `column` holds a value equal to `value` (variant
    // equality, which may raise EVariantTypeCastError); -1 when none, without a
    // root, or for a negative column.
    int FindRow(int column, const TParameterValue& value) const;

    const std::shared_ptr<const TNode>& GetRoot() const { return root_; }

    // The node at the path below node; nullptr when node is nil or childless
    // (also for an empty path) or an index leaves the tree. An empty path
    // answers node itself when it has children.
    static const TNode* FindNode(const TNode* node, const TIndexPath& path);
    // The value a node holds; empty for nil.
    static TParameterValue NodeValue(const TNode* node);

private:
    std::shared_ptr<const TNode> root_;
};

// The per-connection cache: four lists, one per kind, of (number, tree).
// Within a kind a number occurs at most once.
class TXarParamManager : public TObject {
public:
    TXarParamManager() = default;
    ~TXarParamManager() override;
    TXarParamManager(const TXarParamManager&) = delete;
    TXarParamManager& operator=(const TXarParamManager&) = delete;

    // Index in the kind's list; -1 when absent or for a kind outside 0..3.
    int Find(int kind, int32_t number) const;
    void Remove(int kind, int32_t number);
    // Number of parameters of a kind (0 outside 0..3).
    int GetCount(int kind) const;
    // A new view, or nullptr when the parameter is absent. Reading never asks
    // the server.
    std::unique_ptr<TConfigurationParameter> GetParameter(int kind, int32_t number) const;
    // The cached tree itself, for the specialised views; nullptr when absent.
    std::shared_ptr<const TNode> FindRoot(int kind, int32_t number) const;
    // The specialised views (client/parameters/permissions.h); nullptr when absent.
    std::unique_ptr<TPermissionParameter> GetPermissionParameter(int kind, int32_t number) const;
    std::unique_ptr<TRecordStatesParameter> GetRecordStatesParameter(int kind, int32_t number) const;

    // Stores every parameter of a decoded parameter payload (the parameter-set
    // structure of the parameter response and of the initialize response's
    // user information): slot 0 the kind, slot 2 the list of (number, value)
    // entries. A payload of a kind outside 0..3 is ignored. A value of an
    // unknown form, or one that does not have its form's shape, is stored as
    // an empty tree; nothing here raises or asserts for what the server sends.
    void StoreParameters(const TBERValue& payload);

private:
    struct TEntry {
        int32_t Number;
        std::shared_ptr<TNode> Root;
    };
    std::array<std::vector<TEntry>, ParameterKindCount> lists_;
};

// One column of a parameter's rows as a read-only list of texts, for list
// and combo boxes. It keeps its own view of the tree.
class TParameterStrings : public TObject {
public:
    TParameterStrings(const TConfigurationParameter* parameter, int column);

    int GetCount() const;
    // The text of cell (index, column), empty when that cell has no value;
    // ERangeError "String parameter index out of bounds" outside 0..count-1.
    std::string Get(int index) const;
    std::string operator[](int index) const { return Get(index); }
    // The first entry equal to text without regard to case (as string lists
    // find their entries); -1 when none.
    int IndexOf(std::string_view text) const;
    std::vector<std::string> ToVector() const;

    // The list cannot be changed: each raises EInvalidOperation.
    [[noreturn]] void Clear();
    [[noreturn]] void Delete(int index);
    [[noreturn]] void Insert(int index, const std::string& text);

    int GetColumn() const { return column_; }

private:
    TConfigurationParameter parameter_;
    int column_;
};

// What the parameter sets need of their connection. The connection owns the
// cache and the sets; a set holds its source as a borrowed pointer.
class IParameterSource : public virtual IInterface {
public:
    // A new view of the cached parameter; nullptr while there is no cache or
    // the parameter is absent.
    virtual std::unique_ptr<TConfigurationParameter> GetConfigurationParameter(int kind, int32_t number) = 0;
    // Sends one parameter request of this kind for these numbers (flag 0,
    // repeats dropped) and waits for the reply, whose payload is stored in
    // the cache as it arrives. A failed reply is shown by the source
    // (ParameterReplyErrorText); nothing is raised to the set.
    virtual void RequestParameters(int kind, const std::vector<int32_t>& numbers) = 0;
};

// The texts of a failed parameter request and of a cache that cannot be made.
std::string UnexpectedParameterResponseText(const std::string& replyClassName);
inline constexpr const char* CannotCreateParameterCacheText =
    "TConnection: Cannot create a parameter cache.  Parameters will be discarded.";

// A copy of numbers without repeats, first occurrence kept.
std::vector<int32_t> UniqueParameterNumbers(const std::vector<int32_t>& numbers);

}  // namespace halvex
