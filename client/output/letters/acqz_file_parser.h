#pragma once
// Print templates (".utf" files in the data folders): the layout of the
// acquisitions letters and slips and of the requests list. A template holds
// no data: its sections say where each block starts, how many blank lines
// come before it, which fields go into which columns with which captions,
// and which texts are fixed. A parser reads the whole file when it is made
// and afterwards only answers with its sections.
//
// Lines: Name=Value (the Name is the text before the first "="). A Name
// beginning with "**" is a comment. Sections run from a begin marker to its
// end marker, whole lines compared without regard to case; the first pair
// counts. In text sections the value key lines ("HeaderStrings1=...") give
// the texts and "LinesDown=", "PercentOver=" and "BeginRTL=" the placement;
// every other section holds field lines, Name=Caption,Left,Right.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IXarPrintReceipt;

// Where a block's lines start: alignment 0 left, 1 right, 2 centre, at a
// percentage of the line.
struct TPlacement {
    uint8_t Alignment = 0;
    int32_t Position = 0;
};

// A text section.
class TParseTextItem {
public:
    int32_t LinesDown = 0;
    TPlacement Placement;
    std::vector<std::string> Values;
    bool RightToLeft = false;

    void Clear();
};

// One captioned field or column.
class TParseItem {
public:
    // From Name=Caption,Left,Right: "Invalid format specified." unless the
    // value holds a comma and two entries after it; an entry that is no
    // number gives -1 (refused only when the field is printed).
    TParseItem(const std::string& line, bool leftToRightOverride);
    TParseItem(std::string fieldName, std::string caption, int32_t left, int32_t right,
               bool leftToRightOverride = false);

    std::string Caption;
    int32_t Left = -1;
    int32_t Right = -1;
    std::string FieldName;
    // Never mirrored for right-to-left text.
    bool LeftToRightOverride = false;
};
using TParseItemList = std::vector<std::unique_ptr<TParseItem>>;

// What makes the receipt template's "EnrichedFields" line one field per
// enriched value of the receipt.
class IReceiptEnrichedFieldsHandler : public virtual IInterface {
public:
    // Appends "EnrichedFields<n>=<type label>:<rest>" fields, n from 1.
    virtual void AddEnrichedFieldItems(const IXarPrintReceipt* receipt, TParseItemList& list,
                                       const std::string& rest) = 0;
    // The text the slip prints for field <number> of those fields; empty
    // when there is none.
    virtual std::string GetEnrichedFieldValue(const IXarPrintReceipt* receipt, int number) = 0;
};
using IReceiptEnrichedFieldsHandlerPtr = std::shared_ptr<IReceiptEnrichedFieldsHandler>;

// The handler the receipt printouts use, made by what program start
// installs; nullptr when nothing is installed.
using TReceiptEnrichedFieldsHandlerFactory = std::function<IReceiptEnrichedFieldsHandlerPtr()>;
void SetReceiptEnrichedFieldsHandlerFactory(TReceiptEnrichedFieldsHandlerFactory factory);
IReceiptEnrichedFieldsHandlerPtr CreateReceiptEnrichedFieldsHandler();

class TAcqzFileParser {
public:
    virtual ~TAcqzFileParser();
    TAcqzFileParser(const TAcqzFileParser&) = delete;
    TAcqzFileParser& operator=(const TAcqzFileParser&) = delete;

    // The Value of the first line whose Name is name, without regard to case.
    std::string GetValue(const std::string& name) const;

    std::vector<std::string> Lines;
    TParseTextItem Header;
    TParseTextItem Vendor;
    TParseTextItem Date;
    TParseTextItem EntityID;
    TParseTextItem Salutation;
    TParseItemList PreTable;
    TParseItemList TableColumns;
    TParseItemList VolumeTableColumns;
    TParseItemList TableRows;
    TParseItemList PostTableColumns;
    TParseItemList PostTable;
    TParseTextItem Signature;
    // The primary file did not load and the fallback was read.
    bool UsedFallback = false;
    TParseTextItem DateLabel;
    // LinesDown and BeginRTL of the field sections.
    TParseTextItem PostTableText;
    TParseItemList View;
    TParseItemList AuthorTitle;
    TParseItemList RequestCount;
    TParseItemList LocationsTableColumns;
    TParseTextItem Location;

protected:
    TAcqzFileParser() = default;

    // Reads path, else the fallback (UsedFallback); EFileError when neither
    // loads. A full path is read as it stands, any other name in the data
    // folders without regard to case. False for an empty file: every
    // section stays empty.
    bool Load(const std::string& path, const std::string& fallbackPath);

    void ParseTextSection(const std::string& beginMarker, const std::string& endMarker, TParseTextItem& item,
                          const std::string& valueKey);
    void ParseColumnSection(const std::string& beginMarker, const std::string& endMarker, TParseItemList& list);
    void ParseRowSection(const std::string& beginMarker, const std::string& endMarker, TParseItemList& list);
    void ParseFieldSection(const std::string& beginMarker, const std::string& endMarker, TParseTextItem& textItem,
                           TParseItemList& list);
    // A field section's line other than LinesDown and BeginRTL: true when
    // the parser made what it stands for itself (else it is one field).
    virtual bool TakeFieldLine(const std::string& name, const std::string& line, TParseItemList& list)
    {
        (void)name, (void)line, (void)list;
        return false;
    }
    // The files that are one field section, PostTable.
    void ParsePostTableFields(const std::string& path, const std::string& fallbackPath);

    // First and last line index of the section; "Invalid metadata format
    // specified." when a marker is missing or the end does not follow.
    void Locate(const std::string& beginMarker, const std::string& endMarker, size_t& begin, size_t& end) const;
};

// The order, cancellation and claim letters.
class TAcqzNormalFileParser : public TAcqzFileParser {
public:
    TAcqzNormalFileParser(const std::string& path, bool withLocations, bool withVolumes,
                          const std::string& fallbackPath);
};

class TAcqzDistributionFileParser : public TAcqzFileParser {
public:
    TAcqzDistributionFileParser(const std::string& path, const std::string& fallbackPath);
};

class TAcqzReceiptReportFileParser : public TAcqzFileParser {
public:
    TAcqzReceiptReportFileParser(const std::string& path, const std::string& fallbackPath);
};

class TAcqzInvoiceFileParser : public TAcqzFileParser {
public:
    TAcqzInvoiceFileParser(const std::string& path, const std::string& fallbackPath);
};

// The receipt slip: its "EnrichedFields" line becomes the receipt's enriched
// fields through the handler (none without one).
class TAcqzReceiptFileParser : public TAcqzFileParser {
public:
    TAcqzReceiptFileParser(const std::string& path, const IXarPrintReceipt* receiptData,
                           const std::string& fallbackPath, IReceiptEnrichedFieldsHandler* handler = nullptr);

    const IXarPrintReceipt* ReceiptData = nullptr;

protected:
    bool TakeFieldLine(const std::string& name, const std::string& line, TParseItemList& list) override;

private:
    IReceiptEnrichedFieldsHandler* handler_ = nullptr;
};

class TAcqzReceiptQelFileParser : public TAcqzFileParser {
public:
    TAcqzReceiptQelFileParser(const std::string& path, const std::string& fallbackPath);
};

class TAcqzBindingSlipQelFileParser : public TAcqzFileParser {
public:
    TAcqzBindingSlipQelFileParser(const std::string& path, const std::string& fallbackPath);
};

class TAcqzPurchaseRequestFileParser : public TAcqzFileParser {
public:
    TAcqzPurchaseRequestFileParser(const std::string& path, const std::string& fallbackPath);
};

// The requests list of View Requests.
class TAcqzRequestFileParser : public TAcqzFileParser {
public:
    TAcqzRequestFileParser(const std::string& path, const std::string& fallbackPath);
};

class TAcqzNoticesFileParser : public TAcqzFileParser {
public:
    TAcqzNoticesFileParser(const std::string& path, const std::string& fallbackPath);
};

// A template's file name from parts that may come from server data: the
// base name alone (no folder, no "..", so it stays in the data folders).
std::string TemplatePath(const std::string& name);
// The same after a language code: three ASCII letters as given, anything
// else "ENG" ("FRE" + "MONPrintPO.utf").
std::string TemplatePath(const std::string& language, const std::string& name);
// "ENG" unless code is three ASCII letters.
std::string TemplateLanguage(const std::string& code);

}  // namespace halvex
