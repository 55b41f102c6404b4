/*
 * Turns MARC language and country codes into display names, and country names back into codes. Two
 * static arrays are expanded into message tables whose entries are named "Code_" plus the code;
 * lookups build that name, and the reverse direction cuts the prefix off again. Most rows have no
 * name of their own, so the text is found at lookup time through the message functions, and
 * several methods fall back to the code itself. Default() hands out one shared const table of each
 * kind. The only state that changes is the patron editor parameter source, which GetLanguageName
 * consults for Chinese.
 */
#include "client/protocol/records/code_lists.h"

#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// One row of a code list, in plain pointers so that the arrays can be compile-time constants. Code
// is written without the "Code_" prefix. Name may be "" when there is no built-in name, but must
// not be null, because Entries() makes a std::string of it.
struct TCodeName {
    const char* Code;
    const char* Name;
};

// The MARC code lists' codes, in code order; names only where the system
// states them itself.
constexpr TCodeName kLanguages[] = {
    {"aar", ""}, {"abk", ""}, {"ace", ""}, {"ach", ""}, {"ada", ""}, {"afa", ""}, {"afh", ""}, {"afr", ""},
    {"ajm", ""}, {"aka", ""}, {"akk", ""}, {"alb", ""}, {"ale", ""}, {"alg", ""}, {"amh", ""}, {"ang", ""},
    {"apa", ""}, {"ara", ""}, {"arc", ""}, {"arm", ""}, {"arn", ""}, {"arp", ""}, {"art", ""}, {"arw", ""},
    {"asm", ""}, {"ath", ""}, {"aus", ""}, {"ava", ""}, {"ave", ""}, {"awa", ""}, {"aym", ""}, {"aze", ""},
    {"bad", ""}, {"bai", ""}, {"bak", ""}, {"bal", ""}, {"bam", ""}, {"ban", ""}, {"baq", ""}, {"bas", ""},
    {"bat", ""}, {"bej", ""}, {"bel", ""}, {"bem", ""}, {"ben", ""}, {"ber", ""}, {"bho", ""}, {"bih", ""},
    {"bik", ""}, {"bis", ""}, {"bla", ""}, {"bnt", ""}, {"bos", ""}, {"bra", ""}, {"bre", ""}, {"btk", ""},
    {"bua", ""}, {"bug", ""}, {"bul", ""}, {"bur", ""}, {"cad", ""}, {"cai", ""}, {"cam", ""}, {"car", ""},
    {"cat", ""}, {"cau", ""}, {"ceb", ""}, {"cel", ""}, {"cha", ""}, {"chb", ""}, {"che", ""}, {"chg", ""},
    {"chi", ""}, {"chk", ""}, {"chm", ""}, {"chn", ""}, {"cho", ""}, {"chp", ""}, {"chr", ""}, {"chu", ""},
    {"chv", ""}, {"chy", ""}, {"cmc", ""}, {"cop", ""}, {"cor", ""}, {"cos", ""}, {"cpe", ""}, {"cpf", ""},
    {"cpp", ""}, {"cre", ""}, {"crh", ""}, {"crp", ""}, {"cus", ""}, {"cze", ""}, {"dak", ""}, {"dan", ""},
    {"dar", ""}, {"day", ""}, {"del", ""}, {"den", ""}, {"dgr", ""}, {"din", ""}, {"div", ""}, {"doi", ""},
    {"dra", ""}, {"dsb", ""}, {"dua", ""}, {"dum", ""}, {"dut", ""}, {"dyu", ""}, {"dzo", ""}, {"efi", ""},
    {"egy", ""}, {"eka", ""}, {"elx", ""}, {"eng", ""}, {"enm", ""}, {"epo", ""}, {"esk", ""}, {"esp", ""},
    {"est", ""}, {"eth", ""}, {"ewe", ""}, {"ewo", ""}, {"fan", ""}, {"fao", ""}, {"far", ""}, {"fat", ""},
    {"fij", ""}, {"fin", ""}, {"fiu", ""}, {"fon", ""}, {"fre", "French (France)"}, {"fri", ""}, {"frm", ""},
    {"fro", ""}, {"fry", ""}, {"ful", ""}, {"fur", ""}, {"gaa", ""}, {"gae", ""}, {"gag", ""}, {"gal", ""},
    {"gay", ""}, {"gba", ""}, {"gem", ""}, {"geo", ""}, {"ger", ""}, {"gez", ""}, {"gil", ""}, {"gla", ""},
    {"gle", ""}, {"glg", ""}, {"glv", ""}, {"gmh", ""}, {"goh", ""}, {"gon", ""}, {"gor", ""}, {"got", ""},
    {"grb", ""}, {"grc", ""}, {"gre", ""}, {"grn", ""}, {"gua", ""}, {"guj", ""}, {"gwi", ""}, {"hai", ""},
    {"hat", ""}, {"hau", ""}, {"haw", ""}, {"heb", ""}, {"her", ""}, {"hil", ""}, {"him", ""}, {"hin", ""},
    {"hit", ""}, {"hmn", ""}, {"hmo", ""}, {"hsb", ""}, {"hun", ""}, {"hup", ""}, {"iba", ""}, {"ibo", ""},
    {"ice", ""}, {"ido", ""}, {"iii", ""}, {"ijo", ""}, {"iku", ""}, {"ile", ""}, {"ilo", ""}, {"ina", ""},
    {"inc", ""}, {"ind", ""}, {"ine", ""}, {"inh", ""}, {"int", ""}, {"ipk", ""}, {"ira", ""}, {"iri", ""},
    {"iro", ""}, {"ita", ""}, {"jav", ""}, {"jpn", ""}, {"jpr", ""}, {"jrb", ""}, {"kaa", ""}, {"kab", ""},
    {"kac", ""}, {"kal", ""}, {"kam", ""}, {"kan", ""}, {"kar", ""}, {"kas", ""}, {"kau", ""}, {"kaw", ""},
    {"kaz", ""}, {"kbd", ""}, {"kha", ""}, {"khi", ""}, {"khm", ""}, {"kho", ""}, {"kik", ""}, {"kin", ""},
    {"kir", ""}, {"kmb", ""}, {"kok", ""}, {"kom", ""}, {"kon", ""}, {"kor", ""}, {"kos", ""}, {"kpe", ""},
    {"krc", ""}, {"kro", ""}, {"kru", ""}, {"kua", ""}, {"kum", ""}, {"kur", ""}, {"kus", ""}, {"kut", ""},
    {"lad", ""}, {"lah", ""}, {"lam", ""}, {"lan", ""}, {"lao", ""}, {"lap", ""}, {"lat", ""}, {"lav", ""},
    {"lez", ""}, {"lim", ""}, {"lin", ""}, {"lit", ""}, {"lol", ""}, {"loz", ""}, {"ltz", ""}, {"lua", ""},
    {"lub", ""}, {"lug", ""}, {"lui", ""}, {"lun", ""}, {"luo", ""}, {"lus", ""}, {"mac", ""}, {"mad", ""},
    {"mag", ""}, {"mah", ""}, {"mai", ""}, {"mak", ""}, {"mal", ""}, {"man", ""}, {"mao", ""}, {"map", ""},
    {"mar", ""}, {"mas", ""}, {"max", ""}, {"may", ""}, {"mdr", ""}, {"men", ""}, {"mga", ""}, {"mic", ""},
    {"min", ""}, {"mis", "Miscellaneous languages"}, {"mkh", ""}, {"mla", ""}, {"mlg", ""}, {"mlt", ""},
    {"mnc", ""}, {"mni", ""}, {"mno", ""}, {"moh", ""}, {"mol", ""}, {"mon", ""}, {"mos", ""},
    {"mul", "Multiple languages"}, {"mun", ""}, {"mus", ""}, {"mwr", ""}, {"myn", ""}, {"myv", ""}, {"nah", ""},
    {"nai", ""}, {"nap", ""}, {"nau", ""}, {"nav", ""}, {"nbl", ""}, {"nde", ""}, {"ndo", ""}, {"nds", ""},
    {"nep", ""}, {"new", ""}, {"nia", ""}, {"nic", ""}, {"niu", ""}, {"nno", ""}, {"nob", ""}, {"nog", ""},
    {"non", ""}, {"nor", ""}, {"nso", ""}, {"nub", ""}, {"nwc", ""}, {"nya", ""}, {"nym", ""}, {"nyn", ""},
    {"nyo", ""}, {"nzi", ""}, {"oci", ""}, {"oji", ""}, {"ori", ""}, {"orm", ""}, {"osa", ""}, {"oss", ""},
    {"ota", ""}, {"oto", ""}, {"paa", ""}, {"pag", ""}, {"pal", ""}, {"pam", ""}, {"pan", ""}, {"pap", ""},
    {"pau", ""}, {"peo", ""}, {"per", ""}, {"phi", ""}, {"phn", ""}, {"pli", ""}, {"pol", ""}, {"pon", ""},
    {"por", ""}, {"pra", ""}, {"pro", ""}, {"pus", ""}, {"que", ""}, {"raj", ""}, {"rap", ""}, {"rar", ""},
    {"roa", ""}, {"roh", ""}, {"rom", ""}, {"rum", ""}, {"run", ""}, {"rus", ""}, {"sad", ""}, {"sag", ""},
    {"sah", ""}, {"sai", ""}, {"sal", ""}, {"sam", ""}, {"san", ""}, {"sao", ""}, {"sas", ""}, {"sat", ""},
    {"scc", ""}, {"scn", ""}, {"sco", ""}, {"scr", ""}, {"sel", ""}, {"sem", ""}, {"sga", ""}, {"sgn", ""},
    {"shn", ""}, {"sho", ""}, {"sid", ""}, {"sin", ""}, {"sio", ""}, {"sit", ""}, {"sla", ""}, {"slo", ""},
    {"slv", ""}, {"sma", ""}, {"sme", ""}, {"smi", ""}, {"smj", ""}, {"smn", ""}, {"smo", ""}, {"sms", ""},
    {"sna", ""}, {"snd", ""}, {"snh", ""}, {"snk", ""}, {"sog", ""}, {"som", ""}, {"son", ""}, {"sot", ""},
    {"spa", ""}, {"srd", ""}, {"srr", ""}, {"ssa", ""}, {"sso", ""}, {"ssw", ""}, {"suk", ""}, {"sun", ""},
    {"sus", ""}, {"sux", ""}, {"swa", ""}, {"swe", ""}, {"swz", ""}, {"syr", ""}, {"tag", ""}, {"tah", ""},
    {"tai", ""}, {"taj", ""}, {"tam", ""}, {"tar", ""}, {"tat", ""}, {"tel", ""}, {"tem", ""}, {"ter", ""},
    {"tet", ""}, {"tgk", ""}, {"tgl", ""}, {"tha", ""}, {"tib", ""}, {"tig", ""}, {"tir", ""}, {"tiv", ""},
    {"tkl", ""}, {"tli", ""}, {"tmh", ""}, {"tog", ""}, {"ton", ""}, {"tru", ""}, {"tsi", ""}, {"tsn", ""},
    {"tso", ""}, {"tsw", ""}, {"tuk", ""}, {"tum", ""}, {"tup", ""}, {"tur", ""}, {"tut", ""}, {"tvl", ""},
    {"twi", ""}, {"tyv", ""}, {"udm", ""}, {"uga", ""}, {"uig", ""}, {"ukr", ""}, {"umb", ""},
    {"und", "Undetermined"}, {"urd", ""}, {"uzb", ""}, {"vai", ""}, {"ven", ""}, {"vie", ""}, {"vol", ""},
    {"vot", ""}, {"wak", ""}, {"wal", ""}, {"war", ""}, {"was", ""}, {"wel", ""}, {"wen", ""}, {"wln", ""},
    {"wol", ""}, {"xal", ""}, {"xho", ""}, {"yao", ""}, {"yap", ""}, {"yid", ""}, {"yor", ""}, {"ypk", ""},
    {"zap", ""}, {"zen", ""}, {"zha", ""}, {"znd", ""}, {"zul", ""}, {"zun", ""},
    {"zxx", "No linguistic content"},
};

// Codes of two or three letters. Some also occur as language codes, "cau" and "pau" for example,
// which is harmless because each list gets a table of its own. The row order matters to callers:
// GetCountryNames lists the names in table order, and GetCountryCode takes the first entry that
// matches.
constexpr TCodeName kCountries[] = {
    {"aa", ""}, {"abc", ""}, {"ae", ""}, {"af", ""}, {"ag", ""}, {"ai", ""}, {"aj", ""}, {"aku", ""},
    {"alu", ""}, {"am", ""}, {"an", ""}, {"ao", ""}, {"aq", ""}, {"aru", ""}, {"as", ""}, {"at", ""},
    {"au", ""}, {"aw", ""}, {"ay", ""}, {"azu", ""}, {"ba", ""}, {"bb", ""}, {"bcc", ""}, {"bd", ""},
    {"be", ""}, {"bf", ""}, {"bg", ""}, {"bh", ""}, {"bi", ""}, {"bl", ""}, {"bm", ""}, {"bn", ""}, {"bo", ""},
    {"bp", ""}, {"br", ""}, {"bs", ""}, {"bt", ""}, {"bu", ""}, {"bv", ""}, {"bw", ""}, {"bx", ""}, {"ca", ""},
    {"cau", ""}, {"cb", ""}, {"cc", "China"}, {"cd", ""}, {"ce", ""}, {"cf", ""}, {"cg", ""},
    {"ch", "China (Republic: 1949-  )"}, {"ci", ""}, {"cj", ""}, {"ck", ""}, {"cl", ""}, {"cm", ""},
    {"cou", ""}, {"cq", ""}, {"cr", ""}, {"ctu", ""}, {"cu", ""}, {"cv", ""}, {"cw", ""}, {"cx", ""},
    {"cy", ""}, {"dcu", ""}, {"deu", ""}, {"dk", ""}, {"dm", ""}, {"dq", ""}, {"dr", ""}, {"ea", ""},
    {"ec", ""}, {"eg", ""}, {"em", ""}, {"enk", ""}, {"er", ""}, {"es", ""}, {"et", ""}, {"fa", ""}, {"fg", ""},
    {"fi", ""}, {"fj", ""}, {"fk", ""}, {"flu", ""}, {"fm", ""}, {"fp", ""}, {"fr", ""}, {"fs", ""}, {"ft", ""},
    {"gau", ""}, {"gb", ""}, {"gd", ""}, {"gh", ""}, {"gi", ""}, {"gl", ""}, {"gm", ""}, {"go", ""}, {"gp", ""},
    {"gr", ""}, {"gs", ""}, {"gt", ""}, {"gu", ""}, {"gv", ""}, {"gw", ""}, {"gy", ""}, {"gz", ""}, {"hiu", ""},
    {"hm", ""}, {"ho", ""}, {"ht", ""}, {"hu", ""}, {"iau", ""}, {"ic", ""}, {"idu", ""}, {"ie", ""},
    {"ii", ""}, {"ilu", ""}, {"inu", ""}, {"io", ""}, {"iq", ""}, {"ir", ""}, {"is", ""}, {"it", ""},
    {"iv", ""}, {"iy", ""}, {"ja", ""}, {"ji", ""}, {"jm", ""}, {"jo", ""}, {"ke", ""}, {"kg", ""}, {"kn", ""},
    {"ko", ""}, {"ksu", ""}, {"ku", ""}, {"kv", ""}, {"kyu", ""}, {"kz", ""}, {"lau", ""}, {"lb", ""},
    {"le", ""}, {"lh", ""}, {"li", ""}, {"lo", ""}, {"ls", ""}, {"lu", ""}, {"lv", ""}, {"ly", ""}, {"mau", ""},
    {"mbc", ""}, {"mdu", ""}, {"meu", ""}, {"mf", ""}, {"mg", ""}, {"miu", ""}, {"mj", ""}, {"mk", ""},
    {"ml", ""}, {"mm", ""}, {"mnu", ""}, {"mo", ""}, {"mou", ""}, {"mp", ""}, {"mq", ""}, {"mr", ""},
    {"msu", ""}, {"mtu", ""}, {"mu", ""}, {"mv", ""}, {"mw", ""}, {"mx", ""}, {"my", ""}, {"mz", ""},
    {"na", ""}, {"nbu", ""}, {"ncu", ""}, {"ndu", ""}, {"ne", ""}, {"nfc", ""}, {"ng", ""}, {"nhu", ""},
    {"nik", ""}, {"nju", ""}, {"nkc", ""}, {"nl", ""}, {"nmu", ""}, {"nn", ""}, {"no", ""}, {"np", ""},
    {"nq", ""}, {"nr", ""}, {"nsc", ""}, {"ntc", ""}, {"nu", ""}, {"nuc", ""}, {"nvu", ""}, {"nw", ""},
    {"nx", ""}, {"nyu", "New York (State)"}, {"nz", ""}, {"ohu", ""}, {"oku", ""}, {"onc", ""}, {"oru", ""}, {"ot", ""},
    {"pau", ""}, {"pc", ""}, {"pe", ""}, {"pf", ""}, {"pg", ""}, {"ph", ""}, {"pic", ""}, {"pk", ""},
    {"pl", ""}, {"pn", ""}, {"po", ""}, {"pp", ""}, {"pr", ""}, {"pw", ""}, {"py", ""}, {"qa", ""}, {"qea", ""},
    {"quc", ""}, {"rb", ""}, {"re", ""}, {"rh", ""}, {"riu", ""}, {"rm", ""}, {"ru", ""}, {"rw", ""},
    {"sa", ""}, {"sc", ""}, {"scu", ""}, {"sd", ""}, {"sdu", ""}, {"se", ""}, {"sf", ""}, {"sg", ""},
    {"sh", ""}, {"si", ""}, {"sj", ""}, {"sl", ""}, {"sm", ""}, {"sn", ""}, {"snc", ""}, {"so", ""}, {"sp", ""},
    {"sq", ""}, {"sr", ""}, {"ss", ""}, {"st", ""}, {"stk", ""}, {"su", ""}, {"sw", ""}, {"sx", ""}, {"sy", ""},
    {"sz", ""}, {"ta", ""}, {"tc", ""}, {"tg", ""}, {"th", ""}, {"ti", ""}, {"tk", ""}, {"tl", ""}, {"tma", ""},
    {"tnu", ""}, {"to", ""}, {"tr", ""}, {"ts", ""}, {"tu", ""}, {"tv", ""}, {"txu", ""}, {"tz", ""},
    {"ua", ""}, {"uc", ""}, {"ug", ""}, {"uik", ""}, {"un", ""}, {"up", ""}, {"utu", ""}, {"uv", ""},
    {"uy", ""}, {"uz", ""}, {"vau", ""}, {"vb", ""}, {"vc", ""}, {"ve", ""}, {"vi", ""}, {"vm", ""},
    {"vp", "Various places"}, {"vra", ""}, {"vtu", ""}, {"wau", ""}, {"wea", ""}, {"wf", ""}, {"wiu", ""},
    {"wj", ""}, {"wk", ""}, {"wlk", ""}, {"ws", ""}, {"wvu", ""}, {"wyu", ""}, {"xa", ""}, {"xb", ""},
    {"xc", ""}, {"xd", ""}, {"xe", ""}, {"xf", ""}, {"xga", ""}, {"xh", ""}, {"xj", ""}, {"xk", ""}, {"xl", ""},
    {"xm", ""}, {"xn", ""}, {"xna", ""}, {"xo", ""}, {"xoa", ""}, {"xp", ""}, {"xr", ""}, {"xra", ""},
    {"xs", ""}, {"xv", ""}, {"xx", "No place, unknown, or undetermined"}, {"xxc", ""}, {"xxk", ""},
    {"xxu", "United States"}, {"ye", ""}, {"ykc", ""}, {"za", ""},
};

// Expands a code list into message entries, one for each row and in the same order. N is deduced
// from the array, so rows can be added without keeping a count or an end marker. {"fre", "French
// (France)"} becomes the entry "Code_fre" with that caption; {"ger", ""} becomes "Code_ger" with
// an empty caption, which NameOf takes as the sign to look elsewhere.
template <std::size_t N>
std::vector<TMessageEntry> Entries(const TCodeName (&table)[N]) {
    std::vector<TMessageEntry> entries;
    entries.reserve(N);
    // The prefix has to agree with the lookups below, which put "Code_" before the code they are
    // given. Its underscore is also where the code is split off again, so a code must not contain
    // one itself.
    for (const TCodeName& row : table) entries.push_back({std::string("Code_") + row.Code, row.Name});
    return entries;
}

// Holds the callback that SetPatronEditorParameterSource stores and GetLanguageName reads;
// returning a reference lets both work on the same object. As a local static it is created on
// first use, so it can be set during the start-up of other statics. It starts empty and must be
// tested before it is called.
std::function<int()>& PatronEditorParameter() {
    static std::function<int()> source;
    return source;
}

std::string Trim(const std::string& text) { return TStringWizard::TrimSpaces(text); }

// "Code_fre" gives "fre". A text without an underscore gives an empty string, not the text itself,
// and so does one that ends at its first underscore.
std::string AfterFirstUnderscore(const std::string& name) {
    const std::size_t pos = name.find('_');
    return pos == std::string::npos ? "" : name.substr(pos + 1);
}

}  // namespace

TMARCLanguageNamesModule::TMARCLanguageNamesModule() : TMessageTable("TMARCLanguageNamesModule", Entries(kLanguages)) {}

// The table is built on the first call, and C++ guarantees that this happens once even if several
// threads arrive together. It lives until the program ends, so references to it and pointers to
// its entries can be kept.
const TMARCLanguageNamesModule& TMARCLanguageNamesModule::Default() {
    static const TMARCLanguageNamesModule module;
    return module;
}

// Takes a function and not a value, so that a changed setting counts from the next name lookup on.
// The source is shared by the whole process, not kept per table. Passing an empty function turns
// the special case for Chinese off again.
void TMARCLanguageNamesModule::SetPatronEditorParameterSource(std::function<int()> source) {
    PatronEditorParameter() = std::move(source);
}

// Finds the display name of an entry in up to three steps. A built-in caption wins and is not
// translated: "Code_und" gives "Undetermined" at once. With an empty caption the translation is
// asked for under the entry's full name, prefix included.
std::string TMARCLanguageNamesModule::NameOf(const TMessageEntry& entry) const {
    if (!entry.Caption.empty()) return entry.Caption;
    // No built-in name: the language table's, else the code.
    const std::string translated = TranslateMessage(GetName(), entry.Name);
    // The prefix is cut off for the last resort, so an untranslated "Code_ger" shows as "ger".
    return translated.empty() ? GetCodeFromName(entry.Name) : translated;
}

// Always yields some name: a blank code, "|||" and a code that is not in the table all end as
// "English", the value that name starts with. The code is looked up as it was passed; trimming
// only serves the test for blank.
std::string TMARCLanguageNamesModule::GetLanguageName(const std::string& code) const {
    std::string name = "English";
    // "|||" is three MARC fill characters, which say that the language was not coded.
    if (!Trim(code).empty() && code != "|||") {
        if (const TMessageEntry* entry = Find("Code_" + code)) name = NameOf(*entry);
    }
    // The built-in caption of "fre" is already the long form, but a translation may say just
    // "French"; both have to come out as the same text.
    if (name == "French") name = "French (France)";
    const auto& parameter = PatronEditorParameter();
    // No built-in caption reads "Chinese", so this applies to a translated name. The order of the
    // tests matters: the source is asked only for Chinese, and it is tested before the call
    // because calling an empty std::function throws. Any result other than 1 leaves the name as it
    // is.
    if (name == "Chinese" && parameter && parameter() == 1) name = "ChineseTrad";
    return name;
}

// Accepts either a code or a finished name and tells them apart by length: fewer than four
// characters after trimming is a code. "ger" is looked up as "Code_ger", while "German" comes back
// unchanged. Unlike GetLanguageName, it does not turn an unknown code into "English", and it does
// not ask the patron editor parameter about Chinese.
std::string TMARCLanguageNamesModule::ResolveLanguageName(const std::string& text) const {
    const std::string trimmed = Trim(text);
    std::string name;
    // The fill characters must be caught before the length test, since "|||" is three long and
    // would otherwise be looked up as a code.
    if (trimmed.empty() || text == "|||") name = "English";
    else if (trimmed.size() < 4) name = GetDataModuleMessage(*this, "Code_" + text);
    else name = text;
    return name == "French" ? "French (France)" : name;
}

// Appends to the list without clearing it, so a caller who refills a list must empty it first.
// Each name is paired with a pointer to its entry, from which the code can be had. The entries
// stay the property of this table, and the pointers are good only as long as it lives.
void TMARCLanguageNamesModule::GetLanguageList(std::vector<std::pair<std::string, const TMessageEntry*>>& list) const {
    for (int i = 0; i < GetCount(); ++i) list.emplace_back(NameOf(GetEntry(i)), &GetEntry(i));
}

// Expects an entry name such as "Code_fre", not a display name: "French" has no underscore and
// would give an empty string.
std::string TMARCLanguageNamesModule::GetCodeFromName(const std::string& name) { return AfterFirstUnderscore(name); }

TMARC21CountriesModule::TMARC21CountriesModule() : TMessageTable("TMARC21CountriesModule", Entries(kCountries)) {}

const TMARC21CountriesModule& TMARC21CountriesModule::Default() {
    static const TMARC21CountriesModule module;
    return module;
}

// Trims the code because a MARC fixed field has three positions for the country, so that a
// two-letter code arrives padded, as "cc ". Returns the message as it is found, without
// GetCountryName's fall back to the code.
std::string TMARC21CountriesModule::LookupCountryName(const std::string& code) const {
    return GetDataModuleMessage(*this, "Code_" + Trim(code));
}

// Compares the code with the part of each entry name after the underscore: field 2 of "Code_cc" is
// "cc". The comparison is exact and nothing is trimmed, so a padded "cc " finds no entry and is
// returned with its blank.
std::string TMARC21CountriesModule::GetCountryName(const std::string& code) const {
    for (int i = 0; i < GetCount(); ++i)
        if (TStringWizard::GetField(GetEntry(i).Name, '_', 2) == code) {
            // A code listed without a name shows as the code, not as a blank.
            const std::string name = GetDataModuleMessage(*this, GetEntry(i).Name);
            return name.empty() ? code : name;
        }
    // An unknown code is shown as it came, so the user still sees what the record holds.
    return code;
}

// The reverse of GetCountryName. It compares with the same messages that GetCountryNames lists, so
// a name picked from that list finds its entry. If several entries share a text, the first one in
// the table wins. A text that matches nothing is returned unchanged, which lets something typed as
// a code pass through.
std::string TMARC21CountriesModule::GetCountryCode(const std::string& name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetDataModuleMessage(*this, GetEntry(i).Name) == name) return TStringWizard::GetField(GetEntry(i).Name, '_', 2);
    return name;
}

// Clears the list first, unlike GetLanguageList, so it can be called again on the same list. Every
// entry adds one item, even if its message is empty, which keeps item i of the list in step with
// entry i of the table.
void TMARC21CountriesModule::GetCountryNames(std::vector<std::string>& list) const {
    list.clear();
    for (int i = 0; i < GetCount(); ++i) list.push_back(GetDataModuleMessage(*this, GetEntry(i).Name));
}

}  // namespace halvex
