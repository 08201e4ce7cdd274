/*
 * Draws on the shared screen, has write_png save it, and decodes the file again with libpng to
 * compare sizes and colours with what was drawn. Each test gets its own folder, named after the
 * process and the test, so parallel runs do not meet.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/png_writer.h"
#include "support/hosts.h"

namespace {

struct Image {
  png_uint_32 width = 0, height = 0;
  std::vector<png_byte> rgb;
  // Rows lie one after another at three bytes a pixel: with a width of 640, (5, 50) starts at byte
  // (640 * 50 + 5) * 3 = 96015. The result has the form 0xRRGGBB.
  std::uint32_t at(int x, int y) const {
    const png_byte* p = &rgb[(std::size_t{width} * y + x) * 3];
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }
};

Image read_png(const std::string& path) {
  Image image;
  png_image reader{};
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&reader, path.c_str())) return image;
  image.width = reader.width;
  image.height = reader.height;
  // The format must be set before the size is asked for, because PNG_IMAGE_SIZE depends on it.
  reader.format = PNG_FORMAT_RGB;
  image.rgb.resize(PNG_IMAGE_SIZE(reader));
  // A failure here keeps width and height but empties rgb, so callers have to check rgb before
  // using at().
  if (!png_image_finish_read(&reader, nullptr, image.rgb.data(), 0, nullptr)) image.rgb.clear();
  return image;
}

class PngShot : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("png_test_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    platform::graphdefaults();
    platform::cleardevice();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  // Declared before scope_, which is built from it and has to be destroyed first.
  platform::HeadlessHost host_{""};
  support::ScopedHost scope_{host_};
};

TEST_F(PngShot, WritesTheColoursShownAndReplacesAnEarlierFile) {
  std::string path = (dir_ / "shot.png").string();
  {
    std::FILE* old = std::fopen(path.c_str(), "w");
    std::fputs("not a picture", old);
    std::fclose(old);
  }
  platform::setbkcolor(7);
  platform::setcolor(1);
  platform::line(0, 0, 639, 0);
  // Sixteen blocks of 10 by 10 pixels, one per colour index; the checks below sample column c * 10
  // + 5, well inside each block.
  for (int c = 0; c < 16; ++c)
    platform::graphics_screen().fill_rect(c * 10, 100, c * 10 + 9, 109, c);
  std::string error;
  ASSERT_TRUE(platform::write_png(platform::graphics_screen(), path, &error)) << error;

  Image image = read_png(path);
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 480u);
  ASSERT_FALSE(image.rgb.empty());
  EXPECT_EQ(image.at(5, 0), 0x0000AAu);
  EXPECT_EQ(image.at(5, 50), 0xAAAAAAu);   // background shows in the background colour
  EXPECT_EQ(image.at(5, 105), 0xAAAAAAu);  // index 0 too
  for (int c = 1; c < 16; ++c)
    EXPECT_EQ(image.at(c * 10 + 5, 105), platform::Framebuffer::rgb(c)) << c;
  // The loop takes its expected values from rgb() itself, so fixed numbers are needed to pin the
  // table down.
  EXPECT_EQ(platform::Framebuffer::rgb(6), 0xAA5500u);
  EXPECT_EQ(platform::Framebuffer::rgb(12), 0xFF5555u);

  // Nothing but the picture is left in the folder.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(PngShot, UnwritablePlaceGivesFalseAndAReason) {
  std::string path = (dir_ / "missing" / "shot.png").string();
  std::string error;
  EXPECT_FALSE(platform::write_png(platform::graphics_screen(), path, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
