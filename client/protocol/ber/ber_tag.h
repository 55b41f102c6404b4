#pragma once
// BER (X.690) elements: identifier and length octets, the whole-element test
// of the receive loop, and TBERTag, an element tree that is either built from
// values (and owns them) or read from a buffer (a view that copies nothing).
// Positions are 0-based octet offsets.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

enum : uint8_t {
    BER_UNIVERSAL = 0,
    BER_APPLICATION = 1,
    BER_CONTEXT = 2,
    BER_PRIVATE = 3,
};

enum : uint32_t {
    BER_BOOLEAN = 1,
    BER_INTEGER = 2,
    BER_BITSTRING = 3,
    BER_OCTETSTRING = 4,
    BER_NULL = 5,
    BER_OID = 6,
    BER_OBJECTDESCRIPTOR = 7,
    BER_EXTERNAL = 8,
    BER_SEQUENCE = 16,
    BER_VISIBLESTRING = 26,
    BER_GENERALSTRING = 27,
};

// Limits against a hostile or broken peer.
struct TBERLimits {
    size_t MaxPDUSize = 64u * 1024u * 1024u;  // octets of one whole element
    int MaxDepth = 100;                        // nested constructed elements
    size_t MaxElements = 1000000;              // elements in one decoded PDU
};
const TBERLimits& GetBERLimits();
void SetBERLimits(const TBERLimits& limits);

// Identifier octets at pos; false when they run past the end. A tag number
// above 2^31-1 raises EBERError.
bool ReadIdentifier(std::string_view buffer, size_t& pos, uint32_t& tagNumber,
                    bool& constructed, uint8_t& tagClass);
// Length octets at pos; -1 for the indefinite form; false when they run past
// the end. More than four length octets or a length of 2^31 or more raise
// EBERError.
bool ReadLength(std::string_view buffer, size_t& pos, int32_t& length);
std::string EncodeIdentifier(uint32_t tagNumber, uint8_t tagClass, bool constructed);
std::string EncodeLength(int32_t length);
// Appends to out (the writers' fast path).
void AppendIdentifier(std::string& out, uint32_t tagNumber, uint8_t tagClass, bool constructed);
void AppendLength(std::string& out, size_t length);

// Steps over one whole element at pos; false when it is not all present.
bool SkipElement(std::string_view buffer, size_t& pos, size_t& totalLength);
// Steps over nested elements up to and past the end-of-contents octets.
bool FindEndOfContents(std::string_view buffer, size_t& pos, size_t& endPos);
// True when the buffer holds one whole element from its first octet.
// totalLength: the element's length; when incomplete, the length it will
// have once known (a definite outer length), else -1.
bool BERElementComplete(std::string_view buffer, int64_t& totalLength);

// The receive loop's completeness test, resumable: the buffer grows between
// calls (same prefix) and each octet is looked at about once, however small
// the chunks. Malformed octets raise EBERError.
class TBERScanner {
public:
    TBERScanner();
    explicit TBERScanner(const TBERLimits& limits);

    bool Scan(std::string_view buffer);
    // The whole element's length once known, else -1.
    int64_t GetTotalLength() const { return total_; }
    void Reset();

private:
    TBERLimits limits_;
    bool started_ = false;
    size_t pos_ = 0;
    int depth_ = 0;
    int64_t total_ = -1;
};

class TBERTag {
public:
    ~TBERTag();
    TBERTag(const TBERTag&) = delete;
    TBERTag& operator=(const TBERTag&) = delete;

    static std::unique_ptr<TBERTag> CreateBoolean(uint32_t tagNumber, bool value, uint8_t tagClass = BER_UNIVERSAL);
    static std::unique_ptr<TBERTag> CreateInteger(uint32_t tagNumber, int32_t value, uint8_t tagClass = BER_UNIVERSAL);
    static std::unique_ptr<TBERTag> CreateInt64(uint32_t tagNumber, int64_t value, uint8_t tagClass = BER_UNIVERSAL);
    static std::unique_ptr<TBERTag> CreateBitString(uint32_t tagNumber, std::string_view bits, uint8_t tagClass = BER_UNIVERSAL);
    static std::unique_ptr<TBERTag> CreateString(uint32_t tagNumber, std::string_view text, uint8_t tagClass = BER_UNIVERSAL);
    static std::unique_ptr<TBERTag> CreateNull(uint32_t tagNumber, uint8_t tagClass = BER_UNIVERSAL);
    static std::unique_ptr<TBERTag> CreateOID(uint32_t tagNumber, std::string_view dotted, uint8_t tagClass = BER_UNIVERSAL);
    static std::unique_ptr<TBERTag> CreateBigInt(uint32_t tagNumber, std::string_view decimal, uint8_t tagClass = BER_UNIVERSAL);
    static std::unique_ptr<TBERTag> CreateConstructed(uint32_t tagNumber, uint8_t tagClass = BER_UNIVERSAL);
    // The element at pos with its descendants, as a view of buffer (which
    // must outlive the tree); pos ends past the element.
    static std::unique_ptr<TBERTag> CreateBERTree(std::string_view buffer, size_t& pos);

    uint32_t GetTagNumber() const { return tagNumber_; }
    uint8_t GetTagClass() const { return tagClass_; }
    bool IsConstructed() const { return constructed_; }
    int32_t GetLength() const { return length_; }
    bool GetOwnsData() const { return ownsData_; }
    TBERTag* GetNextSibling() const { return nextSibling_; }
    std::string_view GetData() const { return data_; }

    void AddChild(std::unique_ptr<TBERTag> child);
    size_t ChildCount() const { return children_.size(); }
    TBERTag* Children(size_t index) const;
    TBERTag* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }

    std::string EncodedData() const;
    int32_t GetInteger() const;
    int64_t GetInt64() const;
    std::string GetString() const;
    std::string GetOID() const;
    std::string GetBigInt() const;
    std::string GetBitString() const;

private:
    TBERTag(uint32_t tagNumber, uint8_t tagClass, bool constructed);
    static std::unique_ptr<TBERTag> Primitive(uint32_t tagNumber, uint8_t tagClass, std::string content);
    static std::unique_ptr<TBERTag> ReadTree(std::string_view buffer, size_t& pos, size_t end, int depth, size_t& count);
    void AppendEncoding(std::string& out) const;

    uint32_t tagNumber_;
    uint8_t tagClass_;
    bool constructed_;
    bool ownsData_ = true;
    int32_t length_ = -1;
    std::vector<std::unique_ptr<TBERTag>> children_;
    TBERTag* nextSibling_ = nullptr;
    std::string owned_;
    std::string_view data_;
};

// Content octet forms shared by TBERTag and the codec.
std::string EncodeIntegerContent(int64_t value);
// Two's-complement content to a 32-bit value; EBERError when it does not fit
// or is empty.
int32_t DecodeInt32Content(std::string_view content);
int64_t DecodeInt64Content(std::string_view content);
std::string EncodeBitStringContent(std::string_view bits);
std::string DecodeBitStringContent(std::string_view content);
std::string EncodeOIDContent(std::string_view dotted);
std::string DecodeOIDContent(std::string_view content);
void AppendOIDText(std::string& out, std::string_view content);

}  // namespace halvex
