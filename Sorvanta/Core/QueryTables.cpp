// The fixed vocabulary of questions: kinds, download sources, filler words and month names.
#include "Sorvanta/Core/Query.h"

namespace Sorvanta::QueryParser {

namespace {

// The rule compares against a set, so repeats collapse and order does not matter. Extensions go in
// lower-case and without the dot, as in the rows below.
QueryFilter::Rule extsRule(std::initializer_list<const char*> exts)
{
    QSet<QString> set;
    for (const char* ext : exts)
        set.insert(QString::fromLatin1(ext));
    return {QueryFilter::Rule::Exts{std::move(set)}};
}

// Keeps the order and any repeats of its arguments; months() depends on that order.
QStringList words(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* word : list)
        result.append(QString::fromLatin1(word));
    return result;
}

} // namespace

// No word stands in two rows, so a word names at most one kind; keep that when adding words.
// Extensions may overlap: pdf belongs to PDF and Docs, xip to Archives and Installers. Words and
// extensions are separate lists, so the Images rule takes gif files although "gif" is not one of
// its words.
const QList<KindRow>& kinds()
{
    // Built once on the first call, which C++ makes thread-safe; later calls return the same list.
    static const QList<KindRow> rows = {
        {words({"pdf", "pdfs"}), QStringLiteral("PDF"), extsRule({"pdf"})},
        {words({"screenshot", "screenshots", "screen"}), QStringLiteral("Screenshots"),
         {QueryFilter::Rule::Screenshots{}}},
        // Deliberately its own list: questions about "images" mean the common photo and graphic
        // formats, narrower than the shelf's or the text reader's lists.
        {words({"image", "images", "photo", "photos", "picture", "pictures", "pic", "pics", "png",
                "jpg", "jpeg", "heic"}),
         QStringLiteral("Images"), extsRule({"png", "jpg", "jpeg", "heic", "gif", "webp", "tiff"})},
        {words({"video", "videos", "clip", "clips", "movie", "movies", "mov", "mp4", "recording",
                "recordings"}),
         QStringLiteral("Videos"), extsRule({"mov", "mp4", "m4v", "avi", "mkv", "webm"})},
        {words({"audio", "music", "song", "songs", "mp3", "voice", "podcast"}),
         QStringLiteral("Audio"), extsRule({"mp3", "wav", "m4a", "aif", "aiff", "flac"})},
        {words({"doc", "docs", "document", "documents", "word"}), QStringLiteral("Docs"),
         extsRule({"pdf", "doc", "docx", "pages", "rtf", "txt", "md"})},
        {words({"spreadsheet", "spreadsheets", "sheet", "sheets", "excel", "xls", "xlsx", "csv",
                "numbers"}),
         QStringLiteral("Sheets"), extsRule({"xls", "xlsx", "csv", "numbers"})},
        {words({"slides", "deck", "decks", "presentation", "presentations", "keynote", "ppt"}),
         QStringLiteral("Slides"), extsRule({"key", "ppt", "pptx"})},
        {words({"zip", "zips", "archive", "archives", "rar"}), QStringLiteral("Archives"),
         extsRule({"zip", "rar", "7z", "tar", "gz", "xip"})},
        {words({"installer", "installers", "dmg", "pkg"}), QStringLiteral("Installers"),
         extsRule({"dmg", "pkg", "mpkg", "xip"})},
    };
    return rows;
}

// Several words can share a label: mail and gmail both give Gmail, so the 17 keys lead to 14
// labels. Keys are lower-case and QHash compares exactly, so a word must be lower-cased before the
// lookup.
const QHash<QString, QString>& sources()
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("gmail"), QStringLiteral("Gmail")},
        {QStringLiteral("mail"), QStringLiteral("Gmail")},
        {QStringLiteral("slack"), QStringLiteral("Slack")},
        {QStringLiteral("drive"), QStringLiteral("Google Drive")},
        {QStringLiteral("google"), QStringLiteral("Google Drive")},
        {QStringLiteral("chatgpt"), QStringLiteral("ChatGPT")},
        {QStringLiteral("openai"), QStringLiteral("ChatGPT")},
        {QStringLiteral("figma"), QStringLiteral("Figma")},
        {QStringLiteral("whatsapp"), QStringLiteral("WhatsApp")},
        {QStringLiteral("telegram"), QStringLiteral("Telegram")},
        {QStringLiteral("github"), QStringLiteral("GitHub")},
        {QStringLiteral("dropbox"), QStringLiteral("Dropbox")},
        {QStringLiteral("notion"), QStringLiteral("Notion")},
        {QStringLiteral("icloud"), QStringLiteral("iCloud")},
        {QStringLiteral("outlook"), QStringLiteral("Outlook")},
        {QStringLiteral("wetransfer"), QStringLiteral("WeTransfer")},
        {QStringLiteral("discord"), QStringLiteral("Discord")},
    };
    return map;
}

// None of these is also a kind word, a source key or a month name, so dropping them loses none of
// those. A new entry should keep it that way.
const QSet<QString>& stopwords()
{
    static const QSet<QString> set = [] {
        const QStringList list = words({"in", "from", "the", "a", "an", "of", "my", "with", "file",
            "files", "that", "about", "for", "and", "on", "at", "to", "me", "show", "find", "where",
            "is", "any", "some", "all", "contains", "containing", "called", "named", "text", "says",
            "saying", "which", "i", "got", "sent", "was", "were", "this"});
        // The list has a name because both iterators must come from one object; two separate
        // words() calls would give iterators into different lists.
        return QSet<QString>(list.begin(), list.end());
    }();
    return set;
}

// In calendar order, so the month number is the index plus one: march sits at index 2 and is month
// 3.
const QStringList& months()
{
    static const QStringList names = words({"january", "february", "march", "april", "may", "june",
        "july", "august", "september", "october", "november", "december"});
    return names;
}

} // namespace Sorvanta::QueryParser
