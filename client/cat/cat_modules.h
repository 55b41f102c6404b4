#pragma once
// The data modules of cataloguing that program start makes: the cataloguing
// action module, the FRBR pictures and the duplicate-test texts of record
// loading. Their actions, pictures and texts arrive with the cataloguing
// windows.

#include "client/data_modules.h"

namespace halvex {

class TCatModule : public TMessageDataModule {
public:
    explicit TCatModule(ui::TComponent* owner);
};

class TFRBRImageModule : public ui::TDataModule {
public:
    explicit TFRBRImageModule(ui::TComponent* owner);
    ui::TImageList* FRBRImageList;
};

class TDuplicateTestsModule : public TMessageDataModule {
public:
    explicit TDuplicateTestsModule(ui::TComponent* owner);
};

}  // namespace halvex
