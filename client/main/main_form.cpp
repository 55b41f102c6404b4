#include "client/main/main_form.h"

namespace halvex {

THalvexMainForm::THalvexMainForm(ui::TComponent* owner) : THalvexForm(owner) {}

}  // namespace halvex
