#pragma once
// Character mapping by rule files. A mapping file is a plain text file of
// byte-sequence rules ("65 -> PUT 97", "27 40 . -> ALT 10 2 .", "13 -> SKIP");
// a mapper rewrites a byte string by repeatedly taking the longest matching
// rule. An ALT rule hands the rest of the text to another mapping of the same
// family (the way a MARC-8 escape sequence switches the character set).
//
// Files live in the data folder under "catalog\mappings\" (utilities/data_path.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace halvex {

// A text filter that takes a whole text and gives back the processed one.
class ITextProcessor {
public:
    virtual ~ITextProcessor() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
};

enum class TCharMapAction { Put, Alt, Skip };

// One rule line of a mapping file.
class TCharMappingRule {
public:
    // The rule of one line; nullptr for an empty or comment line. Throws
    // Exception "Error in character mapping rule: <trimmed line>".
    static std::unique_ptr<TCharMappingRule> Create(std::string_view line);

    // Whether the rule matches the bytes at the start of window.
    bool Matches(std::string_view window) const;
    // Source bytes plus one for the wildcard.
    int SourceLength() const { return static_cast<int>(source_.size()) + (sourceWildcard_ ? 1 : 0); }
    // Bytes the window must hold for the rule to apply (the wildcard byte included).
    int RequiredLength() const { return SourceLength() > sourceWildcard_ ? SourceLength() : sourceWildcard_; }
    bool HasWildcard() const { return sourceWildcard_ != 0; }
    bool IsAlt() const { return action_ == TCharMapAction::Alt; }
    // The PUT output for a matched window (the wildcard byte put in place).
    std::string GetTarget(std::string_view window) const;
    // The ALT operand with its first "." replaced by the matched wildcard byte.
    std::string GetAltName(std::string_view window) const;

    const std::string& GetSource() const { return source_; }
    int GetSourceWildcard() const { return sourceWildcard_; }
    const std::string& GetTargetBytes() const { return target_; }
    int GetTargetWildcard() const { return targetWildcard_; }
    const std::string& GetAltOperand() const { return altName_; }
    TCharMapAction GetAction() const { return action_; }

private:
    TCharMappingRule() = default;

    std::string source_;
    int sourceWildcard_ = 0;
    std::string target_;
    int targetWildcard_ = 0;
    std::string altName_;
    TCharMapAction action_ = TCharMapAction::Skip;
};

class TCharMapper;

// The mappers that share ALT switching. The owner is the mapper that made
// the family; every other member is owned here.
struct TCharMapperFamily {
    TCharMapper* owner = nullptr;
    std::vector<std::unique_ptr<TCharMapper>> members;
    std::unordered_map<std::string, TCharMapper*> byName;
};

// What one Map call could not convert. Bytes that no rule covers are kept in
// the output unchanged (so the text stays recoverable) and counted here.
struct TCharMapStats {
    std::size_t unmappedBytes = 0;
    // Offset in the input of the first unmapped byte; npos when none.
    std::size_t firstUnmapped = std::string::npos;
    // ALT switches whose mapping could not be found (the rest was kept as is).
    std::size_t failedSwitches = 0;
};

class TCharMapper {
public:
    ~TCharMapper();
    TCharMapper(const TCharMapper&) = delete;
    TCharMapper& operator=(const TCharMapper&) = delete;

    // Each of these reports a failure through OnError and answers nullptr.
    static std::unique_ptr<TCharMapper> CreateFromFile(const std::string& filePath);
    static std::unique_ptr<TCharMapper> CreateByName(const std::string& name, const std::string& baseName);
    // The new member is owned by the family.
    static TCharMapper* CreateInFamily(const std::string& name, const std::string& baseName,
                                       TCharMapperFamily& family);

    // One-shot conversion of UTF-8 text into "MARC-8", "GB18030", "CCCII" or
    // "Big5"; any other name, and a failure, gives the text unchanged.
    static std::string ConvertFromUTF8(const std::string& charSetName, const std::string& text);

    std::string Map(std::string_view text, TCharMapStats* stats = nullptr);

    // Replaces the rules by those of the file. Throws Exception
    // "Mapping file does not exist: <path>" or a rule error.
    void LoadRules(const std::string& filePath);

    // "catalog\mappings\<name, blanks as "-">.map".
    static std::string MappingFileName(const std::string& name);
    // The file of a mapping name in the data folder; empty when the name
    // cannot be a file of the mappings folder or the file does not exist.
    static std::string FindMappingFile(const std::string& name);

    const std::string& GetName() const { return name_; }
    const std::string& GetBaseName() const { return baseName_; }
    const std::string& GetFilePath() const { return filePath_; }
    std::size_t GetRuleCount() const { return rules_.size(); }
    const TCharMappingRule& GetRule(std::size_t index) const;
    const TCharMapperFamily& GetFamily() const { return *family_; }
    bool OwnsFamily() const { return ownedFamily_ != nullptr; }

    // The error box: shown with "Exception <class> has been raised: <message>"
    // when making a mapper fails. The window layer installs a message box;
    // the default writes the text to standard error.
    static std::function<void(const std::string& text)> OnError;

private:
    struct TIndex;
    TCharMapper();

    // The chosen rule at offset pos of text, or nullptr.
    const TCharMappingRule* FindRule(std::string_view text, std::size_t pos) const;
    void BuildIndex();
    void BuildDirectTable(TIndex& index) const;
    TCharMapper* SwitchTo(const std::string& name);
    static void ReportError(const std::exception& e);

    std::vector<std::unique_ptr<TCharMappingRule>> rules_;
    std::unique_ptr<TIndex> index_;
    std::string name_;
    std::string baseName_;
    std::string filePath_;
    bool reversesDigits_ = false;
    bool collapses_ = false;
    TCharMapperFamily* family_ = nullptr;
    std::unique_ptr<TCharMapperFamily> ownedFamily_;
};

// Removes redundant MARC-8 escape sequences from the output of the UTF-8 to
// MARC-8 mapping, which wraps every character of another set in its own
// escape pair. G0 and G1 are tracked apart: an escape is written only where a
// byte needs a set that the output has not designated in that register yet.
class TMARC21CollapsedString : public ITextProcessor {
public:
    void SetText(const std::string& text) override;
    std::string GetText() const override { return output_; }

private:
    std::string output_;
};

}  // namespace halvex
