#pragma once
// Reads BER element trees written as XML: an element with a start and an end
// tag is a constructed BER element, an empty-element tag a primitive, each
// outermost element one tree. Attributes: "tag" (decimal; not a number gives
// -1), "class" ("context" for context-specific, else universal), on
// primitives "type" (integer, string, oid, biginteger, null, bitstring,
// boolean, hex) and "value". An attribute an element leaves out keeps the
// value the element before gave. Type "hex" holds octets as hex digit pairs
// (white space ignored), for record octets XML cannot carry (0x1D-0x1F).
// A primitive of another type is skipped, as is one outside any element.
//
// The file is parsed without network access, entity substitution or DTD
// loading; a document type declaration is refused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TBERTag;

class IBERWrapper : public virtual IInterface {
public:
    virtual const TBERTag& GetTag() = 0;
};
using IBERWrapperPtr = std::shared_ptr<IBERWrapper>;

class TBERWrapper : public IBERWrapper {
public:
    explicit TBERWrapper(std::unique_ptr<TBERTag> tag);
    ~TBERWrapper() override;
    const TBERTag& GetTag() override { return *tag_; }

private:
    std::unique_ptr<TBERTag> tag_;
};

class IBERBuilder : public virtual IInterface {
public:
    // The tree completed by the last EndConstructed (taken over by the
    // wrapper); nullptr when none is complete.
    virtual IBERWrapperPtr GetRoot() = 0;
    virtual void BeginConstructed(std::uint8_t tagClass, std::int64_t tag) = 0;
    virtual bool IsComplete() = 0;
    // Raises EConvertError for an "integer", "biginteger" or "hex" value that does not read.
    virtual void AddPrimitive(std::uint8_t tagClass, const std::string& typeName, const std::string& value,
                              std::int64_t tag) = 0;
    virtual void EndConstructed() = 0;
};

class TBERBuilder : public IBERBuilder {
public:
    TBERBuilder();
    ~TBERBuilder() override;
    IBERWrapperPtr GetRoot() override;
    void BeginConstructed(std::uint8_t tagClass, std::int64_t tag) override;
    bool IsComplete() override { return open_.empty(); }
    void AddPrimitive(std::uint8_t tagClass, const std::string& typeName, const std::string& value,
                      std::int64_t tag) override;
    void EndConstructed() override;

private:
    std::unique_ptr<TBERTag> root_;    // the outermost element being built or just completed
    std::vector<TBERTag*> open_;       // the constructed elements not yet ended
};

class IBERXMLHandler : public virtual IInterface {
public:
    // The trees of the file in file order. Raises EFileError when the file
    // cannot be read or is not well-formed XML.
    virtual std::vector<IBERWrapperPtr> ReadFile(const std::string& fileName) = 0;
};

class TBERXMLHandler : public IBERXMLHandler {
public:
    std::vector<IBERWrapperPtr> ReadFile(const std::string& fileName) override;
};

class TBERXMLHandlerFactory {
public:
    static std::shared_ptr<IBERXMLHandler> CreateHandler();
};

// The octets of hex digit pairs (white space ignored); EConvertError otherwise.
std::string HexToOctets(const std::string& hex);

}  // namespace halvex
