// A small CalDAV (RFC 4791) client over libcurl: list a collection's
// resources with their ETags, and put or delete one resource guarded by
// If-Match / If-None-Match so a change made on the server is never
// overwritten.
#pragma once
#include <map>
#include <memory>
#include <string>

namespace calexport {

struct HttpResult {
    bool transportOk = false;  // false: no answer (connection refused, TLS, timeout)
    long status = 0;           // HTTP status when transportOk
    std::string error;         // transport error or a short description
    std::string etag;          // ETag header of the answer, if any
    std::string body;
};

struct DavCredentials {
    std::string user;
    std::string password;  // never logged or printed
};

class CalDavClient {
public:
    // `collection` is the collection's URL; a missing final slash is added.
    CalDavClient(std::string collection, DavCredentials credentials);
    ~CalDavClient();
    CalDavClient(const CalDavClient&) = delete;
    CalDavClient& operator=(const CalDavClient&) = delete;

    const std::string& CollectionUrl() const { return collection_; }

    // PROPFIND depth 1: the member resources' names (last path segment,
    // percent-decoded) and ETags. False when the request failed or the
    // answer is not a multistatus; *result says why.
    bool List(std::map<std::string, std::string>* etags, HttpResult* result);

    // PUT of a text/calendar body. An empty `ifMatch` means "create only"
    // (If-None-Match: *); otherwise the server must still hold that ETag.
    HttpResult Put(const std::string& name, const std::string& body, const std::string& ifMatch);
    // DELETE guarded by If-Match.
    HttpResult Delete(const std::string& name, const std::string& ifMatch);

    // Requests sent so far, and how many of them were PUT or DELETE.
    int Requests() const { return requests_; }
    int Writes() const { return writes_; }

private:
    HttpResult Send(const char* method, const std::string& url, const std::string& body,
                    const std::string& contentType, const std::map<std::string, std::string>& headers);
    std::string ResourceUrl(const std::string& name) const;

    std::string collection_;
    DavCredentials credentials_;
    void* curl_ = nullptr;
    int requests_ = 0;
    int writes_ = 0;
};

// True when the URL's host is a loopback address (localhost, 127.0.0.0/8, ::1).
bool IsLoopbackUrl(const std::string& url);
// The URL's scheme in lower case ("http", "https"), empty when unparsable.
std::string UrlScheme(const std::string& url);
// True when the URL carries a password in its user-info part.
bool UrlHasPassword(const std::string& url);

}  // namespace calexport
