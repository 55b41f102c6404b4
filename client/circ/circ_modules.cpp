#include "client/circ/circ_modules.h"

namespace halvex {

TCircModule::TCircModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "CircModule",
                         {
                             {"ActivityViewHistoryTitle", "Title"},
                             {"UndefinedRequestLevelMessage", "Undefined Request Level:"},
                             {"CircObjYes", "Yes"},
                             {"CircObjNo", "No"},
                             {"PatronBarcodeExpired", "Expired"},
                         }) {}

TItemStringsModule::TItemStringsModule(ui::TComponent* owner) : TMessageDataModule(owner, "ItemStringsModule") {}

TCircPrintStringsModule::TCircPrintStringsModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "CircPrintStringsModule") {}

TFinesModule::TFinesModule(ui::TComponent* owner) : TMessageDataModule(owner, "FinesModule") {}

TASRModule::TASRModule(ui::TComponent* owner) : TMessageDataModule(owner, "ASRModule") {}

}  // namespace halvex
