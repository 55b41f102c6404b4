#include "client/cat/editor/editor_services.h"

#include "client/cat/editor/editor_commands.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

namespace {
std::shared_ptr<IEditorHost>& Host() {
    static std::shared_ptr<IEditorHost> host;
    return host;
}
std::shared_ptr<IEditorManager>& Manager() {
    static std::shared_ptr<IEditorManager> manager;
    return manager;
}
std::shared_ptr<IISSNCenters>& Centers() {
    static std::shared_ptr<IISSNCenters> centers;
    return centers;
}
TTextCommandFactory& Factory() {
    static TTextCommandFactory factory;
    return factory;
}
std::shared_ptr<IFixedFieldServices>& FixedFields() {
    static std::shared_ptr<IFixedFieldServices> services;
    return services;
}
}  // namespace

void SetEditorHost(std::shared_ptr<IEditorHost> host) { Host() = std::move(host); }
IEditorHost& EditorHost() {
    static IEditorHost none;
    return Host() ? *Host() : none;
}

void SetEditorManager(std::shared_ptr<IEditorManager> manager) { Manager() = std::move(manager); }
IEditorManager* GetEditorManager() { return Manager().get(); }
void IEditorManager::EditRecord(TPartialPtr<TMARCRec>, TConnection*, bool) {}

void SetISSNCenters(std::shared_ptr<IISSNCenters> centers) { Centers() = std::move(centers); }
IISSNCenters& ISSNCenters() {
    static IISSNCenters none;
    return Centers() ? *Centers() : none;
}

void SetTextCommandFactory(TTextCommandFactory factory) { Factory() = std::move(factory); }
const TTextCommandFactory& GetTextCommandFactory() {
    static const TTextCommandFactory standard = MakeStandardTextCommand;
    return Factory() ? Factory() : standard;
}

void SetFixedFieldServices(std::shared_ptr<IFixedFieldServices> services) { FixedFields() = std::move(services); }
bool FixedFieldServicesInstalled() { return FixedFields() != nullptr; }
IFixedFieldServices& FixedFieldServices() {
    static IFixedFieldServices none;
    return FixedFields() ? *FixedFields() : none;
}

TEditorReplyHandlers& EditorReplyHandlers() {
    static TEditorReplyHandlers handlers;
    return handlers;
}

}  // namespace halvex
