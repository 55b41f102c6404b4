#pragma once
// Typed fields whose text goes into a transaction line keep out what would
// break the line (transaction_texts.h, IsRefusedInField): a typed ";" is
// swallowed with a beep, pasted text loses those characters.

namespace halvex::ui {
class TEdit;
}

namespace halvex::tarvik {

void KeepRefusedCharactersOut(ui::TEdit& edit);

}  // namespace halvex::tarvik
