# The version of the art the game draws, for the art kept in the player's cache folder
# (src/content/art/ArtCache.h): the SHA-256 of every source that decides the art's pixels, made
# at build time, so that a change to any painter makes every kept file out of date by itself.
file(GLOB glowtile_art_version_sources CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/src/content/art/*.h" "${PROJECT_SOURCE_DIR}/src/content/art/*.cpp")
list(APPEND glowtile_art_version_sources
     "${PROJECT_SOURCE_DIR}/src/board/BlockShapes.h" "${PROJECT_SOURCE_DIR}/src/board/BlockShapes.cpp"
     "${PROJECT_SOURCE_DIR}/src/board/types/BlockType.h" "${PROJECT_SOURCE_DIR}/src/board/types/SquareCoordinate.h"
     "${PROJECT_SOURCE_DIR}/src/engine/base/Vector.h" "${PROJECT_SOURCE_DIR}/src/engine/render/Image.h")
list(SORT glowtile_art_version_sources)
set(glowtile_art_version_source "${CMAKE_BINARY_DIR}/generated/content/art/ArtSourcesDigest.cpp")
# Lists travel to the script with '|' between items, which no shell or CMake list splits.
string(REPLACE ";" "|" glowtile_art_version_arg "${glowtile_art_version_sources}")
add_custom_command(
  OUTPUT "${glowtile_art_version_source}"
  COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${glowtile_art_version_source}" "-DSOURCES=${glowtile_art_version_arg}"
          "-DROOT=${PROJECT_SOURCE_DIR}" -P "${PROJECT_SOURCE_DIR}/cmake/ArtDigest.cmake"
  DEPENDS ${glowtile_art_version_sources} "${PROJECT_SOURCE_DIR}/cmake/ArtDigest.cmake"
  COMMENT "Digesting the art's sources"
  VERBATIM)
target_sources(glowtile_content_art PRIVATE "${glowtile_art_version_source}")
