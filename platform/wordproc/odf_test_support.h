#pragma once
// Test support of the word-processor layer: an OpenDocument text written
// from its parts, as a library's template is, and its entries read back;
// and stand-ins for soffice and lp, alone on PATH, that record what they
// were given.

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvex::wordproc_testing {

// The body of content.xml around the paragraphs given.
inline std::string ContentXml(const std::string& paragraphs, const std::string& prolog = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + prolog +
           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
           "<office:body><office:text>" +
           paragraphs + "</office:text></office:body></office:document-content>";
}

// A paragraph holding a range bookmark with the template's sample text.
inline std::string RangeBookmark(const std::string& name, const std::string& sample)
{
    return "<text:p>" + name + ": <text:bookmark-start text:name=\"" + name + "\"/>" + sample +
           "<text:bookmark-end text:name=\"" + name + "\"/>.</text:p>";
}

// Writes the parts (mimetype first, as given) into a zip file.
inline bool WriteOdt(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return false;
    for (const auto& [name, data] : parts) {
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

inline bool WriteOdtText(const std::string& path, const std::string& content)
{
    return WriteOdt(path, {{"mimetype", "application/vnd.oasis.opendocument.text"},
                           {"META-INF/manifest.xml", "<manifest/>"},
                           {"content.xml", content}});
}

struct TZipEntry {
    std::string Name;
    bool Stored = false;
    std::string Data;
};

inline std::vector<TZipEntry> ReadZip(const std::string& path)
{
    std::vector<TZipEntry> entries;
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        TZipEntry entry{stat.name, stat.comp_method == ZIP_CM_STORE, std::string(size_t(stat.size), '\0')};
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file) {
            zip_fread(file, entry.Data.data(), stat.size);
            zip_fclose(file);
        }
        entries.push_back(std::move(entry));
    }
    zip_discard(archive);
    return entries;
}

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    return lines;
}

// A folder of programs that is all of PATH while the object lives, with the
// few tools their scripts use beside them: the machine's own soffice and lp
// are never found, only the stand-ins written here. The programs log to
// Log() (their arguments one a line in "<name>.args").
class TFakePrograms {
public:
    explicit TFakePrograms(const std::string& root)
        : bin_(root + "/bin"), tools_(root + "/tools"), log_(root + "/log")
    {
        std::filesystem::create_directories(bin_);
        std::filesystem::create_directories(tools_);
        std::filesystem::create_directories(log_);
        for (const char* tool : {"sh", "cat", "cp", "basename", "printf", "sleep"})
            for (const char* folder : {"/usr/bin/", "/bin/"}) {
                const std::string found = std::string(folder) + tool;
                std::error_code failed;
                if (::access(found.c_str(), X_OK) != 0) continue;
                std::filesystem::create_symlink(found, tools_ + "/" + tool, failed);
                break;
            }
        if (const char* path = std::getenv("PATH")) path_ = path;
        setenv("PATH", (bin_ + ":" + tools_).c_str(), 1);
        setenv("HALVEX_FAKE_LOG", log_.c_str(), 1);
    }
    ~TFakePrograms()
    {
        if (path_) setenv("PATH", path_->c_str(), 1);
        else unsetenv("PATH");
        unsetenv("HALVEX_FAKE_LOG");
    }
    TFakePrograms(const TFakePrograms&) = delete;
    TFakePrograms& operator=(const TFakePrograms&) = delete;

    const std::string& Log() const { return log_; }
    void Program(const std::string& name, const std::string& body) const
    {
        const std::string path = bin_ + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0755);
    }
    // soffice: its arguments, a copy of the document ("converted.odt") and
    // the PDF in the folder after --outdir.
    void Office() const
    {
        Program("soffice",
                "printf '%s\\n' \"$@\" > \"$HALVEX_FAKE_LOG/soffice.args\"\n"
                "out=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; last=$a; done\n"
                "cp \"$last\" \"$HALVEX_FAKE_LOG/converted.odt\"\n"
                "name=$(basename \"$last\" .odt)\n"
                "printf 'PDF of %s' \"$name\" > \"$out/$name.pdf\"\n");
    }
    // soffice converting to the format after --convert-to: its arguments,
    // and "<format> of <name>" as the file in the folder after --outdir.
    void Converter() const
    {
        Program("soffice",
                "printf '%s\\n' \"$@\" > \"$HALVEX_FAKE_LOG/soffice.args\"\n"
                "out=; to=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; "
                "[ \"$prev\" = --convert-to ] && to=$a; prev=$a; last=$a; done\n"
                "cp \"$last\" \"$HALVEX_FAKE_LOG/converted.odt\"\n"
                "name=$(basename \"$last\" .odt)\n"
                "printf '%s of %s' \"$to\" \"$name\" > \"$out/$name.$to\"\n");
    }
    // lp: its arguments and the file printed ("printed").
    void Lp() const
    {
        Program("lp", "printf '%s\\n' \"$@\" > \"$HALVEX_FAKE_LOG/lp.args\"\n"
                      "for a in \"$@\"; do last=$a; done\ncat \"$last\" > \"$HALVEX_FAKE_LOG/printed\"\n");
    }

private:
    std::string bin_, tools_, log_;
    std::optional<std::string> path_;
};

}  // namespace halvex::wordproc_testing
