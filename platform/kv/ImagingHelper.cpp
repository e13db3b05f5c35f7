/*
 * Loads pictures into Cairo image surfaces, either from PNG files or from per-id factories
 * registered for the framework's resource module, and caches them by id or path. A file load opens
 * the file once and refuses it when its size on disk is too large or its header declares too many
 * pixels. It then rewinds and lets Cairo decode from the same stream. ImagingHelper owns one
 * surface and destroys it on Unload or on the next load. ImageContainer owns its helpers and hands
 * out raw pointers to them. A resource id loads only after KvRegisterResourceImage has registered
 * a factory for it.
 */
#include "platform/kv/ImagingHelper.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/kv/KvDC.h"
#include "platform/os/DeviceFiles.h"
#include "platform/os/ReadOpen.h"

struct KvModule {
    const char* name;
};

namespace {

// Only the address of this object matters: it is the module handle, compared by identity.
KvModule gResModule{"kvres"};

// A function-local static exists on first use, so registrations made during other static
// initialisation still find the map.
std::map<UINT, std::function<cairo_surface_t*()>>& ResourceImages() {
    static std::map<UINT, std::function<cairo_surface_t*()>> images;
    return images;
}

// Reads the PNG signature and IHDR size before decoding, so a picture with
// absurd dimensions is refused instead of allocating its pixels.
//
//   0  8 bytes  signature 89 50 4E 47 0D 0A 1A 0A
//   8  4 bytes  chunk length (13)       12  "IHDR"
//  16  4 bytes  width (big-endian)      20  height (big-endian)
bool PngHeaderAcceptable(FILE* f, const std::string& path) {
    unsigned char h[24];
    size_t n = std::fread(h, 1, sizeof h, f);
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A file shorter than the 24 header bytes, or one without the signature or the IHDR chunk
    // there, is refused silently.
    if (n != sizeof h || std::memcmp(h, kSig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const unsigned char* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    };
    uint32_t w = be32(h + 16), hgt = be32(h + 20);
    if (w < 1 || hgt < 1) return false;
    // Both sides and their product are checked. For example, 1024 x 600 has both sides within
    // kMaxSide, but its 614400 pixels exceed kMaxPixels (524288), so it is refused and logged.
    if (w > ImagingHelper::kMaxSide || hgt > ImagingHelper::kMaxSide ||
        uint64_t(w) * hgt > uint64_t(ImagingHelper::kMaxPixels)) {
        os::LogLine("picture " + path + " not loaded: " + std::to_string(w) + " x " + std::to_string(hgt) +
                    " pixels, more than a picture may have (" + std::to_string(ImagingHelper::kMaxPixels) +
                    " pixels, " + std::to_string(ImagingHelper::kMaxSide) + " per side)");
        return false;
    }
    return true;
}

cairo_status_t ReadFromFile(void* closure, unsigned char* data, unsigned int length) {
    // A short read reports an error, which makes Cairo's decode fail.
    return std::fread(data, 1, length, static_cast<FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                             : CAIRO_STATUS_READ_ERROR;
}

}  // namespace

namespace kv {

cairo_surface_t* LoadPngFile(const std::string& nativePath) {
    std::string why;
    FILE* f = os::OpenRegularStream(nativePath, &why);
    if (!f) {
        // Only an open failure that leaves errno at EINVAL is logged, with the reason the opener
        // gave; other open failures return null without a log line.
        if (errno == EINVAL) os::LogLine("picture " + nativePath + " not loaded: " + why);
        return nullptr;
    }
    struct stat st;
    if (::fstat(fileno(f), &st) != 0 || st.st_size > ImagingHelper::kMaxFileBytes) {
        os::LogLine("picture " + nativePath + " not loaded: larger than " +
                    std::to_string(ImagingHelper::kMaxFileBytes) + " bytes");
        std::fclose(f);
        return nullptr;
    }
    // The size check and the decoding read the one opened file.
    cairo_surface_t* s = nullptr;
    // The header check has consumed 24 bytes, so the stream is rewound before decoding; a failed
    // rewind leaves s null.
    if (PngHeaderAcceptable(f, nativePath) && std::fseek(f, 0, SEEK_SET) == 0)
        s = cairo_image_surface_create_from_png_stream(&ReadFromFile, f);
    std::fclose(f);
    // Cairo may return a surface in an error state, which is destroyed here so callers only ever
    // see null or a usable surface.
    if (s && cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        s = nullptr;
    }
    // Cairo keeps a copy of the whole file with the surface (for printing
    // back ends); pictures here are only drawn, so it goes.
    if (s) cairo_surface_set_mime_data(s, CAIRO_MIME_TYPE_PNG, nullptr, 0, nullptr, nullptr);
    return s;
}

}  // namespace kv

ImagingHelper::~ImagingHelper() { Unload(); }

// Unload runs first, so a failed load leaves the helper empty rather than holding the old picture.
BOOL ImagingHelper::LoadImageW(const char16_t* path, bool, bool, bool) {
    Unload();
    if (!path || !*path) return FALSE;
    surface_ = kv::LoadPngFile(os::MapPath(path));
    return surface_ ? TRUE : FALSE;
}

// Each load calls the registered factory afresh and takes ownership of the surface it returns.
BOOL ImagingHelper::LoadImageW(HINSTANCE module, UINT id, bool) {
    Unload();
    if (module != &gResModule) return FALSE;
    auto it = ResourceImages().find(id);
    if (it == ResourceImages().end()) return FALSE;
    cairo_surface_t* s = it->second();
    if (!s) return FALSE;
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return FALSE;
    }
    surface_ = s;
    return TRUE;
}

void ImagingHelper::Unload() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

int ImagingHelper::GetWidth() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int ImagingHelper::GetHeight() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

BOOL ImagingHelper::Draw(HDC hdc, const RECT* rect, bool keepAspect, bool) {
    if (!hdc || !rect || !surface_) return FALSE;
    hdc->DrawSurface(surface_, *rect, keepAspect);
    return TRUE;
}

ImageContainer::~ImageContainer() { Clear(); }

// Failed loads are not cached, so a later call tries again. Returned pointers stay valid until
// Clear or the container's destruction.
ImagingHelper* ImageContainer::LoadImageW(HINSTANCE module, UINT id, bool alpha) {
    auto key = std::make_pair(static_cast<const void*>(module), id);
    auto it = byId_.find(key);
    if (it != byId_.end()) return it->second.get();
    auto img = std::make_unique<ImagingHelper>();
    if (!img->LoadImageW(module, id, alpha)) return nullptr;
    return (byId_[key] = std::move(img)).get();
}

// Keyed by the exact path string, so two spellings of the same file load and keep two copies.
ImagingHelper* ImageContainer::LoadImageW(const char16_t* path, bool alpha) {
    if (!path) return nullptr;
    auto it = byPath_.find(path);
    if (it != byPath_.end()) return it->second.get();
    auto img = std::make_unique<ImagingHelper>();
    if (!img->LoadImageW(path, alpha, true, true)) return nullptr;
    return (byPath_[path] = std::move(img)).get();
}

// Destroys every helper; pointers returned earlier dangle afterwards.
void ImageContainer::Clear() {
    byId_.clear();
    byPath_.clear();
}

HINSTANCE GetKvResV2ModuleHandle() { return &gResModule; }

// Registering an id again replaces its earlier factory; surfaces already loaded are unaffected.
void KvRegisterResourceImage(UINT id, std::function<cairo_surface_t*()> make) {
    ResourceImages()[id] = std::move(make);
}
