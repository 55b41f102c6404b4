#include "client/parameters/parameter_manager.h"

#include <algorithm>
#include <limits>

#include "client/parameters/coded_names.h"
#include "client/parameters/permissions.h"
#include "client/protocol/ber/ber_codec.h"
#include "utilities/node.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// Nested lists deeper than this are cut off; the codec's own depth limit is
// far below it, so only a hand-made value can reach it.
constexpr int MaxNestedDepth = 256;

const TBERValue& Slot(const TBERValue& value, size_t index) {
    static const TBERValue absent;
    return index < value.GetCount() ? value.Items()[index] : absent;
}

TParameterValue* ValueOf(const TNode* node) { return static_cast<TParameterValue*>(node->GetData()); }

void SetValue(TNode* node, TParameterValue value) {
    delete ValueOf(node);
    node->SetData(new TParameterValue(std::move(value)));
}

// Trailing blanks and control characters go, as the server pads its texts.
std::string TrimRight(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(0, end);
}

void FillCodeList(TNode* root, const TBERValue& list) {
    const TBERValue& codes = Slot(list, 0);
    const TBERValue& texts = Slot(list, 1);
    const size_t codeCount = codes.IsPresent() ? codes.GetCount() : 0;
    const size_t textCount = texts.IsPresent() ? texts.GetCount() : 0;
    // An empty code list is a row-less parameter, not an error of ours.
    for (size_t i = 0; i < codeCount || i < textCount; ++i) {
        TNode* row = root->AddChild();
        SetValue(row->AddChild(), TParameterValue(i < codeCount ? codes.Items()[i].GetInt() : int64_t{0}));
        SetValue(row->AddChild(), TParameterValue(i < textCount ? TrimRight(texts.Items()[i].GetText()) : std::string()));
    }
}

void FillPairList(TNode* root, const TBERValue& pairs) {
    for (const TBERValue& pair : pairs.Items()) {
        TNode* row = root->AddChild();
        SetValue(row->AddChild(), TParameterValue(TrimRight(Slot(pair, 0).GetText())));
        SetValue(row->AddChild(), TParameterValue(TrimRight(Slot(pair, 1).GetText())));
    }
}

void FillNestedList(TNode* parent, const TBERValue& items, int depth) {
    if (depth > MaxNestedDepth) return;
    for (const TBERValue& item : items.Items()) {
        TNode* child = parent->AddChild();
        if (item.GetKind() != TTagKind::TTbChoice) continue;  // kept as a cell without value
        const TBERValue& alternative = item.GetAlternative();
        switch (item.GetChoice()) {
        case 1:
            SetValue(child, TParameterValue(alternative.GetInt()));
            break;
        case 2:
            SetValue(child, TParameterValue(TStringWizard::TrimSpaces(alternative.GetText())));
            break;
        case 3:
            FillNestedList(child, alternative, depth + 1);
            break;
        default:
            break;
        }
    }
}

void FillTree(TNode* root, const TBERValue& value) {
    if (value.GetKind() != TTagKind::TTbChoice) return;
    const TBERValue& content = value.GetAlternative();
    switch (value.GetChoice()) {
    case pfCodeList:
        FillCodeList(root, content);
        break;
    case pfText:
        SetValue(root, TParameterValue(content.IsPresent() ? content.GetText() : std::string()));
        break;
    case pfPairList:
        FillPairList(root, content);
        break;
    case pfNestedList:
        FillNestedList(root, content, 0);
        break;
    default:
        break;
    }
}

bool ValidKind(int kind) { return kind >= 0 && kind < ParameterKindCount; }

}  // namespace

// --- TConfigurationParameter ---

TConfigurationParameter::TConfigurationParameter(std::shared_ptr<const TNode> root) : root_(std::move(root)) {}

int TConfigurationParameter::GetCount() const { return root_ ? root_->ChildCount() : 0; }

std::string TConfigurationParameter::GetText() const { return NodeValue(root_.get()).AsString(); }

TParameterValue TConfigurationParameter::GetValue(const TIndexPath& path) const {
    return NodeValue(FindNode(root_.get(), path));
}

int TConfigurationParameter::GetCountAt(const TIndexPath& path) const {
    const TNode* node = FindNode(root_.get(), path);
    return node ? node->ChildCount() : 0;
}

int TConfigurationParameter::FindRow(int column, const TParameterValue& value) const {
    if (!root_ || column < 0) return -1;
    for (int row = 0; row < root_->ChildCount(); ++row) {
        const TNode* rowNode = root_->Child(row);
        if (column >= rowNode->ChildCount()) continue;
        const TParameterValue* cell = ValueOf(rowNode->Child(column));
        if (!cell) continue;
        if (cell->Equals(value)) return row;
    }
    return -1;
}

const TNode* TConfigurationParameter::FindNode(const TNode* node, const TIndexPath& path) {
    if (!node || node->ChildCount() == 0) return nullptr;
    for (int index : path) {
        if (index < 0 || index >= node->ChildCount()) return nullptr;
        node = node->Child(index);
    }
    return node;
}

TParameterValue TConfigurationParameter::NodeValue(const TNode* node) {
    if (!node) return {};
    const TParameterValue* value = ValueOf(node);
    return value ? *value : TParameterValue();
}

// --- TXarParamManager ---

TXarParamManager::~TXarParamManager() = default;

int TXarParamManager::Find(int kind, int32_t number) const {
    if (!ValidKind(kind)) return -1;
    const auto& list = lists_[static_cast<size_t>(kind)];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Number == number) return static_cast<int>(i);
    return -1;
}

void TXarParamManager::Remove(int kind, int32_t number) {
    const int index = Find(kind, number);
    if (index < 0) return;
    auto& list = lists_[static_cast<size_t>(kind)];
    list.erase(list.begin() + index);
}

int TXarParamManager::GetCount(int kind) const {
    return ValidKind(kind) ? static_cast<int>(lists_[static_cast<size_t>(kind)].size()) : 0;
}

std::shared_ptr<const TNode> TXarParamManager::FindRoot(int kind, int32_t number) const {
    const int index = Find(kind, number);
    if (index < 0) return nullptr;
    return lists_[static_cast<size_t>(kind)][static_cast<size_t>(index)].Root;
}

std::unique_ptr<TConfigurationParameter> TXarParamManager::GetParameter(int kind, int32_t number) const {
    auto root = FindRoot(kind, number);
    if (!root) return nullptr;
    return std::make_unique<TConfigurationParameter>(std::move(root));
}

std::unique_ptr<TPermissionParameter> TXarParamManager::GetPermissionParameter(int kind, int32_t number) const {
    auto root = FindRoot(kind, number);
    if (!root) return nullptr;
    return std::make_unique<TPermissionParameter>(std::move(root));
}

std::unique_ptr<TRecordStatesParameter> TXarParamManager::GetRecordStatesParameter(int kind, int32_t number) const {
    auto root = FindRoot(kind, number);
    if (!root) return nullptr;
    return std::make_unique<TRecordStatesParameter>(std::move(root));
}

void TXarParamManager::StoreParameters(const TBERValue& payload) {
    const int64_t kind = Slot(payload, 0).GetInt();
    if (kind < 0 || kind >= ParameterKindCount) return;
    auto& list = lists_[static_cast<size_t>(kind)];
    for (const TBERValue& parameter : Slot(payload, 2).Items()) {
        const int64_t wideNumber = Slot(parameter, 0).GetInt();
        if (wideNumber < std::numeric_limits<int32_t>::min() || wideNumber > std::numeric_limits<int32_t>::max())
            continue;
        const auto number = static_cast<int32_t>(wideNumber);
        Remove(static_cast<int>(kind), number);
        auto root = std::make_shared<TNode>();
        root->OnDestroy = [](TNode* node) {
            delete ValueOf(node);
            node->SetData(nullptr);
        };
        list.push_back({number, root});
        FillTree(root.get(), Slot(parameter, 1));
    }
}

// --- TParameterStrings ---

TParameterStrings::TParameterStrings(const TConfigurationParameter* parameter, int column)
    : parameter_(parameter ? parameter->GetRoot() : nullptr), column_(column) {}

int TParameterStrings::GetCount() const { return parameter_.GetCount(); }

std::string TParameterStrings::Get(int index) const {
    if (index < 0 || index >= GetCount()) throw ERangeError("String parameter index out of bounds");
    return parameter_.GetValue({index, column_}).AsString();
}

int TParameterStrings::IndexOf(std::string_view text) const { return IndexOfName(ToVector(), text); }

std::vector<std::string> TParameterStrings::ToVector() const {
    std::vector<std::string> out;
    for (int i = 0, n = GetCount(); i < n; ++i) out.push_back(Get(i));
    return out;
}

void TParameterStrings::Clear() { throw EInvalidOperation("TParameterStrings: Clear not allowed"); }

void TParameterStrings::Delete(int) { throw EInvalidOperation("TParameterStrings: Delete not allowed"); }

void TParameterStrings::Insert(int, const std::string&) {
    throw EInvalidOperation("TParameterStrings: Insert not allowed");
}

// --- helpers ---

std::string UnexpectedParameterResponseText(const std::string& replyClassName) {
    return "Unexpected parameter update response: " + replyClassName;
}

std::vector<int32_t> UniqueParameterNumbers(const std::vector<int32_t>& numbers) {
    std::vector<int32_t> out;
    for (int32_t n : numbers)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

}  // namespace halvex
