// SPDX-License-Identifier: MIT
// The web build the board serves (build/web/: the WebAssembly modules, scripts, media and
// pages, with manifest.json naming them). Read whole at start and kept in memory, each file
// with its gzip form made once; a request names a file only through the manifest's names, so
// no path from a request ever reaches the file system.
#pragma once

#include <httplib.h>

#include <map>
#include <memory>
#include <string>

// Where the board serves the build's files: /web/NAME, NAME as the manifest gives it.
constexpr const char* WebPrefix = "/web/";

struct WebFile {
    std::string type;
    bool immutable = false;                   // named with a hash of its contents
    std::shared_ptr<const std::string> plain; // the bytes
    std::shared_ptr<const std::string> gzip;  // their gzip form; null: sent as they are
    std::string etag;                         // quoted, of the plain bytes
};

class WebBuild {
  public:
    // Reads DIR/manifest.json and every file it names; null, with the reason in `error`,
    // when DIR holds no whole web build.
    static std::unique_ptr<WebBuild> Load(const std::string& dir, std::string& error);

    // A file by its name under /web/: a hashed name, a logical one, a page or manifest.json.
    const WebFile* File(const std::string& name) const;
    // The URL of a logical name's hashed file ("/web/watch.1a2b3c4d5e6f.js"); "" if none.
    std::string Url(const std::string& logical) const;
    const std::string& Folder() const { return folder_; }
    size_t Count() const { return files_.size(); }

  private:
    std::string folder_;
    std::map<std::string, std::shared_ptr<const WebFile>> files_;
    std::map<std::string, std::string> hashed_; // logical name -> hashed name
};

// The content type of a file by its extension, and whether it is worth compressing.
struct WebType {
    const char* type;
    bool compress;
};
WebType TypeOf(const std::string& name);

// Whether an Accept-Encoding header takes gzip (a q of 0 refuses it).
bool AcceptsGzip(const std::string& acceptEncoding);

// Answers with the file: its type, its cache lifetime (a year and immutable for a hashed
// name, revalidated each time otherwise), its ETag (304 when the client holds it), and its
// gzip form when the client takes gzip.
void SendWebFile(const httplib::Request& req, httplib::Response& res, const WebFile& file);
