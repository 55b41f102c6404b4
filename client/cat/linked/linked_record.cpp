/*
 * Turns a linked-record reply, a tree of tagged elements, into a tree of entities with ready
 * display texts. TLinkedBibRecord starts the build in its constructor; CreateTree picks the top
 * element by schema, and entity creators and child creators then call each other down the
 * elements. Entities keep pointers into the record's elements, so the record has to outlive any
 * reading of them. The connection comes from the record's owner and is passed down the tree, and
 * GetRecord uses it to fetch an entity's MARC record when asked. RegisterLinkedRecordClasses has
 * to run before FetchLinkedRecord can return anything but null.
 */
#include "client/cat/linked/linked_record.h"

#include <algorithm>

#include "client/cat/cat_modules.h"
#include "client/shell/data_modules.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/search_filter.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

constexpr int kTagType = 4;
enum : int {
    kRecordIdTag = 5,
    kTypeTag = 6,
    kBibLevelTag = 7,
    kFormOfItemTag = 8,
    kTitleTag = 9,
    kSecondPartTag = 10,
    kLanguageTag = 11,
    kFurtherPartTag = 12,
    kComponentPartTag = 13,
    kMusicTextTag = 14,
    kManifestationTextTag = 15,
    kSoundManifestationTextTag = 16,
    kManifestationSecondPartTag = 17,
    kLevelTag = 19,
    kNamePartTag = 20,
};
constexpr int kBibIdUse = 12101;

std::string Trim(const std::string& text) { return TStringWizard::TrimSpaces(text); }

TLinkedEntityNames& Names()
{
    // One shared set of replacement lookups, empty at first; each lookup that is not set falls
    // back to the program's modules.
    static TLinkedEntityNames names;
    return names;
}

// The program's modules when program start made them; otherwise one of our own.
template <class TModule>
const TModule& ModuleOr(TModule* global)
{
    // Looked at on every call, so a module made later by program start takes over from the private
    // one.
    if (global) return *global;
    // Made once for each module type and not deleted, so the reference handed out stays valid.
    static TModule* own = new TModule(nullptr);
    return *own;
}

std::string EntityTypeName(char recordType, char bibLevel)
{
    if (Names().EntityTypeName) return Names().EntityTypeName(recordType, bibLevel);
    return ModuleOr(FRBRFieldNamesModule).GetFormName(recordType, bibLevel);
}

// The code itself when no name is known for it: better than no language.
std::string LanguageName(const std::string& code)
{
    const std::string name = Names().LanguageName ? Names().LanguageName(code)
                                                  : TMARCLanguageNamesModule::Default().ResolveLanguageName(code);
    return name.empty() ? code : name;
}

std::string FormOfItemName(const std::string& code)
{
    if (Names().FormOfItemName) return Names().FormOfItemName(code);
    return ModuleOr(FormOfItemStringModule).GetFormOfItemName(code);
}

std::string NoTitleText()
{
    if (Names().NoTitle) return Names().NoTitle();
    // Fallbacks in order: the replacement function, the entry in the catalogue messages, then the
    // fixed text.
    const TMessageEntry* entry = CatModuleMessages().Find("NoTitle");
    return entry ? entry->Caption : "NO TITLE";
}

bool IsTag(const TXarTaggedElement& element, int tag)
{
    if (element.GetTagType() != kTagType) return false;
    // A tag may also be a string; the type is tested first so that AsInteger is called only on an
    // integer. An equal number under another tag type is no match.
    const ElementValue value = element.GetTagValue();
    return value.GetType() == ElementValue::TType::Integer && value.AsInteger() == tag;
}

// The first child with the tag; nullptr when none.
const TXarTaggedElement* FirstChild(const TXarTaggedElement& element, int tag)
{
    for (int i = 0; i < element.GetChildCount(); ++i)
        if (IsTag(*element.GetChild(i), tag)) return element.GetChild(i);
    return nullptr;
}

std::string ContentText(const TXarTaggedElement& element)
{
    // Content that cannot be read as a string counts as empty, so one odd element costs its own
    // text and not the whole tree.
    try {
        return element.GetContent().AsString();
    } catch (const std::exception&) {
        return "";
    }
}

// The value of absent covers both a missing element and content that does not read as an integer.
int IntegerOf(const TXarTaggedElement* element, int absent)
{
    if (!element) return absent;
    try {
        return element->GetContent().AsInteger();
    } catch (const std::exception&) {
        return absent;
    }
}

char FirstCharOf(const TXarTaggedElement* element, char absent)
{
    const std::string text = element ? ContentText(*element) : "";
    // An element that is there but empty is treated like a missing one.
    return text.empty() ? absent : text[0];
}

}  // namespace

// The connection's OPAC search filters, when the user chose to use them.
void ApplyActiveFilters(TConnection& connection, TAPISearch& search)
{
    TAbstractSearchFilter* filters = connection.GetSearchFilters();
    // UseFilters is the main switch: when it is off, the single filters are ignored even if they
    // are set. The filters work on the search's own query, so this has to be called before
    // Execute.
    if (!filters || !filters->UseFilters) return;
    TXarQuery& query = search.GetSearchRequest().GetQuery();
    if (filters->HasLocationFilter()) filters->ApplyLocationFilter(query);
    if (filters->HasBibliographicFilters()) filters->ApplyBibliographicFilters(query);
    if (filters->HasCollectionGroupFilter()) filters->ApplyCollectionGroupFilter(query);
    if (filters->FondsFilterOn) filters->ApplyFondsFilter(query);
    if (filters->HasCircularStatusFilter()) filters->ApplyCircularStatusFilter(query);
    if (filters->NoOrders) filters->ApplyNoOrdersFilter(query);
    if (filters->NoCirculars) filters->ApplyNoCircularsFilter(query);
}

// Replaces the whole set, so a function left empty goes back to the module lookup. Names are
// looked up while an entity is constructed; trees already built keep their texts.
void SetLinkedEntityNames(TLinkedEntityNames names) { Names() = std::move(names); }

std::string JoinDisplayParts(const std::vector<std::string>& parts)
{
    std::string text;
    // Blank parts vanish together with their separator, so callers can pass an empty string for
    // something absent: "Sonata", " ", "English" becomes "Sonata - English".
    for (const std::string& part : parts) {
        const std::string trimmed = Trim(part);
        if (trimmed.empty()) continue;
        if (!text.empty()) text += " - ";
        text += trimmed;
    }
    return text;
}

TLinkedEntityList SortLinkedEntities(TLinkedEntityList entities)
{
    // A stable sort, so entities that LessThan does not tell apart stay in the order they came.
    std::stable_sort(entities.begin(), entities.end(),
                     [](const ILinkedEntityPtr& a, const ILinkedEntityPtr& b) { return a->LessThan(*b); });
    return entities;
}

// ---------------------------------------------------------------------------

TGRS1LinkedEntity::TGRS1LinkedEntity(int kind, const TXarTaggedElement& element) : kind_(kind), element_(&element)
{
    // An id of -1 marks an entity whose record cannot be fetched; GetRecord tests for it. The
    // other three get usable defaults: type 'a', bibliographic level 'm' and level 0.
    recordId_ = IntegerOf(FirstChild(element, kRecordIdTag), -1);
    recordType_ = FirstCharOf(FirstChild(element, kTypeTag), 'a');
    bibLevel_ = FirstCharOf(FirstChild(element, kBibLevelTag), 'm');
    level_ = IntegerOf(FirstChild(element, kLevelTag), 0);
}

TGRS1LinkedEntity::~TGRS1LinkedEntity() = default;

std::vector<std::string> TGRS1LinkedEntity::Texts(int tag) const
{
    std::vector<std::string> texts;
    // Gathers every occurrence of a repeated tag in element order and leaves out blank ones, so an
    // empty result means there is no text at all.
    for (int i = 0; i < element_->GetChildCount(); ++i) {
        const TXarTaggedElement& child = *element_->GetChild(i);
        if (!IsTag(child, tag)) continue;
        const std::string text = Trim(ContentText(child));
        if (!text.empty()) texts.push_back(text);
    }
    return texts;
}

std::string TGRS1LinkedEntity::Text(int tag) const
{
    // Looks at the first occurrence only: if that is blank the result is empty, even when a later
    // one has text.
    const TXarTaggedElement* child = FirstChild(*element_, tag);
    return child ? Trim(ContentText(*child)) : "";
}

std::string TGRS1LinkedEntity::Title() const
{
    // The substitute is for a missing title element. A title that is present but blank gives an
    // empty part, which JoinDisplayParts drops.
    return FirstChild(*element_, kTitleTag) ? Text(kTitleTag) : NoTitleText();
}

void TGRS1LinkedEntity::AddChild(ILinkedEntityPtr child)
{
    // The child does not get this entity's connection here; that comes with SetConnection once the
    // tree is complete.
    if (child) children_.push_back(std::move(child));
}

void TGRS1LinkedEntity::SetConnection(TConnection* connection)
{
    connection_ = connection;
    // Each child passes it on to its own children, so one call on the root reaches the whole tree
    // as it stands. Children added later are not covered. The connection is only pointed to, not
    // owned.
    for (const ILinkedEntityPtr& child : children_) child->SetConnection(connection);
}

// Fetches on first use and then answers from record_ until a refresh is asked for. The result
// belongs to record_, so a pointer from an earlier call must not be kept across a refresh that
// succeeds.
TMARCRec* TGRS1LinkedEntity::GetRecord(bool refresh)
{
    if (record_ && !refresh) return record_->GetMARCRecord();
    // With no connection or no id nothing can be fetched; a copy from earlier is still returned,
    // even for a refresh.
    if (!connection_ || recordId_ < 0) return record_ ? record_->GetMARCRecord() : nullptr;
    // The record is taken out of its search and the search let go at once:
    // a search kept per node would use up the server's result sets.
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 1, kBibIdUse, std::to_string(recordId_));
    // Only a refresh names an element set; the first fetch leaves the request as it is. Like the
    // filters, it has to be in place before the search runs.
    if (refresh) search->GetPresentRequest().SetElementSetName("FA");
    ApplyActiveFilters(*connection_, *search);
    search->Execute();
    // Extracting hands the record over to found, which is why the search can be dropped on the
    // next line.
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    search.reset();
    // A search that finds nothing, or a record without MARC data, leaves the earlier copy in
    // place.
    if (!found || !found->GetMARCRecord()) return record_ ? record_->GetMARCRecord() : nullptr;
    record_ = std::move(found);
    return record_->GetMARCRecord();
}

TGRS1LinkedWork::TGRS1LinkedWork(const TXarTaggedElement& element) : TGRS1LinkedEntity(lkWork, element)
{
    SetDisplayText(JoinDisplayParts({Title(), Text(kSecondPartTag)}));
}

TGRS1LinkedBib::TGRS1LinkedBib(const TXarTaggedElement& element) : TGRS1LinkedEntity(lkBib, element)
{
    SetDisplayText(JoinDisplayParts({Title(), Text(kSecondPartTag)}));
}

TGRS1LinkedManifestation::TGRS1LinkedManifestation(const TXarTaggedElement& element)
    : TGRS1LinkedEntity(lkManifestation, element)
{
    std::vector<std::string> parts{Title(), Text(kManifestationSecondPartTag)};
    for (const std::string& text : Texts(kManifestationTextTag)) parts.push_back(text);
    // In MARC, types 'i' and 'j' are sound recordings; only they show the additional texts, after
    // the common ones. The base constructor has already read the type.
    if (GetRecordType() == 'i' || GetRecordType() == 'j')
        for (const std::string& text : Texts(kSoundManifestationTextTag)) parts.push_back(text);
    SetDisplayText(JoinDisplayParts(parts));
}

TGRS1LinkedExpression::TGRS1LinkedExpression(const TXarTaggedElement& element)
    : TGRS1LinkedEntity(lkExpression, element)
{
    std::vector<std::string> name = Texts(kNamePartTag);
    // Without name parts the entity is named after its record type and bibliographic level, so the
    // text does not have to begin with the language.
    if (name.empty()) name.push_back(EntityTypeName(GetRecordType(), GetBibLevel()));
    const std::string code = Text(kLanguageTag);
    // An empty code is not looked up; it gives an empty part, which is dropped when the parts are
    // joined.
    const std::string language = code.empty() ? "" : LanguageName(code);
    const std::vector<std::string> components = Texts(kComponentPartTag);
    std::vector<std::string> parts;
    const auto add = [&parts](const std::vector<std::string>& texts) {
        parts.insert(parts.end(), texts.begin(), texts.end());
    };
    const char type = GetRecordType();
    // Bibliographic levels 'a' and 'b' are component parts in MARC. Their component texts take the
    // place of the name; when there are none, the record type decides below as for other records.
    if ((GetBibLevel() == 'a' || GetBibLevel() == 'b') && !components.empty()) {
        add(components);
        parts.push_back(language);
    } else if (type == 'a') {
        add(name);
        parts.push_back(language);
        parts.push_back(Text(kFurtherPartTag));
        // A missing form of item is looked up as a blank code, not skipped. With name "Text",
        // language "English", no further part and a form named "Large print", the result is "Text
        // - English - Large print".
        const TXarTaggedElement* form = FirstChild(element, kFormOfItemTag);
        parts.push_back(FormOfItemName(std::string(1, FirstCharOf(form, ' '))));
    } else if (type == 'c' || type == 'd' || type == 'i' || type == 'j') {
        add(name);
        // For notated music and sound recordings the music texts stand between the name and the
        // language.
        add(Texts(kMusicTextTag));
        parts.push_back(language);
    } else {
        add(name);
        parts.push_back(language);
    }
    SetDisplayText(JoinDisplayParts(parts));
}

bool TGRS1LinkedExpression::LessThan(const ILinkedEntity& other) const
{
    // Puts expressions ahead of every other kind. Among themselves they are compared by display
    // text character by character, so capitals come before small letters.
    if (other.GetKind() != lkExpression) return true;
    return GetDisplayText() < other.GetDisplayText();
}

// ---------------------------------------------------------------------------

namespace {

// Builds the entity of its class from the element, then lets the child
// creator of the element's tag add the children.
template <class TEntity, int Tag>
class TEntityCreatorOf : public TObject, public IEntityCreator {
public:
    ILinkedEntityPtr Create(const TXarTaggedElement& element, const TLinkedCreatorFactory& factory) const override
    {
        auto entity = std::make_shared<TEntity>(element);
        // Which children are followed depends on the factory's schema, not on the entity class.
        // The recursion ends where the factory has no child creator for the tag or the element has
        // no matching children.
        if (IChildCreatorPtr children = factory.GetChildCreator(Tag)) children->AddChildren(*entity, element, factory);
        return entity;
    }
};

class TWorkCreator : public TEntityCreatorOf<TGRS1LinkedWork, lkWork> {};
class TExpressionCreator : public TEntityCreatorOf<TGRS1LinkedExpression, lkExpression> {};
class TManifestationCreator : public TEntityCreatorOf<TGRS1LinkedManifestation, lkManifestation> {};
// The tag and the kind differ here: elements are found under lkLinkedBibTag, while the entity made
// from them reports lkBib.
class TLinkedBibCreator : public TEntityCreatorOf<TGRS1LinkedBib, lkLinkedBibTag> {};

// The children of one kind directly under the element, in order.
template <int Tag>
class TChildCreatorOf : public TObject, public IChildCreator {
public:
    void AddChildren(ILinkedEntity& parent, const TXarTaggedElement& element,
                     const TLinkedCreatorFactory& factory) const override
    {
        // Creators hold no state, so one is enough for all the siblings.
        const IEntityCreatorPtr creator = factory.GetCreator(Tag);
        if (!creator) return;
        for (int i = 0; i < element.GetChildCount(); ++i)
            if (IsTag(*element.GetChild(i), Tag)) parent.AddChild(creator->Create(*element.GetChild(i), factory));
    }
};

class TChildWorkCreator : public TChildCreatorOf<lkWork> {};
class TChildExpressionCreator : public TChildCreatorOf<lkExpression> {};
class TChildManifestationCreator : public TChildCreatorOf<lkManifestation> {};
class TChildBibCreator : public TChildCreatorOf<lkLinkedBibTag> {};

// Its creators in order.
class TChildMultiCreator : public TObject, public IChildCreator {
public:
    explicit TChildMultiCreator(std::vector<IChildCreatorPtr> creators) : creators_(std::move(creators)) {}
    void AddChildren(ILinkedEntity& parent, const TXarTaggedElement& element,
                     const TLinkedCreatorFactory& factory) const override
    {
        // Children are grouped by creator and not by their place in the element: with works first
        // in the list, all child works come before the expressions, even if the reply mixes them.
        for (const IChildCreatorPtr& creator : creators_) creator->AddChildren(parent, element, factory);
    }

private:
    std::vector<IChildCreatorPtr> creators_;
};

}  // namespace

IEntityCreatorPtr TLinkedCreatorFactory::GetCreator(int kind) const
{
    // The kinds are the element tags themselves, so the tag of a top element can be passed
    // straight in. An unknown tag gives null, which CreateTree turns into its error.
    switch (kind) {
    case lkWork: return std::make_shared<TWorkCreator>();
    case lkExpression: return std::make_shared<TExpressionCreator>();
    case lkManifestation: return std::make_shared<TManifestationCreator>();
    case lkLinkedBibTag: return std::make_shared<TLinkedBibCreator>();
    default: return nullptr;
    }
}

IChildCreatorPtr TLinkedCreatorFactory::GetChildCreator(int kind) const
{
    // The reverse schema climbs from a manifestation to its expressions, from there to their
    // works, and on to the works above those.
    if (schema_ == kLinkedReverseSchema) {
        switch (kind) {
        case lkWork:
        case lkExpression: return std::make_shared<TChildWorkCreator>();
        case lkManifestation: return std::make_shared<TChildExpressionCreator>();
        default: return nullptr;
        }
    }
    // The normal schema descends: works to works and expressions, expressions to manifestations,
    // linked bibs to linked bibs. Manifestations have no entry and so are leaves.
    switch (kind) {
    case lkWork:
        return std::make_shared<TChildMultiCreator>(
            std::vector<IChildCreatorPtr>{std::make_shared<TChildWorkCreator>(), std::make_shared<TChildExpressionCreator>()});
    case lkExpression: return std::make_shared<TChildManifestationCreator>();
    case lkLinkedBibTag: return std::make_shared<TChildBibCreator>();
    default: return nullptr;
    }
}

ILinkedEntityPtr TLinkedEntityFactory::CreateTree(const TXarTaggedElement& root, const std::string& schema)
{
    const TXarTaggedElement* top = nullptr;
    if (schema == kLinkedNormalSchema) {
        top = FirstChild(root, lkWork);
        // A linked bib is the top only when the reply has no work at its root.
        if (!top) top = FirstChild(root, lkLinkedBibTag);
    } else if (schema == kLinkedReverseSchema) {
        top = FirstChild(root, lkManifestation);
    }
    const TLinkedCreatorFactory factory(schema);
    // FirstChild matches integer tags only, so AsInteger has an integer to read here.
    const IEntityCreatorPtr creator = top ? factory.GetCreator(top->GetTagValue().AsInteger()) : nullptr;
    // An unknown schema and a known one without its expected top element both arrive here with no
    // creator.
    if (!creator) throw ELinkedFactoryError(kUnknownRootText);
    return creator->Create(*top, factory);
}

// ---------------------------------------------------------------------------

TLinkedBibRecord::TLinkedBibRecord(std::string recordSyntax, TBERValue elementList)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList))
{
    BuildTree();
}

TLinkedBibRecord::TLinkedBibRecord(std::string recordSyntax, TBERValue elementList,
                                   std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    BuildTree();
}

TLinkedBibRecord::~TLinkedBibRecord() = default;

void TLinkedBibRecord::BuildTree()
{
    // A tree that cannot be built leaves the record without one; the view
    // shows the reason in its place.
    try {
        root_ = TLinkedEntityFactory::CreateTree(*GetRoot(), GetSchemaIdentifier());
        treeError_.clear();
        // An owner that is not a connection, or none yet, gives null; the tree then shows its
        // texts but cannot fetch records.
        root_->SetConnection(dynamic_cast<TConnection*>(GetOwner()));
    } catch (const ELinkedFactoryError& e) {
        // Only the factory's own error is turned into treeError_; other exceptions go on to the
        // caller.
        root_.reset();
        treeError_ = e.what();
    }
}

ILinkedEntityPtr TLinkedBibRecord::GetRootEntity()
{
    // A failed build is tried again on each call, and the result is still null when it fails
    // again.
    if (!root_) BuildTree();
    return root_;
}

void TLinkedBibRecord::SetOwner(TObject* owner)
{
    TXarGenericRecord::SetOwner(owner);
    // The tree is built during construction, when the owner may not be set yet, so the connection
    // is handed down again here.
    if (root_) root_->SetConnection(dynamic_cast<TConnection*>(owner));
}

TPartialPtr<TLinkedBibRecord> FetchLinkedRecord(TConnection& connection, int recordId, bool reverse)
{
    // The direction is chosen by the database searched; how the tree is then built follows from
    // the schema of the record that comes back.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection),
                                                        reverse ? "DEFAULT-REVERSEFRBR" : "DEFAULT-LINKED", 1, kBibIdUse,
                                                        std::to_string(recordId));
    ApplyActiveFilters(connection, *search);
    search->Execute();
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    search.reset();
    // Checked while found still owns the record: nothing found and a record of another class both
    // return null, and the latter is freed by found. Ownership is released only after the class is
    // known.
    if (!dynamic_cast<TLinkedBibRecord*>(found.get())) return nullptr;
    return TPartialPtr<TLinkedBibRecord>(static_cast<TLinkedBibRecord*>(found.release()));
}

void RegisterLinkedRecordClasses()
{
    // Both schemas use the same class, since CreateTree tells them apart by the record's schema
    // identifier.
    RegisterSchemaRecordClassOf<TLinkedBibRecord>(kLinkedNormalSchema);
    RegisterSchemaRecordClassOf<TLinkedBibRecord>(kLinkedReverseSchema);
}

}  // namespace halvex
