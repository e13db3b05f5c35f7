// Pictures. An ImagingHelper holds one picture: a PNG file loaded by path
// (device, native or relative), or an image of the framework's resource
// module. A missing, unreadable, corrupt or oversized file, or one that is
// not a regular file (never waited for), leaves it empty;
// an empty picture draws nothing. Nothing here ever throws or aborts.
#pragma once
#include <cairo.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/kv/KvTypes.h"

class ImagingHelper {
public:
    // Largest picture accepted: pixels per side, pixels in all (decoded at
    // four bytes each, so 2 MiB; twice the widget's whole 480 x 240 card
    // fits), and bytes of the file (twice the pixels' raw size). A larger
    // one is refused and logged, so that a skin's pictures cannot take more
    // than a few MiB between them.
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxPixels = 512 * 1024;
    static constexpr long kMaxFileBytes = 4 << 20;

    ImagingHelper() = default;
    ~ImagingHelper();
    ImagingHelper(const ImagingHelper&) = delete;
    ImagingHelper& operator=(const ImagingHelper&) = delete;

    // Loads a PNG file, replacing what was held. The three flags are the
    // device's load options (alpha, keep decoded, share); pictures here are
    // always decoded once with their alpha, so they are accepted and unused.
    BOOL LoadImageW(const char16_t* path, bool alpha = true, bool keep = true, bool share = true);
    // Loads image `id` of a resource module (GetKvResV2ModuleHandle()).
    BOOL LoadImageW(HINSTANCE module, UINT id, bool alpha = true);
    void Unload();

    bool IsLoaded() const { return surface_ != nullptr; }
    int GetWidth() const;
    int GetHeight() const;

    // Draws the picture into `rect`, stretched over it; with `keepAspect`
    // scaled to fit and centred. `reserved` is accepted and unused. An empty
    // picture draws nothing and returns FALSE.
    BOOL Draw(HDC hdc, const RECT* rect, bool keepAspect = false, bool reserved = false);

private:
    cairo_surface_t* surface_ = nullptr;
};

// A set of pictures served by resource id (or path), owned by the container.
class ImageContainer {
public:
    ImageContainer() = default;
    ~ImageContainer();
    ImageContainer(const ImageContainer&) = delete;
    ImageContainer& operator=(const ImageContainer&) = delete;

    // The picture for (module, id), loaded on first use and kept; null when
    // it cannot be loaded.
    ImagingHelper* LoadImageW(HINSTANCE module, UINT id, bool alpha = true);
    ImagingHelper* LoadImageW(const char16_t* path, bool alpha = true);
    void Clear();

private:
    std::map<std::pair<const void*, UINT>, std::unique_ptr<ImagingHelper>> byId_;
    std::map<std::u16string, std::unique_ptr<ImagingHelper>> byPath_;
};

// The framework's resource module: images registered by id.
HINSTANCE GetKvResV2ModuleHandle();
// Registers how image `id` of the resource module is made: `make` returns a
// new ARGB32 surface (the caller of `make` takes the reference).
void KvRegisterResourceImage(UINT id, std::function<cairo_surface_t*()> make);

namespace kv {
// Loads a PNG from a native path with the size check; null on any failure.
cairo_surface_t* LoadPngFile(const std::string& nativePath);
}  // namespace kv
