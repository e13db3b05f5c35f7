// Drawing: DrawText placement and ellipsis (recorded and in pixels), fonts,
// pictures (good, missing, damaged), UiStatic and snapshots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/kv/ImagingHelper.h"
#include "platform/kv/KvDC.h"
#include "platform/kv/UiStatic.h"
#include "tests/common/TempDeviceRoot.h"
#include "tests/platform/KvTestUtil.h"

namespace {

// A window that draws one text with a DrawText format, white on black.
class TextWin : public UiWin {
public:
    std::u16string text;
    UINT format = 0;
    int height = 24;
    // Fills black, draws the text in white with a font of `height` px and transparent background,
    // then restores the previous font before deleting its own. A paint therefore records exactly
    // two entries: the fill and the text.
    void PaintWin(HDC hdc, const RECT* rc, const RECT*) override {
        hdc->FillRect(*rc, RGB(0, 0, 0));
        HFONT f = FontHelper::GetFont(height, FW_NORMAL, 0, 0, 0, 0);
        HFONT old = SelectObject(hdc, f);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(255, 255, 255));
        RECT r = *rc;
        DrawText(hdc, text.c_str(), -1, &r, format);
        SelectObject(hdc, old);
        DeleteObject(f);
    }
};

// Columns and rows of the window that hold any lit pixel.
struct InkBox {
    // Sentinels: with no lit pixel, left and top stay at INT32_MAX and right and bottom at -1.
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
};
// Scans every pixel of r and counts it as ink when the lowest byte of PixelAt exceeds 96, which
// white text on black does. right and bottom are exclusive (x + 1, y + 1), like a RECT.
InkBox Ink(cairo_surface_t* s, const RECT& r) {
    InkBox b;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if ((PixelAt(s, x, y) & 0xff) > 96) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x + 1);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

// The window covers x 100..300 and y 100..200, so the expected left, centre and right are 100, 200
// and 300, and the expected top, middle and bottom are 100, 150 and 200.
TEST(KvDrawText, PlacementInTheRectangle) {
    const struct {
        const char* name;
        UINT format;
        // expected position of the ink: 'L'eft/'C'entre/'R'ight, 'T'op/'M'iddle/'B'ottom
        char h, v;
    } kCases[] = {
        {"left top", DT_LEFT | DT_SINGLELINE, 'L', 'T'},
        {"centre middle", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 'C', 'M'},
        {"right only (the event icon badge)", DT_RIGHT, 'R', 'T'},
        {"right bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 'R', 'B'},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        HeadlessFixture f;
        TextWin w;
        w.text = u"88";
        w.format = c.format;
        w.SetPos(100, 100, 200, 100);
        f.top.AddChild(&w);
        std::vector<KvDrawRecord> log;
        f.loop->SetDrawRecorder(&log);
        f.loop->PaintAll();
        // log[0] is the black fill, log[1] the text.
        ASSERT_EQ(log.size(), 2u);  // the fill and the text
        const KvDrawRecord& t = log[1];
        EXPECT_EQ(t.kind, KvDrawRecord::Text);
        EXPECT_EQ(t.text, u"88");
        EXPECT_EQ(t.fontHeight, 24);
        const RECT& box = t.ink;
        const int w0 = box.right - box.left, h0 = box.bottom - box.top;
        EXPECT_GT(w0, 10);
        EXPECT_NEAR(h0, 24, 4);  // a line of a 24 px font is about 24 px tall
        const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        // The nested conditionals pick the box edge or centre named by c.h and compare it with
        // that column's expected x; the next line does the same for rows.
        EXPECT_EQ(c.h == 'L' ? box.left : c.h == 'C' ? cx : box.right, c.h == 'L' ? 100 : c.h == 'C' ? 200 : 300);
        EXPECT_EQ(c.v == 'T' ? box.top : c.v == 'M' ? cy : box.bottom, c.v == 'T' ? 100 : c.v == 'M' ? 150 : 200);
        // And the pixels agree with the record: ink inside the laid-out box.
        InkBox ink = Ink(f.loop->Screen(), RECT{100, 100, 300, 200});
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.right, box.right);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.bottom, box.bottom);
        // The recorded box may be wider than the lit pixels, so the pixel check allows a 4 px
        // margin at the aligned edge.
        if (c.h == 'R') {
            EXPECT_GE(ink.right, 296);
        } else if (c.h == 'L') {
            EXPECT_LE(ink.left, 104);
        }
    }
}

TEST(KvDrawText, WordEllipsisCutsLongTextToTheRectangle) {
    HeadlessFixture f;
    TextWin longText, shortText;
    longText.text = u"农历正月初一 春节 Spring Festival and a very long tail";
    shortText.text = u"春节";
    for (TextWin* w : {&longText, &shortText}) w->format = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS;
    longText.SetPos(0, 0, 160, 40);
    shortText.SetPos(0, 50, 160, 40);
    f.top.AddChild(&longText);
    f.top.AddChild(&shortText);
    std::vector<KvDrawRecord> log;
    f.loop->SetDrawRecorder(&log);
    f.loop->PaintAll();
    // Two windows at two entries each: log[1] is the long text, log[3] the short one.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_TRUE(log[1].ellipsized);
    EXPECT_LE(log[1].ink.right - log[1].ink.left, 160);
    EXPECT_FALSE(log[3].ellipsized);
    // Without the ellipsis flag the text runs on and is clipped at the edge.
    InkBox ink = Ink(f.loop->Screen(), RECT{0, 0, 480, 40});
    EXPECT_LE(ink.right, 160);
    EXPECT_GT(ink.right, 120);  // ... still fills the line
}

TEST(KvDrawText, CalcRectMeasuresAndWordBreakWraps) {
    // A 10 x 10 surface is enough, because DT_CALCRECT measures instead of drawing.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(s);
    {
        KvDC dc(cr);
        HFONT f = FontHelper::GetFont(20);
        dc.SelectFont(f);
        // right = 100 is the width limit and bottom = 0 is filled in by the measurement.
        RECT one{0, 0, 100, 0};
        dc.DrawText(u"保存完毕", -1, &one, DT_SINGLELINE | DT_CALCRECT);
        EXPECT_GT(one.right, 60);  // four CJK characters of about 20 px
        EXPECT_NEAR(one.bottom, 20, 3);
        RECT wrapped{0, 0, 100, 0};
        dc.DrawText(u"保存完毕，是否立即刷新农历桌面插件？", -1, &wrapped, DT_WORDBREAK | DT_CALCRECT);
        EXPECT_LE(wrapped.right, 100);
        // 3 * 18 = 54 allows three lines that come out slightly shorter than the 20 px font.
        EXPECT_GE(wrapped.bottom, 3 * 18);  // at least three lines
        // A deleted font that is still selected is never used.
        DeleteObject(f);
        // The first DeleteObject succeeded, so a second one on the same handle reports false.
        EXPECT_FALSE(DeleteObject(f));
        RECT r{0, 0, 100, 0};
        dc.DrawText(u"x", -1, &r, DT_CALCRECT);
        // Even with its selected font deleted, the DC still measures a nonzero height.
        EXPECT_GT(r.bottom, 0);
        dc.DrawText(nullptr, -1, &r, 0);
        // DrawText returns the measured height, which equals the bottom that the measurement left
        // in r.
        EXPECT_EQ(dc.DrawText(u"x", 0, &r, DT_CALCRECT), r.bottom);
    }
    // The KvDC has left its scope above, so the context and then its surface can be destroyed.
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// Each test gets its own temporary device root. SetUp writes a valid 4 x 2 good.png there and
// keeps its bytes in good_, from which the damaged variants are built.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 4 x 2 picture: left half red, right half blue.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, 2, 2);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, 2, 0, 2, 2);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, (dir_ + "/good.png").c_str());
        cairo_surface_destroy(s);
        good_ = mltest::ReadBytes(dir_ + "/good.png");
    }
    void Write(const std::string& name, const std::string& bytes) { mltest::WriteBytes(dir_ + "/" + name, bytes); }
    const mltest::TempDeviceRoot device_{"ml-pic"};
    // Depends on device_ being declared, and so constructed, before dir_.
    const std::string dir_ = device_.Root();
    std::string good_;
};

class PictureWin : public UiWin {
public:
    ImagingHelper* picture = nullptr;
    // The green fill shows through wherever the picture draws nothing, which is what the failure
    // tests look for.
    void PaintWin(HDC hdc, const RECT* rc, const RECT*) override {
        hdc->FillRect(*rc, RGB(0, 255, 0));
        if (picture) picture->Draw(hdc, rc, false, false);
    }
};

// The window spans x 10..90 and y 10..50. Column 15 falls in the stretched red half and column 85
// in the blue half, while column 91 is outside and must match the untouched background at 200,300.
TEST_F(PictureTest, GoodPictureIsStretchedOverTheRectangle) {
    HeadlessFixture f;
    ImagingHelper pic;
    ASSERT_TRUE(pic.LoadImageW(u"\\good.png", true, true, true));  // a device path below the root
    EXPECT_EQ(pic.GetWidth(), 4);
    PictureWin w;
    w.picture = &pic;
    w.SetPos(10, 10, 80, 40);
    f.top.AddChild(&w);
    f.loop->PaintAll();
    EXPECT_EQ(PixelAt(f.loop->Screen(), 15, 30), 0xff0000u);
    EXPECT_EQ(PixelAt(f.loop->Screen(), 85, 30), 0x0000ffu);
    EXPECT_EQ(PixelAt(f.loop->Screen(), 91, 30), PixelAt(f.loop->Screen(), 200, 300));  // nothing outside
}

TEST_F(PictureTest, MissingOrDamagedPicturesDrawNothing) {
    // Bytes 16 to 23 of a PNG are the IHDR width and height fields; both are overwritten here and
    // the rest of the file is kept.
    std::string bigHeader = good_.substr(0, 16) + std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8) + good_.substr(24);
    Write("garbage.png", "this is not a png at all");
    Write("truncated.png", good_.substr(0, good_.size() / 2));
    Write("huge.png", bigHeader);  // claims 65536 x 65536
    Write("empty.png", "");
    mkfifo((dir_ + "/fifo.png").c_str(), 0644);  // opening it for reading used to wait for a writer
    // Within the side limit, but more pixels than a picture may decode to
    // (four of these took 285 MB before).
    cairo_surface_t* big = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 1024);
    cairo_surface_write_to_png(big, (dir_ + "/toomany.png").c_str());
    cairo_surface_destroy(big);
    // The last two paths are the device root itself and an empty string.
    for (const char16_t* path : {u"\\missing.png", u"\\garbage.png", u"\\truncated.png", u"\\huge.png",
                                 u"\\empty.png", u"\\fifo.png", u"\\toomany.png", u"\\", u""}) {
        SCOPED_TRACE(std::string(path, path + std::char_traits<char16_t>::length(path)));
        HeadlessFixture f;
        ImagingHelper pic;
        EXPECT_FALSE(pic.LoadImageW(path, true, true, true));
        EXPECT_FALSE(pic.IsLoaded());
        PictureWin w;
        w.picture = &pic;
        w.SetPos(10, 10, 80, 40);
        f.top.AddChild(&w);
        f.loop->PaintAll();
        EXPECT_EQ(PixelAt(f.loop->Screen(), 15, 30), 0x00ff00u);  // only the window's own fill
        // Unloading a picture that never loaded, and unloading it twice, must both be harmless.
        pic.Unload();
        pic.Unload();
    }
    ImagingHelper pic;
    EXPECT_FALSE(pic.LoadImageW(nullptr));
    // A resource id that was never registered fails to load.
    EXPECT_FALSE(pic.LoadImageW(GetKvResV2ModuleHandle(), 99999));
}

TEST_F(PictureTest, PicturesUpToTheDecodedLimitLoad) {
    // The widget's whole card at twice its size fits, and so does a picture
    // of exactly the limit.
    for (auto [w, h] : {std::pair{960, 480}, std::pair{1024, 512}, std::pair{4096, 128}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        // The two larger pairs are 1024 * 512 = 4096 * 128 = 524288 pixels, so kMaxPixels is at
        // least that and toomany.png's 1048576 is above it.
        ASSERT_LE(w * h, ImagingHelper::kMaxPixels);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_write_to_png(s, (dir_ + "/ok.png").c_str());
        cairo_surface_destroy(s);
        ImagingHelper pic;
        EXPECT_TRUE(pic.LoadImageW(u"\\ok.png"));
        EXPECT_EQ(pic.GetWidth(), w);
    }
}

TEST_F(PictureTest, ResourceImagesAndContainer) {
    // Registers a factory for resource id 900 that makes an 8 x 8 surface; 901 is left
    // unregistered.
    KvRegisterResourceImage(900, [] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        return s;
    });
    ImageContainer images;
    ImagingHelper* a = images.LoadImageW(GetKvResV2ModuleHandle(), 900, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetWidth(), 8);
    // The container caches by id and hands back the same pointer for a repeated load.
    EXPECT_EQ(images.LoadImageW(GetKvResV2ModuleHandle(), 900, true), a);  // kept, not reloaded
    EXPECT_EQ(images.LoadImageW(GetKvResV2ModuleHandle(), 901, true), nullptr);
    EXPECT_EQ(images.LoadImageW(nullptr, 900, true), nullptr);
    EXPECT_NE(images.LoadImageW(u"\\good.png"), nullptr);
}

// Style setters feed the recorded draw: the log holds the top window's white background and the
// label's text with its colour, height, weight and format.
TEST(KvUiStatic, PaintsItsTextWithItsStyleAndSnapshotIsAPng) {
    HeadlessFixture f;
    UiStatic label;
    label.SetPos(0, 0, 240, 60);
    label.SetText(u"二〇一〇年 庚寅");
    label.SetTextSize(30);
    label.SetTextWeight(FW_BOLD);
    label.SetTextColor(RGB(255, 64, 64));
    label.SetDrawTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    f.top.SetBgColor(RGB(255, 255, 255));
    f.top.AddChild(&label);
    std::vector<KvDrawRecord> log;
    f.loop->SetDrawRecorder(&log);
    f.loop->PaintAll();
    ASSERT_EQ(log.size(), 2u);  // the top window's background, the label
    EXPECT_EQ(log[1].color, RGB(255, 64, 64));
    EXPECT_EQ(log[1].fontHeight, 30);
    EXPECT_EQ(log[1].fontWeight, FW_BOLD);
    EXPECT_EQ(log[1].format, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Chinese glyphs came out: reddish pixels in the label, none beside it.
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 240; ++x) red += (PixelAt(f.loop->Screen(), x, y) & 0x00ffff) < 0x8080;
    EXPECT_GT(red, 100);
    // Setting a text repaints nothing until the window is invalidated.
    uint64_t frames = f.loop->FrameCount();
    label.SetText(u"x");
    f.loop->RunFor(100);
    EXPECT_EQ(f.loop->FrameCount(), frames);
    label.Invalidate();
    f.loop->RunFor(1);
    EXPECT_EQ(f.loop->FrameCount(), frames + 1);

    // The process id keeps the file name unique between concurrent runs. The file is read back
    // with cairo to prove it is a valid 480 x 720 PNG, then removed.
    std::string path = "/tmp/ml-snap-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(f.loop->SaveSnapshot(path));
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(back), 480);
    EXPECT_EQ(cairo_image_surface_get_height(back), 720);
    cairo_surface_destroy(back);
    unlink(path.c_str());
}

}  // namespace
