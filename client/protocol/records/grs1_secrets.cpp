/*
 * Finds the secret-bearing elements of a decoded GRS-1 element list through a table of schema, tag
 * type and tag number. FindSecretContents reads the schema from the top level of the list, then
 * has Collect walk the tree for a rule whose schema matches. InstallTraceMask hands the same
 * search to the codec as a callback. The results point into the caller's decoded tree, so they are
 * good only while that tree lives unchanged.
 */
#include "client/protocol/records/grs1_secrets.h"

#include <mutex>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

namespace {

// Slots of a decoded TaggedElement.
constexpr size_t kTagTypeSlot = 0;
constexpr size_t kTagValueSlot = 1;
constexpr size_t kContentSlot = 3;
constexpr int64_t kNumericTag = 2;

struct TSecretRule {
    int Schema;
    int TagType;
    int Tag;
};
constexpr TSecretRule kSecretRules[] = {
    {8, 4, 59},  // vendor: a customer account's FTP password
};

// The slot returned may itself be absent, so callers still test IsPresent before they read it.
const TBERValue* SlotOrNull(const TBERValue& value, size_t index)
{
    return value.IsPresent() && index < value.GetCount() ? &value[index] : nullptr;
}

// An element without a tag type, or with a tag that is not numeric, does not match. The choice is
// compared before GetInt reads the alternative.
bool HasTag(const TBERValue& element, int tagType, int tag)
{
    const TBERValue* type = SlotOrNull(element, kTagTypeSlot);
    const TBERValue* value = SlotOrNull(element, kTagValueSlot);
    return type && type->IsPresent() && type->GetInt() == tagType && value && value->IsPresent() &&
           value->GetChoice() == kNumericTag && value->GetAlternative().GetInt() == tag;
}

// The schema text at (1, 1) of a top-level list; empty when none.
std::string SchemaOf(const TBERValue& elementList)
{
    for (const TBERValue& element : elementList.Items()) {
        // The first (1, 1) element decides, even when it has no content.
        if (!HasTag(element, 1, 1)) continue;
        const TBERValue* content = SlotOrNull(element, kContentSlot);
        return content && content->IsPresent() ? content->GetAlternative().GetText() : std::string();
    }
    return "";
}

void Collect(const TBERValue& list, const TSecretRule& rule, std::vector<const TBERValue*>& found, int depth)
{
    // Deeper than any record of ours nests; a hostile tree stops here.
    if (depth > 32) return;
    for (const TBERValue& element : list.Items()) {
        const TBERValue* content = SlotOrNull(element, kContentSlot);
        if (!content || !content->IsPresent()) continue;
        if (HasTag(element, rule.TagType, rule.Tag)) {
            // The content is taken whole and not searched further. Recursion happens in place, so
            // results keep document order: a top-level (4, 59) followed by a (4, 46) holding
            // another gives the outer one first.
            found.push_back(content);
        } else if (content->GetChoice() == ckSubtree) {
            const TBERValue* children = SlotOrNull(content->GetAlternative(), 0);
            if (children && children->IsPresent()) Collect(*children, rule, found, depth + 1);
        }
    }
}

}  // namespace

std::vector<const TBERValue*> TGRS1Secrets::FindSecretContents(const TBERValue& elementList)
{
    std::vector<const TBERValue*> found;
    if (!elementList.IsPresent()) return found;
    const std::string schema = SchemaOf(elementList);
    for (const TSecretRule& rule : kSecretRules)
        if (schema == SchemaOid(rule.Schema)) Collect(elementList, rule, found, 0);
    return found;
}

void TGRS1Secrets::InstallTraceMask()
{
    // Once: a codec tracing on another thread (a test's server) reads it.
    static std::once_flag installed;
    std::call_once(installed, [] {
        SetExternalValueSecretFinder([](std::string_view oid, const TBERValue& content) {
            return oid == GRS1RecordSyntax ? FindSecretContents(content) : std::vector<const TBERValue*>{};
        });
    });
}

}  // namespace halvex
