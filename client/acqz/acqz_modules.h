#pragma once
// The data modules of acquisitions, serials and the customer features that
// program start makes. Their actions, pictures and texts arrive with the
// acquisitions windows.

#include "client/data_modules.h"

namespace halvex {

// The acquisitions action module.
class TAcqModule : public TMessageDataModule {
public:
    explicit TAcqModule(ui::TComponent* owner);
};

// The captions of the search types ("SearchAttributes<kind><use>"); the
// search-attribute lookups below the windows read its table.
class TSearchTypesDataModule : public TMessageDataModule {
public:
    explicit TSearchTypesDataModule(ui::TComponent* owner);
};

class TSerialsValueStrings : public TMessageDataModule {
public:
    explicit TSerialsValueStrings(ui::TComponent* owner);
};

class TAcqzImageModule : public ui::TDataModule {
public:
    explicit TAcqzImageModule(ui::TComponent* owner);
    ui::TImageList* AcqzImageList;
};

class TEDIStringModule : public TMessageDataModule {
public:
    explicit TEDIStringModule(ui::TComponent* owner);
};

class TAcqSearchStrings : public TMessageDataModule {
public:
    explicit TAcqSearchStrings(ui::TComponent* owner);
};

class TFrequencyTranslatorModule : public TMessageDataModule {
public:
    explicit TFrequencyTranslatorModule(ui::TComponent* owner);
};

class TQelCircularStrings : public TMessageDataModule {
public:
    explicit TQelCircularStrings(ui::TComponent* owner);
};

class TQelShippingPrintStringsModule : public TMessageDataModule {
public:
    explicit TQelShippingPrintStringsModule(ui::TComponent* owner);
};

class TQelShipmentStrings : public TMessageDataModule {
public:
    explicit TQelShipmentStrings(ui::TComponent* owner);
};

}  // namespace halvex
