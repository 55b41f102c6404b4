#pragma once
// The staff client's side of Tarvik's settings file: it reads the station
// and, after a login, rewrites the locations and the customer switch from
// the server. It never makes the file: Tarvik does, when its station is set.

#include <string>

namespace halvex {

class TConnection;

class TTarvikIni {
public:
    TTarvikIni() = delete;

    // "station" of [MAIN]; empty when the file or the value is missing.
    static void ReadStation(std::string& station);
    // [LOCATIONS] becomes the connection's locations in their order
    // (number=name), [CUSTOMER] "Dunq" 1 exactly when general parameter 141
    // is 1. Nothing without the connection's locations or without the file.
    static void UpdateFromServer(TConnection& connection);
};

}  // namespace halvex
