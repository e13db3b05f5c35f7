// moonleaf sync URL [--user NAME] [--password-file FILE] [--list FILE]
//                   [--from YEAR] [--to YEAR] [--allow-insecure]
// Publishes the events of `moonleaf ics` to a CalDAV collection, one resource
// per event (see export/CalDavSync.h for what is written when).
//
// The password comes from --password-file (a file only its owner may read)
// or from MOONLEAF_CALDAV_PASSWORD, never from the command line, and is never
// printed. Plain http:// is accepted only to a loopback address unless
// --allow-insecure is given.
//
// Output: one line per event the server refused or that changed on the server
//   conflict NAME STATUS SUMMARY: MESSAGE      (STATUS 0: none from the server)
//   error NAME STATUS SUMMARY: MESSAGE
// then the summary line
//   sync: N events, C created, U updated, D deleted, K unchanged, X conflicts, E errors; R requests, W writes
// Exit status: 0 all in place; 1 some event failed or conflicted (the rest
// was done); 2 bad arguments; 3 the collection could not be listed (nothing
// was sent).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "export/CalDavClient.h"
#include "export/CalDavSync.h"
#include "export/CalendarEvents.h"
#include "festivals/FestivalStore.h"
#include "tools/moonleaf/CommandRegistry.h"
#include "tools/moonleaf/export/ExportArgs.h"

namespace {

constexpr int kPartly = 1;
constexpr int kUnreachable = 3;

// The first line of an owner-only regular file.
bool ReadPasswordFile(const char* path, std::string* password, std::string* error) {
    // O_NONBLOCK: a FIFO under the name is refused below instead of waited on.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        *error = std::string("cannot open the password file '") + path + "': " + std::strerror(errno);
        return false;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = std::string("the password file '") + path + "' is not a regular file";
        return false;
    }
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO))) {
        ::close(fd);
        *error = std::string("the password file '") + path +
                 "' must belong to you and be readable by you alone (chmod 600)";
        return false;
    }
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    const size_t eol = text.find_first_of("\r\n");
    if (eol != std::string::npos) text.resize(eol);
    if (text.empty()) {
        *error = std::string("the password file '") + path + "' is empty";
        return false;
    }
    *password = std::move(text);
    return true;
}

// An event's summary on one output line.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

int Usage(const char* message) {
    std::fprintf(stderr, "moonleaf sync: %s\n", message);
    std::fprintf(stderr,
                 "usage: moonleaf sync URL [--user NAME] [--password-file FILE] [--list FILE] [--from YEAR] "
                 "[--to YEAR] [--allow-insecure]\n");
    return moonleaf::kUsageError;
}

int RunSync(int argc, char** argv) {
    moonleaf::ExportArgs args;
    const char* url = nullptr;
    const char* user = nullptr;
    const char* passwordFile = nullptr;
    bool allowInsecure = false;
    for (int i = 1; i < argc; ++i) {
        std::string error;
        if (moonleaf::TakeExportArg(argc, argv, &i, false, &args, &error)) {
            if (!error.empty()) return Usage(error.c_str());
        } else if (!std::strcmp(argv[i], "--user") && i + 1 < argc && !user) {
            user = argv[++i];
        } else if (!std::strcmp(argv[i], "--password-file") && i + 1 < argc && !passwordFile) {
            passwordFile = argv[++i];
        } else if (!std::strcmp(argv[i], "--allow-insecure")) {
            allowInsecure = true;
        } else if (!std::strncmp(argv[i], "--password", 10)) {
            return Usage("a password is never taken on the command line; use --password-file FILE or "
                         "MOONLEAF_CALDAV_PASSWORD");
        } else if (argv[i][0] != '-' && !url) {
            url = argv[i];
        } else {
            const std::string m = std::string("unexpected argument '") + argv[i] + "'";
            return Usage(m.c_str());
        }
    }
    if (!url) return Usage("the collection URL is missing");
    const std::string scheme = calexport::UrlScheme(url);
    if (scheme != "http" && scheme != "https") return Usage("the URL must start with https:// (or http:// to this machine)");
    if (calexport::UrlHasPassword(url)) return Usage("a password is never taken in the URL; use --password-file FILE or MOONLEAF_CALDAV_PASSWORD");
    if (scheme == "http" && !calexport::IsLoopbackUrl(url)) {
        if (!allowInsecure)
            return Usage("plain http:// sends the password and the list unencrypted; it is accepted only to this "
                         "machine (localhost) unless --allow-insecure is given");
        std::fprintf(stderr, "moonleaf sync: warning: sending over plain http:// to another machine\n");
    }

    calexport::DavCredentials credentials;
    if (user) credentials.user = user;
    if (passwordFile) {
        std::string error;
        if (!ReadPasswordFile(passwordFile, &credentials.password, &error)) {
            std::fprintf(stderr, "moonleaf sync: %s\n", error.c_str());
            return moonleaf::kUsageError;
        }
    } else if (const char* env = std::getenv("MOONLEAF_CALDAV_PASSWORD"); env && *env) {
        credentials.password = env;
    }
    if (!credentials.password.empty() && credentials.user.empty()) return Usage("a password needs --user NAME");
    if (credentials.password.empty() && !credentials.user.empty())
        return Usage("--user needs a password: --password-file FILE or MOONLEAF_CALDAV_PASSWORD");

    std::string error;
    std::vector<calexport::CalendarEvent> events;
    if (!moonleaf::LoadEvents(&args, &events, &error)) {
        std::fprintf(stderr, "moonleaf sync: %s\n", error.c_str());
        return 1;
    }

    const std::string statePath = calexport::StatePath(url, credentials.user);
    calexport::SyncState state;
    if (!calexport::LoadState(statePath, &state, &error)) {
        std::fprintf(stderr, "moonleaf sync: %s\n", error.c_str());
        return 1;
    }
    bool stateSaved = true;
    auto save = [&](const calexport::SyncState& s) {
        std::string e;
        if (!calexport::SaveState(statePath, url, s, &e)) {
            std::fprintf(stderr, "moonleaf sync: %s\n", e.c_str());
            stateSaved = false;
        }
    };

    calexport::CalDavClient client(url, std::move(credentials));
    calexport::SyncReport report;
    calexport::Sync(client, events, &state, std::time(nullptr), save, &report);
    if (!report.listed) {
        std::fprintf(stderr, "moonleaf sync: cannot list the collection %s: %s\n", client.CollectionUrl().c_str(),
                     report.listError.c_str());
        std::printf("sync: %d events, nothing sent; %d requests, 0 writes\n", report.events, report.requests);
        return kUnreachable;
    }
    int conflicts = 0, errors = 0;
    for (const calexport::SyncProblem& p : report.problems) {
        (p.conflict ? conflicts : errors)++;
        std::printf("%s %s %ld %s: %s\n", p.conflict ? "conflict" : "error", p.name.c_str(), p.status,
                    OneLine(p.summary).c_str(), p.message.c_str());
    }
    std::printf("sync: %d events, %d created, %d updated, %d deleted, %d unchanged, %d conflicts, %d errors; "
                "%d requests, %d writes\n",
                report.events, report.created, report.updated, report.deleted, report.unchanged, conflicts, errors,
                report.requests, report.writes);
    std::fflush(stdout);
    return (report.problems.empty() && stateSaved) ? 0 : kPartly;
}

moonleaf::RegisterCommand reg("sync", "", &RunSync);

}  // namespace
