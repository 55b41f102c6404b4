#pragma once
// The server questions as a data module: message strings Question1 to
// Question20 over the question texts of the connection windows.

#include "client/shell/data_modules.h"

namespace halvex {

class TQuestions : public TMessageDataModule {
public:
    explicit TQuestions(ui::TComponent* owner);
};

}  // namespace halvex
