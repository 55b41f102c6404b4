// Generates the codec's tag tables from their text form.
//   halvex_ber_tables <input.tables> <output.h> <output.cpp>
// Input lines (# starts a comment):
//   table <Name> [<Alias>]        starts a table
//   <entry>                       one entry of the table above
//   external <oid> <entry>        a row of the external types table
// entry:  [<tag>] <Kind> [T<name>] [of (<entry>) | of [<tag>]] [opt] [secret]
// tag:    n (context-specific), Un, An, Pn; no tag: untagged CHOICE.

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Entry {
    int tag = -1;
    int cls = 0;
    bool optional = false;
    bool secret = false;
    std::string kind;
    std::string table;               // Seq, Choice
    std::unique_ptr<Entry> element;  // SeqOf
    int listTag = 0;
    int listClass = 0;
    int id = -1;                     // element entries: their number
};

struct Table {
    std::string name;
    std::string alias;
    std::vector<std::unique_ptr<Entry>> entries;
    int line = 0;
};

struct External {
    std::string oid;
    std::unique_ptr<Entry> content;
};

const std::set<std::string> kKinds = {"Int", "Int64", "Bits", "Octets", "Null", "POID", "Ext",
                                      "PChar", "String", "OctStr", "OID", "Bool", "Seq", "SeqOf",
                                      "Choice", "IntList", "StrList", "BigInt"};

class Parser {
public:
    Parser(const std::string& text, int line) : s_(text), line_(line) {}

    std::unique_ptr<Entry> ParseEntry()
    {
        auto e = std::make_unique<Entry>();
        Skip();
        if (Peek() == '[') ParseTag(e->tag, e->cls);
        e->kind = Word();
        if (!kKinds.count(e->kind)) Fail("unknown kind '" + e->kind + "'");
        if (e->kind == "Seq" || e->kind == "Choice") {
            e->table = Word();
            if (e->table.empty()) Fail("missing table");
        } else if (e->kind == "SeqOf") {
            Expect("of");
            Skip();
            if (Peek() != '(') Fail("expected '('");
            ++p_;
            e->element = ParseEntry();
            Skip();
            if (Peek() != ')') Fail("expected ')'");
            ++p_;
        } else if (e->kind == "IntList" || e->kind == "StrList") {
            Expect("of");
            Skip();
            ParseTag(e->listTag, e->listClass);
        }
        if (e->tag < 0 && e->kind != "Choice") Fail("only a CHOICE may be untagged");
        for (;;) {
            Skip();
            if (p_ >= s_.size() || Peek() == ')') break;
            const std::string flag = Word();
            if (flag == "opt")
                e->optional = true;
            else if (flag == "secret")
                e->secret = true;
            else
                Fail("unknown flag '" + flag + "'");
        }
        return e;
    }

    void End()
    {
        Skip();
        if (p_ != s_.size()) Fail("trailing text");
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error("line " + std::to_string(line_) + ": " + what + ": " + s_);
    }

private:
    char Peek() const { return p_ < s_.size() ? s_[p_] : '\0'; }
    void Skip()
    {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    std::string Word()
    {
        Skip();
        std::string w;
        while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_')) w += s_[p_++];
        return w;
    }
    void Expect(const std::string& word)
    {
        if (Word() != word) Fail("expected '" + word + "'");
    }
    void ParseTag(int& tag, int& cls)
    {
        Skip();
        if (Peek() != '[') Fail("expected a tag");
        ++p_;
        cls = 2;
        if (Peek() == 'U') cls = 0, ++p_;
        else if (Peek() == 'A') cls = 1, ++p_;
        else if (Peek() == 'P') cls = 3, ++p_;
        std::string digits;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) digits += s_[p_++];
        if (digits.empty() || Peek() != ']' || digits.size() > 9) Fail("bad tag");
        ++p_;
        tag = std::stoi(digits);
    }

    std::string s_;
    size_t p_ = 0;
    int line_;
};

std::string Kind(const std::string& k)
{
    return k == "SeqOf" ? "TTagKind::TTBSeqOf" : "TTagKind::TTb" + k;
}

class Generator {
public:
    std::vector<std::unique_ptr<Table>> tables;
    std::map<std::string, Table*> byName;
    std::vector<External> externals;
    std::vector<const Entry*> elements;  // in definition order (inner first)

    void Read(std::istream& in)
    {
        std::string line;
        int number = 0;
        Table* current = nullptr;
        while (std::getline(in, line)) {
            ++number;
            const size_t hash = line.find('#');
            if (hash != std::string::npos) line.erase(hash);
            std::istringstream words(line);
            std::string first;
            if (!(words >> first)) continue;
            if (first == "table") {
                auto t = std::make_unique<Table>();
                words >> t->name >> t->alias;
                t->line = number;
                if (t->name.empty() || byName.count(t->name) || (!t->alias.empty() && byName.count(t->alias)))
                    throw std::runtime_error("line " + std::to_string(number) + ": bad or repeated table name");
                current = t.get();
                byName[t->name] = current;
                if (!t->alias.empty()) byName[t->alias] = current;
                tables.push_back(std::move(t));
            } else if (first == "external") {
                External x;
                words >> x.oid;
                std::string rest;
                std::getline(words, rest);
                Parser p(rest, number);
                x.content = p.ParseEntry();
                p.End();
                externals.push_back(std::move(x));
                current = nullptr;
            } else {
                if (!current) throw std::runtime_error("line " + std::to_string(number) + ": entry outside a table");
                Parser p(line, number);
                current->entries.push_back(p.ParseEntry());
                p.End();
            }
        }
    }

    void Check(const Entry& e, const std::string& where)
    {
        if (!e.table.empty() && !byName.count(e.table)) throw std::runtime_error(where + ": unknown table " + e.table);
        if (e.element) Check(*e.element, where);
    }

    void Number(Entry& e)
    {
        if (e.element) {
            Number(*e.element);
            e.element->id = static_cast<int>(elements.size());
            elements.push_back(e.element.get());
        }
    }

    void Validate()
    {
        for (auto& t : tables) {
            if (t->entries.empty()) throw std::runtime_error("table " + t->name + " is empty");
            for (auto& e : t->entries) {
                Check(*e, "table " + t->name);
                Number(*e);
            }
        }
        std::set<std::string> oids;
        for (auto& x : externals) {
            Check(*x.content, "external " + x.oid);
            Number(*x.content);
            if (!oids.insert(x.oid).second) throw std::runtime_error("repeated external " + x.oid);
        }
        if (!byName.count("T492")) throw std::runtime_error("the PDU table T492 is missing");
    }

    std::string Init(const Entry& e) const
    {
        std::ostringstream o;
        o << "{" << e.tag << ", " << e.cls << ", " << (e.optional ? "true" : "false") << ", " << Kind(e.kind) << ", "
          << (e.secret ? "true" : "false") << ", ";
        if (!e.table.empty())
            o << "&" << byName.at(e.table)->name;
        else
            o << "nullptr";
        o << ", ";
        if (e.element)
            o << "&E" << e.element->id;
        else
            o << "nullptr";
        o << ", " << e.listTag << ", " << e.listClass << "}";
        return o.str();
    }

    void WriteHeader(std::ostream& h) const
    {
        h << "#pragma once\n// Generated by halvex_ber_tables from z3950.tables; do not edit.\n\n"
             "#include \"client/protocol/ber/ber_codec.h\"\n\n#include <cstddef>\n\n"
             "namespace halvex::ber_tables {\n\n";
        for (const auto& t : tables) h << "extern const TTagTable " << t->name << ";\n";
        h << "\n";
        for (const auto& t : tables)
            if (!t->alias.empty()) h << "inline constexpr const TTagTable& " << t->alias << " = " << t->name << ";\n";
        h << "\nextern const TExternalType ExternalTypes[];\nextern const size_t ExternalTypeCount;\n"
             "extern const TTagTable* const AllTables[];\nextern const size_t TableCount;\n"
             "\n}  // namespace halvex::ber_tables\n";
    }

    void WriteSource(std::ostream& c, const std::string& headerName) const
    {
        c << "// Generated by halvex_ber_tables from z3950.tables; do not edit.\n\n#include \"" << headerName
          << "\"\n\nnamespace halvex::ber_tables {\n\nnamespace {\n\n";
        for (const Entry* e : elements) c << "constexpr TTagEntry E" << e->id << " = " << Init(*e) << ";\n";
        c << "\n";
        for (const auto& t : tables) {
            c << "constexpr TTagEntry " << t->name << "_entries[] = {\n";
            for (const auto& e : t->entries) c << "    " << Init(*e) << ",\n";
            c << "};\n";
        }
        c << "\n}  // namespace\n\n";
        for (const auto& t : tables)
            c << "const TTagTable " << t->name << " = {\"" << (t->alias.empty() ? t->name : t->alias) << "\", "
              << t->name << "_entries, " << t->entries.size() << "};\n";
        c << "\nconst TExternalType ExternalTypes[] = {\n";
        for (const auto& x : externals) c << "    {\"" << x.oid << "\", " << Init(*x.content) << "},\n";
        c << "};\nconst size_t ExternalTypeCount = " << externals.size() << ";\n\n";
        c << "const TTagTable* const AllTables[] = {\n";
        for (const auto& t : tables) c << "    &" << t->name << ",\n";
        c << "};\nconst size_t TableCount = " << tables.size() << ";\n\n}  // namespace halvex::ber_tables\n";
    }
};

void WriteIfChanged(const std::string& path, const std::string& text)
{
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text) return;
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: halvex_ber_tables <input.tables> <output.h> <output.cpp>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        Generator g;
        g.Read(in);
        g.Validate();
        std::ostringstream h, c;
        g.WriteHeader(h);
        std::string header = argv[2];
        const size_t slash = header.find_last_of('/');
        g.WriteSource(c, "client/protocol/ber/" + (slash == std::string::npos ? header : header.substr(slash + 1)));
        WriteIfChanged(argv[2], h.str());
        WriteIfChanged(argv[3], c.str());
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
