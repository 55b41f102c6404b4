#pragma once
// The registration office's letter windows for the program: the OPAC
// module's "Generate Undelivered Periodical Reminder for New Publisher",
// the browse window's and the record view's letter commands, and the main
// window's "ISBN Check Digit Calculator". The label
// entries belong to the labels (client/app wraps this service).

#include <memory>

namespace halvex {

class IRegistrationOfficeService;

std::shared_ptr<IRegistrationOfficeService> MakeRegistrationLetters();
// The letter windows as module windows (nullptr factories on Remove).
void RegisterRegistrationLetterWindows();
void RemoveRegistrationLetterWindows();

}  // namespace halvex
