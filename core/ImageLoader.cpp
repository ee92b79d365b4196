/*
 * Turns image files, or PNG bytes in memory, into bitmaps. LoadBitmap reads the first four bytes,
 * picks a decoder by them or by the .tga ending, and lets it fill a local bitmap; TakePixels then
 * swaps that into the caller's image, so a failed decode leaves the caller's pixels alone. Each
 * decoder checks the declared size with SizeAllowed before it creates the bitmap. The PNG and JPEG
 * decoders come back from library errors through setjmp, the TIFF and stb_image ones through
 * return values, and each hands back a reason for the final message.
 */
#include "ImageLoader.h"

#include <jpeglib.h>
#include <png.h>
#include <stb/stb_image.h>
#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Both sides are bounded before they are multiplied, so w * h is at most 2^30 and cannot overflow.
// A picture of 32768 x 4096 is exactly 2^27 pixels and passes; 32768 x 4097 does not. Zero on
// either side is refused too.
bool SizeAllowed(unsigned long long w, unsigned long long h) {
  return w > 0 && h > 0 && w <= static_cast<unsigned long long>(kMaxLoadSide) &&
         h <= static_cast<unsigned long long>(kMaxLoadSide) && w * h <= static_cast<unsigned long long>(kMaxLoadPixels);
}

std::string SizeText(unsigned long long w, unsigned long long h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

// Hands the decoded pixels over; the caller's image is touched only on success.
void TakePixels(Bitmap &to, Bitmap &from) {
  // The buffers change hands without a pixel being copied, and what the image held before ends up
  // in from. The fields must travel together, or the size would no longer describe the data.
  std::swap(to.data, from.data);
  std::swap(to.width, from.width);
  std::swap(to.height, from.height);
  std::swap(to.format, from.format);
  std::swap(to.flag, from.flag);
}

// ---- PNG (libpng reports errors by longjmp: no C++ objects live in DecodePng)

struct PngMemory {
  const unsigned char *data;
  size_t size, pos;
};

struct PngProblem {
  char text[256];
};

// libpng requires that an error handler does not return, so this one saves the message, cut to 255
// characters if longer, and jumps to the setjmp in DecodePng.
void PngOnError(png_structp png, png_const_charp message) {
  PngProblem *p = static_cast<PngProblem *>(png_get_error_ptr(png));
  std::snprintf(p->text, sizeof p->text, "%s", message ? message : "error");
  png_longjmp(png, 1);
}

void PngOnWarning(png_structp, png_const_charp) {}

void PngReadMemory(png_structp png, png_bytep out, png_size_t n) {
  PngMemory *m = static_cast<PngMemory *>(png_get_io_ptr(png));
  // Comparing n with the bytes left, rather than adding it to pos, avoids overflow. png_error does
  // not return, so the copy runs only when n bytes are there.
  if (n > m->size - m->pos) png_error(png, "the data ends early");
  std::memcpy(out, m->data + m->pos, n);
  m->pos += n;
}

// Decodes into image, whose kind (with or without alpha) decides the layout.
// Returns false with the reason in problem->text.
bool DecodePng(FILE *file, PngMemory *memory, Bitmap &image, PngProblem *problem) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, problem, PngOnError, PngOnWarning);
  if (!png) {
    std::snprintf(problem->text, sizeof problem->text, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // rows is set after setjmp and read after a jump back, so the pointer must be volatile;
  // otherwise its value there would be indeterminate and the free below unreliable.
  png_bytep *volatile rows = nullptr;
  // A png_error further down lands in this branch, which is also taken when info could not be
  // created. Until its allocation rows is null, and freeing null does nothing.
  if (!info || setjmp(png_jmpbuf(png))) {
    std::free(rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!problem->text[0]) std::snprintf(problem->text, sizeof problem->text, "out of memory");
    return false;
  }
  if (file)
    png_init_io(png, file);
  else
    png_set_read_fn(png, memory, PngReadMemory);
  png_set_user_limits(png, kMaxLoadSide, kMaxLoadSide);
  png_set_chunk_malloc_max(png, 16u << 20);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!SizeAllowed(w, h)) png_error(png, "the image is too large");
  int colourType = png_get_color_type(png, info);
  // Palette and low-bit grey become 8-bit samples and a transparency chunk becomes alpha; then
  // 16-bit samples are scaled to 8. Palette images carry the colour bit in their type, so the
  // grey-to-RGB step is for grey files alone.
  png_set_expand(png);
  png_set_scale_16(png);
  if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  // A bitmap with alpha gets an opaque 255 where the file has none; one without alpha drops what
  // the file had. The row size checked below depends on this choice.
  if (image.HasAlpha())
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  else
    png_set_strip_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = static_cast<size_t>(w) * (image.HasAlpha() ? 4 : 3);
  // libpng writes straight into the bitmap's rows, so a larger row would overrun them. For w = 100
  // the size must be 300 bytes, or 400 with alpha.
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected pixel layout");
  if (!image.Create(static_cast<int>(w), static_cast<int>(h), 3, 0)) png_error(png, "out of memory");
  rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * h));
  if (!rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = image.Pixel(0, static_cast<int>(y));
  png_read_image(png, rows);
  // Reads on to the end chunk, so a file cut off after its last pixel fails as well.
  png_read_end(png, nullptr);
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// ---- JPEG (the same: errors come back by longjmp)

struct JpegError {
  // Must stay first: the handlers cast the library's jpeg_error_mgr pointer back to JpegError.
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

void JpegOnError(j_common_ptr c) {
  JpegError *e = reinterpret_cast<JpegError *>(c->err);
  (*c->err->format_message)(c, e->text);
  std::longjmp(e->jump, 1);
}

void JpegOnMessage(j_common_ptr c, int level) {
  // Warnings about damaged data fail the load; keep the first one's text.
  if (level < 0) {
    JpegError *e = reinterpret_cast<JpegError *>(c->err);
    if (c->err->num_warnings == 0) (*c->err->format_message)(c, e->text);
    // This handler replaces the library's own, which does the counting, and DecodeJpeg needs the
    // count to refuse damaged files.
    c->err->num_warnings++;
  }
}

bool DecodeJpeg(FILE *file, Bitmap &image, char *problem, size_t problemSize) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  err.text[0] = 0;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegOnError;
  err.mgr.emit_message = JpegOnMessage;
  JSAMPLE *volatile row = nullptr;
  if (setjmp(err.jump)) {
    std::free(row);
    jpeg_destroy_decompress(&cinfo);
    std::snprintf(problem, problemSize, "%s", err.text[0] ? err.text : "damaged JPEG data");
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = 512L << 20;
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  if (!SizeAllowed(cinfo.image_width, cinfo.image_height)) {
    // The temporary string from SizeText is destroyed at the end of this statement, before longjmp
    // could skip its destructor.
    std::snprintf(err.text, sizeof err.text, "the image is too large (%s)",
                  SizeText(cinfo.image_width, cinfo.image_height).c_str());
    std::longjmp(err.jump, 1);
  }
  // libjpeg turns YCCK into CMYK but neither of them into RGB, so such files are decoded as CMYK
  // and converted in the loop below.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const int channels = cinfo.output_components;
  if (channels != (cmyk ? 4 : 3)) {
    std::snprintf(err.text, sizeof err.text, "unexpected JPEG colour layout");
    std::longjmp(err.jump, 1);
  }
  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  if (!image.Create(w, h, 3, 0)) {
    std::snprintf(err.text, sizeof err.text, "out of memory");
    std::longjmp(err.jump, 1);
  }
  row = static_cast<JSAMPLE *>(std::malloc(static_cast<size_t>(w) * 4));
  if (!row) {
    std::snprintf(err.text, sizeof err.text, "out of memory");
    std::longjmp(err.jump, 1);
  }
  // Inverted CMYK is what such files hold in practice.
  const bool inverted = cmyk && cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    int y = static_cast<int>(cinfo.output_scanline);
    JSAMPROW r = row;
    if (jpeg_read_scanlines(&cinfo, &r, 1) != 1) break;
    unsigned char *out = image.Pixel(0, y);
    if (!cmyk) {
      std::memcpy(out, row, static_cast<size_t>(w) * 3);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const unsigned char *p = row + 4 * x;
      int k = inverted ? p[3] : 255 - p[3];
      for (int c = 0; c < 3; ++c) {
        int v = inverted ? p[c] : 255 - p[c];
        // Scales the colour by the share of black left, rounding to nearest. With v = 200 and k =
        // 128 this is (25600 + 127) / 255 = 100. The largest result is 255, so the cast loses
        // nothing.
        out[3 * x + c] = static_cast<unsigned char>((v * k + 127) / 255);
      }
    }
  }
  // libjpeg fills in the missing part of a truncated file and merely warns, so the warning count
  // gives it away.
  if (cinfo.output_scanline < cinfo.output_height || err.mgr.num_warnings > 0) {
    if (!err.text[0]) std::snprintf(err.text, sizeof err.text, "damaged JPEG data");
    std::longjmp(err.jump, 1);
  }
  jpeg_finish_decompress(&cinfo);
  // Finishing reads up to the end marker and may warn once more. row is still allocated here, so
  // the cleanup branch frees it exactly once.
  if (err.mgr.num_warnings > 0) std::longjmp(err.jump, 1);
  std::free(row);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// ---- TIFF

int TiffOnError(TIFF *, void *user, const char *module, const char *fmt, va_list ap) {
  std::string *text = static_cast<std::string *>(user);
  if (text->empty()) {
    char buf[512];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    *text = module ? std::string(module) + ": " + buf : std::string(buf);
  }
  // Non-zero tells libtiff that the error is dealt with, so its global handler is not called as
  // well.
  return 1;
}

int TiffOnWarning(TIFF *, void *, const char *, const char *, va_list) { return 1; }

bool DecodeTiff(const char *path, Bitmap &image, std::string &problem) {
  std::string libraryText;
  TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
  if (!options) {
    problem = "out of memory";
    return false;
  }
  TIFFOpenOptionsSetErrorHandlerExtR(options, TiffOnError, &libraryText);
  TIFFOpenOptionsSetWarningHandlerExtR(options, TiffOnWarning, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(256) << 20);
  TIFF *tif = TIFFOpenExt(path, "r", options);
  TIFFOpenOptionsFree(options);
  if (!tif) {
    problem = libraryText.empty() ? "not a readable TIFF file" : libraryText;
    return false;
  }
  // Starting from 0 makes a missing size tag fail SizeAllowed.
  uint32_t w = 0, h = 0;
  bool ok = false;
  char why[1024] = {0};
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  if (!SizeAllowed(w, h)) {
    problem = "the image size is not allowed (" + SizeText(w, h) + ")";
  } else if (!TIFFRGBAImageOK(tif, why)) {
    problem = why;
  } else {
    size_t count = static_cast<size_t>(w) * h;
    uint32_t *raster = static_cast<uint32_t *>(std::malloc(count * sizeof(uint32_t)));
    if (!raster) {
      problem = "out of memory";
    } else if (!TIFFReadRGBAImageOriented(tif, w, h, raster, ORIENTATION_TOPLEFT, 1)) {
      problem = libraryText.empty() ? "damaged TIFF data" : libraryText;
    } else if (!image.Create(static_cast<int>(w), static_cast<int>(h), 3, 0)) {
      problem = "out of memory";
    } else {
      // Each raster word packs red, green, blue and alpha, and the alpha is dropped. The raster
      // was asked for with the top line first, and out runs through the bitmap without a break, so
      // the bitmap's rows must lie end to end with no padding.
      unsigned char *out = image.data;
      for (size_t i = 0; i < count; ++i, out += 3) {
        uint32_t p = raster[i];
        out[0] = static_cast<unsigned char>(TIFFGetR(p));
        out[1] = static_cast<unsigned char>(TIFFGetG(p));
        out[2] = static_cast<unsigned char>(TIFFGetB(p));
      }
      ok = true;
    }
    std::free(raster);
  }
  TIFFClose(tif);
  return ok;
}

// ---- TGA and BMP, through stb_image
// stb_image fills a short file with zeros and calls it good, so the bytes are
// served through callbacks that notice any read past the end.

struct StbSource {
  const std::vector<unsigned char> *bytes;
  size_t pos;
  bool ranOut;
};

int StbRead(void *user, char *out, int size) {
  StbSource *s = static_cast<StbSource *>(user);
  // pos stays at or below the size, so this cannot wrap. With 10 bytes left, a request for 128
  // gets 10, and the next one gets 0 and sets ranOut.
  size_t left = s->bytes->size() - s->pos;
  if (left == 0) {
    s->ranOut = true;
    return 0;
  }
  size_t n = std::min(left, static_cast<size_t>(size));
  std::memcpy(out, s->bytes->data() + s->pos, n);
  s->pos += n;
  return static_cast<int>(n);
}

void StbSkip(void *user, int n) {
  StbSource *s = static_cast<StbSource *>(user);
  if (n < 0) {
    // Widened before negating, since the lowest int has no positive counterpart. Going back past
    // the start stops at 0.
    size_t back = static_cast<size_t>(-static_cast<long long>(n));
    s->pos = back > s->pos ? 0 : s->pos - back;
    return;
  }
  size_t left = s->bytes->size() - s->pos;
  if (static_cast<size_t>(n) > left) {
    s->ranOut = true;
    s->pos = s->bytes->size();
  } else {
    s->pos += static_cast<size_t>(n);
  }
}

int StbEof(void *user) {
  StbSource *s = static_cast<StbSource *>(user);
  return s->pos >= s->bytes->size();
}

// The fewest bytes a BMP or TGA file of w x h pixels holds: stb_image reads
// BMP rows uncompressed, and a TGA run packet holds at most 128 pixels. A file
// shorter than that is truncated, told before a picture of zeros of that size
// is decoded.
unsigned long long FewestBytes(const std::vector<unsigned char> &bytes, unsigned long long w, unsigned long long h) {
  const unsigned long long pixels = w * h;
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    // The bit depth is little-endian at offset 28. A header too short to hold it gives 0, which
    // leaves the verdict to stb_image.
    const unsigned bits = bytes.size() >= 30 ? bytes[28] | (bytes[29] << 8) : 0;
    return pixels * bits / 8;
  }
  if (bytes.size() < 18) return ~0ULL;  // not even the header, which stb_image pads with zeros
  const unsigned long long depth = (bytes[16] + 7u) / 8u;
  const bool runs = bytes[2] >= 8;
  // For 100 x 50 pixels at 24 bits, raw data takes 5000 * 3 = 15000 bytes, while runs take at
  // least (5000 + 127) / 128 = 40 packets of 1 + 3 bytes, 160 in all.
  return runs ? (pixels + 127) / 128 * (1 + depth) : pixels * depth;
}

bool DecodeStb(const std::vector<unsigned char> &bytes, Bitmap &image, std::string &problem) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    problem = bytes.empty() ? "the file is empty" : "the file is too large";
    return false;
  }
  int w = 0, h = 0, comp = 0;
  // Refuse a huge declared size before anything is decoded.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp)) {
    const char *why = stbi_failure_reason();
    problem = why ? why : "unreadable header";
    return false;
  }
  unsigned long long uw = static_cast<unsigned long long>(std::llabs(w));
  unsigned long long uh = static_cast<unsigned long long>(std::llabs(h));  // top-down files say -h
  if (!SizeAllowed(uw, uh)) {
    problem = "the image is too large (" + SizeText(uw, uh) + ")";
    return false;
  }
  if (FewestBytes(bytes, uw, uh) > bytes.size()) {
    problem = "the file is truncated";
    return false;
  }
  StbSource source{&bytes, 0, false};
  stbi_io_callbacks io{StbRead, StbSkip, StbEof};
  unsigned char *rgb = stbi_load_from_callbacks(&io, &source, &w, &h, &comp, 3);
  // A picture can come back although bytes were missing, so ranOut overrules it, and the buffer
  // must be freed here.
  if (rgb && source.ranOut) {
    stbi_image_free(rgb);
    rgb = nullptr;
    problem = "the file is truncated";
    return false;
  }
  if (!rgb) {
    const char *why = stbi_failure_reason();
    problem = source.ranOut ? "the file is truncated" : (why ? why : "cannot decode the image");
    return false;
  }
  // The copy goes into a separate bitmap so that a failed Create leaves image untouched.
  Bitmap pixels;
  bool ok = pixels.Create(w, h, 3, 0);
  if (ok) std::memcpy(pixels.data, rgb, static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  stbi_image_free(rgb);
  if (!ok) {
    problem = "not enough memory for " + SizeText(uw, uh);
    return false;
  }
  TakePixels(image, pixels);
  return true;
}

bool ReadWholeFile(FILE *file, std::vector<unsigned char> &out, std::string &problem) {
  if (std::fseek(file, 0, SEEK_END) != 0) {
    problem = "cannot read the file";
    return false;
  }
  long size = std::ftell(file);
  // This is 2^29 + 2^20 bytes: four for each pixel allowed, plus a mebibyte for whatever else the
  // file holds.
  const long long limit = kMaxLoadPixels * 4 + (1 << 20);
  if (size < 0 || size > limit) {
    problem = size < 0 ? "cannot read the file" : "the file is too large";
    return false;
  }
  std::rewind(file);
  out.resize(static_cast<size_t>(size));
  if (size > 0 && std::fread(out.data(), 1, out.size(), file) != out.size()) {
    problem = "cannot read the file";
    return false;
  }
  return true;
}

bool EndsWithTga(const char *path) {
  size_t n = std::strlen(path);
  if (n < 4) return false;
  const char *e = path + n - 4;
  return e[0] == '.' && (e[1] | 0x20) == 't' && (e[2] | 0x20) == 'g' && (e[3] | 0x20) == 'a';
}

void Tell(std::string *problem, const std::string &text) {
  if (problem) *problem = text;
}

}  // namespace

bool LoadBitmap(const char *path, Bitmap &image, std::string *problem) {
  if (!path || !*path) {
    Tell(problem, "no file name");
    return false;
  }
  FILE *file = std::fopen(path, "rb");
  if (!file) {
    Tell(problem, std::string("cannot open ") + path + ": " + std::strerror(errno));
    return false;
  }
  unsigned char magic[4] = {0, 0, 0, 0};
  size_t got = std::fread(magic, 1, 4, file);
  std::rewind(file);
  Bitmap decoded;
  std::string why;
  bool ok = false;
  if (got >= 4 && magic[0] == 0x89 && magic[1] == 'P' && magic[2] == 'N' && magic[3] == 'G') {
    PngProblem p{};
    ok = DecodePng(file, nullptr, decoded, &p);
    if (!ok) why = std::string("damaged PNG file: ") + p.text;
  } else if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
    char text[JMSG_LENGTH_MAX + 32] = {0};
    ok = DecodeJpeg(file, decoded, text, sizeof text);
    if (!ok) why = std::string("damaged JPEG file: ") + text;
  } else if (got >= 4 && ((magic[0] == 'I' && magic[1] == 'I' && magic[2] == 42 && magic[3] == 0) ||
                          (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && magic[3] == 42))) {
    std::fclose(file);
    // libtiff opens the path itself, so the stream is closed beforehand, and null keeps the fclose
    // below from closing it twice.
    file = nullptr;
    ok = DecodeTiff(path, decoded, why);
    if (!ok) why = "damaged TIFF file: " + why;
  } else if ((got >= 2 && magic[0] == 'B' && magic[1] == 'M') || EndsWithTga(path)) {
    // The other signatures were tried first, so a PNG named .tga has already gone to the PNG
    // decoder.
    std::vector<unsigned char> bytes;
    if (ReadWholeFile(file, bytes, why)) {
      bool bmp = got >= 2 && magic[0] == 'B' && magic[1] == 'M';
      ok = DecodeStb(bytes, decoded, why);
      if (!ok) why = (bmp ? "damaged BMP file: " : "damaged TGA file: ") + why;
    }
  } else {
    why = "not an image file this program reads";
  }
  if (file) std::fclose(file);
  if (!ok) {
    Tell(problem, why + " (" + path + ")");
    return false;
  }
  TakePixels(image, decoded);
  return true;
}

bool LoadBitmap(const std::string &path, Bitmap &image, std::string *problem) {
  return LoadBitmap(path.c_str(), image, problem);
}

bool LoadBitmapADecode(const unsigned char *data, int size, BitmapA &image, std::string *problem) {
  if (!data || size < 8 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0) {
    Tell(problem, "not PNG data");
    return false;
  }
  // Points at the caller's bytes without copying them. Decoding into a BitmapA makes DecodePng
  // deliver four bytes a pixel.
  PngMemory memory{data, static_cast<size_t>(size), 0};
  PngProblem p{};
  BitmapA decoded;
  if (!DecodePng(nullptr, &memory, decoded, &p)) {
    Tell(problem, std::string("damaged PNG data: ") + p.text);
    return false;
  }
  TakePixels(image, decoded);
  return true;
}
