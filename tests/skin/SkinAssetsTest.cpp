// The committed skins: every picture the widget loads exists in each skin's
// image folder as an RGBA PNG of the size its layout gives it.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kSkinDir = std::string(ML_SOURCE_DIR) + "/skin/";

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PngHeader {
  bool valid = false;
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
};

uint32_t Be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// PNG file start:
//   0  8 bytes  signature 89 50 4E 47 0D 0A 1A 0A
//   8  4 bytes  length of the first chunk (13 for IHDR)
//  12  4 bytes  "IHDR"
//  16  4 bytes  width, big-endian
//  20  4 bytes  height, big-endian
//  24  1 byte   bit depth
//  25  1 byte   colour type (6 = RGBA)
PngHeader ReadPngHeader(const std::vector<unsigned char>& bytes) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  PngHeader h;
  if (bytes.size() < 26) return h;
  for (int i = 0; i < 8; ++i)
    if (bytes[i] != kSignature[i]) return h;
  if (Be32(&bytes[8]) != 13 || std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") return h;
  h.valid = true;
  h.width = Be32(&bytes[16]);
  h.height = Be32(&bytes[20]);
  h.bitDepth = bytes[24];
  h.colorType = bytes[25];
  return h;
}

struct Picture {
  std::string name;
  uint32_t width;
  uint32_t height;
};

// The file names the widget formats ("image\background.png", "image\%d.png"
// for the zodiac index + 1, "image\sign%d.png" for the icon kind + 1) and the
// size each skin's layout draws them at.
std::vector<Picture> PicturesOf(uint32_t zodiacSize) {
  std::vector<Picture> list = {{"background.png", 480, 240}};
  for (int i = 1; i <= 12; ++i) list.push_back({std::to_string(i) + ".png", zodiacSize, zodiacSize});
  for (int k = 1; k <= 6; ++k) list.push_back({"sign" + std::to_string(k) + ".png", 30, 30});
  return list;
}

TEST(SkinAssets, EverySkinHasEveryPictureAtItsLayoutSize) {
  const struct {
    const char* skin;
    uint32_t zodiacSize;
  } kCases[] = {
      {"default", 90},
      {"dark", 90},  // drawn at 78x78 by the dark layout; pictures keep the default size
  };
  for (const auto& c : kCases) {
    for (const Picture& p : PicturesOf(c.zodiacSize)) {
      const std::string path = kSkinDir + c.skin + "/image/" + p.name;
      SCOPED_TRACE(path);
      const PngHeader h = ReadPngHeader(ReadFile(path));
      ASSERT_TRUE(h.valid) << "missing or not a PNG";
      EXPECT_EQ(h.width, p.width);
      EXPECT_EQ(h.height, p.height);
      EXPECT_EQ(h.bitDepth, 8);
      EXPECT_EQ(h.colorType, 6) << "pictures need an alpha channel to sit on the home screen";
    }
  }
}

TEST(SkinAssets, ZodiacPicturesAndIconsAreDistinct) {
  // A copy-paste slip (two animals or two icons sharing one picture) is easy to
  // miss on screen; each of the eighteen pictures of a skin must differ.
  for (const char* skin : {"default", "dark"}) {
    std::vector<std::vector<unsigned char>> seen;
    for (const Picture& p : PicturesOf(90)) {
      if (p.name == "background.png") continue;
      SCOPED_TRACE(std::string(skin) + "/" + p.name);
      std::vector<unsigned char> bytes = ReadFile(kSkinDir + skin + "/image/" + p.name);
      for (const auto& other : seen) EXPECT_NE(bytes, other);
      seen.push_back(std::move(bytes));
    }
  }
}

}  // namespace
