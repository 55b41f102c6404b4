#include "client/acqz/acqz_modules.h"

#include "platform/ui/com_ctrls.h"

namespace halvex {

TAcqModule::TAcqModule(ui::TComponent* owner) : TMessageDataModule(owner, "AcqModule") {}

TSearchTypesDataModule::TSearchTypesDataModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "SearchTypesDataModule") {}

TSerialsValueStrings::TSerialsValueStrings(ui::TComponent* owner)
    : TMessageDataModule(owner, "SerialsValueStrings") {}

TAcqzImageModule::TAcqzImageModule(ui::TComponent* owner) : TDataModule(owner) {
    SetName("AcqzImageModule");
    AcqzImageList = new ui::TImageList(this);
    AcqzImageList->SetName("AcqzImageList");
}

TEDIStringModule::TEDIStringModule(ui::TComponent* owner) : TMessageDataModule(owner, "EDIStringModule") {}

TAcqSearchStrings::TAcqSearchStrings(ui::TComponent* owner) : TMessageDataModule(owner, "AcqSearchStrings") {}

TFrequencyTranslatorModule::TFrequencyTranslatorModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "FrequencyTranslatorModule") {}

TQelCircularStrings::TQelCircularStrings(ui::TComponent* owner)
    : TMessageDataModule(owner, "QelCircularStrings") {}

TQelShippingPrintStringsModule::TQelShippingPrintStringsModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "QelShippingPrintStringsModule") {}

TQelShipmentStrings::TQelShipmentStrings(ui::TComponent* owner)
    : TMessageDataModule(owner, "QelShipmentStrings") {}

}  // namespace halvex
