/*
 * Turns a view number into the rows of its view record, and a list of rows into ISO 2709 text.
 * BuiltInViewRows picks the set of rows for a number, put together by the small row makers: tag
 * 100 for fields, 200 for MARC columns, 300 for GRS-1 columns. BuildViewRecordText knows nothing
 * of view numbers and writes whatever rows it gets, in their order. No state is shared, so each
 * call makes its rows anew and the caller may change them freely.
 */
#include "client/views/view_builtin.h"

#include <cstdio>

namespace halvex {

namespace {

// Pads with zeros on the left: 57 at width 5 gives "00057". The width is a minimum, so a larger
// number would come out longer and shift what follows it. A field must therefore stay under 10000
// octets and the whole record under 100000.
std::string Digits(std::size_t value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*zu", width, value);
    return buffer;
}

// A field row: label, tags (each followed by "****"), formats, then the
// other subfields as given.
TViewRow Field(const std::string& label, const std::vector<std::string>& tags, const std::vector<std::string>& formats,
               std::vector<std::pair<char, std::string>> other = {}) {
    // The label goes first; FieldWithSpecs counts on that.
    TViewRow row{"100", "  ", {{'a', label}}};
    for (const std::string& tag : tags) row.Subfields.push_back({'b', tag + "****"});
    // The extra subfields are split around the formats: codes below 'f' go before them, codes
    // above 'f' after. Formats themselves come in through their own parameter, as neither loop
    // takes an 'f'.
    for (auto& subfield : other)
        if (subfield.first < 'f') row.Subfields.push_back(subfield);
    for (const std::string& format : formats) row.Subfields.push_back({'f', format});
    for (auto& subfield : other)
        if (subfield.first > 'f') row.Subfields.push_back(subfield);
    return row;
}

// A field row whose tag specifications are given whole.
TViewRow FieldWithSpecs(const std::string& label, const std::vector<std::string>& specs,
                        const std::vector<std::string>& formats, std::vector<std::pair<char, std::string>> other = {}) {
    // Field is called without tags, so the label is the front subfield and the specifications can
    // be slipped in right behind it. Telephone becomes a "Telephone", b "2701****", f "%k*".
    TViewRow row = Field(label, {}, formats, std::move(other));
    std::vector<std::pair<char, std::string>> subfields{row.Subfields.front()};
    for (const std::string& spec : specs) subfields.push_back({'b', spec});
    subfields.insert(subfields.end(), row.Subfields.begin() + 1, row.Subfields.end());
    row.Subfields = std::move(subfields);
    return row;
}

// The width goes into subfield i as decimal text. In each built-in set the widths of one kind of
// column add up to 100, so a column that is added or widened must take its share from the others.
TViewRow MARCColumn(const std::string& label, const std::string& tag, const std::string& format, int width) {
    return {"200", "  ", {{'a', label}, {'b', tag + "****"}, {'f', format}, {'i', std::to_string(width)}}};
}

// The element number stands alone in subfield b, without the "****" of a MARC tag.
TViewRow GRS1Column(const std::string& label, int element, int width) {
    return {"300", "  ", {{'a', label}, {'b', std::to_string(element)}, {'i', std::to_string(width)}}};
}

// One set holds all three kinds of row. Labels are no keys here: "Series" names two field rows,
// and "Call Number" is both a MARC and a GRS-1 column.
std::vector<TViewRow> ListOfTitles() {
    return {
        Field("Author", {"100", "110", "111"}, {"%a*"}, {{'c', "All"}}),
        Field("Title", {"245"}, {"%a*"}),
        Field("Subject", {"600", "610", "611", "630", "650", "651"}, {"%a*", "%x*"}),
        Field("Edition", {"250"}, {"%a*"}),
        Field("Publication", {"260"}, {"%a*", "%b*"}),
        Field("Variant Title", {"212"}, {"%a*"}),
        Field("Key Title", {"222"}, {"%a*"}),
        Field("Former Title", {"247"}, {"%a*"}),
        Field("Filing Title", {"240"}, {"%a*"}),
        Field("Presentation", {"254"}, {"%a*"}),
        Field("Scale, Etc.", {"255"}, {"%a*"}),
        Field("File Type", {"256"}, {"%a*"}),
        Field("Imprint", {"262"}, {"%a*", "%b*", "%c*"}),
        Field("Description", {"300", "305"}, {"%a*"}),
        Field("Duration", {"306"}, {"%a*"}),
        Field("Frequency", {"310", "315", "321"}, {"%a*"}),
        Field("Series", {"400", "410", "411", "440", "490"}, {"%a*", "%n*", "%v*"}),
        Field("Note", {"246", "500", "510", "520", "530", "540", "583"}, {"%a*"}),
        Field("Index", {"655", "656"}, {"%a*"}),
        Field("Local Subject", {"690"}, {"%a*"}),
        Field("Added Entry", {"700", "710", "755"}, {"%a*"}),
        Field("Added Title", {"730", "740"}, {"%a*"}),
        Field("In", {"773"}, {"%a*"}),
        Field("Prec. Entry", {"780"}, {"%a*"}),
        Field("Succ. Entry", {"785"}, {"%a*"}),
        Field("Series", {"800", "810", "811", "830"}, {"%a*"}),
        Field("Multimedia", {"856"}, {"%a*", "%b*", "%c*"}),
        MARCColumn("Location", "852", "%b*", 40),
        MARCColumn("Copy Number", "852", "%t*", 20),
        MARCColumn("Call Number", "852", "%h*", 40),
        GRS1Column("Call Number", 27, 15),
        GRS1Column("Location", 4, 25),
        GRS1Column("Copy", 3, 5),
        GRS1Column("Status", 5, 15),
        GRS1Column("Item Number", 25, 20),
        GRS1Column("Units", 26, 20),
    };
}

std::vector<TViewRow> BarcodeAndTitle() { return {GRS1Column("Barcode", 104, 25), GRS1Column("Title", 101, 75)}; }

// The item class column takes 12, which Title (36 to 30) and Type (26 to 20) give up, so both
// forms add up to 100.
std::vector<TViewRow> CheckOutLines(bool withItemClass) {
    if (withItemClass)
        return {GRS1Column("Item Barcode", 5, 17), GRS1Column("Item Class", 17, 12), GRS1Column("Title", 1, 30),
                GRS1Column("Due Date/Time", 4, 21), GRS1Column("Type", 8, 20)};
    return {GRS1Column("Item Barcode", 5, 17), GRS1Column("Title", 1, 36), GRS1Column("Due Date/Time", 4, 21),
            GRS1Column("Type", 8, 26)};
}

}  // namespace

std::string BuildViewRecordText(const std::vector<TViewRow>& rows) {
    std::string directory;
    std::string data;
    for (const TViewRow& row : rows) {
        // Control fields (001-009) hold their data alone.
        const bool control = row.Tag.size() == 3 && row.Tag.compare(0, 2, "00") == 0 && row.Tag[2] != '0';
        // Indicators are padded or cut to exactly two characters, so an empty string gives two
        // blanks.
        std::string field = control ? std::string() : (row.Indicators + "  ").substr(0, 2);
        for (const auto& [code, text] : row.Subfields)
            field += control ? text : std::string(1, '\x1F') + code + text;
        field += '\x1E';
        // The entry must be written before the field joins the data, because data.size() is then
        // the field's start. A first row 100 with a "Title" takes 2 + 2 + 5 + 1 = 10 octets and
        // gives "100001000000"; the next one starts at 00010.
        directory += (row.Tag + "000").substr(0, 3) + Digits(field.size(), 4) + Digits(data.size(), 5);
        data += field;
    }
    directory += '\x1E';
    // The base address counts the leader, 12 octets per entry and the directory's terminator: two
    // rows give 24 + 24 + 1 = 49.
    const std::size_t base = 24 + directory.size();
    const std::size_t length = base + data.size() + 1;
    // The pieces make 5 + 7 + 5 + 7 = 24 characters, the fixed leader size that the base address
    // assumes.
    const std::string leader = Digits(length, 5) + "nzx a22" + Digits(base, 5) + "   4500";
    return leader + directory + data + '\x1D';
}

bool IsListOfTitlesView(int viewNumber) {
    return (viewNumber >= 20001 && viewNumber <= 20009) || viewNumber == 20020;
}

std::optional<std::vector<TViewRow>> BuiltInViewRows(int viewNumber) {
    // The shared sets are tried first, so the switch sees just the numbers that have rows of their
    // own.
    if (IsListOfTitlesView(viewNumber)) return ListOfTitles();
    if ((viewNumber >= 20010 && viewNumber <= 20018) || viewNumber == 20029) return BarcodeAndTitle();
    switch (viewNumber) {
        case 20019:
            return std::vector<TViewRow>{GRS1Column("Item Number", 28, 20), GRS1Column("Title", 34, 20),
                                         GRS1Column("Date Posted", 23, 20), GRS1Column("Fee Amount", 24, 20),
                                         GRS1Column("Balance", 25, 20)};
        case 20021:
            return std::vector<TViewRow>{GRS1Column("Barcode", 104, 15), GRS1Column("Booking Start Date/Time", 501, 24),
                                         GRS1Column("Booking End Date/Time", 502, 24), GRS1Column("Title", 101, 37)};
        case 20022:
            return std::vector<TViewRow>{
                FieldWithSpecs("Name", {"100****"}, {"%e*", "%a*", "%c*", "%f*", "%d*"}),
                FieldWithSpecs("Address", {"2701****"}, {"%a*", "%b*", "%c*", "%d*", "%e*", "%f*"}),
                FieldWithSpecs("Telephone", {"2701****"}, {"%k*"}),
            };
        case 20023: return CheckOutLines(false);
        case 20024:
            return std::vector<TViewRow>{GRS1Column("Line", 17, 8), GRS1Column("Item Barcode", 8, 21),
                                         GRS1Column("Due Date/Time", 6, 25), GRS1Column("Fine", 7, 13),
                                         GRS1Column("New Status", 3, 33)};
        case 20025:
            return std::vector<TViewRow>{GRS1Column("Stack Request Id", 550, 10), GRS1Column("Title", 101, 25),
                                         GRS1Column("Item Barcode", 104, 15), GRS1Column("Stack", 551, 20),
                                         GRS1Column("Reading Room", 552, 20), GRS1Column("Status", 553, 10)};
        case 20026:
            // Both rows read control field 008 by character position: 35-37 is the language and
            // 15-17 the place of publication in MARC 21.
            return std::vector<TViewRow>{
                Field("Pub. Language", {"008"}, {"%35.37"}, {{'c', "All"}, {'n', "0"}}),
                Field("Pub. Country", {"008"}, {"%15.17"}, {{'n', "0"}}),
            };
        case 20027:
            return std::vector<TViewRow>{Field("Linked record", {"787"}, {"%g* - ", "%t* - ", "%w*"},
                                               {{'c', "All"}, {'j', "Exists"}, {'m', "12101"}, {'n', "0"},
                                                {'p', "2"}, {'r', "CN"}, {'s', "XrOmVD"}})};
        case 20028: return CheckOutLines(true);
        case 99999:
            return std::vector<TViewRow>{GRS1Column("Title", 101, 50), GRS1Column("Check Out Date", 150, 25),
                                         GRS1Column("Check In Date", 156, 25)};
        // No value, rather than an empty list, tells the caller that the number has no built-in
        // view.
        default: return std::nullopt;
    }
}

}  // namespace halvex
