// moonleaf list FILE [--save OUT]: the records a reader takes from a list
// file, then the lines it skipped and why, then the form the file was read
// in; optionally writes the store back out with the list file writer (which
// keeps the form and every skipped line); a failed write says why on stderr
// and exits 1.
//
//   record <TAB> KIND <TAB> YEAR <TAB> MONTH <TAB> DAY <TAB> NAME_OR_WORD <TAB> DETAIL
//   skipped <TAB> LINE <TAB> REASON
//   encoding <TAB> NAME                  GB18030, UTF-8, UTF-8-BOM, UTF-16LE, UTF-16BE
//   error <TAB> REASON                   (exit status 1)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "festivals/FestivalStore.h"
#include "festivals/ListFileWriter.h"
#include "platform/kv/base/KvText.h"
#include "tools/moonleaf/CommandRegistry.h"

namespace {

class SkipList : public festivals::ListLoadObserver {
public:
    void Skipped(int64_t line, festivals::SkipReason reason) override { skips.push_back({line, reason}); }
    void Failed(festivals::LoadProblem p) override {
        failed = true;
        problem = p;
    }
    std::vector<std::pair<int64_t, festivals::SkipReason>> skips;
    bool failed = false;
    festivals::LoadProblem problem = festivals::LoadProblem::NotFound;
};

std::string Utf8(const char16_t* text) { return text ? kv::text::ToUtf8(text) : std::string(); }

int RunList(int argc, char** argv) {
    const char* file = nullptr;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--save")) {
            if (out || i + 1 >= argc) {
                std::fprintf(stderr, "moonleaf list: --save needs one output file\n");
                return moonleaf::kUsageError;
            }
            out = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1]) {
            std::fprintf(stderr, "moonleaf list: unknown option '%s'\n", argv[i]);
            return moonleaf::kUsageError;
        } else if (!file) {
            file = argv[i];
        } else {
            std::fprintf(stderr, "moonleaf list: more than one list file given\n");
            return moonleaf::kUsageError;
        }
    }
    if (!file) {
        std::fprintf(stderr, "usage: moonleaf list FILE [--save OUT]\n");
        return moonleaf::kUsageError;
    }

    std::u16string filePath, outPath;
    if (!moonleaf::FileNameArg("list", file, &filePath) || (out && !moonleaf::FileNameArg("list", out, &outPath)))
        return moonleaf::kUsageError;

    FestivalStore store;
    SkipList observer;
    store.Load(filePath, &observer);
    for (int32_t k = festivals::kFirstKind; k <= festivals::kLastKind; ++k) {
        const std::string kind = Utf8(festivals::SectionName(k));
        for (unsigned i = 0; i < store.ListCount(k); ++i) {
            const FestivalRecord* r = store.ListAt(k, i);
            const std::string nameOrWord =
                Utf8(k == SolarRemind ? festivals::ReminderWord(r->reminderKind) : r->name.Get());
            std::printf("record\t%s\t%d\t%d\t%d\t%s\t%s\n", kind.c_str(), r->year, r->month, r->day,
                        nameOrWord.c_str(), Utf8(r->detail.Get()).c_str());
        }
    }
    for (const auto& [line, reason] : observer.skips)
        std::printf("skipped\t%lld\t%s\n", static_cast<long long>(line), festivals::SkipReasonText(reason));
    if (store.Image().present) std::printf("encoding\t%s\n", festivals::TextEncodingName(store.FileEncoding()));
    if (observer.failed) {
        std::printf("error\t%s\n", festivals::LoadProblemText(observer.problem));
        std::fflush(stdout);
        return 1;
    }
    if (out) {
        // Written where asked; a link there is followed (unless it would
        // carry a write below the device root out of it).
        if (os::FileResult r = festivals::SaveListFile(store, outPath); !r) {
            std::fflush(stdout);
            std::fprintf(stderr, "moonleaf list: cannot write %s: %s\n", out,
                         (r.path == out ? r.Reason() : r.Message()).c_str());
            return 1;
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

moonleaf::RegisterCommand reg("list", "list FILE [--save OUT]   records and skipped lines of a festival list file",
                              &RunList);

}  // namespace
