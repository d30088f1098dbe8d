#pragma once

// HEIF pictures (HEIC and AVIF) encoded by the test itself with libheif's encoders; the test
// links libheif.
#include <QFile>
#include <QImage>
#include <QString>

#include <libheif/heif.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstring>

namespace Sorvanta::Testing {

// The picture as a HEIF file whose image is coded with `compression` (HEVC: HEIC, AV1: AVIF).
inline bool writeHeif(const QImage& picture, const QString& path, heif_compression_format compression)
{
#if defined(__SANITIZE_ADDRESS__)
    // The encoders keep buffers for the life of the process.
    __lsan::ScopedDisabler encoderBuffersStay;
#endif
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* image = nullptr;
    bool written = heif_context_get_encoder_for_format(context, compression, &encoder).code == heif_error_Ok
        && heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code
            == heif_error_Ok
        && heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8).code == heif_error_Ok;
    if (written) {
        heif_encoder_set_lossy_quality(encoder, 90);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
        written = heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok
            && heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok;
    }
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return written;
}

} // namespace Sorvanta::Testing
