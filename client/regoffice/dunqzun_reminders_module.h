#pragma once
// The registration office's reminder reasons, made at program start: fifteen
// message strings "ZunReminderReason1" to "ZunReminderReason15", whose texts
// in a letter's language come from the language table. A reason whose text
// holds "NIU" is a free slot and never offered.

#include <string>

#include "client/shell/data_modules.h"

namespace halvex {

namespace ui {
class TStrings;
}

class TDunqZunRemindersModule : public TMessageDataModule {
public:
    explicit TDunqZunRemindersModule(ui::TComponent* owner);

    // The offered reasons in Chinese ("ChineseTrad") or English; a reason
    // the table lacks is an empty line. The table's language is restored.
    void GetReasons(ui::TStrings& strings, bool chinese) const;
};

}  // namespace halvex
