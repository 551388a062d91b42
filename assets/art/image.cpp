/*
 * Writes Image pixels to BMP, GIF and JPEG files, and lets one Image be pasted into another. BMP
 * is assembled by hand into a byte buffer and written in one go. GIF first reduces the picture to
 * one palette index per pixel through a Palette, taken exactly when there are at most 256 colours
 * and otherwise from giflib's median cut plus damped error diffusion, and then streams the index
 * rows through giflib. JPEG feeds libjpeg one RGB scanline at a time. Every writer reports failure
 * by throwing std::runtime_error with the file's name.
 */
#include "assets/art/image.h"

// jpeglib.h needs FILE declared before it.
#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace skyrend::assets {

namespace {

// Channel extractors for the 0x00RRGGBB layout; the top byte is ignored.
int red(Rgb c) { return int(c >> 16) & 0xFF; }
int green(Rgb c) { return int(c >> 8) & 0xFF; }
int blue(Rgb c) { return int(c) & 0xFF; }

// Always throws, so nothing after a call to it runs.
void fail(const std::string& what, const std::filesystem::path& file) {
  throw std::runtime_error(what + ": " + file.string());
}

// Appends the low `bytes` bytes of v, least significant first. For example, 54 as four bytes
// becomes 36 00 00 00 in hex.
void putLe(std::vector<unsigned char>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void writeBytes(const std::vector<unsigned char>& bytes, const std::filesystem::path& file) {
  std::ofstream os(file, std::ios::binary);
  os.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The stream state is checked once after writing, which catches a failed open as well as a
  // failed write.
  if (!os) fail("cannot write", file);
}

// colours has at most 256 entries, and every value in indices is below colours.size().
struct Palette {
  std::vector<Rgb> colours;
  std::vector<GifByteType> indices;  // one per pixel
};

// Pictures with few colours (text, flat sprites) keep every colour exactly.
bool exactPalette(const Image& img, Palette& pal) {
  // Works on a copy. Sorting and deduplicating gives the distinct colours in ascending order, and
  // each pixel's index is then found by binary search in that list. The palette is therefore
  // ordered by colour value, not by first appearance.
  std::vector<Rgb> all = img.pixels;
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  // More than 256 distinct colours leaves pal untouched, and the caller falls back to
  // quantisation.
  if (all.size() > 256) return false;
  pal.colours = all;
  pal.indices.resize(img.pixels.size());
  for (std::size_t i = 0; i < img.pixels.size(); ++i) {
    pal.indices[i] =
        GifByteType(std::lower_bound(all.begin(), all.end(), img.pixels[i]) - all.begin());
  }
  return true;
}

// Searches only the first count entries, which lets the caller leave the key colour out of the
// match. The weights 3, 4 and 2 on the squared red, green and blue differences favour green. The
// largest possible distance, 9 × 255², stays far below the 1 << 30 start, and ties keep the lower
// index.
int nearest(const std::vector<Rgb>& colours, std::size_t count, int r, int g, int b) {
  int best = 0;
  int bestDist = 1 << 30;
  for (std::size_t i = 0; i < count; ++i) {
    const int dr = red(colours[i]) - r;
    const int dg = green(colours[i]) - g;
    const int db = blue(colours[i]) - b;
    const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
    if (d < bestDist) {
      bestDist = d;
      best = int(i);
    }
  }
  return best;
}

// Rich pictures: giflib's median cut chooses the colours, then an error-
// diffusing mapping hides the banding of smooth gradients. Key pixels are
// neither dithered nor diffused into, and own the last palette entry.
Palette quantisedPalette(const Image& img, const Rgb* key) {
  // Only non-key pixels feed the median cut, so the key colour cannot take up one of the quantised
  // entries.
  std::vector<GifByteType> r, g, b;
  for (Rgb c : img.pixels) {
    if (key && c == *key) continue;
    r.push_back(GifByteType(red(c)));
    g.push_back(GifByteType(green(c)));
    b.push_back(GifByteType(blue(c)));
  }
  // Asking for 255 colours leaves room for the key, which is appended as the final entry. size is
  // passed by pointer and read back afterwards to count the entries produced.
  int size = key ? 255 : 256;
  std::vector<GifByteType> out(r.size());
  std::array<GifColorType, 256> map{};
  if (GifQuantizeBuffer(unsigned(r.size()), 1, &size, r.data(), g.data(), b.data(), out.data(),
                        map.data()) != GIF_OK) {
    throw std::runtime_error("GIF colour reduction failed");
  }
  Palette pal;
  for (int i = 0; i < size; ++i)
    pal.colours.push_back((Rgb(map[i].Red) << 16) | (Rgb(map[i].Green) << 8) | map[i].Blue);
  // plain is the number of quantised colours, which is also the key's index.
  const std::size_t plain = pal.colours.size();
  if (key) pal.colours.push_back(*key);

  pal.indices.resize(img.pixels.size());
  const int w = img.width;
  // Two error rows, for the current and the next scanline, are used in turn by y % 2. Each has one
  // padding cell at both ends, so the x − 1 and x + 1 writes at the row edges stay in the buffer.
  // For w = 4 the buffer has 12 cells, and a row's x = 0 is cell 1 or cell 7.
  std::vector<std::array<float, 3>> err(std::size_t(w + 2) * 2, {0, 0, 0});
  for (int y = 0; y < img.height; ++y) {
    auto* cur = &err[std::size_t(y % 2) * (w + 2) + 1];
    auto* next = &err[std::size_t((y + 1) % 2) * (w + 2) + 1];
    // The next row still holds errors from two scanlines back, so it is cleared, padding included,
    // before it takes new error.
    for (int x = -1; x <= w; ++x) next[x] = {0, 0, 0};
    for (int x = 0; x < w; ++x) {
      const Rgb c = img.at(x, y);
      const std::size_t i = std::size_t(y) * w + x;
      if (key && c == *key) {
        pal.indices[i] = GifByteType(plain);
        continue;
      }
      // The wanted colour is the pixel plus the error carried to it. It is rounded and clamped
      // only for the palette search, and the error is measured from the unclamped value.
      const float want[3] = {red(c) + cur[x][0], green(c) + cur[x][1], blue(c) + cur[x][2]};
      const int v[3] = {std::clamp(int(want[0] + 0.5f), 0, 255),
                        std::clamp(int(want[1] + 0.5f), 0, 255),
                        std::clamp(int(want[2] + 0.5f), 0, 255)};
      const int idx = nearest(pal.colours, plain, v[0], v[1], v[2]);
      pal.indices[i] = GifByteType(idx);
      const Rgb got = pal.colours[std::size_t(idx)];
      const float e[3] = {want[0] - red(got), want[1] - green(got), want[2] - blue(got)};
      for (int k = 0; k < 3; ++k) {
        // Damped diffusion keeps the grain fine on flat areas.
        const float ek = e[k] * 0.8f;
        // These are the Floyd–Steinberg weights: 7/16 to the right, and 3/16, 5/16 and 1/16 to the
        // row below. With the 0.8 damping, a red error of 20 sends 7 to the pixel on the right.
        cur[x + 1][k] += ek * 7 / 16;
        next[x - 1][k] += ek * 3 / 16;
        next[x][k] += ek * 5 / 16;
        next[x + 1][k] += ek * 1 / 16;
      }
    }
  }
  return pal;
}

// unique_ptr deleter that closes the GIF file when writeGif throws part way; the close error code
// is discarded.
struct GifCloser {
  void operator()(GifFileType* g) const {
    int e = 0;
    EGifCloseFile(g, &e);
  }
};

}  // namespace

// Each image row is contiguous, so one copy_n per source row moves it into place; no bounds are
// checked.
void Image::paste(const Image& src, int x, int y) {
  for (int row = 0; row < src.height; ++row) {
    std::copy_n(&src.pixels[std::size_t(row) * src.width], src.width, &at(x, y + row));
  }
}

void writeBmp(const Image& img, const std::filesystem::path& file) {
  // Rows are padded to a multiple of 4 bytes: a width of 127 gives 381 bytes of colour and 384
  // bytes per row.
  const std::uint32_t rowBytes = (std::uint32_t(img.width) * 3 + 3) & ~3u;
  const std::uint32_t dataBytes = rowBytes * std::uint32_t(img.height);
  std::vector<unsigned char> out;
  out.reserve(54 + dataBytes);
  out.push_back('B');
  out.push_back('M');
  // A 14-byte file header (file size, two reserved fields, pixel offset 54) is followed by the
  // 40-byte info header. The positive height marks the rows as stored bottom-up, and the pixel
  // loop writes them in that order.
  putLe(out, 54 + dataBytes, 4);
  putLe(out, 0, 4);
  putLe(out, 54, 4);
  putLe(out, 40, 4);
  putLe(out, std::uint32_t(img.width), 4);
  putLe(out, std::uint32_t(img.height), 4);
  putLe(out, 1, 2);
  putLe(out, 24, 2);
  // No compression, then the pixel data size in bytes.
  putLe(out, 0, 4);
  putLe(out, dataBytes, 4);
  putLe(out, 2835, 4);  // 72 dpi
  putLe(out, 2835, 4);
  // Zero palette counts: 24-bit pixels need no colour table.
  putLe(out, 0, 4);
  putLe(out, 0, 4);
  for (int y = img.height - 1; y >= 0; --y) {
    for (int x = 0; x < img.width; ++x) {
      const Rgb c = img.at(x, y);
      // BMP stores each pixel as blue, green, red.
      out.push_back(static_cast<unsigned char>(blue(c)));
      out.push_back(static_cast<unsigned char>(green(c)));
      out.push_back(static_cast<unsigned char>(red(c)));
    }
    for (std::uint32_t pad = std::uint32_t(img.width) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  writeBytes(out, file);
}

void writeGif(const Image& img, const std::filesystem::path& file, const Rgb* key) {
  Palette pal;
  // The key is consulted only when quantising, because an exact palette keeps the key colour
  // unchanged anyway.
  if (!exactPalette(img, pal)) pal = quantisedPalette(img, key);
  int mapSize = 2;
  while (mapSize < int(pal.colours.size())) mapSize *= 2;
  std::vector<GifColorType> colours(std::size_t(mapSize), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < pal.colours.size(); ++i) {
    colours[i] = GifColorType{GifByteType(red(pal.colours[i])), GifByteType(green(pal.colours[i])),
                              GifByteType(blue(pal.colours[i]))};
  }
  ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
  if (!map) fail("cannot make GIF palette", file);

  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(file.c_str(), false, &error));
  if (!gif) {
    GifFreeMapObject(map);
    fail("cannot open", file);
  }
  // true selects the GIF89a header.
  EGifSetGifVersion(gif.get(), true);
  // The screen descriptor carries the global colour table, with 8-bit colour resolution and
  // background index 0. The single image covers the whole screen, is not interlaced and has no
  // local table.
  const bool ok =
      EGifPutScreenDesc(gif.get(), img.width, img.height, 8, 0, map) == GIF_OK &&
      EGifPutImageDesc(gif.get(), 0, 0, img.width, img.height, false, nullptr) == GIF_OK;
  // The map is freed on each path after the open: here once the descriptors are written, or just
  // above when the open fails.
  GifFreeMapObject(map);
  if (!ok) fail("cannot write GIF header", file);
  for (int y = 0; y < img.height; ++y) {
    // Index rows are contiguous, so each scanline is handed over straight from pal.indices.
    if (EGifPutLine(gif.get(), &pal.indices[std::size_t(y) * img.width], img.width) != GIF_OK) {
      fail("cannot write GIF", file);
    }
  }
  // The pointer is released before the explicit close so that the deleter does not close it again
  // and the result can be checked.
  if (EGifCloseFile(gif.release(), &error) != GIF_OK) fail("cannot finish GIF", file);
  // giflib creates its files readable by the owner only.
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

void writeJpeg(const Image& img, const std::filesystem::path& file, int quality) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) fail("cannot open", file);
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = JDIMENSION(img.width);
  cinfo.image_height = JDIMENSION(img.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // TRUE limits the quantisation tables to baseline values.
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Must come after jpeg_set_defaults, which would otherwise reset the sampling factors.
  for (int c = 0; c < 3; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(std::size_t(img.width) * 3);
  // Writes one scanline per call. next_scanline advances as each row is accepted, so it also
  // serves as y.
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = int(cinfo.next_scanline);
    for (int x = 0; x < img.width; ++x) {
      const Rgb c = img.at(x, y);
      row[std::size_t(x) * 3] = JSAMPLE(red(c));
      row[std::size_t(x) * 3 + 1] = JSAMPLE(green(c));
      row[std::size_t(x) * 3 + 2] = JSAMPLE(blue(c));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffered data reach the file at fclose, so its result is the last write check.
  if (std::fclose(f) != 0) fail("cannot write", file);
}

}  // namespace skyrend::assets
