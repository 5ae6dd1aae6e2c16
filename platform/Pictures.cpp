#include "platform/Pictures.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/ComError.h"

namespace qy::platform {
namespace {

ComError PictureError(std::int32_t status, const std::string& description) {
  return ComError(status, description, "Pictures");
}

// Colours multiplied by their alpha, rounded, as drawing on a transparent
// black background leaves them.
std::uint32_t OnBackground0(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 0xFF) return argb;
  if (a == 0) return 0;
  const auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  const std::uint32_t r = mul((argb >> 16) & 0xFF);
  const std::uint32_t g = mul((argb >> 8) & 0xFF);
  const std::uint32_t b = mul(argb & 0xFF);
  return a << 24 | r << 16 | g << 8 | b;
}

void PutU16(std::string& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}
void PutU32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint16_t GetU16(std::string_view in, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(in[at]) | static_cast<std::uint8_t>(in[at + 1]) << 8);
}
std::uint32_t GetU32(std::string_view in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(in[at + i]);
  return v;
}

void WriteHeader(std::string& out, const BITMAPINFOHEADER& h) {
  PutU32(out, 0, h.biSize);
  PutU32(out, 4, static_cast<std::uint32_t>(h.biWidth));
  PutU32(out, 8, static_cast<std::uint32_t>(h.biHeight));
  PutU16(out, 12, h.biPlanes);
  PutU16(out, 14, h.biBitCount);
  PutU32(out, 16, h.biCompression);
  PutU32(out, 20, h.biSizeImage);
  PutU32(out, 24, static_cast<std::uint32_t>(h.biXPelsPerMeter));
  PutU32(out, 28, static_cast<std::uint32_t>(h.biYPelsPerMeter));
  PutU32(out, 32, h.biClrUsed);
  PutU32(out, 36, h.biClrImportant);
}

void CheckPixels(const office::Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    throw PictureError(GdipInvalidParameter, "The picture has no pixels of its size.");
  }
}

// 72 dots per inch in pixels per metre, what GDI+ writes for its bitmaps.
constexpr std::int32_t kPelsPerMeter = 2835;

}  // namespace

bool IsPng(std::string_view bytes) {
  return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

std::uint32_t NewBitmapHandle() {
  static std::atomic<std::uint32_t> next{0x0B050010};
  std::uint32_t handle = next.fetch_add(4);
  if (handle == 0) handle = next.fetch_add(4);  // after a wrap-around
  return handle;
}

office::PicturePtr CreateBitmapPicture(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels,
                                       const std::string& name) {
  auto picture = std::make_shared<office::Picture>();
  picture->type = office::PICTYPE_BITMAP;
  picture->width = width;
  picture->height = height;
  picture->pixels = std::move(pixels);
  picture->name = name;
  CheckPixels(*picture);
  picture->handle = NewBitmapHandle();
  return picture;
}

namespace {

// The process's GDI bitmaps: their size and pixels by handle.
struct GdiBitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;
  std::string name;  // where the image came from, carried to its picture
};
struct GdiTable {
  std::mutex lock;
  std::map<std::uint32_t, GdiBitmap> bitmaps;
};
GdiTable& Gdi() {
  static GdiTable table;
  return table;
}

}  // namespace

std::uint32_t CreateHBitmapFromBitmap(const office::Picture& image) {
  CheckPixels(image);
  const std::uint32_t handle = NewBitmapHandle();
  GdiTable& gdi = Gdi();
  const std::lock_guard guard(gdi.lock);
  gdi.bitmaps[handle] = GdiBitmap{image.width, image.height, image.pixels, image.name};
  return handle;
}

bool DeleteObject(std::uint32_t hBitmap) {
  GdiTable& gdi = Gdi();
  const std::lock_guard guard(gdi.lock);
  return gdi.bitmaps.erase(hBitmap) == 1;
}

std::size_t GdiBitmapCount() {
  GdiTable& gdi = Gdi();
  const std::lock_guard guard(gdi.lock);
  return gdi.bitmaps.size();
}

std::int32_t OleCreatePictureIndirect(const PICTDESC& desc, bool fOwn, office::PicturePtr& picture) {
  picture.reset();
  if (desc.cbSizeofstruct != 16 || desc.picType != office::PICTYPE_BITMAP) return E_INVALIDARG;
  GdiTable& gdi = Gdi();
  const std::lock_guard guard(gdi.lock);
  const auto it = gdi.bitmaps.find(desc.hbitmap);
  if (it == gdi.bitmaps.end()) return E_INVALIDARG;
  auto made = std::make_shared<office::Picture>();
  made->type = office::PICTYPE_BITMAP;
  made->handle = desc.hbitmap;
  made->width = it->second.width;
  made->height = it->second.height;
  made->name = it->second.name;
  if (fOwn) {
    made->pixels = std::move(it->second.pixels);
    gdi.bitmaps.erase(it);
  } else {
    made->pixels = it->second.pixels;
  }
  picture = std::move(made);
  return S_OK;
}

office::PicturePtr DecodePng(std::string_view bytes, const std::string& name) {
  if (bytes.empty()) throw PictureError(GdipInvalidParameter, "There is no image data.");
  if (!IsPng(bytes)) throw PictureError(GdipUnknownImageFormat, "The image data is not a PNG image.");

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // Frees what libpng holds on every path.
  struct Release {
    png_image* image;
    ~Release() { png_image_free(image); }
  } release{&image};

  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    throw PictureError(GdipInvalidParameter, std::string("The PNG image is damaged: ") + image.message);
  }
  if (image.width == 0 || image.height == 0 ||
      static_cast<std::uint64_t>(image.width) * image.height > kMaxPicturePixels) {
    throw PictureError(GdipOutOfMemory, "The PNG image is too large.");
  }
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  std::vector<std::uint32_t> pixels(count);
  if (image.format & PNG_FORMAT_FLAG_LINEAR) {
    // 16 bits a sample: read as they are (libpng hands them over multiplied
    // by their alpha already) and scaled down to 8 bits.
    image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
    std::vector<std::uint16_t> samples(count * 4);
    if (!png_image_finish_read(&image, nullptr, samples.data(), static_cast<png_int_32>(image.width * 4), nullptr)) {
      throw PictureError(GdipInvalidParameter, std::string("The PNG image is damaged: ") + image.message);
    }
    const auto to8 = [](std::uint16_t v) { return (static_cast<std::uint32_t>(v) * 255 + 32767) / 65535; };
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint16_t* s = &samples[i * 4];
      pixels[i] = to8(s[3]) << 24 | to8(s[0]) << 16 | to8(s[1]) << 8 | to8(s[2]);
    }
  } else {
    // BGRA bytes are, read as little-endian 32-bit numbers, ARGB values.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_finish_read(&image, nullptr, pixels.data(), static_cast<png_int_32>(image.width * 4), nullptr)) {
      throw PictureError(GdipInvalidParameter, std::string("The PNG image is damaged: ") + image.message);
    }
    for (auto& p : pixels) {
      const auto* b = reinterpret_cast<const std::uint8_t*>(&p);
      p = OnBackground0(static_cast<std::uint32_t>(b[3]) << 24 | static_cast<std::uint32_t>(b[2]) << 16 |
                        static_cast<std::uint32_t>(b[1]) << 8 | b[0]);
    }
  }
  return CreateBitmapPicture(static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height),
                             std::move(pixels), name);
}

std::string EncodePng(const office::Picture& picture) {
  CheckPixels(picture);
  std::vector<std::uint8_t> rgba(picture.pixels.size() * 4);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t p = picture.pixels[i];
    rgba[i * 4] = static_cast<std::uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(p >> 24);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    throw PictureError(GdipGenericError, "The PNG image could not be written: " + message);
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    throw PictureError(GdipGenericError, "The PNG image could not be written: " + message);
  }
  png_image_free(&image);
  out.resize(size);
  return out;
}

// --- Packed DIBs ----------------------------------------------------------------------

std::uint32_t DibStride(std::int32_t width, std::uint16_t bitCount) {
  const std::uint64_t bits = static_cast<std::uint64_t>(std::max(width, 0)) * bitCount;
  return static_cast<std::uint32_t>((bits + 31) / 32 * 4);
}

std::string PictureToDib(const office::Picture& picture, std::uint16_t bitCount) {
  if (bitCount != 24 && bitCount != 32) {
    throw PictureError(GdipInvalidParameter, "A picture becomes a bitmap of 24 or 32 bits per pixel.");
  }
  CheckPixels(picture);
  const std::uint32_t stride = DibStride(picture.width, bitCount);
  BITMAPINFOHEADER h;
  h.biWidth = picture.width;
  h.biHeight = picture.height;
  h.biBitCount = bitCount;
  h.biSizeImage = stride * static_cast<std::uint32_t>(picture.height);
  h.biXPelsPerMeter = kPelsPerMeter;
  h.biYPelsPerMeter = kPelsPerMeter;
  std::string out(40 + h.biSizeImage, '\0');
  WriteHeader(out, h);
  const int bytesPerPixel = bitCount / 8;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    // Bottom-up: the first row of bits is the picture's last row.
    const std::size_t row = 40 + static_cast<std::size_t>(picture.height - 1 - y) * stride;
    for (std::int32_t x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      const std::size_t at = row + static_cast<std::size_t>(x) * bytesPerPixel;
      out[at] = static_cast<char>(p & 0xFF);
      out[at + 1] = static_cast<char>((p >> 8) & 0xFF);
      out[at + 2] = static_cast<char>((p >> 16) & 0xFF);
      if (bytesPerPixel == 4) out[at + 3] = static_cast<char>(p >> 24);
    }
  }
  return out;
}

std::string MaskDib(const office::Picture& picture, std::uint32_t maskColor) {
  CheckPixels(picture);
  const std::uint32_t stride = DibStride(picture.width, 1);
  BITMAPINFOHEADER h;
  h.biWidth = picture.width;
  h.biHeight = picture.height;
  h.biBitCount = 1;
  h.biSizeImage = stride * static_cast<std::uint32_t>(picture.height);
  std::string out(48 + h.biSizeImage, '\0');
  WriteHeader(out, h);
  PutU32(out, 40, 0x00000000);  // black
  PutU32(out, 44, 0x00FFFFFF);  // white
  const std::uint32_t key = maskColor & 0xFFFFFF;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    const std::size_t row = 48 + static_cast<std::size_t>(picture.height - 1 - y) * stride;
    for (std::int32_t x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
      if ((p & 0xFFFFFF) == key) {
        out[row + x / 8] = static_cast<char>(static_cast<std::uint8_t>(out[row + x / 8]) | (0x80 >> (x % 8)));
      }
    }
  }
  return out;
}

office::PicturePtr DibToPicture(std::string_view dib, const std::string& name) {
  const auto bad = [](const std::string& why) { return PictureError(GdipInvalidParameter, why); };
  if (dib.size() < 40) throw bad("The bitmap block is shorter than its header.");
  const std::uint32_t headerSize = GetU32(dib, 0);
  if (headerSize < 40 || headerSize > dib.size()) throw bad("The bitmap block has no valid header.");
  const auto width = static_cast<std::int32_t>(GetU32(dib, 4));
  const auto rawHeight = static_cast<std::int32_t>(GetU32(dib, 8));
  const std::uint16_t planes = GetU16(dib, 12);
  const std::uint16_t bitCount = GetU16(dib, 14);
  const std::uint32_t compression = GetU32(dib, 16);
  std::uint32_t colorsUsed = GetU32(dib, 32);
  const bool topDown = rawHeight < 0;
  const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
  if (planes != 1 || width <= 0 || height <= 0) throw bad("The bitmap block has no valid size.");
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPicturePixels) {
    throw PictureError(GdipOutOfMemory, "The bitmap is too large.");
  }
  const bool paletted = bitCount == 1 || bitCount == 4 || bitCount == 8;
  if (!paletted && bitCount != 24 && bitCount != 32) throw bad("The bitmap's bit count is not supported.");
  std::size_t offset = headerSize;
  if (compression == BI_BITFIELDS) {
    if (bitCount != 32) throw bad("The bitmap's compression is not supported.");
    // With a 40-byte header the three colour masks follow it.
    if (headerSize == 40) {
      if (dib.size() < 52) throw bad("The bitmap block is shorter than its colour masks.");
      if (GetU32(dib, 40) != 0x00FF0000 || GetU32(dib, 44) != 0x0000FF00 || GetU32(dib, 48) != 0x000000FF) {
        throw bad("The bitmap's colour masks are not supported.");
      }
      offset += 12;
    }
  } else if (compression != BI_RGB) {
    throw bad("The bitmap's compression is not supported.");
  }
  std::vector<std::uint32_t> palette;
  if (paletted) {
    const std::uint32_t full = 1u << bitCount;
    if (colorsUsed == 0 || colorsUsed > full) colorsUsed = full;
    if (dib.size() < offset + colorsUsed * 4) throw bad("The bitmap block is shorter than its colour table.");
    for (std::uint32_t i = 0; i < colorsUsed; ++i)
      palette.push_back(0xFF000000 | (GetU32(dib, offset + i * 4) & 0xFFFFFF));
    offset += colorsUsed * 4;
  }
  const std::uint32_t stride = DibStride(width, bitCount);
  if (dib.size() < offset + static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height)) {
    throw bad("The bitmap block is shorter than its bits.");
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  bool anyAlpha = false;
  for (std::int64_t y = 0; y < height; ++y) {
    const std::size_t row = offset + static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride;
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      if (paletted) {
        const std::uint32_t bitPos = static_cast<std::uint32_t>(x) * bitCount;
        const auto byte = static_cast<std::uint8_t>(dib[row + bitPos / 8]);
        const std::uint32_t index = (byte >> (8 - bitCount - bitPos % 8)) & ((1u << bitCount) - 1);
        if (index >= palette.size()) throw bad("The bitmap's bits name a colour its table does not hold.");
        p = palette[index];
      } else {
        const std::size_t at = row + static_cast<std::size_t>(x) * (bitCount / 8);
        p = static_cast<std::uint32_t>(static_cast<std::uint8_t>(dib[at])) |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(dib[at + 1])) << 8 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(dib[at + 2])) << 16;
        if (bitCount == 32) {
          const auto a = static_cast<std::uint8_t>(dib[at + 3]);
          anyAlpha = anyAlpha || a != 0;
          p |= static_cast<std::uint32_t>(a) << 24;
        } else {
          p |= 0xFF000000;
        }
      }
      pixels[static_cast<std::size_t>(y) * width + x] = p;
    }
  }
  if (bitCount == 32 && !anyAlpha) {
    for (auto& p : pixels) p |= 0xFF000000;
  }
  return CreateBitmapPicture(width, static_cast<std::int32_t>(height), std::move(pixels), name);
}

}  // namespace qy::platform
