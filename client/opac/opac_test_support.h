#pragma once
// Test helpers: a query tree as YAZ's prefix query notation (PQF), the form
// yaz-client reads, so that trees are compared as text and the same text
// can be sent through yaz-client; a login on a connection.

#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/query.h"

namespace halvex::opac_test {

inline std::string PqfTerm(const std::string& term)
{
    if (!term.empty() && term.find_first_of(" \"@{}\\") == std::string::npos) return term;
    std::string quoted = "\"";
    for (char c : term) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

inline std::string Pqf(const TXarQueryNode* node)
{
    if (!node) return "<none>";
    if (const auto* leaf = dynamic_cast<const TXarAttrTermQueryNode*>(node)) {
        std::string text;
        const TXarAttributeList& attributes = leaf->GetTerm().GetAttributes();
        for (int i = 0; i < attributes.GetCount(); ++i)
            text += "@attr " + std::to_string(attributes.GetItem(i).GetType()) + "=" +
                    std::to_string(attributes.GetItem(i).GetNumericValue()) + " ";
        const TXarTerm& term = leaf->GetTerm().GetTerm();
        // A null term has no PQF form.
        if (term.GetData()->IsPresent() && term.GetData()->GetChoice() == 221) return text + "<null>";
        return text + PqfTerm(term.GetText());
    }
    if (const auto* set = dynamic_cast<const TXarResultSetQueryNode*>(node)) return "@set " + set->GetResultSetName();
    const auto* op = dynamic_cast<const TXarBooleanQueryNode*>(node);
    if (!op) return "<unknown>";
    std::string head;
    switch (op->GetOperator()) {
    case kOperatorAnd:
        head = "@and";
        break;
    case kOperatorOr:
        head = "@or";
        break;
    case kOperatorAndNot:
        head = "@not";
        break;
    default: {
        const TProximityOperator prox = op->GetProximity();
        head = "@prox " + std::to_string(prox.Exclusion ? 1 : 0) + " " + std::to_string(prox.Distance) + " " +
               std::to_string(prox.Ordered ? 1 : 0) + " " + std::to_string(prox.RelationType) + " " +
               (prox.UnitKind == 1 ? "k" : "p") + " " + std::to_string(prox.UnitValue);
    }
    }
    return head + " " + Pqf(&op->GetLeft()) + " " + Pqf(&op->GetRight());
}

// Opens the connection's session and logs in; true when the server granted it.
inline bool LogIn(TConnection& connection, const std::string& user, const std::string& password)
{
    if (!dynamic_cast<TXarConnect*>(connection.OpenSession().get())) return false;
    TXarInitializeRequest init(&connection);
    if (!user.empty()) init.SetString(4, user);
    if (!password.empty()) init.SetString(5, password);
    connection.SendRequest(init);
    return connection.IsInitialized();
}

}  // namespace halvex::opac_test
