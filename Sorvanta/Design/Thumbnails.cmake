# File glyphs and thumbnails, part of the Sorvanta.Design module: the extension table, the
# glyph's measures and outline, and the thumbnail service with its Qt Quick image provider.
target_sources(SorvantaDesign PRIVATE
  FileKind.cpp FileKind.h FileGlyph.cpp FileGlyph.h FileGlyphs.cpp FileGlyphs.h FoldedCorner.cpp FoldedCorner.h
  ThumbnailService.cpp ThumbnailService.h ThumbnailProvider.cpp ThumbnailProvider.h)
qt_target_qml_sources(SorvantaDesign QML_FILES FileIcon.qml Thumbnail.qml)
