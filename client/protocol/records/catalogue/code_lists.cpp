/*
 * Turns MARC language and country codes into names to show, and country names back into codes. The
 * two constant tables become message-table entries named "Code_" plus the code; lookups either
 * build that key or cut the code back out of it, so the prefix binds the tables to every method
 * below. A language name is sought in steps, from the built-in name to the translation to the bare
 * code, before French and Chinese get special treatment. Country lookups go through
 * GetDataModuleMessage instead. The only state that changes is the patron editor source, shared by
 * the whole process and consulted only for Chinese.
 */
#include "client/protocol/records/catalogue/code_lists.h"

#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// One row of a table below. Both pointers refer to string literals, so rows cost no allocation
// until Entries copies them into strings.
struct TCodeName {
    // Must not contain an underscore: the country lookups split the entry name at '_' and take the
    // second field as the code.
    const char* Code;
    // An empty text means that no name is built in, and NameOf then looks further. It must not be
    // a null pointer, because Entries makes a std::string from it.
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

// The MARC Code List for Countries, each code with its place's name.
constexpr TCodeName kCountries[] = {
    {"aa", "Albania"}, {"abc", "Alberta"}, {"ae", "Algeria"}, {"af", "Afghanistan"}, {"ag", "Argentina"},
    {"ai", "Armenia (Republic)"}, {"aj", "Azerbaijan"}, {"aku", "Alaska"}, {"alu", "Alabama"}, {"am", "Anguilla"},
    {"an", "Andorra"}, {"ao", "Angola"}, {"aq", "Antigua and Barbuda"}, {"aru", "Arkansas"},
    {"as", "American Samoa"}, {"at", "Australia"}, {"au", "Austria"}, {"aw", "Aruba"}, {"ay", "Antarctica"},
    {"azu", "Arizona"}, {"ba", "Bahrain"}, {"bb", "Barbados"}, {"bcc", "British Columbia"}, {"bd", "Burundi"},
    {"be", "Belgium"}, {"bf", "Bahamas"}, {"bg", "Bangladesh"}, {"bh", "Belize"},
    {"bi", "British Indian Ocean Territory"}, {"bl", "Brazil"}, {"bm", "Bermuda Islands"},
    {"bn", "Bosnia and Hercegovina"}, {"bo", "Bolivia"}, {"bp", "Solomon Islands"}, {"br", "Burma"},
    {"bs", "Botswana"}, {"bt", "Bhutan"}, {"bu", "Bulgaria"}, {"bv", "Bouvet Island"}, {"bw", "Belarus"},
    {"bx", "Brunei"}, {"ca", "Caribbean Netherlands"}, {"cau", "California"}, {"cb", "Cambodia"}, {"cc", "China"},
    {"cd", "Chad"}, {"ce", "Sri Lanka"}, {"cf", "Congo (Brazzaville)"}, {"cg", "Congo (Democratic Republic)"},
    {"ch", "China (Republic: 1949-  )"}, {"ci", "Croatia"}, {"cj", "Cayman Islands"}, {"ck", "Colombia"},
    {"cl", "Chile"}, {"cm", "Cameroon"}, {"cou", "Colorado"}, {"cq", "Comoros"}, {"cr", "Costa Rica"},
    {"ctu", "Connecticut"}, {"cu", "Cuba"}, {"cv", "Cabo Verde"}, {"cw", "Cook Islands"},
    {"cx", "Central African Republic"}, {"cy", "Cyprus"}, {"dcu", "District of Columbia"}, {"deu", "Delaware"},
    {"dk", "Denmark"}, {"dm", "Benin"}, {"dq", "Dominica"}, {"dr", "Dominican Republic"}, {"ea", "Eritrea"},
    {"ec", "Ecuador"}, {"eg", "Equatorial Guinea"}, {"em", "Timor-Leste"}, {"enk", "England"}, {"er", "Estonia"},
    {"es", "El Salvador"}, {"et", "Ethiopia"}, {"fa", "Faroe Islands"}, {"fg", "French Guiana"}, {"fi", "Finland"},
    {"fj", "Fiji"}, {"fk", "Falkland Islands"}, {"flu", "Florida"}, {"fm", "Micronesia (Federated States)"},
    {"fp", "French Polynesia"}, {"fr", "France"}, {"fs", "Terres australes et antarctiques françaises"},
    {"ft", "Djibouti"}, {"gau", "Georgia"}, {"gb", "Kiribati"}, {"gd", "Grenada"}, {"gh", "Ghana"},
    {"gi", "Gibraltar"}, {"gl", "Greenland"}, {"gm", "Gambia"}, {"go", "Gabon"}, {"gp", "Guadeloupe"},
    {"gr", "Greece"}, {"gs", "Georgia (Republic)"}, {"gt", "Guatemala"}, {"gu", "Guam"}, {"gv", "Guinea"},
    {"gw", "Germany"}, {"gy", "Guyana"}, {"gz", "Gaza Strip"}, {"hiu", "Hawaii"},
    {"hm", "Heard and McDonald Islands"}, {"ho", "Honduras"}, {"ht", "Haiti"}, {"hu", "Hungary"}, {"iau", "Iowa"},
    {"ic", "Iceland"}, {"idu", "Idaho"}, {"ie", "Ireland"}, {"ii", "India"}, {"ilu", "Illinois"},
    {"inu", "Indiana"}, {"io", "Indonesia"}, {"iq", "Iraq"}, {"ir", "Iran"}, {"is", "Israel"}, {"it", "Italy"},
    {"iv", "Côte d'Ivoire"}, {"iy", "Iraq-Saudi Arabia Neutral Zone"}, {"ja", "Japan"}, {"ji", "Johnston Atoll"},
    {"jm", "Jamaica"}, {"jo", "Jordan"}, {"ke", "Kenya"}, {"kg", "Kyrgyzstan"}, {"kn", "Korea (North)"},
    {"ko", "Korea (South)"}, {"ksu", "Kansas"}, {"ku", "Kuwait"}, {"kv", "Kosovo"}, {"kyu", "Kentucky"},
    {"kz", "Kazakhstan"}, {"lau", "Louisiana"}, {"lb", "Liberia"}, {"le", "Lebanon"}, {"lh", "Liechtenstein"},
    {"li", "Lithuania"}, {"lo", "Lesotho"}, {"ls", "Laos"}, {"lu", "Luxembourg"}, {"lv", "Latvia"}, {"ly", "Libya"},
    {"mau", "Massachusetts"}, {"mbc", "Manitoba"}, {"mdu", "Maryland"}, {"meu", "Maine"}, {"mf", "Mauritius"},
    {"mg", "Madagascar"}, {"miu", "Michigan"}, {"mj", "Montserrat"}, {"mk", "Oman"}, {"ml", "Mali"},
    {"mm", "Malta"}, {"mnu", "Minnesota"}, {"mo", "Montenegro"}, {"mou", "Missouri"}, {"mp", "Mongolia"},
    {"mq", "Martinique"}, {"mr", "Morocco"}, {"msu", "Mississippi"}, {"mtu", "Montana"}, {"mu", "Mauritania"},
    {"mv", "Moldova"}, {"mw", "Malawi"}, {"mx", "Mexico"}, {"my", "Malaysia"}, {"mz", "Mozambique"},
    {"na", "Netherlands Antilles"}, {"nbu", "Nebraska"}, {"ncu", "North Carolina"}, {"ndu", "North Dakota"},
    {"ne", "Netherlands"}, {"nfc", "Newfoundland and Labrador"}, {"ng", "Niger"}, {"nhu", "New Hampshire"},
    {"nik", "Northern Ireland"}, {"nju", "New Jersey"}, {"nkc", "New Brunswick"}, {"nl", "New Caledonia"},
    {"nmu", "New Mexico"}, {"nn", "Vanuatu"}, {"no", "Norway"}, {"np", "Nepal"}, {"nq", "Nicaragua"},
    {"nr", "Nigeria"}, {"nsc", "Nova Scotia"}, {"ntc", "Northwest Territories"}, {"nu", "Nauru"},
    {"nuc", "Nunavut"}, {"nvu", "Nevada"}, {"nw", "Northern Mariana Islands"}, {"nx", "Norfolk Island"},
    {"nyu", "New York (State)"}, {"nz", "New Zealand"}, {"ohu", "Ohio"}, {"oku", "Oklahoma"}, {"onc", "Ontario"},
    {"oru", "Oregon"}, {"ot", "Mayotte"}, {"pau", "Pennsylvania"}, {"pc", "Pitcairn Island"}, {"pe", "Peru"},
    {"pf", "Paracel Islands"}, {"pg", "Guinea-Bissau"}, {"ph", "Philippines"}, {"pic", "Prince Edward Island"},
    {"pk", "Pakistan"}, {"pl", "Poland"}, {"pn", "Panama"}, {"po", "Portugal"}, {"pp", "Papua New Guinea"},
    {"pr", "Puerto Rico"}, {"pw", "Palau"}, {"py", "Paraguay"}, {"qa", "Qatar"}, {"qea", "Queensland"},
    {"quc", "Québec (Province)"}, {"rb", "Serbia"}, {"re", "Réunion"}, {"rh", "Zimbabwe"}, {"riu", "Rhode Island"},
    {"rm", "Romania"}, {"ru", "Russia (Federation)"}, {"rw", "Rwanda"}, {"sa", "South Africa"},
    {"sc", "Saint-Barthélemy"}, {"scu", "South Carolina"}, {"sd", "South Sudan"}, {"sdu", "South Dakota"},
    {"se", "Seychelles"}, {"sf", "Sao Tome and Principe"}, {"sg", "Senegal"}, {"sh", "Spanish North Africa"},
    {"si", "Singapore"}, {"sj", "Sudan"}, {"sl", "Sierra Leone"}, {"sm", "San Marino"}, {"sn", "Sint Maarten"},
    {"snc", "Saskatchewan"}, {"so", "Somalia"}, {"sp", "Spain"}, {"sq", "Eswatini"}, {"sr", "Surinam"},
    {"ss", "Western Sahara"}, {"st", "Saint-Martin"}, {"stk", "Scotland"}, {"su", "Saudi Arabia"}, {"sw", "Sweden"},
    {"sx", "Namibia"}, {"sy", "Syria"}, {"sz", "Switzerland"}, {"ta", "Tajikistan"},
    {"tc", "Turks and Caicos Islands"}, {"tg", "Togo"}, {"th", "Thailand"}, {"ti", "Tunisia"},
    {"tk", "Turkmenistan"}, {"tl", "Tokelau"}, {"tma", "Tasmania"}, {"tnu", "Tennessee"}, {"to", "Tonga"},
    {"tr", "Trinidad and Tobago"}, {"ts", "United Arab Emirates"}, {"tu", "Turkey"}, {"tv", "Tuvalu"},
    {"txu", "Texas"}, {"tz", "Tanzania"}, {"ua", "Egypt"}, {"uc", "United States Misc. Caribbean Islands"},
    {"ug", "Uganda"}, {"uik", "United Kingdom Misc. Islands"}, {"un", "Ukraine"},
    {"up", "United States Misc. Pacific Islands"}, {"utu", "Utah"}, {"uv", "Burkina Faso"}, {"uy", "Uruguay"},
    {"uz", "Uzbekistan"}, {"vau", "Virginia"}, {"vb", "British Virgin Islands"}, {"vc", "Vatican City"},
    {"ve", "Venezuela"}, {"vi", "Virgin Islands of the United States"}, {"vm", "Vietnam"}, {"vp", "Various places"},
    {"vra", "Victoria"}, {"vtu", "Vermont"}, {"wau", "Washington (State)"}, {"wea", "Western Australia"},
    {"wf", "Wallis and Futuna"}, {"wiu", "Wisconsin"}, {"wj", "West Bank of the Jordan River"},
    {"wk", "Wake Island"}, {"wlk", "Wales"}, {"ws", "Samoa"}, {"wvu", "West Virginia"}, {"wyu", "Wyoming"},
    {"xa", "Christmas Island (Indian Ocean)"}, {"xb", "Cocos (Keeling) Islands"}, {"xc", "Maldives"},
    {"xd", "Saint Kitts-Nevis"}, {"xe", "Marshall Islands"}, {"xf", "Midway Islands"},
    {"xga", "Coral Sea Islands Territory"}, {"xh", "Niue"}, {"xj", "Saint Helena"}, {"xk", "Saint Lucia"},
    {"xl", "Saint Pierre and Miquelon"}, {"xm", "Saint Vincent and the Grenadines"}, {"xn", "North Macedonia"},
    {"xna", "New South Wales"}, {"xo", "Slovakia"}, {"xoa", "Northern Territory"}, {"xp", "Spratly Island"},
    {"xr", "Czech Republic"}, {"xra", "South Australia"}, {"xs", "South Georgia and the South Sandwich Islands"},
    {"xv", "Slovenia"}, {"xx", "No place, unknown, or undetermined"}, {"xxc", "Canada"}, {"xxk", "United Kingdom"},
    {"xxu", "United States"}, {"ye", "Yemen"}, {"ykc", "Yukon Territory"}, {"za", "Zambia"},
};

// Makes the message entries for a table, in the table's order. N is deduced from the array, so
// adding a row needs no count to be changed. The row for fre becomes an entry with the name
// "Code_fre" and the caption "French (France)"; the row for ger becomes "Code_ger" with an empty
// caption. The prefix has to stay the same as in the methods below, which either put "Code_"
// before a code or take the part behind the underscore.
template <std::size_t N>
std::vector<TMessageEntry> Entries(const TCodeName (&table)[N]) {
    std::vector<TMessageEntry> entries;
    entries.reserve(N);
    for (const TCodeName& row : table) entries.push_back({std::string("Code_") + row.Code, row.Name});
    return entries;
}

// Holds the source in a local static, so it exists from the first call on, whichever code asks
// first. It is returned by reference because the setter assigns through it, while GetLanguageName
// reads it. Until a source is set the function is empty, and an empty std::function must not be
// called.
std::function<int()>& PatronEditorParameter() {
    static std::function<int()> source;
    return source;
}

std::string Trim(const std::string& text) { return TStringWizard::TrimSpaces(text); }

// Gives "fre" for "Code_fre": the underscore is at position 4 and the rest starts at 5. A name
// without an underscore gives an empty text, not the name itself, so a caller can tell that there
// was no code in it.
std::string AfterFirstUnderscore(const std::string& name) {
    const std::size_t pos = name.find('_');
    return pos == std::string::npos ? "" : name.substr(pos + 1);
}

}  // namespace

// Entries copies the whole table into strings each time a module is made, which is a reason to use
// the shared one from Default.
TMARCLanguageNamesModule::TMARCLanguageNamesModule() : TMessageTable("TMARCLanguageNamesModule", Entries(kLanguages)) {}

// The shared module is built on the first call and then kept until the program ends; the language
// guarantees that this happens once even if several threads call together. Entry pointers taken
// from it through GetLanguageList therefore stay usable, which is not so for a module with a
// shorter life.
const TMARCLanguageNamesModule& TMARCLanguageNamesModule::Default() {
    static const TMARCLanguageNamesModule module;
    return module;
}

// The source applies to every module, not to one instance, and replaces the one set before.
// Passing an empty function switches it off again, since GetLanguageName tests for that before it
// calls.
void TMARCLanguageNamesModule::SetPatronEditorParameterSource(std::function<int()> source) {
    PatronEditorParameter() = std::move(source);
}

// The built-in caption wins, so a translation is asked for only where the table has none:
// "Code_und" gives "Undetermined" at once, while "Code_ger" goes to the language table.
std::string TMARCLanguageNamesModule::NameOf(const TMessageEntry& entry) const {
    if (!entry.Caption.empty()) return entry.Caption;
    // No built-in name: the language table's, else the code.
    const std::string translated = TranslateMessage(GetName(), entry.Name);
    // With no translation either, the code itself is the name, for example "ger". As each row has
    // a code, an entry of this table never shows as a blank.
    return translated.empty() ? GetCodeFromName(entry.Name) : translated;
}

// Name for a code taken from a record. The steps depend on their order: the name is found first,
// and the French and Chinese rules then compare that finished name, not the code. They therefore
// also see names that came from a translation.
std::string TMARCLanguageNamesModule::GetLanguageName(const std::string& code) const {
    // The starting value is also the answer for a blank code, for the fill characters "|||" and
    // for a code that is not in the table: "xyz" finds no entry and stays English. An entry that
    // does exist replaces it, if only by its bare code.
    std::string name = "English";
    if (!Trim(code).empty() && code != "|||") {
        if (const TMessageEntry* entry = Find("Code_" + code)) name = NameOf(*entry);
    }
    // The built-in name for fre already has this form; the line brings a name that arrives as
    // plain French to the same spelling, so that callers see only one.
    if (name == "French") name = "French (France)";
    const auto& parameter = PatronEditorParameter();
    // The test of parameter must stand before the call, because calling an empty std::function
    // throws std::bad_function_call. The source is asked only when the name is Chinese, and it is
    // asked anew each time, so a changed setting takes effect at the next lookup. A result of 1
    // gives "ChineseTrad"; any other result leaves "Chinese". The table has no built-in name for
    // chi, so this depends on the translated name being exactly that word.
    if (name == "Chinese" && parameter && parameter() == 1) name = "ChineseTrad";
    return name;
}

// Accepts either a code or a name that is already resolved, and tells them apart by length alone:
// fewer than 4 characters after trimming is a code. So "ger" is looked up, while "German" is
// returned as it came. Blank text and "|||" give English as in GetLanguageName, but a short code
// that is not in the table gets whatever GetDataModuleMessage returns for it, without the English
// default. The patron editor source plays no part here.
std::string TMARCLanguageNamesModule::ResolveLanguageName(const std::string& text) const {
    const std::string trimmed = Trim(text);
    std::string name;
    if (trimmed.empty() || text == "|||") name = "English";
    else if (trimmed.size() < 4) name = GetDataModuleMessage(*this, "Code_" + text);
    else name = text;
    // Applies to both paths, so a caller passing the name French gets the same spelling as one
    // passing a code.
    return name == "French" ? "French (France)" : name;
}

// Appends to the list and does not clear it, unlike GetCountryNames, so a caller can put its own
// entries in front. The order is that of the codes, not of the names; a list to be shown by name
// has to be sorted afterwards. Each pointer refers to an entry of this module, which must outlive
// the list.
void TMARCLanguageNamesModule::GetLanguageList(std::vector<std::pair<std::string, const TMessageEntry*>>& list) const {
    for (int i = 0; i < GetCount(); ++i) list.emplace_back(NameOf(GetEntry(i)), &GetEntry(i));
}

// Does not check that the code is in the table: any text behind the first underscore is returned.
std::string TMARCLanguageNamesModule::GetCodeFromName(const std::string& name) { return AfterFirstUnderscore(name); }

// Every country row carries a name, unlike most language rows, so there is no step like NameOf on
// this side.
TMARC21CountriesModule::TMARC21CountriesModule() : TMessageTable("TMARC21CountriesModule", Entries(kCountries)) {}

// Shared in the same way as the language module: made at the first call, then kept to the end of
// the program.
const TMARC21CountriesModule& TMARC21CountriesModule::Default() {
    static const TMARC21CountriesModule module;
    return module;
}

// Goes straight to the entry by its key and trims the code first, so "fr " finds "Code_fr". A code
// that is not listed is not handed back here; the result is what GetDataModuleMessage gives for an
// unknown name. GetCountryName is the one to use where something must be shown for any code.
std::string TMARC21CountriesModule::LookupCountryName(const std::string& code) const {
    return GetDataModuleMessage(*this, "Code_" + Trim(code));
}

// Walks the entries and compares field 2 of each name, so "Code_fr" matches "fr". The comparison
// is exact: the code is not trimmed and case counts.
std::string TMARC21CountriesModule::GetCountryName(const std::string& code) const {
    for (int i = 0; i < GetCount(); ++i)
        if (TStringWizard::GetField(GetEntry(i).Name, '_', 2) == code) {
            // A code listed without a name shows as the code, not as a blank.
            const std::string name = GetDataModuleMessage(*this, GetEntry(i).Name);
            return name.empty() ? code : name;
        }
    // An unlisted code is returned unchanged, so "zz" shows as "zz" and the reader still sees what
    // the record holds.
    return code;
}

// The way back from a shown name to its code: "France" gives "fr". It compares with the same
// messages that GetCountryNames lists, so a name picked from that list leads back to a code. Upper
// and lower case must agree, and if two entries had the same name the first in table order would
// win.
std::string TMARC21CountriesModule::GetCountryCode(const std::string& name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetDataModuleMessage(*this, GetEntry(i).Name) == name) return TStringWizard::GetField(GetEntry(i).Name, '_', 2);
    // A name that is not found comes back as it was given, so the result is not always a code. A
    // caller for whom that matters has to check it.
    return name;
}

// Replaces the content of the list. One name is added for each entry, blank ones included, so
// position i in the list belongs to GetEntry(i); leaving any out would shift the rest.
void TMARC21CountriesModule::GetCountryNames(std::vector<std::string>& list) const {
    list.clear();
    for (int i = 0; i < GetCount(); ++i) list.push_back(GetDataModuleMessage(*this, GetEntry(i).Name));
}

}  // namespace halvex
