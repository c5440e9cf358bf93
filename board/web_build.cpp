// SPDX-License-Identifier: MIT
#include "web_build.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// By extension. Pictures and sounds are compressed already: gzip would only cost time.
const struct {
    // Lower case and without the dot, as TypeOf compares it with a lowered extension.
    const char* ext;
    WebType type;
} Types[] = {
    {"html", {"text/html; charset=utf-8", true}},
    {"js", {"text/javascript; charset=utf-8", true}},
    {"json", {"application/json", true}},
    {"wasm", {"application/wasm", true}},
    {"txt", {"text/plain; charset=utf-8", true}},
    {"css", {"text/css; charset=utf-8", true}},
    {"svg", {"image/svg+xml", true}},
    {"png", {"image/png", false}},
    {"jpg", {"image/jpeg", false}},
    {"ogg", {"audio/ogg", false}},
    {"wav", {"audio/wav", false}},
    {"mp3", {"audio/mpeg", false}},
};

// 365 days of 86400 seconds. Given only to files under their hashed names.
const char* const ImmutableLifetime = "public, max-age=31536000, immutable";
const char* const Revalidated = "no-cache"; // kept, but asked about (a 304) before each use

std::string Lower(std::string s) {
    // Without the cast a byte above 127 could reach tolower as a negative number, which is
    // undefined.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Empty parts in the middle are kept, but none follows a final separator: "a//b" gives three
// parts, "a/" only one, and "" none.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::istringstream in(s);
    for (std::string part; std::getline(in, part, by);) parts.push_back(Trim(part));
    return parts;
}

// A name inside the build's folder: relative, no "..", no empty or hidden parts.
bool InsideFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    // The leading dot covers ".", ".." and hidden names in one test.
    for (const std::string& part : Split(name, '/'))
        if (part.empty() || part[0] == '.') return false;
    // Split does not show a trailing slash as an empty part, so it is tested here.
    return name.back() != '/';
}

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    // For an empty file this sets the fail bit on out, not on in, so the file still counts as
    // read, with no bytes.
    out << in.rdbuf();
    bytes = out.str();
    return !in.bad();
}

// The bytes as a gzip stream at the highest level; "" when that is not smaller.
std::string Gzip(const std::string& bytes) {
    z_stream z{};
    // 15 is the largest window; adding 16 asks zlib for a gzip header and trailer instead of its
    // own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return "";
    // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH can
    // complete the stream.
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = (Bytef*)bytes.data();
    z.avail_in = (uInt)bytes.size();
    z.next_out = (Bytef*)out.data();
    z.avail_out = (uInt)out.size();
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    return done && out.size() < bytes.size() ? out : "";
}

std::string ETagOf(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char hex[] = "0123456789abcdef";
    std::string tag = "\"";
    // The first 8 bytes of the digest become 16 hex digits. The quotes belong to the tag, so it is
    // 18 characters long.
    for (unsigned i = 0; i < 8; ++i) tag += {hex[digest[i] >> 4], hex[digest[i] & 15]};
    return tag + "\"";
}

std::shared_ptr<const WebFile> MakeFile(const std::string& name, std::string bytes,
                                        bool immutable) {
    auto file = std::make_shared<WebFile>();
    const WebType type = TypeOf(name);
    file->type = type.type;
    file->immutable = immutable;
    file->etag = ETagOf(bytes);
    if (type.compress) {
        std::string gz = Gzip(bytes);
        if (!gz.empty()) file->gzip = std::make_shared<const std::string>(std::move(gz));
    }
    // The move comes last: the tag and the gzip form are both made from bytes before it is
    // emptied.
    file->plain = std::make_shared<const std::string>(std::move(bytes));
    return file;
}

// Whether If-None-Match names this tag (weakly: a W/ prefix is ignored).
bool Holds(const std::string& ifNoneMatch, const std::string& tag) {
    for (std::string held : Split(ifNoneMatch, ',')) {
        // W/"ab" is thus compared as "ab", and a lone * matches whatever the tag is.
        if (held.rfind("W/", 0) == 0) held.erase(0, 2);
        if (held == tag || held == "*") return true;
    }
    return false;
}

} // namespace

WebType TypeOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    // Only what follows the last dot counts: "app.min.JS" gives "js".
    const std::string ext = dot == std::string::npos ? "" : Lower(name.substr(dot + 1));
    for (const auto& t : Types)
        if (ext == t.ext) return t.type;
    return {"application/octet-stream", false};
}

bool AcceptsGzip(const std::string& acceptEncoding) {
    // -1 means not named, which differs from a q of 0, an outright refusal.
    double gzip = -1, any = -1;
    for (const std::string& entry : Split(acceptEncoding, ',')) {
        std::vector<std::string> parts = Split(entry, ';');
        if (parts.empty()) continue;
        double q = 1;
        for (size_t i = 1; i < parts.size(); ++i)
            if (Lower(parts[i]).rfind("q=", 0) == 0) q = strtod(parts[i].c_str() + 2, nullptr);
        const std::string coding = Lower(parts[0]);
        if (coding == "gzip" || coding == "x-gzip")
            gzip = std::max(gzip, q);
        else if (coding == "*")
            any = q;
    }
    // A named gzip outweighs the star: "gzip;q=0, *" gives false, while "br, *;q=0.5" gives true.
    // An empty header gives false.
    return gzip >= 0 ? gzip > 0 : any > 0;
}

// Reads the whole build into memory, so serving a file later needs no disk. It is all or nothing:
// the first bad entry gives nullptr with the reason in error.
std::unique_ptr<WebBuild> WebBuild::Load(const std::string& dir, std::string& error) {
    std::string text;
    if (!ReadWhole(dir + "/manifest.json", text)) {
        error = "no " + dir + "/manifest.json";
        return nullptr;
    }
    const nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
    // is_object is asked first because value() throws on anything else, such as the discarded
    // result of a failed parse.
    if (!manifest.is_object() || !manifest.value("files", nlohmann::json()).is_object() ||
        !manifest.value("pages", nlohmann::json()).is_array()) {
        error = dir + "/manifest.json is not a web build's manifest";
        return nullptr;
    }
    auto build = std::unique_ptr<WebBuild>(new WebBuild);
    build->folder_ = dir;
    auto add = [&](const std::string& name, bool immutable) -> std::shared_ptr<const WebFile> {
        std::string bytes;
        if (!InsideFolder(name)) {
            error = "manifest.json names a file outside " + dir + ": " + name;
            return nullptr;
        }
        if (!ReadWhole(dir + "/" + name, bytes)) {
            error = "cannot read " + dir + "/" + name;
            return nullptr;
        }
        auto file = MakeFile(name, std::move(bytes), immutable);
        build->files_[name] = file;
        return file;
    };
    for (const auto& [logical, hashed] : manifest["files"].items()) {
        if (!hashed.is_string() || !InsideFolder(logical)) {
            error = "manifest.json: a bad entry for " + logical;
            return nullptr;
        }
        // The hashed name is checked inside add; the logical one was checked above, as it becomes
        // a key of files_ too.
        auto file = add(hashed.get<std::string>(), true);
        if (!file) return nullptr;
        // The logical name gives the same bytes, kept only as long as they are current.
        auto current = std::make_shared<WebFile>(*file);
        // The copy shares the byte strings through its pointers, so the second name costs no
        // second copy of the contents.
        current->immutable = false;
        build->files_[logical] = current;
        build->hashed_[logical] = hashed.get<std::string>();
    }
    for (const auto& page : manifest["pages"]) {
        if (!page.is_string() || !add(page.get<std::string>(), false)) {
            // add has already written its own reason; only an entry that is not a string gets here
            // without one, provided the caller passed error in empty.
            if (error.empty()) error = "manifest.json: a bad page";
            return nullptr;
        }
    }
    // Added last, so it replaces an entry that the manifest may have listed under this name.
    build->files_["manifest.json"] = MakeFile("manifest.json", text, false);
    return build;
}

// The pointer is borrowed from the build and must not outlive it.
const WebFile* WebBuild::File(const std::string& name) const {
    auto i = files_.find(name);
    return i == files_.end() ? nullptr : i->second.get();
}

// Only logical names have such a URL; a page or the manifest gives "".
std::string WebBuild::Url(const std::string& logical) const {
    auto i = hashed_.find(logical);
    return i == hashed_.end() ? "" : WebPrefix + i->second;
}

void SendWebFile(const httplib::Request& req, httplib::Response& res, const WebFile& file) {
    // The gzip form's tag puts -gz inside the closing quote, so "12ab" becomes "12ab-gz" and a
    // cached copy of one form does not validate the other.
    const bool gzip = file.gzip && AcceptsGzip(req.get_header_value("Accept-Encoding"));
    // The two forms are two representations, each with a tag of its own.
    const std::string etag = gzip ? file.etag.substr(0, file.etag.size() - 1) + "-gz\"" : file.etag;
    res.set_header("Cache-Control", file.immutable ? ImmutableLifetime : Revalidated);
    res.set_header("ETag", etag);
    // Sent with the plain form too, so that a shared cache does not hand either form to a client
    // that asked for the other.
    if (file.gzip) res.set_header("Vary", "Accept-Encoding");
    // Tested after the headers are set, so a 304 carries the same tag and cache rules as the full
    // answer.
    if (Holds(req.get_header_value("If-None-Match"), etag)) {
        res.status = 304;
        return;
    }
    // The provider runs after this function returns; the pointer captured by value keeps the bytes
    // alive until then.
    std::shared_ptr<const std::string> body = gzip ? file.gzip : file.plain;
    if (gzip) res.set_header("Content-Encoding", "gzip");
    if (body->empty()) return res.set_content("", file.type);
    // From a provider, the server sends the bytes as they are: it compresses only bodies.
    // Whatever asks, nothing past the file's end is sent.
    res.set_content_provider(body->size(), file.type,
                             [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // Written as a subtraction so that offset + length cannot wrap
                                 // around; the first test keeps size - offset from going below
                                 // zero.
                                 if (offset > body->size() || length > body->size() - offset)
                                     return false;
                                 return sink.write(body->data() + offset, length);
                             });
}
