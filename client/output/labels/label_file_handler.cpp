/*
 * Works out where a label kind's template and output file lie, and writes the output files.
 * Template and output names draw on the same cataloging settings, read afresh for each request, so
 * nothing is kept here between calls. A relative name becomes a path through the label folder,
 * which is made on the way when missing. Emptying and appending both end in Rewrite, which hands
 * the locked rewrite a function from old contents to new and turns a failure into EFileError.
 */
#include "client/output/labels/label_file_handler.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "client/parameters/user_list.h"
#include "client/protocol/records/marc_flavour.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/station_files.h"

namespace halvex {

namespace fs = std::filesystem;

namespace {

constexpr const char* kByteOrderMarkLine = "\xEF\xBB\xBF\r\n";

// The empty name is tested first, so its first character is never looked at; it counts as
// relative.
bool IsAbsoluteName(const std::string& name) { return !name.empty() && (name[0] == '/' || name[0] == '\\'); }

// The system names files with "\" as well.
std::string WithSlashes(std::string name)
{
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

// Joining paths drops the left one when the right one is absolute, so callers deal with absolute
// names before they come here.
std::string InLabelFolder(const std::string& name)
{
    return (fs::path(TLabelFileHandler::GetLabelFolder()) / WithSlashes(name)).lexically_normal().string();
}

// The name, then its default, as the kind's settings give them.
std::string ConfiguredTemplate(TLabelKind kind)
{
    const TCatalogingRegistryInterface settings;
    switch (kind) {
    case TLabelKind::Spine: return settings.GetSpineLabelTemplate();
    case TLabelKind::HoldingsSpine: return settings.GetHoldingsSpineLabelTemplate();
    case TLabelKind::Property: return settings.GetPropertyLabelTemplate();
    case TLabelKind::Publisher: return settings.GetPublisherLabelTemplate();
    }
    return "";
}

void Rewrite(const std::string& file, const std::function<std::string(const std::string&, bool)>& compose)
{
    std::string why;
    if (!RewriteLockedFile(file, compose, &why)) throw EFileError("Cannot write the label file " + file + ": " + why);
}

}  // namespace

std::string TLabelFileHandler::GetOutputFileName(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    // In "/x.d/spine" the last slash is at 4 and the last dot at 2: the dot is the folder's, and
    // ".OUT" goes after the whole name.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ".OUT";
    return name.substr(0, dot + 1) + "OUT";
}

std::string TLabelFileHandler::GetLabelFolder()
{
    const fs::path folder = fs::path(TCatalogingRegistryInterface().GetLabelFolder()).lexically_normal();
    std::error_code error;
    // Mode 0700 is asked for only when the folder is made here; one that exists keeps its own. An
    // empty setting makes nothing and comes back as "".
    if (!folder.empty() && !fs::exists(folder, error)) {
        // Missing parents are made as usual; the label folder itself is private.
        if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), error);
        // A folder that cannot be made shows when a file there is written.
        (void)mkdir(folder.c_str(), 0700);
    }
    // Normalizing keeps a final "/". It is cut so that callers can add "/" and a name, but a lone
    // "/" stays.
    std::string path = folder.string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string TLabelFileHandler::FindTemplate(const std::string& name)
{
    if (IsAbsoluteName(name)) return WithSlashes(name);
    if (auto found = ResolveCaseInsensitive(GetLabelFolder(), name)) return *found;
    if (auto found = ResolveDataPath(name)) return *found;
    return InLabelFolder(name);
}

std::string TLabelFileHandler::GetTemplateName(TLabelKind kind, const std::string& explicitTemplate)
{
    if (kind == TLabelKind::Spine && !explicitTemplate.empty()) return explicitTemplate;
    const std::string configured = ConfiguredTemplate(kind);
    if (!configured.empty()) return configured;
    switch (kind) {
    case TLabelKind::Spine: return "LabInput.txt";
    case TLabelKind::HoldingsSpine: return "HoldLabInput.txt";
    case TLabelKind::Property: return "PropLab.txt";
    case TLabelKind::Publisher: return "";
    }
    return "";
}

std::string TLabelFileHandler::GetOutputFile(TLabelKind kind, const std::string& explicitTemplate)
{
    // The same order of choice as in GetTemplateName, so a named template and its output stay a
    // pair.
    std::string configured = kind == TLabelKind::Spine ? explicitTemplate : std::string();
    if (configured.empty()) configured = ConfiguredTemplate(kind);
    if (!configured.empty()) {
        // A relative template found in a data folder still has its output in the label folder:
        // "Hold.txt" gives "Hold.OUT" there.
        const std::string output = GetOutputFileName(configured);
        return IsAbsoluteName(output) ? WithSlashes(output) : InLabelFolder(output);
    }
    // With no template named, the default "LabInput.txt" goes with "SpineLab.txt", not with
    // "LabInput.OUT".
    switch (kind) {
    case TLabelKind::Spine: return InLabelFolder("SpineLab.txt");
    case TLabelKind::HoldingsSpine: return InLabelFolder("HoldSpineLab.txt");
    // Not "PropLab.txt": that is the default template, which appending
    // would change.
    case TLabelKind::Property: return InLabelFolder("PropLab.OUT");
    case TLabelKind::Publisher: return InLabelFolder("PubLab.txt");
    }
    return "";
}

bool TLabelFileHandler::WritesByteOrderMark()
{
    return TPatronEditorParameters::GetValue() == 1 || TMARCFlag::IsRegistrationOffice();
}

void TLabelFileHandler::EmptyLabelFile(const std::string& file)
{
    const bool mark = WritesByteOrderMark();
    Rewrite(file, [mark](const std::string&, bool) { return std::string(mark ? kByteOrderMarkLine : ""); });
}

void TLabelFileHandler::ClearSpineLabelFile() { EmptyLabelFile(GetOutputFile(TLabelKind::Spine)); }
void TLabelFileHandler::ClearHoldingsSpineLabelFile() { EmptyLabelFile(GetOutputFile(TLabelKind::HoldingsSpine)); }
void TLabelFileHandler::ClearPropertyLabelFile() { EmptyLabelFile(GetOutputFile(TLabelKind::Property)); }
void TLabelFileHandler::ClearPublisherLabelFile() { EmptyLabelFile(GetOutputFile(TLabelKind::Publisher)); }

void TLabelFileHandler::AppendLines(const std::string& file, const std::vector<std::string>& lines, bool byteOrderMark)
{
    Rewrite(file, [&](const std::string& old, bool existed) {
        std::string content = old;
        // A file that exists gets no mark here, even when empty: EmptyLabelFile puts it in while
        // emptying.
        if (!existed && byteOrderMark) content = kByteOrderMarkLine;
        // A last line without its line end is ended, so a label never joins it.
        if (!content.empty() && content.back() != '\n') content += "\r\n";
        // The lines of one call go in with one rewrite, so another program's labels cannot come
        // between them.
        for (const std::string& line : lines) content += line + "\r\n";
        return content;
    });
}

}  // namespace halvex
