#include "jpeg_decoder.h"

#include <QtGlobal>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace ui {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return. It
// jumps back into DecodeInto; only libjpeg's own C frames are skipped, so no
// destructor is lost.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// All C++ objects live in the caller; `image` is reached through a reference
// so its state after a jump is well defined.
bool DecodeInto(jpeg_decompress_struct& info, ErrorManager& errors, const QByteArray& data,
                QImage& image) {
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 QImage::Format_RGB888);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JumpOnError;
  errors.base.output_message = IgnoreMessage;
  QImage image;
  if (!DecodeInto(info, errors, data, image)) {
    qWarning("JPEG picture not decoded: %s", errors.message);
    return {};
  }
  return image;
}

}  // namespace ui
