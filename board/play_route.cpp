// SPDX-License-Identifier: MIT
#include "play_route.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

// Used both for the page's base address and for the route pattern, which must agree for the page
// to find its files.
const char* const Prefix = "/play/";

// What a browser needs told: a module script is refused under any other type.
const std::map<std::string, std::string> Types = {
    {"js", "text/javascript"}, {"wasm", "application/wasm"}, {"json", "application/json"},
    {"png", "image/png"},      {"jpg", "image/jpeg"},        {"wav", "audio/wav"},
    {"ogg", "audio/ogg"},      {"mp3", "audio/mpeg"},
};

bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return true;
}

std::string TypeOf(const std::string& name) {
    // Only the text after the last dot counts, and its case matters: "app.1f2e.wasm" is found
    // under "wasm", while "PNG" falls to the general type.
    const size_t dot = name.rfind('.');
    auto it = Types.find(dot == std::string::npos ? "" : name.substr(dot + 1));
    return it == Types.end() ? "application/octet-stream" : it->second;
}

} // namespace

bool InstallPlayRoute(httplib::Server& server, const std::string& webFolder, std::string& why) {
    std::string manifestText, page;
    // Everything that can fail comes before the first server.Get, so a false return leaves the
    // server without either route.
    if (!ReadWhole(webFolder + "/manifest.json", manifestText) ||
        !ReadWhole(webFolder + "/play.html", page)) {
        why = "no web build with play.html in " + webFolder;
        return false;
    }
    // The files the page may ask for: the build's hashed names, each immutable, and the
    // manifest, read again on every visit.
    auto served = std::make_shared<std::map<std::string, bool>>();
    // Parsing, a missing "files" and a value that is not a string all throw, and each ends as a
    // reason in `why`.
    try {
        const nlohmann::json manifest = nlohmann::json::parse(manifestText);
        for (auto& [logical, hashed] : manifest.at("files").items())
            (*served)[hashed.get<std::string>()] = true;
    } catch (const std::exception& e) {
        why = webFolder + "/manifest.json: " + e.what();
        return false;
    }
    (*served)["manifest.json"] = false;
    // The page's relative names are the build's, under /play/.
    const size_t head = page.find("<head>");
    // Six is the length of "<head>", so the base comes ahead of any relative address in the head.
    // Without it, a page at /play would resolve "app.js" to /app.js instead of /play/app.js.
    if (head != std::string::npos)
        page.insert(head + 6, std::string("\n<base href=\"") + Prefix + "\">");
    // The page text is copied into the handler, so a changed play.html is seen only after a
    // restart.
    server.Get("/play", [page](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-cache");
        res.set_content(page, "text/html; charset=utf-8");
    });
    // The handler outlives this function and shares ownership of the map. Nothing changes the map
    // from here on, so requests can read it at the same time without a lock.
    server.Get(std::string(Prefix) + "(.+)",
               [served, webFolder](const httplib::Request& req, httplib::Response& res) {
                   const std::string name = req.matches[1];
                   auto it = served->find(name);
                   std::string bytes;
                   // Only names listed in the map reach the disk, so a path such as "../x" gets a
                   // 404 unless the manifest names it.
                   if (it == served->end() || !ReadWhole(webFolder + "/" + name, bytes)) {
                       res.status = 404;
                       return;
                   }
                   res.set_header("Cache-Control",
                                  it->second ? "public, max-age=31536000, immutable" : "no-cache");
                   res.set_content(bytes, TypeOf(name));
               });
    return true;
}
