#pragma once
// What a character position of 008, 006 or 007 means, for the panel under
// the MARC editor's edit box: "008 Position: 22: Target Audience". The
// material type is the field's special type (the template section names).

#include <string>

namespace halvex {

class TMARCTag;

class T008BibDescriptor {
public:
    static std::string Describe(int position, const TMARCTag& tag);
    static std::string Describe(int position, const std::string& materialType);
};

class T006BibDescriptor {
public:
    static std::string Describe(int position, const TMARCTag& tag);
    static std::string Describe(int position, const std::string& materialType);
};

class T007BibDescriptor {
public:
    static std::string Describe(int position, const TMARCTag& tag);
    static std::string Describe(int position, const std::string& materialType);
};

class T008AuthDescriptor {
public:
    static std::string Describe(int position);
};

class T008HoldDescriptor {
public:
    static std::string Describe(int position);
};

}  // namespace halvex
