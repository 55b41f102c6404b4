/*
 * Splits rows into interfaces that callers hold and classes that store the values. Code that needs
 * only tag specifications, formats and translation can work on IViewMARCCommon, which a field row
 * and a MARC column both reach through AsCommon. A field row starts from defaults and is filled
 * through setters, its two iterators included, so those must be set before anyone walks them. The
 * two column classes take their values in the constructor and offer no setters. The typed
 * iterators walk interface lists and cast the current item back to its row interface.
 */
#pragma once
// The rows a view hands out: field rows (a MARC record as label and value
// lines), MARC column rows (MARC records as table columns) and GRS-1 column
// rows. They hold what the view record says and pass translation and format
// lookups to the finders of view_tag_formats.h.
//
// A field row keeps the two iterators it was given and hands out those same
// objects, so everyone who walks one row's tag specifications or formats
// shares one position: call First before walking. A MARC column makes a new
// iterator over its lists on every request.

#include <memory>
#include <string>

#include "client/views/view_tag_formats.h"

namespace halvex {

// Code written against this interface serves both classes that implement it, so it must cope with
// an iterator standing at any position.
class IViewMARCCommon : public virtual IInterface {
public:
    virtual std::shared_ptr<IViewMARCTagInformationIterator> GetTagInformation() = 0;
    // Looks the text up in formatInfo's code list after trimming blanks and control characters
    // from its ends. A text that equals no code comes back unchanged and untrimmed.
    virtual std::string Translate(const std::string& text, IViewMARCFieldFormatInfo& formatInfo) = 0;
    // The search restarts formatInfos and leaves it on the match, or at the end with a null
    // result. Passing a field row's own GetFieldFormatInfo() therefore moves the position for
    // everyone holding that iterator, and a call inside a loop over the same iterator disturbs the
    // loop.
    virtual std::shared_ptr<IViewMARCFieldFormatInfo> FindSubfieldFormat(
        char code, const std::string& occurrence, IViewMARCFieldFormatInfoIterator& formatInfos) = 0;
    virtual std::shared_ptr<IViewMARCFieldFormatInfoIterator> GetFieldFormatInfo() = 0;
};

// Carries setters as well as getters, so whoever holds the interface can change the row, and later
// reads through other pointers to it see the change.
class IViewMARCField : public virtual IInterface {
public:
    virtual std::string GetLabel() = 0;
    virtual bool GetHasSearchLink() = 0;
    virtual bool GetShowFirst() = 0;
    virtual bool GetShowLast() = 0;
    // -1: all occurrences.
    virtual int GetOccurrenceCount() = 0;
    virtual std::string GetPrefix() = 0;
    virtual std::string GetSuffix() = 0;
    virtual int GetAltGraphicMode() = 0;
    virtual bool GetShowUnlinkedAltGraphics() = 0;
    virtual bool GetNonFilingIndicator1() = 0;
    virtual bool GetNonFilingIndicator2() = 0;
    virtual bool GetTermFromFormattedSubfields() = 0;
    virtual std::string GetUseAttribute() = 0;
    virtual std::string GetLinkType() = 0;
    virtual std::string GetTermFormats() = 0;
    // The same object.
    virtual std::shared_ptr<IViewMARCCommon> AsCommon() = 0;
    virtual bool GetLinkEachSubfield() = 0;
    virtual std::string GetOrganizationCode() = 0;

    // In TViewMARCField the setters store what they get without checking it; only SetPrefix and
    // SetSuffix alter the value first.
    virtual void SetLabel(const std::string& value) = 0;
    virtual void SetHasSearchLink(bool value) = 0;
    virtual void SetShowFirst(bool value) = 0;
    virtual void SetShowLast(bool value) = 0;
    virtual void SetOccurrenceCount(int value) = 0;
    // A text ending in " #" is stored without the "#": a prefix that must end
    // in a blank survives the view record's trimming that way.
    virtual void SetPrefix(const std::string& value) = 0;
    // A text beginning with "# " is stored without the "#".
    virtual void SetSuffix(const std::string& value) = 0;
    virtual void SetAltGraphicMode(int value) = 0;
    virtual void SetShowUnlinkedAltGraphics(bool value) = 0;
    virtual void SetNonFilingIndicator1(bool value) = 0;
    virtual void SetNonFilingIndicator2(bool value) = 0;
    virtual void SetTermFromFormattedSubfields(bool value) = 0;
    virtual void SetUseAttribute(const std::string& value) = 0;
    virtual void SetLinkType(const std::string& value) = 0;
    virtual void SetTermFormats(const std::string& value) = 0;
    virtual void SetTagInformation(std::shared_ptr<IViewMARCTagInformationIterator> value) = 0;
    virtual void SetFieldFormatInfo(std::shared_ptr<IViewMARCFieldFormatInfoIterator> value) = 0;
    virtual void SetLinkEachSubfield(bool value) = 0;
    virtual void SetOrganizationCode(const std::string& value) = 0;
};

// Read-only, unlike the field row's interface: a column's values come from its constructor.
class IViewMARCColumn : public virtual IInterface {
public:
    virtual std::string GetLabel() = 0;
    virtual int GetWidth() = 0;
    // Gives the same column seen as its common part, which leads to the tags, formats and
    // translation that this interface leaves out.
    virtual std::shared_ptr<IViewMARCCommon> AsCommon() = 0;
};

// Has no AsCommon: this kind of column carries a numeric element instead of tag specifications and
// formats, so code written for IViewMARCCommon cannot take it.
class IViewGRS1Column : public virtual IInterface {
public:
    virtual std::string GetLabel() = 0;
    virtual int GetElement() = 0;
    virtual int GetWidth() = 0;
};

class IViewMARCFieldIterator : public virtual IIterator {
public:
    virtual std::shared_ptr<IViewMARCField> Current() = 0;
};
class IViewMARCColumnIterator : public virtual IIterator {
public:
    virtual std::shared_ptr<IViewMARCColumn> Current() = 0;
};
class IViewGRS1ColumnIterator : public virtual IIterator {
public:
    virtual std::shared_ptr<IViewGRS1Column> Current() = 0;
};

// The inherited constructor takes the interface list to walk, and Current casts the item at the
// position to IViewMARCField.
class TViewMARCFieldIterator : public TViewTypedIterator<IViewMARCFieldIterator, IViewMARCField> {
public:
    using TViewTypedIterator::TViewTypedIterator;
};
class TViewMARCColumnIterator : public TViewTypedIterator<IViewMARCColumnIterator, IViewMARCColumn> {
public:
    using TViewTypedIterator::TViewTypedIterator;
};
class TViewGRS1ColumnIterator : public TViewTypedIterator<IViewGRS1ColumnIterator, IViewGRS1Column> {
public:
    using TViewTypedIterator::TViewTypedIterator;
};

// Both interfaces derive virtually from IInterface, so the object has one IInterface base and
// converts to it without ambiguity. enable_shared_from_this is there for AsCommon.
class TViewMARCField : public IViewMARCCommon,
                       public IViewMARCField,
                       public std::enable_shared_from_this<TViewMARCField> {
public:
    // IViewMARCCommon.
    std::shared_ptr<IViewMARCTagInformationIterator> GetTagInformation() override { return tags_; }
    std::string Translate(const std::string& text, IViewMARCFieldFormatInfo& formatInfo) override;
    std::shared_ptr<IViewMARCFieldFormatInfo> FindSubfieldFormat(
        char code, const std::string& occurrence, IViewMARCFieldFormatInfoIterator& formatInfos) override;
    std::shared_ptr<IViewMARCFieldFormatInfoIterator> GetFieldFormatInfo() override { return formats_; }

    // IViewMARCField.
    std::string GetLabel() override { return label_; }
    bool GetHasSearchLink() override { return hasSearchLink_; }
    bool GetShowFirst() override { return showFirst_; }
    bool GetShowLast() override { return showLast_; }
    int GetOccurrenceCount() override { return occurrenceCount_; }
    std::string GetPrefix() override { return prefix_; }
    std::string GetSuffix() override { return suffix_; }
    int GetAltGraphicMode() override { return altGraphicMode_; }
    bool GetShowUnlinkedAltGraphics() override { return showUnlinkedAltGraphics_; }
    bool GetNonFilingIndicator1() override { return nonFilingIndicator1_; }
    bool GetNonFilingIndicator2() override { return nonFilingIndicator2_; }
    bool GetTermFromFormattedSubfields() override { return termFromFormattedSubfields_; }
    std::string GetUseAttribute() override { return useAttribute_; }
    std::string GetLinkType() override { return linkType_; }
    std::string GetTermFormats() override { return termFormats_; }
    // Shares ownership with the existing pointers, so the result keeps the row alive. The row must
    // already be held by a shared_ptr: on a stack object, or inside a constructor,
    // shared_from_this cannot work.
    std::shared_ptr<IViewMARCCommon> AsCommon() override { return shared_from_this(); }
    bool GetLinkEachSubfield() override { return linkEachSubfield_; }
    std::string GetOrganizationCode() override { return organizationCode_; }

    void SetLabel(const std::string& value) override { label_ = value; }
    void SetHasSearchLink(bool value) override { hasSearchLink_ = value; }
    void SetShowFirst(bool value) override { showFirst_ = value; }
    void SetShowLast(bool value) override { showLast_ = value; }
    void SetOccurrenceCount(int value) override { occurrenceCount_ = value; }
    void SetPrefix(const std::string& value) override;
    void SetSuffix(const std::string& value) override;
    void SetAltGraphicMode(int value) override { altGraphicMode_ = value; }
    void SetShowUnlinkedAltGraphics(bool value) override { showUnlinkedAltGraphics_ = value; }
    void SetNonFilingIndicator1(bool value) override { nonFilingIndicator1_ = value; }
    void SetNonFilingIndicator2(bool value) override { nonFilingIndicator2_ = value; }
    void SetTermFromFormattedSubfields(bool value) override { termFromFormattedSubfields_ = value; }
    void SetUseAttribute(const std::string& value) override { useAttribute_ = value; }
    void SetLinkType(const std::string& value) override { linkType_ = value; }
    void SetTermFormats(const std::string& value) override { termFormats_ = value; }
    // Only the pointer is replaced. The iterator is not reset, so it keeps whatever position the
    // caller left it at, and an iterator handed out earlier lives on with its holders.
    void SetTagInformation(std::shared_ptr<IViewMARCTagInformationIterator> value) override { tags_ = std::move(value); }
    void SetFieldFormatInfo(std::shared_ptr<IViewMARCFieldFormatInfoIterator> value) override {
        formats_ = std::move(value);
    }
    void SetLinkEachSubfield(bool value) override { linkEachSubfield_ = value; }
    void SetOrganizationCode(const std::string& value) override { organizationCode_ = value; }

private:
    std::string label_;
    bool hasSearchLink_ = false;
    bool showFirst_ = false;
    bool showLast_ = false;
    // A new row covers all occurrences until SetOccurrenceCount limits it.
    int occurrenceCount_ = -1;
    std::string prefix_;
    std::string suffix_;
    int altGraphicMode_ = 0;
    bool showUnlinkedAltGraphics_ = false;
    bool nonFilingIndicator1_ = false;
    bool nonFilingIndicator2_ = false;
    bool termFromFormattedSubfields_ = false;
    std::string useAttribute_;
    std::string linkType_;
    std::string termFormats_;
    bool linkEachSubfield_ = false;
    std::string organizationCode_;
    // Null until SetTagInformation is called. The getter returns it as it is, so an unset row
    // gives its callers a null pointer.
    std::shared_ptr<IViewMARCTagInformationIterator> tags_;
    // Follows the same rule as tags_, set through SetFieldFormatInfo.
    std::shared_ptr<IViewMARCFieldFormatInfoIterator> formats_;
};

// Keeps lists where the field row keeps iterators, so one caller can walk the tags or formats
// inside another's loop over the same column without moving its position.
class TViewMARCColumn : public IViewMARCCommon,
                        public IViewMARCColumn,
                        public std::enable_shared_from_this<TViewMARCColumn> {
public:
    // Takes a share in both lists rather than copying them. The items have to be tag
    // specifications and formats respectively, since the iterators made over them cast to those
    // interfaces.
    TViewMARCColumn(std::string label, int width, std::shared_ptr<TInterfaceList> tags,
                    std::shared_ptr<TInterfaceList> formats)
        : label_(std::move(label)), width_(width), tags_(std::move(tags)), formats_(std::move(formats)) {}

    std::shared_ptr<IViewMARCTagInformationIterator> GetTagInformation() override;
    std::string Translate(const std::string& text, IViewMARCFieldFormatInfo& formatInfo) override;
    std::shared_ptr<IViewMARCFieldFormatInfo> FindSubfieldFormat(
        char code, const std::string& occurrence, IViewMARCFieldFormatInfoIterator& formatInfos) override;
    std::shared_ptr<IViewMARCFieldFormatInfoIterator> GetFieldFormatInfo() override;

    std::string GetLabel() override { return label_; }
    int GetWidth() override { return width_; }
    // Needs a column held by a shared_ptr, as for the field row.
    std::shared_ptr<IViewMARCCommon> AsCommon() override { return shared_from_this(); }

private:
    std::string label_;
    int width_;
    std::shared_ptr<TInterfaceList> tags_;
    std::shared_ptr<TInterfaceList> formats_;
};

// Its values are fixed at construction. It does without enable_shared_from_this, as no method
// hands out a pointer to the object itself.
class TViewGRS1Column : public IViewGRS1Column {
public:
    TViewGRS1Column(std::string label, int element, int width)
        : label_(std::move(label)), element_(element), width_(width) {}

    std::string GetLabel() override { return label_; }
    int GetElement() override { return element_; }
    int GetWidth() override { return width_; }

private:
    std::string label_;
    int element_;
    int width_;
};

}  // namespace halvex
