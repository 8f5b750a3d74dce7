/*
 * Turns the ERP's hexadecimal picture text, or raw file bytes, into an Image. The text becomes
 * bytes, and the format comes from the ERP's kind number or from the file signature. gdk-pixbuf
 * then decodes the bytes once to prove they are that picture and to read the width and height. The
 * pixbuf is then dropped, and the Image keeps the original file bytes, unless a JPEG is re-encoded
 * as BMP on request. The pixbufs, loaders, errors and buffers in these functions are held by
 * unique_ptr with the matching GLib release call.
 */
#include "frame/routines/images.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>

#include "platform/text/trim.h"

namespace qorm::frame::routines {
namespace {

struct GObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
  void operator()(gchar* p) const { g_free(p); }
};

const char* LoaderName(ImageFormat format) {
  switch (format) {
    case ImageFormat::kBmp: return "bmp";
    case ImageFormat::kJpeg: return "jpeg";
    case ImageFormat::kPng: return "png";
    case ImageFormat::kNone: break;
  }
  return nullptr;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes `bytes` with the loader of `format` and returns the pixbuf, which the caller owns.
GObjectPtr<GdkPixbuf> Decode(std::string_view bytes, ImageFormat format) {
  GError* raw_error = nullptr;
  // LoaderName is never null here, because HexParaImagem and CarregaImagem both return or throw
  // for kNone before calling Decode.
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(LoaderName(format), &raw_error));
  GErrorPtr error(raw_error);
  if (!loader) throw ImageError(std::string("no picture decoder: ") + (error ? error->message : "?"));
  const bool written =
      gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &raw_error);
  // The write's GError is owned from here on, and raw_error is reset so it can take a second
  // error.
  error.reset(raw_error);
  raw_error = nullptr;
  // The loader must always be closed, also after a failed write.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &raw_error : nullptr);
  // The first error is kept, so a failed write is reported rather than the close that followed it.
  if (!error) error.reset(raw_error);
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (!written || !closed || pixbuf == nullptr) {
    throw ImageError(std::string("the bytes are not a valid ") + LoaderName(format) + " picture" +
                     (error ? std::string(": ") + error->message : std::string()));
  }
  // The loader owns the pixbuf it hands out, so an extra reference is taken before the loader is
  // released when this function returns.
  return GObjectPtr<GdkPixbuf>(GDK_PIXBUF(g_object_ref(pixbuf)));
}

// The format announced by the file's signature.
ImageFormat FormatOfSignature(std::string_view bytes) {
  // Tests each format's leading signature in turn. substr shortens input that is shorter than a
  // signature rather than throwing, so short input gives kNone.
  if (bytes.substr(0, 2) == "BM") return ImageFormat::kBmp;
  if (bytes.substr(0, 3) == "\xFF\xD8\xFF") return ImageFormat::kJpeg;
  if (bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n") return ImageFormat::kPng;
  return ImageFormat::kNone;
}

Image Make(ImageFormat format, std::string bytes, const GdkPixbuf* pixbuf) {
  Image image;
  image.format = format;
  image.bytes = std::move(bytes);
  image.width = gdk_pixbuf_get_width(pixbuf);
  image.height = gdk_pixbuf_get_height(pixbuf);
  return image;
}

std::string EncodeBmp(GdkPixbuf* pixbuf) {
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* raw_error = nullptr;
  if (!gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "bmp", &raw_error, nullptr)) {
    GErrorPtr error(raw_error);
    throw ImageError(std::string("cannot convert the picture to BMP: ") + (error ? error->message : "?"));
  }
  // Owned before the copy, so the buffer is freed with g_free even if building the string throws.
  std::unique_ptr<gchar, GFree> owned(buffer);
  return std::string(buffer, size);
}

}  // namespace

std::string HexParaBytes(std::string_view hex) {
  const std::string_view text = platform::text::Trim(hex);
  std::string bytes;
  bytes.reserve(text.size() / 2);
  // Steps two characters at a time while a full pair is left, so "4142F" gives "AB" and drops the
  // F. An inner space breaks a pair and throws.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) {
      throw std::invalid_argument("'" + std::string(text.substr(i, 2)) +
                                  "' não é um valor hexadecimal válido");
    }
    // The first digit is the high half: '4' and '1' give 0x41, which is 'A'.
    bytes += static_cast<char>(high << 4 | low);
  }
  return bytes;
}

Image HexParaImagem(std::string_view hex, int tipo, bool converte_jpeg_para_bitmap) {
  // The text is decoded before the kind is checked, so bad text throws std::invalid_argument even
  // for a kind that then gives an empty Image.
  std::string bytes = HexParaBytes(hex);
  ImageFormat format;
  switch (tipo) {
    case kImagemBmp: format = ImageFormat::kBmp; break;
    case kImagemJpeg: format = ImageFormat::kJpeg; break;
    case kImagemPng: format = ImageFormat::kPng; break;
    default: return Image();
  }
  const GObjectPtr<GdkPixbuf> pixbuf = Decode(bytes, format);
  if (format == ImageFormat::kJpeg && converte_jpeg_para_bitmap) {
    // Width and height are read from the decoded JPEG, which has the same size as the BMP made
    // from it.
    return Make(ImageFormat::kBmp, EncodeBmp(pixbuf.get()), pixbuf.get());
  }
  return Make(format, std::move(bytes), pixbuf.get());
}

Image CarregaImagem(std::string_view bytes) {
  const ImageFormat format = FormatOfSignature(bytes);
  if (format == ImageFormat::kNone) throw ImageError("the bytes are not a BMP, JPEG or PNG picture");
  const GObjectPtr<GdkPixbuf> pixbuf = Decode(bytes, format);
  return Make(format, std::string(bytes), pixbuf.get());
}

// Returns the picture's own bytes, never converted to match the extension a caller saves under.
std::string BytesDoArquivoImagem(const Image& image) { return image.empty() ? std::string() : image.bytes; }

std::string ExtensaoImagem(const Image& image) {
  switch (image.format) {
    case ImageFormat::kBmp: return ".bmp";
    case ImageFormat::kJpeg: return ".jpg";
    case ImageFormat::kPng: return ".png";
    case ImageFormat::kNone: break;
  }
  return "";
}

}  // namespace qorm::frame::routines
