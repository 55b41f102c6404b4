#pragma once
// The word-processor layer: an OpenDocument text (.odt) opened from a
// library's template, its bookmarks filled with plain text and saved as a
// new document, and the letters' template names (".dot") mapped to ".odt".
//
// content.xml is read without entity expansion, without a DTD, without the
// network and only up to a size limit; a value always becomes a text node,
// so markup in it stays literal text.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvex {

class TOdfTextDocument {
public:
    TOdfTextDocument();
    ~TOdfTextDocument();
    TOdfTextDocument(const TOdfTextDocument&) = delete;
    TOdfTextDocument& operator=(const TOdfTextDocument&) = delete;

    // False (with Error()) when the file is no readable OpenDocument text.
    bool Open(const std::string& path);
    // The same from a folder holding the document's parts as files
    // (mimetype, content.xml, styles.xml, META-INF/manifest.xml): the
    // shipped templates are kept so, as text.
    bool OpenParts(const std::string& folder);
    // The bookmarks of the text, in document order, each once.
    std::vector<std::string> GetBookmarkNames() const;
    // Replaces the bookmark's text (a range's whole text, or text after a
    // point bookmark) with text. False when there is no such bookmark.
    bool SetBookmarkText(const std::string& name, const std::string& text);
    // Takes out the paragraph (or heading) that holds the bookmark, with
    // its text. False when there is no such bookmark.
    bool RemoveBookmarkParagraph(const std::string& name);
    // Appends the other document's text after a page break. Its bookmarks
    // are left out (names stay unique) and its automatic styles come along
    // where this document has none of that name. False when either is
    // not open.
    bool AppendDocument(const TOdfTextDocument& other);
    // A bordered table at the bookmark's paragraph, each cell a plain value
    // (a "|" in a value stays in its cell). With headerFromParagraph that
    // paragraph's text, split at "|", is the first row and the table takes
    // the paragraph's place; otherwise the table follows the paragraph.
    // False when there is no such bookmark.
    bool InsertTableAtBookmark(const std::string& name, const std::vector<std::vector<std::string>>& rows,
                               int columns, bool headerFromParagraph);
    // Puts text in place of the text of one cell of a table already in the
    // document: the table-th table in document order, its row and column,
    // all from 1 (repeated rows and cells count each time). False when the
    // document has no such table, row or cell.
    bool SetTableCellText(int table, int row, int column, const std::string& text);
    // The plain text of the paragraph (or heading) that holds the bookmark;
    // nullopt when there is no such bookmark.
    std::optional<std::string> GetBookmarkParagraphText(const std::string& name) const;
    // The letter look over the whole document: every text in fontName,
    // single line spacing, spaceAfter below each paragraph and the left and
    // right page margins (lengths such as "0.2cm"). False without the
    // document's styles part.
    bool ApplyLetterFormat(const std::string& fontName, const std::string& spaceAfter, const std::string& sideMargin);
    // Writes the document ("mimetype" first, stored). False with Error().
    bool SaveAs(const std::string& path);

    // The current content.xml (what SaveAs writes).
    std::string ContentXml() const;
    // The current styles.xml (empty without one).
    std::string StylesXml() const;
    const std::string& Error() const { return error_; }

    // The largest content.xml read.
    static constexpr size_t kMaxContentBytes = 16 * 1024 * 1024;

private:
    bool TakeContent(const std::string& content);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

// A word-processor template's name with ".dot" (any case) turned into
// ".odt"; other names unchanged.
std::string MapWordTemplateName(const std::string& name);

}  // namespace halvex
