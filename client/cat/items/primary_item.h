#pragma once
// The primary item of a group being built from the items of a title: its
// id (-1 while the primary itself has not been met), the barcodes of its
// secondary items, its accession number and barcode; and the two finders
// that look an entry up by accession number or by barcode.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IPrimaryItem : public virtual IInterface {
public:
    virtual int32_t GetItemID() const = 0;
    virtual const std::vector<std::string>& GetBarcodes() const = 0;
    virtual std::string GetAccessionNumber() const = 0;
    virtual std::string GetBarcode() const = 0;
    // Appends the barcode; a non-empty accession number replaces the kept one.
    virtual void AddBarcode(const std::string& barcode, const std::string& accessionNumber) = 0;
    virtual void SetItemID(int32_t id) = 0;
    virtual void SetBarcode(const std::string& barcode) = 0;
    virtual void SetAccessionNumber(const std::string& number) = 0;
};
using IPrimaryItemPtr = std::shared_ptr<IPrimaryItem>;
using TPrimaryItems = std::vector<IPrimaryItemPtr>;

class TPrimaryItem : public IPrimaryItem {
public:
    explicit TPrimaryItem(int32_t itemId) : itemId_(itemId) {}
    explicit TPrimaryItem(std::string barcode) : barcode_(std::move(barcode)) {}

    int32_t GetItemID() const override { return itemId_; }
    const std::vector<std::string>& GetBarcodes() const override { return barcodes_; }
    std::string GetAccessionNumber() const override { return accessionNumber_; }
    std::string GetBarcode() const override { return barcode_; }
    void AddBarcode(const std::string& barcode, const std::string& accessionNumber) override;
    void SetItemID(int32_t id) override { itemId_ = id; }
    void SetBarcode(const std::string& barcode) override { barcode_ = barcode; }
    void SetAccessionNumber(const std::string& number) override { accessionNumber_ = number; }

private:
    int32_t itemId_ = -1;
    std::vector<std::string> barcodes_;
    std::string accessionNumber_;
    std::string barcode_;
};

// True for the entry whose accession number equals the kept text.
class TPrimaryItemFinder {
public:
    explicit TPrimaryItemFinder(std::string accessionNumber) : text_(std::move(accessionNumber)) {}
    bool operator()(const IPrimaryItemPtr& entry) const { return entry->GetAccessionNumber() == text_; }

private:
    std::string text_;
};

// True for the entry whose barcode equals the kept text.
class TPrimaryItemFinderByBarcode {
public:
    explicit TPrimaryItemFinderByBarcode(std::string barcode) : text_(std::move(barcode)) {}
    bool operator()(const IPrimaryItemPtr& entry) const { return entry->GetBarcode() == text_; }

private:
    std::string text_;
};

// The primary's barcode a book item's staff note names: "BK" (else "ML") on
// the note's first line, then at most one separator, then the barcode to
// the end of that line ("BK 1001", "BK1001" and "ML 123" name 1001, 1001
// and 123). nullopt when the first line carries neither code: the item is
// itself a primary.
std::optional<std::string> BookGroupPrimaryBarcode(const std::string& staffNote);

}  // namespace halvex
