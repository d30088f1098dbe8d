#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace tesseract {
class TessBaseAPI;
}

namespace Sorvanta::Decoder {

// Text recognition with Tesseract's LSTM engine. Two engines are made on first use, one with the
// dictionaries (the accurate level) and one without (the fast level); each is single-threaded.
class Recogniser {
public:
    Recogniser();
    ~Recogniser();

    // The lines read with a confidence above 0.3, in reading order, joined by newlines; nothing
    // when the engine cannot start (its model is missing or unreadable).
    std::optional<QString> recognise(const QImage& image, bool accurate);
    // Why the engine cannot start: the model it lacks and where it looked for it.
    QString whyUnavailable() const;

private:
    tesseract::TessBaseAPI* engine(bool accurate);
    QString m_languages;
    std::unique_ptr<tesseract::TessBaseAPI> m_accurate;
    std::unique_ptr<tesseract::TessBaseAPI> m_fast;
    bool m_accurateFailed = false;
    bool m_fastFailed = false;
};

} // namespace Sorvanta::Decoder
