// Comparison of a rendered screen with a committed reference PNG. With
// ML_UPDATE_GOLDEN=1 in the environment the reference is rewritten instead;
// a mismatch (or a missing reference) leaves the actual picture in `outDir`.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace mltest {

// `goldenDir`/`name`.png against `screen`. Pixels may differ by a few levels
// (antialiasing); at most 0.2 % may differ by more than 24 in a channel.
inline ::testing::AssertionResult SameAsGolden(cairo_surface_t* screen, const std::string& goldenDir,
                                               const std::string& outDir, const std::string& name) {
    const std::string golden = goldenDir + name + ".png";
    const std::string actual = outDir + name + ".png";
    if (std::getenv("ML_UPDATE_GOLDEN")) {
        cairo_surface_write_to_png(screen, golden.c_str());
        return ::testing::AssertionSuccess();
    }
    cairo_surface_t* ref = cairo_image_surface_create_from_png(golden.c_str());
    if (cairo_surface_status(ref) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(ref);
        cairo_surface_write_to_png(screen, actual.c_str());
        return ::testing::AssertionFailure() << "no reference " << golden << "; wrote " << actual;
    }
    cairo_surface_flush(screen);
    const int w = cairo_image_surface_get_width(screen), h = cairo_image_surface_get_height(screen);
    if (cairo_image_surface_get_width(ref) != w || cairo_image_surface_get_height(ref) != h) {
        cairo_surface_destroy(ref);
        return ::testing::AssertionFailure() << name << ": size differs";
    }
    long bad = 0;
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(screen) +
                                                          y * cairo_image_surface_get_stride(screen));
        const auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ref) +
                                                          y * cairo_image_surface_get_stride(ref));
        for (int x = 0; x < w; ++x) {
            int d = 0;
            for (int shift = 0; shift < 24; shift += 8)
                d = std::max(d, std::abs(int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff)));
            worst = std::max(worst, d);
            if (d > 24) ++bad;
        }
    }
    cairo_surface_destroy(ref);
    if (bad * 1000 > static_cast<long>(w) * h * 2) {
        cairo_surface_write_to_png(screen, actual.c_str());
        return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ (worst " << worst
                                             << "); see " << actual;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace mltest
