#pragma once
// What the shipping searches' tests share: their queries as text, the lines
// of the Messages windows the searches opened, and yaz-client run against the stand-in as the
// customer on one of its databases.

#include <cstdio>
#include <string>
#include <vector>

#include "client/protocol/query.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "platform/ui/forms.h"
#include "server/server_test_support.h"

namespace halvex::shipping_test {

// "use=term" leaves joined as "(a AND b)"; "+7=n" marks a lock attribute.
inline std::string ShippingQueryText(const TXarQueryNode* node)
{
    if (!node) return "";
    if (const auto* boolean = dynamic_cast<const TXarBooleanQueryNode*>(node)) {
        const char* op = boolean->GetOperator() == kOperatorAnd ? " AND " : " ? ";
        return "(" + ShippingQueryText(&boolean->GetLeft()) + op + ShippingQueryText(&boolean->GetRight()) + ")";
    }
    const auto* leaf = dynamic_cast<const TXarAttrTermQueryNode*>(node);
    if (!leaf) return "?";
    const TXarAttribute* use = leaf->GetTerm().GetAttributes().FindByType(1);
    const TXarAttribute* lock = leaf->GetTerm().GetAttributes().FindByType(7);
    std::string text = (use ? std::to_string(use->GetNumericValue()) : "-") + "=" + leaf->GetTerm().GetTerm().GetText();
    if (lock) text += "+7=" + std::to_string(lock->GetNumericValue());
    return text;
}

inline void CloseShippingMessages()
{
    while (ui::TForm* form = FindOpenWindow("TMsgDispForm")) ui::TComponent::Free(form);
}

// The lines of the open Messages window (closed now); empty when none.
inline std::vector<std::string> TakeShippingMessages()
{
    std::vector<std::string> lines;
    if (auto* messages = dynamic_cast<TMsgDispForm*>(FindOpenWindow("TMsgDispForm"))) lines = messages->GetMessages();
    CloseShippingMessages();
    return lines;
}

// yaz-client logged in as dora on the database in GRS-1, then the commands
// (one a line) and quit.
inline server::testing::TProcessResult RunYazAsCustomer(server::testing::TTestServer& server,
                                                        const std::string& database, const std::string& commands)
{
    server::testing::TTempDir dir;
    const std::string script = (dir.Path() / "script.txt").string();
    if (std::FILE* file = std::fopen(script.c_str(), "w")) {
        std::fprintf(file, "auth dora/reasons\n%s\nbase %s\nformat grs-1\n%squit\n", server.OpenCommand("tcp").c_str(),
                     database.c_str(), commands.c_str());
        std::fclose(file);
    }
    return server::testing::RunProcess({"yaz-client"}, 60000, script);
}

}  // namespace halvex::shipping_test
