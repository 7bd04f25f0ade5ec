/*
 * Decodes JPEG data in two stages: libjpeg fills a tightly packed RGB buffer, then its rows are
 * copied into a QImage. A libjpeg error jumps back into Decode, whose false result becomes a null
 * image.
 */
#include "gui/toolkit/JpegImage.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace tessaly::gui {

namespace {

// The member base has to stay first: libjpeg keeps a pointer to it in info->err, and OnError casts
// that pointer back to the whole struct.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// libjpeg's default handler exits the process; a corrupt picture must only be skipped.
void OnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// Replaces the default handler, which prints to stderr.
void OnMessage(j_common_ptr) {}

// Everything the decoder touches after setjmp lives in this function's caller-provided
// storage, so nothing with a destructor is skipped by the jump.
bool Decode(const unsigned char* data, unsigned long size, std::vector<unsigned char>& pixels,
            int& width, int& height) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  // setjmp returns 0 when it is set up and 1 when OnError jumps back, so this branch is the common
  // exit for libjpeg errors.
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // This has to stand between reading the header, which sets a default colour space, and starting
  // the decoder, which uses the choice. Grey pictures then also give three bytes per pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  // The limits hold the buffer to 8192 * 8192 * 3 = 201,326,592 bytes.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  pixels.resize(static_cast<std::size_t>(width) * height * 3);
  while (info.output_scanline < info.output_height) {
    unsigned char* row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray& bytes) {
  if (bytes.isEmpty())
    return {};
  std::vector<unsigned char> pixels;
  int width = 0;
  int height = 0;
  if (!Decode(reinterpret_cast<const unsigned char*>(bytes.constData()),
              static_cast<unsigned long>(bytes.size()), pixels, width, height))
    return {};
  QImage image(width, height, QImage::Format_RGB888);
  // Rows are copied singly because QImage aligns scan lines to four bytes: at width 5 a row has 15
  // bytes of pixels but takes 16 in the image.
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.data() + static_cast<std::size_t>(y) * width * 3, width * 3,
                image.scanLine(y));
  return image;
}

QImage LoadJpeg(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return DecodeJpeg(file.readAll());
}

} // namespace tessaly::gui
