# File glyphs and thumbnails: the extension table, the glyph's measures and outline, and the
# thumbnail service with its Qt Quick image provider.
find_package(Qt6 REQUIRED COMPONENTS Gui Qml Quick)
add_library(SorvantaThumbnails STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FileKind.cpp ${CMAKE_CURRENT_LIST_DIR}/FileGlyph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThumbnailService.cpp ${CMAKE_CURRENT_LIST_DIR}/ThumbnailProvider.cpp)
target_include_directories(SorvantaThumbnails PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(SorvantaThumbnails PUBLIC SorvantaCore Qt6::Gui Qt6::Qml Qt6::Quick)
