#include "client/cat/cat_modules.h"

#include "platform/ui/com_ctrls.h"

namespace halvex {

TCatModule::TCatModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "CatModule",
                         {{"RelinkFailed",
                           "Could not complete record relinking. Some records may not have been relinked."}}) {}

TFRBRImageModule::TFRBRImageModule(ui::TComponent* owner) : TDataModule(owner) {
    SetName("FRBRImageModule");
    FRBRImageList = new ui::TImageList(this);
    FRBRImageList->SetName("FRBRImageList");
}

TDuplicateTestsModule::TDuplicateTestsModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "DuplicateTestsModule") {}

}  // namespace halvex
