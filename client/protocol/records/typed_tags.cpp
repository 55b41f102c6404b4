#include "client/protocol/records/typed_tags.h"

#include <cstdio>
#include <iterator>
#include <string_view>

#include "client/protocol/new_messages.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_interfaces.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/records/tag_factory.h"
#include "utilities/date_time.h"

namespace halvex {

namespace {

std::shared_ptr<ITypedTagServices>& Services() {
    static std::shared_ptr<ITypedTagServices> services;
    return services;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool Has(const TMARCTag& tag, char code) { return tag.CountSubfields(code) > 0; }

bool IsOneOf(char c, const char* set) { return c != '\0' && std::string_view(set).find(c) != std::string_view::npos; }

std::string Today(const char* format) {
    int year = 0, month = 0, day = 0;
    DecodeDate(Date(), year, month, day);
    char text[16];
    if (format[0] == 'l')
        std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    else
        std::snprintf(text, sizeof text, "%02d%02d%02d", year % 100, month, day);
    return text;
}

// The text's first `count` characters, padded with blanks when it is shorter,
// so that what follows stays at its fixed position.
std::string Head(const std::string& text, std::size_t count) {
    std::string head = text.substr(0, count);
    head.resize(count, ' ');
    return head;
}

std::string From(const std::string& text, std::size_t position) {
    return position < text.size() ? text.substr(position) : std::string();
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A display type's entry of a material-type table.
struct TTypeEntry {
    const char* Types;
    const char* Code;
    const char* NameKey;
};

const TTypeEntry* FindEntry(const TTypeEntry* table, std::size_t count, char type) {
    for (std::size_t i = 0; i < count; ++i)
        if (IsOneOf(type, table[i].Types)) return &table[i];
    return nullptr;
}

constexpr TTypeEntry k006Types[] = {
    {"at", "BKS21", "Book"},         {"cd", "MUSIC21", "Music"},        {"ij", "MUSIC21", "SoundRecording"},
    {"ef", "MAP21", "Map"},          {"gkor", "VIS21", "VisualMaterial"}, {"m", "COMP21", "ComputerFile"},
    {"p", "MIXED21", "MixedMaterial"}, {"s", "SER21", "Serial"},
};

constexpr TTypeEntry k007Types[] = {
    {"a", "MAP21", "Map"},
    {"c", "COMP21", "Computer"},
    {"d", "GLOBES21", "Globe"},
    {"e", "DISAB21", "Disabilities(CIF)"},
    {"f", "TACMAT21", "TactileMaterials"},
    {"g", "PROJGRAPH21", "ProjectedGraphic"},
    {"h", "MICROFORMS21", "Microform"},
    {"k", "NONPROJGRAPH21", "NonProjectedGraphic"},
    {"m", "MOVIES21", "MotionPicture"},
    {"o", "KIT21", "Kit"},
    {"p", "PATR21", "Blocks&Restrictions(Patron)"},
    {"q", "NOTATEDMUSIC21", "NotatedMusic"},
    {"r", "REMOTEIMAGE21", "RemoteSensingImage"},  // a text of the new-messages module
    {"s", "SOUND21", "SoundRecording"},
    {"t", "TEXT21", "Text"},
    {"v", "VIDEO21", "VideoRecording"},
    {"z", "UNSPEC21", "Unspecified"},
};

// 008 by leader/06: MARC 21 and ISSN codes and name keys. Leader/06 "a" and
// the bibliographic level are decided in code.
struct T008Entry {
    const char* Types;
    const char* Code;
    const char* ISSNCode;
    const char* NameKey;
    const char* ISSNNameKey;
};

constexpr T008Entry k008Types[] = {
    {"P", "PATR21", "PATR21", "Patron", "Patron"},
    {"bp", "MIXED21", "MIXED21", "MixedMaterial", "MixedMaterial"},
    {"cd", "MUSIC21", "MUSIC21", "Music", "Music"},
    {"ij", "MUSIC21", "MUSIC21", "SoundRecording", "SoundRecording"},
    {"ef", "MAP21", "MAP21", "Map", "Map"},
    {"gkor", "VIS21", "VIS21", "VisualMaterial", "VisualMaterial"},
    {"l", "BKS21", "SER21", "Note", "Serial"},
    {"m", "COMP21", "COMP21", "ComputerFile", "ComputerFile"},
    {"q", "COMM21", "COMM21", "CommunityInfo", "CommunityInfo"},
    {"vxy", "HOLD21", "HOLD21", "Holdings", "Holdings"},
    {"z", "AUTH21", "AUTH21", "Authority", "Authority"},
};

struct TNameText {
    const char* Key;
    const char* Text;
};

constexpr TNameText kMaterialTypeTexts[] = {
    {"Book", "Book"},
    {"Music", "Music"},
    {"Map", "Map"},
    {"VisualMaterial", "Visual Material"},
    {"SoundRecording", "Sound Recording"},
    {"ComputerFile", "Computer File"},
    {"MixedMaterial", "Mixed Material"},
    {"Serial", "Serial"},
    {"Computer", "Computer"},
    {"Globe", "Globe"},
    {"Disabilities(CIF)", "Disabilities (CIF)"},
    {"TactileMaterials", "Tactile materials"},
    {"ProjectedGraphic", "Projected Graphic"},
    {"Microform", "Microform"},
    {"NonProjectedGraphic", "Non-Projected Graphic"},
    {"MotionPicture", "Motion Picture"},
    {"Kit", "Kit"},
    {"Blocks&Restrictions(Patron)", "Blocks and Restrictions (Patron)"},
    {"NotatedMusic", "Notated Music"},
    {"Text", "Text"},
    {"VideoRecording", "Video Recording"},
    {"Unspecified", "Unspecified"},
    {"BibliographicMaterial", "Bibliographic Material"},
    {"Authority", "Authority"},
    {"Patron", "Patron"},
    {"CommunityInfo", "Community Information"},
    {"Holdings", "Holdings"},
};

std::string NameOf(const char* key) {
    if (!key) return "";
    if (std::string_view(key) == "RemoteSensingImage") return GetNewMessage(key);
    return GetMaterialTypeText(key);
}

char RecordType(const TMARCRec* owner) {
    if (!owner) return 'a';
    const char c = owner->GetLeader()[6];
    return c == ' ' ? 'a' : c;
}

}  // namespace

void SetTypedTagServices(std::shared_ptr<ITypedTagServices> services) { Services() = std::move(services); }

const std::shared_ptr<ITypedTagServices>& GetTypedTagServices() { return Services(); }

void RegisterTypedTagClasses() {
    for (TMARCTagClass cls :
         {&TElectronicLocationTag::ClassInfo, &TFenraDigitalContentTag::ClassInfo, &TISSNTag::ClassInfo,
          &TSpecialTyped006Tag::ClassInfo, &TSpecialTyped007Tag::ClassInfo, &T008Tag::ClassInfo,
          &T008PatronTag::ClassInfo, &TUNIMARC1xxTag::ClassInfo, &TUNIMARCAuthTag::ClassInfo,
          &TAltGraphicsTag::ClassInfo, &TParentBibIdTag::ClassInfo})
        TMARCTagFactory::RegisterTagClass(cls);
    RegisterSystemFieldClasses();
}

bool IsOpenableURL(const std::string& url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    for (std::string_view scheme : {"http://", "https://", "ftp://"})
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size() && url[scheme.size()] != '/';
    constexpr std::string_view kMailto = "mailto:";
    return StartsWithNoCase(url, kMailto) && url.size() > kMailto.size();
}

std::string GetMaterialTypeText(const std::string& key) {
    for (const TNameText& entry : kMaterialTypeTexts)
        if (key == entry.Key) return Globals().GetUnitMessage("MTagSubs", key, entry.Text);
    return Globals().GetUnitMessage("MTagSubs", key, key);
}

// TElectronicLocationTag

const TMARCTagClassInfo TElectronicLocationTag::ClassInfo =
    MakeTagClassInfo<TElectronicLocationTag>("TElectronicLocationTag", &TMARCDataFieldTag::ClassInfo);

std::string TElectronicLocationTag::GetURL() const {
    const auto sub = [this](char code) { return GetSubfield(code, 0); };
    if (GetTagNumber() == 271) return "mailto:" + sub('a');
    if (Has(*this, 'u')) return sub('u');
    if (GetTagNumber() != 856) return "";
    const std::string ind1 = GetIndicator1();
    if (ind1 == "0") {
        if (Has(*this, 'a') && Has(*this, 'f')) return "mailto:" + sub('f') + "@" + sub('a');
        if (Has(*this, 'h')) return "mailto:" + sub('h');
        return "";
    }
    if (!Has(*this, 'a')) return "";
    std::string url;
    if (ind1 == "1") {
        url = "ftp://" + sub('a');
    } else if (ind1 == "2") {
        url = "telnet://" + sub('a');
        if (Has(*this, 'p')) url += ":" + sub('p');
        return url;
    } else if (ind1 == "4") {
        url = "http://" + sub('a');
        if (Has(*this, 'p')) url += ":" + sub('p');
    } else {
        return "";
    }
    if (Has(*this, 'c')) {
        url += "/" + sub('c') + "/";
        if (Has(*this, 'f')) url += sub('f');
    }
    return url;
}

bool TElectronicLocationTag::Open() const {
    const std::string url = GetURL();
    if (url.empty() || !IsOpenableURL(url)) return false;
    const auto& services = Services();
    return services && services->ShellOpen(url);
}

// TFenraDigitalContentTag

const TMARCTagClassInfo TFenraDigitalContentTag::ClassInfo =
    MakeTagClassInfo<TFenraDigitalContentTag>("TFenraDigitalContentTag", &TElectronicLocationTag::ClassInfo);

std::string TFenraDigitalContentTag::GetObjectId() const {
    if (GetIndicator1() != "1" || !GetIndicator2().empty() || GetSubfield('i', 0) != "FENRA") return "";
    return GetSubfield('w', 0);
}

std::string TFenraDigitalContentTag::GetURL() const {
    const std::string id = GetObjectId();
    const auto& services = Services();
    if (id.empty() || !services) return "";
    return services->GetFenraObjectAddress(id);
}

// TISSNTag

const TMARCTagClassInfo TISSNTag::ClassInfo = MakeTagClassInfo<TISSNTag>("TISSNTag", &TMARCDataFieldTag::ClassInfo);

bool TISSNTag::IsRegisterControlledSubfield(char code) const {
    const TMARCRec* owner = GetOwner();
    if (!owner || !owner->GetInDatabase()) return false;
    if (code == 'a') return true;
    if (code != '9') return false;
    const auto& services = Services();
    const std::optional<bool> flag = services ? services->GetISSNCenterFlag(*owner, "_0") : std::nullopt;
    return !flag.value_or(false);
}

void TISSNTag::SetData(const std::string& text) {
    for (int i = GetSubfieldCount() - 1; i >= 0; --i)
        if (!IsRegisterControlledSubfield(GetSubfieldCodeAt(i))) DeleteSubfieldAt(i);
    const std::string oldText = GetAllSubfieldsText();
    std::string newText;
    const char delimiter = GetDelimiter();
    const int parts = CountSubfieldParts(text, delimiter);
    for (int n = 1; n <= parts; ++n) {
        const std::string part = Trim(GetSubfieldPart(text, delimiter, n));
        if (part.empty()) continue;
        const std::string data = Trim(part.substr(1));
        if (IsRegisterControlledSubfield(part[0]))
            newText += " " + data;
        else
            AppendSubfield(part[0], data);
    }
    if (Trim(oldText) != Trim(newText)) {
        if (const auto& services = Services()) services->ShowInformation(GetNewMessage("ChangesToISSNSubfieldsDiscarded"));
    }
    MarkOwnerChanged();
}

// TSpecialTyped006Tag

const TMARCTagClassInfo TSpecialTyped006Tag::ClassInfo =
    MakeTagClassInfo<TSpecialTyped006Tag>("TSpecialTyped006Tag", &TRawTypeDisplayedTag::ClassInfo);

namespace {

bool IsMARC21Owner(const TMARCRec* owner) {
    return owner && (owner->GetRecordFormat() == kFormatMARC21 || owner->GetRecordFormat() == kFormatMARC21ISSN);
}

// Whether the 007's material types apply to the owner.
bool Uses007Types(const TMARCRec* owner) {
    if (!owner) return false;
    const int format = owner->GetRecordFormat();
    if (format == kFormatCATMARC || format == kFormatSWEMARC) return false;
    if (format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth) {
        const int kind = owner->GetRecordKind();
        if (kind == kRecordKindBib || kind == kRecordKindAuthority) return false;
    }
    return true;
}

bool IsValidType(const TMARCRec* owner, char type, const char* types) {
    if (!owner) return true;
    if (owner->GetRecordFormat() >= kFormatCATMARC) return false;
    return IsOneOf(type, types);
}

}  // namespace

std::string TSpecialTyped006Tag::GetMaterialTypeCode() const {
    if (!IsMARC21Owner(GetOwner())) return "BKS21";
    const TTypeEntry* entry = FindEntry(k006Types, std::size(k006Types), GetDisplayType());
    return entry ? entry->Code : "BKS21";
}

std::string TSpecialTyped006Tag::GetMaterialTypeName() const {
    if (!IsMARC21Owner(GetOwner())) return "";
    const TTypeEntry* entry = FindEntry(k006Types, std::size(k006Types), GetDisplayType());
    return entry ? NameOf(entry->NameKey) : "";
}

bool TSpecialTyped006Tag::IsValidDisplayType(char type) const {
    return IsValidType(GetOwner(), type, "acdefgijkmoprst");
}

// TSpecialTyped007Tag

const TMARCTagClassInfo TSpecialTyped007Tag::ClassInfo =
    MakeTagClassInfo<TSpecialTyped007Tag>("TSpecialTyped007Tag", &TRawTypeDisplayedTag::ClassInfo);

std::string TSpecialTyped007Tag::GetMaterialTypeCode() const {
    if (!Uses007Types(GetOwner())) return "UNSPEC21";
    const TTypeEntry* entry = FindEntry(k007Types, std::size(k007Types), GetDisplayType());
    return entry ? entry->Code : "UNSPEC21";
}

std::string TSpecialTyped007Tag::GetMaterialTypeName() const {
    if (!Uses007Types(GetOwner())) return "";
    const TTypeEntry* entry = FindEntry(k007Types, std::size(k007Types), GetDisplayType());
    return entry ? NameOf(entry->NameKey) : "";
}

bool TSpecialTyped007Tag::IsValidDisplayType(char type) const {
    return IsValidType(GetOwner(), type, "acdefghkmnopqrstvz");
}

// T008Tag

const TMARCTagClassInfo T008Tag::ClassInfo = MakeTagClassInfo<T008Tag>("T008Tag", &TRawTag::ClassInfo);
const TMARCTagClassInfo T008PatronTag::ClassInfo =
    MakeTagClassInfo<T008PatronTag>("T008PatronTag", &T008Tag::ClassInfo);

namespace {

// The MARC 21 (issn false) or ISSN table's code or name key for the owner.
const char* Lookup008(const TMARCRec* owner, bool issn, bool name) {
    const char type = RecordType(owner);
    if (type == 'a' && !issn) {
        const char level = owner ? GetRecordBibLevel(*owner) : ' ';
        const bool serial = IsOneOf(level, "bis");
        if (name) return serial ? "Serial" : "Book";
        return serial ? "SER21" : "BKS21";
    }
    for (const T008Entry& entry : k008Types) {
        if (!IsOneOf(type, entry.Types)) continue;
        if (name) return issn ? entry.ISSNNameKey : entry.NameKey;
        return issn ? entry.ISSNCode : entry.Code;
    }
    // Leader/06 "a" of the ISSN table and every other type.
    if (name) return issn ? "Serial" : "Book";
    return issn ? "SER21" : "BKS21";
}

}  // namespace

std::string T008Tag::GetMaterialTypeCode() const {
    const TMARCRec* owner = GetOwner();
    const int format = owner ? owner->GetRecordFormat() : kFormatMARC21;
    const int kind = owner ? owner->GetRecordKind() : kRecordKindBib;
    if (format == kFormatMARC21ISSN) return Lookup008(owner, true, false);
    if (format == kFormatCATMARC && kind == kRecordKindBib) return "CATMARC";
    if (format == kFormatSWEMARC) return "BKS21";
    if ((format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth) &&
        (kind == kRecordKindBib || kind == kRecordKindAuthority))
        return "BKS21";
    return Lookup008(owner, false, false);
}

std::string T008Tag::GetMaterialTypeName() const {
    const TMARCRec* owner = GetOwner();
    if (!owner) return "";
    switch (owner->GetRecordFormat()) {
        case kFormatMARC21:
            return NameOf(Lookup008(owner, false, true));
        case kFormatMARC21ISSN:
            return NameOf(Lookup008(owner, true, true));
        case kFormatCATMARC:
            if (owner->GetRecordKind() == kRecordKindBib) return NameOf("BibliographicMaterial");
            return NameOf(Lookup008(owner, false, true));
        default:
            return "";
    }
}

std::string T008Tag::GetDateEntered() const {
    const std::string text = GetData();
    return text.size() < 6 ? std::string() : text.substr(0, 6);
}

void T008Tag::SetDateEnteredToday() { SetData(Today("s") + From(GetData(), 6)); }

void T008Tag::SetDateEnteredTodayLong() { SetData(Today("l") + From(GetData(), 8)); }

std::string T008Tag::GetDate1() const {
    const std::string text = GetData();
    return text.size() <= 7 ? std::string() : text.substr(7, 4);
}

void T008Tag::SetSingleDate(const std::string& date) {
    if (date.size() != 4) return;
    const std::string text = GetData();
    SetData(Head(text, 6) + "s" + date + From(text, 11));
}

void T008Tag::SetMultipleDates(const std::string& date2) {
    if (date2.size() != 4) return;
    const std::string text = GetData();
    SetData(Head(text, 6) + "m" + Head(GetDate1(), 4) + date2 + From(text, 15));
}

void T008Tag::SetHeadingUse(bool appropriate) {
    const std::string text = GetData();
    SetData(Head(text, 14) + (appropriate ? "a" : "b") + From(text, 15));
}

// TUNIMARC1xxTag

const TMARCTagClassInfo TUNIMARC1xxTag::ClassInfo =
    MakeTagClassInfo<TUNIMARC1xxTag>("TUNIMARC1xxTag", &TMARCDataFieldTag::ClassInfo);
const TMARCTagClassInfo TUNIMARCAuthTag::ClassInfo =
    MakeTagClassInfo<TUNIMARCAuthTag>("TUNIMARCAuthTag", &TUNIMARC1xxTag::ClassInfo);

std::string TUNIMARC1xxTag::CleanText(const std::string& text) const { return text; }

// Reading the parts with CleanText as it stands would keep the blank after
// each code and the separating blank, and shift every coded position by one.
void TUNIMARC1xxTag::SetData(const std::string& text) {
    ClearSubfields();
    const char delimiter = GetDelimiter();
    const int parts = CountSubfieldParts(text, delimiter);
    for (int n = 1; n <= parts; ++n) {
        std::string part = GetSubfieldPart(text, delimiter, n);
        const auto codeAt = part.find_first_not_of(' ');
        if (codeAt == std::string::npos) continue;
        std::string data = part.substr(codeAt + 1);
        if (!data.empty() && data.front() == ' ') data.erase(0, 1);
        if (n < parts && !data.empty() && data.back() == ' ') data.pop_back();
        AppendSubfield(part[codeAt], data);
    }
    MarkOwnerChanged();
}

std::string TUNIMARC1xxTag::GetMaterialTypeCode() const { return "UNI" + GetTagCode(); }

std::string TUNIMARC1xxTag::GetMaterialTypeName() const { return NameOf("BibliographicMaterial"); }

std::string TUNIMARCAuthTag::GetMaterialTypeName() const { return NameOf("Authority"); }

void SetUNIMARCDateEntered(TMARCTag& tag) {
    if (tag.GetTagNumber() != 100 || !dynamic_cast<TMARCDataFieldTag*>(&tag)) return;
    tag.SetRawSubfield('a', 0, Today("l") + From(tag.GetRawSubfield('a', 0), 8));
}

// TAltGraphicsTag

const TMARCTagClassInfo TAltGraphicsTag::ClassInfo =
    MakeTagClassInfo<TAltGraphicsTag>("TAltGraphicsTag", &TMARCDataFieldTag::ClassInfo);

namespace {

constexpr std::string_view kScriptCode = "$1";
constexpr std::string_view kScriptPlaceholder = "_CJKSID_";

}  // namespace

bool TAltGraphicsTag::IsLinked() const {
    const std::string link = GetSubfield('6', 0);
    const auto dash = link.find('-');
    return dash != std::string::npos && link.substr(dash + 1, 2) != "00";
}

int TAltGraphicsTag::GetLinkOccurrence() const {
    const std::string link = GetSubfield('6', 0);
    const auto dash = link.find('-');
    if (dash == std::string::npos) return -1;
    const std::string digits = link.substr(dash + 1, 2);
    if (digits.empty()) return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool TAltGraphicsTag::LinksToTag(const std::string& tagCode) const {
    return GetSubfield('6', 0).substr(0, 3) == tagCode;
}

void TAltGraphicsTag::SetData(const std::string& text) {
    const bool dollar = GetDelimiter() == '$';
    std::string source = text;
    bool guarded = false;
    if (dollar && source.size() > 1 && source[1] == '6') {
        const auto slash = source.find('/');
        if (slash != std::string::npos && slash + 1 < source.size()) {
            const auto next = source.find_first_not_of(' ', slash + 1);
            const auto code = source.find(kScriptCode);
            if (next != std::string::npos && source[next] == '$' && code != std::string::npos) {
                source.replace(code, kScriptCode.size(), kScriptPlaceholder);
                guarded = true;
            }
        }
    }
    TMARCDataFieldTag::SetData(source);
    if (!guarded) return;
    for (int i = 0; i < GetSubfieldCount(); ++i) {
        std::string data = GetRawSubfieldAt(i);
        const auto at = data.find(kScriptPlaceholder);
        if (at == std::string::npos) continue;
        data.replace(at, kScriptPlaceholder.size(), kScriptCode);
        SubfieldAt(i)->SetData(data);
    }
    MarkOwnerChanged();
}

void CollectUnlinkedAltGraphicsTags(const TMARCRec& record, const std::string& tagCode,
                                    std::vector<TAltGraphicsTag*>& list) {
    const int count = record.CountTags(880);
    for (int i = 0; i < count; ++i) {
        auto* tag = dynamic_cast<TAltGraphicsTag*>(record.FindTag(880, i));
        if (tag && !tag->IsLinked() && tag->LinksToTag(tagCode)) list.push_back(tag);
    }
}

// TParentBibIdTag

const TMARCTagClassInfo TParentBibIdTag::ClassInfo =
    MakeTagClassInfo<TParentBibIdTag>("TParentBibIdTag", &TRawTag::ClassInfo);

std::string TParentBibIdTag::GetParentId() const {
    const std::string data = GetData();
    return data.substr(0, data.find(' '));
}

}  // namespace halvex
