#pragma once
// Windows that a task opens between the user's keys (an import run's
// editors and messages): while a TShowWithoutActivating lives, a window
// shown (a modal one excepted) comes up behind the window that has the
// keyboard, and a control given the focus in another window waits for that
// window to be activated, so that no key lands where it was not typed.

namespace halvex::ui {

class TShowWithoutActivating {
public:
    TShowWithoutActivating();
    ~TShowWithoutActivating();
    TShowWithoutActivating(const TShowWithoutActivating&) = delete;
    TShowWithoutActivating& operator=(const TShowWithoutActivating&) = delete;

    static bool IsOn();
};

}  // namespace halvex::ui
