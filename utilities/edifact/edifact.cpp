/*
 * Turns EDIFACT text into segments and messages and back. ReadSegments splits the text by the
 * service characters and resolves releases; ReadInterchange runs over its result once, groups the
 * segments into messages and checks each trailer against what was really read. Writing goes the
 * other way: WriteInterchange builds the service segments itself and sends every segment through
 * WriteSegment, which escapes the values. The service characters travel inside TInterchange, so an
 * interchange is written with the ones it was read with. Faults found in reading raise
 * TEdifactError with the segment's place, while a value that cannot be escaped raises
 * std::invalid_argument.
 */
#include "utilities/edifact/edifact.h"

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvex::edifact {

namespace {

std::string ErrorText(std::size_t number, const std::string& tag, const std::string& problem) {
    return "Segment " + std::to_string(number) + " (" + (tag.empty() ? "no tag" : tag) + "): " + problem;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool ValidTag(const std::string& tag) {
    if (tag.size() != 3) return false;
    // The cast matters: the character tests are undefined for negative values, which a plain char
    // can hold for bytes above 127.
    for (char c : tag)
        if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A count or reference element read as a number; -1 when it is not one.
long long CountValue(const std::string& text) {
    // Twelve digits at most keep the sum well inside a long long. Leading zeros are accepted, so
    // "0027" reads as 27, while a sign or a blank gives -1.
    if (text.empty() || text.size() > 12) return -1;
    long long value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Puts the release character before each service character of the value, so with the defaults
// O'Brien becomes O?'Brien. The decimal mark is not escaped, as the reader does not split on it.
void AppendEscaped(std::string& out, const std::string& value, const TServiceCharacters& ch) {
    for (char c : value) {
        // A blank release or reserved character means "not in use". Without these tests every
        // ordinary space in a text would count as special.
        const bool special = c == ch.component || c == ch.element || c == ch.terminator ||
                             (ch.release != ' ' && c == ch.release) ||
                             (ch.reserved != ' ' && c == ch.reserved);
        if (special) {
            if (ch.release == ' ')
                throw std::invalid_argument("EDIFACT value \"" + value +
                                            "\" holds a service character and no release character is set");
            out += ch.release;
        }
        out += c;
    }
}

}  // namespace

// A missing element and an empty one look the same to the caller. The trailer checks rely on this:
// a trailer without the expected element fails the comparison instead of reading past the end.
std::string TSegment::Value(std::size_t element, std::size_t component) const {
    if (element >= elements.size() || component >= elements[element].size()) return {};
    return elements[element][component];
}

const std::string& TMessage::Type() const {
    // The method returns a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return identifier.empty() ? none : identifier.front();
}

std::string TInterchange::ControlReference() const {
    return header.size() > 4 && !header[4].empty() ? header[4].front() : std::string();
}

// The base class is initialised before the members, so the message is built from the tag before
// the tag is moved away.
TEdifactError::TEdifactError(std::size_t segmentNumber, std::string tag, const std::string& problem)
    : std::runtime_error(ErrorText(segmentNumber, tag, problem)),
      segmentNumber_(segmentNumber),
      tag_(std::move(tag)),
      problem_(problem) {}

std::vector<TSegment> ReadSegments(std::string_view text, TServiceCharacters* characters, bool* withAdvice) {
    TServiceCharacters ch;
    std::size_t pos = 0;
    while (pos < text.size() && IsLineEnd(text[pos])) ++pos;
    const bool advice = text.substr(pos, 3) == "UNA";
    if (advice) {
        // The advice is exactly nine characters, the three letters and six service characters, as
        // in UNA:+.? ' with its terminator. It is reported as segment 0 because numbering starts
        // at UNB.
        if (text.size() - pos < 9) throw TEdifactError(0, "UNA", "the service string advice is cut short");
        ch.component = text[pos + 3];
        ch.element = text[pos + 4];
        ch.decimal = text[pos + 5];
        ch.release = text[pos + 6];
        ch.reserved = text[pos + 7];
        ch.terminator = text[pos + 8];
        pos += 9;
    }
    // Both results are handed out before the segments are parsed, so they are set even if a later
    // segment raises.
    if (characters) *characters = ch;
    if (withAdvice) *withAdvice = advice;

    std::vector<TSegment> segments;
    TSegment current;
    TElement element;
    std::string value;
    bool any = false;  // the current segment has begun
    // Closes the running component and element. The clear calls after the moves are needed, since
    // a moved-from string or vector has no promised content and both are reused for the next
    // element.
    auto endElement = [&] {
        element.push_back(std::move(value));
        value.clear();
        if (current.tag.empty() && current.elements.empty() && element.size() >= 1) {
            // The first element names the segment; its further components
            // (an occurrence in later syntax versions) are kept as an element.
            current.tag = element.front();
            if (element.size() > 1) current.elements.push_back(TElement(element.begin() + 1, element.end()));
        } else {
            current.elements.push_back(std::move(element));
        }
        element.clear();
    };
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        // Line ends are dropped only before a segment begins; inside one they are part of the
        // value. Anything else between segments, even a blank, begins a segment.
        if (!any && IsLineEnd(c)) continue;
        any = true;
        if (ch.release != ' ' && c == ch.release) {
            if (++pos >= text.size())
                throw TEdifactError(segments.size() + 1, current.tag.empty() ? value : current.tag,
                                    "the text ends after a release character");
            value += text[pos];
        } else if (c == ch.component) {
            element.push_back(std::move(value));
            value.clear();
        } else if (c == ch.element) {
            endElement();
        } else if (c == ch.terminator) {
            endElement();
            if (!ValidTag(current.tag))
                throw TEdifactError(segments.size() + 1, current.tag, "not a segment tag");
            segments.push_back(std::move(current));
            current = TSegment();
            any = false;
        } else {
            value += c;
        }
    }
    // Trailing line ends do not set the flag, so a file may end with them. Any other leftover text
    // is an unfinished segment, named by its tag or by up to three characters read so far.
    if (any) {
        const std::string tag = current.tag.empty() ? value.substr(0, 3) : current.tag;
        throw TEdifactError(segments.size() + 1, tag, "the segment has no terminator");
    }
    return segments;
}

TInterchange ReadInterchange(std::string_view text) {
    TInterchange result;
    std::vector<TSegment> segments = ReadSegments(text, &result.characters, &result.withAdvice);
    if (segments.empty()) throw TEdifactError(1, "", "the interchange is empty");
    if (segments.front().tag != "UNB")
        throw TEdifactError(1, segments.front().tag, "an interchange must start with UNB");
    result.header = std::move(segments.front().elements);

    // Points into result.messages, which may reallocate when it grows. That is harmless because a
    // message is added only while none is open, and the pointer is taken anew after each addition.
    TMessage* open = nullptr;
    std::size_t openedAt = 0;
    bool ended = false;
    for (std::size_t i = 1; i < segments.size(); ++i) {
        TSegment& s = segments[i];
        const std::size_t number = i + 1;
        if (ended) throw TEdifactError(number, s.tag, "segment after UNZ");
        if (s.tag == "UNH") {
            if (open) throw TEdifactError(number, s.tag, "message " + open->reference + " has no UNT");
            TMessage message;
            message.reference = s.Value(0);
            if (message.reference.empty()) throw TEdifactError(number, s.tag, "the message has no reference");
            if (s.elements.size() > 1) message.identifier = s.elements[1];
            if (message.identifier.empty() || message.identifier.front().empty())
                throw TEdifactError(number, s.tag, "the message has no type");
            for (std::size_t e = 2; e < s.elements.size(); ++e) message.headerExtra.push_back(s.elements[e]);
            result.messages.push_back(std::move(message));
            open = &result.messages.back();
            openedAt = i;
        } else if (s.tag == "UNT") {
            if (!open) throw TEdifactError(number, s.tag, "UNT without UNH");
            // The count includes UNH and UNT themselves: with UNH at index 1, BGM at 2 and UNT at
            // 3 it is 3 - 1 + 1 = 3. A stated count that is no number reads as -1 and so never
            // matches.
            const long long counted = static_cast<long long>(i - openedAt + 1);
            const long long stated = CountValue(s.Value(0));
            if (stated != counted)
                throw TEdifactError(number, s.tag,
                                    "the message has " + std::to_string(counted) + " segments, UNT says \"" +
                                        s.Value(0) + "\"");
            if (s.Value(1) != open->reference)
                throw TEdifactError(number, s.tag,
                                    "UNT names message \"" + s.Value(1) + "\", UNH \"" + open->reference + "\"");
            open = nullptr;
        } else if (s.tag == "UNZ") {
            if (open) throw TEdifactError(number, s.tag, "message " + open->reference + " has no UNT");
            const long long stated = CountValue(s.Value(0));
            if (stated != static_cast<long long>(result.messages.size()))
                throw TEdifactError(number, s.tag,
                                    "the interchange has " + std::to_string(result.messages.size()) +
                                        " messages, UNZ says \"" + s.Value(0) + "\"");
            if (s.Value(1) != result.ControlReference())
                throw TEdifactError(number, s.tag,
                                    "UNZ names interchange \"" + s.Value(1) + "\", UNB \"" +
                                        result.ControlReference() + "\"");
            // Set only once the count and reference agree; from here a further segment of any kind
            // is an error.
            ended = true;
        } else if (s.tag == "UNB" || s.tag == "UNG" || s.tag == "UNE" || s.tag == "UNA") {
            throw TEdifactError(number, s.tag, "unexpected service segment");
        } else {
            if (!open) throw TEdifactError(number, s.tag, "segment outside a message");
            // The tag is copied while the elements are moved, because the errors after the loop
            // still read the last segment's tag.
            open->segments.push_back(TSegment{s.tag, std::move(s.elements)});
        }
    }
    if (!ended) {
        if (open)
            throw TEdifactError(segments.size(), segments.back().tag,
                                "message " + open->reference + " has no UNT");
        throw TEdifactError(segments.size(), segments.back().tag, "the interchange ends without UNZ");
    }
    return result;
}

std::string WriteSegment(const TSegment& segment, const TServiceCharacters& characters) {
    std::string out;
    AppendEscaped(out, segment.tag, characters);
    for (const TElement& element : segment.elements) {
        out += characters.element;
        // Empty components keep their separators, so {"", "", "", "x"} is written as :::x and
        // positions survive a round trip. An element with no components leaves two element
        // separators side by side.
        for (std::size_t c = 0; c < element.size(); ++c) {
            if (c) out += characters.component;
            AppendEscaped(out, element[c], characters);
        }
    }
    out += characters.terminator;
    return out;
}

std::string WriteInterchange(const TInterchange& interchange, bool lineEnds) {
    const TServiceCharacters& ch = interchange.characters;
    std::string out;
    auto put = [&](const TSegment& s) {
        out += WriteSegment(s, ch);
        if (lineEnds) out += '\n';
    };
    // The advice is written raw, since these characters define the escaping. Without it a reader
    // falls back on the default characters, so any others need withAdvice set.
    if (interchange.withAdvice) {
        out += "UNA";
        out += ch.component;
        out += ch.element;
        out += ch.decimal;
        out += ch.release;
        out += ch.reserved;
        out += ch.terminator;
        if (lineEnds) out += '\n';
    }
    put(TSegment{"UNB", interchange.header});
    for (const TMessage& m : interchange.messages) {
        TSegment unh{"UNH", {{m.reference}, m.identifier}};
        for (const TElement& e : m.headerExtra) unh.elements.push_back(e);
        put(unh);
        for (const TSegment& s : m.segments) put(s);
        // The 2 adds UNH and UNT to the body, matching the count ReadInterchange makes: one body
        // segment gives 3.
        put(TSegment{"UNT", {{std::to_string(m.segments.size() + 2)}, {m.reference}}});
    }
    put(TSegment{"UNZ", {{std::to_string(interchange.messages.size())}, {interchange.ControlReference()}}});
    return out;
}

}  // namespace halvex::edifact
