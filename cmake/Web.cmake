# The browser build's libraries: static wasm builds in one prefix (scripts/web makes it), named as
# the desktop's find modules and pkg-config name them, so the layers link them the same way.
set(GLOWTILE_WEB_PREFIX "$ENV{GLOWTILE_WEB_PREFIX}" CACHE PATH "The prefix scripts/web builds the libraries into")
if(NOT EXISTS "${GLOWTILE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in \"${GLOWTILE_WEB_PREFIX}\": build them with scripts/web deps")
endif()

# A browser page has no threads without cross-origin isolation; exceptions are used throughout.
# A routine's awaiters hand the next frame to resume back to the compiler, which resumes it as a
# tail call: WebAssembly's tail calls (Chromium 112, Firefox 121, Safari 18.2 on).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

function(glowtile_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${GLOWTILE_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set(includes "")
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND includes "${GLOWTILE_WEB_PREFIX}/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libs};${ARG_LINK}")
endfunction()

# Our SDL's headers come first, ahead of the old SDL headers Emscripten ships.
glowtile_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES include/SDL2 include)
glowtile_web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf harfbuzz freetype INCLUDES include/SDL2 LINK PkgConfig::SDL2)
glowtile_web_library(PkgConfig::FONTCONFIG)
set(SDL2_IMAGE_INCLUDE_DIRS "${GLOWTILE_WEB_PREFIX}/include/SDL2")
glowtile_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES include)
glowtile_web_library(OpenSSL::Crypto LIBS crypto INCLUDES include)
glowtile_web_library(PkgConfig::PUGIXML LIBS pugixml INCLUDES include)
glowtile_web_library(CLI11::CLI11 INCLUDES include)
glowtile_web_library(nlohmann_json::nlohmann_json INCLUDES include)
foreach(library IN ITEMS gtest gtest_main gmock gmock_main)
  glowtile_web_library(GTest::${library} LIBS ${library} INCLUDES include)
endforeach()

# The page's program: glowtile.js and glowtile.wasm, the default font packed beside them, the
# saved data's folder on the browser's IndexedDB (the page mounts it before main runs).
function(glowtile_web_program target)
  # What SDL's browser audio and its callbacks call in Emscripten's own library; in a file, as the
  # names start with a $ that no command line keeps.
  file(WRITE "${CMAKE_BINARY_DIR}/web-library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "No ${font}: install the package fonts-dejavu-core")
  endif()
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sINVOKE_RUN=0
    -sMAX_WEBGL_VERSION=2 -lidbfs.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain','addRunDependency','removeRunDependency']"
    --preload-file "${font}@/fonts/DejaVuSans.ttf")
  # The page of our own beside them.
  configure_file("${PROJECT_SOURCE_DIR}/packaging/web/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
endfunction()
