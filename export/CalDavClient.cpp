/*
 * Talks to a CalDAV collection over HTTP with libcurl and reads its WebDAV replies with libxml2.
 * GlobalInit runs once before any curl or XML use. Each CalDavClient owns one easy handle that
 * Send resets and reuses for every request, collecting the body and any ETag header into an
 * HttpResult. List issues a PROPFIND and maps member names to ETags, while Put and Delete send
 * conditional writes for names under the collection URL. The free URL helpers parse with curl's
 * URL API.
 */
#include "export/CalDavClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace calexport {

namespace {

void GlobalInit() {
    static std::once_flag once;
    // call_once makes concurrent first calls initialize just once, before the constructor or
    // UrlPart touch curl.
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        xmlInitParser();
    });
}

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    // Returning the full byte count tells curl the data was accepted; any other count makes curl
    // abort the transfer.
    return size * count;
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

size_t CollectEtag(char* data, size_t size, size_t count, void* user) {
    // curl passes one header line at a time, including its CRLF. The name is matched
    // case-insensitively, and a later ETag line replaces an earlier one. For example, `ETag:
    // "a1"\r\n` stores `"a1"` with its quotes kept.
    const std::string line(data, size * count);
    static constexpr char kName[] = "etag:";
    if (line.size() > sizeof kName - 1 && strncasecmp(line.c_str(), kName, sizeof kName - 1) == 0)
        *static_cast<std::string*>(user) = Trim(line.substr(sizeof kName - 1));
    return size * count;
}

// One part of a URL as curl parses it; empty when missing or unparsable.
std::string UrlPart(const std::string& url, CURLUPart part) {
    GlobalInit();
    CURLU* u = curl_url();
    std::string out;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* value = nullptr;
        if (curl_url_get(u, part, &value, 0) == CURLUE_OK && value) out = value;
        curl_free(value);
    }
    curl_url_cleanup(u);
    return out;
}

std::string Unescape(CURL* curl, const std::string& s) {
    int n = 0;
    char* out = curl_easy_unescape(curl, s.c_str(), static_cast<int>(s.size()), &n);
    std::string r = out ? std::string(out, static_cast<size_t>(n)) : s;
    curl_free(out);
    return r;
}

std::string NodeText(xmlNodePtr node) {
    xmlChar* text = xmlNodeGetContent(node);
    std::string out = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return Trim(out);
}

// The first descendant element of `node` named `name` in the DAV: namespace.
xmlNodePtr DavChild(xmlNodePtr node, const char* name) {
    // Only immediate element children are scanned, matched by the DAV: namespace URI and not by
    // prefix.
    for (xmlNodePtr c = node ? node->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (c->ns && !std::strcmp(reinterpret_cast<const char*>(c->ns->href), "DAV:") &&
            !std::strcmp(reinterpret_cast<const char*>(c->name), name))
            return c;
    }
    return nullptr;
}

}  // namespace

bool IsLoopbackUrl(const std::string& url) {
    std::string host = UrlPart(url, CURLUPART_HOST);
    // curl returns IPv6 hosts in brackets, and inet_pton needs them removed, so "[::1]" becomes
    // "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

std::string UrlScheme(const std::string& url) {
    std::string s = UrlPart(url, CURLUPART_SCHEME);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool UrlHasPassword(const std::string& url) { return !UrlPart(url, CURLUPART_PASSWORD).empty(); }

CalDavClient::CalDavClient(std::string collection, DavCredentials credentials)
    : collection_(std::move(collection)), credentials_(std::move(credentials)) {
    GlobalInit();
    // The trailing slash lets ResourceUrl append a name directly. A failed curl_easy_init leaves
    // curl_ null, which Send reports as an error.
    if (collection_.empty() || collection_.back() != '/') collection_ += '/';
    curl_ = curl_easy_init();
}

CalDavClient::~CalDavClient() {
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
    // The password's characters are overwritten with zeros before the string is destroyed.
    std::fill(credentials_.password.begin(), credentials_.password.end(), '\0');
}

std::string CalDavClient::ResourceUrl(const std::string& name) const {
    CURL* curl = static_cast<CURL*>(curl_);
    // The whole name is percent-encoded, "/" included, so "a b.ics" becomes "a%20b.ics" within the
    // collection.
    char* escaped = curl_easy_escape(curl, name.c_str(), static_cast<int>(name.size()));
    std::string url = collection_ + (escaped ? escaped : name);
    curl_free(escaped);
    return url;
}

HttpResult CalDavClient::Send(const char* method, const std::string& url, const std::string& body,
                              const std::string& contentType, const std::map<std::string, std::string>& headers) {
    HttpResult r;
    CURL* curl = static_cast<CURL*>(curl_);
    if (!curl) {
        r.error = "cannot start the HTTP client";
        return r;
    }
    // requests_ counts every attempt that reaches curl, including ones that then fail in
    // transport.
    ++requests_;
    // The reset clears every option left by the previous request, so all options below are set
    // again each time.
    curl_easy_reset(curl);  // keeps the open connection
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "moonleaf-sync");
    if (!credentials_.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(curl, CURLOPT_USERNAME, credentials_.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, credentials_.password.c_str());
    }
    // A PUT always gets a body, even an empty one, so a zero-length upload is sent rather than no
    // body.
    if (!body.empty() || !std::strcmp(method, "PUT")) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_slist* list = nullptr;
    if (!contentType.empty()) list = curl_slist_append(list, ("Content-Type: " + contentType).c_str());
    for (const auto& [k, v] : headers) list = curl_slist_append(list, (k + ": " + v).c_str());
    // An empty Expect header stops curl from waiting for a 100-continue reply before sending the
    // body.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CollectEtag);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &r.etag);
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode rc = curl_easy_perform(curl);
    // The header list is freed only after curl_easy_perform, because curl reads it during the
    // transfer.
    curl_slist_free_all(list);
    if (rc != CURLE_OK) {
        r.error = message[0] ? message : curl_easy_strerror(rc);
        return r;
    }
    r.transportOk = true;
    // status is only filled after a completed transfer; callers check transportOk first.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    return r;
}

bool CalDavClient::List(std::map<std::string, std::string>* etags, HttpResult* result) {
    static const char kBody[] =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>\n";
    *result = Send("PROPFIND", collection_, kBody, "application/xml; charset=utf-8", {{"Depth", "1"}});
    etags->clear();
    // Only 207 Multi-Status is a listing. Any other status returns false with the raw result, and
    // etags stays empty.
    if (!result->transportOk || result->status != 207) return false;

    // XML_PARSE_NONET keeps the parser from fetching external resources named in the reply.
    xmlDocPtr doc = xmlReadMemory(result->body.data(), static_cast<int>(result->body.size()), "propfind.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    if (!doc) {
        result->error = "the server's listing is not XML";
        return false;
    }
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    xmlXPathRegisterNs(ctx, BAD_CAST "d", BAD_CAST "DAV:");
    xmlXPathObjectPtr responses = xmlXPathEvalExpression(BAD_CAST "/d:multistatus/d:response", ctx);
    const bool ok = responses && responses->nodesetval;
    if (ok) {
        CURL* curl = static_cast<CURL*>(curl_);
        for (int i = 0; i < responses->nodesetval->nodeNr; ++i) {
            xmlNodePtr response = responses->nodesetval->nodeTab[i];
            const std::string href = NodeText(DavChild(response, "href"));
            // Members only: the collection itself and sub-collections end in "/".
            if (href.empty() || href.back() == '/') continue;
            // The name is the unescaped last path segment of href. Two hrefs ending in the same
            // name keep the later ETag.
            const std::string name = Unescape(curl, href.substr(href.rfind('/') + 1));
            std::string etag;
            for (xmlNodePtr c = response->children; c; c = c->next) {
                if (c->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(c->name), "propstat")) continue;
                // An ETag is taken only from a propstat whose status contains " 200". A member
                // without one is still listed, with an empty ETag.
                if (NodeText(DavChild(c, "status")).find(" 200") == std::string::npos) continue;
                if (xmlNodePtr e = DavChild(DavChild(c, "prop"), "getetag")) etag = NodeText(e);
            }
            (*etags)[name] = etag;
        }
    } else {
        // transportOk and status stay as received, so callers can tell a bad listing from a failed
        // request.
        result->error = "the server's listing is not a multistatus";
    }
    xmlXPathFreeObject(responses);
    xmlXPathFreeContext(ctx);
    xmlFreeDoc(doc);
    return ok;
}

HttpResult CalDavClient::Put(const std::string& name, const std::string& body, const std::string& ifMatch) {
    ++writes_;
    std::map<std::string, std::string> headers;
    // Without an ETag, If-None-Match: * lets the PUT create the resource only when none exists;
    // with one, the server replaces it only if the ETag still matches.
    if (ifMatch.empty())
        headers["If-None-Match"] = "*";
    else
        headers["If-Match"] = ifMatch;
    return Send("PUT", ResourceUrl(name), body, "text/calendar; charset=utf-8", headers);
}

HttpResult CalDavClient::Delete(const std::string& name, const std::string& ifMatch) {
    // writes_ counts each Put and Delete call whatever the outcome.
    ++writes_;
    return Send("DELETE", ResourceUrl(name), "", "", {{"If-Match", ifMatch}});
}

}  // namespace calexport
