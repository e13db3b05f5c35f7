// A headless loop for framework tests: virtual clock at a fixed moment,
// 480 x 720 screen, and a top-level window to put windows in.
#pragma once
#include <memory>

#include "platform/backend/HeadlessBackend.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/os/Clock.h"

struct HeadlessFixture {
    HeadlessBackend* backend;
    std::unique_ptr<KvMessageLoop> loop;
    KvWindow top;

    explicit HeadlessFixture(const char* start = "2010-02-14 12:00:00") {
        os::LocalStamp stamp;
        os::ParseLocalStamp(start, &stamp);
        auto b = std::make_unique<HeadlessBackend>(stamp);
        backend = b.get();
        backend->SetCloseWhenIdle(false);
        loop = std::make_unique<KvMessageLoop>(std::move(b));
        top.SetPos(0, 0, 480, 720);
        top.OpenWindow();
    }
    ~HeadlessFixture() { top.CloseWindow(); }

    // Milliseconds of virtual time since the fixture started.
    uint64_t Elapsed() const { return backend->Clock().TickMs() - backend->StartTick(); }
};

// Reads the screen pixel at (x, y) as 0xRRGGBB.
inline uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    uint32_t v = *reinterpret_cast<const uint32_t*>(d + y * stride + x * 4);
    return v & 0xffffff;
}
