/*
 * Writes a bitmap to disk as PNG, JPEG, TIFF, TGA or BMP without leaving a half-written file under
 * the target name. WriteImageFile opens a TempFile beside the target, wraps the bitmap in Rows,
 * which serves lines from the top whichever way up the bitmap is stored, and passes both to one
 * encoder. Commit then syncs, closes and renames the file over the target; after a failure the
 * TempFile destructor deletes it. TIFF takes its own path because libtiff takes over the
 * descriptor and closes it, which leaves Commit just the rename.
 */
#include "ImageWriter.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The picture's rows, top first, as RGB or grey bytes.
class Rows {
 public:
  Rows(const Bitmap &image, bool bottomUp)
      : image_(image),
        bottomUp_(bottomUp),
        channels_(image.format == 1 ? 1 : 3),
        buffer_(static_cast<size_t>(image.width) * channels_) {}
  int Channels() const { return channels_; }
  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  // Row i of the picture counted from the top.
  const unsigned char *Row(int i) {
    int y = bottomUp_ ? image_.height - 1 - i : i;
    const unsigned char *p = image_.Pixel(0, y);
    if (!image_.HasAlpha()) return p;
    const int n = image_.PixelSize();
    // Copies the leading channels_ bytes of each pixel and steps over the alpha.
    for (int x = 0; x < image_.width; ++x) std::memcpy(&buffer_[x * channels_], p + x * n, channels_);
    return buffer_.data();
  }

 private:
  const Bitmap &image_;
  bool bottomUp_;
  int channels_;
  std::vector<unsigned char> buffer_;
};

// A new file beside the target, renamed over it by Commit; removed otherwise.
class TempFile {
 public:
  explicit TempFile(const std::string &target) : target_(target) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      // The process id and a counter shared by all instances keep names apart: with counter 0,
      // "a.png" in process 42 becomes "a.png.tmp42-0". O_EXCL refuses a name already in use, and
      // that error alone leads to another try.
      name_ = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
      fd_ = open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    exists_ = fd_ >= 0;
    if (!exists_) error_ = std::strerror(errno);
  }
  ~TempFile() {
    if (file_)
      std::fclose(file_);
    else if (fd_ >= 0)
      close(fd_);
    if (exists_ && !committed_) unlink(name_.c_str());
  }
  bool Exists() const { return exists_; }
  const std::string &Error() const { return error_; }
  const std::string &Name() const { return name_; }
  FILE *Stream() {
    if (!file_ && fd_ >= 0) {
      file_ = fdopen(fd_, "wb");
      // The stream now owns the descriptor, and clearing fd_ keeps it from being closed twice. If
      // fdopen fails, fd_ stays set and the destructor closes it.
      if (file_) fd_ = -1;
    }
    return file_;
  }
  // Gives the descriptor away; its new owner closes it.
  int Release() {
    // Afterwards Commit has nothing left to sync or close, so the new owner must have done both
    // before Commit is called.
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Flushes the file to disk, closes it (unless its owner did) and renames it over the target.
  bool Commit() {
    bool ok = true;
    if (file_) {
      // The data must reach the disk before the rename, or a crash could leave the target name on
      // an incomplete file. fclose runs even when flushing failed, and its own failure counts too.
      ok = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
      ok = std::fclose(file_) == 0 && ok;
      file_ = nullptr;
    } else if (fd_ >= 0) {
      ok = fsync(fd_) == 0;
      ok = close(fd_) == 0 && ok;
      fd_ = -1;
    }
    if (!ok) {
      error_ = std::string("cannot finish writing: ") + std::strerror(errno);
      return false;
    }
    if (std::rename(name_.c_str(), target_.c_str()) != 0) {
      error_ = std::string("cannot rename into place: ") + std::strerror(errno);
      return false;
    }
    // Keeps the destructor from unlinking. After the failures above it is still false, and the
    // temporary file is removed.
    committed_ = true;
    return true;
  }

 private:
  std::string target_, name_, error_;
  int fd_ = -1;
  FILE *file_ = nullptr;
  bool exists_ = false, committed_ = false;
};

// ---- PNG (errors by longjmp: no C++ objects live in EncodePng)

struct WriteProblem {
  char text[256];
};

void PngWriteError(png_structp png, png_const_charp message) {
  WriteProblem *p = static_cast<WriteProblem *>(png_get_error_ptr(png));
  std::snprintf(p->text, sizeof p->text, "%s", message ? message : "error");
  png_longjmp(png, 1);
}
void PngWriteWarning(png_structp, png_const_charp) {}

bool EncodePng(FILE *file, Rows *rows, WriteProblem *problem) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, problem, PngWriteError, PngWriteWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Library errors during the writing land here. png and info keep their values from setjmp until
  // the writing is over, so they need no volatile.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, rows->Width(), rows->Height(), 8,
               rows->Channels() == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int i = 0; i < rows->Height(); ++i) png_write_row(png, rows->Row(i));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- JPEG

struct JpegWriteError {
  // Must stay first, because the error handler casts the library's pointer back to JpegWriteError.
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

void JpegWriteOnError(j_common_ptr c) {
  JpegWriteError *e = reinterpret_cast<JpegWriteError *>(c->err);
  (*c->err->format_message)(c, e->text);
  std::longjmp(e->jump, 1);
}
void JpegWriteOnMessage(j_common_ptr, int) {}

bool EncodeJpeg(FILE *file, Rows *rows, char *problem, size_t problemSize) {
  jpeg_compress_struct cinfo;
  JpegWriteError err;
  err.text[0] = 0;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegWriteOnError;
  err.mgr.emit_message = JpegWriteOnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::snprintf(problem, problemSize, "%s", err.text);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(rows->Width());
  cinfo.image_height = static_cast<JDIMENSION>(rows->Height());
  cinfo.input_components = rows->Channels();
  cinfo.in_color_space = rows->Channels() == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults are derived from in_color_space, so that is set before them; the quality comes
  // after, as the defaults would reset it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 92, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  for (int i = 0; i < rows->Height(); ++i) {
    // libjpeg's row type is not const, though compression just reads the row.
    JSAMPROW r = const_cast<JSAMPROW>(rows->Row(i));
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// ---- TIFF

int TiffWriteOnError(TIFF *, void *user, const char *, const char *fmt, va_list ap) {
  std::string *text = static_cast<std::string *>(user);
  if (text->empty()) {
    char buf[512];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    *text = buf;
  }
  return 1;
}
int TiffWriteOnWarning(TIFF *, void *, const char *, const char *, va_list) { return 1; }

bool EncodeTiff(TempFile &temp, Rows &rows, std::string &problem) {
  std::string text;
  TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
  if (!options) {
    problem = "out of memory";
    return false;
  }
  TIFFOpenOptionsSetErrorHandlerExtR(options, TiffWriteOnError, &text);
  TIFFOpenOptionsSetWarningHandlerExtR(options, TiffWriteOnWarning, nullptr);
  int fd = temp.Release();
  TIFF *tif = TIFFFdOpenExt(fd, temp.Name().c_str(), "w", options);
  TIFFOpenOptionsFree(options);
  if (!tif) {
    // libtiff leaves the descriptor open when it cannot start, and temp has given it up, so it is
    // closed here.
    close(fd);
    problem = text.empty() ? "cannot start the TIFF file" : text;
    return false;
  }
  const int channels = rows.Channels();
  // The strip size comes last because TIFFDefaultStripSize works from the width, sample and
  // compression tags set before it. The chain stops at the first tag that is refused.
  bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(rows.Width())) &&
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rows.Height())) &&
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels) && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) &&
            TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB) &&
            TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  for (int i = 0; ok && i < rows.Height(); ++i)
    ok = TIFFWriteScanline(tif, const_cast<unsigned char *>(rows.Row(i)), static_cast<uint32_t>(i), 0) == 1;
  // Flush and sync must come before TIFFClose, which closes fd; after Release, Commit can no
  // longer sync it.
  ok = ok && TIFFFlush(tif) == 1 && fsync(fd) == 0;
  TIFFClose(tif);  // closes fd
  if (!ok) problem = text.empty() ? "cannot write the TIFF data" : text;
  return ok;
}

// ---- BMP and TGA

void Put16(std::vector<unsigned char> &b, unsigned v) {
  // Low byte first, whatever the machine's byte order: 0x1234 becomes 34 12.
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char> &b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

bool EncodeBmp(FILE *file, Rows &rows, std::string &problem) {
  // BMP lines are padded to a multiple of four bytes: 5 pixels take 15 bytes, and 15 + 3 with the
  // two low bits cleared is 16.
  const size_t stride = (static_cast<size_t>(rows.Width()) * 3 + 3) & ~size_t(3);
  const unsigned long long dataBytes = static_cast<unsigned long long>(stride) * rows.Height();
  // The header holds the file size, 54 bytes of headers included, in 32 bits; the sum is done in
  // 64 so that it cannot wrap.
  if (dataBytes + 54 > 0xFFFFFFFFull) {
    problem = "the image is too large for BMP";
    return false;
  }
  std::vector<unsigned char> h;
  h.push_back('B');
  h.push_back('M');
  Put32(h, static_cast<uint32_t>(dataBytes + 54));
  Put32(h, 0);
  Put32(h, 54);
  Put32(h, 40);
  Put32(h, static_cast<uint32_t>(rows.Width()));
  Put32(h, static_cast<uint32_t>(rows.Height()));  // positive: bottom line first
  Put16(h, 1);
  Put16(h, 24);
  Put32(h, 0);
  Put32(h, static_cast<uint32_t>(dataBytes));
  Put32(h, 2835);
  Put32(h, 2835);
  Put32(h, 0);
  Put32(h, 0);
  if (std::fwrite(h.data(), 1, h.size(), file) != h.size()) return false;
  // The zero fill supplies the padding bytes, which the pixel loop does not touch.
  std::vector<unsigned char> line(stride, 0);
  const int c = rows.Channels();
  for (int i = rows.Height() - 1; i >= 0; --i) {
    const unsigned char *p = rows.Row(i);
    for (int x = 0; x < rows.Width(); ++x) {
      const unsigned char *q = p + x * c;
      // BMP wants blue, green, red; a grey value goes into all three.
      line[3 * x] = q[c == 1 ? 0 : 2];
      line[3 * x + 1] = q[c == 1 ? 0 : 1];
      line[3 * x + 2] = q[0];
    }
    if (std::fwrite(line.data(), 1, stride, file) != stride) return false;
  }
  return true;
}

bool EncodeTga(FILE *file, Rows &rows, std::string &problem) {
  if (rows.Width() > 0xFFFF || rows.Height() > 0xFFFF) {
    problem = "the image is too large for TGA";
    return false;
  }
  const int c = rows.Channels();
  std::vector<unsigned char> h(18, 0);
  // Type 3 is uncompressed grey, type 2 uncompressed true colour.
  h[2] = c == 1 ? 3 : 2;
  // Both sides are stored low byte first: 1000 becomes E8 03.
  h[12] = static_cast<unsigned char>(rows.Width()), h[13] = static_cast<unsigned char>(rows.Width() >> 8);
  h[14] = static_cast<unsigned char>(rows.Height()), h[15] = static_cast<unsigned char>(rows.Height() >> 8);
  h[16] = c == 1 ? 8 : 24;
  h[17] = 0;  // bottom line first
  if (std::fwrite(h.data(), 1, h.size(), file) != h.size()) return false;
  std::vector<unsigned char> line(static_cast<size_t>(rows.Width()) * c);
  for (int i = rows.Height() - 1; i >= 0; --i) {
    const unsigned char *p = rows.Row(i);
    if (c == 1) {
      std::memcpy(line.data(), p, line.size());
    } else {
      for (int x = 0; x < rows.Width(); ++x) {
        line[3 * x] = p[3 * x + 2];
        line[3 * x + 1] = p[3 * x + 1];
        line[3 * x + 2] = p[3 * x];
      }
    }
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) return false;
  }
  return true;
}

void Tell(std::string *problem, const std::string &text) {
  if (problem) *problem = text;
}

}  // namespace

bool ImageFormatFromExtension(const std::string &extension, ImageFormat &format) {
  std::string e;
  // Folds ASCII letters by hand, independent of the locale. A leading dot matches nothing, and
  // format is left alone when there is no match.
  for (char ch : extension) e += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  if (e == "png")
    format = ImageFormat::PNG;
  else if (e == "jpg" || e == "jpeg")
    format = ImageFormat::JPEG;
  else if (e == "tif" || e == "tiff")
    format = ImageFormat::TIFF;
  else if (e == "tga")
    format = ImageFormat::TGA;
  else if (e == "bmp")
    format = ImageFormat::BMP;
  else
    return false;
  return true;
}

bool WriteImageFile(const std::string &path, const Bitmap &image, ImageFormat format, bool bottomUp,
                    std::string *problem) {
  // Rows treats a format other than 1 as three-channel colour, so anything else must be turned
  // away here.
  if (image.Empty() || (image.format != 1 && image.format != 3)) {
    Tell(problem, "there is no image to write");
    return false;
  }
  if (path.empty()) {
    Tell(problem, "no file name");
    return false;
  }
  TempFile temp(path);
  if (!temp.Exists()) {
    Tell(problem, "cannot create a file beside " + path + ": " + temp.Error());
    return false;
  }
  Rows rows(image, bottomUp);
  std::string why;
  bool ok = false;
  if (format == ImageFormat::TIFF) {
    ok = EncodeTiff(temp, rows, why);
    ok = ok && temp.Commit();
  } else {
    FILE *file = temp.Stream();
    if (file) {
      switch (format) {
        case ImageFormat::PNG: {
          WriteProblem p{};
          ok = EncodePng(file, &rows, &p);
          if (!ok) why = p.text;
          break;
        }
        case ImageFormat::JPEG: {
          char text[JMSG_LENGTH_MAX] = {0};
          ok = EncodeJpeg(file, &rows, text, sizeof text);
          if (!ok) why = text;
          break;
        }
        case ImageFormat::BMP:
          ok = EncodeBmp(file, rows, why);
          break;
        // TGA ends up here, as TIFF was handled above.
        default:
          ok = EncodeTga(file, rows, why);
          break;
      }
      // ferror catches an earlier write that failed on the stream. Commit comes last and is
      // skipped after a failure, so an existing target stays as it was.
      ok = ok && std::ferror(file) == 0 && temp.Commit();
    }
  }
  if (!ok) {
    // The encoder's own reason comes first, then TempFile's, then errno, which covers a failed
    // fwrite or fdopen.
    if (why.empty()) why = temp.Error().empty() ? std::string(std::strerror(errno)) : temp.Error();
    Tell(problem, "cannot write " + path + ": " + why);
    return false;
  }
  return true;
}
