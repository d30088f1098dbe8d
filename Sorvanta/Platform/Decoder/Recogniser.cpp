/*
 * Turns pictures into text with Tesseract, in English plus the system locale's language when its
 * model is on disk. The constructor settles the languages, and the first recognise call at each
 * level loads that level's engine for later calls to reuse. Each call flattens the picture to
 * gray, keeps the lines read with enough confidence and clears the engine for the next picture.
 * When an engine fails to load, whyUnavailable checks the model folders again to word the reason.
 */
#include "Sorvanta/Platform/Decoder/Recogniser.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QStringList>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <vector>

namespace Sorvanta::Decoder {

namespace {

// Where the engine looks for its models: TESSDATA_PREFIX alone when it is set.
QStringList dataFolders()
{
    const QByteArray prefix = qgetenv("TESSDATA_PREFIX");
    if (!prefix.isEmpty())
        return {QFile::decodeName(prefix)};
    return {QStringLiteral("/usr/share/tesseract-ocr/5/tessdata"), QStringLiteral("/usr/share/tessdata")};
}

QString modelFile(const QString& language)
{
    return language + QStringLiteral(".traineddata");
}

bool installed(const QString& language)
{
    for (const QString& folder : dataFolders())
        if (QFileInfo::exists(QDir(folder).filePath(modelFile(language))))
            return true;
    return false;
}

// English, plus the language of the user's locale when its model is installed.
QString languages()
{
    const QLocale locale = QLocale::system();
    QString own;
    // Chinese models are named by script, so the language code alone cannot pick one; other
    // languages use their three-letter code, so a German locale gives "eng+deu".
    if (locale.language() == QLocale::Chinese)
        own = locale.script() == QLocale::TraditionalChineseScript ? QStringLiteral("chi_tra") : QStringLiteral("chi_sim");
    else if (locale.language() != QLocale::C)
        own = QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T);
    if (!own.isEmpty() && own != QLatin1String("eng") && installed(own))
        return QStringLiteral("eng+") + own;
    return QStringLiteral("eng");
}

} // namespace

Recogniser::Recogniser() : m_languages(languages()) {}

Recogniser::~Recogniser()
{
    // The header only forward-declares the engine type, so the destructor stands here, where
    // unique_ptr can delete it.
    if (m_accurate)
        m_accurate->End();
    if (m_fast)
        m_fast->End();
}

tesseract::TessBaseAPI* Recogniser::engine(bool accurate)
{
    std::unique_ptr<tesseract::TessBaseAPI>& slot = accurate ? m_accurate : m_fast;
    bool& failed = accurate ? m_accurateFailed : m_fastFailed;
    if (slot || failed)
        return slot.get();
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Tesseract loads its word lists during Init, so these settings must go in with that call.
    std::vector<std::string> names, values;
    if (!accurate) {
        // The word lists are what language correction means for this engine.
        names = {"load_system_dawg", "load_freq_dawg"};
        values = {"0", "0"};
    }
    const QByteArray langs = m_languages.toUtf8();
    if (api->Init(nullptr, langs.constData(), tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0) {
        // A failed load is remembered, so later calls at this level return null without trying
        // again.
        failed = true;
        return nullptr;
    }
    // Screens and documents hold several blocks of text; let the engine find them.
    api->SetPageSegMode(tesseract::PSM_AUTO);
    slot = std::move(api);
    return slot.get();
}

QString Recogniser::whyUnavailable() const
{
    QStringList missing;
    for (const QString& language : m_languages.split(QLatin1Char('+')))
        if (!installed(language))
            missing << modelFile(language);
    const QString folders = dataFolders().join(QStringLiteral(", "));
    if (missing.isEmpty())
        return QStringLiteral("the model %1 in %2 cannot be loaded").arg(modelFile(m_languages), folders);
    return QStringLiteral("the model %1 is missing from %2").arg(missing.join(QStringLiteral(", ")), folders);
}

std::optional<QString> Recogniser::recognise(const QImage& image, bool accurate)
{
    // The engine comes first, so a missing model is reported even for a null image, which
    // otherwise gives empty text.
    tesseract::TessBaseAPI* api = engine(accurate);
    if (!api)
        return std::nullopt;
    if (image.isNull())
        return QString();
    QImage gray;
    if (image.hasAlphaChannel()) {
        // Transparent pixels read as black otherwise, and dark text on them vanishes.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        gray = flat.convertToFormat(QImage::Format_Grayscale8);
    } else {
        gray = image.convertToFormat(QImage::Format_Grayscale8);
    }
    // Qt pads rows to four bytes, so the stride is passed apart from the width: 101 pixels take
    // 104 bytes.
    api->SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    // Must follow SetImage, as Tesseract has no image to attach the resolution to before it.
    api->SetSourceResolution(96);
    QStringList lines;
    if (api->Recognize(nullptr) == 0) {
        std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
        if (it) {
            do {
                std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
                // In a do-while loop this still runs Next, so a line without text cannot stall the
                // walk.
                if (!text)
                    continue;
                const double confidence = it->Confidence(tesseract::RIL_TEXTLINE) / 100.0;
                const QString line = QString::fromUtf8(text.get()).trimmed();
                // Tesseract scores from 0 to 100: a line at 30 becomes 0.3 and is dropped, one at
                // 31 is kept.
                if (confidence > 0.3 && !line.isEmpty())
                    lines.append(line);
            } while (it->Next(tesseract::RIL_TEXTLINE));
        }
    }
    // Drops the picture and its results but keeps the loaded model; the iterator, which points
    // into those results, is already gone.
    api->Clear();
    return lines.join(QLatin1Char('\n'));
}

} // namespace Sorvanta::Decoder
