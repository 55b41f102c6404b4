#include "client/cat/library_members.h"

#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"
#include "utilities/exceptions.h"

namespace halvex {

TLibraryMember::TLibraryMember(std::string symbol, std::string name, int tag)
    : symbol_(std::move(symbol)), name_(std::move(name)), tag_(tag)
{
}

bool TSymbolMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto member = Supports<ILibraryMember>(item);
    return member && member->GetSymbol() == symbol_;
}

bool TTagMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto member = Supports<ILibraryMember>(item);
    return member && member->GetTag() == tag_;
}

TLibraryMembersManager::TLibraryMembersManager(IParameterSource* connection)
    : members_(TStdTypedListFactory::CreateList<ILibraryMember>())
{
    if (!connection) connection = GetCurrentParameterConnection();
    if (!connection) return;
    auto parameter = connection->GetConfigurationParameter(pkGeneral, kLibraryMembersParameter);
    if (!parameter) {
        // Not preloaded at login: asked for once.
        connection->RequestParameters(pkGeneral, {kLibraryMembersParameter});
        parameter = connection->GetConfigurationParameter(pkGeneral, kLibraryMembersParameter);
    }
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        int tag = 0;
        try {
            tag = parameter->GetValue({row, 2}).AsInteger();
        } catch (const Exception&) {
            // A tag cell that is no number names no tag.
        }
        members_->Append(std::make_shared<TLibraryMember>(parameter->GetValue({row, 0}).AsString(),
                                                          parameter->GetValue({row, 1}).AsString(), tag));
    }
}

void TLibraryMembersManager::GetSymbols(ui::TStrings& strings)
{
    for (int i = 0; i < members_->Count(); ++i)
        strings.Add(Supports<ILibraryMember>(members_->GetItem(i))->GetSymbol());
}

void TLibraryMembersManager::GetNames(ui::TStrings& strings)
{
    for (int i = 0; i < members_->Count(); ++i)
        strings.Add(Supports<ILibraryMember>(members_->GetItem(i))->GetName());
}

std::string TLibraryMembersManager::GetNameOfSymbol(const std::string& symbol)
{
    TSymbolMatch match(symbol);
    const auto found = FindIf(members_->BeginIterator(), members_->EndIterator(), match);
    auto member = Supports<ILibraryMember>(found->GetValue());
    return member && member->GetSymbol() == symbol ? member->GetName() : symbol;
}

bool TLibraryMembersManager::HasTag(int tag)
{
    TTagMatch match(tag);
    const auto found = FindIf(members_->BeginIterator(), members_->EndIterator(), match);
    auto member = Supports<ILibraryMember>(found->GetValue());
    return member && member->GetTag() == tag;
}

}  // namespace halvex
