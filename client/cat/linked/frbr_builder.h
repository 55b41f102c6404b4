#pragma once
// New FRBR expressions and manifestations started from a record: a workform
// (the default "Catalog\frbrexpr.wfm" / "Catalog\frbrmanifest.wfm", or one
// the user picks) marked as the entity, linked to the source through 004
// (the level -1 child transform) and opened in the MARC editor as a new
// record. Messages are keys of section "CatSys".

#include <string>

namespace halvex {

class TMARCRec;

class TFRBRBuilder {
public:
    // "Create Record" open dialog for "*.wfm", starting in the folder of
    // the last workform chosen; the chosen folder becomes that folder.
    // Empty when cancelled.
    static std::string ChooseWorkform();
    // useDefault: the default workform, else the one the user picks.
    static void CreateExpression(TMARCRec* source, bool useDefault);
    static void CreateManifestation(TMARCRec* source, bool useDefault);
    // The record view's Create Expression / Manifestation Record: with an
    // entity of that kind in the MARC editor, the question whether to link
    // the source to it (Yes links it, No starts a new one, Cancel nothing).
    static void CreateExpressionCommand(TMARCRec* source);
    static void CreateManifestationCommand(TMARCRec* source);
};

}  // namespace halvex
