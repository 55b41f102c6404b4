/*
 * Keeps the desk's installable services in function-local statics, which the setters replace and
 * the getters hand back. NewZirpInfoHandler prefers the installed factory and otherwise makes the
 * built-in parser, which splits card text into a number and a date.
 */
#include "client/circ/desk/circ_desk_services.h"

#include "client/circ/desk/circ_desk_texts.h"


namespace halvex {

namespace {

// Created on first use, so a setter called during another file's static initialisation still finds
// it ready.
std::shared_ptr<IDeskItemGroup>& GroupManager()
{
    static std::shared_ptr<IDeskItemGroup> manager;
    return manager;
}

TZirpInfoHandlerFactory& ZirpFactory()
{
    static TZirpInfoHandlerFactory factory;
    return factory;
}

std::shared_ptr<ICircWindowOpeners>& Openers()
{
    static std::shared_ptr<ICircWindowOpeners> openers;
    return openers;
}

}  // namespace

void SetShowGroupManager(std::shared_ptr<IDeskItemGroup> manager) { GroupManager() = std::move(manager); }
std::shared_ptr<IDeskItemGroup> GetShowGroupManager() { return GroupManager(); }

// "123+2020END" gives id "123" and date "2020"; further fields are ignored. True means complete,
// not readable: "+2020END" returns true with an error set and no date.
bool TZirpInfoHandler::ParseInput(const std::string& text)
{
    error_.clear();
    id_.clear();
    date_.clear();
    const std::string input = TrimDeskInput(text);
    // The length test comes first because size() - 3 would wrap around on shorter input.
    if (input.size() < 3 || input.compare(input.size() - 3, 3, "END") != 0) return false;
    const std::string body = input.substr(0, input.size() - 3);
    const std::size_t plus = body.find('+');
    id_ = TrimDeskInput(body.substr(0, plus));
    if (plus != std::string::npos) {
        const std::string rest = body.substr(plus + 1);
        date_ = TrimDeskInput(rest.substr(0, rest.find('+')));
    }
    if (id_.empty()) {
        error_ = "the card holds no identity number";
        date_.clear();
    }
    return true;
}

void SetZirpInfoHandlerFactory(TZirpInfoHandlerFactory factory) { ZirpFactory() = std::move(factory); }

std::shared_ptr<IZirpInfoHandler> NewZirpInfoHandler()
{
    if (ZirpFactory()) return ZirpFactory()();
    return std::make_shared<TZirpInfoHandler>();
}

void SetCircWindowOpeners(std::shared_ptr<ICircWindowOpeners> openers) { Openers() = std::move(openers); }
std::shared_ptr<ICircWindowOpeners> GetCircWindowOpeners() { return Openers(); }

}  // namespace halvex
