#pragma once
// EDIFACT syntax of our own: an interchange (UNA advice, UNB ... UNZ) of
// messages (UNH ... UNT) of segments of elements of components. Reading checks
// the counts and references of the trailers; writing computes them. What the
// segments mean is left to the callers.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace halvex::edifact {

// The six characters of the service string advice; a blank release character
// means none is used.
struct TServiceCharacters {
    char component = ':';
    char element = '+';
    char decimal = '.';
    char release = '?';
    char reserved = ' ';
    char terminator = '\'';
    bool operator==(const TServiceCharacters&) const = default;
};

// An element is its components; a simple element has one.
using TElement = std::vector<std::string>;

struct TSegment {
    std::string tag;
    std::vector<TElement> elements;  // the elements after the tag

    // The component's text, empty when the segment has no such element or component.
    std::string Value(std::size_t element, std::size_t component = 0) const;
    bool operator==(const TSegment&) const = default;
};

struct TMessage {
    std::string reference;               // UNH 0062, repeated in UNT
    TElement identifier;                 // UNH S009, e.g. ORDERS:D:96A:UN:EAN008
    std::vector<TSegment> segments;      // between UNH and UNT
    std::vector<TElement> headerExtra;   // UNH elements after S009, kept as read

    const std::string& Type() const;     // the first component of S009
    bool operator==(const TMessage&) const = default;
};

struct TInterchange {
    TServiceCharacters characters;
    bool withAdvice = true;              // the UNA segment read or to be written
    // UNB's elements: S001 syntax, S002 sender, S003 recipient, S004 date and
    // time, 0020 control reference, then any others.
    std::vector<TElement> header;
    std::vector<TMessage> messages;

    std::string ControlReference() const;
    bool operator==(const TInterchange&) const = default;
};

// A fault in an interchange, naming the segment by its place (UNB is 1, the
// advice is not counted) and its tag.
class TEdifactError : public std::runtime_error {
public:
    TEdifactError(std::size_t segmentNumber, std::string tag, const std::string& problem);
    std::size_t SegmentNumber() const { return segmentNumber_; }
    const std::string& Tag() const { return tag_; }
    const std::string& Problem() const { return problem_; }

private:
    std::size_t segmentNumber_;
    std::string tag_;
    std::string problem_;
};

// The segments of a text as they stand, release characters resolved; line
// ends between segments are skipped, as vendors' files have them.
std::vector<TSegment> ReadSegments(std::string_view text, TServiceCharacters* characters = nullptr,
                                   bool* withAdvice = nullptr);

TInterchange ReadInterchange(std::string_view text);

// The interchange with its UNT and UNZ counts and references made from the
// messages and the header; a line end after each segment when asked.
std::string WriteInterchange(const TInterchange& interchange, bool lineEnds = false);

// One segment's text with the release character before every service character.
std::string WriteSegment(const TSegment& segment, const TServiceCharacters& characters);

}  // namespace halvex::edifact
