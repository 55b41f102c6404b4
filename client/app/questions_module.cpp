#include "client/app/questions_module.h"

#include "client/protocol/xar_message.h"  // before questions.h, which needs it whole
#include "client/connect/questions.h"

namespace halvex {

TQuestions::TQuestions(ui::TComponent* owner) : TMessageDataModule(owner, GetQuestionsModule()) {}

}  // namespace halvex
