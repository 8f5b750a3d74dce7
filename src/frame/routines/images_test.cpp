/*
 * Checks the picture routines on real pictures that gdk-pixbuf makes at run time, so each case
 * knows the exact bytes and size it should get back. Cases cover hexadecimal parsing with trimming
 * and odd lengths, decoding of each ERP kind and the optional JPEG-to-BMP conversion. They also
 * cover empty images for unknown kinds, errors for bytes that are not the claimed picture, and the
 * rule that a picture's own format decides its file bytes.
 */
#include "frame/routines/images.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace qorm::frame::routines {
namespace {

// A real picture made by gdk-pixbuf, as file bytes of `type` ("png", "jpeg", "bmp").
std::string MakePicture(const char* type, int width, int height) {
  // Makes an RGB pixbuf with no alpha and 8 bits a sample, filled with one colour, so every format
  // can encode it.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(pixbuf, 0x1E9B5CFF);
  gchar* buffer = nullptr;
  gsize size = 0;
  const gboolean ok = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr);
  g_object_unref(pixbuf);
  // Uses EXPECT rather than ASSERT because this helper returns a value; a failed save is still
  // reported in the calling test.
  EXPECT_TRUE(ok);
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

std::string ToHex(const std::string& bytes, bool upper = true) {
  // `upper` indexes the table: false picks lowercase digits and true uppercase, so both spellings
  // of hexadecimal text get tested.
  static const char* kDigits[] = {"0123456789abcdef", "0123456789ABCDEF"};
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[upper][b >> 4];
    hex += kDigits[upper][b & 15];
  }
  return hex;
}

TEST(HexParaBytesTest, PairsOfDigits) {
  EXPECT_EQ(HexParaBytes("  48656C6c6F \r\n"), "Hello");
  EXPECT_EQ(HexParaBytes("4142F"), "AB");  // a single trailing digit is ignored
  EXPECT_EQ(HexParaBytes(""), "");
  EXPECT_THROW(HexParaBytes("41G2"), std::invalid_argument);
  EXPECT_THROW(HexParaBytes("41 42"), std::invalid_argument);
}

TEST(HexParaImagemTest, DecodesEachKind) {
  const std::string png = MakePicture("png", 3, 2);
  // The leading space and trailing newline test the trimming done before the pairs are read.
  const Image image = HexParaImagem(" " + ToHex(png, false) + "\n", kImagemPng, false);
  EXPECT_EQ(image.format, ImageFormat::kPng);
  EXPECT_EQ(image.bytes, png);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(ExtensaoImagem(image), ".png");

  const std::string bmp = MakePicture("bmp", 4, 5);
  const Image bitmap = HexParaImagem(ToHex(bmp), kImagemBmp, false);
  EXPECT_EQ(bitmap.format, ImageFormat::kBmp);
  EXPECT_EQ(bitmap.width, 4);

  const std::string jpeg = MakePicture("jpeg", 8, 6);
  const Image kept = HexParaImagem(ToHex(jpeg), kImagemJpeg, false);
  EXPECT_EQ(kept.format, ImageFormat::kJpeg);
  EXPECT_EQ(kept.bytes, jpeg);
}

TEST(HexParaImagemTest, JpegConvertedToBitmap) {
  const Image image = HexParaImagem(ToHex(MakePicture("jpeg", 8, 6)), kImagemJpeg, true);
  EXPECT_EQ(image.format, ImageFormat::kBmp);
  // The re-encoded bytes must start with the BMP signature and keep the 8 by 6 size of the JPEG.
  EXPECT_EQ(image.bytes.substr(0, 2), "BM");
  EXPECT_EQ(image.width, 8);
  EXPECT_EQ(image.height, 6);
  const Image reread = CarregaImagem(image.bytes);
  EXPECT_EQ(reread.format, ImageFormat::kBmp);
  EXPECT_EQ(reread.height, 6);
  // The flag only concerns JPEG.
  EXPECT_EQ(HexParaImagem(ToHex(MakePicture("png", 2, 2)), kImagemPng, true).format, ImageFormat::kPng);
}

TEST(HexParaImagemTest, OtherKindsGiveAnEmptyImage) {
  const std::string hex = ToHex(MakePicture("png", 2, 2));
  for (int kind : {0, 4, -1}) {
    const Image image = HexParaImagem(hex, kind, true);
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(BytesDoArquivoImagem(image), "");
    EXPECT_EQ(ExtensaoImagem(image), "");
  }
  // An unknown kind still reads the text first, so bad hexadecimal throws instead of giving an
  // empty image.
  EXPECT_THROW(HexParaImagem("ZZ", 9, false), std::invalid_argument);
}

TEST(HexParaImagemTest, BytesThatAreNotThatPicture) {
  const std::string png_hex = ToHex(MakePicture("png", 2, 2));
  EXPECT_THROW(HexParaImagem(png_hex, kImagemJpeg, false), ImageError);
  EXPECT_THROW(HexParaImagem(png_hex, kImagemBmp, false), ImageError);
  // Forty hexadecimal digits are only the first twenty bytes of the PNG, too few for the decoder
  // to finish.
  EXPECT_THROW(HexParaImagem(png_hex.substr(0, 40), kImagemPng, false), ImageError);  // cut short
  // With no bytes at all the loader closes without a picture, which is an ImageError rather than
  // an empty image.
  EXPECT_THROW(HexParaImagem("", kImagemPng, false), ImageError);
  EXPECT_THROW(CarregaImagem("not a picture"), ImageError);
}

TEST(ImageFileTest, ThePicturesOwnFormatDecidesTheBytes) {
  const std::string png = MakePicture("png", 400, 260);
  const Image image = CarregaImagem(png);
  EXPECT_EQ(image.format, ImageFormat::kPng);
  EXPECT_EQ(image.width, 400);
  // Saved as "foto.jpg" or "foto.bmp", a PNG picture still writes PNG bytes.
  EXPECT_EQ(BytesDoArquivoImagem(image), png);
}

}  // namespace
}  // namespace qorm::frame::routines
