/*
 * Feeds a fake connection with binding names and cuts a finished document's XML back into plain
 * strings that a test can compare. The readers search for literal tags instead of parsing, so they
 * depend on the exact tag spelling. Both cut on the raw markup first and unescape afterwards, so
 * an escaped "<" in a text cannot pass for a tag.
 */
#pragma once
// The binding tables and binders a binding list's names come from, as the
// current connection brings them, and the tables of a document read back
// from its content.xml as cell texts.

#include <string>
#include <vector>

#include "client/acqz/binding/binding_parameters.h"
#include "client/parameters/current_connection_test_util.h"

namespace halvex::binding_test {

// The binder row arrives through the acquisitions source, nested under 10050, while types, sizes,
// colors and attributes arrive as general parameters. Tests that expect these names need this call
// first.
inline void ArriveBindingNames(testing_parameters::TFakeConnection& connection)
{
    using namespace testing_parameters;
    // [id, name, -, active, excluded, institution, sort name, binder, shipper]
    connection.Source.Arrive(pkAcquisitions, {Nested(10050, {TItem{120, "Riverside Bindery", "", 1, 0, 1, "r", 1, 0}})});
    connection.General({Nested(kBindingTypesParameter, {TItem{1, "Buckram", 0, 1, 0}, TItem{2, "Leather", 0, 0, 1}}),
                        Nested(kBindingSizesParameter, {TItem{1, "Small", 0, 0}, TItem{2, "Large", 0, 1}}),
                        Nested(kBindingColorsParameter, {TItem{5, "Red", 0, 1}}),
                        Nested(kBindingAttributesParameter, {TItem{7, "Note Sheet", 0}, TItem{8, "Map Pocket", 0}})});
}

using TDocumentTable = std::vector<std::vector<std::string>>;

inline std::string UnescapedXml(std::string text)
{
    // The ampersand comes last: "&amp;lt;" must end as "&lt;", and replacing "&amp;" first would
    // turn it into "<".
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::string(entity).size(), plain);
    return text;
}

// Every table of the content, in document order; a cell is the text of its
// paragraphs.
inline std::vector<TDocumentTable> DocumentTables(const std::string& xml)
{
    std::vector<TDocumentTable> tables;
    // The space after the tag name keeps rows and cells, whose tags also begin with
    // "<table:table", from matching as tables.
    for (size_t at = 0; (at = xml.find("<table:table ", at)) != std::string::npos;) {
        const size_t end = xml.find("</table:table>", at);
        const std::string table = xml.substr(at, end - at);
        at = end;
        TDocumentTable rows;
        for (size_t r = 0; (r = table.find("<table:table-row", r)) != std::string::npos;) {
            const size_t rowEnd = table.find("</table:table-row>", r);
            const std::string row = table.substr(r, rowEnd - r);
            r = rowEnd;
            std::vector<std::string> cells;
            for (size_t c = 0; (c = row.find("<table:table-cell", c)) != std::string::npos;) {
                const size_t cellEnd = row.find("</table:table-cell>", c);
                std::string cell = row.substr(c, cellEnd - c);
                c = cellEnd;
                std::string text;
                // Paragraphs are joined without a separator, so two holding "A" and "B" give the
                // cell "AB". Markup inside a paragraph stays in the text.
                for (size_t p = 0; (p = cell.find("<text:p", p)) != std::string::npos;) {
                    const size_t close = cell.find('>', p);
                    // A self-closed paragraph has no end tag; searching for one would run on into
                    // the next paragraph.
                    if (cell[close - 1] == '/') {
                        p = close;
                        continue;
                    }
                    const size_t stop = cell.find("</text:p>", close);
                    text += cell.substr(close + 1, stop - close - 1);
                    p = stop;
                }
                cells.push_back(UnescapedXml(text));
            }
            rows.push_back(std::move(cells));
        }
        tables.push_back(std::move(rows));
    }
    return tables;
}

// The text a range bookmark holds.
inline std::string RangeBookmarkText(const std::string& xml, const std::string& name)
{
    const std::string start = "<text:bookmark-start text:name=\"" + name + "\"/>";
    const size_t from = xml.find(start);
    const size_t to = xml.find("<text:bookmark-end text:name=\"" + name + "\"/>");
    // A marker text instead of an empty string, so a lost bookmark differs from one that holds
    // nothing.
    if (from == std::string::npos || to == std::string::npos) return "<missing>";
    return UnescapedXml(xml.substr(from + start.size(), to - from - start.size()));
}

}  // namespace halvex::binding_test
