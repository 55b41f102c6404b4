/*
 * Makes the two kinds of session behind their common interface, so callers need neither concrete
 * class.
 */
#include "client/protocol/connection/session.h"

#include "client/protocol/connection/socket_session.h"
#include "client/protocol/connection/xml_session.h"

namespace halvex {

IZ3950SessionPtr TSessionFactory::CreateSocketSession(ISessionConnection* connection, const std::string& host,
                                                      bool ssl, int port)
{
    // The constructor asserts a non-null connection and takes ssl and port before host.
    return std::make_shared<TZ3950SocketSession>(connection, ssl, port, host);
}

IZ3950SessionPtr TSessionFactory::CreateXMLSession(ISessionConnection* connection, const std::string& fileName)
{
    return TZ3950XMLSessionFactory::CreateSession(connection, fileName);
}

}  // namespace halvex
