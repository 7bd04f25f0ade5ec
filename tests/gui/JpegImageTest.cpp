#include "gui/toolkit/JpegImage.h"

#include <gtest/gtest.h>

using tessaly::gui::DecodeJpeg;

TEST(JpegImage, CorruptOrEmptyBytesGiveNullImage) {
  EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
  EXPECT_TRUE(DecodeJpeg(QByteArray("not a jpeg at all")).isNull());
  // A JPEG start marker followed by garbage must not crash the decoder.
  QByteArray truncated("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
  truncated.append(QByteArray(64, '\x7f'));
  EXPECT_TRUE(DecodeJpeg(truncated).isNull());
  EXPECT_TRUE(tessaly::gui::LoadJpeg("/no/such/picture.jpg").isNull());
}
