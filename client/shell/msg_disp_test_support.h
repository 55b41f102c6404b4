#pragma once
// Tests read what the open "Messages" windows show.

#include <string>
#include <vector>

#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"

namespace halvex::test {

// Every line of the open Messages windows, window by window.
inline std::vector<std::string> OpenMessageWindowLines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
        if (auto* window = dynamic_cast<TMsgDispForm*>(ui::Application().GetComponent(i)))
            for (const std::string& line : window->GetMessages()) lines.push_back(line);
    return lines;
}

}  // namespace halvex::test
