#pragma once
// Pictures as the ERP stores them: product and customer photos in text columns as hexadecimal
// text of a BMP, JPEG or PNG file. Decoding through gdk-pixbuf checks that the bytes really are
// a picture of that kind and gives its size.

#include <stdexcept>
#include <string>
#include <string_view>

namespace qorm::frame::routines {

enum class ImageFormat { kNone, kBmp, kJpeg, kPng };

// Picture kinds of HexParaImagem, as the ERP numbers them.
inline constexpr int kImagemBmp = 1;
inline constexpr int kImagemJpeg = 2;
inline constexpr int kImagemPng = 3;

struct Image {
  ImageFormat format = ImageFormat::kNone;
  std::string bytes;  // the picture's file bytes in `format`
  int width = 0;
  int height = 0;
  bool empty() const { return format == ImageFormat::kNone; }
};

// Bytes that do not decode as the picture they claim to be.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of trimmed hexadecimal text, two digits a byte; a single trailing digit is ignored.
// Throws std::invalid_argument on a pair that is not hexadecimal.
std::string HexParaBytes(std::string_view hex);

// The picture of kind 1 (BMP), 2 (JPEG) or 3 (PNG) in hexadecimal text; with kind 2 and
// `converte_jpeg_para_bitmap` the JPEG becomes a BMP. Any other kind gives an empty image (the
// text is still checked). Throws std::invalid_argument for bad hexadecimal text and ImageError
// when the bytes are not a picture of that kind.
Image HexParaImagem(std::string_view hex, int tipo, bool converte_jpeg_para_bitmap);

// A picture file's bytes, its format found from the bytes (BMP, JPEG or PNG). Throws ImageError.
Image CarregaImagem(std::string_view bytes);

// What a file "x.<ext>" holds when the picture is saved to it: the picture's own format decides
// the bytes, whatever the extension. An empty image gives no bytes.
std::string BytesDoArquivoImagem(const Image& image);
// ".bmp", ".jpg", ".png", or "" for an empty image.
std::string ExtensaoImagem(const Image& image);

}  // namespace qorm::frame::routines
