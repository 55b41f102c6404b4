#pragma once
// One item record as a data set: the item, with the title it belongs to, for
// the item report of the Item Information window.

#include <string>

#include "client/output/export/export_data_set.h"

namespace halvex {

class TMARCRec;
class TXarOvelItemRecord;

class TExportItemData : public TExportDataSet {
public:
    // Neither record is owned; bibRecord may be nullptr.
    TExportItemData(TXarOvelItemRecord* item, TConnection* connection, TMARCRec* bibRecord)
        : item_(item), connection_(connection), bibRecord_(bibRecord)
    {
    }
    // "Item record".
    std::string GetFormatName() const override;
    // "Item Information for Barcode:", a blank and the item's barcode.
    std::string GetTitle() const override;
    TConnection* GetConnection() const override { return connection_; }
    TXarOvelItemRecord* GetItem() const { return item_; }
    TMARCRec* GetBibRecord() const { return bibRecord_; }

private:
    TXarOvelItemRecord* item_;
    TConnection* connection_;
    TMARCRec* bibRecord_;
};

}  // namespace halvex
