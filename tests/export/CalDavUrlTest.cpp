// Which addresses `moonleaf sync` may reach over plain http, and URLs that
// carry a password.
#include <gtest/gtest.h>

#include "export/CalDavClient.h"

namespace {

TEST(CalDavUrl, LoopbackHosts) {
    const struct {
        const char* url;
        bool loopback;
    } kCases[] = {
        {"http://localhost:5232/alice/cal/", true},
        {"http://LOCALHOST/alice/", true},
        {"http://127.0.0.1:5232/", true},
        {"http://127.201.3.4/", true},  // all of 127.0.0.0/8
        {"http://[::1]:5232/", true},
        {"http://128.0.0.1/", false},
        {"http://10.0.0.1/", false},
        {"http://localhost.example.com/", false},  // a name that only starts like it
        {"http://127.0.0.1.example.com/", false},
        {"http://[::2]/", false},
        {"http://cloud.example.com/remote.php/dav/", false},
        {"not a url", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(calexport::IsLoopbackUrl(c.url), c.loopback);
    }
}

TEST(CalDavUrl, SchemeAndPassword) {
    EXPECT_EQ(calexport::UrlScheme("HTTPS://cloud.example.com/"), "https");
    EXPECT_EQ(calexport::UrlScheme("http://127.0.0.1/"), "http");
    EXPECT_EQ(calexport::UrlScheme("ftp://127.0.0.1/"), "ftp");
    EXPECT_TRUE(calexport::UrlHasPassword("https://alice:secret@cloud.example.com/"));
    EXPECT_FALSE(calexport::UrlHasPassword("https://alice@cloud.example.com/"));
    EXPECT_FALSE(calexport::UrlHasPassword("https://cloud.example.com/a:b@c"));
}

}  // namespace
