#pragma once
// Linked-record trees: the GRS-1 record the server returns for a record of
// a hierarchy (schema .24.5 the normal view from the top, .24.26 the reverse
// view from a manifestation up to its works), and the tree of linked
// entities a factory builds from it. Every element has tag type 4:
//   1 work, 2 expression, 3 manifestation, 4 linked bibliographic record
//   (nested); 5 record id, 6 type of record, 7 bibliographic level, 8 form
//   of item, 9 title, 10 second part (work, bib), 11 language, 12 a further
//   part (text expressions), 13 component parts, 14 music and sound texts,
//   15 manifestation texts, 16 those shown for sound and music only, 17 the
//   manifestation's second part, 19 level below the parent, 20 expression
//   name parts.
// Entities read their display texts when they are made; a parent holds its
// children in the order the server sent them.
//
// A record whose root cannot be found (or has a tag no creator knows) keeps
// no tree: GetRootEntity is nullptr and GetTreeError says why, so the view
// can show the text instead of losing the record.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "utilities/exceptions.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCRec;

inline constexpr const char* kLinkedNormalSchema = "1.2.840.10003.13.1000.24.5";
inline constexpr const char* kLinkedReverseSchema = "1.2.840.10003.13.1000.24.26";
inline constexpr const char* kUnknownRootText = "Linked Factory: unknown root tag value";

HALVEX_EXCEPTION(ELinkedFactoryError, Exception);

// GetKind; the element tags are the kinds, with 4 for a linked bib.
enum TLinkedEntityKind : int { lkBib = 0, lkWork = 1, lkExpression = 2, lkManifestation = 3, lkLinkedBibTag = 4 };

class ILinkedEntity;
using ILinkedEntityPtr = std::shared_ptr<ILinkedEntity>;
using TLinkedEntityList = std::vector<ILinkedEntityPtr>;

class ILinkedEntity : public virtual IInterface {
public:
    virtual int GetKind() const = 0;
    // In the order they were added.
    virtual const TLinkedEntityList& GetChildren() const = 0;
    // The entity's full record, fetched on first use (or again with
    // refresh); nullptr when it cannot be found. The entity keeps it.
    virtual TMARCRec* GetRecord(bool refresh) = 0;
    virtual bool LessThan(const ILinkedEntity& other) const = 0;
    virtual std::string GetDisplayText() const = 0;
    virtual TConnection* GetConnection() const = 0;
    virtual int GetRecordId() const = 0;
    virtual int GetLevel() const = 0;
    virtual void AddChild(ILinkedEntityPtr child) = 0;
    // The connection the tree's records are fetched on (the linked record's).
    virtual void SetConnection(TConnection* connection) = 0;
};

// The captions the display texts borrow from other modules; each default
// asks the program's module.
struct TLinkedEntityNames {
    // "Text/Monograph" for a type of record and bibliographic level.
    std::function<std::string(char recordType, char bibLevel)> EntityTypeName;
    std::function<std::string(const std::string& code)> LanguageName;
    std::function<std::string(const std::string& code)> FormOfItemName;
    // The title of an entity without one ("NO TITLE").
    std::function<std::string()> NoTitle;
};
// Replaces the captions (tests); an empty function keeps the default.
void SetLinkedEntityNames(TLinkedEntityNames names);

class TGRS1LinkedEntity : public TObject, public ILinkedEntity {
public:
    TGRS1LinkedEntity(int kind, const TXarTaggedElement& element);
    ~TGRS1LinkedEntity() override;

    int GetKind() const override { return kind_; }
    const TLinkedEntityList& GetChildren() const override { return children_; }
    TMARCRec* GetRecord(bool refresh) override;
    bool LessThan(const ILinkedEntity&) const override { return false; }
    std::string GetDisplayText() const override { return displayText_; }
    TConnection* GetConnection() const override { return connection_; }
    int GetRecordId() const override { return recordId_; }
    int GetLevel() const override { return level_; }
    void AddChild(ILinkedEntityPtr child) override;
    void SetConnection(TConnection* connection) override;

    char GetRecordType() const { return recordType_; }
    char GetBibLevel() const { return bibLevel_; }

protected:
    // Texts of the element's children with this tag, in order (trimmed,
    // empty ones left out).
    std::vector<std::string> Texts(int tag) const;
    std::string Text(int tag) const;
    // The title (9), or the no-title caption.
    std::string Title() const;
    void SetDisplayText(std::string text) { displayText_ = std::move(text); }

private:
    int kind_;
    const TXarTaggedElement* element_;  // only while the entity is made
    int recordId_ = -1;
    char recordType_ = 'a';
    char bibLevel_ = 'm';
    int level_ = 0;
    std::string displayText_;
    TConnection* connection_ = nullptr;
    TLinkedEntityList children_;
    TPartialPtr<TXarRecord> record_;
};

class TGRS1LinkedWork : public TGRS1LinkedEntity {
public:
    explicit TGRS1LinkedWork(const TXarTaggedElement& element);
};

class TGRS1LinkedExpression : public TGRS1LinkedEntity {
public:
    explicit TGRS1LinkedExpression(const TXarTaggedElement& element);
    // Before any other kind, and before an expression with a greater text.
    bool LessThan(const ILinkedEntity& other) const override;
};

class TGRS1LinkedManifestation : public TGRS1LinkedEntity {
public:
    explicit TGRS1LinkedManifestation(const TXarTaggedElement& element);
};

class TGRS1LinkedBib : public TGRS1LinkedEntity {
public:
    explicit TGRS1LinkedBib(const TXarTaggedElement& element);
};

// Entity texts joined: each part trimmed, empty parts left out, " - " between.
std::string JoinDisplayParts(const std::vector<std::string>& parts);

// A stable sort by LessThan: entities that compare equal keep their order.
TLinkedEntityList SortLinkedEntities(TLinkedEntityList entities);

// ---------------------------------------------------------------------------
// Factories.

class TLinkedCreatorFactory;

class IEntityCreator : public virtual IInterface {
public:
    virtual ILinkedEntityPtr Create(const TXarTaggedElement& element, const TLinkedCreatorFactory& factory) const = 0;
};
using IEntityCreatorPtr = std::shared_ptr<const IEntityCreator>;

class IChildCreator : public virtual IInterface {
public:
    virtual void AddChildren(ILinkedEntity& parent, const TXarTaggedElement& element,
                             const TLinkedCreatorFactory& factory) const = 0;
};
using IChildCreatorPtr = std::shared_ptr<const IChildCreator>;

// The creators of one view: which entity each tag makes (TWorkCreator,
// TExpressionCreator, TManifestationCreator, TLinkedBibCreator) and which
// children each kind of parent takes (TChildWorkCreator ... TChildBibCreator,
// and TChildMultiCreator running several in order).
class TLinkedCreatorFactory : public TObject {
public:
    explicit TLinkedCreatorFactory(std::string schema) : schema_(std::move(schema)) {}
    const std::string& GetSchema() const { return schema_; }
    // kind 1 to 4 (the element tags); nullptr for any other.
    IEntityCreatorPtr GetCreator(int kind) const;
    // nullptr when that parent takes no children in this view.
    IChildCreatorPtr GetChildCreator(int kind) const;

private:
    std::string schema_;
};

class TLinkedEntityFactory {
public:
    // The root entity of the record's tree; ELinkedFactoryError
    // kUnknownRootText when there is no root element or no creator for it.
    static ILinkedEntityPtr CreateTree(const TXarTaggedElement& root, const std::string& schema);
};

// ---------------------------------------------------------------------------

class TLinkedBibRecord : public TXarGenericRecord {
public:
    TLinkedBibRecord(std::string recordSyntax, TBERValue elementList);
    TLinkedBibRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TLinkedBibRecord() override;

    // Built on demand when missing; nullptr when the tree cannot be built.
    ILinkedEntityPtr GetRootEntity();
    // Why there is no tree; empty when there is one.
    const std::string& GetTreeError() const { return treeError_; }
    // The tree's entities fetch their records on the owner's connection.
    void SetOwner(TObject* owner) override;

private:
    void BuildTree();

    ILinkedEntityPtr root_;
    std::string treeError_;
};

// The linked record of a title from "DEFAULT-LINKED" (or, reverse,
// "DEFAULT-REVERSEFRBR") with the connection's active search filters;
// nullptr when the server finds none. The record is bound to the connection.
TPartialPtr<TLinkedBibRecord> FetchLinkedRecord(TConnection& connection, int recordId, bool reverse);

// The connection's OPAC search filters on the search, when the user chose
// to use them.
class TAPISearch;
void ApplyActiveFilters(TConnection& connection, TAPISearch& search);

// Joins TLinkedBibRecord to the schema table for both views. Idempotent.
void RegisterLinkedRecordClasses();

}  // namespace halvex
